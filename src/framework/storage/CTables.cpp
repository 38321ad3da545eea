// The string and value tables.
#include "framework/shell/CFunc.h"
#include "framework/storage/CSVParser.h"
#include "framework/storage/CStringTable.h"
#include "framework/storage/CValueTable.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {

// V is deduced from the list and from the value, so the two must agree exactly; a string literal,
// for instance, does not fit a string list.
template <typename V>
void AddValue(std::unordered_map<std::string, V>& a_oList, const std::string& a_oKey, V a_tValue, bool a_bIsReplace) {
  if (a_bIsReplace) {
    a_oList.insert_or_assign(a_oKey, std::move(a_tValue));
  } else {
    a_oList.try_emplace(a_oKey, std::move(a_tValue));
  }
}

template <typename V>
V GetValue(const std::unordered_map<std::string, V>& a_oList, const std::string& a_oKey, const V& a_tDefault) {
  auto oItr = a_oList.find(a_oKey);
  // Returns a copy, so the result stays valid when the list changes later.
  return oItr == a_oList.end() ? a_tDefault : oItr->second;
}

// Reports a row that ends a load and returns false.
bool RejectRow(const std::string& a_oSourceName, const STCSVRow& a_stRow, const std::string& a_oColumn,
               const char* a_pExpected) {
  const std::string* pCell = a_stRow.Find(a_oColumn);
  eng::LogError(a_oSourceName + " line " + std::to_string(a_stRow.m_nLine) + ": \"" + a_oColumn + "\" " +
                (pCell ? "is '" + *pCell + "'" : std::string("is missing")) + ", expected " + a_pExpected +
                "; the rest of the table is not loaded");
  return false;
}

// The cells "ID" and an integer "Replace"; false (reported) when either is unusable.
bool ReadKeyAndReplace(const std::string& a_oSourceName, const STCSVRow& a_stRow, std::string& a_oKey,
                       bool& a_bIsReplace) {
  const std::string* pKey = a_stRow.Find("ID");
  if (pKey == nullptr) return RejectRow(a_oSourceName, a_stRow, "ID", "a key");
  const std::string* pReplace = a_stRow.Find("Replace");
  // The cell was normalised by Parse, so "1.0" arrives as "1" and passes, while "1.5" and an empty
  // cell do not.
  auto nReplace = pReplace ? CSVParser::ParseInt(*pReplace) : std::nullopt;
  if (!nReplace) return RejectRow(a_oSourceName, a_stRow, "Replace", "an integer");
  a_oKey = *pKey;
  // A negative number also asks for a replacement.
  a_bIsReplace = *nReplace != 0;
  return true;
}

}  // namespace

// --- CStringTable ---------------------------------------------------------------
std::string CStringTable::GetString(const std::string& a_oKey) const { return GetValue(m_oStringList, a_oKey, a_oKey); }

void CStringTable::AddString(const std::string& a_oKey, const std::string& a_oString, bool a_bIsReplace) {
  AddValue(m_oStringList, a_oKey, a_oString, a_bIsReplace);
}

void CStringTable::RemoveString(const std::string& a_oKey) { m_oStringList.erase(a_oKey); }

