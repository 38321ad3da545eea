#pragma once
// Stand-in for the game's native device plug-in: takes (command, message) texts
// the way the device side would and answers with the JSON text
// {"Cmd": command, "Msg": reply}, delivered to the reply sink on the main thread
// (see StandInService for modes, threads and lifetime).
//
// Commands answered here: "GetDeviceID" (a random id made once and kept in the
// data folder), "GetCountryCode" (AppFacts::countryOverride, else the territory
// of the locale, else "US"), "GetStoreVersion" ({"Result":"False"} unless
// AppFacts::storeVersion is set), "InitAds" ("true"). Commands with a handler
// (SetHandler: the resume ads, the indicator, toasts and alerts, wired by the
// modules that own them) run it on the main thread. The resume-ad commands are
// wired to AdsSdk from the start ("LoadResumeAds" answers "true" / "false",
// "ShowResumeAds" answers "" when the ad closes). Unwired, "LoadResumeAds"
// answers "false", "ShowResumeAds" and "ShowAlert" an empty text. "Init",
// "Vibrate", "Tracking", "SetAdsTrackingEnable" and the unwired "Indicator" and
// "ShowToast" are logged.
// In Fail mode every answered command replies with an empty "Msg".
//
// Test faults (SetFault) change how a reply is delivered: malformed text, a
// reply missing "Msg", or each reply delivered twice. DeliverReply injects an
// unsolicited reply. Received() lists the commands received, in order.
//
// HandleMsg: main thread (it reads the app facts). The other calls: any thread.
// Handlers and the sink run on the main thread.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdk/StandInService.h"

namespace eng {

class DevicePlugin : public StandInService {
 public:
  // Thread-safe; runs at most once. Hands a reply text to the sink.
  using Reply = std::function<void(const std::string& msg)>;
  // Runs on the main thread with the command's message.
  using Handler = std::function<void(const std::string& msg, Reply reply)>;
  // Receives the whole JSON reply text on the main thread.
  using Sink = std::function<void(const std::string& json)>;

  enum class Fault { None, Malformed, MissingMsg, Duplicate };

  static DevicePlugin& Instance();

  DevicePlugin();
  ~DevicePlugin() override = default;

  // The plug-in's one entry point.
  void HandleMsg(const std::string& cmd, const std::string& msg);

  void SetSink(Sink sink);
  // An empty handler removes the command's handler.
  void SetHandler(const std::string& cmd, Handler handler);

  void SetFault(Fault fault);
  Fault GetFault() const;
  // Queues a reply that no command asked for (tests).
  void DeliverReply(const std::string& cmd, const std::string& msg);
  std::vector<std::pair<std::string, std::string>> Received() const;
  // ResetStandIn, no fault, only the resume-ad handlers, nothing received; keeps the sink.
  void Reset();

  // The territory of a POSIX locale name ("ko_KR.UTF-8" -> "KR"), upper-cased;
  // empty when it names none ("C", "POSIX", "en").
  static std::string TerritoryOf(std::string_view locale);
  // The first set of LC_ALL, LC_MESSAGES and LANG decides; "US" when it has no territory.
  static std::string CountryFromEnvironment();
  // The id kept in `folder` (made and written atomically on first use); a fresh
  // unsaved id when the folder cannot be written (logged).
  static std::string DeviceIdIn(const std::string& folder);

  static constexpr const char* kDeviceIdFile = "DeviceID.txt";
  static constexpr const char* kDefaultCountry = "US";

 private:
  std::optional<std::string> BuiltInReply(const std::string& cmd);
  void WireResumeAds();

  mutable std::mutex mutex_;
  Sink sink_;
  std::map<std::string, Handler> handlers_;
  Fault fault_ = Fault::None;
  std::vector<std::pair<std::string, std::string>> received_;
};

}  // namespace eng
