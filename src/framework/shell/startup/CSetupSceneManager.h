#pragma once
// "01.SetupScene": applies the quality, frame-rate and multi-touch values, sends
// the native "Init", builds the persistent popup, topmost and absolute screen UI
// layers and the timer node, then asks the native side for the device id and,
// after its reply, the country. The country reply sets IsSetup and opens the
// agree scene.
//
// A reply that does not come within REPLY_TIMEOUT seconds of wall-clock time counts as
// an empty one, so a silent plug-in never holds the chain; a late reply after
// that is ignored. An empty device id is stored as "UNKNOWN"; an empty country
// on a mobile platform as "UNKNOWN" (needs no consent), and off mobile platforms
// the country is always "KR".
#include <functional>
#include <map>
#include <string>

#include "framework/shell/CDeviceMsgSender.h"
#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CSceneManager.h"
#include "platform/core/Routine.h"

class CSetupSceneManager : public CSceneManager {
 public:
  static constexpr float REPLY_TIMEOUT = 5.0f;
  static inline const std::string UNKNOWN_DEVICE_ID = "UNKNOWN";
  static inline const std::string UNKNOWN_COUNTRY_CODE = "UNKNOWN";
  static inline const std::string DESKTOP_COUNTRY_CODE = "KR";
  static constexpr const char* CMD_INIT = "Init";
  static constexpr const char* CMD_GET_DEVICE_ID = "GetDeviceID";
  static constexpr const char* CMD_GET_COUNTRY_CODE = "GetCountryCode";

  // The persistent layers and the timer node (made once per process).
  static inline NodeRef m_oPopupUI, m_oTopmostUI, m_oAbsUI, m_oTimerManager;
  // What the quality step applied (the engine has no quality levels or
  // multi-touch switch of its own; the values stay here for those that ask).
  static inline int AppliedQualityLevel = 0;
  static inline bool IsMultiTouchEnable = false;

  std::string SceneName() const override { return KCDefine::B_SCENE_NAME_SETUP; }

  // The sender of native messages (tests put in their own); empty: the device
  // bridge's sender.
  static inline std::function<CDeviceMsgSender*()> DeviceMsgSenderProvider;
  static CDeviceMsgSender* DeviceMsgSender();

 protected:
  void Awake() override;
  void Start() override;
  // Base: the screen UI layers and the timer node.
  virtual void Setup();
  virtual void OnReceiveDeviceID(const std::string& a_oMsg);
  virtual void OnReceiveCountryCode(const std::string& a_oMsg);

  std::map<std::string, std::function<void(const std::string& a_oMsg)>> m_oDeviceMsgHandlerList;

 private:
  eng::Routine OnStart();
  eng::Routine WaitReply(std::string a_oCmd, int a_nSerial);
  void SendDeviceMsg(const std::string& a_oCmd, const std::string& a_oMsg, bool a_bIsWaitReply);
  void OnReceiveDeviceMsg(const std::string& a_oCmd, const std::string& a_oMsg);
  void ApplyQuality();

  std::string m_oPendingCmd;
  int m_nSerial = 0;
};
