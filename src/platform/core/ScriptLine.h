#pragma once
// Splits one line of a command script into words.
//
// Words are separated by spaces or tabs. A word in double quotes may hold
// spaces; inside quotes \" is a quote and \\ a backslash. A '#' that begins a
// word (outside quotes) starts a comment running to the end of the line, so
// "Item#2" stays one word. A trailing carriage return is ignored. Any thread.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Fills `words` (cleared first); false with `error` for an unterminated quote.
bool SplitScriptLine(std::string_view line, std::vector<std::string>& words, std::string& error);

}  // namespace eng
