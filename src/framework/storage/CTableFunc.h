#pragma once
// Steps shared by the string and the value tables: keyed insert and lookup, and
// reading the "ID" and "Replace" cells of a row.
#include <string>
#include <unordered_map>

#include "framework/storage/CSVParser.h"

class CTableFunc {
 public:
  template <typename V>
  static void AddValue(std::unordered_map<std::string, V>& a_oList, const std::string& a_oKey, V a_tValue,
                       bool a_bIsReplace) {
    if (a_bIsReplace) {
      a_oList.insert_or_assign(a_oKey, std::move(a_tValue));
    } else {
      a_oList.try_emplace(a_oKey, std::move(a_tValue));
    }
  }

  template <typename V>
  static V GetValue(const std::unordered_map<std::string, V>& a_oList, const std::string& a_oKey,
                    const V& a_tDefault) {
    auto oItr = a_oList.find(a_oKey);
    return oItr == a_oList.end() ? a_tDefault : oItr->second;
  }

  // Reports a row that ends a load and returns false.
  static bool RejectRow(const std::string& a_oSourceName, const STCSVRow& a_stRow, const std::string& a_oColumn,
                        const char* a_pExpected);
  // The cells "ID" and an integer "Replace"; false (reported) when either is unusable.
  static bool ReadKeyAndReplace(const std::string& a_oSourceName, const STCSVRow& a_stRow, std::string& a_oKey,
                                bool& a_bIsReplace);
};
