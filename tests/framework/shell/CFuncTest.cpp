// File functions: Base64 files, atomic writes, rotating backups, one-shot callbacks.
#include <gtest/gtest.h>

#include <chrono>

#include "framework/FrameworkTestSupport.h"
#include "framework/shell/CFunc.h"
#include "platform/core/Log.h"

namespace {

using namespace std::chrono_literals;
using fw_test::FrameworkTest;

class CFuncTest : public FrameworkTest {};

TEST_F(CFuncTest, SecurityBytesAreOneLineOfBase64) {
  std::string oPath = DataPath("sub/Secure.bytes");
  // For a missing file the two byte readers return no value, but ReadString returns an empty
  // string, so its callers cannot tell a missing file from an empty one.
  EXPECT_FALSE(CFunc::ReadSecurityBytes(oPath).has_value());
  EXPECT_FALSE(CFunc::ReadBytes(oPath).has_value());
  EXPECT_EQ(CFunc::ReadString(oPath), "");

  std::vector<std::uint8_t> oBytes;
  // The cast wraps modulo 256, for example 37 * 7 = 259 becomes 3. The 200 values are all
  // different and include zero, line feed (i = 38) and carriage return (i = 75), which plain text
  // handling would damage.
  for (int i = 0; i < 200; ++i) oBytes.push_back(static_cast<std::uint8_t>(i * 7));
  ASSERT_TRUE(CFunc::WriteSecurityBytes(oPath, oBytes));
  std::string oText = CFunc::ReadString(oPath);
  EXPECT_EQ(oText.find_first_of("\r\n"), std::string::npos);
  // Padded Base64 takes four characters for every started group of three bytes: (200 + 2) / 3 is
  // 67 in integer division, so 268 characters.
  EXPECT_EQ(oText.size(), 4 * ((oBytes.size() + 2) / 3));
  EXPECT_EQ(CFunc::ReadSecurityBytes(oPath), oBytes);
  EXPECT_EQ(FilesIn(DataPath("sub")), std::vector<std::string>{"Secure.bytes"});  // no temporary left behind
}

TEST_F(CFuncTest, Base64Rules) {
  // Blanks and line ends are skipped wherever they stand, even inside a group. Empty text is valid
  // and gives an empty array, which is not the same as no value.
  const std::pair<std::string, std::string> oValid[] = {{"", ""}, {"QQ==", "A"}, {"QUI=", "AB"}, {"QUJD", "ABC"},
                                                        {"QUJD\n", "ABC"}, {" QU JD\r\n", "ABC"}};
  for (const auto& [oText, oPlain] : oValid) {
    auto oBytes = CFunc::DecodeBase64(oText);
    ASSERT_TRUE(oBytes.has_value()) << oText;
    EXPECT_EQ(std::string(oBytes->begin(), oBytes->end()), oPlain);
  }
  // Rejected are groups with missing or surplus padding, padding before the end, the '-' of the
  // URL alphabet, and bytes outside ASCII. Decoding is strict: "QUJ" is not completed to "QUI=" or
  // the like.
  for (const char* pBad : {"QQ=", "Q===", "QQ==QQ==", "QU-D", "QUJ", "QUJD=", "=QUJ", "é123"})
    EXPECT_FALSE(CFunc::DecodeBase64(pBad).has_value()) << pBad;
  const std::string oPlain = "any carnal pleas";
  // 16 bytes are five full groups and one byte over, which gives 24 characters ending in two
  // padding signs.
  EXPECT_EQ(CFunc::EncodeBase64(reinterpret_cast<const std::uint8_t*>(oPlain.data()), oPlain.size()),
            "YW55IGNhcm5hbCBwbGVhcw==");

  // Four characters make a complete group, so only the alphabet check can reject this text. The
  // capture starts after the write and holds just what the read logs.
  ASSERT_TRUE(CFunc::WriteString(DataPath("Bad.bytes"), "@@@@"));
  eng::LogCapture oLog;
  EXPECT_FALSE(CFunc::ReadSecurityBytes(DataPath("Bad.bytes")).has_value());
  EXPECT_TRUE(oLog.Contains("Bad.bytes is not Base64 text", eng::LogType::Error));
}

TEST_F(CFuncTest, WritingWithoutCreatingTheFolderFailsWhenItIsMissing) {
  eng::LogCapture oLog;
  // With false as the last argument the write must fail without leaving a new folder behind. The
  // two writes below show that false is fine when the folder exists and that true creates it.
  EXPECT_FALSE(CFunc::WriteString(DataPath("missing/File.txt"), "x", false));
  EXPECT_TRUE(oLog.Contains("does not exist", eng::LogType::Error));
  EXPECT_FALSE(eng::fs::Exists(DataPath("missing")));
  EXPECT_TRUE(CFunc::WriteString(DataPath("File.txt"), "x", false));
  EXPECT_TRUE(CFunc::WriteString(DataPath("made/File.txt"), "x", true));
}

TEST_F(CFuncTest, BackupsCopyTheOldFileAndRotateToFifty) {
  std::string oPath = DataPath("Info.bytes");
  ASSERT_TRUE(CFunc::WriteString(oPath, "v1", true, true));
  EXPECT_FALSE(eng::fs::Exists(DataPath("Backup")));  // nothing to back up yet

  ASSERT_TRUE(CFunc::WriteString(oPath, "v2", true, true));
  // The copy is named from the file's stem, the overridden clock and the extension, and it holds
  // the content from before the write.
  EXPECT_EQ(FilesIn(DataPath("Backup")), std::vector<std::string>{"Info (2026_03_04 05_06_07).bytes"});
  EXPECT_EQ(CFunc::ReadString(DataPath("Backup/Info (2026_03_04 05_06_07).bytes")), "v1");
  EXPECT_EQ(CFunc::ReadString(oPath), "v2");

  // Same second: the existing copy stays.
  ASSERT_TRUE(CFunc::WriteString(oPath, "v3", true, true));
  // The backup name has a resolution of one second, so this write finds its name taken. The first
  // copy wins, and "v2" is kept in no backup.
  EXPECT_EQ(CFunc::ReadString(DataPath("Backup/Info (2026_03_04 05_06_07).bytes")), "v1");

  // 60 older backups: the 49 greatest names stay, plus the new copy.
  for (int i = 0; i < 60; ++i) {
    char szName[64];
    // Two digits with a leading zero make the order of the names the order of the seconds, which
    // rotation by name depends on.
    std::snprintf(szName, sizeof(szName), "Backup/Info (2025_01_01 00_00_%02d).bytes", i);
    ASSERT_TRUE(CFunc::WriteString(DataPath(szName), "old"));
  }
  // One second later the new copy gets a name of its own; otherwise it would meet the existing
  // copy and be skipped.
  eng::SetNowOverride(fw_test::FixedNow() + 1s);
  ASSERT_TRUE(CFunc::WriteString(oPath, "v4", true, true, ""));
  auto oNames = FilesIn(DataPath("Backup"));
  // Before this write there were 61 copies: 60 old ones and the one ending in 07. The 49 kept are
  // that one and the old ones 12 to 59; the new copy makes 50.
  EXPECT_EQ(oNames.size(), 50u);
  EXPECT_EQ(oNames.back(), "Info (2026_03_04 05_06_08).bytes");
  EXPECT_EQ(CFunc::ReadString(DataPath("Backup/Info (2026_03_04 05_06_08).bytes")), "v3");
  EXPECT_EQ(oNames.front(), "Info (2025_01_01 00_00_12).bytes");  // 00..11 were the smallest

  // A named backup folder, and a record written with backup.
  CCommonUserInfo oInfo;
  ASSERT_TRUE(CFunc::WriteMsgPackObj(DataPath("User.bytes"), oInfo, true));
  // The first write had no old file to copy, so only this second one creates a backup.
  ASSERT_TRUE(CFunc::WriteMsgPackObj(DataPath("User.bytes"), oInfo, true));
  EXPECT_TRUE(eng::fs::Exists(DataPath("Backup/User (2026_03_04 05_06_08).bytes")));
  ASSERT_TRUE(CFunc::WriteString(oPath, "v5", true, true, "Saved"));
  EXPECT_EQ(FilesIn(DataPath("Saved")).size(), 1u);
}

TEST_F(CFuncTest, MsgPackObjectFiles) {
  CCommonUserInfo oInfo;
  oInfo.SetNumCoins(42);
  ASSERT_TRUE(CFunc::WriteMsgPackObj(DataPath("deep/User.bytes"), oInfo));
  std::string oError;
  auto pRead = CFunc::ReadMsgPackObj<CCommonUserInfo>(DataPath("deep/User.bytes"), &oError);
  ASSERT_NE(pRead, nullptr) << oError;
  EXPECT_EQ(pRead->NumCoins(), 42);
  // A missing file gives null with an empty error text, so a caller can tell "not there yet" from
  // a file that could not be read.
  EXPECT_EQ(CFunc::ReadMsgPackObj<CCommonUserInfo>(DataPath("none.bytes"), &oError), nullptr);
  EXPECT_TRUE(oError.empty());
}

TEST(CFuncInvoke, CallsAtMostOnceAndKeepsACallbackSetDuringTheCall) {
  std::function<void(int, const std::string&)> oSlot;
  // Calling an empty std::function throws std::bad_function_call, so Invoke has to test the slot
  // first.
  CFunc::Invoke(oSlot, 1, "empty slot");  // nothing to call

  int nCalls = 0;
  int nLastValue = 0;
  oSlot = [&](int a_nValue, const std::string&) {
    ++nCalls;
    nLastValue = a_nValue;
  };
  CFunc::Invoke(oSlot, 5, "x");
  CFunc::Invoke(oSlot, 6, "x");
  // The first call empties the slot, so the second one does nothing and the value 6 never arrives.
  EXPECT_EQ(nCalls, 1);
  EXPECT_EQ(nLastValue, 5);
  EXPECT_FALSE(oSlot);

  std::function<void()> oRearming;
  int nRearmed = 0;
  // The callback replaces the very slot it was called from. Invoke must therefore take the
  // function out and empty the slot before the call: clearing it afterwards would lose the new
  // callback, and running it in place would destroy the lambda while it executes.
  oRearming = [&] { oRearming = [&] { ++nRearmed; }; };
  CFunc::Invoke(oRearming);
  ASSERT_TRUE(oRearming);
  CFunc::Invoke(oRearming);
  EXPECT_EQ(nRearmed, 1);
}

}  // namespace
