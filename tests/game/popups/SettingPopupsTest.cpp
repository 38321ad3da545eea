// The settings popups on the shipped main scene: the switches flip the mute
// flags, save the progress record, reach the sound manager and show their state;
// the in-play popup pauses and resumes play and game time, and home and retry
// leave the play state to the main scene.
#include <string>

#include "framework/shell/sound/CSndManager.h"
#include "game/play/PlayTestSupport.h"
#include "game/popups/CGameSettingPopup.h"
#include "game/popups/CMainSettingPopup.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

class SettingPopupsTest : public play_test::PlayTest {
 protected:
  static std::string Sprite(const eng::Handle<eng::Button>& a_oButton) {
    auto* pImage = a_oButton ? a_oButton->GetNode()->GetComponent<eng::Image>() : nullptr;
    return pImage != nullptr ? pImage->GetSprite() : "<none>";
  }
  static bool Shown(const eng::Handle<eng::Image>& a_oImage) {
    return a_oImage && a_oImage->GetNode()->IsActiveInHierarchy();
  }
  static void Press(const eng::Handle<eng::Button>& a_oButton) {
    ASSERT_TRUE(a_oButton);
    a_oButton->onClick.Invoke();
  }
};

TEST_F(SettingPopupsTest, TheSwitchesFlipSaveReachTheSoundManagerAndShowTheirState) {
  for (const bool bGame : {false, true}) {
    SCOPED_TRACE(bGame ? "game settings" : "main settings");
    DataManager::Player_Data.b_Mute_Snd = DataManager::Player_Data.b_Mute_Efx = false;
    CSettingPopup* pPopup = bGame ? static_cast<CSettingPopup*>(dynamic_cast<CGameSettingPopup*>(
                                        m_pMain->Open_Popup_Game_Setting()))
                                  : dynamic_cast<CMainSettingPopup*>(m_pMain->Open_Popup_Main_Setting());
    ASSERT_NE(pPopup, nullptr);
    Frames(1);
    EXPECT_EQ(Sprite(pPopup->btn_music), CSettingPopup::SPRITE_ON);
    EXPECT_TRUE(Shown(pPopup->img_music_on));
    EXPECT_FALSE(Shown(pPopup->img_music_off));

    // The progress record is written by each touch: a coin change made in between reaches the file.
    DataManager::Game_Data.coin = 11;
    Press(pPopup->btn_music);
    EXPECT_TRUE(DataManager::Player_Data.b_Mute_Snd);
    EXPECT_TRUE(CSndManager::Inst().IsMuteBGSnd());
    EXPECT_EQ(Sprite(pPopup->btn_music), CSettingPopup::SPRITE_OFF);
    EXPECT_FALSE(Shown(pPopup->img_music_on));
    EXPECT_TRUE(Shown(pPopup->img_music_off));
    EXPECT_EQ(DataManager::Load_Game().coin, 11);
    DataManager::Game_Data.coin = 12;
    Press(pPopup->btn_music);
    EXPECT_FALSE(DataManager::Player_Data.b_Mute_Snd);
    EXPECT_FALSE(CSndManager::Inst().IsMuteBGSnd());
    EXPECT_EQ(Sprite(pPopup->btn_music), CSettingPopup::SPRITE_ON);
    EXPECT_EQ(DataManager::Load_Game().coin, 12);

    Press(pPopup->btn_effect);
    EXPECT_TRUE(DataManager::Player_Data.b_Mute_Efx);
    EXPECT_TRUE(CSndManager::Inst().IsMuteFXSnds());
    EXPECT_EQ(Sprite(pPopup->btn_effect), CSettingPopup::SPRITE_OFF);
    EXPECT_TRUE(Shown(pPopup->img_effect_off));
    EXPECT_FALSE(Shown(pPopup->img_effect_on));
    // The music switch is untouched by the effect switch.
    EXPECT_EQ(Sprite(pPopup->btn_music), CSettingPopup::SPRITE_ON);
    Press(pPopup->btn_effect);
    EXPECT_FALSE(CSndManager::Inst().IsMuteFXSnds());

    // A popup opened while muted shows the muted state.
    pPopup->Close();
    Seconds(1.0f);
    DataManager::Player_Data.b_Mute_Snd = true;
    CSettingPopup* pAgain = dynamic_cast<CSettingPopup*>(m_pMain->Open_Popup_Main_Setting());
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(Sprite(pAgain->btn_music), CSettingPopup::SPRITE_OFF);
    EXPECT_TRUE(Shown(pAgain->img_music_off));
    EXPECT_TRUE(CSndManager::Inst().IsMuteBGSnd());  // and the music is really off
    pAgain->Close();
    Seconds(1.0f);
    DataManager::Player_Data.b_Mute_Snd = false;
    CSndManager::Inst().SetIsMuteBGSnd(false);
  }
}

// The game runs on the desktop in both platform modes, so quit is always offered.
TEST_F(SettingPopupsTest, TheQuitButtonShowsInBothPlatformModes) {
  for (const bool bMobile : {false, true}) {
    eng::AppFacts::Instance().isMobile = bMobile;
    auto* pPopup = dynamic_cast<CMainSettingPopup*>(m_pMain->Open_Popup_Main_Setting());
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(pPopup->btn_quit);
    EXPECT_TRUE(pPopup->btn_quit->GetNode()->IsActiveSelf()) << "device mode " << bMobile;
    pPopup->Close();
    Seconds(1.0f);
  }
  eng::AppFacts::Instance().isMobile = false;
}

// How the in-play popup is left, and the play state and game time after it.
TEST_F(SettingPopupsTest, PlayPausesWhileOpenAndResumesOnlyWhenClosedByCloseOrBack) {
  enum class EWay { CLOSE, BACK, HOME, RETRY };
  struct Case {
    EWay eWay;
    EGameStat eAfter;
    EPanel ePanel;
  };
  for (const Case& stCase : {Case{EWay::CLOSE, EGameStat::PLAY, EPanel::GAME},
                             Case{EWay::BACK, EGameStat::PLAY, EPanel::GAME},
                             Case{EWay::HOME, EGameStat::LOAD, EPanel::MAIN},
                             Case{EWay::RETRY, EGameStat::LOAD, EPanel::GAME}}) {
    SCOPED_TRACE(static_cast<int>(stCase.eWay));
    Start_And_Wait(1);
    ASSERT_EQ(Play().eGame, EGameStat::PLAY);
    auto* pPopup = dynamic_cast<CGameSettingPopup*>(m_pMain->Open_Popup_Game_Setting());
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(Play().eGame, EGameStat::PAUSE);
    Frames(2);
    EXPECT_EQ(eng::Time::Instance().TimeScale(), 0.0f);
    switch (stCase.eWay) {
      case EWay::CLOSE: Press(pPopup->btn_close); break;
      case EWay::BACK: CSceneManager::Hooks().NavStackSendEvent(ENavStackEvent::BACK_KEY_DOWN); break;
      case EWay::HOME: Press(pPopup->btn_home); break;
      case EWay::RETRY: Press(pPopup->btn_retry); break;
    }
    EXPECT_TRUE(pPopup->IsClose());
    EXPECT_EQ(eng::Time::Instance().TimeScale(), 1.0f);
    EXPECT_EQ(Play().eGame, stCase.eAfter);
    EXPECT_EQ(m_pMain->ePanel, stCase.ePanel);
    Seconds(1.0f);
    m_pMain->Back_Main();
    Seconds(3.0f);
  }
}

}  // namespace
