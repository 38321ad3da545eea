// One play of a stage on the shipped main scene: start, layout, the end of
// play in its fixed order, the countdown, the bullet counter, clears, and
// what leaving a play cancels.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/services/ads/CAdsManager.h"
#include "game/main/Obj_Gun.h"
#include "game/play/Follow_Camera.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "game/play/PlayTestSupport.h"

namespace {

using stage_rules::EEnd;
using Ends = std::vector<EEnd>;

// The tolerance is on the distance between the two points, not on each axis, so it absorbs the
// rounding that transforms and glides leave behind.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-3f; }

// The tests call the play's own methods on m_pMain instead of sending touches, so a shot here
// needs no aiming and no bullet that hits something. Time moves only through Frames and Seconds,
// which makes each wait a choice of which scheduled step has already run.
class StagePlayTest : public play_test::PlayTest {
 protected:
  // A fired and resolved shot: the bullet spent, the score reported, the
  // banner and the end check run.
  void Shot(int a_nScore) {
    // Change_Bullet spends the bullet and Check_Game then reports the score. The score and banner
    // change at once, while the end check comes about 2.2 s later and decides from the bullets
    // that are left.
    m_pMain->Change_Bullet();
    m_pMain->Check_Game(a_nScore);
    // Long enough for the end check at about 2.2 s and for the return to PLAY that follows it.
    // With a shorter wait the next Shot would overlap the pending end check of this one.
    Seconds(3.5f);
  }
  static std::string Text_Of(const eng::Handle<eng::Text>& a_oText) { return Text(a_oText); }
  glm::vec3 Camera_Pos() { return m_pMain->SubMainCamera()->GetNode()->GetPosition(); }
};


TEST_F(StagePlayTest, NoLivesNoPlay) {
  // The life count must be zero before Start_Game, which is where the play is refused.
  DataManager::Game_Data.life = 0;
  m_pMain->Start_Game(1);
  // A normal start takes about 4.2 s (2.2 s of overlay and a 2 s glide), so a start that was
  // merely delayed would show up within this wait.
  Seconds(5.0f);
  EXPECT_EQ(m_pMain->ePanel, EPanel::MAIN);
  EXPECT_TRUE(m_pMain->spawns.empty());
  EXPECT_FALSE(m_pMain->Is_Play_Live());
}

TEST_F(StagePlayTest, StartLaysOutTheStageAndGlidesTheCamera) {
  // Stage 1: a sniper stage of map 0 with target obj_000 at spawn point 7.
  m_pMain->Start_Game(1);
  // After a single frame the stage is already laid out behind the overlay, but the state is still
  // LOAD, so nothing can be fired yet.
  Frames(1);
  EXPECT_EQ(m_pMain->ePanel, EPanel::GAME);
  EXPECT_EQ(Play().eGame, EGameStat::LOAD);
  ASSERT_EQ(m_pMain->spawns.size(), 1u);
  eng::Node* pMap = m_pMain->obj_map_model.at(0).Get();
  ASSERT_NE(pMap, nullptr);
  EXPECT_TRUE(Shown(pMap));
  for (std::size_t i = 1; i < m_pMain->obj_map_model.size(); ++i) EXPECT_FALSE(Shown(m_pMain->obj_map_model[i].Get()));
  eng::Node* pTarget = m_pMain->spawns[0].Get();
  EXPECT_EQ(pTarget->GetName(), "obj_000");
  // The number of the spawn point selects the map's node by name: 7 becomes pos_7. World positions
  // are compared, so the target's parent does not matter.
  EXPECT_TRUE(Near(pTarget->GetPosition(), pMap->FindInSubtree("pos_7")->GetPosition()));
  EXPECT_TRUE(Near(pTarget->GetLocalScale(), glm::vec3(2.0f)));
  glm::vec3 stStart = pMap->FindInSubtree("start_pos")->GetPosition();
  EXPECT_TRUE(Near(Camera_Pos(), stStart));
  // A sniper stage shows one plain count; a shotgun stage shows two numbers, loaded and in
  // reserve.
  EXPECT_EQ(Text_Of(m_pMain->txt_game_bullet), "3");
  EXPECT_EQ(Text_Of(m_pMain->txt_game_stat_score), "<color=#FFE123>0</color>/50");
  EXPECT_FALSE(Shown(m_pMain->obj_game_time.Get())) << "a normal stage has no clock";

  // The overlay closes after 2.2 s, the glide takes 2 s, the crosshair comes on at 1.7 s.
  Seconds(2.2f + 1.6f);
  // Now at 3.8 s. The crosshair is due 1.7 s after the overlay closes, at 3.9 s, so the checks at
  // 3.8 s and 4.0 s stand on either side of it.
  EXPECT_FALSE(Shown(m_pMain->obj_game_cross->GetNode()));
  EXPECT_EQ(Play().eGame, EGameStat::LOAD);
  Seconds(0.2f);
  EXPECT_TRUE(Shown(m_pMain->obj_game_cross->GetNode()));
  EXPECT_FALSE(Shown(m_pMain->obj_game_shotgun->GetNode()));
  Seconds(0.4f);
  // At 4.4 s the glide, which ends at 4.2 s, is over. Play opens only then, with the camera at the
  // world's origin.
  EXPECT_EQ(Play().eGame, EGameStat::PLAY);
  EXPECT_TRUE(Near(Camera_Pos(), glm::vec3(0.0f)));
}

TEST_F(StagePlayTest, EndOfPlayInItsFixedOrder) {
  // Stage 1: goal 50, 3 bullets. `extra` shots follow the second chance.
  struct Case {
    const char* what;
    std::vector<int> shots;
    // When set, the bullets are refilled after `shots` and play continues with `extra`; otherwise
    // `extra` is not used.
    bool take_chance;
    std::vector<int> extra;
    // The results in the order they opened; an empty list means that play is still going on.
    Ends ends;
    // Worked out from the final score even when no result has opened: 20 of 50 is 40 percent and
    // gives 0 stars, 30 of 50 is 60 percent and gives 1.
    int stars;
  };
  // The goal is tested first, then the bullets, then half the goal. With 30 of 50 and no bullets
  // the chance is offered although half is reached. After the chance, 15 of 50 fails and 25 of 50
  // wins with one star. In the last case 30 + 20 reaches 50 on the first extra shot, so the play
  // ends with two bullets unused.
  const Case cases[] = {
      {"goal reached with bullets left", {50}, false, {}, {EEnd::SUCCESS}, 3},
      {"bullets left: play goes on", {10, 10}, false, {}, {}, 0},
      {"out of bullets: the second chance", {10, 10, 10}, false, {}, {EEnd::CHANCE}, 1},
      {"second chance once, then below half fails", {5, 5, 5}, true, {0, 0, 0}, {EEnd::CHANCE, EEnd::FAIL}, 0},
      {"exactly half wins with one star", {10, 10, 0}, true, {5, 0, 0}, {EEnd::CHANCE, EEnd::SUCCESS}, 1},
      {"the goal within the extra bullets", {10, 10, 10}, true, {20}, {EEnd::CHANCE, EEnd::SUCCESS}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start_And_Wait(1);
    ASSERT_EQ(Play().eGame, EGameStat::PLAY);
    for (int nScore : c.shots) Shot(nScore);
    if (c.take_chance) {
      // What the second-chance popup does after its advertisement.
      m_pMain->Add_Bullet();
      // Marks the one second chance as used, so that running out of bullets again leads to SUCCESS
      // or FAIL instead of another CHANCE.
      m_pMain->is_conti = true;
      Seconds(1.5f);
      EXPECT_EQ(Text_Of(m_pMain->txt_game_bullet), "3");
      for (int nScore : c.extra) Shot(nScore);
    }
    // A late second end check changes nothing (no second popup, no second result).
    m_pMain->Check_End_Game();
    EXPECT_EQ(m_pMain->Play_Results(), c.ends);
    EXPECT_EQ(stage_rules::Stars_Of(m_pMain->score_percent()), c.stars);
    if (c.ends.empty()) {
      EXPECT_EQ(Play().eGame, EGameStat::PLAY) << "the bullet view closed and play goes on";
      EXPECT_TRUE(m_pMain->Is_Play_Live());
    }
    // All cases share one scene, so each goes home and lets that finish before the next start.
    m_pMain->Back_Main();
    Seconds(3.0f);
  }
}

TEST_F(StagePlayTest, BannerSlidesInAndTheEndCheckFollowsAbout2Point2SecondsLater) {
  Start_And_Wait(1);
  m_pMain->Change_Bullet();
  // Add_Score holds the points of the breakables hit by the shot. Check_Game adds it to the
  // reported score: 50 + 15 = 65.
  Play().Add_Score = 15;
  m_pMain->Check_Game(50);
  EXPECT_EQ(Text_Of(m_pMain->txt_game_score), "65");
  EXPECT_EQ(m_pMain->m_score, 65);
  // Only the text is clamped; m_score keeps the full 65.
  EXPECT_EQ(Text_Of(m_pMain->txt_game_stat_score), "<color=#FFE123>50</color>/50") << "clamped to the goal";
  Seconds(0.3f);
  EXPECT_NEAR(m_pMain->obj_game_score->GetLocalPosition().x, 0.0f, 1e-3f);
  // 2.0 s after the report there is no result yet, and at 2.4 s there is one, which places the end
  // check between the two.
  Seconds(1.7f);
  EXPECT_TRUE(m_pMain->Play_Results().empty());
  Seconds(0.4f);
  EXPECT_EQ(m_pMain->Play_Results(), Ends{EEnd::SUCCESS});
  EXPECT_NEAR(m_pMain->obj_game_score->GetLocalPosition().x, -1000.0f, 1e-3f);
  // 65 of 50 is past the goal, so all the stars are lit.
  for (const auto& oStar : m_pMain->li_img_stars) EXPECT_TRUE(Shown(oStar->GetNode()));

  m_pMain->Back_Main();
  Seconds(3.0f);
  Start_And_Wait(1);
  m_pMain->Change_Bullet();
  m_pMain->Check_Game(0);
  // A leftover bonus of 15 would make this banner read 15 instead of MISS.
  EXPECT_EQ(Text_Of(m_pMain->txt_game_score), "MISS") << "Add_Score was cleared at the start";
}

TEST_F(StagePlayTest, TimeStageCountsDownOnceAndStopsAtTheDecision) {
  // Stage 15: a timed sniper stage (its goal is read from the shipped list,
  // which designers may edit).
  Start_And_Wait(15);
  ASSERT_EQ(m_pMain->map_emode, EMode::TIME);
  EXPECT_TRUE(Shown(m_pMain->obj_game_time.Get()));
  EXPECT_TRUE(m_pMain->Is_Countdown_Running());
  float fStart = m_pMain->game_time;
  Seconds(3.0f);
  // The clock runs down in steps of 0.1 s, so a reading can be one step away from the exact time.
  EXPECT_NEAR(m_pMain->game_time, fStart - 3.0f, 0.15f);
  EXPECT_EQ(Text_Of(m_pMain->txt_game_time), stage_rules::Time_Text(m_pMain->game_time));

  // Paused by the in-game settings: the clock stands.
  m_pMain->Set_Game_Stat(EGameStat::PAUSE);
  float fPaused = m_pMain->game_time;
  Seconds(2.0f);
  // The tolerance is far below one 0.1 s step, so not a single step may pass during the pause.
  EXPECT_NEAR(m_pMain->game_time, fPaused, 1e-4f);
  m_pMain->Set_Game_Stat(EGameStat::PLAY);

  // A retry starts one countdown, not a second beside the first.
  m_pMain->Retry_Game();
  // Lets the new start sequence of about 4.2 s finish, so that the next two readings are both
  // taken with the clock running. Two countdowns side by side would take 4 s off in the 2 s
  // measured.
  Seconds(5.0f);
  float fBefore = m_pMain->game_time;
  Seconds(2.0f);
  EXPECT_NEAR(fBefore - m_pMain->game_time, 2.0f, 0.15f);

  // A win with time left: the countdown stops and never opens a second result.
  Shot(static_cast<int>(m_pMain->m_stage_score));
  EXPECT_EQ(m_pMain->Play_Results(), Ends{EEnd::SUCCESS});
  EXPECT_FALSE(m_pMain->Is_Countdown_Running());
  // Longer than the time left on the clock, so a countdown that survived the win would reach zero
  // here and add a second entry.
  Seconds(35.0f);
  EXPECT_EQ(m_pMain->Play_Results(), Ends{EEnd::SUCCESS});
}

TEST_F(StagePlayTest, TimeOutDecidesWithoutASecondChance) {
  // Just under and exactly half the goal of timed stage 15.
  struct Case {
    // Points below the rounded-up half of the goal: 1 just misses the half, 0 reaches it.
    int below_half;
    Ends ends;
  };
  for (const Case& c : {Case{1, {EEnd::FAIL}}, Case{0, {EEnd::SUCCESS}}}) {
    Start_And_Wait(15);
    ASSERT_EQ(m_pMain->map_emode, EMode::TIME);
    // Rounded up because a goal can be odd. For a goal of 35 the half is 17.5: 18 points win and
    // 17 fail, whereas a truncated half of 17 would already be too low for the winning case.
    const int nHalf = static_cast<int>(std::ceil(m_pMain->m_stage_score / 2.0f));
    // One shot leaves bullets over and the goal unreached, so its end check lets play go on and
    // the clock alone decides.
    Shot(nHalf - c.below_half);
    Seconds(31.0f);
    EXPECT_EQ(m_pMain->Play_Results(), c.ends) << nHalf - c.below_half;
    EXPECT_FALSE(m_pMain->Is_Countdown_Running());
    m_pMain->Back_Main();
    Seconds(3.0f);
  }
}

TEST_F(StagePlayTest, TheClockKeepsToGameTimeWhenFramesDoNotDivideItsSteps) {
  Start_And_Wait(15);
  ASSERT_TRUE(m_pMain->Is_Countdown_Running());
  float fStart = m_pMain->game_time;
  // 75 frames of 40 ms: 3 s, while a 0.1 s step ends inside every third frame.
  for (int i = 0; i < 75; ++i) {
    // The shared clock and the frame's delta are separate inputs, so both advance by the same 40
    // ms.
    eng::AdvanceNow(std::chrono::milliseconds(40));
    m_oLoop.Frame(0.04f);
  }
  // Allows one unfinished step. If each step dropped its overshoot, it would take three frames,
  // 120 ms, and 75 frames would count only 25 steps, 2.5 s instead of 3 s, which falls outside the
  // tolerance.
  EXPECT_NEAR(fStart - m_pMain->game_time, 3.0f, 0.11f);
}

TEST_F(StagePlayTest, FailWithTimeLeftStopsTheCountdown) {
  Start_And_Wait(15);
  m_pMain->is_conti = true;  // the second chance was taken
  // Three misses use up all the bullets after about 10.5 s, while the clock still has time left.
  for (int i = 0; i < 3; ++i) Shot(0);
  EXPECT_EQ(m_pMain->Play_Results(), Ends{EEnd::FAIL});
  Seconds(35.0f);
  EXPECT_EQ(m_pMain->Play_Results(), Ends{EEnd::FAIL}) << "no second result when the time runs out";
}

TEST_F(StagePlayTest, ShotgunCounterAndNoFreeShotsOnTheNextSniperStage) {
  // Stage 2: shotgun, 4 shells, the starting shotgun loads 2.
  Start_And_Wait(2);
  // Shells in the gun, then shells in reserve: of the 4 shells, 2 are loaded and 2 remain.
  EXPECT_EQ(Text_Of(m_pMain->txt_game_bullet), "2/2");
  EXPECT_TRUE(Shown(m_pMain->obj_game_shotgun->GetNode()));
  Shot(15);  // the goal with a shell still loaded
  EXPECT_EQ(m_pMain->Play_Results(), Ends{EEnd::SUCCESS});
  // Of the two loaded shells one was fired, so the play ends with one still in the gun. This
  // leftover is what the next stage must not inherit.
  EXPECT_EQ(m_pMain->action_bullet, 1);
  m_pMain->Back_Main();
  Seconds(3.0f);

  // Stage 3: sniper, 3 bullets: exactly three shots, the counter stops at 0.
  Start_And_Wait(3);
  // The shots left are the stage's bullets plus the loaded ones, so a shell carried over would
  // give this sniper stage a fourth shot.
  EXPECT_EQ(m_pMain->action_bullet, 0);
  Shot(0);
  Shot(0);
  EXPECT_TRUE(m_pMain->Play_Results().empty());
  Shot(0);
  EXPECT_EQ(m_pMain->Play_Results(), Ends{EEnd::CHANCE});
  EXPECT_EQ(Text_Of(m_pMain->txt_game_bullet), "0");
}

TEST_F(StagePlayTest, LeavingAPlayCancelsWhatItScheduled) {
  struct Case {
    const char* what;
    bool retry;
    bool shotgun_report;
  };
  const Case cases[] = {
      {"home during the banner", false, false},
      {"retry during the banner", true, false},
      {"home before the delayed shotgun report", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start_And_Wait(c.shotgun_report ? 2 : 1);
    // Read after the start, so whatever the start itself changes is already included, and only the
    // abandoned play could still alter the values.
    int nLife = DataManager::Game_Data.life, nCoin = DataManager::Game_Data.coin;
    m_pMain->Change_Bullet();
    if (c.shotgun_report) {
      eng::Handle<eng::Object> oMain(m_pMain);
      // Uses the same 2.2 s delay as a real shotgun report. Play_After ties the call to the
      // current play, so leaving the play must drop it.
      m_pMain->Play_After(2.2f, [this] { m_pMain->Check_Game(100); });
    } else {
      m_pMain->Check_Game(100);  // a winning shot: its end check would open the result
    }
    // Short of the 2.2 s at which either the end check or the shotgun report is due, so that step
    // is still pending when the play is left.
    Seconds(0.5f);
    if (c.retry) {
      m_pMain->Retry_Game();
    } else {
      m_pMain->Back_Main();
    }
    // Outlasts both the dropped report with the end check that would follow it, about 4.4 s after
    // the shot, and the start sequence of a retry.
    Seconds(6.0f);
    EXPECT_TRUE(m_pMain->Play_Results().empty());
    EXPECT_EQ(DataManager::Game_Data.life, nLife);
    EXPECT_EQ(DataManager::Game_Data.coin, nCoin);
    EXPECT_EQ(m_pMain->ePanel, c.retry ? EPanel::GAME : EPanel::MAIN);
    if (c.retry) {
      EXPECT_EQ(Play().eGame, EGameStat::PLAY);
      // The 100 points belonged to the play that was left; the retry starts from zero.
      EXPECT_EQ(m_pMain->m_score, 0);
    } else {
      EXPECT_EQ(Play().eGame, EGameStat::LOAD) << "no bullet view returns play on the map";
    }
    m_pMain->Back_Main();
    Seconds(3.0f);
  }
}

TEST_F(StagePlayTest, SlotPrizeIsTakenOutAndLendsItsGunForThisPlayOnly) {
  // Stage 2 (shotgun, 4 shells) won a shotgun of load 8 on the slot.
  Game_Data& data = DataManager::Game_Data;
  // A second shotgun of the player's own, number 1, so that the slots have an own gun to switch to
  // beside the lent one.
  data.gun_Datas.push_back({EGun::SHOTGUN, 1, 0, false});
  // The prize is tied to stage 2 and lends shotgun number 6. Starting that stage takes it out of
  // the list.
  data._Bufs = {{2, 3, {Gift_Type::SHOTGUN, 6, 1}}};
  m_pMain->Start_Game(2);
  Frames(1);
  EXPECT_TRUE(data._Bufs.empty());
  EXPECT_EQ(DataManager::Load_Game()._Bufs.size(), 0u) << "the removal is saved";
  EXPECT_EQ(m_pMain->player.Get(), m_pMain->obj_shotgun_player.at(6).Get());
  EXPECT_EQ(data.my_shotgun, 0) << "the lent gun is not the saved selection";
  // The saved gun loaded 2 of the 4 shells; the lent gun drops them and loads
  // what the pool has left, never more.
  EXPECT_EQ(Text_Of(m_pMain->txt_game_bullet), "2/0");

  // Slots: the two own shotguns, then the lent one; the fourth slot hidden.
  ASSERT_EQ(m_pMain->_Guns.size(), 4u);
  std::vector<int> shown;
  // Reads each slot's own active flag, so the visibility of the column around the slots plays no
  // part.
  for (const auto& oSlot : m_pMain->_Guns)
    if (oSlot->GetNode()->IsActiveSelf()) shown.push_back(oSlot->_num);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 6}));
  // The column is cut to three slots, stacked from its top, the hidden one left out.
  auto* pColumn = eng::RectTransform::Of(m_pMain->obj_game_gun_slot.Get());
  // 190 from the top edge to the first slot, two gaps of 165, and 95 below the last: 615 in all.
  EXPECT_FLOAT_EQ(pColumn->GetSizeDelta().y, 190.0f + 2 * 165.0f + 95.0f);
  // Measured from the column's centre: 307.5 - 190 - 330 = -212.5 for the third slot, which is 95
  // above the bottom edge at -307.5.
  EXPECT_FLOAT_EQ(eng::RectTransform::Of(m_pMain->_Guns[2]->GetNode())->GetAnchoredPosition().y,
                  pColumn->GetSizeDelta().y / 2 - 190.0f - 2 * 165.0f);
  // The marker shows the saved selection, gun 0, although the lent gun is the one in hand.
  EXPECT_TRUE(m_pMain->_Guns[0]->img_game_gun_select->GetNode()->IsActiveSelf());
  EXPECT_FALSE(m_pMain->_Guns[1]->img_game_gun_select->GetNode()->IsActiveSelf());

