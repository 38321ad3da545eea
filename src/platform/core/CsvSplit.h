#pragma once
// The one line and cell splitter of comma-separated tables (the game's
// balance tables and the framework's string and value tables). What a cell's
// text means is each reader's own business.
//
// Lines end at "\r\n", "\n\r", "\n" or "\r" (each pair is one break; an empty
// piece is an empty line, and the text after the last break is a line too).
// A line splits at every comma followed by an even number of double quotes up
// to the end of the line, that is at commas outside quotes; quotes stay in the
// cells.
#include <string_view>
#include <vector>

namespace eng::csv {

std::vector<std::string_view> SplitLines(std::string_view text);
std::vector<std::string_view> SplitCells(std::string_view line);

}  // namespace eng::csv
