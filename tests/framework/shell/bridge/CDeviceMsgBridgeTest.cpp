// The device message bridge end to end: the sender's encodings, the plug-in
// stand-in, replies reaching their callbacks on the main thread once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/shell/ShellTestSupport.h"
#include "framework/shell/bridge/CDeviceFunc.h"
#include "framework/shell/bridge/CDeviceMsgReceiver.h"
#include "framework/shell/bridge/COrbelMsgSender.h"
#include "framework/shell/sound/CSndManager.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CProjInfoTable.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/DevicePlugin.h"
#include "platform/sdk/UrlOpener.h"

namespace {

using namespace std::chrono_literals;
using Mode = eng::StandInService::Mode;
using Fault = eng::DevicePlugin::Fault;
using Received = std::vector<std::pair<std::string, std::string>>;

// Each test runs against the shared plug-in, receiver and sender singletons. A reply comes back
// only after a delay and through frames, so a test sends, calls Settle() and then checks what
// Record() has stored.
class CDeviceMsgBridgeTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for the tests within one process. The first test's folder ends in "-0", the next one's in
    // "-1".
    m_oFolder = std::filesystem::temp_directory_path() /
                ("longshot-bridge-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_nCounter++));
    std::filesystem::remove_all(m_oFolder);
    eng::AppFacts::Instance().persistentDataPath = m_oFolder.string();
    eng::AppFacts::Instance().assetsPath = std::string(LONGSHOT_SOURCE_DIR) + "/assets";
    // This is the text a GetCountryCode command is answered with, so the tests below can expect
    // "FR".
    eng::AppFacts::Instance().countryOverride = "FR";
    CDeviceMsgReceiver::Create();
    // The delay keeps a reply from arriving inside the send call, so a test can still see its
    // callback waiting.
    Plugin().SetDelay(5ms);
    // Nothing is really launched. The last argument, which is the address, is stored, and
    // returning true tells the caller that the launch worked. The lambda holds this fixture, so it
    // must not be called after the test has ended.
    eng::UrlOpener::Instance().SetLauncher([this](const std::vector<std::string>& a_oArgs) {
      m_oLaunched.push_back(a_oArgs.back());
      return true;
    });
  }
  void TearDown() override {
    ShellTest::TearDown();
    std::filesystem::remove_all(m_oFolder);
  }
  static eng::DevicePlugin& Plugin() { return eng::DevicePlugin::Instance(); }
  static COrbelMsgSender& Sender() { return COrbelMsgSender::Inst(); }
  // Lets every answer due so far arrive and the schedule manager's batch run.
  void Settle() {
    // The order matters: first the plug-in has to finish its answers, then the frames hand them
    // over on the main thread. Frames run before the wait could find nothing to deliver. The six
    // frames of 0.05 s advance 0.3 s in all.
    Plugin().WaitIdle();
    Frames(6, 0.05f);
  }
  // Each call adds one entry to both vectors, so m_oThreads[i] is the thread on which
  // m_oReplies[i] arrived. The callback holds this fixture and must not outlive it.
  CDeviceMsgReceiver::CCallback Record() {
    return [this](const std::string& a_oCmd, const std::string& a_oMsg) {
      m_oReplies.emplace_back(a_oCmd, a_oMsg);
      m_oThreads.push_back(std::this_thread::get_id());
    };
  }

  std::filesystem::path m_oFolder;
  Received m_oReplies;
  std::vector<std::thread::id> m_oThreads;
  std::vector<std::string> m_oLaunched;
  // Static because gtest builds a new fixture object for every test; a plain member would start at
  // 0 each time and give the same folder name again.
  static inline int s_nCounter = 0;
};

TEST_F(CDeviceMsgBridgeTest, AReplyReachesItsCallbackOnceOnTheMainThread) {
  Sender().SendGetDeviceIDMsg(Record());
  EXPECT_TRUE(CDeviceMsgReceiver::Inst().HasCallback("GetDeviceID"));
  Settle();
  ASSERT_EQ(m_oReplies.size(), 1u);
  EXPECT_EQ(m_oReplies[0].first, "GetDeviceID");
  EXPECT_EQ(m_oReplies[0].second.size(), 36u);
  EXPECT_EQ(m_oThreads[0], std::this_thread::get_id());
  // Delivering the reply also removes the callback. That is why the late reply below leaves the
  // count at 1.
  EXPECT_FALSE(CDeviceMsgReceiver::Inst().HasCallback("GetDeviceID"));

  // A second, unsolicited reply finds no callback.
  Plugin().DeliverReply("GetDeviceID", "late");
  Settle();
  EXPECT_EQ(m_oReplies.size(), 1u);
}

