/*
 * Answers the current wall-clock time from the system clock plus an offset, or from a fixed
 * override while one is set; one mutex guards both.
 */
#include "platform/core/WallClock.h"

#include <mutex>

namespace eng {
namespace {
std::mutex g_mutex;
std::optional<SystemTime> g_override;
// Kept while an override is set, and applied again once that is cleared.
std::chrono::milliseconds g_offset{0};
}  // namespace

SystemTime Now() {
  std::lock_guard lock(g_mutex);
  return g_override ? *g_override : std::chrono::system_clock::now() + g_offset;
}

void SetNowOverride(std::optional<SystemTime> t) {
  std::lock_guard lock(g_mutex);
  g_override = t;
}

void AdvanceNow(std::chrono::milliseconds d) {
  std::lock_guard lock(g_mutex);
  if (g_override) *g_override += d;
}

void ShiftNow(std::chrono::milliseconds d) {
  std::lock_guard lock(g_mutex);
  if (g_override)
    *g_override += d;
  else
    g_offset += d;
}

}  // namespace eng
