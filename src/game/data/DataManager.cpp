/*
 * Moves the game's records between memory and disk and answers lookups on the loaded tables.
 * Get_Data drives start-up: it sets old files aside on a first start, reads both records through
 * LoadRecord, then parses the stage list and the CSV tables. Saving runs the other way through
 * SaveRecord: record to JSON, JSON to encoded bytes, bytes to file. Records and tables are static
 * members, while the stage list sits in a file-local variable. Lookups before Get_Data find empty
 * tables, and the row and stage pointers they return point into that shared storage.
 */
#include "game/data/DataManager.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "game/data/AESCrypto.h"
#include "game/data/Json.h"
#include "game/data/RecordJson.h"
#include "game/data/SaveFile.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/WallClock.h"

namespace {

// The writable stage list. Stage_Date is a const reference to this object, so code elsewhere sees
// each replacement without being able to assign it.
Stage_Datas g_stageList;

// Beyond this many, field issues of one file are counted rather than listed.
constexpr std::size_t kMaxListedIssues = 20;

// strftime returns 0 when the result does not fit in the 64 bytes, so an overlong pattern yields
// an empty string rather than a cut one.
std::string FormatNow(const char* pattern, bool utc) {
  std::time_t t = std::chrono::system_clock::to_time_t(eng::Now());
  std::tm tm{};
  if (utc) {
    gmtime_r(&t, &tm);
  } else {
    localtime_r(&t, &tm);
  }
  char buf[64];
  std::size_t n = std::strftime(buf, sizeof(buf), pattern, &tm);
  return std::string(buf, n);
}

void LogIssues(const std::string& what, const std::vector<std::string>& issues) {
  for (std::size_t i = 0; i < issues.size() && i < kMaxListedIssues; ++i)
    eng::LogWarning(what + ": " + issues[i] + "; the field keeps its default");
  // With 25 issues, 20 are listed and one last line reports 5 more.
  if (issues.size() > kMaxListedIssues)
    eng::LogWarning(what + ": " + std::to_string(issues.size() - kMaxListedIssues) + " more such values");
}

template <class Record>
bool SaveRecord(const std::string& path, const Record& record) {
  // The whole file content is built in memory first, so a failed encoding returns before the old
  // file is touched.
  std::string bytes = game_data::EncodeSaveFile(game_data::ToJson(record));
  if (bytes.empty()) {
    eng::LogError("cannot save " + path + ": the cipher failed; the previous file is kept");
    return false;
  }
  // No folder flush: the save is still whole after a crash (the previous or this
  // one), and the next save's flush makes this rename durable.
  if (!eng::fs::WriteFileAtomic(path, bytes, false)) {  // logs why
    eng::LogError("save file " + path + " not written; the previous file is kept");
    return false;
  }
  return true;
}

template <class Record>
Record LoadRecord(const std::string& path) {
  // Starts as defaults, so fields that the file lacks or holds wrongly still have a usable value.
  Record record{};
  eng::fs::RemoveLeftoverTemporaries(path);
  if (!eng::fs::Exists(path)) {
    // The result is ignored on purpose: if the file cannot be created, the defaults in memory
    // still let the game run.
    SaveRecord(path, record);
    return record;
  }
  std::string failure;
  auto bytes = eng::fs::ReadFile(path);
  if (!bytes) {
    failure = "it cannot be read";
  } else {
    auto decoded = game_data::DecodeSaveFile(*bytes);
    // An empty save counts as a new record, not as damage: defaults are returned, and the file is
    // neither set aside nor rewritten here.
    if (decoded.status == game_data::DecodedSave::Status::Empty) return record;
    if (decoded.status == game_data::DecodedSave::Status::Ok) {
      std::vector<std::string> issues;
      // On failure FromJson fills `failure`, and control falls through to the set-aside path
      // below.
      if (game_data::FromJson(decoded.json, record, failure, &issues, true)) {
        LogIssues(path, issues);
        return record;
      }
    } else {
      failure = decoded.error;
    }
  }
  // Never overwrite the only copy of the player's data: set it aside first.
  std::string aside = eng::fs::SetAside(path);
  if (aside.empty()) {
    eng::LogError("save file " + path + " cannot be decoded (" + failure +
                  ") nor set aside; the game continues with defaults");
    return Record{};
  }
  eng::LogError("save file " + path + " cannot be decoded (" + failure + "); set aside as " + aside +
                "; the game continues with defaults");
  // A fresh record, because `record` may have been partly filled before FromJson failed.
  Record defaults{};
  SaveRecord(path, defaults);
  return defaults;
}

}  // namespace

const Stage_Datas& DataManager::Stage_Date = g_stageList;

