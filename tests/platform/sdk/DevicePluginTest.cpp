// The device plug-in stand-in: what it answers, how its test faults deliver
// replies, where its country and device id come from.
#include "platform/sdk/DevicePlugin.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Services.h"

namespace eng {
namespace {

using namespace std::chrono_literals;
using Mode = StandInService::Mode;

// Sets an environment variable for one scope (unset when `value` is null).
class ScopedEnv {
 public:
  // The old value is copied into old_ before the variable changes, because setenv and unsetenv may
  // invalidate the pointer getenv returned. A variable that did not exist leaves old_ empty, which
  // the destructor can tell apart from one set to "".
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Restoring in the destructor covers early exits too, such as a failed ASSERT. Several scopes in
  // one block unwind in reverse order.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the scope; the callers here pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

class DevicePluginTest : public ::testing::Test {
 protected:
  // The path, mode and sink are set after the reset, so the reset cannot undo them.
  void SetUp() override {
    ResetServices();
    // The process id separates runs going on at the same time and the counter separates tests
    // within one run. Removing the folder first clears leftovers of an earlier process that had
    // the same id.
    folder_ = std::filesystem::temp_directory_path() /
              ("longshot-plugin-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(folder_);
    AppFacts::Instance().persistentDataPath = folder_.string();
    plugin().SetMode(Mode::Immediate);
    plugin().SetSink([this](const std::string& json) { replies_.push_back(json); });
  }
  // The sink captures the fixture, so the services are reset while replies_ still exists.
  void TearDown() override {
    ResetServices();
    std::filesystem::remove_all(folder_);
  }
  DevicePlugin& plugin() { return DevicePlugin::Instance(); }
  // Waits for answers due so far and runs them.
  std::vector<std::string> Replies() {
    // The order matters: waiting first lets delayed answers reach the queue, and the drain then
    // runs them into replies_. The returned copy holds everything since the last clear, not just
    // what is new.
    plugin().WaitIdle();
    MainThreadQueue::Instance().Drain();
    return replies_;
  }
  // Replies are compared as text, so key order counts, and ordered_json keeps Cmd before Msg as
  // written. A message that is itself JSON goes in as a string, with its quotes escaped.
  static std::string Reply(const std::string& cmd, const std::string& msg) {
    return nlohmann::ordered_json{{"Cmd", cmd}, {"Msg", msg}}.dump();
  }

  std::filesystem::path folder_;
  std::vector<std::string> replies_;
  static inline int counter_ = 0;
};

// An empty answer and no answer are different results: ShowAlert without a handler replies with an
// empty Msg, while Init sends nothing. GetStoreVersion depends on the store version set for the
// row, so "1.2.3" turns Result from "False" to "True" and adds the version.
TEST_F(DevicePluginTest, CommandsAnswerAsTheDeviceWould) {
  AppFacts::Instance().countryOverride = "FR";
  const struct {
    const char* cmd;
    const char* storeVersion;
    std::optional<std::string> reply;  // none: no reply at all
  } cases[] = {
      {"GetCountryCode", "", "FR"},
      {"GetStoreVersion", "", R"({"Result":"False"})"},
      {"GetStoreVersion", "1.2.3", R"({"Result":"True","Version":"1.2.3"})"},
      {"InitAds", "", "true"},
      {"ShowAlert", "", ""},
      {"Init", "", std::nullopt},
      {"Vibrate", "", std::nullopt},
      {"Tracking", "", std::nullopt},
      {"SetAdsTrackingEnable", "", std::nullopt},
      {"ShowToast", "", std::nullopt},  // no handler wired
      {"NoSuchCommand", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cmd) + " " + c.storeVersion);
    replies_.clear();
    AppFacts::Instance().storeVersion = c.storeVersion;
    plugin().HandleMsg(c.cmd, "");
    std::vector<std::string> expected;
    if (c.reply) expected.push_back(Reply(c.cmd, *c.reply));
    EXPECT_EQ(Replies(), expected);
  }
  // Commands that get no reply, even the unknown one, are still recorded, so all 11 rows count.
  EXPECT_EQ(plugin().Received().size(), std::size(cases));
}

// For KR the whole reply is 35 characters long, so the malformed one is its first 17, ending
// inside the command name. Fail still answers, with an empty Msg, whereas Silent gives no reply.
TEST_F(DevicePluginTest, ModesAndFaultsShapeTheReplies) {
  AppFacts::Instance().countryOverride = "KR";
  const std::string whole = Reply("GetCountryCode", "KR");
  const struct {
    Mode mode;
    DevicePlugin::Fault fault;
    std::vector<std::string> replies;
  } cases[] = {
      {Mode::Delayed, DevicePlugin::Fault::None, {whole}},
      {Mode::Silent, DevicePlugin::Fault::None, {}},
      {Mode::Fail, DevicePlugin::Fault::None, {Reply("GetCountryCode", "")}},
      {Mode::Immediate, DevicePlugin::Fault::Malformed, {whole.substr(0, whole.size() / 2)}},
      {Mode::Immediate, DevicePlugin::Fault::MissingMsg, {R"({"Cmd":"GetCountryCode"})"}},
      {Mode::Immediate, DevicePlugin::Fault::Duplicate, {whole, whole}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault) * 10 + static_cast<int>(c.mode));
    replies_.clear();
    // Mode and fault are both set for each row, so nothing carries over from the row before.
    plugin().SetMode(c.mode);
    plugin().SetDelay(5ms);
    plugin().SetFault(c.fault);
    plugin().HandleMsg("GetCountryCode", "");
    EXPECT_EQ(Replies(), c.replies);
  }
}

TEST_F(DevicePluginTest, ALongDelayHoldsTheReplyUntilItIsDue) {
  plugin().SetMode(Mode::Delayed);
  plugin().SetDelay(150ms);
  plugin().HandleMsg("InitAds", "");
  // 20 ms is far short of the 150 ms delay, so the drain must find nothing yet. Replies() below
  // waits out the rest.
  std::this_thread::sleep_for(20ms);
  MainThreadQueue::Instance().Drain();
  EXPECT_TRUE(replies_.empty());
  EXPECT_EQ(Replies(), std::vector<std::string>{Reply("InitAds", "true")});
}

TEST_F(DevicePluginTest, HandlersAnswerOnceAndUnsolicitedRepliesAreDelivered) {
  std::vector<std::string> shown;
  // The handler holds a reference to the local vector, so it must not run after this test's body
  // ends.
  plugin().SetHandler("ShowAlert", [&](const std::string& msg, DevicePlugin::Reply reply) {
    shown.push_back(msg);
    reply("OK");
    reply("again");  // a second answer is ignored
  });
  plugin().HandleMsg("ShowAlert", "{}");
  EXPECT_TRUE(shown.empty()) << "the handler runs on a later drain, not inside the send";
  MainThreadQueue::Instance().Drain();
  EXPECT_EQ(shown, std::vector<std::string>{"{}"});
  EXPECT_EQ(Replies(), std::vector<std::string>{Reply("ShowAlert", "OK")});

  plugin().DeliverReply("GetDeviceID", "nobody-asked");
  // The ShowAlert reply is still in the list, so only the last entry is checked.
  EXPECT_EQ(Replies().back(), Reply("GetDeviceID", "nobody-asked"));
}

// A territory is exactly two letters after the underscore, returned in capitals; an encoding or
// modifier behind it is ignored. So "de_at.utf8@euro" gives AT, while "sr_RS1" has one character
// too many and "x_12" has digits, and both give nothing.
TEST_F(DevicePluginTest, TheCountryIsTheLocalesTerritory) {
  const struct {
    const char* locale;
    const char* territory;
  } cases[] = {
      {"ko_KR.UTF-8", "KR"}, {"fr_FR", "FR"},   {"de_at.utf8@euro", "AT"}, {"en_US@x", "US"}, {"C", ""},
      {"POSIX", ""},         {"en", ""},        {"C.UTF-8", ""},           {"sr_RS1", ""},    {"x_12", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DevicePlugin::TerritoryOf(c.locale), c.territory) << c.locale;
  }

  // The first set variable decides, even when it names no territory.
  const struct {
    const char* all;
    const char* messages;
    const char* lang;
    const char* country;
  } envs[] = {
      {"ko_KR.UTF-8", "fr_FR", "de_DE", "KR"},
      {nullptr, "fr_FR.UTF-8", "de_DE", "FR"},
      {"", "", "de_DE.UTF-8", "DE"},
      {"C", "fr_FR", "de_DE", "US"},
      {nullptr, nullptr, nullptr, "US"},
  };
  // An empty variable counts as not set, so the third row falls through to LANG and gives DE. "C"
  // does count as set, so the fourth row stops there and gets the default US instead of FR.
  for (const auto& e : envs) {
    ScopedEnv all("LC_ALL", e.all);
    ScopedEnv messages("LC_MESSAGES", e.messages);
    ScopedEnv lang("LANG", e.lang);
    EXPECT_EQ(DevicePlugin::CountryFromEnvironment(), e.country) << e.country;
  }

  ScopedEnv all("LC_ALL", "ja_JP.UTF-8");
  plugin().HandleMsg("GetCountryCode", "");
  EXPECT_EQ(Replies(), std::vector<std::string>{Reply("GetCountryCode", "JP")}) << "no override: the locale";
}

TEST_F(DevicePluginTest, TheDeviceIdIsMadeOnceAndKeptAcrossRuns) {
  plugin().HandleMsg("GetDeviceID", "");
  std::vector<std::string> first = Replies();
  ASSERT_EQ(first.size(), 1u);
  std::string id = nlohmann::json::parse(first[0])["Msg"];
  EXPECT_EQ(id.size(), 36u);
  EXPECT_TRUE(fs::Exists((folder_ / DevicePlugin::kDeviceIdFile).string()));

  // A later run (a fresh process-wide stand-in) answers the same id.
  ResetServices();
  AppFacts::Instance().persistentDataPath = folder_.string();
  // The id comes from the file in the folder, as nothing else is carried over the reset.
  EXPECT_EQ(DevicePlugin::DeviceIdIn(folder_.string()), id);

  // Another data folder is another device.
  EXPECT_NE(DevicePlugin::DeviceIdIn((folder_ / "other").string()), id);

  // A broken file is set aside and replaced, never answered.
  const std::string path = (folder_ / DevicePlugin::kDeviceIdFile).string();
  ASSERT_TRUE(fs::WriteFileAtomic(path, "not an id\n\x01"));
  std::string fresh = DevicePlugin::DeviceIdIn(folder_.string());
  EXPECT_EQ(fresh.size(), 36u);
  // Asking twice shows that the replacement was written to disk and not just returned.
  EXPECT_EQ(DevicePlugin::DeviceIdIn(folder_.string()), fresh);
  EXPECT_EQ(fs::ListDirectory(folder_.string()).size(), 3u) << "the id, the set-aside file and the other folder";
}

}  // namespace
}  // namespace eng
