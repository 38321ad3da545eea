// DataManager against real files in a temporary data folder: the start-up load,
// saving, interrupted and failed writes, undecodable files and the stage list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>

#include "game/data/DataManager.h"
#include "game/data/DataTestSupport.h"
#include "game/data/RecordJson.h"
#include "game/data/SaveFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"

namespace {

using game_data::DecodedSave;

// Each test arranges the data folder on disk, often through the same encoder the game uses, calls
// DataManager, and then compares its static records with what the files decode to. Whether a
// "first" marker sits in the key-value store decides which start-up path Get_Data takes, so tests
// of a later start must set it before loading. The clock stays fixed, which makes the names of
// set-aside files predictable, and every leftover file in the folder can be checked by name.
class DataManagerTest : public data_test::DataFolderTest {
 protected:
  std::string PlayerPath() const { return DataDir() + "/Player.dat"; }
  std::string GamePath() const { return DataDir() + "/Game.dat"; }

  // The ASSERT inside leaves only this helper when the write fails; the calling test carries on.
  template <class Record>
  void WriteRecord(const std::string& path, const Record& record) {
    ASSERT_TRUE(eng::fs::WriteFileAtomic(path, game_data::EncodeSaveFile(game_data::ToJson(record))));
  }
  template <class Record>
  Record ReadRecord(const std::string& path) {
    // Checks here are EXPECTs because a fatal assertion needs a void function. A missing file is
    // therefore decoded as empty bytes, and the caller still gets a record to compare.
    Record record;
    auto bytes = eng::fs::ReadFile(path);
    EXPECT_TRUE(bytes) << path;
    DecodedSave d = game_data::DecodeSaveFile(bytes.value_or(""));
    EXPECT_EQ(d.status, DecodedSave::Status::Ok) << path << ": " << d.error;
    std::string error;
    EXPECT_TRUE(game_data::FromJson(d.json, record, error)) << error;
    return record;
  }
  // Without the saved marker, Get_Data treats existing files as those of an earlier installation
  // and moves them away instead of reading them.
  void MarkStartedBefore() {
    eng::KeyValueStore::Instance().SetInt("first", 1);
    eng::KeyValueStore::Instance().Save();
  }
  static Game_Data SomeProgress() {
    Game_Data g;
    g.life = 2;
    g.coin = 777;
    g.clear_Datas = {{1, 3, false}, {2, 1, false}};
    // Appended to the two default guns, so the record holds three and a list that was merely reset
    // to its defaults cannot compare equal.
    g.gun_Datas.push_back({EGun::SNIPER, 3, 9, true});
    g.game_gift = {0, 1};
    g._Bufs = {{3, 2, {Gift_Type::SHOTGUN, 1, 4}}};
    g.life_date_time = "20260304 05:00:00";
    return g;
  }
  // The fixed "now" as local time, the way set-aside names carry it.
  static std::string LocalStamp() {
    // Computed rather than written out because the result depends on the machine's time zone:
    // 05:06:07 UTC gives 20260304-050607 in UTC but 20260304-060607 one hour east of it.
    std::time_t t = std::chrono::system_clock::to_time_t(data_test::FixedNow());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof(buf), "%Y%m%d-%H%M%S", &tm);
    return buf;
  }
  // Data folder entries other than the two save files and the key-value store.
  std::vector<std::string> StrayFiles() const {
    std::vector<std::string> stray;
    for (const auto& name : DataFiles())
      if (name != "Player.dat" && name != "Game.dat" && name != "prefs.json") stray.push_back(name);
    return stray;
  }
};