std::string DataManager::Player_Data_Path() {
  // The path is looked up on demand, so this works before anything else has initialised the facts.
  // The file name brings its own leading slash.
  if (eng::AppFacts::Instance().persistentDataPath.empty()) eng::InitAppFacts();
  return eng::AppFacts::Instance().persistentDataPath + PlayerDataName;
}

std::string DataManager::Game_Data_Path() {
  if (eng::AppFacts::Instance().persistentDataPath.empty()) eng::InitAppFacts();
  return eng::AppFacts::Instance().persistentDataPath + GameDataName;
}

void DataManager::Get_Data() {
  auto& prefs = eng::KeyValueStore::Instance();
  // A missing key reads as 0 and so counts as a first start.
  if (prefs.GetInt("first", 0) == 0) {
    // A first start over files of an earlier installation starts afresh. The old
    // files are kept under another name rather than deleted, since a lost or
    // broken key-value store also looks like a first start.
    for (const std::string& path : {Player_Data_Path(), Game_Data_Path()}) {
      if (!eng::fs::Exists(path)) continue;
      std::string aside = eng::fs::SetAside(path, "reset");
      if (aside.empty()) {
        eng::LogError("first start: cannot set aside " + path + "; removing it");
        // Left in place, the old file would be loaded below and bring back the earlier progress.
        eng::fs::Remove(path);
      } else {
        eng::LogWarning("first start: earlier save file " + path + " set aside as " + aside);
      }
    }
    // Set after both files are dealt with: a crash between the two leaves the flag at 0, and the
    // next start handles the remaining file.
    prefs.SetInt("first", 1);
    // Stored now, before any progress is saved, so a crash cannot repeat the reset.
    prefs.Save();
  }
  Get_Json_Data();
  Get_Csv_Data();
  // Empty in a new record, so the date is stamped once and later starts keep it. It must follow
  // the load, which replaces the whole record.
  if (Player_Data.s_install_time.empty()) {
    Player_Data.s_install_time = FormatNow("%Y%m%d", true);
    Save_Player_Data();
  }
  // A new record holds 0, so the first start is session 1.
  Player_Data.m_session += 1;
  Save_Player_Data();
}

void DataManager::Get_Json_Data() {
  Player_Data = Load_Player();
  Game_Data = Load_Game();
  Load_Map();
}

::Player_Data DataManager::Load_Player() { return LoadRecord<::Player_Data>(Player_Data_Path()); }

::Game_Data DataManager::Load_Game() { return LoadRecord<::Game_Data>(Game_Data_Path()); }

void DataManager::Load_Map() {
  auto text = eng::TryLoadTextAsset("Csv/stage");
  if (!text) return;
  std::string_view json = *text;
  // A UTF-8 byte order mark is not part of JSON and would stand where the first value is expected.
  if (json.substr(0, 3) == "\xEF\xBB\xBF") json.remove_prefix(3);
  // Parsed into a local list, so a half-read text does not reach the shared one.
  Stage_Datas list;
  std::string error;
  std::vector<std::string> issues;
  if (!game_data::FromJson(json, list, error, &issues)) {
    eng::LogError("stage list Csv/stage: " + error + "; no stages are loaded");
    g_stageList = {};
    return;
  }
  LogIssues("stage list Csv/stage", issues);
  // Pointers obtained earlier from Find_Stage are invalid after this.
  g_stageList = std::move(list);
}

void DataManager::Get_Csv_Data() {
  gun_data = CSVReader::Read("gun");
  stage_gift_data = CSVReader::Read("stage_gift");
  star_gift_data = CSVReader::Read("star_gift");
  ads_data = CSVReader::Read("ads");
  clear_roul_data = CSVReader::Read("clear_roul");
  start_roul_data = CSVReader::Read("start_roul");
}

bool DataManager::Save_Player_Data() { return SaveRecord(Player_Data_Path(), Player_Data); }

bool DataManager::Save_Game_Data() { return SaveRecord(Game_Data_Path(), Game_Data); }

std::string DataManager::AESEncrypt128(std::string_view plain) { return AESCrypto::Encrypt(plain); }

std::optional<std::string> DataManager::AESDecrypt128(std::string_view encrypt) {
  std::string error;
  auto plain = AESCrypto::Decrypt(encrypt, &error);
  if (!plain) {
    eng::LogError("AESDecrypt128: " + error);
    return std::nullopt;
  }
  // Callers get the result as text, so bytes that decrypt but are not well-formed UTF-8 are
  // refused too.
  if (!game_data::IsValidUtf8(*plain)) {
    eng::LogError("AESDecrypt128: the decrypted text is not valid UTF-8");
    return std::nullopt;
  }
  return plain;
}

