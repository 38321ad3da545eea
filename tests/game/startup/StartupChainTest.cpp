// Whole launches of the start-up chain, headless on the virtual clock, from a
// fresh data folder: the scene order, the flags, the gauge, the consent rules of
// the countries, a plug-in that never answers, and a first scene outside the chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/shell/CDeviceMsgSender.h"
#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "framework/shell/dialog/CAgreePopup.h"
#include "framework/shell/loader/CLoadingSceneManager.h"
#include "framework/shell/startup/CInitSceneManager.h"
#include "framework/shell/startup/CLateSetupSceneManager.h"
#include "framework/shell/startup/CSetupSceneManager.h"
#include "framework/shell/startup/CStartupFunc.h"
#include "framework/storage/CAppInfoStorage.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CCommonGameInfoStorage.h"
#include "framework/storage/CDateTime.h"
#include "framework/storage/CUserInfoStorage.h"
#include "game/startup/CSubPermissionSceneManager.h"
#include "game/startup/CSubStartSceneManager.h"
#include "game/startup/StartupComponents.h"
#include "platform/core/AppFacts.h"
#include "platform/core/MainLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/sdk/Permissions.h"

namespace {

// The waits the chain prescribes, with replies at once and no consent:
// init 3 x 0.15, splash 0.15 + 2, start 2 x 0.15, set-up 3 x 0.15, agree 2 x 0.15,
// late set-up 2 x 0.15, permission 0.15 + 0.5 and one 0.25 s poll per permission
// (the device grants when asked), intro 0.15, the fade into the main scene 0.15.
constexpr float CHAIN_WAITS = 0.45f + 2.15f + 0.3f + 0.45f + 0.3f + 0.3f + 0.65f + 0.5f + 0.15f + 0.15f;
constexpr float FRAME = 1.0f / 30.0f;

const std::vector<std::string> CHAIN_ORDER{"00.InitScene",       "01.SplashScene", "01.StartScene",
                                           "01.SetupScene",      "01.AgreeScene",  "01.LateSetupScene",
                                           "01.PermissionScene", "01.IntroScene",  "01.MainScene"};

// The plug-in: answers the commands it has a reply for at once (through the
// main-thread queue); the others never.
class CFakeDeviceMsgSender : public CDeviceMsgSender {
 public:
  std::map<std::string, std::string> m_oReplies;
  std::vector<std::string> m_oSent;
  std::map<std::string, CReplyCallback> m_oUnanswered;

