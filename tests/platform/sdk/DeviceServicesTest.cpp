// The small device stand-ins: links, permissions, store review, analytics and
// social log-in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Services.h"
#include "platform/core/WallClock.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/Permissions.h"
#include "platform/sdk/SocialService.h"
#include "platform/sdk/StoreReview.h"
#include "platform/sdk/UrlOpener.h"

namespace eng {
namespace {

using namespace std::chrono_literals;
using Mode = StandInService::Mode;

class DeviceServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetServices();
    folder_ = std::filesystem::temp_directory_path() /
              ("longshot-services-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(folder_);
    AppFacts::Instance().persistentDataPath = folder_.string();
  }
  // The clock override is cleared on its own, so a time fixed by one test cannot reach the next.
  // Services are reset before their data folder is removed.
  void TearDown() override {
    ResetServices();
    SetNowOverride(std::nullopt);
    std::filesystem::remove_all(folder_);
  }
  // Answers are queued for the main thread, so waiting alone would not run the callbacks. The wait
  // comes first so that the drain finds the answers already queued.
  static void Settle(StandInService& service) {
    service.WaitIdle();
    MainThreadQueue::Instance().Drain();
  }

  std::filesystem::path folder_;
  static inline int counter_ = 0;
};

TEST_F(DeviceServicesTest, OnlyWebAndMailLinksReachTheOpener) {
  const struct {
    const char* url;
    bool opened;
  } cases[] = {
      {"http://example.com/a?b=c", true},
      {"https://example.com/privacy", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"mailto:help@example.com?subject=Hi", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-fhttps://example.com", false},  // would read as an option of the opener
      {"--help", false},
      {"example.com", false},
      {"https:", false},
      {":https://x", false},
      {"", false},
  };
  std::vector<std::vector<std::string>> launched;
  UrlOpener& opener = UrlOpener::Instance();
  // The launcher takes the place of starting a program, and its true result becomes the result of
  // Open. It refers to the local vector, so it must be replaced before that goes away.
  opener.SetLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // A new capture for each row keeps a "refused" warning of an earlier row from satisfying a
    // later one.
    LogCapture log;
    launched.clear();
    EXPECT_EQ(opener.Open(c.url), c.opened);
    EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.opened);
    if (c.opened) {
      // The link is passed on as written, in its own argument after the program name, without a
      // change of case.
      EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}}));
    } else {
      EXPECT_TRUE(launched.empty());
      EXPECT_TRUE(log.Contains("refused", LogType::Warning));
    }
  }

  // Headless, an allowed link is only logged.
  opener.SetLauncher(nullptr);
  AppFacts::Instance().headless = true;
  LogCapture log;
  EXPECT_TRUE(opener.Open("https://example.com/store"));
  EXPECT_TRUE(log.Contains("headless"));
}

TEST_F(DeviceServicesTest, TheOpenerGetsTheLinkAsOneArgumentWithoutAShell) {
  // A stand-in "xdg-open" on PATH writes its arguments, one per line.
  const std::string bin = (folder_ / "bin").string();
  const std::string out = (folder_ / "args.txt").string();
  const std::string marker = (folder_ / "marker").string();
  ASSERT_TRUE(fs::CreateDirectories(bin));
  // Quoting "$@" keeps each argument whole, so a link with spaces still fills one line. The output
  // is written to a .tmp file and then renamed, so the waiting loop below never sees a
  // half-written args.txt.
  ASSERT_TRUE(fs::WriteFileAtomic(bin + "/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " +
                                                          out + ".tmp\nmv " + out + ".tmp " + out + "\n"));
  // Without execute permission the script could not be started through PATH.
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  // The value is copied before setenv, which may invalidate the pointer from getenv.
  const std::string savedPath = oldPath ? oldPath : "";
  // The folder goes in front, so this script is found before an installed xdg-open. The ASSERTs
  // above run before PATH changes, so a failure there leaves it untouched.
  setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
  AppFacts::Instance().headless = false;

  // A shell would run the $(...) and backtick parts and create the marker file, and would split
  // the link at its spaces. The script must instead receive the same text as one line.
  const std::string url = "https://example.com/?q=$(touch " + marker + ");x=`touch " + marker + "` 'a b'";
  EXPECT_TRUE(UrlOpener::Instance().Open(url));
  // The program may still be running when Open returns, so this polls for its output, for at most
  // 200 x 10 ms, about 2 seconds.
  for (int i = 0; i < 200 && !fs::Exists(out); ++i) std::this_thread::sleep_for(10ms);
  setenv("PATH", savedPath.c_str(), 1);
  EXPECT_EQ(fs::ReadFile(out).value_or("(not run)"), url + "\n");
  EXPECT_FALSE(fs::Exists(marker)) << "nothing in the link ran";
}

TEST_F(DeviceServicesTest, PermissionsAreGrantedUnlessTheTestDeniesThem) {
  Permissions& permissions = Permissions::Instance();
  permissions.SetDelay(1ms);
  std::vector<std::pair<std::string, bool>> answers;
  // Both requests add to the same list, so the final comparison also checks their order and that
  // each was answered once.
  auto record = [&](const std::string& name, bool granted) { answers.emplace_back(name, granted); };

  permissions.Request("storage.read", record);
  EXPECT_FALSE(permissions.IsGranted("storage.read")) << "granted when the answer comes, not at the request";
  Settle(permissions);
  EXPECT_TRUE(permissions.IsGranted("storage.read"));

  // In this mode the request is still answered, with false, and the permission stays ungranted.
  permissions.SetMode(Mode::Fail);
  permissions.Request("storage.write", record);
  Settle(permissions);
  EXPECT_FALSE(permissions.IsGranted("storage.write"));
  EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"storage.read", true}, {"storage.write", false}}));
}

