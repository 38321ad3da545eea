/*
 * Converts colours to and from hex text and blends them. Parsing goes from FromHex through
 * TryParseHex to TryParseHexDigits, each adding leniency or a fallback around the stricter digit
 * reader, and ToHex writes text that TryParseHex accepts.
 */
#include "platform/core/Color.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace eng {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int ToByte(float channel) {
  // Rounds to nearest, so a parsed byte survives the trip back: 136 / 255 gives 136 again.
  return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
  return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
}

bool Color::TryParseHexDigits(std::string_view digits, Color& out) {
  std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  const bool isShort = n <= 4;
  const std::size_t perChannel = isShort ? 1 : 2;
  // Alpha starts at 1, so texts of three or six digits come out opaque.
  float channels[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < n / perChannel; ++i) {
    int hi = HexDigit(digits[perChannel * i]);
    // A short digit is doubled: "8" reads as "88", 8 * 16 + 8 = 136.
    int lo = isShort ? hi : HexDigit(digits[perChannel * i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // Written only once every digit has passed, so a failed parse leaves `out` untouched.
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

bool Color::TryParseHex(std::string_view text, Color& out) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // Refuses the short forms that TryParseHexDigits takes, after dropping at most one "#".
  if (text.size() != 6 && text.size() != 8) return false;
  return TryParseHexDigits(text, out);
}

Color Color::FromHex(std::string_view text, const Color& fallback) {
  Color c;
  if (TryParseHex(text, c)) return c;
  LogError("Color: \"" + std::string(text) + "\" is not a colour, expected #RRGGBB or #RRGGBBAA");
  return fallback;
}

std::string Color::ToHex(bool withAlpha) const {
  static const char* kDigits = "0123456789ABCDEF";
  std::string s = "#";
  auto put = [&](float ch) {
    int v = ToByte(ch);
    s += kDigits[v >> 4];
    s += kDigits[v & 15];
  };
  put(r);
  put(g);
  put(b);
  if (withAlpha) put(a);
  return s;
}

}  // namespace eng
