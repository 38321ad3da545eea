/*
 * Checks that equal seeds give equal sequences and that draws stay within their bounds. The
 * generators have fixed seeds, so each run sees the same values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "platform/core/Random.h"

namespace eng {
namespace {

TEST(RandomTest, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    // One difference in 100 draws is enough, as different seeds may still agree on single values.
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);
  a.Seed(7);
  b.Seed(7);
  EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBound) {
  Random r(1);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(r.Range(-1, 2));
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
  // An empty or reversed range gives its lower bound, so Range(5, 3) is 5.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 3), 5);
  for (int i = 0; i < 100; ++i) {
    const int v = r.Range(INT_MIN, INT_MAX);  // the widest span does not overflow
    EXPECT_LT(v, INT_MAX);
  }
}

TEST(RandomTest, RealRangesStayInsideTheirBounds) {
  Random r(2);
  for (int i = 0; i < 1000; ++i) {
    const float v = r.Range(1.5f, 2.5f);
    EXPECT_GE(v, 1.5f);
    // Unlike the integer form, the real form may return its upper bound.
    EXPECT_LE(v, 2.5f);
    const float u = r.Value();
    EXPECT_GE(u, 0.0f);
    EXPECT_LE(u, 1.0f);
    EXPECT_LE(glm::length(r.InsideUnitCircle()), 1.0f);
    EXPECT_LE(glm::length(r.InsideUnitSphere()), 1.0f);
    EXPECT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-5f);
  }
  EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace eng
