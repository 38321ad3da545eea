// The run-time device facts of the framework's application storage.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/FrameworkTestSupport.h"
#include "framework/shell/KCDefine.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/World.h"

namespace {

using fw_test::FrameworkTest;

class AppInfoStorageFactsTest : public FrameworkTest {};

// Records what is sent; the test replies through the stored callback.
class FakeDeviceMsgSender : public CDeviceMsgSender {
 public:
  // Only the latest request is kept, and a new one replaces its command, message and callback.
  void Send(const std::string& a_oCmd, const std::string& a_oMsg, CReplyCallback a_oCallback) override {
    m_oCmd = a_oCmd;
    m_oMsg = a_oMsg;
    m_oCallback = std::move(a_oCallback);
  }
  // Answers under the recorded command. The callback is kept afterwards, so one request can be
  // answered several times.
  void Reply(const std::string& a_oMsg) {
    ASSERT_TRUE(m_oCallback);
    m_oCallback(m_oCmd, a_oMsg);
  }
  std::string m_oCmd;
  std::string m_oMsg;
  CReplyCallback m_oCallback;
};

TEST_F(AppInfoStorageFactsTest, ConsentIsNeededInTheEuAndKorea) {
  auto& oStorage = CCommonAppInfoStorage::Inst();
  // Upper, lower and mixed case are all accepted.
  for (const char* pCode : {"de", "DE", "kr", "KR", "Se", "fr", "BE", "mt"}) EXPECT_TRUE(oStorage.IsNeedAgree(pCode)) << pCode;
  // The whole code has to match, so "KRW" does not pass for Korea, and "EU" is itself no country
  // code. An empty code needs no consent.
  for (const char* pCode : {"US", "GB", "us", "", "CH", "NO", "KRW", "EU"}) EXPECT_FALSE(oStorage.IsNeedAgree(pCode)) << pCode;
  EXPECT_EQ(KCDefine::B_EU_COUNTRY_CODES.size(), 27u);
}

TEST_F(AppInfoStorageFactsTest, TestDevices) {
  auto& oStorage = CCommonAppInfoStorage::Inst();
  STDeviceConfig stConfig;
  stConfig.m_oAndroidAdsIDList = {"abc-123"};
  stConfig.m_oiOSAdsIDList = {"ios-only"};
  oStorage.SetDeviceConfig(stConfig);
  EXPECT_TRUE(oStorage.IsTestDevice("TestDevice"));
  // An entry of the Android list matches, while the iOS entry below does not, so the platform's
  // own list is used. The comparison is case-sensitive.
  EXPECT_TRUE(oStorage.IsTestDevice("abc-123"));
  EXPECT_FALSE(oStorage.IsTestDevice("ABC-123"));
  EXPECT_FALSE(oStorage.IsTestDevice("ios-only"));
  EXPECT_FALSE(oStorage.IsTestDevice("testdevice"));

  // Without a set-up advertising id the device is no test device.
  eng::AdvertisingId::Instance().SetAnswer("abc-123", true);
  eng::AdvertisingId::Instance().SetMode(eng::AdvertisingId::Mode::Immediate);
  EXPECT_FALSE(oStorage.IsTestDevice());
  fw_test::CallbackQueue oQueue;
  oStorage.SetupAdsID(oQueue.Poster());
  // Even an immediate answer is not stored at once: it passes through the main thread queue and
  // then through the poster.
  EXPECT_FALSE(oStorage.IsTestDevice());
  // The first drain hands the answer to the poster, and the second runs the callback that stores
  // it. In the other order the second queue would still be empty.
  eng::MainThreadQueue::Instance().Drain();
  EXPECT_EQ(oQueue.Drain(), 1);
  EXPECT_TRUE(oStorage.IsTestDevice());
}

TEST_F(AppInfoStorageFactsTest, DeviceTypeFromScreenSizeAndDensity) {
  struct Case {
    int m_nWidth, m_nHeight;
    float m_fDpi;
    EDeviceType m_eType;
  };
  // A tablet needs a diagonal of about 7 inches or more and a side ratio below 2. For 1200x1920
  // the diagonal is about 2264 pixels: at 324 dpi that is 6.99 inches and a phone, at 323 dpi 7.01
  // inches and a tablet. 800x1600 at 100 dpi is almost 18 inches, but its ratio of 2 makes it a
  // phone.
  const Case oCases[] = {
      {720, 1280, 320.0f, EDeviceType::PHONE},    // 4.6 inches
      {1536, 2048, 264.0f, EDeviceType::TABLET},  // 9.7 inches, 4:3
      {1080, 2400, 200.0f, EDeviceType::PHONE},   // 13 inches but longer than 2:1
      {1200, 1920, 324.0f, EDeviceType::PHONE},   // 6.99 inches
      {1200, 1920, 323.0f, EDeviceType::TABLET},  // 7.01 inches
      {800, 1600, 100.0f, EDeviceType::PHONE},    // ratio exactly 2
      {720, 1280, 0.0f, EDeviceType::PHONE},      // no density reported
  };
  for (const auto& stCase : oCases) {
    eng::AppFacts::Instance().screenWidth = stCase.m_nWidth;
    eng::AppFacts::Instance().screenHeight = stCase.m_nHeight;
    eng::AppFacts::Instance().dpi = stCase.m_fDpi;
    // The type is worked out only in this call, so it is repeated after every change of the screen
    // facts.
    CCommonAppInfoStorage::Inst().SetupDeviceType();
    EXPECT_EQ(CCommonAppInfoStorage::Inst().DeviceType(), stCase.m_eType)
        << stCase.m_nWidth << "x" << stCase.m_nHeight << " @" << stCase.m_fDpi;
  }
}

TEST_F(AppInfoStorageFactsTest, AdsIdArrivesFromAnotherThreadThroughThePoster) {
  auto& oService = eng::AdvertisingId::Instance();
  oService.SetAnswer("ads-id-1", true);
  fw_test::CallbackQueue oQueue;
  auto& oStorage = CCommonAppInfoStorage::Inst();
  oStorage.SetupAdsID(oQueue.Poster());
  EXPECT_FALSE(oStorage.IsSetupAdsID());
  // The answer may come from another thread, so the test waits for it before draining. Otherwise
  // the drain could find nothing.
  oService.WaitIdle();
  eng::MainThreadQueue::Instance().Drain();
  EXPECT_FALSE(oStorage.IsSetupAdsID());  // nothing changes until the poster's callback runs
  EXPECT_EQ(oQueue.Drain(), 1);
  // The callback is posted under the storage's own key, which is what the poster sees and can sort
  // by.
  EXPECT_EQ(oQueue.Keys(), std::vector<std::string>{CCommonAppInfoStorage::KEY_SETUP_ADS_ID_CALLBACK});
  EXPECT_TRUE(oStorage.IsSetupAdsID());
  EXPECT_EQ(oStorage.AdsID(), "ads-id-1");
  EXPECT_TRUE(oStorage.IsEnableTracking());
}

TEST_F(AppInfoStorageFactsTest, AdsIdArrivesThroughTheScheduleManagersCallbacks) {
  eng::World oWorld;
  eng::MainLoop oLoop(oWorld, eng::LoopOptions{});
  auto& oService = eng::AdvertisingId::Instance();
  oService.SetAnswer("ads-id-2", false);
  auto& oStorage = CCommonAppInfoStorage::Inst();
  // Without a poster the answer goes through the schedule manager's callbacks, so frames have to
  // run before it arrives.
  oStorage.SetupAdsID();
  oService.WaitIdle();
  EXPECT_FALSE(oStorage.IsSetupAdsID());
  // Ten frames make about 0.33 s, more than the 0.15 s between two callback batches.
  for (int i = 0; i < 10; ++i) oLoop.Frame(1.0f / 30.0f);
  EXPECT_TRUE(oStorage.IsSetupAdsID());
  EXPECT_EQ(oStorage.AdsID(), "ads-id-2");
}

TEST_F(AppInfoStorageFactsTest, AFailedOrSilentAdsIdChangesNothing) {
  auto& oService = eng::AdvertisingId::Instance();
  fw_test::CallbackQueue oQueue;
  auto& oStorage = CCommonAppInfoStorage::Inst();
  oService.SetMode(eng::AdvertisingId::Mode::Fail);
  oStorage.SetupAdsID(oQueue.Poster());
  oService.WaitIdle();
  eng::MainThreadQueue::Instance().Drain();
  // A failure still posts its callback, but that callback leaves the storage as it was.
  EXPECT_EQ(oQueue.Drain(), 1);
  EXPECT_FALSE(oStorage.IsSetupAdsID());
  EXPECT_TRUE(oStorage.AdsID().empty());

  oService.SetMode(eng::AdvertisingId::Mode::Silent);
  oStorage.SetupAdsID(oQueue.Poster());
  oService.WaitIdle();
  eng::MainThreadQueue::Instance().Drain();
  // With no answer from the service nothing is posted at all.
  EXPECT_EQ(oQueue.Drain(), 0);
  EXPECT_FALSE(oStorage.IsSetupAdsID());

  // A reply that arrives after the storage was destroyed is dropped.
  oService.SetMode(eng::AdvertisingId::Mode::Delayed);
  oStorage.SetupAdsID(oQueue.Poster());
  oService.WaitIdle();
  eng::MainThreadQueue::Instance().Drain();
  // The storage is destroyed after the reply was queued but before it runs, which is the moment
  // the callback has to cope with.
  CCommonAppInfoStorage::DestroyInst();
  EXPECT_EQ(oQueue.Drain(), 1);
  // The late callback did run, as the count of 1 shows, but it must not bring the storage back by
  // asking for the instance.
  EXPECT_FALSE(CCommonAppInfoStorage::IsCreated());
}

TEST_F(AppInfoStorageFactsTest, StoreVersionRequestAndReply) {
  FakeDeviceMsgSender oSender;
  auto& oStorage = CCommonAppInfoStorage::Inst();
  oStorage.SetupStoreVersion(oSender);
  EXPECT_EQ(oSender.m_oCmd, "GetStoreVersion");
  EXPECT_EQ(oSender.m_oMsg, R"({"AppID":"dev.longshot.game","Version":"1","Timeout":"30"})");
  // Sending the request is not enough: the version counts as set up only after a reply.
  EXPECT_FALSE(oStorage.IsSetupStoreVersion());

  // The project version is "0.1.0", so only a valid, higher version asks for an update. "True" and
  // "true" are accepted as a result, and "yes" is not. A refused version is still stored, and an
  // unreadable reply clears what the previous one left.
  const struct {
    const char* m_pReply;
    bool m_bIsValid;
    const char* m_pVersion;
    bool m_bIsNeedUpdate;
  } oCases[] = {
      {R"({"Result":"True","Version":"0.2.0"})", true, "0.2.0", true},
      {R"({"Result":"true","Version":"0.1.0"})", true, "0.1.0", false},
      {R"({"Result":"False","Version":"9.9.9"})", false, "9.9.9", false},
      {R"({"Result":"yes","Version":"9.9.9"})", false, "9.9.9", false},
      {R"({"Result":"True","Version":"beta"})", true, "beta", false},
      {R"(not json)", false, "", false},
  };
  for (const auto& stCase : oCases) {
    eng::LogCapture oLog;
    oSender.Reply(stCase.m_pReply);
    // Even a failed reply counts as set up, so this flag says that an answer came and not that it
    // is usable.
    EXPECT_TRUE(oStorage.IsSetupStoreVersion());
    EXPECT_EQ(oStorage.IsValidStoreVersion(), stCase.m_bIsValid) << stCase.m_pReply;
    EXPECT_EQ(oStorage.StoreVersion(), stCase.m_pVersion);
    EXPECT_EQ(oStorage.IsNeedUpdate(), stCase.m_bIsNeedUpdate) << stCase.m_pReply;
  }
}

TEST_F(AppInfoStorageFactsTest, UpdateChecksAgainstTheProjectVersion) {
  // The shipped project table: build 1, version "0.1.0".
  auto& oStorage = CCommonAppInfoStorage::Inst();
  // No store version has been received yet, so there is nothing to update to.
  EXPECT_FALSE(oStorage.IsNeedUpdate());
  EXPECT_TRUE(oStorage.IsNeedUpdateByBuildNumber(2));
  EXPECT_FALSE(oStorage.IsNeedUpdateByBuildNumber(1));
  // Missing parts count as 0, so "0.1" equals "0.1.0" and "1" is higher. Text that is no proper
  // version, such as "1.x", "1..2" or one with five parts, asks for no update.
  const std::pair<const char*, bool> oVersions[] = {{"0.1.1", true},  {"0.10.0", true}, {"1", true},
                                                    {"0.1.0", false}, {"0.1", false},   {"0.0.9", false},
                                                    {"", false},      {"1.x", false},   {"1..2", false},
                                                    {"1.2.3.4.5", false}};
  for (const auto& [pVersion, bIsNeedUpdate] : oVersions)
    EXPECT_EQ(oStorage.IsNeedUpdateByBuildVersion(pVersion), bIsNeedUpdate) << pVersion;
  // Either value alone is enough: here the version is higher although the build number is lower,
  // and in the next line it is the other way round.
  EXPECT_TRUE(oStorage.IsNeedUpdate(STBuildVersion{0, "0.2.0"}));
  EXPECT_TRUE(oStorage.IsNeedUpdate(STBuildVersion{5, "0.0.1"}));
  EXPECT_FALSE(oStorage.IsNeedUpdate(STBuildVersion{1, "0.1.0"}));
}

}  // namespace
