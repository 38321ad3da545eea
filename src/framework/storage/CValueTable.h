#pragma once
// Tuning values by key in four typed maps, filled from CSV text with the
// columns "ID", "Value", "Replace" and "ValueType" (EValueType: 0 bool "True" or
// "False" in any case, 1 int, 2 float, 3 text; rows of other types are ignored).
// Getters return the caller's default for an absent key. A "Replace" or
// "ValueType" that is missing or not an integer, or a "Value" that does not read
// as its type, ends the load with a logged error naming the source and the
// line; rows before it stay. Main thread only.
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/shell/base/CDataSingleton.h"

enum class EValueType : int { NONE = -1, BOOL = 0, INT = 1, FLOAT = 2, STRING = 3, MAX_VALUE = 4 };

class CValueTable : public CDataSingleton<CValueTable> {
 public:
  template <typename V>
  using CList = std::unordered_map<std::string, V>;

  // The four maps in the order bool, int, float, text.
  struct STValueLists {
    const CList<bool>& m_oBoolList;
    const CList<int>& m_oIntList;
    const CList<float>& m_oFloatList;
    const CList<std::string>& m_oStringList;
  };

  bool GetBool(const std::string& a_oKey, bool a_bDefault = false) const;
  int GetInt(const std::string& a_oKey, int a_nDefault = 0) const;
  float GetFloat(const std::string& a_oKey, float a_fDefault = 0.0f) const;
  std::string GetString(const std::string& a_oKey, const std::string& a_oDefault = "") const;

  void AddBool(const std::string& a_oKey, bool a_bValue, bool a_bIsReplace = false);
  void AddInt(const std::string& a_oKey, int a_nValue, bool a_bIsReplace = false);
  void AddFloat(const std::string& a_oKey, float a_fValue, bool a_bIsReplace = false);
  void AddString(const std::string& a_oKey, const std::string& a_oValue, bool a_bIsReplace = false);

  void RemoveBool(const std::string& a_oKey) { m_oBoolList.erase(a_oKey); }
  void RemoveInt(const std::string& a_oKey) { m_oIntList.erase(a_oKey); }
  void RemoveFloat(const std::string& a_oKey) { m_oFloatList.erase(a_oKey); }
  void RemoveString(const std::string& a_oKey) { m_oStringList.erase(a_oKey); }
  void Reset();

  STValueLists LoadValues(std::string_view a_oCSV, const std::string& a_oSourceName = "CSV text");
  STValueLists LoadValuesFromFile(const std::string& a_oFilePath);
  STValueLists LoadValuesFromRes(const std::string& a_oResPath);

  STValueLists ValueLists() const { return {m_oBoolList, m_oIntList, m_oFloatList, m_oStringList}; }

 private:
  friend class CDataSingleton<CValueTable>;
  CValueTable() = default;

  CList<bool> m_oBoolList;
  CList<int> m_oIntList;
  CList<float> m_oFloatList;
  CList<std::string> m_oStringList;
};