  // Equipping an own gun from its slot remembers it and moves the marker.
  m_pMain->_Guns[1]->GetNode()->GetComponent<eng::Button>()->onClick.Invoke();
  EXPECT_EQ(DataManager::Load_Game().my_shotgun, 1);
  EXPECT_TRUE(m_pMain->_Guns[1]->img_game_gun_select->GetNode()->IsActiveSelf());
  // Equipping the gun brings its zoom with it. A zoom of 0 gives a field of view of 104 and 50
  // gives 78, so 25 lies halfway, at 91.
  EXPECT_EQ(m_pMain->zoom, 25);
  EXPECT_FLOAT_EQ(m_pMain->Scope_Camera->fieldOfView, 91.0f);
  EXPECT_TRUE(Shown(m_pMain->obj_shotgun_player.at(1).Get()));
  EXPECT_FALSE(Shown(m_pMain->obj_shotgun_player.at(6).Get())) << "the previous model is hidden";

  m_pMain->Back_Main();
  Seconds(3.0f);
  m_pMain->Start_Game(2);
  Frames(1);
  // The prize was used up by the first start, so this one falls back to the saved selection, which
  // the click changed to gun 1.
  EXPECT_EQ(m_pMain->player.Get(), m_pMain->obj_shotgun_player.at(1).Get()) << "no slot prize the second time";
}