TEST_F(CDeviceMsgBridgeTest, OnePendingCallbackPerCommand) {
  Received oSecond;
  Sender().SendGetCountryCodeMsg(Record());
  // The command is sent again, but its callback is not taken while the first one is waiting. Two
  // replies therefore come back: the first uses up the recorded callback and the second finds
  // none.
  Sender().SendGetCountryCodeMsg([&](const std::string& a_oCmd, const std::string& a_oMsg) {
    oSecond.emplace_back(a_oCmd, a_oMsg);
  });
  Settle();
  EXPECT_EQ(m_oReplies, (Received{{"GetCountryCode", "FR"}})) << "both replies, the first callback once";
  EXPECT_TRUE(oSecond.empty());

  // Registered again in between: the next reply reaches it too.
  Sender().SendGetCountryCodeMsg(Record());
  // The earlier Settle() had freed the place for this command, so the new callback is accepted and
  // the count goes from 1 to 2.
  Settle();
  EXPECT_EQ(m_oReplies.size(), 2u);
}

TEST_F(CDeviceMsgBridgeTest, StandInModesAndFaults) {
  const struct {
    const char* m_pName;
    Mode m_eMode;
    Fault m_eFault;
    // The number of calls also tells whether the callback is still registered: with 0 calls it
    // stays, with 1 it is gone. The duplicate case counts 1 because the second copy finds no
    // callback, and a failing service counts 1 because it still answers.
    std::size_t m_nCalls;
    bool m_bIsWarned;  // a dropped reply is logged
  } oCases[] = {
      {"silent", Mode::Silent, Fault::None, 0, false},
      {"malformed", Mode::Delayed, Fault::Malformed, 0, true},
      {"missing Msg", Mode::Delayed, Fault::MissingMsg, 0, true},
      {"duplicate", Mode::Delayed, Fault::Duplicate, 1, false},
      {"failing", Mode::Fail, Fault::None, 1, false},
  };
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(stCase.m_pName);
    m_oReplies.clear();
    // Cases that end without a call leave their callback registered, and a command keeps its first
    // one. Without the removal the next case would start with the callback of the case before.
    CDeviceMsgReceiver::Inst().RemoveCallback("InitAds");
    Plugin().SetMode(stCase.m_eMode);
    Plugin().SetFault(stCase.m_eFault);
    // Created anew in each round, so a warning from one case cannot satisfy the check of the next.
    eng::LogCapture oLog;
    Sender().SendInitAdsMsg("resume", {}, Record());
    Settle();
    EXPECT_EQ(m_oReplies.size(), stCase.m_nCalls);
    EXPECT_EQ(oLog.Contains("CDeviceMsgReceiver: dropped", eng::LogType::Warning), stCase.m_bIsWarned);
    EXPECT_EQ(CDeviceMsgReceiver::Inst().HasCallback("InitAds"), stCase.m_nCalls == 0) << "still waiting";
  }
}

TEST_F(CDeviceMsgBridgeTest, ALongDelayedReplyStillArrives) {
  Plugin().SetDelay(300ms);
  Sender().SendInitAdsMsg("", {}, Record());
  // Four frames of 0.05 s make 0.2 s, which is short of the 300 ms delay, so nothing may have
  // arrived yet. Settle() then waits for the plug-in itself, however long its delay is.
  Frames(4, 0.05f);
  EXPECT_TRUE(m_oReplies.empty());
  Settle();
  EXPECT_EQ(m_oReplies, (Received{{"InitAds", "true"}}));
}

