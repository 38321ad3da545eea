#include "platform/core/CsvSplit.h"

namespace eng::csv {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0, i = 0, n = text.size();
  while (i < n) {
    char c = text[i];
    if (c != '\n' && c != '\r') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    char other = c == '\n' ? '\r' : '\n';
    i += (i + 1 < n && text[i + 1] == other) ? 2 : 1;
    start = i;
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> SplitCells(std::string_view line) {
  // A comma splits when an even number of quotes follows it, so walk backwards
  // counting quotes; the cells come out last first.
  std::vector<std::string_view> cells;
  bool evenQuotesAfter = true;
  std::size_t end = line.size();
  for (std::size_t i = line.size(); i-- > 0;) {
    char c = line[i];
    if (c == '"') {
      evenQuotesAfter = !evenQuotesAfter;
    } else if (c == ',' && evenQuotesAfter) {
      cells.push_back(line.substr(i + 1, end - i - 1));
      end = i;
    }
  }
  cells.push_back(line.substr(0, end));
  return {cells.rbegin(), cells.rend()};
}

}  // namespace eng::csv
