#pragma once
// "01.LateSetupScene": the user type, the device configuration, then (with
// IsAutoInitManager) ads tracking on, the ads manager and the analytics and
// social managers started; Setup (the game's ad switches); IsLateSetup set and
// the permission scene opened. The managers' answers come back through the
// OnInit... handlers: a failure skips what depends on it.
#include <string>

#include "framework/shell/CDeviceMsgSender.h"
#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CSceneManager.h"
#include "framework/storage/CPluginInfoTable.h"
#include "platform/core/Routine.h"

class CLateSetupSceneManager : public CSceneManager {
 public:
  static constexpr const char* CMD_SET_ADS_TRACKING_ENABLE = "SetAdsTrackingEnable";
  static constexpr const char* CMD_INIT_ADS = "InitAds";
  static inline const std::string APP_LAUNCH_EVENT = "AppLaunch";

  bool IsAutoInitManager = false;
  static inline bool IsAutoLoadAds = false;

  std::string SceneName() const override { return KCDefine::B_SCENE_NAME_LATE_SETUP; }

 protected:
  void Awake() override;
  void Start() override;
  virtual void Setup() {}
  // Starts the ads, analytics and social managers (their answers below).
  virtual void InitManagers();
  virtual void InitAnalyticsManagers();
  // The plug-in sender (the set-up scene's).
  virtual CDeviceMsgSender* DeviceMsgSender();
  // After the ads manager's answer: the plug-in's resume ads, then the
  // automatic loads (each subject to its switch). Nothing on failure.
  static void LoadAdsAfterInit(EAdsType a_eAdsType, bool a_bIsSuccess, CDeviceMsgSender* a_oSender);
  // "AppLaunch" to analytics (with the device id as user id) and to social.
  static void SendAnalyticsLaunch(bool a_bIsSuccess);
  static void SendSocialLaunch(bool a_bIsSuccess);
  virtual void OnInitAds(EAdsType a_eAdsType, bool a_bIsSuccess);
  virtual void OnInitAnalytics(bool a_bIsSuccess);
  virtual void OnInitSocial(bool a_bIsSuccess);

 private:
  eng::Routine OnStart();
};
