/*
 * Fills the table's two nested structs from an asset: each callback gets a reader for its nested
 * object and copies the iOS and Android lists by field name.
 */
#include "framework/storage/CDeviceInfoTable.h"

void CDeviceInfoTable::LoadFields(CAssetFieldReader& a_oReader) {
  a_oReader.ReadObject("m_stDeviceInfo", [this](CAssetFieldReader& r) {
    r.Read("m_oiOSAdmobIDList", m_stDeviceInfo.m_oiOSAdmobIDList);
    r.Read("m_oAndroidAdmobIDList", m_stDeviceInfo.m_oAndroidAdmobIDList);
  });
  a_oReader.ReadObject("m_stDeviceConfig", [this](CAssetFieldReader& r) {
    r.Read("m_oiOSAdsIDList", m_stDeviceConfig.m_oiOSAdsIDList);
    r.Read("m_oAndroidAdsIDList", m_stDeviceConfig.m_oAndroidAdsIDList);
  });
}
