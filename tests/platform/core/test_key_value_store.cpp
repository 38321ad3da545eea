/*
 * Checks that typed values survive a save and a reload, and that an unparsable file is moved aside
 * with its bytes intact. Each test gets a temporary directory named after the process id, made
 * before it and removed after it. A reload is done by constructing another store on the same path.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/core/FileSystem.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"

namespace eng {
namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() / ("ls-kv-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    file = fs::Join(dir, "prefs.json");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir, file;
};

TEST_F(KeyValueStoreTest, ValuesKeepTheirKindAcrossASave) {
  {
    KeyValueStore kv(file);
    kv.SetInt("first", 1);
    kv.SetFloat("volume", 0.5f);
    kv.SetString("lang", "Thai");
    EXPECT_TRUE(kv.IsDirty());
    // The reads below depend on the file existing, so a failed save ends the test here.
    ASSERT_TRUE(kv.Save());
  }
  KeyValueStore kv(file);
  EXPECT_EQ(kv.GetInt("first"), 1);
  EXPECT_FLOAT_EQ(kv.GetFloat("volume"), 0.5f);
  EXPECT_EQ(kv.GetString("lang"), "Thai");
  // A value read as another kind gives the caller's default.
  EXPECT_EQ(kv.GetInt("lang", -7), -7);
  // Numbers are not converted either: "first" holds the int 1, yet the float read gives 2.5.
  EXPECT_FLOAT_EQ(kv.GetFloat("first", 2.5f), 2.5f);
  EXPECT_FALSE(kv.HasKey("missing"));
  EXPECT_FALSE(kv.IsDirty());
}

TEST_F(KeyValueStoreTest, ABrokenFileIsSetAsideAndTheStoreStartsEmpty) {
  ASSERT_TRUE(fs::WriteFileAtomic(file, "{ not json"));
  LogCapture log;
  KeyValueStore kv(file);
  EXPECT_FALSE(kv.HasKey("first"));
  EXPECT_TRUE(log.Contains("prefs.json", LogType::Error));
  auto names = fs::ListDirectory(dir);
  // A single entry shows the bad file was renamed, not copied.
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind("prefs.json.broken-", 0), 0u) << names[0];
  EXPECT_EQ(fs::ReadFile(fs::Join(dir, names[0])), "{ not json") << "the old bytes are kept";
}

}  // namespace
}  // namespace eng
