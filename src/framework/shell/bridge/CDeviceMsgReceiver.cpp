#include "framework/shell/bridge/CDeviceMsgReceiver.h"

#include <nlohmann/json.hpp>

#include "framework/shell/schedule/CScheduleManager.h"
#include "platform/core/Log.h"
#include "platform/sdk/DevicePlugin.h"

namespace {

// Logged on the main thread, where the log's file listener expects the app's messages.
void WarnLater(std::string a_oText) {
  CScheduleManager::AddCallback("DeviceMRDropMsgCallback",
                                [oText = std::move(a_oText)] { eng::LogWarning(oText); });
}

}  // namespace

void CDeviceMsgReceiver::Awake() {
  CSingleton<CDeviceMsgReceiver>::Awake();
  // The plug-in delivers its replies to the receiver by name; the sink holds no
  // pointer to this instance.
  eng::DevicePlugin::Instance().SetSink([](const std::string& a_oMsg) { HandleDeviceMsg(a_oMsg); });
}

bool CDeviceMsgReceiver::AddCallback(const std::string& a_oCmd, CCallback a_oCallback) {
  return m_oCallbackList.try_emplace(a_oCmd, std::move(a_oCallback)).second;
}

void CDeviceMsgReceiver::RemoveCallback(const std::string& a_oCmd) { m_oCallbackList.erase(a_oCmd); }

bool CDeviceMsgReceiver::HasCallback(const std::string& a_oCmd) const { return m_oCallbackList.count(a_oCmd) != 0; }

void CDeviceMsgReceiver::HandleDeviceMsg(const std::string& a_oMsg) {
  // The text comes from outside the app: a reply that is not an object with
  // the two strings is dropped, never allowed to end the process.
  nlohmann::json oReply = nlohmann::json::parse(a_oMsg, nullptr, false);
  if (oReply.is_discarded() || !oReply.is_object()) {
    WarnLater("CDeviceMsgReceiver: dropped a reply that is not a JSON object: " + a_oMsg.substr(0, 200));
    return;
  }
  auto oCmd = oReply.find("Cmd");
  auto oMsg = oReply.find("Msg");
  if (oCmd == oReply.end() || !oCmd->is_string() || oMsg == oReply.end() || !oMsg->is_string()) {
    WarnLater("CDeviceMsgReceiver: dropped a reply without the strings \"Cmd\" and \"Msg\": " +
              a_oMsg.substr(0, 200));
    return;
  }
  std::string oCmdText = oCmd->get<std::string>();
  std::string oMsgText = oMsg->get<std::string>();
  CScheduleManager::AddCallback(KEY_HANDLE_MSG_CALLBACK + oCmdText, [oCmdText, oMsgText] {
    if (CDeviceMsgReceiver* pInst = InstHandle().Get()) {
      pInst->OnHandleMsg(oCmdText, oMsgText);
    }
  });
}

void CDeviceMsgReceiver::OnHandleMsg(const std::string& a_oCmd, const std::string& a_oMsg) {
  auto oIter = m_oCallbackList.find(a_oCmd);
  if (oIter == m_oCallbackList.end()) {
    eng::LogInfo("CDeviceMsgReceiver: no callback waits for \"" + a_oCmd + "\"; reply dropped");
    return;
  }
  CCallback oCallback = std::move(oIter->second);
  m_oCallbackList.erase(oIter);
  if (oCallback) oCallback(a_oCmd, a_oMsg);
}