TEST_F(CDeviceMsgBridgeTest, BrokenRepliesFromAnotherThreadAreDroppedWithAWarningOnTheMainThread) {
  Plugin().SetMode(Mode::Silent);  // only the texts below arrive
  // The callback has to be waiting before the texts arrive. It also shows that broken texts naming
  // GetCountryCode do not use it up.
  Sender().SendGetCountryCodeMsg(Record());
  std::vector<std::thread::id> oWarnThreads;
  // The subscriber notes the thread that logs, and it writes to a local vector by reference. It
  // must be unsubscribed before that vector goes out of scope.
  int nID = eng::SubscribeLog([&](eng::LogType a_eType, const std::string& a_oMsg, const std::string&) {
    if (a_eType == eng::LogType::Warning && a_oMsg.find("CDeviceMsgReceiver") != std::string::npos) {
      oWarnThreads.push_back(std::this_thread::get_id());
    }
  });
  // The texts fail at different stages: some are not JSON, some are JSON but not an object, some
  // lack a field, and some have a field that is not a string.
  const char* oTexts[] = {
      "", "{", "not json", "[1,2]", "\"text\"", R"({"Cmd":"GetCountryCode"})", R"({"Msg":"KR"})",
      R"({"Cmd":7,"Msg":"KR"})", R"({"Cmd":"GetCountryCode","Msg":null})", R"({"Cmd":"GetCountryCode","Msg":{}})",
  };
  std::thread oPlugin([&] {
    for (const char* pText : oTexts) CDeviceMsgReceiver::HandleDeviceMsg(pText);
    CDeviceMsgReceiver::HandleDeviceMsg(R"({"Cmd":"GetCountryCode","Msg":"kr","Extra":1})");
  });
  // After the join all texts have been handed in, and the vector can be read without racing the
  // other thread. Up to here the texts are only queued; they are examined when Settle() runs the
  // frames.
  oPlugin.join();
  EXPECT_TRUE(oWarnThreads.empty()) << "nothing logged on the plug-in's thread";
  Settle();
  eng::UnsubscribeLog(nID);
  // One warning for each broken text, ten in all. The last text adds none: its unknown "Extra"
  // field is ignored.
  EXPECT_EQ(oWarnThreads.size(), std::size(oTexts));
  for (const auto& oThread : oWarnThreads) EXPECT_EQ(oThread, std::this_thread::get_id());
  EXPECT_EQ(m_oReplies, (Received{{"GetCountryCode", "kr"}})) << "the sound reply still gets through";
}

TEST_F(CDeviceMsgBridgeTest, CommandsAreEncodedAsThePluginExpects) {
  // The plug-in notes a command as it is sent, so this test needs no Settle(). The list is
  // compared as a whole, which fixes the order of the commands as well as their texts.
  Sender().SendInitMsg("Release", EOrientation::PORTRAIT);
  Sender().SendSetAdsTrackingEnableMsg(true);
  Sender().SendInitAdsMsg("ca-resume", {}, nullptr);
  // The list travels as JSON inside a JSON string, hence the escaped quotes in the expected text.
  // The empty list above becomes an empty string, not "[]".
  Sender().SendInitAdsMsg("ca-resume", {"dev-1", "dev-2"}, nullptr);
  Sender().SendIndicatorMsg(false);
  Sender().SendShowToastMsg("Saved");
  Sender().SendShowAlertMsg("T", "M", "OK", "", nullptr);
  Sender().SendTrackingMsg("Stage", {}, true);
  // The data is given as b, a but expected as a, b: the keys are written in sorted order.
  Sender().SendTrackingMsg("Stage", {{"b", "2"}, {"a", "1"}}, false);
  Sender().SendGetStoreVersionMsg("com.example", "12", 30.0f, nullptr);
  eng::RegisterAudioComponents();
  RegisterSndComponents();
  // Vibrate() sends through the sound manager, which needs its sender first. Numbers are sent as
  // text without needless decimals, so 0.5f becomes "0.5" and 1.0f becomes "1".
  CSndManager::Inst().SetDeviceMsgSender(COrbelMsgSender::SharedSender());
  CSndManager::Inst().Vibrate(0.5f, EVibrateType::IMPACT, EVibrateStyle::HEAVY, 1.0f);
  EXPECT_EQ(Plugin().Received(),
            (Received{
                {"Init", R"({"BuildMode":"Release","Orientation":"0"})"},
                {"SetAdsTrackingEnable", "True"},
                {"InitAds", R"({"ResumeAdsID":"ca-resume","AdmobIDs":""})"},
                {"InitAds", R"({"ResumeAdsID":"ca-resume","AdmobIDs":"[\"dev-1\",\"dev-2\"]"})"},
                {"Indicator", "False"},
                {"ShowToast", "Saved"},
                {"ShowAlert", R"({"Title":"T","Msg":"M","OKBtnText":"OK","CancelBtnText":""})"},
                {"Tracking", R"({"Name":"Stage","Datas":"","IsStart":"True"})"},
                {"Tracking", R"({"Name":"Stage","Datas":"{\"a\":\"1\",\"b\":\"2\"}","IsStart":"False"})"},
                {"GetStoreVersion", R"({"AppID":"com.example","Version":"12","Timeout":"30"})"},
                {"Vibrate", R"({"Type":"2","Style":"2","Duration":"0.5","Intensity":"1"})"},
            }));
}

