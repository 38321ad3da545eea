#pragma once
// Reads the fields of a data asset from its JSON object, field name = key.
// An absent key keeps the member's initial value; a value of the wrong type
// keeps it too and logs an error naming the asset, the key path and the
// expected type. ReportUnknownKeys logs the keys that no Read asked for.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

class CAssetFieldReader {
 public:
  CAssetFieldReader(const nlohmann::json& a_oJson, std::string a_oAssetPath, std::string a_oKeyPrefix = "");

  void Read(std::string_view a_oKey, bool& a_bValue);
  void Read(std::string_view a_oKey, std::int32_t& a_nValue);
  void Read(std::string_view a_oKey, float& a_fValue);
  void Read(std::string_view a_oKey, std::string& a_oValue);
  void Read(std::string_view a_oKey, std::vector<std::string>& a_oValue);

  // Enumerations are stored as their int code.
  template <typename E>
    requires std::is_enum_v<E>
  void Read(std::string_view a_oKey, E& a_eValue) {
    auto nValue = static_cast<std::int32_t>(a_eValue);
    Read(a_oKey, nValue);
    a_eValue = static_cast<E>(nValue);
  }

  // A nested object, read by a_oReadFields(CAssetFieldReader&).
  template <typename F>
  void ReadObject(std::string_view a_oKey, F&& a_oReadFields) {
    const nlohmann::json* pValue = Find(a_oKey, "an object", &nlohmann::json::is_object);
    if (pValue == nullptr) return;
    CAssetFieldReader oReader(*pValue, m_oAssetPath, KeyPath(a_oKey) + ".");
    a_oReadFields(oReader);
    oReader.ReportUnknownKeys();
  }

  // A list of objects; each element is default-constructed, then read.
  template <typename T, typename F>
  void ReadObjectList(std::string_view a_oKey, std::vector<T>& a_oList, F&& a_oReadFields) {
    const nlohmann::json* pValue = Find(a_oKey, "a list", &nlohmann::json::is_array);
    if (pValue == nullptr) return;
    a_oList.clear();
    for (std::size_t i = 0; i < pValue->size(); ++i) {
      std::string oPath = KeyPath(a_oKey) + "[" + std::to_string(i) + "]";
      if (!(*pValue)[i].is_object()) {
        ReportTypeError(oPath, "an object");
        continue;
      }
      T tElement{};
      CAssetFieldReader oReader((*pValue)[i], m_oAssetPath, oPath + ".");
      a_oReadFields(oReader, tElement);
      oReader.ReportUnknownKeys();
      a_oList.push_back(std::move(tElement));
    }
  }

  void ReportUnknownKeys() const;

 private:
  const nlohmann::json* Find(std::string_view a_oKey, const char* a_pExpected,
                             bool (nlohmann::json::*a_pIsType)() const noexcept);
  std::string KeyPath(std::string_view a_oKey) const { return m_oKeyPrefix + std::string(a_oKey); }
  void ReportTypeError(const std::string& a_oKeyPath, const char* a_pExpected) const;

  const nlohmann::json& m_oJson;
  std::string m_oAssetPath;
  std::string m_oKeyPrefix;
  std::unordered_set<std::string> m_oVisitedKeys;
};