TEST_F(StagePlayTest, SlotColumnSlidesInAndOut) {
  Start_And_Wait(1);
  eng::Node* pColumn = m_pMain->obj_game_gun_slot.Get();
  ASSERT_NE(pColumn, nullptr);
  EXPECT_FALSE(Shown(pColumn));
  m_pMain->Scroll_Game_Gun(true);
  EXPECT_TRUE(Shown(pColumn));
  // The column becomes visible at its outer position, 300, and then slides to 50 in about a
  // second.
  EXPECT_NEAR(pColumn->GetLocalPosition().x, 300.0f, 1e-3f);
  Seconds(1.1f);
  EXPECT_NEAR(pColumn->GetLocalPosition().x, 50.0f, 1e-3f);
  m_pMain->Change_Player(EGun::SNIPER, 0, true);
  EXPECT_TRUE(Shown(pColumn)) << "equipping does not close the column";
  m_pMain->Scroll_Game_Gun(false);
  // Half way through the slide out the column must still be visible; it is hidden only once it is
  // back at 300, ready for the next slide in.
  Seconds(0.5f);
  EXPECT_TRUE(Shown(pColumn));
  Seconds(0.6f);
  EXPECT_FALSE(Shown(pColumn));
  EXPECT_NEAR(pColumn->GetLocalPosition().x, 300.0f, 1e-3f);
}

