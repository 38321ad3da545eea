/*
 * Fills the plugin table from its asset. Plain values are read directly, while the iOS and Android
 * AdMob entries are nested objects that pass through one helper, so both platforms use the same
 * keys. The pair served by AdmobPluginInfo and FlurryAPIKey is not read here, since Awake copies
 * it from the Android fields.
 */
#include "framework/storage/CPluginInfoTable.h"

namespace {

void ReadAdmobPluginInfo(CAssetFieldReader& a_oReader, STAdmobPluginInfo& a_stInfo) {
  a_oReader.Read("m_oAppID", a_stInfo.m_oAppID);
  a_oReader.Read("m_oBannerAdsID", a_stInfo.m_oBannerAdsID);
  a_oReader.Read("m_oRewardAdsID", a_stInfo.m_oRewardAdsID);
  a_oReader.Read("m_oFullscreenAdsID", a_stInfo.m_oFullscreenAdsID);
  a_oReader.Read("m_oResumeAdsID", a_stInfo.m_oResumeAdsID);
}

}  // namespace

void CPluginInfoTable::LoadFields(CAssetFieldReader& a_oReader) {
  a_oReader.Read("m_eDefAdsType", m_eDefAdsType);
  a_oReader.Read("m_eBannerAdsPos", m_eBannerAdsPos);
  a_oReader.ReadObject("m_stiOSAdmobPluginInfo",
                       [this](CAssetFieldReader& r) { ReadAdmobPluginInfo(r, m_stiOSAdmobPluginInfo); });
  a_oReader.ReadObject("m_stAndroidAdmobPluginInfo",
                       [this](CAssetFieldReader& r) { ReadAdmobPluginInfo(r, m_stAndroidAdmobPluginInfo); });
  a_oReader.Read("m_oiOSFlurryAPIKey", m_oiOSFlurryAPIKey);
  a_oReader.Read("m_oAndroidFlurryAPIKey", m_oAndroidFlurryAPIKey);
}
