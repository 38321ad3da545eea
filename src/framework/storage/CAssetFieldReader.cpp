/*
 * Copies typed fields out of one JSON object into variables that already hold their defaults. The
 * Read overloads go through Find, which notes the key, looks it up and checks its type; a variable
 * is written only after its checks pass. ReportUnknownKeys compares the object's keys with those
 * noted, so it belongs after the last Read. The reader keeps a reference to the JSON, which must
 * outlive it.
 */
#include "framework/storage/CAssetFieldReader.h"

#include <cmath>
#include <limits>

#include "platform/core/Log.h"

CAssetFieldReader::CAssetFieldReader(const nlohmann::json& a_oJson, std::string a_oAssetPath, std::string a_oKeyPrefix)
    : m_oJson(a_oJson), m_oAssetPath(std::move(a_oAssetPath)), m_oKeyPrefix(std::move(a_oKeyPrefix)) {}

void CAssetFieldReader::ReportTypeError(const std::string& a_oKeyPath, const char* a_pExpected) const {
  eng::LogError(m_oAssetPath + ": \"" + a_oKeyPath + "\" should be " + a_pExpected + "; the default is kept");
}

const nlohmann::json* CAssetFieldReader::Find(std::string_view a_oKey, const char* a_pExpected,
                                              bool (nlohmann::json::*a_pIsType)() const noexcept) {
  std::string oKey(a_oKey);
  // Noted before the lookup and the type check, so a key with a wrong type is reported once as
  // such and not again as unknown.
  m_oVisitedKeys.insert(oKey);
  auto oItr = m_oJson.find(oKey);
  if (oItr == m_oJson.end()) return nullptr;
  if (!((*oItr).*a_pIsType)()) {
    ReportTypeError(KeyPath(a_oKey), a_pExpected);
    return nullptr;
  }
  // Points into the JSON held by the caller; nothing is copied here.
  return &*oItr;
}

void CAssetFieldReader::Read(std::string_view a_oKey, bool& a_bValue) {
  if (auto* pValue = Find(a_oKey, "true or false", &nlohmann::json::is_boolean)) a_bValue = pValue->get<bool>();
}

void CAssetFieldReader::Read(std::string_view a_oKey, std::int32_t& a_nValue) {
  auto* pValue = Find(a_oKey, "a 32-bit integer", &nlohmann::json::is_number_integer);
  if (pValue == nullptr) return;
  auto nValue = pValue->get<std::int64_t>();
  // Values above the signed 64-bit range need this unsigned check: 18446744073709551615 converts
  // to -1 in nValue and would pass the range test below.
  if (pValue->is_number_unsigned() && pValue->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()) {
    ReportTypeError(KeyPath(a_oKey), "a 32-bit integer");
    return;
  }
  if (nValue < std::numeric_limits<std::int32_t>::min() || nValue > std::numeric_limits<std::int32_t>::max()) {
    ReportTypeError(KeyPath(a_oKey), "a 32-bit integer");
    return;
  }
  a_nValue = static_cast<std::int32_t>(nValue);
}

void CAssetFieldReader::Read(std::string_view a_oKey, float& a_fValue) {
  if (auto* pValue = Find(a_oKey, "a number", &nlohmann::json::is_number))
    a_fValue = static_cast<float>(pValue->get<double>());
}

void CAssetFieldReader::Read(std::string_view a_oKey, std::string& a_oValue) {
  if (auto* pValue = Find(a_oKey, "a text", &nlohmann::json::is_string)) a_oValue = pValue->get<std::string>();
}

void CAssetFieldReader::Read(std::string_view a_oKey, std::vector<std::string>& a_oValue) {
  auto* pValue = Find(a_oKey, "a list of texts", &nlohmann::json::is_array);
  if (pValue == nullptr) return;
  // Checks the whole list before assigning, so one wrong element leaves a_oValue untouched; get
  // would throw on a non-text element.
  for (auto& oElement : *pValue) {
    if (!oElement.is_string()) {
      ReportTypeError(KeyPath(a_oKey), "a list of texts");
      return;
    }
  }
  a_oValue = pValue->get<std::vector<std::string>>();
}

void CAssetFieldReader::ReportUnknownKeys() const {
  // Iterators have a key() only for objects; for other JSON types it throws.
  if (!m_oJson.is_object()) return;
  for (auto oItr = m_oJson.begin(); oItr != m_oJson.end(); ++oItr)
    if (!m_oVisitedKeys.contains(oItr.key()))
      eng::LogError(m_oAssetPath + ": unknown key \"" + m_oKeyPrefix + oItr.key() + "\" is ignored");
}
