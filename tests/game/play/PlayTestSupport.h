#pragma once
// Fixture of the stage-play tests: the shipped main scene loaded into a world
// driven by the main loop's frames (virtual clock), the shipped gun table and
// stage list, a fresh data folder, and every process-wide instance reset
// around each test. Popups are not opened for real: the fixture counts which
// result popup the play asked for through the manager's popup operations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "game/data/DataManager.h"
#include "game/main/MainComponents.h"
#include "game/main/SubMainSceneManager.h"
#include "game/play/Game_Play.h"
#include "platform/core/AppFacts.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"

namespace play_test {

class PlayTest : public ::testing::Test {
 protected:
  eng::FreshServices m_oFresh;

  PlayTest() {
    static bool s_bRegistered = false;
    if (!s_bRegistered) {
      eng::RegisterEngineComponents();
      RegisterFrameworkComponents();
      RegisterMainComponents();
      s_bRegistered = true;
    }
  }

  void SetUp() override {
    m_oRoot = std::filesystem::temp_directory_path() /
              ("longshot-play-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_nCounter++));
    std::filesystem::create_directories(m_oRoot);
    eng::AppFacts::Instance().persistentDataPath = m_oRoot.string();
    eng::AppFacts::Instance().assetsPath = std::string(LONGSHOT_SOURCE_DIR) + "/assets";
    CSceneManager::ResetStatics();
    // The main scene alone, without the start-up chain in front of it.
    CSceneManager::IsAwake = true;
    DataManager::Reset();
    DataManager::Get_Csv_Data();
    DataManager::Load_Map();
    DataManager::Player_Data.b_first = true;
    ASSERT_TRUE(m_oWorld.LoadScene(KDefine::B_SCENE_NAME_MAIN));
    Frames(2);
    m_pMain = SubMainSceneManager::instance;
    ASSERT_NE(m_pMain, nullptr);
    ASSERT_TRUE(Game_Play::instance);
  }
  void TearDown() override {
    DataManager::Reset();
    std::filesystem::remove_all(m_oRoot);
  }
  ~PlayTest() override {
    eng::ResetServices();
    CSceneManager::ResetStatics();
  }

  void Frames(int a_nFrames) {
    for (int i = 0; i < a_nFrames; ++i) m_oLoop.Frame(1.0f / 30.0f);
  }
  void Seconds(float a_fSeconds) { Frames(static_cast<int>(a_fSeconds * 30.0f + 0.5f)); }
  Game_Play& Play() { return *Game_Play::instance; }

  // Starts stage `a_nStage` and waits until the camera glide has ended.
  void Start_And_Wait(int a_nStage) {
    m_pMain->Start_Game(a_nStage);
    Seconds(5.0f);
  }

  std::filesystem::path m_oRoot;
  static inline int s_nCounter = 0;
  eng::World m_oWorld;
  eng::MainLoop m_oLoop{m_oWorld, eng::LoopOptions{}};
  SubMainSceneManager* m_pMain = nullptr;
};

}  // namespace play_test