TEST_F(StagePlayTest, CountdownWaitsWhileTheSecondChanceIsOffered) {
  Start_And_Wait(15);
  for (int i = 0; i < 3; ++i) Shot(0);
  ASSERT_EQ(m_pMain->Play_Results(), Ends{EEnd::CHANCE});
  // The offer comes after three resolved shots, so the reading here is the time that must be left
  // when play resumes.
  float fOffered = m_pMain->game_time;
  Seconds(5.0f);
  EXPECT_NEAR(m_pMain->game_time, fOffered, 1e-4f);
  m_pMain->Add_Bullet();
  m_pMain->is_conti = true;
  Seconds(2.0f);
  // Measured from the moment of the offer: the 5 s spent waiting are not charged, only the 2 s
  // after the chance was taken.
  EXPECT_NEAR(m_pMain->game_time, fOffered - 2.0f, 0.15f);
  EXPECT_TRUE(m_pMain->Is_Countdown_Running());
}

TEST_F(StagePlayTest, TargetsStandStillWhileAShotIsResolved) {
  // Stage 1 with a moving ring (obj_003) and a spinning small ring (obj_005).
  Stage_Datas list = DataManager::Stage_Date;
  // Entry 0 is stage 1. In each spawn the first number picks the object and the second the spawn
  // point, so {3, 7} puts obj_003 at pos_7. The list must be set before the start, which lays the
  // targets out from it.
  list.datas.at(0).spawn = Spawn_List{{3, 7, false}, {5, 4, false}};
  DataManager::Set_Stage_Date(list);
  Start_And_Wait(1);
  ASSERT_EQ(m_pMain->spawns.size(), 2u);
  eng::Node* pMoving = m_pMain->spawns[0].Get();
  eng::Node* pRings = m_pMain->spawns[1]->FindInSubtree("rings");
  // True when either target has changed, so a false result proves that both stood still.
  auto Moved = [&](float a_fSeconds) {
    glm::vec3 stAt = pMoving->GetPosition();
    glm::quat stTurn = pRings->GetRotation();
    Seconds(a_fSeconds);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    // The dot product is the cosine of half the angle, so 0.99999 lets turns of up to about half a
    // degree count as standing still.
    return glm::length(pMoving->GetPosition() - stAt) > 1e-3f ||
           glm::abs(glm::dot(pRings->GetRotation(), stTurn)) < 0.99999f;
  };
  EXPECT_TRUE(Moved(0.5f));
  Game_Play::Freeze_Targets();
  Frames(1);
  EXPECT_FALSE(Moved(1.0f));
  // Ending the shot also releases the frozen targets.
  Play().Reset();
  EXPECT_TRUE(Moved(0.5f));
}