  void Send(const std::string& a_oCmd, const std::string&, CReplyCallback a_oCallback) override {
    m_oSent.push_back(a_oCmd);
    auto oIter = m_oReplies.find(a_oCmd);
    if (oIter == m_oReplies.end()) {
      if (a_oCallback) m_oUnanswered[a_oCmd] = std::move(a_oCallback);
      return;
    }
    if (!a_oCallback) return;
    eng::MainThreadQueue::Instance().Post(
        [a_oCallback, a_oCmd, oReply = oIter->second] { a_oCallback(a_oCmd, oReply); });
  }
  int NumSent(const std::string& a_oCmd) const {
    return static_cast<int>(std::count(m_oSent.begin(), m_oSent.end(), a_oCmd));
  }
};

// The main scene's stand-in: a manager of that name.
class CTestMainSceneManager : public CSceneManager {
 public:
  std::string SceneName() const override { return KCDefine::B_SCENE_NAME_MAIN; }
};

class StartupChainTest : public fw_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    m_stSavedHooks = CSceneManager::Hooks();
    StartProcess();
  }
  void TearDown() override {
    EndProcess();
    CSceneManager::Hooks() = m_stSavedHooks;
    FrameworkTest::TearDown();
  }
  // A process on the current data folder: fresh statics, services and world.
  void StartProcess() {
    m_fTime = 0.0f;
    m_fInitTime = m_fSetupTime = m_fLateSetupTime = -1.0f;
    m_fMaxOverCeiling = -1.0f;
    m_fMaxFill = 0.0f;
    m_oSceneOrder.clear();
    m_oEvents.clear();
    m_oTexts.clear();
    m_oSender = CFakeDeviceMsgSender();
    CSceneManager::ResetStatics();
    CLoadingSceneManager::Callback = nullptr;
    // The app facts are a service: a new process reads the same folders.
    eng::AppFacts::Instance().persistentDataPath = DataDir();
    eng::AppFacts::Instance().assetsPath = fw_test::ShippedAssetsDir();
    eng::RegisterEngineComponents();
    RegisterFrameworkComponents();
    RegisterStartupComponents();
    eng::AppFacts::Instance().isMobile = true;
    m_oSender.m_oReplies = {{"GetDeviceID", "device-1"}, {"GetCountryCode", "us"}};
    CSetupSceneManager::DeviceMsgSenderProvider = [this] { return &m_oSender; };
    // The device grants what is asked, answering by the next frame.
    eng::Permissions::Instance().SetMode(eng::StandInService::Mode::Immediate);
    m_oWorld = std::make_unique<eng::World>();
    m_oLoop = std::make_unique<eng::MainLoop>(*m_oWorld, eng::LoopOptions{});
    m_oWorld->RegisterSceneBuilder(KCDefine::B_SCENE_NAME_MAIN, [](eng::World& a_oWorld, eng::Scene&) {
      a_oWorld.CreateNode("SceneManager")->AddComponent<CTestMainSceneManager>();
    });
  }
  void EndProcess() {
    eng::ResetServices();  // the singletons' nodes go while the world exists
    m_oLoop.reset();
    m_oWorld.reset();
    CSetupSceneManager::DeviceMsgSenderProvider = nullptr;
    CSubPermissionSceneManager::PermissionService = {};
    CSceneManager::ResetStatics();
    eng::AppFacts::Instance().isMobile = false;
  }

  // One frame of 1/30 s; the wall clock moves with it.
  void Frame() {
    m_oLoop->Frame(FRAME);
    eng::AdvanceNow(std::chrono::milliseconds(33));
    m_fTime += FRAME;
    RecordScenes();
    EStartSceneEvent eEvent = CStartupFunc::LastStartSceneEvent();
    if (m_oEvents.empty() ? eEvent != EStartSceneEvent::NONE : m_oEvents.back() != eEvent) m_oEvents.push_back(eEvent);
    auto Stamp = [this](bool a_bIsSet, float& a_fTime) {
      if (a_bIsSet && a_fTime < 0.0f) a_fTime = m_fTime;
    };
    Stamp(CSceneManager::IsInit, m_fInitTime);
    Stamp(CSceneManager::IsSetup, m_fSetupTime);
    Stamp(CSceneManager::IsLateSetup, m_fLateSetupTime);
    if (auto* pStart = CSceneManager::GetSubSceneManager<CSubStartSceneManager>(KCDefine::B_SCENE_NAME_START)) {
      if (eng::Image* pGauge = pStart->m_oGaugeImg.Get()) {
        m_fMaxOverCeiling = std::max(m_fMaxOverCeiling, pGauge->GetFillAmount() - pStart->m_fMaxPercent);
        m_fMaxFill = std::max(m_fMaxFill, pGauge->GetFillAmount());
      }
      if (eng::Text* pText = pStart->m_oLoadingText.Get()) {
        if (m_oTexts.empty() || m_oTexts.back() != pText->GetText()) m_oTexts.push_back(pText->GetText());
      }
    }
  }
  void RecordScenes() {
    for (eng::Scene* pScene : m_oWorld->AllScenes()) {
      const std::string& oName = pScene->GetName();
      if (oName != CSceneManager::PERSISTENT_SCENE_NAME &&
          std::find(m_oSceneOrder.begin(), m_oSceneOrder.end(), oName) == m_oSceneOrder.end()) {
        m_oSceneOrder.push_back(oName);
      }
    }
  }
  bool IsActive(const std::string& a_oName) const {
    return m_oWorld->GetActiveScene() != nullptr && m_oWorld->GetActiveScene()->GetName() == a_oName;
  }
  // Runs frames until the scene is active or the seconds are used up; returns
  // the virtual time it became active (negative: never).
  float RunUntilActive(const std::string& a_oName, float a_fSeconds) {
    while (m_fTime < a_fSeconds) {
      Frame();
      if (IsActive(a_oName)) return m_fTime;
    }
    return -1.0f;
  }
  CAgreePopup* RunUntilAgreePopup(float a_fSeconds) {
    while (m_fTime < a_fSeconds) {
      Frame();
      if (eng::Node* pNode = m_oWorld->FindNode("AgreePopup")) return pNode->GetComponent<CAgreePopup>();
      if (IsActive(KCDefine::B_SCENE_NAME_MAIN)) return nullptr;
    }
    return nullptr;
  }
  void Launch(const std::string& a_oFirstScene = KCDefine::B_SCENE_NAME_INIT) {
    m_oWorld->LoadScene(a_oFirstScene);
    RecordScenes();
  }

  STSceneManagerHooks m_stSavedHooks;
  CFakeDeviceMsgSender m_oSender;
  std::unique_ptr<eng::World> m_oWorld;
  std::unique_ptr<eng::MainLoop> m_oLoop;
  float m_fTime = 0.0f;
  float m_fInitTime = -1.0f, m_fSetupTime = -1.0f, m_fLateSetupTime = -1.0f;
  float m_fMaxOverCeiling = -1.0f, m_fMaxFill = 0.0f;
  std::vector<std::string> m_oSceneOrder;
  std::vector<EStartSceneEvent> m_oEvents;
  std::vector<std::string> m_oTexts;
};

