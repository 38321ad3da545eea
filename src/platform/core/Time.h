#pragma once
// The frame clock. The main loop calls Advance(realDelta) once per frame, before
// anything reads the clock; in headless mode realDelta comes from a virtual clock,
// so a test steps exact frame lengths.
//
// deltaTime   = min(realDelta, maximumDeltaTime) * timeScale  (game time)
// unscaled    = realDelta                                        (real time, not capped)
// fixed steps = how many fixedDeltaTime steps of game time fit into the time
//               accumulated so far; the cap on deltaTime bounds the catch-up after a
//               hitch (and a time scale of 0 stops physics).
//
// One process-wide instance (Instance()); Reset() puts it back to its start state
// for tests. Main thread only.
#include <cstdint>

namespace eng {

class Time {
 public:
  static Time& Instance();

  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Game seconds since start (sum of DeltaTime) and real seconds since start.
  double TimeSinceStart() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  // Frames advanced so far; the first frame reads 1.
  std::int64_t FrameCount() const { return frameCount_; }

  float TimeScale() const { return timeScale_; }
  // Negative or non-finite values are refused with a logged error.
  void SetTimeScale(float scale);

  // Frames per second the loop paces to; -1 (or any value <= 0) means unlimited.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : -1; }
  // Seconds per frame at the target rate; 0 when unlimited.
  double TargetFrameInterval() const { return targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 0.0; }

  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds);  // > 0, else refused with a logged error
  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds);  // > 0, else refused with a logged error
  // Fixed steps the current frame runs (set by Advance).
  int FixedStepsThisFrame() const { return fixedSteps_; }

  // Starts a new frame of `realDelta` real seconds. Negative or non-finite values
  // count as 0 (logged).
  void Advance(float realDelta);

  // Start state: frame 0, times 0, scale 1, unlimited frame rate, default steps.
  void Reset();

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  std::int64_t frameCount_ = 0;
  float timeScale_ = 1.0f;
  int targetFrameRate_ = -1;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 0.3333333f;
  double fixedAccumulator_ = 0.0;
  int fixedSteps_ = 0;
};

}  // namespace eng
