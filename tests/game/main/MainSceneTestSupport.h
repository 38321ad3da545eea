#pragma once
// Shared fixture of the main scene tests: the shipped assets, a fresh data
// folder, a fixed wall clock that moves with the frames, a stage list made by
// the test, and "01.MainScene" loaded from its file as after the start-up
// scenes (the app awake and initialised).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "game/data/DataManager.h"
#include "game/main/CStageInfo.h"
#include "game/main/MainComponents.h"
#include "game/main/Page_Swiper.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/AppFacts.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Node.h"
#include "platform/core/Services.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/ui/Text.h"

namespace main_test {

// 2026-03-04 05:06:07 UTC.
inline eng::SystemTime FixedNow() { return std::chrono::system_clock::time_point(std::chrono::seconds(1772600767)); }

// `count` stages numbered from 1: odd ones sniper, even ones shotgun, map = (stage - 1) / 20.
inline Stage_Datas Stages(int count) {
  Stage_Datas oList;
  for (int i = 1; i <= count; ++i) {
    Stage_Data oStage;
    oStage.stage = i;
    oStage.score = 100;
    oStage.bullet = 5;
    oStage.eGun = i % 2 == 1 ? EGun::SNIPER : EGun::SHOTGUN;
    oStage.map = (i - 1) / 20;
    oList.datas.push_back(oStage);
  }
  return oList;
}

// `count` clear records for stages 1 ... count with `stars` stars each.
inline std::vector<Clear_Data> Clears(int count, int stars = 3) {
  std::vector<Clear_Data> oList;
  for (int i = 1; i <= count; ++i) oList.push_back(Clear_Data{i, stars, false});
  return oList;
}

class MainSceneTest : public ::testing::Test {
 protected:
  MainSceneTest() : m_stSavedHooks(CSceneManager::Hooks()) {
    eng::RegisterEngineComponents();
    RegisterFrameworkComponents();
    RegisterMainComponents();
    eng::ResetServices();
    CSceneManager::ResetStatics();
    m_oRoot = std::filesystem::temp_directory_path() /
              ("longshot-main-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_nCounter++));
    std::filesystem::remove_all(m_oRoot);
    std::filesystem::create_directories(m_oRoot);
    eng::AppFacts::Instance().persistentDataPath = m_oRoot.string();
    eng::AppFacts::Instance().assetsPath = std::string(LONGSHOT_SOURCE_DIR) + "/assets";
    eng::SetNowOverride(FixedNow());
    DataManager::Reset();
    DataManager::Player_Data.b_first = true;
  }
  ~MainSceneTest() override {
    eng::ResetServices();
    CSceneManager::ResetStatics();
    CSceneManager::Hooks() = m_stSavedHooks;
    DataManager::Reset();
    eng::SetNowOverride(std::nullopt);
    std::filesystem::remove_all(m_oRoot);
  }

  // Loads the scene as the start-up chain leaves it, and runs its first frames.
  SubMainSceneManager* Open(int a_nStages = 100) {
    DataManager::Set_Stage_Date(Stages(a_nStages));
    CSceneManager::IsAwake = true;
    CSceneManager::IsInit = CSceneManager::IsSetup = CSceneManager::IsLateSetup = true;
    EXPECT_TRUE(m_oWorld.LoadScene(KDefine::B_SCENE_NAME_MAIN));
    Frames(1);
    return SubMainSceneManager::instance;
  }
  void Frames(int a_nFrames) {
    for (int i = 0; i < a_nFrames; ++i) {
      eng::AdvanceNow(std::chrono::milliseconds(1000 / FPS));
      m_oLoop.Frame(1.0f / FPS);
    }
  }
  // Runs frames for about `a_fSeconds` of game and wall-clock time.
  void Seconds(float a_fSeconds) { Frames(static_cast<int>(std::lround(a_fSeconds * FPS))); }

  static std::string Text(const eng::Handle<eng::Text>& a_oText) { return a_oText ? a_oText->GetText() : "<none>"; }
  static bool Shown(const eng::Node* a_oNode) { return a_oNode != nullptr && a_oNode->IsActiveInHierarchy(); }
  template <typename T>
  static bool Shown(const eng::Handle<T>& a_oRef) {
    return a_oRef && a_oRef->GetNode()->IsActiveInHierarchy();
  }
  static bool Shown(const eng::Handle<eng::Node>& a_oRef) { return a_oRef && a_oRef->IsActiveInHierarchy(); }

  static constexpr int FPS = 50;  // whole milliseconds per frame
  STSceneManagerHooks m_stSavedHooks;
  std::filesystem::path m_oRoot;
  static inline int s_nCounter = 0;
  eng::World m_oWorld;
  eng::MainLoop m_oLoop{m_oWorld, eng::LoopOptions{}};
};

}  // namespace main_test
