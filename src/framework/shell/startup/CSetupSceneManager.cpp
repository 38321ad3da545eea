/*
 * Runs the set-up steps as one routine, then continues by native replies. SendDeviceMsg records
 * the awaited command and starts WaitReply; the reply or the time-out ends in OnReceiveDeviceMsg,
 * which picks the handler by command. The device id handler sends the country request, and the
 * country handler opens the next scene. One command is awaited at a time, held in m_oPendingCmd,
 * while m_nSerial tells one wait from the next. The UI layers and the timer are static handles, so
 * they outlive this manager.
 */
#include "framework/shell/startup/CSetupSceneManager.h"

#include <algorithm>
#include <chrono>
#include <cctype>

#include "framework/shell/bridge/COrbelMsgSender.h"
#include "framework/shell/startup/CStartupFunc.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CValueTable.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/ui/Canvas.h"

namespace {
std::string Upper(std::string a_oText) {
  // toupper is undefined for negative values other than EOF, so the char goes through unsigned
  // char first.
  for (char& c : a_oText) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return a_oText;
}
bool IsUnknownID(const std::string& a_oID) { return a_oID.empty() || Upper(a_oID) == "UNKNOWN"; }
}  // namespace

CDeviceMsgSender* CSetupSceneManager::DeviceMsgSender() {
  if (DeviceMsgSenderProvider) return DeviceMsgSenderProvider();
  return &COrbelMsgSender::Inst();
}

void CSetupSceneManager::Awake() {
  CSceneManager::Awake();
  if (!IsInit) return;
  // The handlers may hold this directly because the map is a member of the same object. They must
  // be in place before OnStart sends the first request, or its reply would find no handler and the
  // chain would stop.
  m_oDeviceMsgHandlerList[CMD_GET_DEVICE_ID] = [this](const std::string& a_oMsg) { OnReceiveDeviceID(a_oMsg); };
  m_oDeviceMsgHandlerList[CMD_GET_COUNTRY_CODE] = [this](const std::string& a_oMsg) { OnReceiveCountryCode(a_oMsg); };
}

void CSetupSceneManager::Start() {
  CSceneManager::Start();
  if (IsInit) StartRoutine(OnStart());
}

eng::Routine CSetupSceneManager::OnStart() {
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  ApplyQuality();
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  // Sent without waiting, so it leaves m_oPendingCmd and m_nSerial alone.
  SendDeviceMsg(CMD_INIT, R"({"BuildMode":"Release","Orientation":"0"})", false);
  Setup();
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  SendDeviceMsg(CMD_GET_DEVICE_ID, "", true);
}

void CSetupSceneManager::ApplyQuality() {
  const CValueTable& oValues = CValueTable::Inst();
  int nQuality = oValues.GetInt("QUALITY_LEVEL", 0);
  int nFrameRate = oValues.GetInt("MOBILE_TARGET_FRAME_RATE", 0);
  IsMultiTouchEnable = oValues.GetBool("MULTI_TOUCH_ENABLE", false);
  // 0..5 name a level; AUTO (6) and anything else mean the lowest.
  AppliedQualityLevel = nQuality >= 0 && nQuality <= 5 ? nQuality : 0;
  // The display's rate caps the wanted one: 60 Hz with a value of 120 gives 60. A missing value
  // reads as 0, which takes the warning branch.
  int nRate = std::min(eng::AppFacts::Instance().refreshRate, nFrameRate);
  if (nRate > 0) {
    eng::Time::Instance().SetTargetFrameRate(nRate);
  } else {
    eng::LogWarning("CSetupSceneManager: no usable MOBILE_TARGET_FRAME_RATE; the frame rate stays");
  }
}

void CSetupSceneManager::Setup() {
  // Each layer is built only while its handle is empty, so running Setup again keeps the living
  // ones. The sorting orders 0, 1 and 2 rank popup, topmost and absolute UI.
  if (m_oPopupUI.Get() == nullptr) {
    ScreenPopupUIRoot = CStartupFunc::CreateScreenUI(KCDefine::SS_OBJ_P_SCREEN_POPUP_UI, "PopupUI", "ScreenPopupUIs", 0);
    // CreateScreenUI returns the inner root; its parent is the layer node that carries the canvas.
    if (ScreenPopupUIRoot.Get() != nullptr) m_oPopupUI = ScreenPopupUIRoot->GetParent();
  }
  if (m_oTopmostUI.Get() == nullptr) {
    ScreenTopmostUIRoot =
        CStartupFunc::CreateScreenUI(KCDefine::SS_OBJ_P_SCREEN_TOPMOST_UI, "TopmostUI", "ScreenTopmostUIs", 1);
    if (ScreenTopmostUIRoot.Get() != nullptr) m_oTopmostUI = ScreenTopmostUIRoot->GetParent();
  }
  if (m_oAbsUI.Get() == nullptr) {
    ScreenAbsUIRoot = CStartupFunc::CreateScreenUI(KCDefine::SS_OBJ_P_SCREEN_ABS_UI, "AbsUI", "ScreenAbsUIs", 2);
    if (ScreenAbsUIRoot.Get() != nullptr) m_oAbsUI = ScreenAbsUIRoot->GetParent();
  }
  // Runs for layers kept from before as well as for new ones.
  for (NodeRef* pUI : {&m_oPopupUI, &m_oTopmostUI, &m_oAbsUI}) {
    if (eng::Node* pNode = pUI->Get()) SetupCanvas(pNode->GetComponent<eng::Canvas>());
  }
  if (m_oTimerManager.Get() == nullptr) {
    eng::Node* pTimer = eng::InstantiateTemplate(*GetNode()->GetWorld(), KCDefine::U_OBJ_P_TIMER_MANAGER, nullptr);
    if (pTimer != nullptr) {
      pTimer->SetName("TimerManager");
      pTimer->SetDontDestroyOnLoad();
      m_oTimerManager = pTimer;
    }
  }
}

