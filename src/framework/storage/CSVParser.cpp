/*
 * Turns CSV text into rows of normalised cells keyed by column name. Parse takes lines and cells
 * from eng::csv, and NormalizeCell tries ParseInt first and ParseFloat second, keeping the text
 * when both decline. The table loaders later call the same parse functions on the normalised
 * texts, so a change to what counts as a number alters both the stored text and the typed values.
 */
#include "framework/storage/CSVParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/CsvSplit.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view TrimBlanks(std::string_view a_oText) {
  while (!a_oText.empty() && IsBlank(a_oText.front())) a_oText.remove_prefix(1);
  while (!a_oText.empty() && IsBlank(a_oText.back())) a_oText.remove_suffix(1);
  return a_oText;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::string_view> CSVParser::SplitLines(std::string_view a_oCSV) { return eng::csv::SplitLines(a_oCSV); }

std::vector<std::string_view> CSVParser::SplitCells(std::string_view a_oLine) { return eng::csv::SplitCells(a_oLine); }

std::optional<int> CSVParser::ParseInt(std::string_view a_oText) {
  a_oText = TrimBlanks(a_oText);
  bool bIsNegative = false;
  if (!a_oText.empty() && (a_oText.front() == '+' || a_oText.front() == '-')) {
    bIsNegative = a_oText.front() == '-';
    a_oText.remove_prefix(1);
  }
  if (a_oText.empty()) return std::nullopt;
  long long nValue = 0;
  for (char c : a_oText) {
    if (!IsDigit(c)) return std::nullopt;
    nValue = nValue * 10 + (c - '0');
    // Checked after every digit, so the sum cannot overflow however long the text is. The limit is
    // one above the largest int to let -2147483648 through; a positive 2147483648 is turned down
    // after the sign is applied.
    if (nValue > 2147483648LL) return std::nullopt;
  }
  if (bIsNegative) nValue = -nValue;
  if (nValue > 2147483647LL) return std::nullopt;
  return static_cast<int>(nValue);
}

// Rebuilds the text in oNumber in the form std::from_chars accepts, dropping a leading plus and
// the commas, and requires the whole text to be used up. "+1,234.5" becomes "1234.5", while "1.5x"
// gives nothing.
std::optional<float> CSVParser::ParseFloat(std::string_view a_oText) {
  a_oText = TrimBlanks(a_oText);
  std::string oNumber;
  oNumber.reserve(a_oText.size());
  std::size_t i = 0;
  if (i < a_oText.size() && (a_oText[i] == '+' || a_oText[i] == '-')) {
    if (a_oText[i] == '-') oNumber.push_back('-');
    ++i;
  }
  std::size_t nDigits = 0;
  // A comma counts only after a digit and its spacing is not checked, so "1,2" reads as 12 and
  // ",5" is refused.
  for (; i < a_oText.size() && (IsDigit(a_oText[i]) || (a_oText[i] == ',' && nDigits > 0)); ++i) {
    if (a_oText[i] == ',') continue;
    oNumber.push_back(a_oText[i]);
    ++nDigits;
  }
  if (i < a_oText.size() && a_oText[i] == '.') {
    oNumber.push_back('.');
    for (++i; i < a_oText.size() && IsDigit(a_oText[i]); ++i) {
      oNumber.push_back(a_oText[i]);
      ++nDigits;
    }
  }
  if (nDigits == 0) return std::nullopt;
  if (i < a_oText.size() && (a_oText[i] == 'e' || a_oText[i] == 'E')) {
    oNumber.push_back('e');
    ++i;
    if (i < a_oText.size() && (a_oText[i] == '+' || a_oText[i] == '-')) oNumber.push_back(a_oText[i++]);
    std::size_t nExponentDigits = 0;
    for (; i < a_oText.size() && IsDigit(a_oText[i]); ++i, ++nExponentDigits) oNumber.push_back(a_oText[i]);
    if (nExponentDigits == 0) return std::nullopt;
  }
  if (i != a_oText.size()) return std::nullopt;
  float fValue = 0.0f;
  auto stResult = std::from_chars(oNumber.data(), oNumber.data() + oNumber.size(), fValue);
  // A value beyond the range of float, such as "1e99", ends here with an error code.
  if (stResult.ec != std::errc() || stResult.ptr != oNumber.data() + oNumber.size()) return std::nullopt;
  return fValue;
}

std::optional<bool> CSVParser::ParseBool(std::string_view a_oText) {
  a_oText = TrimBlanks(a_oText);
  auto oEquals = [&](std::string_view a_oWord) {
    if (a_oText.size() != a_oWord.size()) return false;
    for (std::size_t i = 0; i < a_oWord.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a_oText[i])) != a_oWord[i]) return false;
    return true;
  };
  if (oEquals("true")) return true;
  if (oEquals("false")) return false;
  return std::nullopt;
}

std::string CSVParser::FloatToString(float a_fValue) {
  char szBuffer[48];
  // At most 13 characters come out, as in "-1.234568E+10", so the text always fits the buffer.
  int nLength = std::snprintf(szBuffer, sizeof(szBuffer), "%.7G", static_cast<double>(a_fValue));
  return std::string(szBuffer, static_cast<std::size_t>(nLength));
}

std::string CSVParser::NormalizeCell(std::string_view a_oCell) {
  while (!a_oCell.empty() && a_oCell.front() == '"') a_oCell.remove_prefix(1);
  while (!a_oCell.empty() && a_oCell.back() == '"') a_oCell.remove_suffix(1);
  std::string oCell;
  oCell.reserve(a_oCell.size());
  for (std::size_t i = 0; i < a_oCell.size(); ++i) {
    if (a_oCell[i] == '\\' && i + 1 < a_oCell.size() && a_oCell[i + 1] == 'n') {
      oCell.push_back('\n');
      ++i;
    } else {
      oCell.push_back(a_oCell[i]);
    }
  }
  // The integer reading comes first because a float would lose digits: "16777217" stays as it is
  // here but would come back as "1.677722E+07". An integer too large for int falls through to the
  // float, so "3000000000" becomes "3E+09".
  if (auto nValue = ParseInt(oCell)) return std::to_string(*nValue);
  if (auto fValue = ParseFloat(oCell)) return FloatToString(*fValue);
  return oCell;
}

std::vector<STCSVRow> CSVParser::Parse(std::string_view a_oCSV) {
  std::vector<STCSVRow> oRows;
  auto oLines = SplitLines(a_oCSV);
  if (oLines.size() < 2) return oRows;
  std::vector<std::string> oColumns;
  for (auto oCell : SplitCells(oLines[0])) oColumns.push_back(NormalizeCell(oCell));
  oRows.reserve(oLines.size() - 1);
  for (std::size_t i = 1; i < oLines.size(); ++i) {
    auto oCells = SplitCells(oLines[i]);
    if (oCells[0].empty()) continue;
    STCSVRow stRow;
    stRow.m_nLine = static_cast<int>(i + 1);
    std::size_t nCount = std::min(oColumns.size(), oCells.size());
    stRow.m_oCells.reserve(nCount);
    // Columns past the last cell get no entry, which Find reports as nullptr. With a repeated
    // column name the rightmost cell wins.
    for (std::size_t j = 0; j < nCount; ++j) stRow.m_oCells[oColumns[j]] = NormalizeCell(oCells[j]);
    oRows.push_back(std::move(stRow));
  }
  return oRows;
}
