#pragma once
// An RGBA colour with float channels in 0..1 (values outside are kept, not
// clamped, so that tweens with overshooting easings pass through them).
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace eng {

struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }

  // `t` clamped to 0..1.
  static Color Lerp(const Color& from, const Color& to, float t);
  static Color LerpUnclamped(const Color& from, const Color& to, float t);

  // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional, hex digits in either case).
  // False, and `out` untouched, for anything else.
  static bool TryParseHex(std::string_view text, Color& out);
  // The one hex-digit reader under every colour text: 3, 4, 6 or 8 hex digits
  // (RGB, RGBA, RRGGBB, RRGGBBAA, no '#', either case; a short digit d means dd,
  // absent alpha is 1). False, and `out` untouched, for anything else.
  static bool TryParseHexDigits(std::string_view digits, Color& out);
  // As TryParseHex; a malformed text logs an error naming it and gives `fallback`.
  static Color FromHex(std::string_view text, const Color& fallback = White());
  // "#RRGGBBAA" (or "#RRGGBB" without alpha), upper case, channels clamped and rounded.
  std::string ToHex(bool withAlpha = true) const;

  glm::vec4 ToVec4() const { return {r, g, b, a}; }
  static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

  friend bool operator==(const Color&, const Color&) = default;
  friend Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
  friend Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
};

}  // namespace eng
