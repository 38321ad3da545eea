/*
 * Turns the asset's item list into STItemInfo records and finds one by the kind in its nested sale
 * info.
 */
#include "framework/storage/CItemInfoTable.h"

void CItemInfoTable::LoadFields(CAssetFieldReader& a_oReader) {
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

// Scans in list order. The returned pointer aims into m_oItemInfoList, so changing that list can
// invalidate it.
const STItemInfo* CItemInfoTable::GetItemInfo(EItemKinds a_eItemKinds) const {
  for (auto& stInfo : m_oItemInfoList)
    if (stInfo.m_stSaleItemInfo.m_eItemKinds == a_eItemKinds) return &stInfo;
  return nullptr;
}
