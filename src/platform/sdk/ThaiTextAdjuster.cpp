#include "platform/sdk/ThaiTextAdjuster.h"

namespace eng {

bool ThaiTextAdjuster::IsThaiText(std::string_view utf8) {
  // U+0E00..U+0E7F is E0 B8 80..E0 B9 BF in UTF-8.
  for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
    auto b0 = static_cast<unsigned char>(utf8[i]);
    auto b1 = static_cast<unsigned char>(utf8[i + 1]);
    auto b2 = static_cast<unsigned char>(utf8[i + 2]);
    if (b0 == 0xE0 && (b1 == 0xB8 || b1 == 0xB9) && (b2 & 0xC0) == 0x80) return true;
  }
  return false;
}

std::string ThaiTextAdjuster::Adjust(std::string_view utf8) { return std::string(utf8); }

}  // namespace eng
