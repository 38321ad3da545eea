#pragma once
// Shared fixture of the game data tests: a fresh data folder and assets folder
// under the temp dir, a fixed "now", and DataManager / key-value store reset
// before and after each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "game/data/AESCrypto.h"
#include "game/data/DataManager.h"
#include "game/data/SaveFile.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Services.h"
#include "platform/core/WallClock.h"

namespace data_test {

inline std::string SourceDir() { return LONGSHOT_SOURCE_DIR; }
inline std::string FixtureDir() { return SourceDir() + "/tests/game/data/fixtures"; }

// 2026-03-04 05:06:07 UTC.
inline eng::SystemTime FixedNow() {
  return std::chrono::system_clock::time_point(std::chrono::seconds(1772600767));
}

// A save file whose last cipher block is damaged, so its padding no longer checks.
inline std::string WithDamagedLastBlock(const std::string& file) {
  std::string error;
  auto text = game_data::DecodeEnvelope(file, error);
  auto cipher = game_data::Base64Decode(text.value_or(""));
  if (!cipher || cipher->empty()) return file;
  cipher->back() = static_cast<char>(cipher->back() ^ 0x5A);
  return game_data::EncodeEnvelope(game_data::Base64Encode(*cipher));
}

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("longshot-data-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "data");
    std::filesystem::create_directories(root_ / "assets" / "Csv");
    eng::ResetServices();
    eng::AppFacts::Instance().persistentDataPath = DataDir();
    eng::AppFacts::Instance().assetsPath = AssetsDir();
    eng::SetNowOverride(FixedNow());
    DataManager::Reset();
  }
  void TearDown() override {
    eng::fs::SetWriteFaultHook(nullptr);
    DataManager::Reset();
    eng::ResetServices();
    eng::SetNowOverride(std::nullopt);
    std::filesystem::remove_all(root_);
  }

  std::string DataDir() const { return (root_ / "data").string(); }
  std::string AssetsDir() const { return (root_ / "assets").string(); }
  void WriteAsset(const std::string& relative, const std::string& text) {
    ASSERT_TRUE(eng::fs::WriteFileAtomic(AssetsDir() + "/" + relative, text));
  }
  // Names in the data folder, sorted.
  std::vector<std::string> DataFiles() const { return eng::fs::ListDirectory(DataDir()); }

 private:
  std::filesystem::path root_;
  static inline int counter_ = 0;
};

}  // namespace data_test
