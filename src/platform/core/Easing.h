#pragma once
// Penner's easing functions. Each maps a progress t in 0..1 to an eased value
// that is 0 at t = 0 and 1 at t = 1 (back and elastic overshoot in between).
// Names are the enum names as text: "Linear", "InQuad", "OutQuad", "InOutQuad",
// ... "InOutBounce"; lookups ignore letter case.
#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The easing a tween uses when none is given.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// `t` is clamped to 0..1 first.
float EaseValue(Ease ease, float t);

const char* EaseName(Ease ease);
// Exact lookup (ignoring case); nothing when the name is unknown.
std::optional<Ease> TryParseEase(std::string_view name);
// As TryParseEase; an unknown name logs an error naming it and gives kDefaultEase.
Ease EaseFromName(std::string_view name);

}  // namespace eng
