#pragma once
// Stand-in for the analytics service: sessions, a user id and events with string
// maps. Nothing leaves the machine: every event is appended as one JSON line
// {"time", "event", "params", "userId"} to "analytics.jsonl" in the data folder
// (AppFacts::persistentDataPath). StartSession answers as the mode says (see
// StandInService); events before a session started are dropped and logged.
//
// Any thread may call; callbacks run on the main thread.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sdk/StandInService.h"

namespace eng {

struct AnalyticsSettings {
  std::string apiKey;
  std::string appVersion;
  int continueSessionMillis = 10000;
  bool messaging = false;
  bool verboseLog = false;
  bool logEnabled = true;
  bool crashReporting = true;
  bool includeBackgroundSessions = false;
  bool dataSaleOptOut = false;
};

class AnalyticsService : public StandInService {
 public:
  using Callback = std::function<void(bool started)>;

  static AnalyticsService& Instance();

  AnalyticsService() : StandInService("AnalyticsService") {}
  ~AnalyticsService() override = default;

  void StartSession(const AnalyticsSettings& settings, Callback onStarted);
  bool IsSessionStarted() const;
  AnalyticsSettings Settings() const;
  void SetUserId(const std::string& userId);
  // Returns false when dropped (no session) or not written.
  bool LogEvent(const std::string& name, const std::map<std::string, std::string>& params);

  // The events file of the current data folder.
  static std::string EventsPath();
  // ResetStandIn, no session, no user id.
  void Reset();

  static constexpr const char* kEventsFile = "analytics.jsonl";

 private:
  mutable std::mutex stateMutex_;
  std::mutex fileMutex_;  // one line at a time
  AnalyticsSettings settings_;
  std::shared_ptr<std::atomic<bool>> started_ = std::make_shared<std::atomic<bool>>(false);
  std::string userId_;
};

}  // namespace eng
