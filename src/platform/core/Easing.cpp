/*
 * Turns a progress value into an eased one, and converts easings to and from their names.
 * EaseValue clamps its input and then picks one formula per easing, with shared helpers for the
 * bounce curves and the InOut power curves. The name functions all rest on one table indexed by
 * the enum's integer value, so the table and the enum must stay in the same order.
 */
#include "platform/core/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/Log.h"

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the back curves overshoot: with this value InBack dips to about -0.1 near t = 0.42.
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of equal steepness, each shifted to its own low point and raised so that
// neighbours meet at 1. For t = 0.5 the second applies: t becomes about -0.0455, and 7.5625 * t *
// t + 0.75 gives 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// InOut of a power curve: the In half scaled into 0..0.5, mirrored after.
float InOutPow(float t, int power) {
  // Both halves meet at 0.5. With power 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1
  // - 0.125 = 0.875.
  if (t < 0.5f) return 0.5f * std::pow(2.0f * t, static_cast<float>(power));
  return 1.0f - 0.5f * std::pow(2.0f * (1.0f - t), static_cast<float>(power));
}

// A new easing needs its name at the same position as in the enum; a missing last entry would
// leave a null pointer that the lookups then read.
constexpr const char* kNames[kEaseCount] = {
    "Linear",
    "InSine",    "OutSine",    "InOutSine",
    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",
    "InCirc",    "OutCirc",    "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce",
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // The formula alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f || t >= 1.0f) return t;
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
      return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    // The clamp above keeps the root's argument from going negative; t = 1.5 would otherwise give
    // NaN.
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
      return 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
    // Elastic: amplitude 1, period 0.3 (0.45 for InOut), as Penner gives them.
    case Ease::InElastic:
      if (t <= 0.0f || t >= 1.0f) return t;
      // The phase makes the sine -1 at t = 1, so the curve arrives at 1. At t = 0 the formula
      // leaves about -0.0005, which the check above replaces with 0.
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::OutElastic:
      if (t <= 0.0f || t >= 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
      if (t <= 0.0f || t >= 1.0f) return t;
      const float s = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
      if (t < 0.5f) return -0.5f * std::pow(2.0f, 20.0f * t - 10.0f) * s;
      return 0.5f * std::pow(2.0f, -20.0f * t + 10.0f) * s + 1.0f;
    }
    case Ease::InBack: return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
    }
    case Ease::InOutBack: {
      // The larger factor, about 2.59, makes up for each half being scaled by 0.5, so the dip
      // stays near -0.1: t = 0.25 gives about -0.0997.
      constexpr float s = kBackOvershoot * 1.525f;
      const float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
      const float v = u - 2.0f;
      return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
    }
    // The In form is the Out form turned round in both time and value: t = 0.5 gives 1 - 0.765625
    // = 0.234375.
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
      return 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
  }
  // Reached only by a value cast from outside the enumerators, which then behaves as Linear.
  return t;
}

const char* EaseName(Ease ease) {
  const int i = static_cast<int>(ease);
  return (i >= 0 && i < kEaseCount) ? kNames[i] : "Unknown";
}

std::optional<Ease> TryParseEase(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i)
    if (EqualsIgnoreCase(name, kNames[i])) return static_cast<Ease>(i);
  return std::nullopt;
}

Ease EaseFromName(std::string_view name) {
  if (auto e = TryParseEase(name)) return *e;
  LogError("Ease: unknown easing \"" + std::string(name) + "\", expected a name such as \"OutQuad\" or \"InOutSine\"; using " +
           EaseName(kDefaultEase));
  return kDefaultEase;
}

}  // namespace eng