TEST_F(StartupChainTest, AFreshLaunchRunsTheChainIntoTheMainScene) {
  Launch();
  float fMainTime = RunUntilActive(KCDefine::B_SCENE_NAME_MAIN, 20.0f);
  ASSERT_GT(fMainTime, 0.0f) << "the main scene never opened";
  EXPECT_LE(fMainTime, CHAIN_WAITS + 1.0f);
  EXPECT_EQ(m_oSceneOrder, CHAIN_ORDER);

  // The flags in their order, and the gauge's events one by one.
  EXPECT_GT(m_fInitTime, 0.0f);
  EXPECT_GT(m_fSetupTime, m_fInitTime);
  EXPECT_GT(m_fLateSetupTime, m_fSetupTime);
  EXPECT_TRUE(CSceneManager::IsAppInit());
  EXPECT_EQ(m_oEvents, (std::vector<EStartSceneEvent>{
                           EStartSceneEvent::LOAD_SETUP_SCENE, EStartSceneEvent::LOAD_AGREE_SCENE,
                           EStartSceneEvent::LOAD_LATE_SETUP_SCENE, EStartSceneEvent::LOAD_PERMISSION_SCENE,
                           EStartSceneEvent::LOAD_INTRO_SCENE}));
  EXPECT_LE(m_fMaxOverCeiling, 1e-6f);
  EXPECT_FLOAT_EQ(m_fMaxFill, 1.0f);
  // The dots cycle 1, 2, 3 (the start scene lives about 2 s: at least one full
  // cycle) after the bare "Loading" it opens with.
  ASSERT_GE(m_oTexts.size(), 5u);
  EXPECT_EQ(m_oTexts.front(), "Loading");
  for (std::size_t i = 2; i < m_oTexts.size(); ++i) {
    std::size_t nDots = m_oTexts[i].size() - std::string("Loading").size();
    std::size_t nPrev = m_oTexts[i - 1].size() - std::string("Loading").size();
    EXPECT_EQ(nDots, nPrev % 3 + 1) << m_oTexts[i - 1] << " -> " << m_oTexts[i];
  }

  // What the chain stored, and the layers it left behind.
  CCommonAppInfoStorage& oApp = CCommonAppInfoStorage::Inst();
  EXPECT_EQ(oApp.AppInfo().DeviceID(), "device-1");
  EXPECT_EQ(oApp.CountryCode(), "US");
  EXPECT_TRUE(CCommonGameInfoStorage::Inst().GameInfo().IsAgree());
  EXPECT_EQ(m_oSender.NumSent("Init"), 1);
  for (const char* pName : {"BlindUI", "PopupUI", "TopmostUI", "AbsUI", "TimerManager"}) {
    EXPECT_NE(m_oWorld->FindNode(pName), nullptr) << pName;
  }
  EXPECT_NE(CSceneManager::ScreenAbsUIRoot.Get(), nullptr);
  // Only the main scene is left (and the persistent nodes).
  EXPECT_EQ(m_oWorld->GetSceneByName(KCDefine::B_SCENE_NAME_START), nullptr);
  EXPECT_EQ(m_oWorld->GetSceneByName(KCDefine::B_SCENE_NAME_INTRO), nullptr);
}

