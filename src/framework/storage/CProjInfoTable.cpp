/*
 * Loads the project facts from the asset in two parts: shared names and links by direct reads,
 * then one nested object per target. A list of key and destination pairs drives the second part,
 * and a single helper reads each target, so the targets share one layout. ProjInfo returns a copy
 * that Awake takes from the Google entry.
 */
#include "framework/storage/CProjInfoTable.h"

namespace {

void ReadProjInfo(CAssetFieldReader& a_oReader, STProjInfo& a_stProjInfo) {
  a_oReader.ReadObject("m_stBuildVersion", [&](CAssetFieldReader& r) {
    r.Read("m_nNumber", a_stProjInfo.m_stBuildVersion.m_nNumber);
    r.Read("m_oVersion", a_stProjInfo.m_stBuildVersion.m_oVersion);
  });
  a_oReader.Read("m_oAppID", a_stProjInfo.m_oAppID);
  a_oReader.Read("m_oStoreURL", a_stProjInfo.m_oStoreURL);
  a_oReader.Read("m_oSupportsMail", a_stProjInfo.m_oSupportsMail);
}

}  // namespace

void CProjInfoTable::LoadFields(CAssetFieldReader& a_oReader) {
  a_oReader.Read("m_oCompanyName", m_oCompanyName);
  a_oReader.Read("m_oServicesURL", m_oServicesURL);
  a_oReader.Read("m_oPrivacyURL", m_oPrivacyURL);
  a_oReader.Read("m_oProjName", m_oProjName);
  a_oReader.Read("m_oProductName", m_oProductName);
  a_oReader.Read("m_oShortProductName", m_oShortProductName);
  // A new target needs a row here as well as a member, or its fields keep their defaults.
  std::pair<const char*, STProjInfo*> oTargets[] = {
      {"m_stMacProjInfo", &m_stMacProjInfo},           {"m_stWndsProjInfo", &m_stWndsProjInfo},
      {"m_stiOSProjInfo", &m_stiOSProjInfo},           {"m_stGoogleProjInfo", &m_stGoogleProjInfo},
      {"m_stOneStoreProjInfo", &m_stOneStoreProjInfo}, {"m_stGalaxyStoreProjInfo", &m_stGalaxyStoreProjInfo}};
  for (auto& [pKey, pInfo] : oTargets)
    a_oReader.ReadObject(pKey, [pInfo](CAssetFieldReader& r) { ReadProjInfo(r, *pInfo); });
}
