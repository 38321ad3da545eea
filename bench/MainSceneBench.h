#pragma once
// The set-up shared by the benchmarks that run the shipped main scene: fresh
// services and app facts, the components registered once, the scene-manager
// statics cleared, and the game's tables and maps read as the start-up chain
// leaves them (a first start). The host and the scene are the caller's.
#include <string>

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "game/data/DataManager.h"
#include "game/main/MainComponents.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"

namespace bench_support {

// `a_nWidth` x `a_nHeight` is the screen the app facts report before a host
// exists (0 leaves the defaults, for a host that opens a window of its own).
inline void Prepare_Main_Scene(const std::string& a_oDataPath, int a_nWidth = 0, int a_nHeight = 0) {
  eng::ResetServices();
  eng::ResetAppFacts();
  if (a_nWidth > 0 && a_nHeight > 0) {
    eng::AppFacts::Instance().screenWidth = a_nWidth;
    eng::AppFacts::Instance().screenHeight = a_nHeight;
  }
  eng::AppFacts::Instance().persistentDataPath = a_oDataPath;
  eng::fs::CreateDirectories(a_oDataPath);
  static bool s_bRegistered = false;
  if (!s_bRegistered) {
    eng::RegisterEngineComponents();
    RegisterFrameworkComponents();
    RegisterMainComponents();
    s_bRegistered = true;
  }
  CSceneManager::ResetStatics();
  CSceneManager::IsAwake = true;
  DataManager::Reset();
  DataManager::Get_Csv_Data();
  DataManager::Load_Map();
  DataManager::Player_Data.b_first = true;
}

}  // namespace bench_support