// (country reply, form shown or NONE). A desktop run counts as "KR".
TEST_F(StartupChainTest, TheCountryDecidesTheConsentFormAndAnAgreedLaunchShowsNone) {
  struct STCase {
    std::string m_oReply;
    bool m_bIsMobile;
    EAgreePopupType m_eType;
    std::string m_oStored;
  };
  const std::vector<STCase> oCases{{"kr", true, EAgreePopupType::NORM, "KR"},
                                   {"FR", true, EAgreePopupType::EU, "FR"},
                                   {"US", true, EAgreePopupType::NONE, "US"},
                                   {"", true, EAgreePopupType::NONE, "UNKNOWN"},
                                   {"US", false, EAgreePopupType::NORM, "KR"}};
  for (const STCase& stCase : oCases) {
    SCOPED_TRACE("reply '" + stCase.m_oReply + "'" + (stCase.m_bIsMobile ? "" : " on the desktop"));
    TearDown();
    SetUp();
    eng::AppFacts::Instance().isMobile = stCase.m_bIsMobile;
    m_oSender.m_oReplies["GetCountryCode"] = stCase.m_oReply;
    Launch();
    CAgreePopup* pPopup = RunUntilAgreePopup(20.0f);
    EXPECT_EQ(CCommonAppInfoStorage::Inst().CountryCode(), stCase.m_oStored);
    if (stCase.m_eType == EAgreePopupType::NONE) {
      EXPECT_EQ(pPopup, nullptr);
      EXPECT_TRUE(IsActive(KCDefine::B_SCENE_NAME_MAIN));
      continue;
    }
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->Type(), stCase.m_eType);
    if (stCase.m_eType == EAgreePopupType::EU) {
      EXPECT_EQ(pPopup->ServicesURL(), CProjInfoTable::Inst().m_oServicesURL);
      EXPECT_EQ(pPopup->PrivacyURL(), CProjInfoTable::Inst().m_oPrivacyURL);
      pPopup->OnTouchOKBtn();
    } else {
      EXPECT_FALSE(pPopup->ServicesURL().empty());  // the shipped Korean terms
      pPopup->OnTouchServicesAgreeBtn();
      pPopup->OnTouchPrivacyAgreeBtn();
    }
    // The chain waits while the popup is up and goes on once it closes.
    EXPECT_GT(RunUntilActive(KCDefine::B_SCENE_NAME_MAIN, m_fTime + 5.0f), 0.0f);
    EXPECT_TRUE(CCommonGameInfoStorage::Inst().GameInfo().IsAgree());
  }

  // A second launch on the same data after agreeing: no popup.
  EndProcess();
  StartProcess();
  m_oSender.m_oReplies["GetCountryCode"] = "KR";
  Launch();
  EXPECT_EQ(RunUntilAgreePopup(20.0f), nullptr);
  EXPECT_TRUE(IsActive(KCDefine::B_SCENE_NAME_MAIN));
}

TEST_F(StartupChainTest, ASilentPlugInTimesOutAndTheChainGoesOn) {
  m_oSender.m_oReplies.clear();
  Launch();
  // Two unanswered questions of 5 s each.
  float fMainTime = RunUntilActive(KCDefine::B_SCENE_NAME_MAIN, 30.0f);
  ASSERT_GT(fMainTime, 0.0f);
  EXPECT_LE(fMainTime, CHAIN_WAITS + 2.0f * CSetupSceneManager::REPLY_TIMEOUT + 1.0f);
  EXPECT_EQ(CCommonAppInfoStorage::Inst().AppInfo().DeviceID(), "UNKNOWN");
  EXPECT_EQ(CCommonAppInfoStorage::Inst().CountryCode(), "UNKNOWN");
  EXPECT_EQ(m_oSender.NumSent("GetCountryCode"), 1);

  // Late replies change nothing and ask nothing more.
  for (auto& [oCmd, oCallback] : m_oSender.m_oUnanswered) oCallback(oCmd, oCmd == "GetDeviceID" ? "late" : "KR");
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(CCommonAppInfoStorage::Inst().AppInfo().DeviceID(), "UNKNOWN");
  EXPECT_EQ(CCommonAppInfoStorage::Inst().CountryCode(), "UNKNOWN");
  EXPECT_EQ(m_oSender.NumSent("GetCountryCode"), 1);
}

