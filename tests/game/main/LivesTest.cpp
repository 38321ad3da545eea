// Lives on the wall clock: a failed play, the countdown, the refill and the
// catch-up of refills that fell due while the game was closed.
#include <chrono>

#include "framework/storage/CDateTime.h"
#include "game/main/MainSceneTestSupport.h"

namespace {

using namespace std::chrono_literals;
using main_test::FixedNow;

class LivesTest : public main_test::MainSceneTest {
 protected:
  static std::string At(eng::SystemTime a_oTime) { return CDateTime::ToDateTimeString(a_oTime); }
  static Game_Data Saved() { return DataManager::Load_Game(); }
};

TEST_F(LivesTest, AFailAtFullStockLeavesFourAndStartsTheCountdown) {
  SubMainSceneManager* pManager = Open();
  ASSERT_NE(pManager, nullptr);
  EXPECT_FALSE(Shown(pManager->txt_life_time));
  EXPECT_EQ(Text(pManager->txt_life), "5");

  const eng::SystemTime oFailAt = eng::Now();
  pManager->Minus_Life();
  EXPECT_EQ(Text(pManager->txt_life), "4");
  EXPECT_TRUE(Shown(pManager->txt_life_time));
  EXPECT_EQ(DataManager::Game_Data.life_date_time, At(oFailAt + 30min));
  EXPECT_EQ(Saved().life, 4);
  Seconds(1.0f);
  EXPECT_EQ(Text(pManager->txt_life_time), "29:59");

  // A second fail in the same countdown keeps the due time.
  Seconds(60.0f);
  pManager->Minus_Life();
  EXPECT_EQ(Text(pManager->txt_life), "3");
  EXPECT_EQ(DataManager::Game_Data.life_date_time, At(oFailAt + 30min));
  EXPECT_EQ(Saved().life_date_time, At(oFailAt + 30min));
}

TEST_F(LivesTest, TheCountdownCreditsALifeWhenDueAndStartsTheNext) {
  DataManager::Game_Data.life = 3;
  DataManager::Game_Data.life_date_time = At(FixedNow() + 2s);
  SubMainSceneManager* pManager = Open();
  EXPECT_EQ(Text(pManager->txt_life), "3");
  Seconds(3.0f);
  EXPECT_EQ(Text(pManager->txt_life), "4");
  EXPECT_EQ(Saved().life, 4);
  const auto oDue = CDateTime::ParseDateTimeString(DataManager::Game_Data.life_date_time);
  ASSERT_TRUE(oDue.has_value());
  EXPECT_NEAR(std::chrono::duration<double>(*oDue - eng::Now()).count(), 30 * 60, 3.0);
  EXPECT_TRUE(pManager->islife);

  // At 4 the last refill fills the stock: the countdown ends and hides.
  eng::AdvanceNow(30min);
  Seconds(2.0f);
  EXPECT_EQ(Text(pManager->txt_life), "5");
  EXPECT_FALSE(Shown(pManager->txt_life_time));
  EXPECT_FALSE(pManager->islife);
}

// The catch-up at start: stored lives and due time, minutes since the game
// closed, then the lives, the stored due time and the countdown shown.
struct CatchUpCase {
  const char* name;
  int life;
  int dueInMinutes;       // stored due time relative to the closing time
  int reopenedAfter;      // minutes
  int expectLife;
  int expectDueMinutes;   // stored due time relative to the closing time; -1: empty
  bool countdownShown;
};

class LivesCatchUpTest : public LivesTest, public ::testing::WithParamInterface<CatchUpCase> {};

TEST_P(LivesCatchUpTest, CreditsTheRefillsThatFellDue) {
  const CatchUpCase& c = GetParam();
  const eng::SystemTime oClosed = FixedNow();
  DataManager::Game_Data.life = c.life;
  DataManager::Game_Data.life_date_time = At(oClosed + std::chrono::minutes(c.dueInMinutes));
  eng::SetNowOverride(oClosed + std::chrono::minutes(c.reopenedAfter));
  SubMainSceneManager* pManager = Open();
  EXPECT_EQ(Text(pManager->txt_life), std::to_string(c.expectLife));
  if (c.expectLife != c.life) {
    EXPECT_EQ(Saved().life, c.expectLife);
  }
  std::string oDue = c.expectDueMinutes < 0 ? "" : At(oClosed + std::chrono::minutes(c.expectDueMinutes));
  EXPECT_EQ(DataManager::Game_Data.life_date_time, oDue);
  EXPECT_EQ(Shown(pManager->txt_life_time), c.countdownShown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LivesCatchUpTest,
    ::testing::Values(
        // 2 lives, next at +10: +10 and +40 fell due in 45 minutes; the next at +70, 25 minutes away.
        CatchUpCase{"TwoLivesAfter45Minutes", 2, 10, 45, 4, 70, true},
        // Many hours with none left: five refills at most; the stale due time stays until the next start.
        CatchUpCase{"EmptyAfterHours", 0, 10, 600, 5, 160, false},
        // A full stock with a past due time: cleared.
        CatchUpCase{"FullWithPastDue", 5, -10, 0, 5, -1, false},
        // Nothing due yet: nothing credited, the countdown runs.
        CatchUpCase{"NotDueYet", 3, 20, 5, 3, 20, true}),
    [](const auto& a_oInfo) { return std::string(a_oInfo.param.name); });

TEST_F(LivesTest, TheCatchUpCountdownReadsTheTimeToTheNextRefill) {
  const eng::SystemTime oClosed = FixedNow();
  DataManager::Game_Data.life = 2;
  DataManager::Game_Data.life_date_time = At(oClosed + 10min);
  eng::SetNowOverride(oClosed + 45min);
  SubMainSceneManager* pManager = Open();
  // About 25 minutes (the first frame has passed).
  EXPECT_EQ(Text(pManager->txt_life_time), "24:59");
  Seconds(1.0f);
  EXPECT_EQ(Text(pManager->txt_life_time), "24:58");
}

TEST_F(LivesTest, AStaleDueTimeIsClearedAtTheNextStart) {
  // After the catch-up filled the stock, the due time stays stored; the next start clears it.
  DataManager::Game_Data.life = 5;
  DataManager::Game_Data.life_date_time = At(FixedNow() - 3h);
  Open();
  EXPECT_EQ(DataManager::Game_Data.life_date_time, "");
  EXPECT_EQ(Saved().life_date_time, "");
}

TEST_F(LivesTest, AnUnreadableDueTimeCountsAsNone) {
  DataManager::Game_Data.life = 4;
  DataManager::Game_Data.life_date_time = "yesterday";
  SubMainSceneManager* pManager = Open();
  EXPECT_EQ(DataManager::Game_Data.life, 4);
  // With no due time the countdown counts as due at once: one life, then the 30-minute rhythm.
  Seconds(1.5f);
  EXPECT_EQ(Text(pManager->txt_life), "5");
}

}  // namespace
