// The ads SDK stand-in: loads answer as the test modes say, and the shown test
// ads are visible nodes that end as a player would see them.
#include "platform/sdk/AdsSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/AppFacts.h"
#include "platform/core/MainLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {
namespace {

using Mode = StandInService::Mode;

class AdsSdkTest : public ::testing::Test {
 protected:
  AdsSdkTest() {
    ResetServices();
    AppFacts::Instance().dpi = 320.0f;
    // No countdown by default; the rewarded test sets its own length before it shows the ad.
    AppFacts::Instance().rewardAdSeconds = 0.0;
    Sdk().SetMode(Mode::Immediate);
  }
  ~AdsSdkTest() override { ResetServices(); }

  // Looks the instance up on each call instead of keeping a reference, so it stays right across
  // ResetServices().
  static AdsSdk& Sdk() { return AdsSdk::Instance(); }
  // Each frame is 1/30 s, so 45 frames advance the loop by 1.5 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.Frame(1.0f / 30.0f);
  }
  // Loads `ad` `times` times, one answer at a time; "loaded" or "failed" each.
  template <typename Ad>
  std::vector<std::string> Loads(Ad& ad, int times) {
    std::vector<std::string> results;
    ad.onLoaded = [&results] { results.push_back("loaded"); };
    ad.onFailedToLoad = [&results](const std::string&) { results.push_back("failed"); };
    for (int i = 0; i < times; ++i) {
      ad.Load(AdsRequest{});
      // WaitIdle lets an outstanding answer reach the queue, and Drain then runs its callback on
      // this thread. In Silent mode both return with nothing delivered, and the result list stays
      // empty.
      Sdk().WaitIdle();
      MainThreadQueue::Instance().Drain();
    }
    return results;
  }

  World world;
  MainLoop loop{world, LoopOptions{}};
};

// The failure count is used up by loads, so "fail one" gives one failure and then a success,
// whereas no fill and Fail mode refuse both loads.
TEST_F(AdsSdkTest, LoadsAnswerAsTheTestModeSays) {
  const struct {
    const char* name;
    Mode mode;
    int failNext;
    bool noFill;
    std::vector<std::string> results;
  } cases[] = {
      {"default", Mode::Immediate, 0, false, {"loaded", "loaded"}},
      {"fail one", Mode::Immediate, 1, false, {"failed", "loaded"}},
      {"no fill", Mode::Immediate, 0, true, {"failed", "failed"}},
      {"failing service", Mode::Fail, 0, false, {"failed", "failed"}},
      {"silent", Mode::Silent, 0, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Comes before the settings below, so that nothing from the previous case carries over.
    Sdk().Reset();
    Sdk().SetMode(c.mode);
    Sdk().FailNextLoads(c.failNext);
    Sdk().SetNoFill(c.noFill);
    auto ad = Sdk().CreateInterstitial("unit");
    EXPECT_EQ(Loads(*ad, 2), c.results);
    // The ad's state follows its latest answer: after "failed", "loaded" it is loaded, and with no
    // answer it is not.
    EXPECT_EQ(ad->IsLoaded(), !c.results.empty() && c.results.back() == "loaded");
  }
}

// One dp is dpi / 160 pixels, so 50 dp are 50, 100 and 150 pixels at 160, 320 and 480 dpi. The
// case with a width of 400 runs at 160 dpi, where dp and pixels are the same number.
TEST_F(AdsSdkTest, TheBannerIs50DpHighAtItsEdgeAcrossTheScreenOrCentredAtItsWidth) {
  const struct {
    float dpi;
    AdsBannerPosition position;
    float height;
    float width;  // asked for; 0 spans the screen
  } cases[] = {{160, AdsBannerPosition::Bottom, 50, 0}, {320, AdsBannerPosition::Bottom, 100, 0},
               {480, AdsBannerPosition::Top, 150, 0}, {160, AdsBannerPosition::Bottom, 50, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    AppFacts::Instance().dpi = c.dpi;
    auto banner = Sdk().CreateBanner("unit", c.position, c.width);
    Loads(*banner, 1);
    banner->Show();
    ASSERT_TRUE(Sdk().IsBannerVisible());
    EXPECT_FLOAT_EQ(banner->GetHeightInPixels(), c.height);
    Node* strip = world.FindNode("img_strip");
    ASSERT_NE(strip, nullptr);
    glm::vec3 corners[4];  // bottom left, top left, top right, bottom right
    RectTransform::Of(strip)->GetWorldCorners(corners);
    const AppFacts& facts = AppFacts::Instance();
    EXPECT_NEAR(corners[1].y - corners[0].y, c.height, 0.5f);
    float width = c.width > 0 ? c.width : static_cast<float>(facts.screenWidth);
    EXPECT_NEAR(corners[2].x - corners[0].x, width, 0.5f);
    // A strip across the whole screen starts at 0; a narrower one leaves half of the remaining
    // width on its left.
    EXPECT_NEAR(corners[0].x, (static_cast<float>(facts.screenWidth) - width) / 2, 0.5f);
    // The gap between the strip and its own screen edge. World y counts upwards, so the top gap is
    // taken from the screen height.
    float edge = c.position == AdsBannerPosition::Top ? static_cast<float>(facts.screenHeight) - corners[1].y : corners[0].y;
    EXPECT_NEAR(edge, 0.0f, 0.5f);
    banner->Hide();
    EXPECT_FALSE(Sdk().IsBannerVisible());
    banner->Destroy();
    // The strip is gone after one more frame. The next case looks its own strip up by the same
    // name, so this one must not linger.
    Frames(1);
    EXPECT_EQ(world.FindNode("img_strip"), nullptr);
  }
}

// The ad ends by itself, without a tap, and gives the reward before it reports the close.
TEST_F(AdsSdkTest, ARewardedAdCountsDownThenRewardsAndCloses) {
  AppFacts::Instance().rewardAdSeconds = 2.0;
  auto ad = Sdk().CreateRewarded("unit");
  std::vector<std::string> events;
  Loads(*ad, 1);
  ad->onEarnedReward = [&events](const AdsReward& reward) { events.push_back("reward " + reward.type); };
  ad->onClosed = [&events] { events.push_back("close"); };
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());  // one show per load
  EXPECT_EQ(Sdk().ShownAd(), AdsSdk::Shown::Rewarded);
  Node* count = world.FindNode("txt_countdown");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->GetComponent<Text>()->GetText(), "Reward in 2 s");
  // 1.5 s of the 2 s have passed. The 0.5 s left shows as "1 s", so the countdown rounds up.
  Frames(45);
  EXPECT_EQ(count->GetComponent<Text>()->GetText(), "Reward in 1 s");
  EXPECT_TRUE(events.empty());
  // 65 frames in total are about 2.17 s, just past the end of the countdown.
  Frames(20);
  EXPECT_EQ(events, (std::vector<std::string>{"reward reward", "close"}));
  EXPECT_EQ(Sdk().ShownAd(), AdsSdk::Shown::None);
}

