/*
 * Keeps date-times as text in a record's string map, with CDateTime converting in both directions.
 * WriteTimeKey and ReadTimeKey must agree on one text format.
 */
#include "framework/storage/CInfoRecordBase.h"

#include "framework/storage/CDateTime.h"
#include "platform/core/Log.h"

std::optional<eng::SystemTime> CInfoRecordBase::ReadTimeKey(const std::string& a_oRecordName,
                                                            const std::string& a_oKey) const {
  const std::string* pText = m_oStringList.Find(a_oKey);
  // An absent or empty text is an ordinary unset time, so it returns before the warning.
  if (pText == nullptr || pText->empty()) return std::nullopt;
  if (auto oTime = CDateTime::ParseDateTimeString(*pText)) return oTime;
  eng::LogWarning(a_oRecordName + ": the text key \"" + a_oKey + "\" holds '" + *pText +
                  "', expected a date-time \"yyyyMMdd HH:mm:ss\"; counted as empty");
  return std::nullopt;
}

void CInfoRecordBase::WriteTimeKey(const std::string& a_oKey, eng::SystemTime a_oTime) {
  SetString(a_oKey, CDateTime::ToDateTimeString(a_oTime));
}