TEST_F(CDeviceMsgBridgeTest, TextThatIsNotUtf8IsSentAndAnsweredWithReplacementCharacters) {
  // The byte 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte character that is cut off here.
  // Each such byte is replaced by U+FFFD, whose bytes are EF BF BD, on the way out and in the
  // answer.
  eng::AppFacts::Instance().countryOverride = "K\xff";
  Sender().SendShowToastMsg("bad \xc3");
  Sender().SendShowAlertMsg("T\xff", "M", "OK", "", nullptr);
  Sender().SendGetCountryCodeMsg(Record());
  Settle();
  // Index 1 is the alert; the toast was sent first and has index 0.
  EXPECT_EQ(Plugin().Received()[1].second, "{\"Title\":\"T\xef\xbf\xbd\",\"Msg\":\"M\",\"OKBtnText\":\"OK\",\"CancelBtnText\":\"\"}");
  EXPECT_EQ(m_oReplies, (Received{{"GetCountryCode", "K\xef\xbf\xbd"}}));
}

TEST_F(CDeviceMsgBridgeTest, DialogAndAdCommandsGoToTheirHooks) {
  Received oHooked;
  for (const char* pCmd : {"ShowAlert", "LoadResumeAds"}) {
    // pCmd is captured by value because the loop variable changes before the hook runs. What the
    // hook passes to a_oReply becomes the message that the callback receives.
    Plugin().SetHandler(pCmd, [&oHooked, pCmd](const std::string& a_oMsg, eng::DevicePlugin::Reply a_oReply) {
      oHooked.emplace_back(pCmd, a_oMsg);
      a_oReply(std::string(pCmd) == "ShowAlert" ? "OK" : "true");
    });
  }
  Sender().SendShowAlertMsg("T", "M", "OK", "No", Record());
  Sender().SendLoadResumeAdsMsg(Record());
  Settle();
  EXPECT_EQ(oHooked.size(), 2u);
  EXPECT_EQ(m_oReplies, (Received{{"ShowAlert", "OK"}, {"LoadResumeAds", "true"}}));
}

TEST_F(CDeviceMsgBridgeTest, ResumeAdCommandsReachTheAdsStandIn) {
  eng::AdsSdk::Instance().SetMode(Mode::Immediate);
  // A caller gets an answer even with no ad to show, and it is the same empty message that follows
  // the closing of a real one.
  Sender().SendShowResumeAdsMsg(Record());
  Settle();
  EXPECT_EQ(m_oReplies, (Received{{"ShowResumeAds", ""}})) << "nothing loaded: answered as closed";

  Sender().SendLoadResumeAdsMsg(Record());
  Settle();
  EXPECT_TRUE(eng::AdsSdk::Instance().IsResumeAdLoaded());
  Sender().SendShowResumeAdsMsg(Record());
  Settle();
  EXPECT_EQ(eng::AdsSdk::Instance().ShownAd(), eng::AdsSdk::Shown::Resume);
  EXPECT_EQ(m_oReplies.size(), 2u) << "no reply while the ad is up";
  eng::AdsSdk::Instance().TapClose();
  Settle();
  EXPECT_EQ(m_oReplies, (Received{{"ShowResumeAds", ""}, {"LoadResumeAds", "true"}, {"ShowResumeAds", ""}}));

  // With no ad available the load command is still answered, with "false" in place of "true".
  eng::AdsSdk::Instance().SetNoFill(true);
  Sender().SendLoadResumeAdsMsg(Record());
  Settle();
  EXPECT_EQ(m_oReplies.back(), (std::pair<std::string, std::string>{"LoadResumeAds", "false"}));
}

