/*
 * Produces pseudo-random numbers from a 64-bit state. Every draw goes through NextU32, which
 * advances the state; the integer, float and vector methods shape its 32 bits, some drawing
 * repeatedly until a value is accepted. The order and number of calls therefore decide what later
 * calls return.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <random>

#include "platform/core/Services.h"

namespace eng {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kStream = 1442695040888963407ULL;
}  // namespace

Random::Random() {
  std::random_device device;
  Seed((static_cast<std::uint64_t>(device()) << 32) | device());
}

Random& Random::Instance() { return ServiceInstance<Random>("Random", [] { return new Random(); }); }

void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the state to run through all 2^64 values before repeating.
  inc_ = kStream | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

std::uint32_t Random::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // Rotates right by rot; the mask keeps the left shift at 0 rather than 32 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow int.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Lemire's multiply-and-reject: unbiased for every span.
  std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
  auto low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span. For span 6 it is 4, so low values 0 to 3 are redrawn, leaving each
    // result equally likely.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextU32()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float Random::Value() {
  // 24 bits fit a float exactly; the largest, 16777215, maps to 1.
  return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
  const float lo = std::min(min, max);
  const float hi = std::max(min, max);
  // The clamp stops rounding from stepping past a bound.
  return std::clamp(lo + (hi - lo) * Value(), lo, hi);
}

glm::vec2 Random::InsideUnitCircle() {
  for (;;) {
    glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  for (;;) {
    glm::vec3 p = InsideUnitSphere();
    const float len2 = glm::dot(p, p);
    // Points too near the centre are redrawn, as dividing by a tiny length would be unreliable.
    if (len2 > 1e-6f) return p / std::sqrt(len2);
  }
}

}  // namespace eng
