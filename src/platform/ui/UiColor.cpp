/*
 * Turns a colour string into a Color. Text starting with '#' goes to the engine's hex parser and
 * fails if that fails, with no second try by name; other text is looked up in a small table,
 * ignoring case.
 */
#include "platform/ui/UiColor.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace eng {
namespace {

struct NamedColor {
  const char* name;
  unsigned rgb;
};
constexpr NamedColor kNamed[] = {
    {"aqua", 0x00FFFF},  {"black", 0x000000},   {"blue", 0x0000FF},    {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},  {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF}, {"green", 0x008000},
    {"grey", 0x808080},  {"gray", 0x808080},    {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},    {"olive", 0x808000},
    {"orange", 0xFFA500}, {"purple", 0x800080},  {"red", 0xFF0000},     {"silver", 0xC0C0C0},
    {"teal", 0x008080},  {"white", 0xFFFFFF},   {"yellow", 0xFFFF00},
};

}  // namespace

std::optional<Color> ParseUiColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') {
    Color c;
    if (!Color::TryParseHexDigits(text.substr(1), c)) return std::nullopt;
    return c;
  }
  std::string lower(text);
  // The unsigned char parameter keeps bytes above 127 from reaching std::tolower as negative
  // values, which would be undefined behaviour.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& nc : kNamed) {
    // Splits 0xRRGGBB into channels: orange, 0xFFA500, gives 255, 165 and 0, so about 1.0, 0.647
    // and 0.0.
    if (lower == nc.name)
      return Color(static_cast<float>((nc.rgb >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((nc.rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(nc.rgb & 0xFF) / 255.0f);
  }
  return std::nullopt;
}

}  // namespace eng