TEST_F(CDeviceMsgBridgeTest, ReviewFallsBackToTheStoreAndMailOpensAnEscapedLink) {
  Sender().SendShowReviewMsg();
  Settle();
  ASSERT_EQ(m_oLaunched.size(), 1u);
  EXPECT_EQ(m_oLaunched[0], CProjInfoTable::Inst().ProjInfo().m_oStoreURL);

  // Letters and "~" stay as they are, and everything else here is escaped byte by byte. The space
  // gives %20, and "é", two bytes in UTF-8, gives %C3%A9.
  EXPECT_EQ(COrbelMsgSender::EscapeURIData("a b&c=d/é~"), "a%20b%26c%3Dd%2F%C3%A9~");
  EXPECT_EQ(COrbelMsgSender::MakeMailURL("help@example.com", "Hi there", "x\ny"),
            "mailto:help@example.com?subject=Hi%20there&body=x%0Ay");
  // Set before the mail is sent, because the body quotes the device ID as its UserID line.
  CCommonAppInfoStorage::Inst().AppInfo().SetDeviceID("dev-42");
  Sender().SendMailMsg("help@example.com", "Bug", "It & broke");
  // No Settle() here: the mail link is launched within the call itself, unlike the review above.
  ASSERT_EQ(m_oLaunched.size(), 2u);
  const std::string& oURL = m_oLaunched[1];
  // rfind with position 0 tests only the start of the text. What stands between "App: " and the
  // UserID line is left open.
  EXPECT_EQ(oURL.rfind("mailto:help@example.com?subject=Bug&body=App%3A%20", 0), 0u) << oURL;
  EXPECT_NE(oURL.find("%0AUserID%3A%20dev-42%0A%0APlease%20enter%20your%20inquiry%3A%0AIt%20%26%20broke"),
            std::string::npos)
      << oURL;

  // A file address is refused before it reaches the launcher, so the list of launches stays at 2.
  EXPECT_FALSE(CDeviceFunc::OpenURL("file:///etc/passwd"));
  EXPECT_EQ(m_oLaunched.size(), 2u);
}

TEST_F(CDeviceMsgBridgeTest, TheShareResultComesBackOnce) {
  std::vector<bool> oResults;
  Sender().SendShareMsg("look", [&](bool a_bIsSuccess, const std::string&) { oResults.push_back(a_bIsSuccess); });
  EXPECT_TRUE(oResults.empty());
  Settle();
  // The second round gives a repeated answer the time to show up; the vector must still hold
  // exactly one false.
  Settle();
  EXPECT_EQ(oResults, std::vector<bool>{false});
}

}  // namespace

namespace {

TEST_F(CDeviceMsgBridgeTest, TheStoreVersionReachesTheAppInfoStorage) {
  CCommonAppInfoStorage& oStorage = CCommonAppInfoStorage::Inst();
  oStorage.SetupStoreVersion(Sender());
  Settle();
  // The setup counts as done once the reply is in, even when no version came with it. Callers need
  // IsValidStoreVersion() to know whether there is one to compare.
  EXPECT_TRUE(oStorage.IsSetupStoreVersion());
  EXPECT_FALSE(oStorage.IsValidStoreVersion()) << "no store version known";

  eng::AppFacts::Instance().storeVersion = "999.0.0";
  // The request may be repeated, and the later answer replaces the earlier one.
  oStorage.SetupStoreVersion(Sender());
  Settle();
  EXPECT_TRUE(oStorage.IsValidStoreVersion());
  EXPECT_EQ(oStorage.StoreVersion(), "999.0.0");
  EXPECT_TRUE(oStorage.IsNeedUpdate());
}

}  // namespace
