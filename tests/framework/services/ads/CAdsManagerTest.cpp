#include "framework/services/ads/CAdsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/services/ads/AdsTestSupport.h"
#include "framework/shell/CDeviceMsgSender.h"

namespace {

using ads_test::AdsTest;
using Shown = eng::AdsSdk::Shown;

class CAdsManagerTest : public AdsTest {
 protected:
  // What a rewarded show told its caller, in order.
  std::vector<std::string> m_oEvents;
  // The start value differs from a real reward and from an empty item, so a test can tell that the
  // callback wrote it.
  STAdsRewardItem m_stItem{"unset", "unset"};

  void ShowReward() {
    Ads().ShowRewardAds(
        EAdsType::ADMOB,
        [this](CAdsManager*, const STAdsRewardItem& a_stItem, bool a_bIsSuccess) {
          // Copied, because the item is only a reference for the length of the callback.
          m_stItem = a_stItem;
          m_oEvents.push_back(a_bIsSuccess ? "reward" : "no-reward");
        },
        [this](CAdsManager*) { m_oEvents.push_back("close"); });
  }
  // Waits at most 60 frames, RunUntil's default of 2 s at 30 frames a second.
  bool LoadReward() {
    Ads().LoadRewardAds(EAdsType::ADMOB);
    return RunUntil([] { return Ads().IsLoadRewardAds(EAdsType::ADMOB); });
  }
};

TEST_F(CAdsManagerTest, InitReportsOnceAndASecondInitAnswersAtOnce) {
  ASSERT_TRUE(InitAds());
  EXPECT_TRUE(Ads().IsInit());
  EXPECT_TRUE(Ads().IsInitAds(EAdsType::ADMOB));
  EXPECT_FALSE(Ads().IsInitAds(EAdsType::NONE));
  EXPECT_EQ(Sdk().TestDeviceIds(), std::vector<std::string>{"TEST-DEVICE-1"});

  // Taken after the first init, so an equal count below means the second one never went to the
  // SDK.
  int nRequests = Sdk().NumRequests();
  std::vector<EAdsType> oTypes;
  CAdsManager::STParams stOther = Params();
  // A different banner position, to show that the second call's parameters are not taken over.
  stOther.m_eBannerAdsPos = EBannerAdsPos::TOP;
  Ads().Init(stOther, [&](CAdsManager*, EAdsType a_eType, bool a_bIsSuccess) {
    EXPECT_TRUE(a_bIsSuccess);
    oTypes.push_back(a_eType);
  });
  // The immediate answer names NONE, not ADMOB.
  EXPECT_EQ(oTypes, std::vector<EAdsType>{EAdsType::NONE});
  EXPECT_EQ(Sdk().NumRequests(), nRequests);
  EXPECT_EQ(Ads().Params().m_eBannerAdsPos, EBannerAdsPos::BOTTOM);
}

TEST_F(CAdsManagerTest, AnInitWithNoAdapterReadyReportsFailureAndCanBeRetried) {
  Sdk().SetMode(eng::StandInService::Mode::Fail);
  std::vector<bool> oResults;
  Ads().Init(Params(), [&](CAdsManager*, EAdsType, bool a_bIsSuccess) { oResults.push_back(a_bIsSuccess); });
  Sdk().WaitIdle();  // a failing answer comes from the worker thread
  ASSERT_TRUE(RunUntil([&] { return !oResults.empty(); }));
  EXPECT_EQ(oResults, std::vector<bool>{false});
  EXPECT_FALSE(Ads().IsInit());
  // After the failed init a load has no effect, even with half a second of frames to work in.
  Ads().LoadRewardAds(EAdsType::ADMOB);
  RunFor(0.5f);
  EXPECT_FALSE(Ads().IsLoadRewardAds(EAdsType::ADMOB));

  Sdk().SetMode(eng::StandInService::Mode::Immediate);
  EXPECT_TRUE(InitAds());
  EXPECT_EQ(oResults.size(), 1u);  // the first caller is not called again
}

TEST_F(CAdsManagerTest, ARewardedAdReportsItsRewardAndCloseAsTheSdkOrdersThem) {
  struct STCase {
    const char* m_pName;
    bool m_bCloseBeforeReward;
    double m_dSeconds;
    bool m_bTapClose;  // the player closes it during the countdown
    std::vector<std::string> m_oEvents;
  };
  const STCase oCases[] = {
      {"reward then close", false, 0.0, false, {"reward", "close"}},
      // A reward handled after the close is dropped.
      {"close first", true, 0.0, false, {"close"}},
      {"closed during the countdown", false, 5.0, true, {"close"}},
  };
  ASSERT_TRUE(InitAds());
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(stCase.m_pName);
    // The cases share one manager, so the record of the case before has to go.
    m_oEvents.clear();
    Sdk().SetCloseBeforeReward(stCase.m_bCloseBeforeReward);
    // Set before the ad is shown. The 5 s countdown leaves the tap one frame later well ahead of
    // the reward.
    eng::AppFacts::Instance().rewardAdSeconds = stCase.m_dSeconds;
    ASSERT_TRUE(LoadReward());
    ShowReward();
    if (stCase.m_bTapClose) {
      // One frame lets the ad open; a tap before that would have nothing to close.
      Frames(1);
      EXPECT_EQ(Sdk().ShownAd(), Shown::Rewarded);
      Sdk().TapClose();
    }
    // Closing reloads: the next ad is ready without a call.
    ASSERT_TRUE(RunUntil([] { return Ads().IsLoadRewardAds(EAdsType::ADMOB); }));
    EXPECT_EQ(m_oEvents, stCase.m_oEvents);
    // Checked only when a reward is due: in the other cases m_stItem still holds the first case's
    // item.
    if (stCase.m_oEvents.front() == "reward") {
      EXPECT_EQ(m_stItem.m_oID, "reward");
      EXPECT_EQ(m_stItem.m_oValue, "1");
    }
    EXPECT_EQ(Sdk().ShownAd(), Shown::None);
  }
}