TEST_F(StagePlayTest, SaveClearKeepsTheBestStars) {
  Start_And_Wait(5);
  m_pMain->Save_Clear(3, false);
  // A worse repeat neither lowers the 3 stars nor adds a second entry for stage 5.
  m_pMain->Save_Clear(1, false);
  EXPECT_TRUE(m_pMain->Stage_Anim);
  Game_Data stored = DataManager::Load_Game();
  ASSERT_EQ(stored.clear_Datas.size(), 1u);
  EXPECT_EQ(stored.clear_Datas[0], (Clear_Data{5, 3, false}));
}

TEST_F(StagePlayTest, ScopeViewAndDisplayModels) {
  Start_And_Wait(1);
  m_pMain->zoom = 50;
  // With this flag set, Scope_On shows the scope picture and hides the player's model besides
  // narrowing the view; Scope_Off undoes all three.
  m_pMain->scope = true;
  m_pMain->Scope_On();
  EXPECT_FLOAT_EQ(m_pMain->SubMainCamera()->fieldOfView, 78.0f);
  EXPECT_TRUE(Shown(m_pMain->obj_scope->GetNode()));
  EXPECT_FALSE(Shown(m_pMain->obj_player.Get()));
  m_pMain->Scope_Off();
  EXPECT_FLOAT_EQ(m_pMain->SubMainCamera()->fieldOfView, 104.0f);
  EXPECT_FALSE(Shown(m_pMain->obj_scope->GetNode()));
  EXPECT_TRUE(Shown(m_pMain->obj_player.Get()));

  m_pMain->Change_Model(EGun::SNIPER, 2);
  eng::Node* pRifle = m_pMain->obj_sniper_model.at(2).Get();
  EXPECT_TRUE(Shown(pRifle));
  // The rifle must disappear even though the new model is of the other gun kind, so both lists of
  // display models are cleared together.
  m_pMain->Change_Model(EGun::SHOTGUN, 1);
  EXPECT_FALSE(Shown(pRifle));
  EXPECT_TRUE(Shown(m_pMain->obj_shotgun_model.at(1).Get()));
}

