/*
 * Records analytics events as JSON lines in a local file, gated by a session flag. StartSession
 * stores the settings at once, but the flag turns true only when its success answer runs, so
 * LogEvent drops events until then. One mutex guards the settings and user id, a second one the
 * file.
 */
#include "platform/sdk/AnalyticsService.h"

#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/WallClock.h"

namespace eng {

namespace {

// UTC, ISO 8601 with milliseconds: "2026-12-24T13:20:05.123Z".
std::string TimeText(SystemTime t) {
  // The time is split into whole seconds for the calendar fields and a remainder for the fraction:
  // 61005 ms gives 00:01:01 and ".005", zero-padded so that the texts keep one width.
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[40];
  std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis % 1000));
  return text;
}

}  // namespace

AnalyticsService& AnalyticsService::Instance() {
  return ServiceInstance<AnalyticsService>("AnalyticsService", [] { return new AnalyticsService(); });
}

std::string AnalyticsService::EventsPath() {
  return fs::Join(AppFacts::Instance().persistentDataPath, kEventsFile);
}

void AnalyticsService::StartSession(const AnalyticsSettings& settings, Callback onStarted) {
  {
    std::lock_guard lock(stateMutex_);
    settings_ = settings;
  }
  // The answer shares the flag; it must not capture the stand-in.
  auto started = started_;
  Answer(
      [started, onStarted] {
        started->store(true);
        LogInfo("AnalyticsService: session started");
        if (onStarted) onStarted(true);
      },
      [onStarted] {
        LogWarning("AnalyticsService: the session did not start");
        if (onStarted) onStarted(false);
      });
}

bool AnalyticsService::IsSessionStarted() const { return started_->load(); }

AnalyticsSettings AnalyticsService::Settings() const {
  std::lock_guard lock(stateMutex_);
  return settings_;
}

void AnalyticsService::SetUserId(const std::string& userId) {
  std::lock_guard lock(stateMutex_);
  userId_ = userId;
}

bool AnalyticsService::LogEvent(const std::string& name, const std::map<std::string, std::string>& params) {
  if (!IsSessionStarted()) {
    LogWarning("AnalyticsService: no session; event \"" + name + "\" dropped");
    return false;
  }
  nlohmann::ordered_json line = {{"time", TimeText(Now())}, {"event", name}, {"params", params}};
  {
    // The user id is read under its own lock, which is released before the file lock is taken, so
    // slow disk work never holds up SetUserId or Settings.
    std::lock_guard lock(stateMutex_);
    if (!userId_.empty()) line["userId"] = userId_;
  }
  const std::string path = EventsPath();
  std::lock_guard lock(fileMutex_);
  fs::CreateDirectories(fs::ParentPath(path));
  // With the replace handler, invalid UTF-8 in a name or parameter is written as the replacement
  // character; the default handler would throw out of LogEvent.
  if (!fs::AppendFile(path, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) {
    LogWarning("AnalyticsService: " + path + ": event \"" + name + "\" not written");
    return false;
  }
  return true;
}

void AnalyticsService::Reset() {
  ResetStandIn();
  started_->store(false);
  std::lock_guard lock(stateMutex_);
  settings_ = {};
  userId_.clear();
}

}  // namespace eng