TEST_F(CAdsManagerTest, ShowingARewardedAdThatIsNotLoadedAnswersAtOnceWithAnEmptyItem) {
  ShowReward();  // before Init
  // A failed show reports through the reward callback alone, and without a frame being run.
  EXPECT_EQ(m_oEvents, std::vector<std::string>{"no-reward"});
  EXPECT_EQ(m_stItem.m_oID, "");
  EXPECT_EQ(m_stItem.m_oValue, "");

  ASSERT_TRUE(InitAds());
  m_oEvents.clear();
  ShowReward();  // initialised, nothing loaded
  EXPECT_EQ(m_oEvents, std::vector<std::string>{"no-reward"});
  // 15 frames, enough for a late close callback to show up if one had been queued.
  RunFor(0.5f);
  EXPECT_EQ(m_oEvents.size(), 1u);  // no close follows
}

TEST_F(CAdsManagerTest, ASecondShowWhileTheFirstIsStillOpenAnswersAtOnce) {
  ASSERT_TRUE(InitAds());
  // Keeps the first ad on screen for the rest of the test. Its reward still arrives, so the list
  // holds "reward" without "close".
  Sdk().SetNeverClose(true);
  ASSERT_TRUE(LoadReward());
  ShowReward();
  RunFor(0.5f);
  EXPECT_EQ(m_oEvents, std::vector<std::string>{"reward"});
  std::vector<bool> oSecond;
  Ads().ShowRewardAds(
      EAdsType::ADMOB, [&](CAdsManager*, const STAdsRewardItem&, bool a_bIsSuccess) { oSecond.push_back(a_bIsSuccess); },
      nullptr);
  EXPECT_EQ(oSecond, std::vector<bool>{false});
}

TEST_F(CAdsManagerTest, LoadFailuresRetryOnTheNextFrameAfterAQuietSpellThenEveryFiveSeconds) {
  ASSERT_TRUE(InitAds());
  RunFor(6.0f);  // quiet: the retry clock has run past 5 s
  // Two failures mean three loads: the one below and two retries, the last of which succeeds.
  Sdk().FailNextLoads(2);
  // Counted before the first load. That load accounts for the extra 1 in the loop's condition, so
  // oRequestTimes records retries only: nothing at a difference of 1, the first time at 2, the
  // second at 3.
  int nBase = Sdk().NumRequests();
  float fTime = 0.0f;
  std::vector<float> oRequestTimes;
  Ads().LoadRewardAds(EAdsType::ADMOB);
  // Stops after 360 frames, or 12 s, well past the roughly 5 s the second retry needs.
  for (int i = 0; i < 30 * 12 && !Ads().IsLoadRewardAds(EAdsType::ADMOB); ++i) {
    Frames(1);
    fTime += 1.0f / 30.0f;
    while (Sdk().NumRequests() - nBase > static_cast<int>(oRequestTimes.size()) + 1) oRequestTimes.push_back(fTime);
  }
  ASSERT_TRUE(Ads().IsLoadRewardAds(EAdsType::ADMOB));
  ASSERT_EQ(oRequestTimes.size(), 2u);
  // The failure waits for the next callback batch (at most 0.15 s), then the
  // retry runs at once; the second one 5 s after the first.
  EXPECT_LT(oRequestTimes[0], 0.4f);
  EXPECT_NEAR(oRequestTimes[1] - oRequestTimes[0], 5.0f, 0.2f);
  EXPECT_EQ(Ads().NumPendingRetries(), 0u);
}

