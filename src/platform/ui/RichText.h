#pragma once
// Rich-text markup of UI labels: <color=#RRGGBB>, <color=#RRGGBBAA> (also #RGB,
// #RGBA, quoted values and the usual colour names), <b> and <i>, each closed by
// its own </color>, </b>, </i>. Tags nest. A tag that is malformed, unknown or
// closes nothing stays in the text as it is written.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/UiColor.h"

namespace eng {

struct TextStyle {
  Color color = Color::White();
  bool hasColor = false;  // set by a colour tag; otherwise the label's colour applies
  bool bold = false;
  bool italic = false;
};

// Text without its tags and the style of each remaining code point.
struct StyledText {
  std::u32string text;
  std::vector<TextStyle> styles;           // styles[0] is the base style
  std::vector<std::uint16_t> styleOfChar;  // one per code point of `text`
};

// With `richText` false the input is taken literally in the base style.
StyledText ParseRichText(std::u32string_view input, bool richText = true);

}  // namespace eng