TEST_F(DeviceServicesTest, TheStoreReviewFailsAtOnce) {
  std::vector<std::string> errors;
  StoreReview::Instance().Request([&](const std::string& error) { errors.push_back(error); });
  // There is no WaitIdle here: the error has to be in the queue already when Request returns,
  // though the callback runs only on the drain.
  EXPECT_EQ(MainThreadQueue::Instance().Pending(), 1u) << "queued before the request returned";
  MainThreadQueue::Instance().Drain();
  EXPECT_EQ(errors, std::vector<std::string>{StoreReview::kUnavailable});
}

TEST_F(DeviceServicesTest, AnalyticsEventsAreLinesInTheDataFolderOnceASessionRuns) {
  AnalyticsService& analytics = AnalyticsService::Instance();
  // A fixed clock makes the time stamp exact: 1772600767123 ms is written as
  // 2026-03-04T05:06:07.123Z, with the milliseconds kept.
  SetNowOverride(SystemTime(std::chrono::milliseconds(1772600767123)));
  LogCapture log;
  // Before a session runs, an event is neither stored for later nor written: the call returns
  // false, logs a warning and creates no file.
  EXPECT_FALSE(analytics.LogEvent("Early", {}));
  EXPECT_TRUE(log.Contains("dropped", LogType::Warning));
  EXPECT_FALSE(fs::Exists(AnalyticsService::EventsPath()));

  std::vector<bool> started;
  analytics.SetMode(Mode::Immediate);
  analytics.StartSession(AnalyticsSettings{"key", "1.0"}, [&](bool ok) { started.push_back(ok); });
  // Even in Immediate mode the session counts as started only once the queue is drained.
  EXPECT_FALSE(analytics.IsSessionStarted());
  MainThreadQueue::Instance().Drain();
  EXPECT_EQ(started, std::vector<bool>{true});
  analytics.SetUserId("user-7");
  // The line break and quotes in the note must be escaped in the JSON, otherwise one event would
  // spread over two lines of the file.
  EXPECT_TRUE(analytics.LogEvent("AppLaunch", {{"DeviceID", "d-1"}, {"Note", "line\nbreak \"quoted\""}}));
  EXPECT_TRUE(analytics.LogEvent("Second", {}));

  std::optional<std::string> text = fs::ReadFile(folder_.string() + "/analytics.jsonl");
  ASSERT_TRUE(text);
  std::vector<nlohmann::json> lines;
  std::size_t start = 0;
  // Only text closed by a line break counts as a line, so an event written without one would be
  // missing from the count of 2.
  for (std::size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(nlohmann::json::parse(text->substr(start, end - start)));
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "AppLaunch");
  EXPECT_EQ(lines[0]["params"]["Note"], "line\nbreak \"quoted\"");
  EXPECT_EQ(lines[0]["userId"], "user-7");
  EXPECT_EQ(lines[0]["time"], "2026-03-04T05:06:07.123Z");
  EXPECT_TRUE(lines[1]["params"].empty());
}

TEST_F(DeviceServicesTest, SocialLogInGivesALocalProfileWhoseTokenExpires) {
  SocialService& social = SocialService::Instance();
  social.SetDelay(1ms);
  // With the clock held still, the expiry can be compared exactly: log-in time plus 3600 seconds.
  SetNowOverride(SystemTime(std::chrono::seconds(1772600767)));
  std::vector<bool> results;
  auto record = [&](bool ok) { results.push_back(ok); };

  // A log-in before Init still calls back, with false; this is the first entry of the results
  // checked further down.
  social.LogIn({"public_profile"}, record);
  Settle(social);
  EXPECT_FALSE(social.CurrentToken()) << "no log-in before initialisation";

  social.Init(record, nullptr);
  EXPECT_FALSE(social.IsInitialized());
  Settle(social);
  EXPECT_TRUE(social.IsInitialized());

  // The lifetime is set before the log-in because the token's expiry is worked out from it there.
  social.SetTokenLifetime(3600s);
  social.LogIn({"public_profile"}, record);
  Settle(social);
  auto token = social.CurrentToken();
  ASSERT_TRUE(token);
  EXPECT_EQ(token->expires, Now() + 3600s);
  EXPECT_EQ(token->permissions, std::vector<std::string>{"public_profile"});
  EXPECT_FALSE(token->token.empty());

  social.LogIn({"public_profile"}, record);
  Settle(social);
  EXPECT_EQ(social.CurrentToken()->userId, token->userId) << "the same local profile";
  EXPECT_NE(social.CurrentToken()->token, token->token) << "a new token";
  // The four entries are the early log-in, Init and the two later log-ins.
  EXPECT_EQ(results, (std::vector<bool>{false, true, true, true}));

  social.SetMode(Mode::Fail);
  social.LogIn({}, record);
  Settle(social);
  EXPECT_FALSE(results.back());
}

}  // namespace
}  // namespace eng
