#pragma once
// Stand-in for the platform's Thai text adjuster, which detects Thai script and
// moves Thai tone and vowel marks for renderers that cannot place them. Our
// text renderer shapes with HarfBuzz, which positions the marks itself, so
// Adjust returns the text unchanged. Thread-safe (no state).
#include <string>
#include <string_view>

namespace eng {

class ThaiTextAdjuster {
 public:
  // True when the UTF-8 text holds a character of the Thai block (U+0E00..U+0E7F).
  static bool IsThaiText(std::string_view utf8);
  // The text as it should be handed to the renderer.
  static std::string Adjust(std::string_view utf8);
};

}  // namespace eng
