#pragma once
// Shared fixture of the framework tests: a fresh data folder under the temp dir,
// the shipped assets (or a test's own assets folder), a fixed "now", and every
// process-wide instance (engine services and framework singletons) torn down
// before and after each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/shell/CLogManager.h"
#include "framework/storage/CAppInfoStorage.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CCommonGameInfoStorage.h"
#include "framework/storage/CCommonUserInfoStorage.h"
#include "framework/storage/CDeviceInfoTable.h"
#include "framework/storage/CGameInfoStorage.h"
#include "framework/storage/CItemInfoTable.h"
#include "framework/storage/CPluginInfoTable.h"
#include "framework/storage/CProjInfoTable.h"
#include "framework/storage/CStringTable.h"
#include "framework/storage/CUserInfoStorage.h"
#include "framework/storage/CValueTable.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Services.h"
#include "platform/core/WallClock.h"
#include "platform/sdk/AdvertisingId.h"

namespace fw_test {

inline std::string SourceDir() { return LONGSHOT_SOURCE_DIR; }
inline std::string ShippedAssetsDir() { return SourceDir() + "/assets"; }

// 2026-03-04 05:06:07 UTC.
inline eng::SystemTime FixedNow() { return std::chrono::system_clock::time_point(std::chrono::seconds(1772600767)); }

inline std::vector<std::uint8_t> Bytes(std::initializer_list<int> a_oValues) {
  std::vector<std::uint8_t> oBytes;
  for (int n : a_oValues) oBytes.push_back(static_cast<std::uint8_t>(n));
  return oBytes;
}

inline std::string Hex(const std::vector<std::uint8_t>& a_oBytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string oText;
  for (std::size_t i = 0; i < a_oBytes.size(); ++i) {
    if (i) oText += ' ';
    oText += kDigits[a_oBytes[i] >> 4];
    oText += kDigits[a_oBytes[i] & 15];
  }
  return oText;
}

// The main-thread queue the stand-ins' answers are posted to; the test drains it.
class CallbackQueue {
 public:
  void Post(const std::string& a_oKey, std::function<void()> a_oCallback) {
    std::lock_guard oLock(m_oMutex);
    m_oKeys.push_back(a_oKey);
    m_oCallbacks.push_back(std::move(a_oCallback));
  }
  // Runs what was posted so far; returns how many ran.
  int Drain() {
    std::vector<std::function<void()>> oCallbacks;
    {
      std::lock_guard oLock(m_oMutex);
      oCallbacks.swap(m_oCallbacks);
    }
    for (auto& oCallback : oCallbacks) oCallback();
    return static_cast<int>(oCallbacks.size());
  }
  std::vector<std::string> Keys() const {
    std::lock_guard oLock(m_oMutex);
    return m_oKeys;
  }
  CMainThreadPoster Poster() {
    return [this](const std::string& a_oKey, std::function<void()> a_oCallback) { Post(a_oKey, std::move(a_oCallback)); };
  }

 private:
  mutable std::mutex m_oMutex;
  std::vector<std::string> m_oKeys;
  std::vector<std::function<void()>> m_oCallbacks;
};

class FrameworkTest : public ::testing::Test {
 protected:
  // Before the members of derived fixtures are made and after they are gone.
  eng::FreshServices m_oFreshServices;

  void SetUp() override {
    m_oRoot = std::filesystem::temp_directory_path() /
              ("longshot-fw-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_nCounter++));
    std::filesystem::remove_all(m_oRoot);
    std::filesystem::create_directories(m_oRoot / "data");
    eng::AppFacts::Instance().persistentDataPath = DataDir();
    eng::AppFacts::Instance().assetsPath = ShippedAssetsDir();
    eng::SetNowOverride(FixedNow());
  }
  void TearDown() override {
    eng::fs::SetWriteFaultHook(nullptr);
    eng::ResetServices();
    eng::SetNowOverride(std::nullopt);
    std::filesystem::remove_all(m_oRoot);
  }

  std::string DataDir() const { return (m_oRoot / "data").string(); }
  std::string DataPath(const std::string& a_oName) const { return (m_oRoot / "data" / a_oName).string(); }
  // A test's own assets folder, made current.
  std::string UseOwnAssets() {
    auto oDir = m_oRoot / "assets";
    std::filesystem::create_directories(oDir);
    eng::AppFacts::Instance().assetsPath = oDir.string();
    return oDir.string();
  }
  void WriteAsset(const std::string& a_oRelativePath, const std::string& a_oText) {
    std::string oPath = eng::fs::Join(eng::AppFacts::Instance().assetsPath, a_oRelativePath);
    eng::fs::CreateDirectories(eng::fs::ParentPath(oPath));
    ASSERT_TRUE(eng::fs::WriteFileAtomic(oPath, a_oText));
  }
  std::vector<std::string> FilesIn(const std::string& a_oDir) const { return eng::fs::ListDirectory(a_oDir); }

  std::filesystem::path m_oRoot;
  static inline int s_nCounter = 0;
};

}  // namespace fw_test