const CStringTable::CStringList& CStringTable::LoadStrings(std::string_view a_oCSV, const std::string& a_oSourceName) {
  for (const auto& stRow : CSVParser::Parse(a_oCSV)) {
    std::string oKey;
    bool bIsReplace = false;
    if (!ReadKeyAndReplace(a_oSourceName, stRow, oKey, bIsReplace)) break;
    // An empty text is accepted, because the cell exists and pString is set. A text that reads as
    // a number arrives normalised, so "007" is stored as "7".
    const std::string* pString = stRow.Find("String");
    if (pString == nullptr) {
      RejectRow(a_oSourceName, stRow, "String", "a text");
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

// --- CValueTable ------------------------------------------------------------------
bool CValueTable::GetBool(const std::string& a_oKey, bool a_bDefault) const {
  // Each getter searches the list of its own type, so a key added only as an int is not found by
  // GetFloat, which then returns its default.
  return GetValue(m_oBoolList, a_oKey, a_bDefault);
}
int CValueTable::GetInt(const std::string& a_oKey, int a_nDefault) const {
  return GetValue(m_oIntList, a_oKey, a_nDefault);
}
float CValueTable::GetFloat(const std::string& a_oKey, float a_fDefault) const {
  return GetValue(m_oFloatList, a_oKey, a_fDefault);
}
std::string CValueTable::GetString(const std::string& a_oKey, const std::string& a_oDefault) const {
  return GetValue(m_oStringList, a_oKey, a_oDefault);
}

void CValueTable::AddBool(const std::string& a_oKey, bool a_bValue, bool a_bIsReplace) {
  AddValue(m_oBoolList, a_oKey, a_bValue, a_bIsReplace);
}
void CValueTable::AddInt(const std::string& a_oKey, int a_nValue, bool a_bIsReplace) {
  AddValue(m_oIntList, a_oKey, a_nValue, a_bIsReplace);
}
void CValueTable::AddFloat(const std::string& a_oKey, float a_fValue, bool a_bIsReplace) {
  AddValue(m_oFloatList, a_oKey, a_fValue, a_bIsReplace);
}
void CValueTable::AddString(const std::string& a_oKey, const std::string& a_oValue, bool a_bIsReplace) {
  AddValue(m_oStringList, a_oKey, a_oValue, a_bIsReplace);
}

void CValueTable::Reset() {
  m_oBoolList.clear();
  m_oIntList.clear();
  m_oFloatList.clear();
  m_oStringList.clear();
}

// Applies the rows in order, each to the list of its type. The checks run as key and replace flag,
// type, then value, and a failed one ends the load with the earlier rows kept. Since the lists are
// separate, one key may hold a value in several of them, and a replacing row affects just the list
// of its own type.
CValueTable::STValueLists CValueTable::LoadValues(std::string_view a_oCSV, const std::string& a_oSourceName) {
  for (const auto& stRow : CSVParser::Parse(a_oCSV)) {
    std::string oKey;
    bool bIsReplace = false;
    if (!ReadKeyAndReplace(a_oSourceName, stRow, oKey, bIsReplace)) break;
    const std::string* pType = stRow.Find("ValueType");
    auto nType = pType ? CSVParser::ParseInt(*pType) : std::nullopt;
    if (!nType) {
      RejectRow(a_oSourceName, stRow, "ValueType", "an integer");
      break;
    }
    auto eType = static_cast<EValueType>(*nType);
    // An integer that matches none of these types skips the row without a message, even when its
    // value is missing, and the load goes on. A type that is not an integer has already ended it
    // above.
    if (eType != EValueType::BOOL && eType != EValueType::INT && eType != EValueType::FLOAT &&
        eType != EValueType::STRING)
      continue;
    const std::string* pValue = stRow.Find("Value");
    if (pValue == nullptr) {
      RejectRow(a_oSourceName, stRow, "Value", "a value");
      break;
    }
    if (eType == EValueType::BOOL) {
      auto bValue = CSVParser::ParseBool(*pValue);
      if (!bValue) {
        RejectRow(a_oSourceName, stRow, "Value", "True or False");
        break;
      }
      AddBool(oKey, *bValue, bIsReplace);
    } else if (eType == EValueType::INT) {
      // Parse has turned an integer beyond int into float text by now, so "3000000000" arrives as
      // "3E+09" and is refused; "12.0" arrives as "12" and is accepted.
      auto nValue = CSVParser::ParseInt(*pValue);
      if (!nValue) {
        RejectRow(a_oSourceName, stRow, "Value", "a 32-bit integer");
        break;
      }
      AddInt(oKey, *nValue, bIsReplace);
    } else if (eType == EValueType::FLOAT) {
      // Reads text already rounded to 7 significant digits, so "0.123456789" is stored as the
      // float nearest 0.1234568.
      auto fValue = CSVParser::ParseFloat(*pValue);
      if (!fValue) {
        RejectRow(a_oSourceName, stRow, "Value", "a real number");
        break;
      }
      AddFloat(oKey, *fValue, bIsReplace);
    } else {
      AddString(oKey, *pValue, bIsReplace);
    }
  }
  // Completed and broken loads both end here, so the return value does not tell them apart; the
  // log does.
  return ValueLists();
}

CValueTable::STValueLists CValueTable::LoadValuesFromFile(const std::string& a_oFilePath) {
  // The path serves as the source name, so a rejected row is logged with it.
  return LoadValues(CFunc::ReadString(a_oFilePath), a_oFilePath);
}

CValueTable::STValueLists CValueTable::LoadValuesFromRes(const std::string& a_oResPath) {
  auto oText = eng::LoadTextAsset(a_oResPath);
  if (!oText) return ValueLists();
  return LoadValues(*oText, a_oResPath);
}
