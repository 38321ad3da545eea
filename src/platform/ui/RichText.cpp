/*
 * Turns label markup into plain text plus a table of styles, with an index into that table for
 * each character kept. The parser walks the input once: a tag it understands changes the open
 * colours or the bold and italic counts, and restyle then picks the table entry for the characters
 * that follow. A '<' that starts no usable tag is copied as text, and scanning goes on with the
 * next character.
 */
#include "platform/ui/RichText.h"

#include <string>

#include "platform/ui/FontLibrary.h"

namespace eng {
namespace {

constexpr std::size_t kMaxTagLength = 64;

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

StyledText ParseRichText(std::u32string_view input, bool richText) {
  StyledText out;
  out.styles.push_back(TextStyle{});
  out.text.reserve(input.size());
  out.styleOfChar.reserve(input.size());
  std::vector<Color> colors;
  // Counts rather than flags, so that nested tags close one level at a time: after two opening b
  // tags and one closing one, text is still bold.
  int bold = 0;
  int italic = 0;
  std::uint16_t current = 0;

  // Reuses an equal entry, so alternating styles do not grow the table. Once the 16-bit index
  // range is used up, the previous index stays in force.
  auto restyle = [&] {
    TextStyle s{colors.empty() ? Color::White() : colors.back(), !colors.empty(), bold > 0, italic > 0};
    for (std::size_t i = 0; i < out.styles.size(); ++i) {
      const TextStyle& o = out.styles[i];
      if (o.color == s.color && o.hasColor == s.hasColor && o.bold == s.bold && o.italic == s.italic) {
        current = static_cast<std::uint16_t>(i);
        return;
      }
    }
    if (out.styles.size() < 0xFFFF) {
      out.styles.push_back(s);
      current = static_cast<std::uint16_t>(out.styles.size() - 1);
    }
  };

  // True when the tag between '<' and '>' was understood (and applied).
  auto applyTag = [&](std::u32string_view tag32) {
    // Narrowing to char below loses nothing only for ASCII, so other characters rule the tag out.
    for (char32_t c : tag32)
      if (c >= 0x80) return false;
    std::string tag(tag32.begin(), tag32.end());
    std::string_view t(tag);
    if (t == "b") {
      ++bold;
    } else if (t == "/b") {
      if (bold == 0) return false;
      --bold;
    } else if (t == "i") {
      ++italic;
    } else if (t == "/i") {
      if (italic == 0) return false;
      --italic;
    } else if (t.rfind("color=", 0) == 0) {
      auto c = ParseUiColor(Unquote(t.substr(6)));
      if (!c) return false;
      colors.push_back(*c);
    } else if (t == "/color") {
      if (colors.empty()) return false;
      colors.pop_back();
    } else {
      return false;
    }
    restyle();
    return true;
  };

  std::size_t i = 0;
  while (i < input.size()) {
    char32_t c = input[i];
    if (richText && c == U'<') {
      std::size_t close = input.find(U'>', i + 1);
      if (close != std::u32string_view::npos && close - i - 1 <= kMaxTagLength) {
        std::u32string_view inner = input.substr(i + 1, close - i - 1);
        if (inner.find(U'<') == std::u32string_view::npos && applyTag(inner)) {
          i = close + 1;
          continue;
        }
      }
    }
    out.text.push_back(c);
    out.styleOfChar.push_back(current);
    ++i;
  }
  return out;
}

}  // namespace eng
