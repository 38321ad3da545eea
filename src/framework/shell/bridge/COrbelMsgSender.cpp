/*
 * Turns typed requests into the command and text pairs that the device plug-in takes, and carries
 * out mail, review and share requests without it. The plug-in requests end in Send, which
 * registers a reply callback before it passes the pair on, so that CDeviceMsgReceiver can later
 * find it by command. Structured messages are JSON objects whose values are texts, with lists and
 * maps nested as JSON text of their own. Mail goes from SendMailMsg through MakeMailURL and
 * EscapeURIData to a mailto link, and the share result comes back through the schedule manager.
 */
#include "framework/shell/bridge/COrbelMsgSender.h"

#include <cctype>

#include <sys/utsname.h>

#include <nlohmann/json.hpp>

#include "framework/shell/CFunc.h"
#include "framework/shell/bridge/CDeviceFunc.h"
#include "framework/shell/bridge/CDeviceMsgReceiver.h"
#include "framework/shell/schedule/CScheduleManager.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CProjInfoTable.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/sdk/DevicePlugin.h"
#include "platform/sdk/StoreReview.h"

namespace {

// Fills "{0}", "{1}", ... of a_oFormat in order.
std::string Format(std::string a_oFormat, const std::vector<std::string>& a_oArgs) {
  // Argument i fills mark i, so "{0} [{1}]" with "a" and "b" becomes "a [b]". Only the first
  // occurrence of a mark is filled, and an argument whose mark is absent is skipped.
  for (std::size_t i = 0; i < a_oArgs.size(); ++i) {
    const std::string oMark = "{" + std::to_string(i) + "}";
    std::size_t nPos = a_oFormat.find(oMark);
    if (nPos != std::string::npos) a_oFormat.replace(nPos, oMark.size(), a_oArgs[i]);
  }
  return a_oFormat;
}

// Sends on through whichever sender is current when a send happens.
class CCurrentSender : public CDeviceMsgSender {
 public:
  void Send(const std::string& a_oCmd, const std::string& a_oMsg, CReplyCallback a_oCallback) override {
    COrbelMsgSender::Inst().Send(a_oCmd, a_oMsg, std::move(a_oCallback));
  }
};

}  // namespace

void COrbelMsgSender::Send(const std::string& a_oCmd, const std::string& a_oMsg, CReplyCallback a_oCallback) {
  // The receiver drops a reply whose command has no callback, so the callback must be in place
  // before the plug-in can answer. A null callback registers nothing and the command is sent all
  // the same.
  if (a_oCallback) CDeviceMsgReceiver::Inst().AddCallback(a_oCmd, std::move(a_oCallback));
  eng::DevicePlugin::Instance().HandleMsg(a_oCmd, a_oMsg);
}

void COrbelMsgSender::SendInitMsg(const std::string& a_oBuildMode, EOrientation a_eOrientation) {
  // The enum goes out as its number in text form, so LANDSCAPE_LEFT is sent as "2". The ordered
  // JSON type keeps the keys in the order written here.
  nlohmann::ordered_json oMsg = {{"BuildMode", a_oBuildMode},
                                 {"Orientation", std::to_string(static_cast<int>(a_eOrientation))}};
  // The indent of -1 gives compact text. The replace handler puts U+FFFD in place of invalid
  // UTF-8, where the default handler would throw.
  Send(CMD_INIT, oMsg.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), nullptr);
}

void COrbelMsgSender::SendGetDeviceIDMsg(CReplyCallback a_oCallback) {
  Send(CMD_GET_DEVICE_ID, "", std::move(a_oCallback));
}

void COrbelMsgSender::SendGetCountryCodeMsg(CReplyCallback a_oCallback) {
  Send(CMD_GET_COUNTRY_CODE, "", std::move(a_oCallback));
}

void COrbelMsgSender::SendSetAdsTrackingEnableMsg(bool a_bIsEnable) {
  Send(CMD_SET_ADS_TRACKING_ENABLE, BoolText(a_bIsEnable), nullptr);
}

void COrbelMsgSender::SendInitAdsMsg(const std::string& a_oResumeAdsID,
                                     const std::vector<std::string>& a_oTestDeviceIDList,
                                     CReplyCallback a_oCallback) {
  // The list becomes a text of its own because the outer message holds texts only. Ids "a" and "b"
  // give the value ["a","b"], whose quotes the outer dump then escapes.
  std::string oIDs = a_oTestDeviceIDList.empty() ? "" : nlohmann::json(a_oTestDeviceIDList).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  nlohmann::ordered_json oMsg = {{"ResumeAdsID", a_oResumeAdsID}, {"AdmobIDs", oIDs}};
  Send(CMD_INIT_ADS, oMsg.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), std::move(a_oCallback));
}

void COrbelMsgSender::SendLoadResumeAdsMsg(CReplyCallback a_oCallback) {
  Send(CMD_LOAD_RESUME_ADS, "", std::move(a_oCallback));
}

void COrbelMsgSender::SendShowResumeAdsMsg(CReplyCallback a_oCallback) {
  Send(CMD_SHOW_RESUME_ADS, "", std::move(a_oCallback));
}

void COrbelMsgSender::SendIndicatorMsg(bool a_bIsShow) { Send(CMD_INDICATOR, BoolText(a_bIsShow), nullptr); }

// The toast text is itself the message, with no JSON around it.
void COrbelMsgSender::SendShowToastMsg(const std::string& a_oMsg) { Send(CMD_SHOW_TOAST, a_oMsg, nullptr); }

