#pragma once
// The framework's CSV dialect for table resources.
//
// Lines and cells are split by eng::csv (CsvSplit.h), as the game's balance
// tables are; the first line names the columns and fewer than two lines give no
// rows. A line whose first cell is empty is skipped. A row maps column i to
// cell i for the columns that have a cell.
//
// Cells keep their own rules, unlike the balance tables' (CSVReader): header
// cells are normalised too, there is no byte order mark to skip, and every cell
// is normalised to a text: quote marks are removed from both ends, each
// backslash-n becomes a line break (the balance tables drop backslashes), then a cell that reads as a 32-bit
// integer becomes its plain decimal text ("007" -> "7", "+5" -> "5") and one
// that reads as a real number its shortest general text with up to 7
// significant digits ("0.50" -> "0.5", "1e8" -> "1E+08"). Numbers use the
// point as decimal mark whatever the locale. Thread-safe (no state).
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct STCSVRow {
  int m_nLine = 0;  // 1-based line number in the text
  std::unordered_map<std::string, std::string> m_oCells;

  // The cell of a column, or nullptr when the row has none.
  const std::string* Find(const std::string& a_oColumn) const {
    auto oItr = m_oCells.find(a_oColumn);
    return oItr == m_oCells.end() ? nullptr : &oItr->second;
  }
};

class CSVParser {
 public:
  static std::vector<STCSVRow> Parse(std::string_view a_oCSV);

  static std::vector<std::string_view> SplitLines(std::string_view a_oCSV);
  static std::vector<std::string_view> SplitCells(std::string_view a_oLine);
  static std::string NormalizeCell(std::string_view a_oCell);

  // Integer and real readings of a text, as the cells use them: blanks around
  // and a leading sign allowed; the real form also takes a point, an exponent
  // and thousands commas in the integral part.
  static std::optional<int> ParseInt(std::string_view a_oText);
  static std::optional<float> ParseFloat(std::string_view a_oText);
  // "True" or "False", any case, blanks around allowed.
  static std::optional<bool> ParseBool(std::string_view a_oText);
  // Shortest general text of a float with up to 7 significant digits.
  static std::string FloatToString(float a_fValue);
};