TEST_F(CAdsManagerTest, TwoBannerFailuresInOneQueuePeriodMakeOneRetry) {
  ASSERT_TRUE(InitAds());
  // Only a short run, unlike the quiet spell above: the retry clock stays below 5 s, so the retry
  // is still pending when it is counted.
  RunFor(1.0f);
  Sdk().SetNoFill(true);
  Ads().LoadBannerAds(EAdsType::ADMOB);
  Ads().LoadBannerAds(EAdsType::ADMOB);
  EXPECT_EQ(Sdk().NumRequests(), 3);  // init and two loads
  RunFor(0.3f);
  // Both failures fall into one entry; a retry for each load would make this 2.
  EXPECT_EQ(Ads().NumPendingRetries(), 1u);
  // A format that keeps failing keeps retrying.
  RunFor(5.0f);
  // By now the 5 s have passed and the retry has gone out as the fourth request. With no fill it
  // fails again, which puts one entry back.
  EXPECT_GE(Sdk().NumRequests(), 4);
  EXPECT_EQ(Ads().NumPendingRetries(), 1u);
}

TEST_F(CAdsManagerTest, BannerHeightInCanvasUnitsAndWidthInPixels) {
  struct STCase {
    float m_fWidth, m_fHeight, m_fPixels, m_fUnits, m_fWidthPixels;
  };
  // The heights scale by 1280 over the screen height: 150 * 1280 / 1920 = 100 and 150 * 1280 /
  // 2048 = 93.75. A screen narrower than 9:16 also divides by its share of the 9:16 width. The
  // widths are the smaller of the screen's and 9/16 of its height: 2048 * 9 / 16 = 1152, 720 * 9 /
  // 16 = 405.
  const STCase oCases[] = {
      {1080, 1920, 150, 100, 1080},      // 9:16
      {720, 1600, 100, 100, 720},        // narrower: 80 / (720 / 900); the whole width
      {720, 1280, 100, 100, 720},        // the design canvas
      {1536, 2048, 150, 93.75f, 1152},   // wider (3:4): height alone; the 9:16 strip between the blinds
      {1280, 720, 100, 177.78f, 405},    // landscape window
      {0, 1280, 100, 0, 0},              // no screen yet
  };
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(std::to_string(stCase.m_fWidth) + " x " + std::to_string(stCase.m_fHeight));
    // The tolerance is needed because 177.78 stands for 177.777...
    EXPECT_NEAR(CAdsManager::CanvasBannerHeight(stCase.m_fPixels, stCase.m_fWidth, stCase.m_fHeight), stCase.m_fUnits,
                1e-2f);
    EXPECT_FLOAT_EQ(CAdsManager::BannerWidthPixels(stCase.m_fWidth, stCase.m_fHeight), stCase.m_fWidthPixels);
  }
}

