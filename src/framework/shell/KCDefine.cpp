/*
 * Works out the values that depend on the running application, reading AppFacts at each call and
 * caching nothing here. The file paths go through DataDir or AssetsDir, which fill the facts when
 * the folder is still empty; the screen sizes take screenWidth as it stands.
 */
#include "framework/shell/KCDefine.h"

#include "platform/core/AppFacts.h"

namespace {

std::string DataDir() {
  // A folder set beforehand is kept, since only an empty one triggers InitAppFacts.
  if (eng::AppFacts::Instance().persistentDataPath.empty()) eng::InitAppFacts();
  return eng::AppFacts::Instance().persistentDataPath;
}

// The program's own data folder (the shipped assets), not the writable one.
std::string AssetsDir() {
  if (eng::AppFacts::Instance().assetsPath.empty()) eng::InitAppFacts();
  return eng::AppFacts::Instance().assetsPath;
}

}  // namespace

int KCDefine::B_DESKTOP_SCREEN_WIDTH() { return static_cast<int>(eng::AppFacts::Instance().screenWidth * 0.95f); }

// Starts from the truncated width: a screen 1000 wide gives 950, and 950 * 0.5625 = 534.375 gives
// 534.
int KCDefine::B_DESKTOP_SCREEN_HEIGHT() { return static_cast<int>(B_DESKTOP_SCREEN_WIDTH() * 0.5625f); }

glm::vec2 KCDefine::U_SIZE_ADMOB_BANNER_ADS() { return {static_cast<float>(eng::AppFacts::Instance().screenWidth), 50.0f}; }

std::string KCDefine::B_DIR_P_WRITABLE() {
  std::string oDir = DataDir();
  // Adds the slash only when it is missing, so callers can append a file name directly.
  if (oDir.empty() || oDir.back() != '/') oDir += '/';
  return oDir;
}

std::string KCDefine::B_DATA_P_LOG() { return B_DIR_P_WRITABLE() + "Log.txt"; }
std::string KCDefine::U_DATA_P_COMMON_APP_INFO() { return B_DIR_P_WRITABLE() + "CommonAppInfo.bytes"; }
std::string KCDefine::U_DATA_P_COMMON_USER_INFO() { return B_DIR_P_WRITABLE() + "CommonUserInfo.bytes"; }
std::string KCDefine::U_DATA_P_COMMON_GAME_INFO() { return B_DIR_P_WRITABLE() + "CommonGameInfo.bytes"; }
std::string KCDefine::U_DATA_P_APP_INFO() { return B_DIR_P_WRITABLE() + "AppInfo.bytes"; }
std::string KCDefine::U_DATA_P_USER_INFO() { return B_DIR_P_WRITABLE() + "UserInfo.bytes"; }
std::string KCDefine::U_DATA_P_GAME_INFO() { return B_DIR_P_WRITABLE() + "GameInfo.bytes"; }
// The ".." stays in the text and is left for the file system to resolve.
std::string KCDefine::B_ABS_DIR_P_EXTERNAL_DATAS() { return AssetsDir() + "/../ExternalDatas/"; }
std::string KCDefine::B_ABS_DIR_P_MAC_EXTERNAL_DATAS() { return AssetsDir() + "/../../ExternalDatas/"; }
std::string KCDefine::U_IMG_P_SCREENSHOT() { return eng::AppFacts::Instance().identifier + "/Screenshot.png"; }
