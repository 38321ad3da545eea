/*
 * Checks that file writes are all or nothing, that leftovers and broken files are handled without
 * losing others, and that log listeners receive what they should. The file tests work in a folder
 * of their own and steer the code through two global overrides, a write fault hook and a fixed
 * clock, which must be cleared after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"

namespace eng {
namespace {

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run in parallel out of each other's folders.
    dir = (std::filesystem::temp_directory_path() / ("ls-fs-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // The hook and the clock are global, so leaving either set would affect later tests in the
    // process.
    fs::SetWriteFaultHook(nullptr);
    SetNowOverride(std::nullopt);
    std::filesystem::remove_all(dir);
  }
  std::string dir;
};

TEST_F(FileSystemTest, InterruptedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  std::string file = fs::Join(dir, "record.bytes");
  ASSERT_TRUE(fs::WriteFileAtomic(file, "old contents"));
  for (std::size_t stopAt : {0u, 3u, 11u}) {
    // The hook is asked with an offset, and false makes the write fail. The new text has 13 bytes,
    // so the three limits stop it at the start, early on and near the end.
    fs::SetWriteFaultHook([stopAt](std::size_t offset) { return offset < stopAt; });
    LogCapture log;
    EXPECT_FALSE(fs::WriteFileAtomic(file, "new contents!"));
    EXPECT_TRUE(log.Contains("record.bytes", LogType::Error));
    EXPECT_EQ(fs::ReadFile(file), "old contents");
    EXPECT_EQ(fs::ListDirectory(dir), std::vector<std::string>{"record.bytes"});
  }
  fs::SetWriteFaultHook(nullptr);
  EXPECT_TRUE(fs::WriteFileAtomic(file, "new contents!"));
  EXPECT_EQ(fs::ReadFile(file), "new contents!");
}

TEST_F(FileSystemTest, LeftoverTemporariesOfACrashAreRemovedBeforeReading) {
  std::string file = fs::Join(dir, "Player.dat");
  ASSERT_TRUE(fs::WriteFileAtomic(file, "kept"));
  ASSERT_TRUE(fs::WriteFileAtomic(file + ".tmp-123-abc", "half"));
  // This temporary belongs to another target, so cleaning up for Player.dat must leave it alone.
  ASSERT_TRUE(fs::WriteFileAtomic(fs::Join(dir, "Game.dat.tmp-9-f"), "other file's"));
  EXPECT_EQ(fs::RemoveLeftoverTemporaries(file), 1);
  EXPECT_EQ(fs::ListDirectory(dir), (std::vector<std::string>{"Game.dat.tmp-9-f", "Player.dat"}));
}

TEST_F(FileSystemTest, SettingAsideNeverOverwritesAnEarlierSetAsideFile) {
  // 2026-03-04 05:06:07 local time, fixed so every set-aside name shares the stamp.
  std::tm tm{};
  tm.tm_year = 126;
  tm.tm_mon = 2;
  tm.tm_mday = 4;
  tm.tm_hour = 5;
  tm.tm_min = 6;
  tm.tm_sec = 7;
  // A negative value lets mktime work out whether daylight saving time applies.
  tm.tm_isdst = -1;
  SetNowOverride(std::chrono::system_clock::from_time_t(std::mktime(&tm)));
  std::string file = fs::Join(dir, "Game.dat");
  std::string base = file + ".broken-20260304-050607";
  // A file of that name left by someone else is not replaced either.
  ASSERT_TRUE(fs::WriteFileAtomic(base + "-1", "not ours"));
  // The plain name is free for the first file. The second finds that name and "-1" taken and gets
  // "-2"; the third gets "-3".
  const std::pair<const char*, std::string> steps[] = {
      {"first", base}, {"second", base + "-2"}, {"third", base + "-3"}};
  for (const auto& [contents, expected] : steps) {
    ASSERT_TRUE(fs::WriteFileAtomic(file, contents));
    EXPECT_EQ(fs::SetAside(file), expected);
    EXPECT_FALSE(fs::Exists(file));
  }
  EXPECT_EQ(fs::ReadFile(base), "first");
  EXPECT_EQ(fs::ReadFile(base + "-1"), "not ours");
  EXPECT_EQ(fs::ReadFile(base + "-2"), "second");
  EXPECT_EQ(fs::ReadFile(base + "-3"), "third");
  ASSERT_TRUE(fs::WriteFileAtomic(file, "reset"));
  // The second argument replaces the word "broken", and no file has that name yet, so no number is
  // added.
  EXPECT_EQ(fs::SetAside(file, "reset"), file + ".reset-20260304-050607");

  LogCapture log;
  EXPECT_EQ(fs::SetAside(fs::Join(dir, "missing.dat")), "");
  EXPECT_TRUE(log.Contains("missing.dat", LogType::Error));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(Log, ErrorsReachListenersWithTheCallingStack) {
  std::string trace;
  LogType seen = LogType::Log;
  // The listener captures locals by reference, so it has to be unsubscribed before the test
  // returns.
  int id = SubscribeLog([&](LogType t, const std::string&, const std::string& st) {
    seen = t;
    trace = st;
  });
  LogWarning("just a warning");
  EXPECT_EQ(seen, LogType::Warning);
  EXPECT_TRUE(trace.empty()) << "warnings carry no stack";
  LogError("something broke");
  EXPECT_EQ(seen, LogType::Error);
  EXPECT_NE(trace.find('\n'), std::string::npos) << "at least one frame";
  LogMessage(LogType::Exception, "given", "my trace");
  // A trace passed in by the caller is handed on unchanged, not replaced by the current stack.
  EXPECT_EQ(trace, "my trace");
  UnsubscribeLog(id);
}

}  // namespace
}  // namespace eng
