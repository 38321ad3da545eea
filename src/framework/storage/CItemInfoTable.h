#pragma once
// The item records of the game's shop, looked up by item kind.
#include <string>
#include <vector>

#include "framework/shell/base/CScriptableObj.h"
#include "framework/storage/EItemKinds.h"

enum class EPriceType : int { NONE = -1, GOODS = 0, PURCHASE = 1, MAX_VALUE = 2 };

struct STSaleItemInfo {
  int m_nNumItems = 0;
  EItemKinds m_eItemKinds = EItemKinds::NONE;
};

struct STItemInfo {
  int m_nPrice = 0;
  std::string m_oName;
  std::string m_oDesc;
  EPriceType m_ePriceType = EPriceType::NONE;
  STSaleItemInfo m_stSaleItemInfo;
};

class CItemInfoTable : public CScriptableObj<CItemInfoTable> {
 public:
  static constexpr const char* DEF_FILE_PATH = "Scriptables/Global/G_ItemInfoTable";

  // The first record whose item kind matches, or nullptr.
  const STItemInfo* GetItemInfo(EItemKinds a_eItemKinds) const;

  std::vector<STItemInfo> m_oItemInfoList;

 protected:
  void LoadFields(CAssetFieldReader& a_oReader) override;

 private:
  friend class CScriptableObj<CItemInfoTable>;
  CItemInfoTable() = default;
};
