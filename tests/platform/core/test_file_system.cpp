#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"

namespace eng {
namespace {

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() / ("ls-fs-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    fs::SetWriteFaultHook(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::string dir;
};

TEST_F(FileSystemTest, InterruptedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  std::string file = fs::Join(dir, "record.bytes");
  ASSERT_TRUE(fs::WriteFileAtomic(file, "old contents"));
  for (std::size_t stopAt : {0u, 3u, 11u}) {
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
  ASSERT_TRUE(fs::WriteFileAtomic(fs::Join(dir, "Game.dat.tmp-9-f"), "other file's"));
  EXPECT_EQ(fs::RemoveLeftoverTemporaries(file), 1);
  EXPECT_EQ(fs::ListDirectory(dir), (std::vector<std::string>{"Game.dat.tmp-9-f", "Player.dat"}));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(Log, ErrorsReachListenersWithTheCallingStack) {
  std::string trace;
  LogType seen = LogType::Log;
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
  EXPECT_EQ(trace, "my trace");
  UnsubscribeLog(id);
}

}  // namespace
}  // namespace eng