TEST_F(DataManagerTest, FirstStartCreatesDefaultFilesAndStampsTheUtcDate) {
  // 23:30 UTC is already the next day at UTC+14: the install date must be the UTC one.
  eng::SetNowOverride(data_test::FixedNow() + std::chrono::hours(18) + std::chrono::minutes(24));
  const char* oldTz = std::getenv("TZ");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  std::string savedTz = oldTz ? oldTz : "";
  // POSIX zone strings count westward, so UTC-14 means fourteen hours ahead of UTC. The clock
  // reads 23:30:07 UTC on March 4, which is 13:30:07 on March 5 in this zone; a local date would
  // come out as 20260305.
  setenv("TZ", "UTC-14", 1);
  tzset();
  DataManager::Get_Data();
  // The zone belongs to the whole process, so it is put back before the checks. An unset TZ is
  // removed again rather than set to an empty text, which can mean something else to the C
  // library.
  if (oldTz) {
    setenv("TZ", savedTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();

  auto player = ReadRecord<Player_Data>(PlayerPath());
  EXPECT_EQ(player.m_session, 1);
  EXPECT_EQ(player.s_install_time, "20260304");
  EXPECT_EQ(DataManager::Player_Data, player);
  EXPECT_EQ(ReadRecord<Game_Data>(GamePath()), Game_Data{});
  EXPECT_EQ(DataManager::Game_Data, Game_Data{});
  // The marker is on disk already, not only in memory.
  eng::KeyValueStore::Reset();
  // The store was just dropped, so this value can only come from the file written during Get_Data.
  EXPECT_EQ(eng::KeyValueStore::Instance().GetInt("first"), 1);
  EXPECT_TRUE(StrayFiles().empty()) << testing::PrintToString(StrayFiles());
}

// No marker is set here although both save files exist, which is the state that tells an earlier
// installation from a later start.
TEST_F(DataManagerTest, FirstStartOverAnEarlierInstallationStartsAfreshAndKeepsTheOldFiles) {
  Player_Data oldPlayer;
  oldPlayer.m_session = 40;
  oldPlayer.s_install_time = "20250101";
  WriteRecord(PlayerPath(), oldPlayer);
  WriteRecord(GamePath(), SomeProgress());

  DataManager::Get_Data();

  EXPECT_EQ(DataManager::Game_Data, Game_Data{});
  EXPECT_EQ(DataManager::Player_Data.m_session, 1);
  EXPECT_EQ(DataManager::Player_Data.s_install_time, "20260304");
  EXPECT_EQ(ReadRecord<Game_Data>(GamePath()), Game_Data{});
  std::vector<std::string> aside = StrayFiles();
  ASSERT_EQ(aside.size(), 2u) << testing::PrintToString(aside);
  // The listing is sorted, so the Game file comes first and the Player file second; the reads
  // below rely on that order.
  EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(Game\.dat\.reset-\d{8}-\d{6})"))) << aside[0];
  EXPECT_EQ(ReadRecord<Game_Data>(DataDir() + "/" + aside[0]), SomeProgress());
  EXPECT_EQ(ReadRecord<Player_Data>(DataDir() + "/" + aside[1]), oldPlayer);
}

TEST_F(DataManagerTest, LaterStartReadsTheRecordsBackAndCountsTheSession) {
  MarkStartedBefore();
  Player_Data player;
  player.s_install_time = "20251224";
  player.m_session = 6;
  player.b_Mute_Efx = true;
  player.m_play_time = 99.5f;
  WriteRecord(PlayerPath(), player);
  WriteRecord(GamePath(), SomeProgress());
  // Raw bytes are kept because an equal record would not reveal that the file had been written
  // again.
  auto gameBytes = eng::fs::ReadFile(GamePath());
  WriteAsset("Csv/gun.csv", "num,type\n0,0\n0,1\n");

  DataManager::Get_Data();

  // The session count is the only field start-up changes, 6 to 7, and the new count must be in the
  // file as well as in memory.
  player.m_session = 7;
  EXPECT_EQ(DataManager::Player_Data, player);
  EXPECT_EQ(ReadRecord<Player_Data>(PlayerPath()), player);
  EXPECT_EQ(DataManager::Game_Data, SomeProgress());
  EXPECT_EQ(eng::fs::ReadFile(GamePath()), gameBytes);  // loading does not rewrite
  EXPECT_EQ(DataManager::gun_data.size(), 2u);
  EXPECT_TRUE(StrayFiles().empty());
}

TEST_F(DataManagerTest, AFileHoldingAnEmptyTextReadsAsDefaultsAndStaysUnchanged) {
  MarkStartedBefore();
  std::string empty = game_data::EncodeEnvelope("");
  ASSERT_TRUE(eng::fs::WriteFileAtomic(GamePath(), empty));
  eng::LogCapture log;
  EXPECT_EQ(DataManager::Load_Game(), Game_Data{});
  EXPECT_EQ(eng::fs::ReadFile(GamePath()), empty);
  EXPECT_FALSE(log.Contains("", eng::LogType::Warning));
}

TEST_F(DataManagerTest, SavedRecordsLoadBackEqualAndUnknownKeysAreDropped) {
  MarkStartedBefore();
  std::string json = game_data::ToJson(SomeProgress());
  // Position 1 is just after the opening brace, and the inserted text ends in a comma, so the
  // result is still one valid object: the unknown key first, then life and the rest.
  json.insert(1, R"("season_pass":{"tier":4},)");
  ASSERT_TRUE(eng::fs::WriteFileAtomic(GamePath(), game_data::EncodeSaveFile(json)));
  DataManager::Game_Data = DataManager::Load_Game();
  EXPECT_EQ(DataManager::Game_Data, SomeProgress());
  ASSERT_TRUE(DataManager::Save_Game_Data());
  // The decoded text is compared, not the record: the reader skips unknown keys, so a record
  // comparison would pass even if season_pass were still in the file.
  auto d = game_data::DecodeSaveFile(*eng::fs::ReadFile(GamePath()));
  EXPECT_EQ(d.json, game_data::ToJson(SomeProgress()));
  EXPECT_EQ(DataManager::Load_Game(), SomeProgress());
}

TEST_F(DataManagerTest, UndecodableFilesAreSetAsideAndTheGameStartsWithDefaults) {
  std::string good = game_data::EncodeSaveFile(game_data::ToJson(SomeProgress()));
  std::string badPadding = data_test::WithDamagedLastBlock(good);
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // Each case gets one step further through decoding than the one before: envelope, Base64, cipher
  // padding, UTF-8, JSON syntax, and last a valid JSON text whose top level is an array. The
  // reason is a word the logged error must contain, which shows that the intended step refused the
  // file.
  const Case cases[] = {
      {"broken envelope", good.substr(0, good.size() / 2), "cut off"},
      {"bad Base64", game_data::EncodeEnvelope("%%%%"), "Base64"},
      {"bad padding", badPadding, "padding"},
      {"invalid UTF-8", game_data::EncodeSaveFile("{\"coin\":\"\xE0\x80\"}"), "UTF-8"},
      {"invalid JSON", game_data::EncodeSaveFile("{\"coin\":1"), "JSON"},
      {"not an object", game_data::EncodeSaveFile("[1]"), "object"},
  };
  MarkStartedBefore();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a fixed clock, each case would set its file aside under the same name, so the previous
    // one is removed to keep the plain name free and the count at one.
    for (const auto& name : StrayFiles()) eng::fs::Remove(DataDir() + "/" + name);
    ASSERT_TRUE(eng::fs::WriteFileAtomic(GamePath(), c.bytes));
    // Progress left in memory makes the defaults below prove that the load replaced it.
    DataManager::Game_Data = SomeProgress();
    eng::LogCapture log;

    DataManager::Get_Data();

    EXPECT_EQ(DataManager::Game_Data, Game_Data{});
    EXPECT_EQ(ReadRecord<Game_Data>(GamePath()), Game_Data{});
    std::vector<std::string> aside = StrayFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0], "Game.dat.broken-" + LocalStamp());
    EXPECT_EQ(eng::fs::ReadFile(DataDir() + "/" + aside[0]), c.bytes);
    EXPECT_TRUE(log.Contains(GamePath(), eng::LogType::Error));
    EXPECT_TRUE(log.Contains(c.reason, eng::LogType::Error));
  }
  // A second broken file within the same second does not replace the first one set aside.
  ASSERT_TRUE(eng::fs::WriteFileAtomic(GamePath(), "x"));
  // The last case's file still holds this second's name, so the new one gets the suffix -1.
  DataManager::Load_Game();
  EXPECT_EQ(StrayFiles().size(), 2u);
  EXPECT_TRUE(eng::fs::Exists(GamePath() + ".broken-" + LocalStamp() + "-1"));
}