TEST_F(CAdsManagerTest, ALoadedBannerShowsItselfAndCloseWithRemoveMakesANewView) {
  ASSERT_TRUE(InitAds());
  Ads().LoadBannerAds(EAdsType::ADMOB);
  // There is no show call: loading alone has to bring the banner up.
  ASSERT_TRUE(RunUntil([] { return Sdk().IsBannerVisible(); }));
  EXPECT_TRUE(Ads().IsLoadBannerAds(EAdsType::ADMOB));
  EXPECT_FLOAT_EQ(Ads().OriginBannerAdsHeight(), 100.0f);  // 50 dp at 320 dpi
  // On the 1280 pixel high test screen one pixel is one canvas unit, so both heights agree.
  EXPECT_FLOAT_EQ(Ads().BannerAdsHeight(), 100.0f);

  // With true the view is removed as well, so the manager no longer counts it as loaded and a new
  // load is needed.
  Ads().CloseBannerAds(EAdsType::ADMOB, true);
  Frames(1);
  EXPECT_FALSE(Sdk().IsBannerVisible());
  EXPECT_FALSE(Ads().IsLoadBannerAds(EAdsType::ADMOB));
  EXPECT_FLOAT_EQ(Ads().BannerAdsHeight(), 0.0f);

  Ads().LoadBannerAds(EAdsType::ADMOB);
  ASSERT_TRUE(RunUntil([] { return Sdk().IsBannerVisible(); }));
  EXPECT_EQ(m_oWorld.FindNode("AdsTestBanner") != nullptr, true);

  // Switching the banner off does not hide it; closing it still does.
  Ads().IsEnableBannerAds = false;
  Frames(1);
  EXPECT_TRUE(Sdk().IsBannerVisible());
  // Closed without removal; the banner is gone before another frame runs.
  Ads().CloseBannerAds(EAdsType::ADMOB, false);
  EXPECT_FALSE(Sdk().IsBannerVisible());
  EXPECT_FLOAT_EQ(Ads().BannerAdsHeight(), 0.0f);
}

TEST_F(CAdsManagerTest, AFullscreenAdClosesOnceAndReloads) {
  ASSERT_TRUE(InitAds());
  std::vector<bool> oResults;
  int nCloses = 0;
  auto oShow = [&] {
    Ads().ShowFullscreenAds(
        EAdsType::ADMOB, [&](CAdsManager*, bool a_bIsSuccess) { oResults.push_back(a_bIsSuccess); },
        [&](CAdsManager*) { ++nCloses; });
  };
  // The failed show adds a false but no close, which the later count of 0 confirms.
  oShow();  // nothing loaded yet
  EXPECT_EQ(oResults, std::vector<bool>{false});
  Ads().LoadFullscreenAds(EAdsType::ADMOB);
  ASSERT_TRUE(RunUntil([] { return Ads().IsLoadFullscreenAds(EAdsType::ADMOB); }));
  oShow();
  EXPECT_EQ(oResults, (std::vector<bool>{false, true}));
  Frames(1);
  EXPECT_EQ(Sdk().ShownAd(), Shown::Interstitial);
  // The ad stays up by itself for as long as nobody taps, so the one close counted below belongs
  // to TapClose.
  RunFor(0.5f);
  EXPECT_EQ(nCloses, 0);
  Sdk().TapClose();
  // As with rewarded ads, closing starts the next load without a call.
  ASSERT_TRUE(RunUntil([] { return Ads().IsLoadFullscreenAds(EAdsType::ADMOB); }));
  EXPECT_EQ(nCloses, 1);
  EXPECT_EQ(Sdk().ShownAd(), Shown::None);
}

// The plug-in's side of resume ads: answers each command with a fixed reply.
class CFakePlugin : public CDeviceMsgSender {
 public:
  std::string m_oLoadReply = "true";
  std::vector<std::string> m_oCmds;
  // Replies before Send returns, so the manager gets its answer while still inside its own call.
  // Only the load command gets the configurable reply; others get an empty one.
  void Send(const std::string& a_oCmd, const std::string&, CReplyCallback a_oCallback) override {
    m_oCmds.push_back(a_oCmd);
    if (a_oCallback) a_oCallback(a_oCmd, a_oCmd == CAdsManager::MSG_LOAD_RESUME_ADS ? m_oLoadReply : "");
  }
};