TEST_F(AdsSdkTest, AnAdThatNeverClosesHasNoCloseButton) {
  // Set before Show, so the view is built without a close button; the tap below then has no effect
  // and onClosed stays uncalled.
  Sdk().SetNeverClose(true);
  auto ad = Sdk().CreateInterstitial("unit");
  int closes = 0;
  Loads(*ad, 1);
  ad->onClosed = [&closes] { ++closes; };
  ad->Show();
  Sdk().TapClose();
  Frames(10);
  EXPECT_EQ(Sdk().ShownAd(), AdsSdk::Shown::Interstitial);
  EXPECT_EQ(world.FindNode("btn_close"), nullptr);
  EXPECT_EQ(closes, 0);
  // Dropping the ad takes its view away.
  ad.reset();
  Frames(1);
  EXPECT_EQ(Sdk().ShownAd(), AdsSdk::Shown::None);
}

// Showing the resume ad before it has loaded still calls the close callback, so a caller waiting
// for it can go on. After a real show the ad counts as used up and must be loaded again.
TEST_F(AdsSdkTest, TheResumeAdAnswersItsLoadAndItsClose) {
  std::vector<std::string> events;
  Sdk().ShowResumeAd([&events] { events.push_back("closed unloaded"); });
  Sdk().LoadResumeAd([&events](bool loaded) { events.push_back(loaded ? "loaded" : "not loaded"); });
  MainThreadQueue::Instance().Drain();
  ASSERT_TRUE(Sdk().IsResumeAdLoaded());
  Sdk().ShowResumeAd([&events] { events.push_back("closed"); });
  EXPECT_EQ(Sdk().ShownAd(), AdsSdk::Shown::Resume);
  // The tap ends the ad, and the queue is drained before the events are compared so that a queued
  // close callback has run.
  Sdk().TapClose();
  MainThreadQueue::Instance().Drain();
  EXPECT_EQ(events, (std::vector<std::string>{"closed unloaded", "loaded", "closed"}));
  EXPECT_FALSE(Sdk().IsResumeAdLoaded());
}

}  // namespace
}  // namespace eng
