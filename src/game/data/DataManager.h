#pragma once
// DataManager: the process-wide holder of the game's current records, the stage
// list and the six balance tables, and the load and save of the two save files.
// All static, main thread only, synchronous.
//
// Files: AppFacts::Instance().persistentDataPath + PlayerDataName / GameDataName. Every save
// goes through eng::fs::WriteFileAtomic (temporary file in the same folder,
// flushed, renamed over the old one), so an interrupted save leaves the previous
// file whole; a failed save keeps the old file and the in-memory record and logs
// an error. The folder is not flushed after the rename (saves are frequent): a
// power loss right after a save may bring back the save before it, never half a file. A file that exists but cannot be decoded is renamed aside to
// "<file>.broken-<yyyyMMdd-HHmmss>" (local time), logged, and replaced by defaults.
//
// Before Get_Data the records are defaults and the stage list and tables empty.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/CSVReader.h"
#include "game/data/GameRecords.h"
#include "platform/core/Color.h"

class DataManager {
 public:
  static inline const std::string PlayerDataName = "/Player.dat";
  static inline const std::string GameDataName = "/Game.dat";

  // The current records: read, changed in place and replaced by the game code,
  // which then calls Save_Player_Data or Save_Game_Data to keep the change.
  static inline ::Player_Data Player_Data;
  static inline ::Game_Data Game_Data;
  // The current stage list (read only; Load_Map replaces it).
  static const Stage_Datas& Stage_Date;

  // The balance tables, filled by Get_Csv_Data; rows in file order.
  static inline Csv_Table gun_data;
  static inline Csv_Table stage_gift_data;
  static inline Csv_Table star_gift_data;
  static inline Csv_Table ads_data;
  static inline Csv_Table clear_roul_data;
  static inline Csv_Table start_roul_data;

  // The start-up load: first-run reset (key "first" of the key-value store), both
  // records, the stage list, the tables, the install date and the session count.
  static void Get_Data();
  // Both records and then the stage list.
  static void Get_Json_Data();
  static ::Player_Data Load_Player();
  static ::Game_Data Load_Game();
  // The stage list from the resource "Csv/stage". A missing resource leaves the
  // list as it is; a text that is not valid JSON logs an error and empties it.
  static void Load_Map();
  static void Get_Csv_Data();

  // Write the current record to its file. False (logged) when the write failed.
  static bool Save_Player_Data();
  static bool Save_Game_Data();

  static std::string AESEncrypt128(std::string_view plain);
  // nullopt (logged) when the text is not a cipher text of this build's password.
  static std::optional<std::string> AESDecrypt128(std::string_view encrypt);

  // Display lookups of a gun's rank (`tier`) and icon.
  static std::string Get_Rank_Txt(int _num);
  static eng::Color Get_Rank_Color(int _num);
  // The icon's sprite key, "UI_Icon_Gun_Sniper_07" / "UI_Icon_Gun_Shotgun_03"; empty for other kinds.
  static std::string Get_Gun_Sprit_Key(EGun eGun, int _num);
  // The icon sprite. Until sprites are fetched by key from the resource layer
  // this returns the key (Get_Gun_Sprit_Key).
  static std::string Get_Gun_Sprit(EGun eGun, int _num);
  // A gun's own model, "Models/Guns/Gun_Sniper_03" (display) or ".._03_FP"
  // (first person), and the kind's base model every gun falls back to
  // ("Models/Guns/Gun_Sniper", "Models/Guns/Gun_Shotgun_FP"); empty for other kinds.
  static std::string Get_Gun_Model_Key(EGun eGun, int _num, bool firstPerson);
  static std::string Get_Gun_Base_Model_Key(EGun eGun, bool firstPerson);

  // The first stage of Stage_Date numbered `stage`, or null.
  static const Stage_Data* Find_Stage(int stage);
  // The first row of `table` whose `num` is `num`, or null; Csv_Error when a row
  // on the way lacks an integer `num`.
  static const Csv_Row* Find_Num_Row(const Csv_Table& table, int num);
  // The first gun-table row of gun (`eGun`, `_num`), or null.
  static const Csv_Row* Find_Gun_Row(EGun eGun, int _num);
  // The `cells` prizes of a spin table for `selector`: the rows whose `num` is
  // the selector, in file order; missing cells are kind NONE, gun 0, amount 0.
  // Csv_Error when the table has more rows for the selector than `cells`.
  static std::vector<Gift_Info> Get_Spin_Cells(const Csv_Table& table, int selector, int cells);

  static std::string Player_Data_Path();
  static std::string Game_Data_Path();

  // Replaces the stage list (tests and tools; the game uses Load_Map).
  static void Set_Stage_Date(Stage_Datas list);
  // Back to the state before Get_Data: default records, empty list and tables (tests).
  static void Reset();
};
