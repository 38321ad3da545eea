/*
 * Checks that ShiftNow moves a pinned time exactly and otherwise offsets the running system clock.
 */
#include <gtest/gtest.h>

#include "platform/core/WallClock.h"

namespace eng {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

TEST(WallClock, ShiftMovesAFixedNowOrOffsetsTheSystemClock) {
  const SystemTime fixed = SystemTime{} + hours(24 * 365 * 50);
  SetNowOverride(fixed);
  ShiftNow(hours(-2));
  EXPECT_EQ(Now(), fixed - hours(2));
  SetNowOverride(std::nullopt);

  ShiftNow(hours(30));
  // The two clocks are read moments apart, so the difference is only compared within 500 ms.
  auto ahead = Now() - std::chrono::system_clock::now();
  ShiftNow(-hours(30));
  EXPECT_GT(ahead, hours(30) - milliseconds(500));
  EXPECT_LT(ahead, hours(30) + milliseconds(500));
  auto back = Now() - std::chrono::system_clock::now();
  EXPECT_LT(std::chrono::abs(back), milliseconds(500));
}

}  // namespace
}  // namespace eng
