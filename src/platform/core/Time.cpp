/*
 * Turns each real frame length into capped, scaled game time and a number of fixed steps, carrying
 * the remainder into the next frame.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Services.h"

namespace eng {

namespace {
// Frame lengths are sums of floats; without slack, 50 frames of 0.02 s can land a
// hair under one second and lose a fixed step.
constexpr double kStepSlack = 1e-6;
}  // namespace

Time& Time::Instance() { return ServiceInstance<Time>("Time", [] { return new Time(); }); }

void Time::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f) {
    LogError("Time: time scale " + std::to_string(scale) + " refused, expected a finite value >= 0");
    return;
  }
  timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
  // Advance divides by this value, so zero must stay out; the finite test also stops NaN, which
  // the comparison lets through.
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    LogError("Time: fixed delta time " + std::to_string(seconds) + " refused, expected a value > 0");
    return;
  }
  fixedDeltaTime_ = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    LogError("Time: maximum delta time " + std::to_string(seconds) + " refused, expected a value > 0");
    return;
  }
  maximumDeltaTime_ = seconds;
}

void Time::Advance(float realDelta) {
  if (!std::isfinite(realDelta) || realDelta < 0.0f) {
    LogWarning("Time: frame length " + std::to_string(realDelta) + " counted as 0");
    realDelta = 0.0f;
  }
  ++frameCount_;
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
  // The cap comes before the scale: a 1 s frame at scale 2 gives about 0.667 s, above the maximum.
  deltaTime_ = std::min(realDelta, maximumDeltaTime_) * timeScale_;
  time_ += deltaTime_;

  fixedAccumulator_ += deltaTime_;
  const double step = fixedDeltaTime_;
  // With 0.05 s accumulated and a 0.02 s step, 2 steps run and 0.01 s stays.
  const int steps = static_cast<int>(std::floor((fixedAccumulator_ + kStepSlack) / step));
  fixedSteps_ = std::max(steps, 0);
  // The slack can grant a step slightly early, which would leave a negative remainder.
  fixedAccumulator_ = std::max(0.0, fixedAccumulator_ - fixedSteps_ * step);
}

// Assigns in place, so references from Instance() stay valid.
void Time::Reset() { *this = Time(); }

}  // namespace eng
