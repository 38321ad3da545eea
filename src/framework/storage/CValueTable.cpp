/*
 * Fills four maps, one per value type, from CSV rows and answers lookups by key. The file and
 * resource loaders fetch text and pass it to LoadValues, which sends each row through the Add
 * method of its type. The maps are separate, so one key can hold both an int and a text. Loads add
 * to what is already there until Reset is called.
 */
#include "framework/storage/CValueTable.h"

#include "framework/shell/CFunc.h"
#include "framework/storage/CSVParser.h"
#include "framework/storage/CTableFunc.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

bool CValueTable::GetBool(const std::string& a_oKey, bool a_bDefault) const {
  return CTableFunc::GetValue(m_oBoolList, a_oKey, a_bDefault);
}
int CValueTable::GetInt(const std::string& a_oKey, int a_nDefault) const {
  return CTableFunc::GetValue(m_oIntList, a_oKey, a_nDefault);
}
float CValueTable::GetFloat(const std::string& a_oKey, float a_fDefault) const {
  return CTableFunc::GetValue(m_oFloatList, a_oKey, a_fDefault);
}
std::string CValueTable::GetString(const std::string& a_oKey, const std::string& a_oDefault) const {
  return CTableFunc::GetValue(m_oStringList, a_oKey, a_oDefault);
}

void CValueTable::AddBool(const std::string& a_oKey, bool a_bValue, bool a_bIsReplace) {
  CTableFunc::AddValue(m_oBoolList, a_oKey, a_bValue, a_bIsReplace);
}
void CValueTable::AddInt(const std::string& a_oKey, int a_nValue, bool a_bIsReplace) {
  CTableFunc::AddValue(m_oIntList, a_oKey, a_nValue, a_bIsReplace);
}
void CValueTable::AddFloat(const std::string& a_oKey, float a_fValue, bool a_bIsReplace) {
  CTableFunc::AddValue(m_oFloatList, a_oKey, a_fValue, a_bIsReplace);
}
void CValueTable::AddString(const std::string& a_oKey, const std::string& a_oValue, bool a_bIsReplace) {
  CTableFunc::AddValue(m_oStringList, a_oKey, a_oValue, a_bIsReplace);
}

// Lists returned by earlier loads refer to these same maps, so they turn empty as well.
void CValueTable::Reset() {
  m_oBoolList.clear();
  m_oIntList.clear();
  m_oFloatList.clear();
  m_oStringList.clear();
}

// The result covers the whole table, including entries from earlier loads, and has the same form
// after a stopped load, so the log is the only sign of a bad row.
CValueTable::STValueLists CValueTable::LoadValues(std::string_view a_oCSV, const std::string& a_oSourceName) {
  for (const auto& stRow : CSVParser::Parse(a_oCSV)) {
    std::string oKey;
    bool bIsReplace = false;
    if (!CTableFunc::ReadKeyAndReplace(a_oSourceName, stRow, oKey, bIsReplace)) break;
    const std::string* pType = stRow.Find("ValueType");
    // A missing column and a text that is no integer both leave this empty and share one error.
    auto nType = pType ? CSVParser::ParseInt(*pType) : std::nullopt;
    if (!nType) {
      CTableFunc::RejectRow(a_oSourceName, stRow, "ValueType", "an integer");
      break;
    }
    auto eType = static_cast<EValueType>(*nType);
    // Checked before "Value" is looked up, so a row of type 7 may lack a value without ending the
    // load.
    if (eType != EValueType::BOOL && eType != EValueType::INT && eType != EValueType::FLOAT &&
        eType != EValueType::STRING)
      continue;
    const std::string* pValue = stRow.Find("Value");
    if (pValue == nullptr) {
      CTableFunc::RejectRow(a_oSourceName, stRow, "Value", "a value");
      break;
    }
    if (eType == EValueType::BOOL) {
      auto bValue = CSVParser::ParseBool(*pValue);
      if (!bValue) {
        CTableFunc::RejectRow(a_oSourceName, stRow, "Value", "True or False");
        break;
      }
      AddBool(oKey, *bValue, bIsReplace);
    } else if (eType == EValueType::INT) {
      auto nValue = CSVParser::ParseInt(*pValue);
      if (!nValue) {
        CTableFunc::RejectRow(a_oSourceName, stRow, "Value", "a 32-bit integer");
        break;
      }
      AddInt(oKey, *nValue, bIsReplace);
    } else if (eType == EValueType::FLOAT) {
      auto fValue = CSVParser::ParseFloat(*pValue);
      if (!fValue) {
        CTableFunc::RejectRow(a_oSourceName, stRow, "Value", "a real number");
        break;
      }
      AddFloat(oKey, *fValue, bIsReplace);
    } else {
      // Text needs no parsing, so a text row fails at this stage only when it has no "Value"
      // column.
      AddString(oKey, *pValue, bIsReplace);
    }
  }
  return ValueLists();
}

CValueTable::STValueLists CValueTable::LoadValuesFromFile(const std::string& a_oFilePath) {
  return LoadValues(CFunc::ReadString(a_oFilePath), a_oFilePath);
}

CValueTable::STValueLists CValueTable::LoadValuesFromRes(const std::string& a_oResPath) {
  auto oText = eng::LoadTextAsset(a_oResPath);
  // Without the resource nothing changes, and the caller gets the lists as they stand.
  if (!oText) return ValueLists();
  return LoadValues(*oText, a_oResPath);
}
