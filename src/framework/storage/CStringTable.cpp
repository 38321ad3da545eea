/*
 * Fills the key-to-text map from CSV and answers lookups in it. The file and resource loaders
 * fetch a text and hand it to LoadStrings, which parses the whole of it first and then applies the
 * rows through AddString. Loads add to what the map already holds, and each returns a reference to
 * that live map, so later changes show through it.
 */
#include "framework/storage/CStringTable.h"

#include "framework/shell/CFunc.h"
#include "framework/storage/CSVParser.h"
#include "framework/storage/CTableFunc.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

// The key doubles as the default. A stored empty text is returned as empty, not as the key.
std::string CStringTable::GetString(const std::string& a_oKey) const { return CTableFunc::GetValue(m_oStringList, a_oKey, a_oKey); }

void CStringTable::AddString(const std::string& a_oKey, const std::string& a_oString, bool a_bIsReplace) {
  CTableFunc::AddValue(m_oStringList, a_oKey, a_oString, a_bIsReplace);
}

void CStringTable::RemoveString(const std::string& a_oKey) { m_oStringList.erase(a_oKey); }

const CStringTable::CStringList& CStringTable::LoadStrings(std::string_view a_oCSV, const std::string& a_oSourceName) {
  for (const auto& stRow : CSVParser::Parse(a_oCSV)) {
    std::string oKey;
    bool bIsReplace = false;
    if (!CTableFunc::ReadKeyAndReplace(a_oSourceName, stRow, oKey, bIsReplace)) break;
    const std::string* pString = stRow.Find("String");
    if (pString == nullptr) {
      CTableFunc::RejectRow(a_oSourceName, stRow, "String", "a text");
      break;
    }
    AddString(oKey, *pString, bIsReplace);
  }
  return m_oStringList;
}

const CStringTable::CStringList& CStringTable::LoadStringsFromFile(const std::string& a_oFilePath) {
  return LoadStrings(CFunc::ReadString(a_oFilePath), a_oFilePath);
}

const CStringTable::CStringList& CStringTable::LoadStringsFromRes(const std::string& a_oResPath) {
  auto oText = eng::LoadTextAsset(a_oResPath);
  if (!oText) return m_oStringList;
  return LoadStrings(*oText, a_oResPath);
}
