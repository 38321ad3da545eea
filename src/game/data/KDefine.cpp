/*
 * Joins the app's data path and identifier into the folder that prefixes each info file's path.
 */
#include "game/data/KDefine.h"

#include "platform/core/AppFacts.h"

std::string KDefine::B_DIR_P_WRITABLE() {
  // Only an empty path triggers initialisation, so a folder set beforehand is not overwritten
  // here.
  if (eng::AppFacts::Instance().persistentDataPath.empty()) eng::InitAppFacts();
  return eng::AppFacts::Instance().persistentDataPath + "/" + eng::AppFacts::Instance().identifier + "/";
}

std::string KDefine::B_DATA_P_APP_INFO() { return B_DIR_P_WRITABLE() + "AppInfo.bytes"; }
std::string KDefine::B_DATA_P_USER_INFO() { return B_DIR_P_WRITABLE() + "UserInfo.bytes"; }
std::string KDefine::B_DATA_P_GAME_INFO() { return B_DIR_P_WRITABLE() + "GameInfo.bytes"; }
