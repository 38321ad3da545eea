/*
 * Starts the ads, analytics and social services, then opens the permission scene. Awake fixes the
 * stored user type and the device configuration, and OnStart starts the services and runs Setup.
 * The chain does not wait for the services: their answers arrive through callbacks that may
 * outlive this scene. Each callback therefore holds a handle and uses the member handler while the
 * scene lives, or a static function that needs no scene object once it is gone.
 */
#include "framework/shell/startup/CLateSetupSceneManager.h"

#include "framework/services/ads/CAdsManager.h"
#include "framework/services/analytics/CFlurryManager.h"
#include "framework/services/social/CFacebookManager.h"
#include "framework/shell/startup/CSetupSceneManager.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/shell/startup/CStartupFunc.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CCommonUserInfoStorage.h"
#include "framework/storage/CDeviceInfoTable.h"

#include <nlohmann/json.hpp>

void CLateSetupSceneManager::Awake() {
  CSceneManager::Awake();
  if (!IsInit) return;
  // Both flags are switched on here, so a subclass that wants them off must clear them after this
  // Awake. OnStart reads this one after its first wait; IsAutoLoadAds is read when the ads answers
  // arrive.
  IsAutoInitManager = true;
  IsAutoLoadAds = true;
  CCommonUserInfoStorage& oUsers = CCommonUserInfoStorage::Inst();
  EUserType eType = oUsers.UserInfo().UserType();
  // NONE and MAX_VALUE are bounds, not real types. A stored type strictly between them is kept,
  // and anything else becomes USER_A.
  if (eType <= EUserType::NONE || eType >= EUserType::MAX_VALUE) oUsers.UserInfo().SetUserType(EUserType::USER_A);
  oUsers.SaveUserInfo();
  CCommonAppInfoStorage::Inst().SetDeviceConfig(CDeviceInfoTable::Inst().DeviceConfig());
}

void CLateSetupSceneManager::Start() {
  CSceneManager::Start();
  if (IsInit) StartRoutine(OnStart());
}

eng::Routine CLateSetupSceneManager::OnStart() {
  CStartupFunc::UnloadScene(KCDefine::B_SCENE_NAME_AGREE);
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  if (IsAutoInitManager) InitManagers();
  Setup();
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  CStartupFunc::BroadcastStartSceneEvent(EStartSceneEvent::LOAD_PERMISSION_SCENE);
  // Set after Setup has finished and before the permission scene is loaded, so that scene already
  // finds it true.
  IsLateSetup = true;
  CStartupFunc::LoadAdditiveScene(KCDefine::B_SCENE_NAME_PERMISSION);
}

void CLateSetupSceneManager::InitManagers() {
  // Sent before the ads manager is initialised below, and skipped when there is no sender.
  if (CDeviceMsgSender* pSender = DeviceMsgSender()) pSender->Send(CMD_SET_ADS_TRACKING_ENABLE, "True", nullptr);

  const CPluginInfoTable& oPlugin = CPluginInfoTable::Inst();
  const STAdmobPluginInfo& stAdmob = oPlugin.AdmobPluginInfo();
  CAdsManager::STParams stParams;
  stParams.m_eDefAdsType = oPlugin.m_eDefAdsType;
  stParams.m_eBannerAdsPos = oPlugin.m_eBannerAdsPos;
  stParams.m_stAdmobParams.m_oAdmobIDList = CDeviceInfoTable::Inst().DeviceInfo().m_oAndroidAdmobIDList;
  stParams.m_stAdmobParams.m_oAdsIDList = {{CAdsManager::KEY_BANNER_ADS_ID, stAdmob.m_oBannerAdsID},
                                           {CAdsManager::KEY_REWARD_ADS_ID, stAdmob.m_oRewardAdsID},
                                           {CAdsManager::KEY_FULLSCREEN_ADS_ID, stAdmob.m_oFullscreenAdsID},
                                           {CAdsManager::KEY_RESUME_ADS_ID, stAdmob.m_oResumeAdsID}};
  eng::Handle<CLateSetupSceneManager> oSelf(this);
  CAdsManager::Inst().Init(stParams, [oSelf](CAdsManager*, EAdsType a_eAdsType, bool a_bIsSuccess) {
    // The answer may come after this scene is gone: the loads still belong to the app.
    if (CLateSetupSceneManager* pSelf = oSelf.Get()) {
      pSelf->OnInitAds(a_eAdsType, a_bIsSuccess);
    } else {
      // With a null sender the bridge message for resume ads is skipped, while reward and
      // fullscreen ads still load.
      LoadAdsAfterInit(a_eAdsType, a_bIsSuccess, nullptr);
    }
  });
  InitAnalyticsManagers();
}

CDeviceMsgSender* CLateSetupSceneManager::DeviceMsgSender() { return CSetupSceneManager::DeviceMsgSender(); }