TEST_F(DataManagerTest, AFailedWriteKeepsTheOldFileAndTheRecordInMemory) {
  MarkStartedBefore();
  DataManager::Game_Data = SomeProgress();
  ASSERT_TRUE(DataManager::Save_Game_Data());
  auto before = eng::fs::ReadFile(GamePath());
  DataManager::Game_Data.coin = 5000;
  // A hook that returns false makes the write fail at once.
  eng::fs::SetWriteFaultHook([](std::size_t) { return false; });
  eng::LogCapture log;
  EXPECT_FALSE(DataManager::Save_Game_Data());
  eng::fs::SetWriteFaultHook(nullptr);
  EXPECT_EQ(eng::fs::ReadFile(GamePath()), before);
  EXPECT_EQ(DataManager::Game_Data.coin, 5000);
  EXPECT_TRUE(log.Contains("Game.dat", eng::LogType::Error));
  EXPECT_TRUE(StrayFiles().empty());
}

TEST_F(DataManagerTest, ASaveInterruptedAtAnyByteLeavesTheOldOrTheNewRecord) {
  MarkStartedBefore();
  Game_Data oldRecord = SomeProgress();
  DataManager::Game_Data = oldRecord;
  ASSERT_TRUE(DataManager::Save_Game_Data());
  Game_Data newRecord = oldRecord;
  newRecord.coin = 12345;
  newRecord.clear_Datas.push_back({3, 2, false});
  // Taken from the encoded form, since the hook counts bytes of the file and not of the JSON.
  std::size_t size = game_data::EncodeSaveFile(game_data::ToJson(newRecord)).size();

  DataManager::Game_Data = newRecord;
  // The bound is inclusive: at cut == size all bytes have been written but the save has not
  // finished, and the old record must still be the one in place.
  for (std::size_t cut = 0; cut <= size; ++cut) {
    eng::fs::SetWriteFaultHook([cut](std::size_t offset) { return offset != cut; });
    ASSERT_FALSE(DataManager::Save_Game_Data()) << cut;
    eng::fs::SetWriteFaultHook(nullptr);
    ASSERT_EQ(ReadRecord<Game_Data>(GamePath()), oldRecord) << "cut at byte " << cut;
  }
  // With the hook gone the same record saves normally, so the earlier failures left nothing behind
  // that blocks a later save.
  ASSERT_TRUE(DataManager::Save_Game_Data());
  EXPECT_EQ(DataManager::Load_Game(), newRecord);
  EXPECT_TRUE(StrayFiles().empty()) << testing::PrintToString(StrayFiles());
}

