// The six info storages: first run, load and save, broken files, and the
// operations on their records.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "framework/FrameworkTestSupport.h"
#include "framework/shell/CFunc.h"
#include "framework/shell/KCDefine.h"
#include "framework/storage/CDateTime.h"
#include "platform/core/Log.h"

namespace {

using namespace std::chrono_literals;
using fw_test::FrameworkTest;

// Drives the info storages through files in a test data folder, under a clock the tests can set.
// Where a test must prove that a value came from disk, it saves, calls DestroyInst, fetches a new
// instance with Inst and only then loads, so nothing left in memory can answer for the file. The
// instances and the clock override are shared state, so a test that needs another time sets it
// before the instance is created or loaded. The tests of CDateTime at the end need no storage and
// check the text form in which the times are saved.
class InfoStorageTest : public FrameworkTest {};

TEST_F(InfoStorageTest, FirstRunWithoutFilesKeepsTheInitialRecords) {
  auto& oGame = CCommonGameInfoStorage::Inst().LoadGameInfo();
  EXPECT_TRUE(oGame.IsFirstStart());
  EXPECT_TRUE(oGame.IsDisableVibrate());
  EXPECT_TRUE(oGame.IsDisableNoti());
  EXPECT_FALSE(oGame.IsAgree());
  EXPECT_EQ(oGame.BGSndVolume(), 1.0f);
  EXPECT_EQ(oGame.FXSndsVolume(), 1.0f);
  // The storages differ in what a record without a file answers: flags and volumes hold set-up
  // values, while the user type is simply NONE.
  EXPECT_EQ(CCommonUserInfoStorage::Inst().LoadUserInfo().UserType(), EUserType::NONE);
  auto& oApp = CCommonAppInfoStorage::Inst().LoadAppInfo();
  EXPECT_EQ(oApp.Language(), 42);
  EXPECT_EQ(oApp.DeviceID(), "Unknown");
  EXPECT_EQ(oApp.InstallTime(), fw_test::FixedNow());
  EXPECT_EQ(CAppInfoStorage::Inst().LoadAppInfo().LastFreeRewardTime(), CDateTime::StartOfYesterday(fw_test::FixedNow()));
  EXPECT_EQ(CCommonAppInfoStorage::Inst().Platform(), "Google");
  EXPECT_EQ(CCommonAppInfoStorage::Inst().DeviceType(), EDeviceType::NONE);
  // Loading without a file must not create one; the first file appears only with the save below.
  EXPECT_TRUE(FilesIn(DataDir()).empty());

  // The first save writes the file; its bytes are the Base64 of the record.
  ASSERT_TRUE(CCommonUserInfoStorage::Inst().SaveUserInfo());
  // A default-built record gives the same bytes as the saved one, so neither the load without a
  // file nor the getter calls above added keys to it.
  CCommonUserInfo oFresh;
  EXPECT_EQ(CFunc::ReadString(KCDefine::U_DATA_P_COMMON_USER_INFO()),
            CFunc::EncodeBase64(CMsgPackSerializer::Serialize(oFresh)));
}

// The load replaces the whole record. A fresh record answers 1.0 for BGSndVolume, but after
// loading a file that lacks the key the answer is 0.0, and the first-start flag turns from true to
// false in the same way.
TEST_F(InfoStorageTest, AFileWithoutAKeyReadsTheKeyDefaultNotTheInitialValue) {
  CCommonGameInfo oStored;
  oStored.SetIsAgree(true);
  oStored.SetFXSndsVolume(0.5f);
  // Writing the record directly, without the storage, leaves the file with just the two keys set
  // above.
  ASSERT_TRUE(CFunc::WriteMsgPackObj(KCDefine::U_DATA_P_COMMON_GAME_INFO(), oStored));
  auto& oGame = CCommonGameInfoStorage::Inst().LoadGameInfo();
  EXPECT_EQ(oGame.BGSndVolume(), 0.0f);
  EXPECT_EQ(oGame.FXSndsVolume(), 0.5f);
  EXPECT_FALSE(oGame.IsFirstStart());
  EXPECT_TRUE(oGame.IsAgree());
  // Reading writes no absent key back.
  EXPECT_FALSE(oGame.m_oFloatList.Contains(CCommonGameInfo::KEY_BG_SND_VOLUME));
}

TEST_F(InfoStorageTest, TimesSurviveASaveToTheSecond) {
  // The override comes before DestroyInst and Inst so that the new instance takes its install time
  // from a clock with a 123 ms fraction.
  eng::SetNowOverride(fw_test::FixedNow() + 123ms);
  CCommonAppInfoStorage::DestroyInst();
  auto& oStorage = CCommonAppInfoStorage::Inst();
  // The 999 ms are dropped and not rounded up: the time loaded below is exactly 3600 s after the
  // fixed time.
  oStorage.AppInfo().SetLastPlayTime(fw_test::FixedNow() + 3600s + 999ms);
  ASSERT_TRUE(oStorage.SaveAppInfo());
  // After the save the string list holds the install time as text, with the 123 ms gone.
  EXPECT_EQ(oStorage.AppInfo().m_oStringList.Get(CCommonAppInfo::KEY_INSTALL_TIME, ""),
            CDateTime::ToDateTimeString(fw_test::FixedNow()));

  // A new instance and a clock two days ahead make a wrong result visible: an install time not
  // read from the file would come out 48 hours late.
  CCommonAppInfoStorage::DestroyInst();
  eng::SetNowOverride(fw_test::FixedNow() + 48h);
  auto& oLoaded = CCommonAppInfoStorage::Inst().LoadAppInfo();
  EXPECT_EQ(oLoaded.InstallTime(), fw_test::FixedNow());
  EXPECT_EQ(oLoaded.LastPlayTime(), fw_test::FixedNow() + 3600s);
}

TEST_F(InfoStorageTest, UnreadableTimeTextsCountAsEmpty) {
  // Records of the same layout without time hooks, so the texts stay as set.
  CCommonUserInfo oApp;
  // The dashes make this text unreadable, since the accepted pattern is "20240102 03:04:05".
  oApp.m_oStringList.Set(CCommonAppInfo::KEY_INSTALL_TIME, "2024-01-02 03:04:05");
  oApp.m_oStringList.Set(CCommonAppInfo::KEY_LAST_PLAY_TIME, "");
  ASSERT_TRUE(CFunc::WriteMsgPackObj(KCDefine::U_DATA_P_COMMON_APP_INFO(), oApp));
  CCommonUserInfo oGameApp;
  oGameApp.m_oStringList.Set(CAppInfo::KEY_LAST_FREE_REWARD_TIME, "20240230 00:00:00");  // no such day
  ASSERT_TRUE(CFunc::WriteMsgPackObj(KCDefine::U_DATA_P_APP_INFO(), oGameApp));

  // The ten seconds tell the fallback apart from the fixed time: an unreadable install or play
  // time becomes the current time.
  eng::SetNowOverride(fw_test::FixedNow() + 10s);
  // The capture has to exist before the load, which is when the warning is written.
  eng::LogCapture oLog;
  auto& oLoaded = CCommonAppInfoStorage::Inst().LoadAppInfo();
  EXPECT_EQ(oLoaded.InstallTime(), fw_test::FixedNow() + 10s);
  EXPECT_EQ(oLoaded.LastPlayTime(), fw_test::FixedNow() + 10s);
  EXPECT_TRUE(oLog.Contains("\"InstallTime\" holds '2024-01-02 03:04:05'", eng::LogType::Warning));
  // The fallback here is the start of yesterday, the same value a first run gives, and not the
  // current time.
  EXPECT_EQ(CAppInfoStorage::Inst().LoadAppInfo().LastFreeRewardTime(),
            CDateTime::StartOfYesterday(fw_test::FixedNow() + 10s));
}

// Both records get 25 coins and both saves succeed, yet only the user record gets them back. The
// item map of the game record is left out of its file, so it is empty after a load.
TEST_F(InfoStorageTest, UserItemsSurviveASaveButTheGameRecordsDoNot) {
  auto& oUsers = CUserInfoStorage::Inst();
  oUsers.AddNumItems(EItemKinds::GOODS_COIN, 25);
  oUsers.UserInfo().SetFreeRewardTimes(2);
  ASSERT_TRUE(oUsers.SaveUserInfo());
  auto& oGames = CGameInfoStorage::Inst();
  oGames.GameInfo().m_oNumItemsList.Set(EItemKinds::GOODS_COIN, 25);
  ASSERT_TRUE(oGames.SaveGameInfo());

  CUserInfoStorage::DestroyInst();
  CGameInfoStorage::DestroyInst();
  EXPECT_EQ(CUserInfoStorage::Inst().LoadUserInfo().FreeRewardTimes(), 2);
  EXPECT_EQ(CUserInfoStorage::Inst().GetNumItems(EItemKinds::GOODS_COIN), 25);
  EXPECT_TRUE(CGameInfoStorage::Inst().LoadGameInfo().m_oNumItemsList.empty());
}

// Coins and items share one rule: the sum is held between 0 and the largest int.
TEST_F(InfoStorageTest, CountsClampToTheIntRange) {
  const int kMax = std::numeric_limits<int>::max();
  struct Case {
    int m_nStart;
    int m_nAdd;
    int m_nExpected;
  };
  // Two rows pass the upper end: kMax - 1 + 2 is 2147483648, one more than an int holds, and kMax
  // + kMax is 4294967294. Adding in plain int would overflow there, which is undefined in C++, so
  // the limit has to apply to a wider sum or be checked first. The row 5 + min gives -2147483643
  // and ends at 0.
  const Case oCases[] = {{10, 5, 15}, {10, -1000000000, 0}, {5, std::numeric_limits<int>::min(), 0},
                         {kMax - 1, 2, kMax}, {kMax, kMax, kMax}, {0, -1, 0}};
  for (const auto& stCase : oCases) {
    auto& oCoins = CCommonUserInfoStorage::Inst();
    // Setting the start value directly keeps the result of the previous row out of this one.
    oCoins.UserInfo().SetNumCoins(stCase.m_nStart);
    oCoins.AddNumCoins(stCase.m_nAdd);
    EXPECT_EQ(oCoins.UserInfo().NumCoins(), stCase.m_nExpected) << stCase.m_nStart << " + " << stCase.m_nAdd;

    auto& oItems = CUserInfoStorage::Inst();
    oItems.UserInfo().m_oNumItemsList.Set(EItemKinds::GOODS_COIN, stCase.m_nStart);
    oItems.AddNumItems(EItemKinds::GOODS_COIN, stCase.m_nAdd);
    EXPECT_EQ(oItems.GetNumItems(EItemKinds::GOODS_COIN), stCase.m_nExpected);
  }
  // A kind with no entry in the map counts as 0.
  EXPECT_EQ(CUserInfoStorage::Inst().GetNumItems(EItemKinds::NONE), 0);
}

TEST_F(InfoStorageTest, ABrokenFileKeepsTheRecordIsSetAsideOnceAndIsReplacedOnSave) {
  // Seven coins exist only in memory at first. They must survive the failed loads and then reach
  // the disk with the save.
  CCommonUserInfoStorage::Inst().UserInfo().SetNumCoins(7);
  const std::string oPath = KCDefine::U_DATA_P_COMMON_USER_INFO();
  // The three contents fail at different stages: the Base64 text, the MessagePack data inside it,
  // and a valid value that is no record.
  const std::pair<std::string, std::string> oBroken[] = {
      {"not base64 at all!", "is not Base64 text"},
      {"lZKlMS4wLjCA", "MessagePack data ends"},
      {"wA==", "holds no record (nil)"},
  };
  for (const auto& [oContent, oReason] : oBroken) {
    // The instance is fetched again in each pass because DestroyInst at the end of the previous
    // one left the old reference dangling.
    auto& oStorage = CCommonUserInfoStorage::Inst();
    // From the second pass on, this overwrites the good file saved at the end of the pass before.
    ASSERT_TRUE(eng::fs::WriteFileAtomic(oPath, oContent));
    eng::LogCapture oLog;
    EXPECT_EQ(oStorage.LoadUserInfo().NumCoins(), 7);
    EXPECT_TRUE(oLog.Contains("cannot read the info file " + oPath, eng::LogType::Error));
    EXPECT_TRUE(oLog.Contains(oReason, eng::LogType::Error)) << oContent;
    // The file is renamed away, so loading again sets nothing more aside.
    oStorage.LoadUserInfo();
    int nCopies = 0;
    for (auto& oName : FilesIn(DataDir())) {
      // rfind with position 0 matches only at the start of the name, so the part after "broken-"
      // may vary.
      if (oName.rfind("CommonUserInfo.bytes.broken-", 0) == 0) {
        ++nCopies;
        // The copy set aside keeps the broken text unchanged, so its content can still be
        // examined.
        EXPECT_EQ(CFunc::ReadString(DataPath(oName)), oContent);
        // Removing the copy lets the next pass count from zero again.
        eng::fs::Remove(DataPath(oName));
      }
    }
    EXPECT_EQ(nCopies, 1);
    ASSERT_TRUE(oStorage.SaveUserInfo());
    CCommonUserInfoStorage::DestroyInst();
    // The new instance can know the 7 coins only from the file, which proves that the save
    // replaced the broken one.
    EXPECT_EQ(CCommonUserInfoStorage::Inst().LoadUserInfo().NumCoins(), 7);
  }
}

TEST_F(InfoStorageTest, AFailedSaveLeavesTheOldFile) {
  auto& oStorage = CCommonGameInfoStorage::Inst();
  // A first good save supplies the file that the failed one must leave alone.
  ASSERT_TRUE(oStorage.SaveGameInfo());
  std::string oOld = CFunc::ReadString(KCDefine::U_DATA_P_COMMON_GAME_INFO());
  // The change makes the new content differ from the old; otherwise the comparison below could not
  // tell whether the file had been replaced.
  oStorage.GameInfo().SetIsAgree(true);
  eng::fs::SetWriteFaultHook([](std::size_t a_nOffset) { return a_nOffset < 10; });
  eng::LogCapture oLog;
  // EXPECT and not ASSERT, so that the hook is removed on the next line even when this check
  // fails.
  EXPECT_FALSE(oStorage.SaveGameInfo());
  eng::fs::SetWriteFaultHook(nullptr);
  EXPECT_EQ(CFunc::ReadString(KCDefine::U_DATA_P_COMMON_GAME_INFO()), oOld);
  // One file in the folder means the failed save left no partial file beside the old one.
  EXPECT_EQ(FilesIn(DataDir()).size(), 1u);
}

TEST_F(InfoStorageTest, LoadAndSaveWithAPath) {
  std::string oPath = DataPath("nested/folder/Other.bytes");
  auto& oStorage = CAppInfoStorage::Inst();
  // With no file at the path, the load still returns the storage's own record.
  EXPECT_EQ(&oStorage.LoadAppInfo(oPath), &oStorage.AppInfo());
  oStorage.AppInfo().SetLastFreeRewardTime(fw_test::FixedNow() - 3600s);
  // The save creates the missing folders "nested/folder" itself, and the default path stays
  // unused.
  ASSERT_TRUE(oStorage.SaveAppInfo(oPath));
  EXPECT_FALSE(eng::fs::Exists(KCDefine::U_DATA_P_APP_INFO()));
  // A reference taken before a load sees the loaded record.
  CAppInfo& oRef = oStorage.AppInfo();
  // This differs from the time saved above, so the check on oRef can pass only if the load wrote
  // into the same record object instead of putting another in its place.
  CAppInfoStorage::Inst().AppInfo().SetLastFreeRewardTime(fw_test::FixedNow());
  oStorage.LoadAppInfo(oPath);
  EXPECT_EQ(oRef.LastFreeRewardTime(), fw_test::FixedNow() - 3600s);
  EXPECT_TRUE(FilesIn(DataPath("nested/folder/Backup")).empty());
}

// The limit counts as reached at exactly 24 hours: one second less refuses the reset, 24 hours to
// the second allows it.
TEST_F(InfoStorageTest, FreeRewardResetAfterOneDay) {
  auto& oStorage = CAppInfoStorage::Inst();
  // A fresh record holds the start of yesterday, so the reset is allowed on a first run.
  EXPECT_TRUE(oStorage.IsEnableResetFreeRewardTimes());
  oStorage.AppInfo().SetLastFreeRewardTime(fw_test::FixedNow() - 24h + 1s);
  EXPECT_FALSE(oStorage.IsEnableResetFreeRewardTimes());
  oStorage.AppInfo().SetLastFreeRewardTime(fw_test::FixedNow() - 24h);
  EXPECT_TRUE(oStorage.IsEnableResetFreeRewardTimes());
}

TEST_F(InfoStorageTest, GameInfoStorageAdTimesStartAtCreation) {
  auto& oStorage = CGameInfoStorage::Inst();
  EXPECT_EQ(oStorage.PrevFullscreenAdsTime(), fw_test::FixedNow());
  EXPECT_EQ(oStorage.PrevResumeAdsTime(), fw_test::FixedNow());
}

TEST(DateTimeText, PatternAndStrictParsing) {
  auto oTime = CDateTime::ParseDateTimeString("20240229 23:59:58");
  ASSERT_TRUE(oTime.has_value());
  EXPECT_EQ(CDateTime::ToDateTimeString(*oTime), "20240229 23:59:58");
  // 58 s plus 1999 ms is 59.999 s, which is written as 59: fractions are cut off.
  EXPECT_EQ(CDateTime::ToDateTimeString(*oTime + std::chrono::milliseconds(1999)), "20240229 23:59:59");
  EXPECT_EQ(CDateTime::ToDateTimeString(CDateTime::StartOfYesterday(*oTime)), "20240228 00:00:00");
  // 2024 is a leap year, so the day before 1 March is 29 February.
  EXPECT_EQ(CDateTime::ToDateTimeString(CDateTime::StartOfYesterday(*CDateTime::ParseDateTimeString("20240301 08:00:00"))),
            "20240229 00:00:00");
  // The parser must not repair its input as mktime would, which turns 30 February 2024 into 1
  // March. The other texts are empty, one digit short, out of range in month, hour or minute, or
  // carry a wrong separator, a letter or a trailing space.
  for (const char* pBad : {"", "20240230 00:00:00", "2024022 23:59:58", "20241301 00:00:00", "20240101 24:00:00",
                           "20240101 00:60:00", "20240101T00:00:00", "2024010a 00:00:00", "20240101 00:00:00 "})
    EXPECT_FALSE(CDateTime::ParseDateTimeString(pBad).has_value()) << pBad;
}

// Local times across daylight-saving changes, in a zone that has them.
TEST(DateTimeText, DaylightSavingChanges) {
  if (!eng::fs::Exists("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "no zone data";
  // The text is copied because setenv may invalidate the pointer from getenv; afterwards the
  // pointer serves only to tell whether TZ was set.
  const char* pOldZone = std::getenv("TZ");
  std::string oOldZone = pOldZone ? pOldZone : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  // The optional is dereferenced unchecked, so this helper is for texts known to parse.
  auto oText = [](const char* a_pText) { return CDateTime::ToDateTimeString(*CDateTime::ParseDateTimeString(a_pText)); };
  EXPECT_EQ(oText("20240331 01:59:59"), "20240331 01:59:59");
  EXPECT_EQ(oText("20240331 03:00:00"), "20240331 03:00:00");
  // Clocks go from 02:00 to 03:00 that night. Read with the winter offset, 02:30 is half an hour
  // after the change and shows as 03:30.
  EXPECT_EQ(oText("20240331 02:30:00"), "20240331 03:30:00");  // skipped hour
  EXPECT_EQ(oText("20241027 02:30:00"), "20241027 02:30:00");  // repeated hour
  // Four hours on the clock are three real ones, because the hour from 02:00 is missing.
  EXPECT_EQ(*CDateTime::ParseDateTimeString("20240331 04:00:00") - *CDateTime::ParseDateTimeString("20240331 00:00:00"),
            std::chrono::hours(3));
  // Going back 24 hours from 00:30 on 1 April would land at 23:30 on 30 March, since 31 March has
  // only 23 hours. The step has to be made by calendar day.
  EXPECT_EQ(CDateTime::ToDateTimeString(CDateTime::StartOfYesterday(*CDateTime::ParseDateTimeString("20240401 00:30:00"))),
            "20240331 00:00:00");
  // 27 October has 25 hours, so 23:00 is 24 real hours after midnight; subtracting the 23 shown on
  // the clock would stop at 01:00.
  EXPECT_EQ(CDateTime::ToDateTimeString(CDateTime::StartOfDay(*CDateTime::ParseDateTimeString("20241027 23:00:00"))),
            "20241027 00:00:00");
  // An unset TZ must be unset again and not set to empty text, because the two can select
  // different zones.
  if (pOldZone) {
    setenv("TZ", oOldZone.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