// The two services start independently and may answer in either order; a failure of one does not
// hold back the other's launch event.
void CLateSetupSceneManager::InitAnalyticsManagers() {
  eng::Handle<CLateSetupSceneManager> oSelf(this);
  CFlurryManager::Inst().Init(CPluginInfoTable::Inst().FlurryAPIKey(), [oSelf](CFlurryManager*, bool a_bIsSuccess) {
    if (CLateSetupSceneManager* pSelf = oSelf.Get()) {
      pSelf->OnInitAnalytics(a_bIsSuccess);
    } else {
      SendAnalyticsLaunch(a_bIsSuccess);
    }
  });
  CFacebookManager::Inst().Init([oSelf](CFacebookManager*, bool a_bIsSuccess) {
    if (CLateSetupSceneManager* pSelf = oSelf.Get()) {
      pSelf->OnInitSocial(a_bIsSuccess);
    } else {
      SendSocialLaunch(a_bIsSuccess);
    }
  });
}

void CLateSetupSceneManager::SendAnalyticsLaunch(bool a_bIsSuccess) {
  // The answer can also come after the manager itself is gone, so its existence is checked before
  // Inst() is used.
  if (!a_bIsSuccess || !CFlurryManager::IsCreated()) return;
  CFlurryManager& oAnalytics = CFlurryManager::Inst();
  // The user ID is set first so that it is in place when the launch event is sent.
  oAnalytics.SetAnalyticsUserID(CCommonAppInfoStorage::Inst().AppInfo().DeviceID());
  oAnalytics.SendLog(APP_LAUNCH_EVENT);
}

void CLateSetupSceneManager::SendSocialLaunch(bool a_bIsSuccess) {
  if (!a_bIsSuccess || !CFacebookManager::IsCreated()) return;
  CFacebookManager::Inst().SendLog(APP_LAUNCH_EVENT, {});
}

void CLateSetupSceneManager::OnInitAds(EAdsType a_eAdsType, bool a_bIsSuccess) {
  LoadAdsAfterInit(a_eAdsType, a_bIsSuccess, DeviceMsgSender());
}

// Runs once per network that reports success. Resume ads need a round trip over the bridge and so
// load from the reply, while reward and fullscreen ads start right away without waiting for it.
void CLateSetupSceneManager::LoadAdsAfterInit(EAdsType a_eAdsType, bool a_bIsSuccess, CDeviceMsgSender* a_oSender) {
  if (!a_bIsSuccess || !CAdsManager::IsCreated()) return;
  const std::string oResumeID = CPluginInfoTable::Inst().AdmobPluginInfo().m_oResumeAdsID;
  if (a_eAdsType == EAdsType::ADMOB && a_oSender != nullptr) {
    const auto& oTestIDs = CDeviceInfoTable::Inst().DeviceInfo().m_oAndroidAdmobIDList;
    std::string oIDs;
    if (!oTestIDs.empty()) {
      oIDs = "[";
      // Builds a JSON array as text: IDs a and b give ["a","b"]. With no test IDs the text stays
      // empty rather than "[]". It goes into the message as a string value, so dump() escapes its
      // quotes.
      for (std::size_t i = 0; i < oTestIDs.size(); ++i) oIDs += (i ? ",\"" : "\"") + oTestIDs[i] + "\"";
      oIDs += "]";
    }
    nlohmann::json oMsg = {{"ResumeAdsID", oResumeID}, {"AdmobIDs", oIDs}};
    // The lambda copies the type and the ID, because the reply comes after this function has
    // returned.
    a_oSender->Send(CMD_INIT_ADS, oMsg.dump(), [a_eAdsType, oResumeID](const std::string&, const std::string& a_oReply) {
      if (!CAdsManager::IsCreated()) return;
      // The reply is text and either spelling of true counts as success. The flag is read at reply
      // time, so clearing it in the meantime still stops the load.
      if ((a_oReply == "true" || a_oReply == "True") && IsAutoLoadAds && !oResumeID.empty()) {
        CAdsManager::Inst().LoadResumeAds(a_eAdsType);
      }
    });
  }
  if (IsAutoLoadAds) {
    CAdsManager& oAds = CAdsManager::Inst();
    if (oAds.IsEnableRewardAds) oAds.LoadRewardAds(a_eAdsType);
    if (oAds.IsEnableFullscreenAds) oAds.LoadFullscreenAds(a_eAdsType);
  }
}

void CLateSetupSceneManager::OnInitAnalytics(bool a_bIsSuccess) { SendAnalyticsLaunch(a_bIsSuccess); }
void CLateSetupSceneManager::OnInitSocial(bool a_bIsSuccess) { SendSocialLaunch(a_bIsSuccess); }