TEST_F(StagePlayTest, AdvertisementAfterEveryThirdWinOutsideTheCoolDown) {
  int nShown = 0;
  // The static hook holds a reference to the local counter, so it has to be emptied before the
  // test ends.
  SubMainSceneManager::Show_Fullscreen_Ads = [&nShown] { ++nShown; };
  m_pMain->m_ads_time = 10.0f;
  EXPECT_FALSE(m_pMain->Count_Win_For_Ads());
  EXPECT_EQ(DataManager::Game_Data.ads_count, 0) << "inside the cool-down the win is not counted";
  m_pMain->m_ads_time = 0.0f;
  CAdsManager::Inst().IsEnableFullscreenAds = false;
  EXPECT_FALSE(m_pMain->Count_Win_For_Ads());
  EXPECT_EQ(DataManager::Game_Data.ads_count, 0) << "with full-screen ads off";
  CAdsManager::Inst().IsEnableFullscreenAds = true;
  // The first two counted wins only raise the count. The third shows the advertisement, puts the
  // count back to 0, saves it and starts a new cool-down of 30 s.
  EXPECT_FALSE(m_pMain->Count_Win_For_Ads());
  EXPECT_FALSE(m_pMain->Count_Win_For_Ads());
  EXPECT_TRUE(m_pMain->Count_Win_For_Ads());
  EXPECT_EQ(nShown, 1);
  EXPECT_EQ(DataManager::Load_Game().ads_count, 0);
  EXPECT_FLOAT_EQ(m_pMain->m_ads_time, 30.0f);
  SubMainSceneManager::Show_Fullscreen_Ads = nullptr;
}