// Permissions never block: granted, denied after the poll, or no service at all.
TEST_F(StartupChainTest, PermissionAnswersOfAnyKindLetTheChainGoOn) {
  for (int nGrant : {1, 0}) {
    SCOPED_TRACE(nGrant ? "granted on request" : "never granted");
    TearDown();
    SetUp();
    auto oAsked = std::make_shared<std::vector<std::string>>();
    auto oGranted = std::make_shared<std::vector<std::string>>();
    CSubPermissionSceneManager::PermissionService = {
        [oGranted](const std::string& a_oName) {
          return std::find(oGranted->begin(), oGranted->end(), a_oName) != oGranted->end();
        },
        [oAsked, oGranted, nGrant](const std::string& a_oName) {
          oAsked->push_back(a_oName);
          if (nGrant) oGranted->push_back(a_oName);
        }};
    Launch();
    // A denial costs each permission its 0.5 s of polling.
    EXPECT_GT(RunUntilActive(KCDefine::B_SCENE_NAME_MAIN, 20.0f), 0.0f);
    EXPECT_LE(m_fTime, CHAIN_WAITS + (nGrant ? 0.0f : 2 * 0.75f) + 1.0f);
    EXPECT_EQ(oAsked->size(), 2u);
  }
}

// The first scene of the process decides where the chain ends: a chain scene
// leads to the intro and the main scene, any other scene is opened itself.
TEST_F(StartupChainTest, AFirstSceneOutsideTheChainIsOpenedAtItsEnd) {
  struct STCase {
    std::string m_oFirst;
    std::string m_oLast;
    bool m_bIsIntro;
  };
  for (const STCase& stCase : {STCase{"01.MainScene", "01.MainScene", false},
                               STCase{"01.SplashScene", "01.MainScene", true},
                               STCase{"01.TitleScene", "01.TitleScene", false}}) {
    SCOPED_TRACE("first " + stCase.m_oFirst);
    TearDown();
    SetUp();
    // A day-old free-reward stamp, for the title scene's reset.
    CAppInfoStorage::Inst().AppInfo().SetLastFreeRewardTime(eng::Now() - std::chrono::hours(25));
    CAppInfoStorage::Inst().SaveAppInfo();
    CUserInfoStorage::Inst().UserInfo().SetFreeRewardTimes(3);
    CUserInfoStorage::Inst().SaveUserInfo();
    Launch(stCase.m_oFirst);
    float fTime = RunUntilActive(stCase.m_oLast, 1.0f);
    if (stCase.m_oFirst != stCase.m_oLast || fTime < 0.0f) {
      // Not before the chain ran: the first scene only redirected.
      fTime = RunUntilActive(stCase.m_oLast, 20.0f);
    }
    ASSERT_GT(fTime, 1.0f);
    EXPECT_EQ(m_oSceneOrder.front(), stCase.m_oFirst);
    EXPECT_EQ(m_oSceneOrder[1], "00.InitScene");
    EXPECT_EQ(std::count(m_oSceneOrder.begin(), m_oSceneOrder.end(), "01.IntroScene"), stCase.m_bIsIntro ? 1 : 0);
    if (stCase.m_oLast == "01.TitleScene") {
      for (int i = 0; i < 3; ++i) Frame();
      EXPECT_EQ(CUserInfoStorage::Inst().UserInfo().FreeRewardTimes(), 0);
      EXPECT_EQ(CAppInfoStorage::Inst().AppInfo().LastFreeRewardTime(), CDateTime::StartOfDay(eng::Now()));
    }
  }
}

}  // namespace
