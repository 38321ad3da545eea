/*
 * Validates the "ID" and "Replace" cells of a row and logs the reason when one is unusable,
 * leaving it to the caller to stop its load on false.
 */
#include "framework/storage/CTableFunc.h"

#include "platform/core/Log.h"

bool CTableFunc::RejectRow(const std::string& a_oSourceName, const STCSVRow& a_stRow, const std::string& a_oColumn,
                           const char* a_pExpected) {
  const std::string* pCell = a_stRow.Find(a_oColumn);
  eng::LogError(a_oSourceName + " line " + std::to_string(a_stRow.m_nLine) + ": \"" + a_oColumn + "\" " +
                (pCell ? "is '" + *pCell + "'" : std::string("is missing")) + ", expected " + a_pExpected +
                "; the rest of the table is not loaded");
  return false;
}

bool CTableFunc::ReadKeyAndReplace(const std::string& a_oSourceName, const STCSVRow& a_stRow, std::string& a_oKey,
                                   bool& a_bIsReplace) {
  const std::string* pKey = a_stRow.Find("ID");
  if (pKey == nullptr) return RejectRow(a_oSourceName, a_stRow, "ID", "a key");
  const std::string* pReplace = a_stRow.Find("Replace");
  // An empty "Replace" cell is rejected like a missing one, since ParseInt gives nothing for it.
  auto nReplace = pReplace ? CSVParser::ParseInt(*pReplace) : std::nullopt;
  if (!nReplace) return RejectRow(a_oSourceName, a_stRow, "Replace", "an integer");
  // Written only after both checks pass, so a rejected row leaves the caller's variables
  // untouched.
  a_oKey = *pKey;
  a_bIsReplace = *nReplace != 0;
  return true;
}
