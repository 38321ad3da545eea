#pragma once
// Fixture of the stage-play tests: the main scene fixture (shipped assets, fresh
// data folder, the scene as the start-up chain leaves it) with the shipped gun
// table and stage list, so a play lays out the real maps and targets. Result
// popups are not part of the game yet; a play's ends are read from
// Play_Results().
#include "game/main/MainSceneTestSupport.h"
#include "game/play/Game_Play.h"

namespace play_test {

class PlayTest : public main_test::MainSceneTest {
 protected:
  void SetUp() override {
    DataManager::Get_Csv_Data();
    m_pMain = Open();
    ASSERT_NE(m_pMain, nullptr);
    DataManager::Load_Map();
    Frames(2);
    ASSERT_TRUE(Game_Play::instance);
  }

  Game_Play& Play() { return *Game_Play::instance; }

  // Starts stage `a_nStage` and waits until the camera glide has ended.
  void Start_And_Wait(int a_nStage) {
    m_pMain->Start_Game(a_nStage);
    Seconds(5.0f);
  }

  SubMainSceneManager* m_pMain = nullptr;
};

}  // namespace play_test
