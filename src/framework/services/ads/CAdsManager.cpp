#include "framework/services/ads/CAdsManager.h"

#include "framework/shell/CDeviceMsgSender.h"

const char* ToString(EAdsType a_eAdsType) { return a_eAdsType == EAdsType::ADMOB ? "ADMOB" : "NONE"; }

CAdsManager::CAdsManager() = default;
CAdsManager::~CAdsManager() = default;

void CAdsManager::Awake() { CSingleton<CAdsManager>::Awake(); }
void CAdsManager::OnDestroy() { CSingleton<CAdsManager>::OnDestroy(); }
void CAdsManager::OnApplicationPause(bool) {}
void CAdsManager::OnLateUpdate(float) {}

void CAdsManager::Init(const STParams& a_stParams, CInitCallback a_oCallback) {
  m_stParams = a_stParams;
  if (a_oCallback) a_oCallback(this, EAdsType::NONE, false);
}

bool CAdsManager::IsInitAds(EAdsType) const { return false; }
bool CAdsManager::IsLoadBannerAds(EAdsType) const { return false; }
bool CAdsManager::IsLoadRewardAds(EAdsType) const { return false; }
bool CAdsManager::IsLoadFullscreenAds(EAdsType) const { return false; }
bool CAdsManager::IsLoadResumeAds(EAdsType) const { return false; }
void CAdsManager::LoadBannerAds(EAdsType) {}
void CAdsManager::LoadRewardAds(EAdsType) {}
void CAdsManager::LoadFullscreenAds(EAdsType) {}
void CAdsManager::LoadResumeAds(EAdsType) {}
void CAdsManager::ShowBannerAds(EAdsType, CResultCallback a_oCallback) {
  if (a_oCallback) a_oCallback(this, false);
}
void CAdsManager::ShowRewardAds(EAdsType, CRewardCallback a_oRewardCallback, CCloseCallback) {
  if (a_oRewardCallback) a_oRewardCallback(this, STAdsRewardItem{}, false);
}
void CAdsManager::ShowFullscreenAds(EAdsType, CResultCallback a_oCallback, CCloseCallback) {
  if (a_oCallback) a_oCallback(this, false);
}
void CAdsManager::ShowResumeAds(EAdsType, CResultCallback a_oCallback, CCloseCallback) {
  if (a_oCallback) a_oCallback(this, false);
}
void CAdsManager::CloseBannerAds(EAdsType, bool) {}
float CAdsManager::CanvasBannerHeight(float a_fPixelHeight, float, float) { return a_fPixelHeight; }
void CAdsManager::SetDeviceMsgSender(std::shared_ptr<CDeviceMsgSender> a_oSender) {
  m_oDeviceMsgSender = std::move(a_oSender);
}
