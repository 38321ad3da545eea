/*
 * Scans the line once, left to right, building each word from bare and quoted stretches.
 */
#include "platform/core/ScriptLine.h"

namespace eng {

bool SplitScriptLine(std::string_view line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == n || line[i] == '#') break;
    std::string word;
    // Quotes may open mid-word and do not end it: a"b c"d gives the one word ab cd, and "" gives
    // an empty word.
    while (i < n && line[i] != ' ' && line[i] != '\t') {
      if (line[i] != '"') {
        word += line[i++];
        continue;
      }
      ++i;
      bool closed = false;
      while (i < n) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        word += c;
      }
      // On failure `words` still holds the words completed before this one.
      if (!closed) {
        error = "unterminated quote";
        return false;
      }
    }
    words.push_back(std::move(word));
  }
  return true;
}

}  // namespace eng
