#pragma once
// The analytics manager: one session with the analytics service, a user id and
// events with string maps. Every service callback reaches the main thread
// through the schedule manager's queue before it is acted on.
//
// Init starts a session (messaging off, verbose log, sessions continue across
// 60 s in the background, the project's build version, the data-sale opt-out
// from the stored consent flag, logging and crash reports on, background
// sessions counted) and reports through "FlurryMInitCallback". Until then
// SetAnalyticsUserID and SendLog do nothing. SendLog adds "DeviceID" (the stored
// device id) and "Platform" (the stored platform name) to the event's map
// unless the map has them.
//
// Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "framework/shell/base/CSingleton.h"

class CFlurryManager : public CSingleton<CFlurryManager> {
 public:
  using CCallback = std::function<void(CFlurryManager* a_oSender, bool a_bIsSuccess)>;

  static constexpr const char* KEY_INIT_CALLBACK = "FlurryMInitCallback";
  static constexpr int CONTINUE_SESSION_MILLIS = 60000;

  bool IsInit() const { return m_bIsInit; }

  virtual void Init(const std::string& a_oAPIKey, CCallback a_oCallback);
  void SetAnalyticsUserID(const std::string& a_oUserID);
  void SendLog(const std::string& a_oName,
               std::optional<std::map<std::string, std::string>> a_oDataList = std::nullopt);

 private:
  void OnInit(bool a_bIsSuccess);

  CCallback m_oInitCallback;
  bool m_bIsInit = false;
};
