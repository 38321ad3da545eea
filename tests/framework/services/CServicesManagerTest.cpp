// The analytics and social managers over their stand-ins: callbacks on the
// main thread once, events with the device's facts, log-in and token expiry.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/FrameworkTestSupport.h"
#include "framework/services/analytics/CFlurryManager.h"
#include "framework/services/analytics/LogFunc.h"
#include "framework/services/social/CFacebookManager.h"
#include "framework/shell/schedule/CScheduleManager.h"
#include "platform/core/MainLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/World.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/SocialService.h"

namespace {

using namespace std::chrono_literals;
using Mode = eng::StandInService::Mode;

class CServicesManagerTest : public fw_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // A short delay keeps the answers asynchronous while WaitIdle has little real time to wait.
    eng::AnalyticsService::Instance().SetDelay(1ms);
    eng::SocialService::Instance().SetDelay(1ms);
  }
  // Every answer due so far, through the schedule manager's batch.
  void Settle() {
    eng::AnalyticsService::Instance().WaitIdle();
    eng::SocialService::Instance().WaitIdle();
    for (int i = 0; i < 6; ++i) m_oLoop.Frame(0.05f);
  }
  // Reads back the event log, one JSON object per line. No file means no events, and text after
  // the last newline is not parsed. For two lines of 10 characters the loop cuts at 0 to 10 and 11
  // to 21.
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> oLines;
    auto oText = eng::fs::ReadFile(DataPath("analytics.jsonl"));
    if (!oText) return oLines;
    std::size_t nStart = 0;
    for (std::size_t nEnd; (nEnd = oText->find('\n', nStart)) != std::string::npos; nStart = nEnd + 1) {
      oLines.push_back(nlohmann::json::parse(oText->substr(nStart, nEnd - nStart)));
    }
    return oLines;
  }
  // Leaves the result unchecked in m_oInits, so tests of a failing session can use it too.
  void InitAnalytics() {
    CFlurryManager::Inst().Init("key", [this](CFlurryManager*, bool a_bIsSuccess) { m_oInits.push_back(a_bIsSuccess); });
    Settle();
  }

  eng::World m_oWorld;
  // Built from m_oWorld, which therefore has to be declared above it.
  eng::MainLoop m_oLoop{m_oWorld, eng::LoopOptions{}};
  // One entry per answer, so a missing or repeated callback shows in the length.
  std::vector<bool> m_oInits;
};

TEST_F(CServicesManagerTest, AnalyticsEventsCarryTheDeviceFactsOnceTheSessionRuns) {
  CCommonAppInfoStorage::Inst().AppInfo().SetDeviceID("dev-1");
  CCommonGameInfoStorage::Inst().GameInfo().SetIsAgree(true);
  CFlurryManager& oManager = CFlurryManager::Inst();
  // Sent before Init: this event must not turn up later, which the count of two events below
  // proves.
  oManager.SendLog("Early");
  oManager.SetAnalyticsUserID("ignored");

  oManager.Init("key-1", [this](CFlurryManager*, bool a_bIsSuccess) { m_oInits.push_back(a_bIsSuccess); });
  EXPECT_FALSE(oManager.IsInit());
  Settle();
  EXPECT_TRUE(oManager.IsInit());
  EXPECT_EQ(m_oInits, std::vector<bool>{true});
  eng::AnalyticsSettings stSettings = eng::AnalyticsService::Instance().Settings();
  EXPECT_EQ(stSettings.apiKey, "key-1");
  EXPECT_EQ(stSettings.continueSessionMillis, 60000);
  EXPECT_TRUE(stSettings.dataSaleOptOut);
  EXPECT_TRUE(stSettings.crashReporting);
  EXPECT_FALSE(stSettings.messaging);

  // No Settle follows, so the second true can only come from inside the call itself.
  oManager.Init("key-2", [this](CFlurryManager*, bool a_bIsSuccess) { m_oInits.push_back(a_bIsSuccess); });
  EXPECT_EQ(m_oInits, (std::vector<bool>{true, true})) << "already initialised: at once";

  oManager.SetAnalyticsUserID("dev-1");
  oManager.SendLog("AppLaunch");
  // The caller's own DeviceID wins over the one the manager adds, while Platform is still filled
  // in.
  oManager.SendLog("Stage", std::map<std::string, std::string>{{"DeviceID", "own"}, {"Stage", "3"}});
  std::vector<nlohmann::json> oEvents = Events();
  ASSERT_EQ(oEvents.size(), 2u) << "the event before the session is dropped";
  EXPECT_EQ(oEvents[0]["event"], "AppLaunch");
  EXPECT_EQ(oEvents[0]["params"], (nlohmann::json{{"DeviceID", "dev-1"}, {"Platform", "Google"}}));
  EXPECT_EQ(oEvents[0]["userId"], "dev-1");
  EXPECT_EQ(oEvents[1]["params"], (nlohmann::json{{"DeviceID", "own"}, {"Platform", "Google"}, {"Stage", "3"}}));
}

TEST_F(CServicesManagerTest, AFailedSessionReportsFailureAndLogsNothing) {
  // Set before Init, because the session's answer is what has to fail.
  eng::AnalyticsService::Instance().SetMode(Mode::Fail);
  InitAnalytics();
  EXPECT_EQ(m_oInits, std::vector<bool>{false});
  CFlurryManager::Inst().SendLog("AppLaunch");
  EXPECT_TRUE(Events().empty());
}

