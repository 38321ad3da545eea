#pragma once
// The game's constants: info record versions and files, scene names and the
// resource paths of the game's popups.
#include <string>

struct KDefine {
  static constexpr const char* B_VERSION_APP_INFO = "1.0.0";
  static constexpr const char* B_VERSION_USER_INFO = "1.0.0";
  static constexpr const char* B_VERSION_GAME_INFO = "1.0.0";

  // The writable directory: the persistent data directory, "/", the application
  // identifier, "/". Read from eng::AppFacts::Instance() on every call, so a data folder set
  // after start (--data-dir, tests) is followed.
  static std::string B_DIR_P_WRITABLE();
  static std::string B_DATA_P_APP_INFO();   // B_DIR_P_WRITABLE() + "AppInfo.bytes"
  static std::string B_DATA_P_USER_INFO();  // B_DIR_P_WRITABLE() + "UserInfo.bytes"
  static std::string B_DATA_P_GAME_INFO();  // B_DIR_P_WRITABLE() + "GameInfo.bytes"

  static constexpr const char* B_SCENE_NAME_MAIN = "01.MainScene";

  static constexpr const char* G_POPUP_GAME_SETTING = "Prefabs/Popup/Popup_Game_Setting";
  static constexpr const char* G_POPUP_MAIN_SETTING = "Prefabs/Popup/Popup_Main_Setting";
  static constexpr const char* G_POPUP_STAGE = "Prefabs/Popup/Popup_Stage";
  static constexpr const char* G_POPUP_GAME_FAIL = "Prefabs/Popup/Popup_Game_Fail";
  static constexpr const char* G_POPUP_GAME_RESULT = "Prefabs/Popup/Popup_Game_Result";
  static constexpr const char* G_POPUP_GAME_CHANCE = "Prefabs/Popup/Popup_Game_Chance";
  static constexpr const char* G_POPUP_GUN_BOOK = "Prefabs/Popup/Popup_Gun_Book";
  static constexpr const char* G_POPUP_GUN = "Prefabs/Popup/Popup_Gun";
  static constexpr const char* G_POPUP_GAME_REWARD = "Prefabs/Popup/Popup_Game_Reward";
  static constexpr const char* G_POPUP_MAIN_REWARD = "Prefabs/Popup/Popup_Main_Reward";
  static constexpr const char* G_POPUP_GAME_MAP = "Prefabs/Popup/Popup_Game_Map";
  static constexpr const char* G_POPUP_MAIN_ADS = "Prefabs/Popup/Popup_Main_Ads";
  static constexpr const char* G_POPUP_RULE_REWARD = "Prefabs/Popup/Popup_Rule_Reward";
  static constexpr const char* G_POPUP_ROULETTE = "Prefabs/Popup/Popup_Roulette";
};
