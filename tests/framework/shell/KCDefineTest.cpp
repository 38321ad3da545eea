// Constants that depend on the running application.
#include <gtest/gtest.h>

#include "framework/FrameworkTestSupport.h"
#include "framework/shell/KCDefine.h"

namespace {

class KCDefineTest : public fw_test::FrameworkTest {};

TEST_F(KCDefineTest, PathsAndSizesFollowTheRunningApp) {
  EXPECT_EQ(KCDefine::B_DIR_P_WRITABLE(), DataDir() + "/");
  EXPECT_EQ(KCDefine::U_DATA_P_COMMON_GAME_INFO(), DataDir() + "/CommonGameInfo.bytes");
  EXPECT_EQ(KCDefine::U_DATA_P_USER_INFO(), DataDir() + "/UserInfo.bytes");
  // The sizes are functions and must use the width that is current at the call. A width of 1001
  // gives whole desktop sizes of 950 by 534 and a banner exactly as wide as the screen, with a
  // height of 50.
  eng::AppFacts::Instance().screenWidth = 1001;
  EXPECT_EQ(KCDefine::B_DESKTOP_SCREEN_WIDTH(), 950);
  EXPECT_EQ(KCDefine::B_DESKTOP_SCREEN_HEIGHT(), 534);
  EXPECT_EQ(KCDefine::U_SIZE_ADMOB_BANNER_ADS(), glm::vec2(1001.0f, 50.0f));
  EXPECT_EQ(KCDefine::U_TABLE_P_G_ENGLISH_COMMON_STRING, "Tables/Global/StringInfo/G_StringTable_Common_English");
}

}  // namespace