TEST_F(CServicesManagerTest, TheGameLogSkipsTestDevices) {
  InitAnalytics();
  // The control half: on an ordinary device the event is written, so the unchanged count at the
  // end means the second one was skipped.
  LogFunc::SendLog("Played", {{"n", "1"}});
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0]["params"]["n"], "1");

  eng::AdvertisingId::Instance().SetAnswer("TestDevice", false);
  eng::AdvertisingId::Instance().SetMode(Mode::Immediate);
  fw_test::CallbackQueue oQueue;
  CCommonAppInfoStorage::Inst().SetupAdsID(oQueue.Poster());
  // Both queues are emptied, the main thread's first and then the poster's, before the storage is
  // asked about the device.
  eng::MainThreadQueue::Instance().Drain();
  oQueue.Drain();
  ASSERT_TRUE(CCommonAppInfoStorage::Inst().IsTestDevice());
  LogFunc::SendLog("Played", {{"n", "2"}});
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(CServicesManagerTest, OffAMobilePlatformTheSocialManagerNeverInitialises) {
  eng::AppFacts::Instance().isMobile = false;
  std::vector<bool> oResults;
  CFacebookManager& oManager = CFacebookManager::Inst();
  oManager.Init([&](CFacebookManager*, bool a_bIsSuccess) { oResults.push_back(a_bIsSuccess); });
  Settle();
  EXPECT_FALSE(oManager.IsInit());
  oManager.Login(CFacebookManager::U_DEF_PERMISSIONS_FACEBOOK,
                 [&](CFacebookManager*, bool a_bIsSuccess) { oResults.push_back(a_bIsSuccess); });
  // Init and Login each answer false; the log-in's answer arrives without a Settle.
  EXPECT_EQ(oResults, (std::vector<bool>{false, false}));
  EXPECT_EQ(oManager.UserID(), "");
}

TEST_F(CServicesManagerTest, SocialLogInHoldsUntilTheTokenExpires) {
  eng::AppFacts::Instance().isMobile = true;
  eng::SocialService& oService = eng::SocialService::Instance();
  // The lifetime is set before the log-in, so the token issued below carries it.
  oService.SetTokenLifetime(3600s);
  CFacebookManager& oManager = CFacebookManager::Inst();
  std::vector<bool> oResults;
  auto oRecord = [&](CFacebookManager*, bool a_bIsSuccess) { oResults.push_back(a_bIsSuccess); };

  oManager.Init(oRecord);
  Settle();
  EXPECT_TRUE(oManager.IsInit());
  EXPECT_FALSE(oService.AutoLogAppEvents());
  EXPECT_TRUE(oService.IsActivated());

  oManager.Login(CFacebookManager::U_DEF_PERMISSIONS_FACEBOOK, oRecord);
  // The log-in is still pending here; only the frames in Settle complete it.
  EXPECT_FALSE(oManager.IsLogin());
  Settle();
  EXPECT_TRUE(oManager.IsLogin());
  EXPECT_FALSE(oManager.AccessToken().empty());
  EXPECT_EQ(oManager.UserID(), oService.CurrentToken()->userId);

  // The count is taken after the first log-in, so the third true below is shown to come without a
  // new request.
  int nRequests = oService.NumRequests();
  oManager.Login(CFacebookManager::U_DEF_PERMISSIONS_FACEBOOK, oRecord);
  EXPECT_EQ(oService.NumRequests(), nRequests) << "logged in: no new log-in";
  EXPECT_EQ(oResults, (std::vector<bool>{true, true, true}));

  // The fixture pins the wall clock, so the token's age is exact: at 3599 s it still holds, at
  // 3600 s, equal to its lifetime, it is over.
  eng::AdvanceNow(3599s);
  EXPECT_TRUE(oManager.IsLogin());
  eng::AdvanceNow(1s);
  EXPECT_FALSE(oManager.IsLogin()) << "a token that expires now has expired";
  EXPECT_EQ(oManager.AccessToken(), "");
  oManager.Login(CFacebookManager::U_DEF_PERMISSIONS_FACEBOOK, oRecord);
  Settle();
  EXPECT_TRUE(oManager.IsLogin()) << "an expired token lets a new log-in start";

  bool bIsLoggedOut = false;
  // The log-out callback runs inside the call: the flag is checked without running a frame.
  oManager.Logout([&](CFacebookManager*) { bIsLoggedOut = true; });
  EXPECT_TRUE(bIsLoggedOut);
  EXPECT_FALSE(oManager.IsLogin());
}

TEST_F(CServicesManagerTest, ViewStateChangesReachTheLogInCallerOnce) {
  eng::AppFacts::Instance().isMobile = true;
  CFacebookManager& oManager = CFacebookManager::Inst();
  oManager.Init(nullptr);
  Settle();
  // Switched only after Init has been answered; silent from the start, the manager would never
  // become initialised and the log-in would not open.
  eng::SocialService::Instance().SetMode(Mode::Silent);  // the log-in screen stays up
  std::vector<bool> oShown;
  oManager.Login({"public_profile"}, nullptr,
                 [&](CFacebookManager*, bool a_bIsShow) { oShown.push_back(a_bIsShow); });
  // Both changes are notified before a frame runs. The caller gets a single call, for the first of
  // them, and the closing state is not passed on.
  eng::SocialService::Instance().NotifyViewState(true);
  eng::SocialService::Instance().NotifyViewState(false);
  EXPECT_TRUE(oShown.empty()) << "through the main thread's batch";
  Settle();
  EXPECT_EQ(oShown, std::vector<bool>{true});
}

}  // namespace
