// Field lists of the project data assets.
#include "framework/storage/CDeviceInfoTable.h"
#include "framework/storage/CItemInfoTable.h"
#include "framework/storage/CPluginInfoTable.h"
#include "framework/storage/CProjInfoTable.h"

namespace {

// Reads one target's entry into a_stProjInfo. The version sits one object deeper than the id and
// links, so it has a callback of its own.
void ReadProjInfo(CAssetFieldReader& a_oReader, STProjInfo& a_stProjInfo) {
  a_oReader.ReadObject("m_stBuildVersion", [&](CAssetFieldReader& r) {
    r.Read("m_nNumber", a_stProjInfo.m_stBuildVersion.m_nNumber);
    r.Read("m_oVersion", a_stProjInfo.m_stBuildVersion.m_oVersion);
  });
  a_oReader.Read("m_oAppID", a_stProjInfo.m_oAppID);
  a_oReader.Read("m_oStoreURL", a_stProjInfo.m_oStoreURL);
  a_oReader.Read("m_oSupportsMail", a_stProjInfo.m_oSupportsMail);
}

// Both platforms' entries come through here, so a key added here is asked for in the iOS and the
// Android object alike.
void ReadAdmobPluginInfo(CAssetFieldReader& a_oReader, STAdmobPluginInfo& a_stInfo) {
  a_oReader.Read("m_oAppID", a_stInfo.m_oAppID);
  a_oReader.Read("m_oBannerAdsID", a_stInfo.m_oBannerAdsID);
  a_oReader.Read("m_oRewardAdsID", a_stInfo.m_oRewardAdsID);
  a_oReader.Read("m_oFullscreenAdsID", a_stInfo.m_oFullscreenAdsID);
  a_oReader.Read("m_oResumeAdsID", a_stInfo.m_oResumeAdsID);
}

}  // namespace

void CProjInfoTable::LoadFields(CAssetFieldReader& a_oReader) {
  a_oReader.Read("m_oCompanyName", m_oCompanyName);
  a_oReader.Read("m_oServicesURL", m_oServicesURL);
  a_oReader.Read("m_oPrivacyURL", m_oPrivacyURL);
  a_oReader.Read("m_oProjName", m_oProjName);
  a_oReader.Read("m_oProductName", m_oProductName);
  a_oReader.Read("m_oShortProductName", m_oShortProductName);
  // Pairs each asset key with the member it fills; a wrong pairing would load one store's id and
  // link into another's entry.
  std::pair<const char*, STProjInfo*> oTargets[] = {
      {"m_stMacProjInfo", &m_stMacProjInfo},           {"m_stWndsProjInfo", &m_stWndsProjInfo},
      {"m_stiOSProjInfo", &m_stiOSProjInfo},           {"m_stGoogleProjInfo", &m_stGoogleProjInfo},
      {"m_stOneStoreProjInfo", &m_stOneStoreProjInfo}, {"m_stGalaxyStoreProjInfo", &m_stGalaxyStoreProjInfo}};
  for (auto& [pKey, pInfo] : oTargets)
    a_oReader.ReadObject(pKey, [pInfo](CAssetFieldReader& r) { ReadProjInfo(r, *pInfo); });
}

void CDeviceInfoTable::LoadFields(CAssetFieldReader& a_oReader) {
  // The AdMob id lists belong to m_stDeviceInfo and the other ads id lists to m_stDeviceConfig;
  // the member names look alike, so keep the two apart.
  a_oReader.ReadObject("m_stDeviceInfo", [this](CAssetFieldReader& r) {
    r.Read("m_oiOSAdmobIDList", m_stDeviceInfo.m_oiOSAdmobIDList);
    r.Read("m_oAndroidAdmobIDList", m_stDeviceInfo.m_oAndroidAdmobIDList);
  });
  a_oReader.ReadObject("m_stDeviceConfig", [this](CAssetFieldReader& r) {
    r.Read("m_oiOSAdsIDList", m_stDeviceConfig.m_oiOSAdsIDList);
    r.Read("m_oAndroidAdsIDList", m_stDeviceConfig.m_oAndroidAdsIDList);
  });
}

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

void CItemInfoTable::LoadFields(CAssetFieldReader& a_oReader) {
  // The callback receives one list element at a time as stInfo. The sale data is one object
  // deeper, so a second callback captures that element by reference.
  a_oReader.ReadObjectList("m_oItemInfoList", m_oItemInfoList, [](CAssetFieldReader& r, STItemInfo& stInfo) {
    r.Read("m_nPrice", stInfo.m_nPrice);
    r.Read("m_oName", stInfo.m_oName);
    r.Read("m_oDesc", stInfo.m_oDesc);
    r.Read("m_ePriceType", stInfo.m_ePriceType);
    r.ReadObject("m_stSaleItemInfo", [&](CAssetFieldReader& rs) {
      rs.Read("m_nNumItems", stInfo.m_stSaleItemInfo.m_nNumItems);
      rs.Read("m_eItemKinds", stInfo.m_stSaleItemInfo.m_eItemKinds);
    });
  });
}

// Scans the list from the front and compares the kind inside each entry's sale data. When two
// entries sell the same kind, the earlier one is returned. The pointer refers to an element of
// m_oItemInfoList, so it must not be kept across a change to that list.
const STItemInfo* CItemInfoTable::GetItemInfo(EItemKinds a_eItemKinds) const {
  for (auto& stInfo : m_oItemInfoList)
    if (stInfo.m_stSaleItemInfo.m_eItemKinds == a_eItemKinds) return &stInfo;
  // Also the result for an empty list, so callers have to test the pointer before use.
  return nullptr;
}
