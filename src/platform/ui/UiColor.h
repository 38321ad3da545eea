#pragma once
// Colour helpers of the UI toolkit on top of the engine's colour type.
#include <optional>
#include <string_view>

#if __has_include("platform/core/Color.h")
#include "platform/core/Color.h"
#else
namespace eng {
// Stand-in until the engine's colour type lands; same layout and meaning.
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};
}  // namespace eng
#endif

namespace eng {

inline Color MakeColor(float r, float g, float b, float a = 1.0f) {
  Color c;
  c.r = r;
  c.g = g;
  c.b = b;
  c.a = a;
  return c;
}

inline Color MultiplyColor(const Color& x, const Color& y) {
  return MakeColor(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
}

inline bool SameColor(const Color& x, const Color& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the usual colour names
// ("red", "white", ...); nullopt when it is neither.
std::optional<Color> ParseUiColor(std::string_view text);

}  // namespace eng
