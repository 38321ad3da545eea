/*
 * Takes device commands as text and sends back JSON replies through one sink. HandleMsg records
 * the command, then tries a registered handler, then the built-in replies, and otherwise only logs
 * it. Replies end in DeliverTo, which shapes the JSON by the fault in force when the command
 * arrived. The sink, handlers, fault and received list share one mutex, which is released before a
 * handler or the sink runs.
 */
#include "platform/sdk/DevicePlugin.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <random>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Services.h"
#include "platform/sdk/AdsSdk.h"

namespace eng {

namespace {

// How a reply reaches the sink under a fault; runs on the main thread.
void DeliverTo(const DevicePlugin::Sink& sink, DevicePlugin::Fault fault, const std::string& cmd,
               const std::string& msg) {
  if (!sink) {
    LogWarning("DevicePlugin: no receiver for the reply to \"" + cmd + "\"");
    return;
  }
  nlohmann::ordered_json reply = {{"Cmd", cmd}, {"Msg", msg}};
  switch (fault) {
    case DevicePlugin::Fault::Malformed: {
      std::string text = reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      // Half of a JSON object is never valid JSON, as its closing brace is gone: the 20 characters
      // of {"Cmd":"A","Msg":""} are cut to {"Cmd":"A".
      sink(text.substr(0, text.size() / 2));
      return;
    }
    case DevicePlugin::Fault::MissingMsg:
      sink(nlohmann::ordered_json{{"Cmd", cmd}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      return;
    case DevicePlugin::Fault::Duplicate:
      sink(reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      sink(reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      return;
    case DevicePlugin::Fault::None:
      sink(reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      return;
  }
}

// Makes 32 random hex digits with hyphens before digits 8, 12, 16 and 20, so the groups are
// 8-4-4-4-12 and the text is 36 characters long, which IsDeviceId accepts.
std::string NewDeviceId() {
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 15);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    id += kHex[digit(source)];
  }
  return id;
}

// Looser than what NewDeviceId makes: letters, digits and hyphens in any arrangement, up to 128
// characters, so a stored id of another shape is kept rather than replaced.
bool IsDeviceId(std::string_view text) {
  if (text.empty() || text.size() > 128) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  }
  return true;
}

}  // namespace

DevicePlugin::DevicePlugin() : StandInService("DevicePlugin") { WireResumeAds(); }

// Both the constructor and Reset call this. It goes through SetHandler, which locks the mutex, so
// the caller must not hold it.
void DevicePlugin::WireResumeAds() {
  SetHandler("LoadResumeAds", [](const std::string&, Reply reply) {
    AdsSdk::Instance().LoadResumeAd([reply](bool loaded) { reply(loaded ? "true" : "false"); });
  });
  SetHandler("ShowResumeAds", [](const std::string&, Reply reply) {
    AdsSdk::Instance().ShowResumeAd([reply] { reply(""); });
  });
}

DevicePlugin& DevicePlugin::Instance() {
  return ServiceInstance<DevicePlugin>("DevicePlugin", [] { return new DevicePlugin(); });
}

// Cuts the codeset and modifier first, then takes what follows the first underscore and accepts
// exactly two letters: "pt_br@x" becomes "pt_br" and gives "BR", while "zh_Hant" has four letters
// there and gives an empty text.
std::string DevicePlugin::TerritoryOf(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::size_t end = locale.find_first_of(".@");
  if (end != std::string_view::npos) locale = locale.substr(0, end);
  std::size_t sep = locale.find('_');
  if (sep == std::string_view::npos) return {};
  std::string_view territory = locale.substr(sep + 1);
  if (territory.size() != 2) return {};
  std::string code;
  for (char c : territory) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return code;
}

std::string DevicePlugin::CountryFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string territory = TerritoryOf(value);
    // The search stops at the first non-empty variable even if it names no territory: LC_ALL=C
    // with LANG=ko_KR.UTF-8 gives the default country, not "KR".
    return territory.empty() ? kDefaultCountry : territory;
  }
  return kDefaultCountry;
}

std::string DevicePlugin::DeviceIdIn(const std::string& folder) {
  const std::string path = fs::Join(folder, kDeviceIdFile);
  fs::RemoveLeftoverTemporaries(path);
  if (std::optional<std::string> stored = fs::ReadFile(path)) {
    // The file is written with a newline after the id. Without this trim IsDeviceId would reject
    // the id and each run would make a new one.
    std::string id = *stored;
    while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
    if (IsDeviceId(id)) return id;
    LogWarning("DevicePlugin: " + path + ": not a device id; a new one replaces it");
    fs::SetAside(path);
  }
  std::string id = NewDeviceId();
  if (folder.empty() || !fs::CreateDirectories(folder) || !fs::WriteFileAtomic(path, id + "\n")) {
    LogWarning("DevicePlugin: " + path + ": the device id could not be kept; it lasts for this run only");
  }
  return id;
}

// Returns nullopt when the command has no built-in reply, which differs from an empty text, a real
// reply with an empty message. It locks the mutex for the device id, so call it with the mutex
// free, as HandleMsg does.
std::optional<std::string> DevicePlugin::BuiltInReply(const std::string& cmd) {
  const AppFacts& facts = AppFacts::Instance();
  if (cmd == "GetDeviceID") {
    std::lock_guard lock(mutex_);  // one id even when two threads ask first
    return DeviceIdIn(facts.persistentDataPath);
  }
  if (cmd == "GetCountryCode") {
    return facts.countryOverride.empty() ? CountryFromEnvironment() : facts.countryOverride;
  }
  if (cmd == "GetStoreVersion") {
    nlohmann::ordered_json reply = {{"Result", "False"}};
    if (!facts.storeVersion.empty()) reply = {{"Result", "True"}, {"Version", facts.storeVersion}};
    return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  if (cmd == "InitAds") return std::string("true");
  // Unwired (no handler): answered as "nothing loaded", "closed" and "dismissed",
  // so a caller's callback never waits for a reply that cannot come.
  if (cmd == "LoadResumeAds") return std::string("false");
  if (cmd == "ShowResumeAds" || cmd == "ShowAlert") return std::string();
  return std::nullopt;
}

void DevicePlugin::HandleMsg(const std::string& cmd, const std::string& msg) {
  Sink sink;
  Handler handler;
  Fault fault;
  {
    // The sink, fault and handler are copied here, so later changes to them do not affect a
    // command already received. The command is recorded before it is looked up, so unknown ones
    // are listed too.
    std::lock_guard lock(mutex_);
    received_.emplace_back(cmd, msg);
    sink = sink_;
    fault = fault_;
    if (auto it = handlers_.find(cmd); it != handlers_.end()) handler = it->second;
  }
  if (handler) {
    // The handler answers through `reply`, from any thread, at most once.
    Reply reply = [sink, fault, cmd, done = std::make_shared<std::atomic<bool>>(false)](const std::string& text) {
      if (done->exchange(true)) return;
      MainThreadQueue::Instance().Post([sink, fault, cmd, text] { DeliverTo(sink, fault, cmd, text); });
    };
    // In the failure case the handler is not run; the empty reply takes the same route through the
    // queue and the fault.
    Answer([handler, msg, reply] { handler(msg, reply); }, [reply] { reply(""); });
    return;
  }
  // The text is worked out now, not when the answer is delivered, so facts that change in between
  // do not show in this reply.
  if (std::optional<std::string> text = BuiltInReply(cmd)) {
    Answer([sink, fault, cmd, text = *text] { DeliverTo(sink, fault, cmd, text); },
           [sink, fault, cmd] { DeliverTo(sink, fault, cmd, ""); });
    return;
  }
  if (cmd == "Init" || cmd == "Vibrate" || cmd == "Tracking" || cmd == "SetAdsTrackingEnable" ||
      cmd == "Indicator" || cmd == "ShowToast") {
    LogInfo("DevicePlugin: " + cmd + " " + msg);
  } else {
    LogWarning("DevicePlugin: unknown command \"" + cmd + "\"");
  }
  Answer({}, {});  // counted; no reply
}

void DevicePlugin::SetSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

void DevicePlugin::SetHandler(const std::string& cmd, Handler handler) {
  std::lock_guard lock(mutex_);
  if (handler) {
    handlers_[cmd] = std::move(handler);
  } else {
    handlers_.erase(cmd);
  }
}

void DevicePlugin::SetFault(Fault fault) {
  std::lock_guard lock(mutex_);
  fault_ = fault;
}

DevicePlugin::Fault DevicePlugin::GetFault() const {
  std::lock_guard lock(mutex_);
  return fault_;
}

void DevicePlugin::DeliverReply(const std::string& cmd, const std::string& msg) {
  Sink sink;
  Fault fault;
  {
    std::lock_guard lock(mutex_);
    sink = sink_;
    fault = fault_;
  }
  MainThreadQueue::Instance().Post([sink, fault, cmd, msg] { DeliverTo(sink, fault, cmd, msg); });
}

std::vector<std::pair<std::string, std::string>> DevicePlugin::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void DevicePlugin::Reset() {
  ResetStandIn();
  {
    std::lock_guard lock(mutex_);
    fault_ = Fault::None;
    handlers_.clear();
    received_.clear();
  }
  // Runs after the lock is released, because SetHandler takes the same non-recursive mutex.
  WireResumeAds();
}

}  // namespace eng