void CSetupSceneManager::SendDeviceMsg(const std::string& a_oCmd, const std::string& a_oMsg, bool a_bIsWaitReply) {
  CDeviceMsgSender* pSender = DeviceMsgSender();
  if (!a_bIsWaitReply) {
    if (pSender != nullptr) pSender->Send(a_oCmd, a_oMsg, nullptr);
    return;
  }
  // Command and serial are set before Send, so a sender that replies from inside Send already
  // finds its command pending.
  m_oPendingCmd = a_oCmd;
  int nSerial = ++m_nSerial;
  StartRoutine(WaitReply(a_oCmd, nSerial));
  if (pSender == nullptr) return;  // nothing will answer: the wait runs out
  // A reply can arrive after the scene is unloaded; the handle turns it into a no-op.
  eng::Handle<CSetupSceneManager> oSelf(this);
  pSender->Send(a_oCmd, a_oMsg, [oSelf](const std::string& a_oReplyCmd, const std::string& a_oReply) {
    if (CSetupSceneManager* pSelf = oSelf.Get()) pSelf->OnReceiveDeviceMsg(a_oReplyCmd, a_oReply);
  });
}

// The serial ends a stale wait even when the same command is sent again. The device id request is
// number 1 and the country request number 2, so the first wait stops once it sees 2.
eng::Routine CSetupSceneManager::WaitReply(std::string a_oCmd, int a_nSerial) {
  // Wall-clock time: a headless run's virtual frames must not outrun a reply
  // that takes real time to come.
  const eng::SystemTime oStart = eng::Now();
  const auto oLimit = std::chrono::milliseconds(static_cast<int>(REPLY_TIMEOUT * 1000.0f));
  while (eng::Now() - oStart < oLimit) {
    co_await eng::NextFrame{};
    // An accepted reply has cleared m_oPendingCmd or its handler has sent the next command; either
    // way this wait has nothing left to do.
    if (m_nSerial != a_nSerial || m_oPendingCmd != a_oCmd) co_return;
  }
  eng::LogWarning("CSetupSceneManager: no reply to '" + a_oCmd + "' within 5 s; going on as with an empty reply");
  // The time-out takes the same path as a real reply, which also clears the pending command, so a
  // late reply no longer matches.
  OnReceiveDeviceMsg(a_oCmd, "");
}

void CSetupSceneManager::OnReceiveDeviceMsg(const std::string& a_oCmd, const std::string& a_oMsg) {
  // Only the reply that is awaited counts, and only once.
  if (a_oCmd != m_oPendingCmd) return;
  // Cleared before the handler runs, because OnReceiveDeviceID sends the next request and sets
  // m_oPendingCmd anew. Clearing afterwards would wipe that, and the country reply would be
  // ignored.
  m_oPendingCmd.clear();
  auto oIter = m_oDeviceMsgHandlerList.find(a_oCmd);
  if (oIter != m_oDeviceMsgHandlerList.end() && oIter->second) oIter->second(a_oMsg);
}

void CSetupSceneManager::OnReceiveDeviceID(const std::string& a_oMsg) {
  CCommonAppInfoStorage& oStorage = CCommonAppInfoStorage::Inst();
  // A known stored id is kept whatever the reply says; only an empty or "unknown" one, in any
  // letter case, is replaced.
  if (IsUnknownID(oStorage.AppInfo().DeviceID())) {
    oStorage.AppInfo().SetDeviceID(a_oMsg.empty() ? UNKNOWN_DEVICE_ID : a_oMsg);
  }
  oStorage.SaveAppInfo();
  SendDeviceMsg(CMD_GET_COUNTRY_CODE, "", true);
}

void CSetupSceneManager::OnReceiveCountryCode(const std::string& a_oMsg) {
  const bool bIsMobile = eng::AppFacts::Instance().isMobile;
  std::string oCode = a_oMsg;
  // On mobile "us" becomes "US" and an empty reply "UNKNOWN"; elsewhere even "us" is replaced by
  // "KR".
  if (!bIsMobile || oCode.empty()) oCode = bIsMobile ? UNKNOWN_COUNTRY_CODE : DESKTOP_COUNTRY_CODE;
  CCommonAppInfoStorage& oStorage = CCommonAppInfoStorage::Inst();
  oStorage.SetCountryCode(Upper(oCode));
  oStorage.SaveAppInfo();
  CStartupFunc::BroadcastStartSceneEvent(EStartSceneEvent::LOAD_AGREE_SCENE);
  IsSetup = true;
  CStartupFunc::LoadAdditiveScene(KCDefine::B_SCENE_NAME_AGREE);
}