TEST_F(CAdsManagerTest, ResumeAdsFollowThePluginsReply) {
  struct STCase {
    const char* m_pReply;
    bool m_bIsLoaded;
    std::size_t m_nRetries;
  };
  // The reply is read without regard to the case shown in "True". A false queues one retry, while
  // a word that is neither leaves the ad unloaded and queues nothing.
  const STCase oCases[] = {{"true", true, 0}, {"True", true, 0}, {"false", false, 1}, {"maybe", false, 0}};
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(stCase.m_pReply);
    // A loaded ad or a pending retry from one case would otherwise count in the next.
    FreshDevice();
    auto oPlugin = std::make_shared<CFakePlugin>();
    oPlugin->m_oLoadReply = stCase.m_pReply;
    // The reset has made a new manager, so the sender is handed over again, before anything is
    // loaded.
    Ads().SetDeviceMsgSender(oPlugin);
    ASSERT_TRUE(InitAds());
    Ads().LoadResumeAds(EAdsType::ADMOB);
    RunFor(0.3f);
    EXPECT_EQ(Ads().IsLoadResumeAds(EAdsType::ADMOB), stCase.m_bIsLoaded);
    EXPECT_EQ(Ads().NumPendingRetries(), stCase.m_nRetries);
  }
  // A shown resume ad closes once and loads again.
  int nCloses = 0;
  FreshDevice();
  auto oPlugin = std::make_shared<CFakePlugin>();
  Ads().SetDeviceMsgSender(oPlugin);
  ASSERT_TRUE(InitAds());
  Ads().LoadResumeAds(EAdsType::ADMOB);
  ASSERT_TRUE(RunUntil([] { return Ads().IsLoadResumeAds(EAdsType::ADMOB); }));
  Ads().ShowResumeAds(EAdsType::ADMOB, nullptr, [&](CAdsManager*) { ++nCloses; });
  RunFor(0.3f);
  // The plug-in's immediate reply to the show command is all that happened, so that reply is what
  // ends the ad.
  EXPECT_EQ(nCloses, 1);
  // The second load command was sent by the manager itself after the close.
  EXPECT_EQ(oPlugin->m_oCmds, (std::vector<std::string>{"LoadResumeAds", "ShowResumeAds", "LoadResumeAds"}));
}

TEST_F(CAdsManagerTest, SwitchedOffMissingIdsAndOffMobileNothingLoads) {
  struct STCase {
    const char* m_pName;
    bool m_bIsMobile;
    bool m_bIsEnabled;
    bool m_bHasIDs;
  };
  const STCase oCases[] = {
      {"off mobile", false, true, true},
      {"switched off", true, false, true},
      {"no unit ids", true, true, false},
  };
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(stCase.m_pName);
    FreshDevice();
    // Has to follow FreshDevice, which sets isMobile back to true.
    eng::AppFacts::Instance().isMobile = stCase.m_bIsMobile;
    Ads().IsEnableBannerAds = Ads().IsEnableRewardAds = Ads().IsEnableFullscreenAds = stCase.m_bIsEnabled;
    CAdsManager::STParams stParams = Params();
    if (!stCase.m_bHasIDs) stParams.m_stAdmobParams.m_oAdsIDList.clear();
    // Init succeeds in all three cases, so the missing loads come from the condition under test
    // and not from a failed init.
    ASSERT_TRUE(InitAds(stParams));
    Ads().LoadBannerAds(EAdsType::ADMOB);
    Ads().LoadRewardAds(EAdsType::ADMOB);
    Ads().LoadFullscreenAds(EAdsType::ADMOB);
    RunFor(0.5f);
    EXPECT_EQ(Sdk().NumRequests(), 1);  // the init alone
    EXPECT_FALSE(Ads().IsLoadBannerAds(EAdsType::ADMOB));
    EXPECT_FALSE(Ads().IsLoadRewardAds(EAdsType::ADMOB));
    EXPECT_FALSE(Ads().IsLoadFullscreenAds(EAdsType::ADMOB));
    m_oEvents.clear();
    // With nothing loaded the show still answers its caller, so a game waiting for the result is
    // not left hanging.
    ShowReward();
    EXPECT_EQ(m_oEvents, std::vector<std::string>{"no-reward"});
  }
}

TEST_F(CAdsManagerTest, ReturningToTheForegroundCallsThePauseHookAfterInit) {
  std::vector<bool> oCalls;
  Ads().ResumeAdsPauseCallback = [&](CAdsManager*, bool a_bIsSuccess) { oCalls.push_back(a_bIsSuccess); };
  // Before Init this return to the foreground must not reach the hook.
  Ads().OnApplicationPause(false);
  ASSERT_TRUE(InitAds());
  Ads().OnApplicationPause(true);
  Ads().OnApplicationPause(false);
  // One entry for three calls: the one before Init and the one going into the background add
  // nothing.
  EXPECT_EQ(oCalls, std::vector<bool>{false});
}

}  // namespace
