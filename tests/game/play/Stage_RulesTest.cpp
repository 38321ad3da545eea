/*
 * Checks the stage rules as plain functions and values, with no world, scene or frame loop. Scores
 * are measured against a goal that is 100 in most cases, so a score reads directly as a
 * percentage. The ammunition tests follow one Bullets value through gun changes, shots and
 * refills, and compare the loaded/pool text after the steps. The last two tests change a
 * Game_Data: one takes slot results out of it, the other records cleared stages in it.
 */
#include "game/play/Stage_Rules.h"

#include <gtest/gtest.h>

namespace {

using stage_rules::EEnd;

TEST(Stage_Rules, EndOfShotInItsFixedOrder) {
  struct Case {
    const char* what;
    int score, loaded, pool;
    bool conti;
    EEnd expected;
  };
  // The rows follow the order of the decision. The goal wins first, even with bullets left; then
  // any shell in the gun or the pool means another shot; then an unused second chance is offered,
  // even at 90; only after that does half the goal decide, so 49 fails and 50 succeeds.
  const Case cases[] = {
      {"goal reached with bullets left", 100, 0, 2, false, EEnd::SUCCESS},
      {"above the goal", 130, 1, 3, true, EEnd::SUCCESS},
      {"bullets left in the pool", 10, 0, 1, false, EEnd::NEXT_SHOT},
      {"shells left in the gun only", 10, 1, 0, false, EEnd::NEXT_SHOT},
      {"out of bullets: the second chance first", 90, 0, 0, false, EEnd::CHANCE},
      {"second chance taken, below half", 49, 0, 0, true, EEnd::FAIL},
      {"second chance taken, exactly half", 50, 0, 0, true, EEnd::SUCCESS},
      {"second chance taken, nothing scored", 0, 0, 0, true, EEnd::FAIL},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stage_rules::Decide_Shot_End(c.score, 100.0f, c.loaded, c.pool, c.conti), c.expected) << c.what;
}

// When time runs out only the score and the goal count: 50 of 100 is already a success, while
// running out of bullets at 90 would first give CHANCE.
TEST(Stage_Rules, TimeOutOffersNoSecondChance) {
  EXPECT_EQ(stage_rules::Decide_Time_End(49, 100.0f), EEnd::FAIL);
  EXPECT_EQ(stage_rules::Decide_Time_End(50, 100.0f), EEnd::SUCCESS);
  EXPECT_EQ(stage_rules::Decide_Time_End(100, 100.0f), EEnd::SUCCESS);
}

TEST(Stage_Rules, StarsAtHalfFourFifthsAndTheGoal) {
  // Pairs of score and stars on both sides of the limits: 49/50, 79/80 and 99/100. A score of 250
  // still gives three stars.
  const std::pair<int, int> cases[] = {{0, 0}, {49, 0}, {50, 1}, {79, 1}, {80, 2}, {99, 2}, {100, 3}, {250, 3}};
  for (auto [score, stars] : cases)
    EXPECT_EQ(stage_rules::Stars_Of(stage_rules::Score_Percent(score, 100.0f)), stars) << score;
  // A plain float division by 0 would give infinity, which would pass the star limits; the
  // percentage has to be 0 instead.
  EXPECT_EQ(stage_rules::Score_Percent(5, 0.0f), 0.0f) << "a stage with goal 0 divides nothing";
}

TEST(Stage_Rules, ShotgunLoadsAndReloads) {
  // 10 shells, load size 2: the start reads 2/8.
  stage_rules::Bullets b{10, 0, 0};
  // Loading moves shells out of the pool: 10 becomes 2 in the gun and 8 in the pool.
  b.Change_Gun(EGun::SHOTGUN, 2);
  EXPECT_EQ(stage_rules::Bullet_Text(EGun::SHOTGUN, b), "2/8");
  EXPECT_FALSE(b.Spend(EGun::SHOTGUN));
  EXPECT_EQ(stage_rules::Bullet_Text(EGun::SHOTGUN, b), "1/8");
  // Spend reloads within the same call and returns true only for that case: 1/8 is fired to 0/8,
  // then two shells move over and it reads 2/6.
  EXPECT_TRUE(b.Spend(EGun::SHOTGUN)) << "emptied with shells in the pool: reload";
  EXPECT_EQ(stage_rules::Bullet_Text(EGun::SHOTGUN, b), "2/6");

  // One shell left in the pool, load size 2: the gun takes what there is.
  stage_rules::Bullets last{1, 1, 2};
  EXPECT_TRUE(last.Spend(EGun::SHOTGUN));
  EXPECT_EQ(stage_rules::Bullet_Text(EGun::SHOTGUN, last), "1/0");
  // This shot also empties the gun, but the pool is at 0, so there is no reload to report.
  EXPECT_FALSE(last.Spend(EGun::SHOTGUN));
  EXPECT_EQ(last.Left(), 0);
  EXPECT_FALSE(last.Spend(EGun::SHOTGUN)) << "an empty gun spends nothing";
  EXPECT_EQ(stage_rules::Bullet_Text(EGun::SHOTGUN, last), "0/0");
}

TEST(Stage_Rules, GunChangeSetsTheLoadedShellsForEveryKind) {
  // A saved shotgun of load 2 and then a lent one of load 3 on a 10-shell stage.
  stage_rules::Bullets b{10, 0, 0};
  b.Change_Gun(EGun::SHOTGUN, 2);
  // Shells already in the old gun are not put back: from 2/8 the new gun takes 3 out of the 8,
  // which leaves 5.
  b.Change_Gun(EGun::SHOTGUN, 3);
  EXPECT_EQ(stage_rules::Bullet_Text(EGun::SHOTGUN, b), "3/5");

  // The next play is a sniper stage: shells left in the shotgun give no free shots.
  b.pool = 3;
  b.Change_Gun(EGun::SNIPER, 0);
  EXPECT_EQ(b.Left(), 3);
  // Four shots for three bullets, so the last one meets an empty pool.
  for (int i = 0; i < 4; ++i) b.Spend(EGun::SNIPER);
  EXPECT_EQ(b.Left(), 0);
  EXPECT_EQ(stage_rules::Bullet_Text(EGun::SNIPER, b), "0") << "the counter never goes negative";

  // A load bigger than the pool takes what there is, never a negative pool.
  stage_rules::Bullets small{4, 0, 0};
  small.Change_Gun(EGun::SHOTGUN, 8);
  EXPECT_EQ(stage_rules::Bullet_Text(EGun::SHOTGUN, small), "4/0");
}

TEST(Stage_Rules, ExtraShellsReachAnEmptyShotgun) {
  stage_rules::Bullets b{0, 0, 2};
  // Add also loads a gun that stands empty: the 3 shells go to the pool and 2 of them straight
  // into the gun.
  b.Add(EGun::SHOTGUN, 3);
  EXPECT_EQ(stage_rules::Bullet_Text(EGun::SHOTGUN, b), "2/1");
  int shots = 0;
  // The three shots run 2/1, 1/1, then a reload to 1/0, then 0/0.
  while (b.Left() > 0) {
    b.Spend(EGun::SHOTGUN);
    ++shots;
  }
  EXPECT_EQ(shots, 3);
  stage_rules::Bullets sniper{0, 0, 0};
  sniper.Add(EGun::SNIPER, 3);
  EXPECT_EQ(stage_rules::Bullet_Text(EGun::SNIPER, sniper), "3");
}

TEST(Stage_Rules, DisplayTexts) {
  EXPECT_EQ(stage_rules::Score_Text(35, 100.0f), "<color=#FFE123>35</color>/100");
  // The shown score is held between 0 and the goal, so 140 reads 100 and -5 reads 0.
  EXPECT_EQ(stage_rules::Score_Text(140, 100.0f), "<color=#FFE123>100</color>/100");
  EXPECT_EQ(stage_rules::Score_Text(-5, 50.0f), "<color=#FFE123>0</color>/50");
  EXPECT_EQ(stage_rules::Time_Text(30.0f), "30");
  // Whole seconds with at least two digits; a half rounds up, and a time just below 0 shows no
  // minus sign.
  EXPECT_EQ(stage_rules::Time_Text(7.4f), "07");
  EXPECT_EQ(stage_rules::Time_Text(0.5f), "01") << "rounded";
  EXPECT_EQ(stage_rules::Time_Text(-0.1f), "00");
  const std::tuple<int, const char*, const char*> banners[] = {
      {0, "MISS", "0"}, {-3, "MISS", "-3"}, {1, "1", "1"}, {10, "10", "10"}, {11, "11", "great"}, {60, "60", "great"}};
  for (auto [v, text, sound] : banners) {
    EXPECT_EQ(stage_rules::Banner_Of(v).text, text) << v;
    EXPECT_EQ(stage_rules::Banner_Of(v).sound, sound) << v;
  }
}

TEST(Stage_Rules, SlotResultIsTakenOnceAndLendsItsGun) {
  Game_Data data;
  data._Bufs = {{3, 0, {Gift_Type::COIN, 0, 2}}, {4, 1, {Gift_Type::SHOTGUN, 6, 1}}, {4, 2, {Gift_Type::COIN, 0, 3}}};
  auto buf = stage_rules::Take_Rule_Buf(data, 4);
  ASSERT_TRUE(buf);
  EXPECT_EQ(buf->m_select, 1) << "the first result of the stage";
  auto gun = stage_rules::Lent_Gun_Of(buf);
  ASSERT_TRUE(gun);
  EXPECT_EQ(gun->eGun, EGun::SHOTGUN);
  EXPECT_EQ(gun->num, 6);
  // Only the returned entry is gone. The second result of stage 4 and the one of stage 3 remain.
  ASSERT_EQ(data._Bufs.size(), 2u);
  // The inner call already removes the entry of stage 3, which is why the same request on the next
  // line finds nothing.
  EXPECT_FALSE(stage_rules::Lent_Gun_Of(stage_rules::Take_Rule_Buf(data, 3))) << "coins lend no gun";
  EXPECT_FALSE(stage_rules::Take_Rule_Buf(data, 3)) << "taken once";
  EXPECT_FALSE(stage_rules::Lent_Gun_Of(std::nullopt));
}

TEST(Stage_Rules, SaveClearKeepsTheBestStars) {
  Game_Data data;
  stage_rules::Save_Clear(data, 7, 3, false);
  // A worse second clear neither lowers the 3 stars nor adds a second record for stage 7.
  stage_rules::Save_Clear(data, 7, 1, false);
  stage_rules::Save_Clear(data, 8, 2, true);
  ASSERT_EQ(data.clear_Datas.size(), 2u);
  EXPECT_EQ(data.clear_Datas[0], (Clear_Data{7, 3, false}));
  EXPECT_EQ(data.clear_Datas[1], (Clear_Data{8, 2, false})) << "a new record starts without a crown";
}

}  // namespace
