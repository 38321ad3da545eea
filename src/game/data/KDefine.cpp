#include "game/data/KDefine.h"

#include "platform/core/AppFacts.h"

std::string KDefine::B_DIR_P_WRITABLE() {
  if (eng::App().persistentDataPath.empty()) eng::InitAppFacts();
  return eng::App().persistentDataPath + "/" + eng::App().identifier + "/";
}

std::string KDefine::B_DATA_P_APP_INFO() { return B_DIR_P_WRITABLE() + "AppInfo.bytes"; }
std::string KDefine::B_DATA_P_USER_INFO() { return B_DIR_P_WRITABLE() + "UserInfo.bytes"; }
std::string KDefine::B_DATA_P_GAME_INFO() { return B_DIR_P_WRITABLE() + "GameInfo.bytes"; }
