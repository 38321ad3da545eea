#pragma once
// Display texts by key, filled from CSV text with the columns "ID", "String"
// and "Replace" (an integer; non-zero replaces an existing text). Rows apply in
// order, so without replace the first row of a key wins. GetString of a key
// that is absent returns the key itself. A row whose "Replace" is missing or not
// an integer ends the load with a logged error naming the source and the line;
// rows before it stay. Main thread only.
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/shell/base/CDataSingleton.h"

class CStringTable : public CDataSingleton<CStringTable> {
 public:
  using CStringList = std::unordered_map<std::string, std::string>;

  std::string GetString(const std::string& a_oKey) const;
  void AddString(const std::string& a_oKey, const std::string& a_oString, bool a_bIsReplace = false);
  void RemoveString(const std::string& a_oKey);
  void Reset() { m_oStringList.clear(); }

  // a_oSourceName names the text in error messages.
  const CStringList& LoadStrings(std::string_view a_oCSV, const std::string& a_oSourceName = "CSV text");
  // An absent file loads nothing.
  const CStringList& LoadStringsFromFile(const std::string& a_oFilePath);
  // A text resource by path; an absent resource logs an error and loads nothing.
  const CStringList& LoadStringsFromRes(const std::string& a_oResPath);

  const CStringList& StringList() const { return m_oStringList; }

 private:
  friend class CDataSingleton<CStringTable>;
  CStringTable() = default;

  CStringList m_oStringList;
};
