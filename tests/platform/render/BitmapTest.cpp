/*
 * Checks that Bitmap::Filled accepts a size of zero, fills with the given colour and dies with a
 * message on a negative side.
 */
#include <gtest/gtest.h>

#include "platform/render/Bitmap.h"

namespace eng {
namespace {

TEST(BitmapDeathTest, ANegativeSizeIsAProgrammingBug) {
  // This style runs the test binary again for each death check.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EQ(Bitmap::Filled(0, 3, {1, 2, 3, 4}).pixels.size(), 0u);
  EXPECT_EQ(Bitmap::Filled(2, 1, {1, 2, 3, 4}).At(1, 0), glm::u8vec4(1, 2, 3, 4));
  EXPECT_DEATH(Bitmap::Filled(-1, 4, {}), "Bitmap::Filled needs a size of 0 or more");
  EXPECT_DEATH(Bitmap::Filled(4, -2, {}), "Bitmap::Filled needs a size of 0 or more");
}

}  // namespace
}  // namespace eng
