/*
 * Checks that Thai script is recognised in UTF-8 text and that Adjust returns a Thai word
 * unchanged.
 */
#include <gtest/gtest.h>

#include "platform/sdk/ThaiTextAdjuster.h"

namespace {

TEST(ThaiTextAdjuster, DetectsThaiScriptAndKeepsTheText) {
  // The first two byte rows are U+0E00 and U+0E7F, the ends of the Thai block.
  const std::pair<const char*, bool> cases[] = {
      {"ตกลง", true}, {"OK ยกเลิก", true}, {"\xe0\xb8\x80", true}, {"\xe0\xb9\xbf", true},
      {"OK", false},  {"확인", false},     {"", false},           {"\xe0\xb8", false},  // cut short
      {"\xe0\xba\x81", false},  // Lao, next block
  };
  for (const auto& [text, isThai] : cases) EXPECT_EQ(eng::ThaiTextAdjuster::IsThaiText(text), isThai) << text;
  EXPECT_EQ(eng::ThaiTextAdjuster::Adjust("ต้องการ"), "ต้องการ");
}

}  // namespace
