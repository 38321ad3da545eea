#pragma once
// Wall-clock time ("now"), separate from the frame clock. Tests set a fixed or
// moving time so that date-based rules (refill timers, cooldowns, install dates)
// are checkable. Thread-safe.
#include <chrono>
#include <optional>

namespace eng {

using SystemTime = std::chrono::system_clock::time_point;

SystemTime Now();
// Fixes "now" to `t` (tests); std::nullopt returns to the system clock.
void SetNowOverride(std::optional<SystemTime> t);
// Moves a fixed "now" forward (no effect without an override).
void AdvanceNow(std::chrono::milliseconds d);
// Moves "now" by `d` (negative: back): a fixed "now" moves, the system clock
// gets an offset that stays until it is shifted again.
void ShiftNow(std::chrono::milliseconds d);

}  // namespace eng
