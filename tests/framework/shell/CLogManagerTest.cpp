// The error log file: entry format, what is logged, reload and the size cap.
#include <gtest/gtest.h>

#include <thread>

#include "framework/FrameworkTestSupport.h"
#include "framework/shell/CFunc.h"
#include "framework/shell/KCDefine.h"
#include "framework/storage/CDateTime.h"
#include "platform/core/Log.h"

namespace {

using fw_test::FrameworkTest;

class CLogManagerTest : public FrameworkTest {
 protected:
  // These tests compare whole entries; the engine's captured stacks vary by build.
  void SetUp() override {
    FrameworkTest::SetUp();
    eng::SetLogStackCapture(false);
  }
  void TearDown() override {
    // The capture setting is not tied to this fixture, so it is switched back on here or it would
    // carry over into later tests.
    eng::SetLogStackCapture(true);
    FrameworkTest::TearDown();
  }
  // Builds the exact text of one entry. Nothing is put between the stack and the line of 30 equals
  // signs, so a stack that is not empty must bring its own final line break.
  std::string Entry(const std::string& a_oType, const std::string& a_oMessage, const std::string& a_oStack) {
    return "[" + CDateTime::ToDefaultString(fw_test::FixedNow()) + "]\nLogType: " + a_oType +
           "\nCondition: " + a_oMessage + "\nStackTrace:\n" + a_oStack + std::string(30, '=') + "\n\n";
  }
};

TEST_F(CLogManagerTest, ErrorsAssertsAndExceptionsAreAppendedWarningsAreNot) {
  auto& oLog = CLogManager::Create();
  eng::LogInfo("plain");
  eng::LogWarning("warned");
  // Neither creating the manager nor messages below error level may create the file.
  EXPECT_FALSE(eng::fs::Exists(KCDefine::B_DATA_P_LOG()));
  eng::LogError("first error");
  eng::LogMessage(eng::LogType::Exception, "boom", "at Foo()\nat Bar()\n");
  eng::LogAssert("assert");
  std::string oExpected = Entry("Error", "first error", "") + Entry("Exception", "boom", "at Foo()\nat Bar()\n") +
                          Entry("Assert", "assert", "");
  // The text in memory and the file are compared right after the calls, with no frame or flush
  // between, so each entry must be written as it is logged.
  EXPECT_EQ(oLog.LogText(), oExpected);
  EXPECT_EQ(CFunc::ReadString(DataPath("Log.txt")), oExpected);
  // The default format puts the month first: 2 January 2024 becomes 01/02/2024.
  EXPECT_EQ(CDateTime::ToDefaultString(*CDateTime::ParseDateTimeString("20240102 13:04:05")), "01/02/2024 13:04:05");
}

TEST_F(CLogManagerTest, TheLogSurvivesARestart) {
  CLogManager::Create();
  eng::LogError("before restart");
  CLogManager::DestroyInst();
  // Logged between the two managers, this message must be missing from the file, while the entry
  // from before the restart is loaded and kept.
  eng::LogError("while no manager listens");
  CLogManager::Create();
  eng::LogError("after restart");
  EXPECT_EQ(CFunc::ReadString(KCDefine::B_DATA_P_LOG()),
            Entry("Error", "before restart", "") + Entry("Error", "after restart", ""));
}

TEST_F(CLogManagerTest, TheLogIsCutFromItsStart) {
  auto& oLog = CLogManager::Create();
  EXPECT_EQ(CLogManager::MAX_LOG_LENGTH, 100000000u);
  const std::size_t nEntrySize = Entry("Error", "e1", "").size();
  oLog.SetMaxLogLength(nEntrySize + 10);
  eng::LogError("e1");
  eng::LogError("e2");
  std::string oText = CFunc::ReadString(KCDefine::B_DATA_P_LOG());
  EXPECT_EQ(oText.size(), nEntrySize + 10);
  // Two entries of n bytes exceed the limit of n + 10 by n - 10. That many bytes go from the
  // front, leaving the last 10 of the first entry and the whole second one.
  EXPECT_EQ(oText, Entry("Error", "e1", "").substr(nEntrySize - 10) + Entry("Error", "e2", ""));

  // Never inside a UTF-8 character: "가" is three bytes.
  oLog.SetMaxLogLength(Entry("Error", "가", "").size() + 2);
  eng::LogError("가");
  oText = oLog.LogText();
  EXPECT_LE(oText.size(), Entry("Error", "가", "").size() + 2);
  // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xc0 gives 0x80 for them. The
  // size above is only an upper bound, since moving the cut to a character start can drop a few
  // more bytes.
  EXPECT_NE(static_cast<unsigned char>(oText.front()) & 0xc0, 0x80);
}

TEST_F(CLogManagerTest, ErrorsFromOtherThreadsAreLoggedWhole) {
  auto& oLog = CLogManager::Create();
  std::vector<std::thread> oThreads;
  for (int i = 0; i < 4; ++i)
    oThreads.emplace_back([i] {
      for (int j = 0; j < 20; ++j) eng::LogError("t" + std::to_string(i));
    });
  // All writers must be finished before the text is read.
  for (auto& oThread : oThreads) oThread.join();
  std::string oText = oLog.LogText();
  std::size_t nCount = 0;
  // The pattern spans two lines of an entry, so entries mixed into each other would not match and
  // the count would fall below 4 * 20 = 80.
  for (std::size_t nPos = 0; (nPos = oText.find("LogType: Error\nCondition: t", nPos)) != std::string::npos; ++nPos)
    ++nCount;
  EXPECT_EQ(nCount, 80u);
  EXPECT_EQ(CFunc::ReadString(KCDefine::B_DATA_P_LOG()), oText);
}

}  // namespace