void COrbelMsgSender::SendShowAlertMsg(const std::string& a_oTitle, const std::string& a_oMsg,
                                       const std::string& a_oOKBtnText, const std::string& a_oCancelBtnText,
                                       CReplyCallback a_oCallback) {
  // An empty cancel text is still sent, as an empty "CancelBtnText", so the four keys are present
  // in every alert message.
  nlohmann::ordered_json oMsg = {
      {"Title", a_oTitle}, {"Msg", a_oMsg}, {"OKBtnText", a_oOKBtnText}, {"CancelBtnText", a_oCancelBtnText}};
  Send(CMD_SHOW_ALERT, oMsg.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), std::move(a_oCallback));
}

void COrbelMsgSender::SendTrackingMsg(const std::string& a_oName,
                                      const std::map<std::string, std::string>& a_oDataList, bool a_bIsStart) {
  // The map is nested as JSON text in the same way as the ad ids, with its keys in sorted order
  // because std::map iterates that way.
  std::string oDatas = a_oDataList.empty() ? "" : nlohmann::json(a_oDataList).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  nlohmann::ordered_json oMsg = {{"Name", a_oName}, {"Datas", oDatas}, {"IsStart", BoolText(a_bIsStart)}};
  Send(CMD_TRACKING, oMsg.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), nullptr);
}

void COrbelMsgSender::SendShowReviewMsg() {
  // The lambda captures nothing, so it does not depend on this sender still existing when the
  // review flow reports back.
  eng::StoreReview::Instance().Request([](const std::string& a_oError) {
    // An empty error text means the request went through, and the store page is then not opened.
    if (a_oError.empty()) return;
    CDeviceFunc::OpenURL(CProjInfoTable::Inst().ProjInfo().m_oStoreURL);
  });
}

std::string COrbelMsgSender::EscapeURIData(const std::string& a_oText) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string oResult;
  // The bytes are read as unsigned because a negative char would be an invalid argument to isalnum
  // and a negative index into HEX.
  for (unsigned char c : a_oText) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      oResult += static_cast<char>(c);
    } else {
      // Each other byte becomes a percent sign and two hex digits, high half first: a space (0x20)
      // gives "%20" and a line feed (0x0A) gives "%0A". A multi-byte UTF-8 character is escaped
      // byte by byte.
      oResult += '%';
      oResult += HEX[c >> 4];
      oResult += HEX[c & 15];
    }
  }
  return oResult;
}

std::string COrbelMsgSender::MakeMailURL(const std::string& a_oRecipient, const std::string& a_oTitle,
                                         const std::string& a_oBody) {
  // Title and body are escaped so that an "&" in them cannot start a new field: title "Hi there"
  // and body "x&y" give "subject=Hi%20there&body=x%26y". Escaping also turns braces into codes, so
  // a title holding "{2}" is not filled with the body.
  return Format(MAIL_URL_FMT, {a_oRecipient, EscapeURIData(a_oTitle), EscapeURIData(a_oBody)});
}

void COrbelMsgSender::SendMailMsg(const std::string& a_oRecipient, const std::string& a_oTitle,
                                  const std::string& a_oMsg) {
  const eng::AppFacts& stFacts = eng::AppFacts::Instance();
  const CProjInfoTable& oProjInfoTable = CProjInfoTable::Inst();
  struct utsname stName {};
  // When uname fails, the OS line falls back to the platform name and the processor to "Unknown",
  // so the mail is still made.
  bool bHasName = uname(&stName) == 0;
  std::string oOS = bHasName ? std::string(stName.sysname) + " " + stName.release : stFacts.platform;
  std::string oProcessor = bHasName ? stName.machine : "Unknown";
  // The graphics entries are picked by the headless flag alone, giving "Null [Null]" or "OpenGL
  // [OpenGLCore]". The user's message is the last argument, so brace marks typed in it stay as
  // they are.
  std::string oBody = Format(
      "App: {0}\nVersion: v{1}\nPlatform: {2}\nProcessor: {3}\nGraphics: {4} [{5}]\nOS: {6}\nUserID: {7}\n\n"
      "Please enter your inquiry:\n{8}",
      {oProjInfoTable.m_oShortProductName, oProjInfoTable.ProjInfo().m_stBuildVersion.m_oVersion, stFacts.platform,
       oProcessor, stFacts.headless ? "Null" : "OpenGL", stFacts.headless ? "Null" : "OpenGLCore", oOS,
       CCommonAppInfoStorage::Inst().AppInfo().DeviceID(), a_oMsg});
  CDeviceFunc::OpenURL(MakeMailURL(a_oRecipient, a_oTitle, oBody));
}

void COrbelMsgSender::SendShareMsg(const std::string& a_oMsg, CShareCallback a_oCallback,
                                   const std::string& a_oFilePath) {
  eng::LogInfo("COrbelMsgSender: no share sheet on this device; not shared: " + a_oMsg +
               (a_oFilePath.empty() ? "" : " [" + a_oFilePath + "]"));
  m_oShareCallback = std::move(a_oCallback);
  // The result goes through the schedule manager's queue. The lambda looks the sender up when it
  // runs instead of capturing this, so nothing is called if the instance is gone by then.
  CScheduleManager::AddCallback(KEY_SHARE_MSG_CALLBACK, [] {
    if (COrbelMsgSender* pInst = InstHandle().Get()) CFunc::Invoke(pInst->m_oShareCallback, false, std::string());
  });
}

// The holder shares ownership of a small forwarder only, so releasing the pointer does not touch
// the singleton.
std::shared_ptr<CDeviceMsgSender> COrbelMsgSender::SharedSender() { return std::make_shared<CCurrentSender>(); }