class GamePlayStateTest : public play_test::PlayTest {};

TEST_F(GamePlayStateTest, ResetEndsTheShotByGunKind) {
  struct Case {
    int stage;
    // Whether the state is PLAY as soon as Reset returns, or only after a delay.
    bool play_at_once;
    bool view_recentred;
  };
  // After a sniper shot Reset recentres the view but leaves the state at LOAD for about a second.
  // After a shotgun shot it returns to PLAY at once and keeps the view where the player aimed.
  for (const Case& c : {Case{1, false, true}, Case{2, true, false}}) {
    SCOPED_TRACE(c.stage);
    Start_And_Wait(c.stage);
    eng::Node* pCamera = m_pMain->SubMainCamera()->GetNode();
    glm::quat stTurned = eng::QuatFromEuler({10.0f, 20.0f, 0.0f});
    pCamera->SetRotation(stTurned);
    // A fired shot: the gun up, the state LOAD, breakables scored.
    Play().eGame = EGameStat::LOAD;
    Play().isAim = true;
    Play().Add_Score = 5;
    ASSERT_TRUE(Play().anim);
    Play().anim->SetBool("Aim", true);
    Frames(1);
    EXPECT_EQ(Play().anim->State(), "Aim In") << "the model's animator follows the flag";
    // Stops the animation, so that Reset has to restore the speed to 1; otherwise the model could
    // not get back to Idle.
    Play().anim->Set_Speed(0.0f);

    Play().Reset();
    EXPECT_EQ(Play().Add_Score, 0);
    EXPECT_FALSE(Play().isAim);
    EXPECT_FALSE(Play().anim->GetBool("Aim"));
    EXPECT_FLOAT_EQ(Play().anim->speed, 1.0f);
    EXPECT_EQ(Play().eGame == EGameStat::PLAY, c.play_at_once);
    // Compares with the identity rotation; the absolute value accepts either sign of the same
    // quaternion.
    bool bRecentred = glm::abs(glm::dot(pCamera->GetRotation(), glm::quat(1, 0, 0, 0))) > 0.9999f;
    EXPECT_EQ(bRecentred, c.view_recentred);
    Seconds(1.2f);
    EXPECT_EQ(Play().eGame, EGameStat::PLAY);
    EXPECT_EQ(Play().anim->State(), "Idle");

    // Ready before the next play lowers the gun and recentres the player root.
    m_pMain->obj_player->SetPosition({1.0f, 2.0f, 3.0f});
    // A touch left over from the last play must not count as a held finger in the next one.
    Play().isTouch = true;
    Play().Ready();
    EXPECT_FALSE(Play().isTouch);
    EXPECT_TRUE(Near(m_pMain->obj_player->GetPosition(), glm::vec3(0.0f)));
    EXPECT_FALSE(Shown(m_pMain->obj_game_cross->GetNode()));
    m_pMain->Back_Main();
    Seconds(3.0f);
  }
}

}  // namespace