TEST_F(DataManagerTest, StageListComesFromTheResource) {
  DataManager::Load_Map();  // no resource: stays empty, silently
  EXPECT_TRUE(DataManager::Stage_Date.datas.empty());

  WriteAsset("Csv/stage.json",
             R"({"datas":[{"stage":2,"score":100,"bullet":3,"eGun":1,"map":1,"spawn":[],"mode":0},)"
             R"({"stage":2,"score":200},{"stage":1,"spawn":[{"num":4,"pos":1,"broken":false}]}]})");
  DataManager::Load_Map();
  ASSERT_EQ(DataManager::Stage_Date.datas.size(), 3u);
  ASSERT_NE(DataManager::Find_Stage(2), nullptr);
  EXPECT_EQ(DataManager::Find_Stage(2)->score, 100);  // the first of two
  EXPECT_EQ(DataManager::Find_Stage(1)->spawn[0].num, 4);
  EXPECT_EQ(DataManager::Find_Stage(3), nullptr);

  // Written as the editor writes it and read back: equal, in order.
  Stage_Datas list = DataManager::Stage_Date;
  WriteAsset("Csv/stage.json", game_data::ToJson(list));
  DataManager::Load_Map();
  EXPECT_EQ(DataManager::Stage_Date, list);

  eng::LogCapture log;
  // The comma after the only stage makes the text invalid. The list loaded before must be emptied,
  // not kept.
  WriteAsset("Csv/stage.json", R"({"datas":[{"stage":1},]})");
  DataManager::Load_Map();
  EXPECT_TRUE(DataManager::Stage_Date.datas.empty());
  EXPECT_TRUE(log.Contains("Csv/stage", eng::LogType::Error));
}

}  // namespace
