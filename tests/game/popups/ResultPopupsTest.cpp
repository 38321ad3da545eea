/*
 * Opens the success, fail and second-chance popups on a play whose outcome is set by hand, and
 * checks what each one saves, shows and leads to. Play_Ended resets the data, opens the scene and
 * writes stage, goal, score and prize into the manager; a test then opens a popup through that
 * manager and looks it up by node name. Seconds and Frames drive the animations, while Load_Game
 * reads back what was stored. The data and the advertisement hook are static and outlive a scene,
 * so each play starts from a reset, and the test that sets the hook clears it again.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "PopupTestSupport.h"
#include "framework/services/ads/CAdsManager.h"
#include "framework/shell/popup/CNavStackManager.h"
#include "framework/storage/CDateTime.h"
#include "game/popups/CGameChancePopup.h"
#include "game/popups/CGameFailPopup.h"
#include "game/popups/CGameSuccessPopup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiKinds.h"
#include "platform/ui/Text.h"

namespace {

class ResultPopupsTest : public game_popup_test::PopupTest {
 protected:
  // A play of stage 3 (goal 100) with `a_nScore` points, without the play itself.
  SubMainSceneManager* Play_Ended(int a_nScore, std::optional<Gift_Info> a_oPrize = std::nullopt) {
    // Several tests call this once per case, so the reset keeps coins, lives and clear records of
    // one case out of the next. It has to come before the flag below, which it would otherwise
    // wipe.
    DataManager::Reset();
    DataManager::Player_Data.b_first = true;
    SubMainSceneManager* pMain = Open_Main();
    pMain->my_stage = 3;
    pMain->m_stage_score = 100.0f;
    pMain->m_score = a_nScore;
    // The flag and the record are both written each time: without a prize the record holds a
    // default Gift_Info.
    pMain->has_Buf = a_oPrize.has_value();
    pMain->_Buf = Rule_Buf{3, 0, a_oPrize.value_or(Gift_Info{})};
    return pMain;
  }
  // Counts the visible stars without regard to which ones they are.
  int Stars_Shown(const std::vector<eng::Handle<eng::Image>>& a_oStars) {
    int n = 0;
    for (const auto& oStar : a_oStars) n += Shown(oStar) ? 1 : 0;
    return n;
  }
};

TEST_F(ResultPopupsTest, AWinGivesStarsAndMultiplierTimesStarsTimes110Coins) {
  struct Case {
    int score;
    std::optional<Gift_Info> prize;
    int stars;
    int coins;
  };
  // With a goal of 100, a score of 79 gives one star, 80 gives two and 100 gives three. Coins are
  // 110 × stars × multiplier: the coin prize of 3 makes 110 × 3 × 3 = 990, while the gun prize
  // leaves 110 × 3 × 1 = 330.
  const Case oCases[] = {
      {79, std::nullopt, 1, 110},
      {80, std::nullopt, 2, 220},
      {100, Gift_Info{Gift_Type::COIN, 0, 3}, 3, 990},
      {100, Gift_Info{Gift_Type::SNIPER, 4, 1}, 3, 330},  // a lent gun counts with multiplier 1
  };
  for (const Case& c : oCases) {
    SCOPED_TRACE(c.score);
    SubMainSceneManager* pMain = Play_Ended(c.score, c.prize);
    // Read before the popup opens, since opening it already credits the coins.
    const int nCoins = DataManager::Game_Data.coin;
    pMain->Open_Popup_Game_Result();
    auto* pPopup = Find_Popup<CGameSuccessPopup>("Popup_Game_Result");
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->star, c.stars);
    EXPECT_EQ(Text(pPopup->txt_score), "SCORE " + std::to_string(c.score));
    // Recorded and saved at once, before the animation.
    const Game_Data stSaved = DataManager::Load_Game();
    EXPECT_EQ(stSaved.coin, nCoins + c.coins);
    ASSERT_EQ(stSaved.clear_Datas.size(), 1u);
    EXPECT_EQ(stSaved.clear_Datas[0].m_stage, 3);
    EXPECT_EQ(stSaved.clear_Datas[0].m_star, c.stars);
    // Between the end of the count-up at about 2.1 s and the moment the popup moves on at 2.5 s,
    // so the final sum can be read.
    Seconds(2.3f);
    EXPECT_EQ(Text(pPopup->txt_coin), std::to_string(c.coins));
    // Carries the time past 2.5 s, so this popup has moved on before the next case builds a new
    // scene.
    Seconds(1.0f);
  }
}

TEST_F(ResultPopupsTest, StarsComeAtHalfSecondStepsAndTheCoinsCountUpAfterThem) {
  SubMainSceneManager* pMain = Play_Ended(100);
  pMain->Open_Popup_Game_Result();
  auto* pPopup = Find_Popup<CGameSuccessPopup>("Popup_Game_Result");
  ASSERT_NE(pPopup, nullptr);
  ASSERT_EQ(pPopup->stars.size(), 3u);
  struct Step {
    float at;
    int stars;
    bool counting;
  };
  // The samples lie 0.04 s before and after the steps at 0.5 s and 1.0 s. The last one, at 1.6 s,
  // is 0.1 s into the count-up, when the text has left 0 but is still short of 330.
  float fNow = 0.0f;
  for (const Step& s : {Step{0.46f, 0, false}, Step{0.54f, 1, false}, Step{0.96f, 1, false}, Step{1.04f, 2, false},
                        Step{1.46f, 2, false}, Step{1.6f, 3, true}}) {
    SCOPED_TRACE(s.at);
    // The table holds times since opening, so only the difference to the previous sample is run.
    Seconds(s.at - fNow);
    fNow = s.at;
    EXPECT_EQ(Stars_Shown(pPopup->stars), s.stars);
    const std::string oCoin = Text(pPopup->txt_coin);
    EXPECT_EQ(oCoin != "0", s.counting) << oCoin;
  }
  EXPECT_LT(std::stoi(Text(pPopup->txt_coin)), 330) << "the count-up lasts 0.6 s";
  // 1.5 s for the stars and 0.6 s for the count make 2.1 s.
  Seconds(2.1f - fNow);
  EXPECT_EQ(Text(pPopup->txt_coin), "330");
  // The stars do not end at the same size: the first settles at three quarters of the second.
  EXPECT_NEAR(pPopup->stars[0]->GetNode()->GetLocalScale().x, 0.75f, 1e-4f);
  EXPECT_NEAR(pPopup->stars[1]->GetNode()->GetLocalScale().x, 1.0f, 1e-4f);
  EXPECT_TRUE(Is_Open("Popup_Game_Result"));
  Seconds(0.5f);
  EXPECT_FALSE(Is_Open("Popup_Game_Result")) << "moved on at 2.5 s";
}

TEST_F(ResultPopupsTest, TheThirdWinOutsideTheCoolDownShowsTheAdvertisementWhenThePopupMovesOn) {
  int nShown = 0;
  // The hook refers to a local counter, so it must be set back to null before this test returns.
  SubMainSceneManager::Show_Fullscreen_Ads = [&nShown] { ++nShown; };
  SubMainSceneManager* pMain = Play_Ended(60);
  // Two wins are already counted and the cooldown has run out, so this win is the third and the
  // advertisement is due.
  DataManager::Game_Data.ads_count = 2;
  pMain->m_ads_time = 0.0f;
  pMain->Open_Popup_Game_Result();
  // 2.4 s is just before the popup moves on at 2.5 s, and the further 0.2 s lie just after it. The
  // advertisement must not cover the animation.
  Seconds(2.4f);
  EXPECT_EQ(nShown, 0);
  Seconds(0.2f);
  EXPECT_EQ(nShown, 1);
  // Showing it starts both limits afresh: the stored win count returns to 0 and the cooldown to
  // 30.
  EXPECT_EQ(DataManager::Load_Game().ads_count, 0);
  EXPECT_FLOAT_EQ(pMain->m_ads_time, 30.0f);
  SubMainSceneManager::Show_Fullscreen_Ads = nullptr;
}

TEST_F(ResultPopupsTest, FailingTakesALifeAndAFullStockStartsTheRefillClock) {
  struct Case {
    int life;
    bool stamped;
    bool retry;
  };
  const std::string oEarlier = "20260101 00:00:00";
  // Five lives are a full stock, so losing one starts the clock at now plus 30 minutes. With three
  // the clock is already running and keeps its earlier date. With one the last life goes, and no
  // retry is offered.
  for (const Case& c : {Case{5, true, true}, Case{3, false, true}, Case{1, false, false}}) {
    SCOPED_TRACE(c.life);
    SubMainSceneManager* pMain = Play_Ended(10);
    DataManager::Game_Data.life = c.life;
    // Date and flag have to agree with the number of lives: a full stock has no date and no
    // running refill, a smaller one has both.
    DataManager::Game_Data.life_date_time = c.life == 5 ? "" : oEarlier;
    pMain->islife = c.life != 5;
    pMain->Open_Popup_Game_Fail();
    auto* pPopup = Find_Popup<CGameFailPopup>("Popup_Game_Fail");
    ASSERT_NE(pPopup, nullptr);
    const Game_Data stSaved = DataManager::Load_Game();
    EXPECT_EQ(stSaved.life, c.life - 1);
    EXPECT_EQ(stSaved.life_date_time,
              c.stamped ? CDateTime::ToDateTimeString(eng::Now() + std::chrono::minutes(30)) : oEarlier);
    EXPECT_EQ(Shown(pPopup->btn_retry), c.retry);
    // Without retry the home button stands alone in the middle of its row.
    const float fHomeX = eng::FindRectTransform(pPopup->btn_main.Get()->GetNode())->GetAnchoredPosition().x;
    EXPECT_EQ(fHomeX == 0.0f, !c.retry) << fHomeX;
    EXPECT_EQ(Text(pPopup->txt_score), "SCORE 10");
  }
}

TEST_F(ResultPopupsTest, TheSecondChanceGivesThreeBulletsOnce) {
  SubMainSceneManager* pMain = Play_Ended(85);
  // The gun and an empty magazine are set by hand, as no play has run to leave them behind.
  pMain->map_egun = EGun::SNIPER;
  pMain->m_stage_bullet = 0;
  pMain->Open_Popup_Game_Chance();
  auto* pPopup = Find_Popup<CGameChancePopup>("Popup_Game_Chance");
  ASSERT_NE(pPopup, nullptr);
  EXPECT_EQ(pPopup->star, 2);
  EXPECT_EQ(Stars_Shown(pPopup->stars), 2);
  // No rewarded advertisement is loaded: each tap answers at once, with failure.
  pPopup->btn_add->Press();
  // A failed answer must leave the button usable and add nothing, so two failures come before the
  // one success.
  pPopup->btn_add->Press();
  pPopup->Reward_Item(&CAdsManager::Inst(), STAdsRewardItem{}, true);
  // The bullets may lie in either counter, so only their sum is checked. Anything granted by the
  // failed taps would push it above 3.
  EXPECT_EQ(pMain->m_stage_bullet + pMain->action_bullet, 3);
  EXPECT_TRUE(pMain->is_conti);
  Seconds(1.0f);
  EXPECT_FALSE(Is_Open("Popup_Game_Chance"));
}

TEST_F(ResultPopupsTest, GivingUpDecidesByHalfTheGoal) {
  struct Case {
    int score;
    const char* opens;
  };
  // Half of the goal of 100 is 50, which still wins with one star; 49 fails.
  for (const Case& c : {Case{50, "Popup_Game_Result"}, Case{49, "Popup_Game_Fail"}}) {
    SCOPED_TRACE(c.score);
    SubMainSceneManager* pMain = Play_Ended(c.score);
    pMain->Open_Popup_Game_Chance();
    Find_Popup<CGameChancePopup>("Popup_Game_Chance")->btn_play->Press();
    Frames(2);
    EXPECT_TRUE(Is_Open(c.opens));
    // Finds nothing in the failing case, so the star count is checked just for the win.
    if (auto* pWin = Find_Popup<CGameSuccessPopup>("Popup_Game_Result")) {
      EXPECT_EQ(pWin->star, 1);
    }
  }
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only gives the back key its own test suite name.
class ResultBackKeyTest : public ResultPopupsTest {};

// The back key never leaves a decided play without its way on: the success
// popup ignores it, the fail popup goes home, the second chance gives up.
TEST_F(ResultBackKeyTest, TheBackKeyTakesTheWayOnOfEachResultPopup) {
  struct Case {
    const char* popup;
    int score;
    const char* then_open;  // the popup open after the back key, or "" for none
    EPanel panel;
  };
  for (const Case& c : {Case{"Popup_Game_Result", 60, "Popup_Game_Result", EPanel::GAME},
                        Case{"Popup_Game_Fail", 10, "", EPanel::MAIN},
                        Case{"Popup_Game_Chance", 10, "Popup_Game_Fail", EPanel::GAME}}) {
    SCOPED_TRACE(c.popup);
    SubMainSceneManager* pMain = Play_Ended(c.score);
    // No play has run, so the panel is set by hand. Without it, MAIN after the fail popup would
    // not prove that the key led home.
    pMain->ePanel = EPanel::GAME;
    const std::string oName = c.popup;
    if (oName == "Popup_Game_Result") pMain->Open_Popup_Game_Result();
    if (oName == "Popup_Game_Fail") pMain->Open_Popup_Game_Fail();
    if (oName == "Popup_Game_Chance") pMain->Open_Popup_Game_Chance();
    Frames(2);
    // Sent through the navigation stack and not to the popup itself, so the test also covers which
    // popup receives the key.
    CNavStackManager::Inst().SendNavStackEvent(ENavStackEvent::BACK_KEY_DOWN);
    Frames(2);
    if (*c.then_open != '\0') {
      EXPECT_TRUE(Is_Open(c.then_open));
    }
    // The success popup names itself as the one open afterwards, so it must stay; the other two
    // must be gone.
    if (oName != c.then_open) {
      EXPECT_FALSE(Is_Open(oName));
    }
    EXPECT_EQ(pMain->ePanel, c.panel);
  }
}

}  // namespace