std::string DataManager::Get_Rank_Txt(int _num) {
  switch (_num) {
    case 1: return "A";
    case 2: return "S";
    case 3: return "SS";
    // Covers 0 as well as negative numbers and those above 3.
    default: return "B";
  }
}

eng::Color DataManager::Get_Rank_Color(int _num) {
  // Scales 0-255 channels to 0-1, so 27 becomes about 0.106; alpha is fixed at 1.
  auto rgb = [](float r, float g, float b) { return eng::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); };
  switch (_num) {
    case 1: return rgb(255, 27, 113);
    case 2:
    case 3: return rgb(251, 232, 5);
    default: return rgb(6, 253, 227);
  }
}

std::string DataManager::Get_Gun_Sprit_Key(EGun eGun, int _num) {
  const char* prefix = eGun == EGun::SNIPER    ? "UI_Icon_Gun_Sniper_"
                       : eGun == EGun::SHOTGUN ? "UI_Icon_Gun_Shotgun_"
                                               : nullptr;
  if (!prefix) return {};
  // At least two digits, like the "00" number format; the sign goes before the padding.
  long long n = _num;
  char digits[24];
  // Gives 7 as "07", 123 as "123" and -3 as "-03". Negating in long long keeps the smallest int
  // from overflowing.
  std::snprintf(digits, sizeof(digits), "%s%02lld", n < 0 ? "-" : "", n < 0 ? -n : n);
  return prefix + std::string(digits);
}

std::string DataManager::Get_Gun_Sprit(EGun eGun, int _num) { return Get_Gun_Sprit_Key(eGun, _num); }

std::string DataManager::Get_Gun_Base_Model_Key(EGun eGun, bool firstPerson) {
  const char* base = eGun == EGun::SNIPER    ? "Models/Guns/Gun_Sniper"
                     : eGun == EGun::SHOTGUN ? "Models/Guns/Gun_Shotgun"
                                             : nullptr;
  if (!base) return {};
  return std::string(base) + (firstPerson ? "_FP" : "");
}

std::string DataManager::Get_Gun_Model_Key(EGun eGun, int _num, bool firstPerson) {
  // Asks for the display name even for first person, because "_FP" has to come after the number:
  // "Gun_Sniper" + "_03" + "_FP".
  std::string base = Get_Gun_Base_Model_Key(eGun, false);
  if (base.empty()) return {};
  long long n = _num;
  char digits[24];
  std::snprintf(digits, sizeof(digits), "_%s%02lld", n < 0 ? "-" : "", n < 0 ? -n : n);
  return base + digits + (firstPerson ? "_FP" : "");
}

// The leading :: selects the free function; the plain name would find this member instead.
const Stage_Data* DataManager::Find_Stage(int stage) { return ::Find_Stage(g_stageList, stage); }

const Csv_Row* DataManager::Find_Num_Row(const Csv_Table& table, int num) {
  for (const auto& row : table)
    if (row.Integer("num") == num) return &row;
  return nullptr;
}

const Csv_Row* DataManager::Find_Gun_Row(EGun eGun, int _num) {
  // The type column uses EGun numbers here (0 sniper, 1 shotgun), unlike the spin tables, whose
  // type is a Gift_Type (1 sniper, 2 shotgun).
  for (const auto& row : gun_data)
    if (row.Integer("type") == static_cast<int>(eGun) && row.Integer("num") == _num) return &row;
  return nullptr;
}

std::vector<Gift_Info> DataManager::Get_Spin_Cells(const Csv_Table& table, int selector, int cells) {
  // The size is fixed up front: with 8 cells and 5 matching rows, the last 3 keep the Gift_Info
  // defaults. A negative count is treated as 0.
  std::vector<Gift_Info> result(static_cast<std::size_t>(cells > 0 ? cells : 0));
  std::size_t filled = 0;
  for (const auto& row : table) {
    if (row.Integer("num") != selector) continue;
    // Checked before the write, so `filled` cannot index past the end.
    if (filled == result.size())
      throw Csv_Error(row.Where() + ": more than " + std::to_string(cells) + " rows for selector " +
                      std::to_string(selector));
    Gift_Info& cell = result[filled++];
    cell.type = static_cast<Gift_Type>(row.Integer("type"));
    cell.gun_num = row.Integer("gun_num");
    cell.val = row.Integer("val");
  }
  return result;
}

void DataManager::Set_Stage_Date(Stage_Datas list) { g_stageList = std::move(list); }

// Clears memory only; the save files and the "first" key stay as they are.
void DataManager::Reset() {
  Player_Data = {};
  Game_Data = {};
  g_stageList = {};
  for (Csv_Table* t : {&gun_data, &stage_gift_data, &star_gift_data, &ads_data, &clear_roul_data, &start_roul_data})
    t->clear();
}
