// The main screen's shell: the loading overlay, the coin burst and counter, the
// play-time ticker, the first start, the popups and the star-gift panel.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "game/data/DataManager.h"
#include "game/main/CGiftInfo.h"
#include "game/main/MainSceneTestSupport.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace {

// These tests open the main scene on data they set themselves, let a counted number of 20 ms
// frames pass, and read the widgets, the DataManager statics and the saved files. Whatever the
// scene reads while it loads, such as coins, clears or the gift table, has to be in DataManager
// before Open; changes made later show only once a manager method refreshes the screen. Timed
// checks sit a few frames on either side of the expected moment, because Seconds rounds to whole
// frames. Where saving matters, the value is read back with Load_Player or Load_Game.
class PanelsTest : public main_test::MainSceneTest {};

TEST_F(PanelsTest, TheOverlayCyclesItsTitleAndClosesAt2Point2Seconds) {
  SubMainSceneManager* pManager = Open();
  ASSERT_NE(pManager, nullptr);
  EXPECT_FALSE(Shown(pManager->img_loading));
  pManager->Changer_Panel(EPanel::MAIN, true);
  EXPECT_TRUE(Shown(pManager->img_loading));
  EXPECT_EQ(Text(pManager->txt_loading_title), "Loading.");
  EXPECT_EQ(pManager->slider_loading->GetValue(), 0.0f);
  // Times just past each half second (frames of 20 ms).
  Seconds(0.52f);
  // 0.52 s is 26 frames, so exactly one half-second step has passed. The next checks fall at 1.02
  // s and 1.52 s, and the third step wraps back to the first title.
  EXPECT_EQ(Text(pManager->txt_loading_title), "Loading..");
  Seconds(0.5f);
  EXPECT_EQ(Text(pManager->txt_loading_title), "Loading...");
  Seconds(0.5f);
  EXPECT_EQ(Text(pManager->txt_loading_title), "Loading.");
  Seconds(0.6f);  // 2.12 s
  EXPECT_TRUE(Shown(pManager->img_loading));
  float fBar = pManager->slider_loading->GetValue();
  // 2.12 / 2.5 is 0.848, so the 0.8 limit leaves room for a frame of delay. The bar is timed for
  // 2.5 s but the overlay closes at 2.2 s, so it never gets to the end on screen.
  EXPECT_GT(fBar, 0.8f);  // at least 2.12 / 2.5 of the way
  Seconds(0.12f);  // 2.24 s
  EXPECT_FALSE(Shown(pManager->img_loading));
  // The title stopped with the overlay.
  std::string oTitle = Text(pManager->txt_loading_title);
  // One second is two title steps. In a cycle of three titles, two steps cannot lead back to the
  // same text, so a title that still ran would be noticed.
  Seconds(1.0f);
  EXPECT_EQ(Text(pManager->txt_loading_title), oTitle);
}

TEST_F(PanelsTest, ClosingTheOverlayOnTheMapRunsTheCoinBurstOfTheClearedStage) {
  SubMainSceneManager* pManager = Open(20);
  pManager->my_stage = 1;
  pManager->Stage_Anim = true;
  pManager->Changer_Panel(EPanel::MAIN, true);
  // 2.1 s and then 2.3 s enclose the close at 2.2 s, which shows that the close starts the burst
  // and not the call to Changer_Panel.
  Seconds(2.1f);
  EXPECT_FALSE(Shown(pManager->obj_coin_anim));
  Seconds(0.2f);
  EXPECT_TRUE(Shown(pManager->obj_coin_anim));
  // The burst uses up the flag. It stays false for the second overlay below, which therefore
  // closes without coins.
  EXPECT_FALSE(pManager->Stage_Anim);
  // Without a saved clear nothing flies.
  pManager->obj_coin_anim->SetActive(false);
  pManager->Changer_Panel(EPanel::MAIN, true);
  Seconds(2.4f);
  EXPECT_FALSE(Shown(pManager->obj_coin_anim));
}

TEST_F(PanelsTest, TheMainPanelShowsItsPartsAndHidesTheGamePanel) {
  SubMainSceneManager* pManager = Open();
  // The conditional in the message keeps a failing check from asking an empty reference for its
  // name.
  for (auto& oNode : pManager->obj_main) EXPECT_TRUE(Shown(oNode)) << (oNode ? oNode->GetName() : "<none>");
  for (auto& oNode : pManager->obj_game) EXPECT_FALSE(Shown(oNode)) << (oNode ? oNode->GetName() : "<none>");
  EXPECT_EQ(pManager->ePanel, EPanel::MAIN);
}

// The coins and clears change after Open, so the counter still shows the old 40 and has something
// to count up from. The 20th clear makes stage 21 the next one, which lies on page index 1, so the
// same run also proves the page turn. Each wait adds to the one before: 0.28, 0.72, 1.22, 1.34,
// 1.84 and 2.44 s.
TEST_F(PanelsTest, TheCoinBurstFliesThenCountsUpAndShowsTheNextPage) {
  DataManager::Game_Data.coin = 40;
  DataManager::Game_Data.clear_Datas = main_test::Clears(19);
  SubMainSceneManager* pManager = Open(60);
  // Stops the test before the first two coins are indexed.
  ASSERT_GE(pManager->coin_anims.size(), 2u);
  EXPECT_EQ(Text(pManager->txt_main_coin), "40");
  DataManager::Game_Data.coin = 140;
  DataManager::Game_Data.clear_Datas = main_test::Clears(20);  // the 20th clear
  pManager->my_stage = 20;
  pManager->Stage_Anim = true;
  pManager->Check_Stage_Aime();
  EXPECT_FALSE(pManager->Stage_Anim);
  EXPECT_TRUE(Shown(pManager->obj_coin_anim));
  eng::Node* pFirst = pManager->coin_anims[0]->GetNode();
  eng::Node* pSecond = pManager->coin_anims[1]->GetNode();
  EXPECT_EQ(pFirst->GetLocalScale().x, 0.0f);
  // The coins start scattered, so the test takes a range around the centre and not an exact place.
  EXPECT_LE(std::abs(pFirst->GetLocalPosition().x), 20.0f);
  // The first coin grows from 0.3 s to 0.8 s, the second from 0.5 s to 1.0 s.
  Seconds(0.28f);
  EXPECT_EQ(pFirst->GetLocalScale().x, 0.0f);
  Seconds(0.44f);  // 0.72 s
  // At 0.72 s the first coin is 0.42 s into its 0.5 s of growth and the second only 0.22 s, so the
  // two limits tell a staggered start from a common one.
  EXPECT_GT(pFirst->GetLocalScale().x, 0.5f);
  EXPECT_LT(pSecond->GetLocalScale().x, 0.9f);
  Seconds(0.5f);  // 1.22 s: the first has flown to the coin icon (by 1.3 s)
  EXPECT_EQ(Text(pManager->txt_main_coin), "40");
  Seconds(0.12f);  // 1.34 s: the count started; the map shows page 2
  EXPECT_FALSE(pFirst->IsActiveSelf());
  EXPECT_EQ(Page_Swiper::instance->MY_PAGE(), 1);
  // The counter must not jump to the total in the frame in which the count starts.
  EXPECT_EQ(Text(pManager->txt_main_coin) == "140", false);
  Seconds(0.5f);
  // atoi gives 0 for text that is no number, so a broken label fails the lower limit. At 1.84 s
  // the count has run for about half a second and must lie strictly between its ends.
  int nHalfway = std::atoi(Text(pManager->txt_main_coin).c_str());
  EXPECT_GT(nHalfway, 60);
  EXPECT_LT(nHalfway, 140);
  Seconds(0.6f);
  EXPECT_EQ(Text(pManager->txt_main_coin), "140");
}

TEST_F(PanelsTest, TheFirstStartGivesTheAdvertisementGraceTimeOnce) {
  // The fixture sets b_first to true for the other tests; it must be cleared before Open, since
  // the scene handles the first start while it loads.
  DataManager::Player_Data.b_first = false;
  SubMainSceneManager* pManager = Open();
  EXPECT_TRUE(DataManager::Player_Data.b_first);
  // Reads the saved file, so the flag has to be on disk and not just in memory.
  EXPECT_TRUE(DataManager::Load_Player().b_first);
  EXPECT_EQ(pManager->m_ads_time, 120.0f);
  // The real-time ticker: play time and the cool-down once per second.
  Seconds(3.02f);
  // Three whole seconds have passed, so three ticks: play time goes from 0 to 3 and the cool-down
  // from 120 to 117. The save is checked too, as each tick counts towards the stored play time.
  EXPECT_EQ(DataManager::Player_Data.m_play_time, 3.0f);
  EXPECT_EQ(DataManager::Load_Player().m_play_time, 3.0f);
  EXPECT_EQ(pManager->m_ads_time, 117.0f);

  // The next start keeps b_first and gives no grace time.
  m_oWorld.LoadScene(KDefine::B_SCENE_NAME_MAIN);
  Frames(2);
  ASSERT_NE(SubMainSceneManager::instance, nullptr);
  // The old pointer is compared as an address only; after the reload it must not be dereferenced.
  EXPECT_NE(SubMainSceneManager::instance, pManager);
  // Two frames last 40 ms, too short for a tick, so 0 is the untouched starting value.
  EXPECT_EQ(SubMainSceneManager::instance->m_ads_time, 0.0f);
  EXPECT_TRUE(DataManager::Player_Data.b_first);
}

TEST_F(PanelsTest, TheCoolDownStopsAtMinusOne) {
  SubMainSceneManager* pManager = Open();
  pManager->m_ads_time = 1.0f;
  // Three ticks take 1 to 0, to -1, and would reach -2 if the countdown had no lower stop.
  Seconds(3.5f);
  EXPECT_EQ(pManager->m_ads_time, -1.0f);
}

TEST_F(PanelsTest, APopupWhoseTemplateIsMissingIsLoggedAndNothingOpens) {
  SubMainSceneManager* pManager = Open();
  std::vector<std::string> oLogged;
  // The listener writes into a local vector by reference, so it has to be unsubscribed before the
  // test returns.
  int nListener = eng::SubscribeLog([&](eng::LogType, const std::string& a_oMessage, const std::string&) {
    oLogged.emplace_back(a_oMessage);
  });
  // Every popup ships its template now: an empty assets folder stands for a
  // build that lacks one.
  const std::string oAssets = eng::AppFacts::Instance().assetsPath;
  // The process id keeps test processes that run side by side out of each other's folder.
  const std::filesystem::path oEmpty = std::filesystem::temp_directory_path() / ("no_assets_" + std::to_string(::getpid()));
  std::filesystem::create_directories(oEmpty);
  // The path is switched only after Open, because the scene itself loads from the shipped assets,
  // and it is put back right after the one call under test.
  eng::AppFacts::Instance().assetsPath = oEmpty.string();
  EXPECT_EQ(pManager->Open_Popup_Roulette(), nullptr);
  eng::AppFacts::Instance().assetsPath = oAssets;
  std::filesystem::remove_all(oEmpty);
  eng::UnsubscribeLog(nListener);
  EXPECT_TRUE(std::any_of(oLogged.begin(), oLogged.end(),
                          [](const std::string& m) { return m.find("Popup_Roulette") != std::string::npos; }));
  // A failed open must not leave a half-built popup under the root.
  EXPECT_EQ(pManager->SubNode(CSceneManager::ENodeRef::POPUP_UI_ROOT)->GetChildCount(), 0u);
}

// Gifts are shown three at a time, so a table of six makes two sets: gifts 0 to 2 end at 15 stars
// and gifts 3 to 5 at 30. The claimed gifts are kept as table indexes in Game_Data.main_gift.
class GiftsTest : public main_test::MainSceneTest {
 protected:
  // Gifts 0 ... count - 1 with thresholds 5, 10, 15, ...
  static Csv_Table Gifts(int count) {
    Csv_Table oTable;
    for (int i = 0; i < count; ++i) {
      Csv_Row oRow;
      oRow.Set("num", Csv_Cell(i));
      oRow.Set("clear", Csv_Cell(5 * (i + 1)));
      // Types alternate 1, 2, 1, ..., so gifts 0 and 2 of the first set share a type.
      oRow.Set("type", Csv_Cell(1 + i % 2));
      oRow.Set("val", Csv_Cell(5));
      oRow.Set("gun_num", Csv_Cell(1));
      oTable.push_back(oRow);
    }
    return oTable;
  }
  static int Ready(SubMainSceneManager* a_pManager) {
    int n = 0;
    for (auto& oBox : a_pManager->obj_gift_open) n += oBox->Is_New() ? 1 : 0;
    return n;
  }
};

TEST_F(GiftsTest, TheFirstSetShowsItsProgress) {
  DataManager::star_gift_data = Gifts(6);
  DataManager::Game_Data.clear_Datas = {Clear_Data{1, 3, false}, Clear_Data{2, 3, false}, Clear_Data{3, 3, false},
                                        Clear_Data{4, 3, false}};  // 12 stars
  SubMainSceneManager* pManager = Open();
  ASSERT_EQ(pManager->obj_gift_open.size(), 3u);
  EXPECT_EQ(Text(pManager->txt_gift_close_star), "12/15");
  // 12 stars reach the thresholds 5 and 10 but not 15, so two boxes can be claimed. The label and
  // the slider measure against 15, the last threshold of the set.
  EXPECT_EQ(Ready(pManager), 2);
  EXPECT_TRUE(Shown(pManager->img_gift_close_new));
  EXPECT_EQ(pManager->slider_gift_open->GetMinValue(), 0.0f);
  EXPECT_EQ(pManager->slider_gift_open->GetMaxValue(), 15.0f);
  EXPECT_EQ(pManager->slider_gift_open->GetValue(), 12.0f);
  pManager->obj_main_gift_close->Press();
  EXPECT_TRUE(Shown(pManager->obj_main_gift_open));
  EXPECT_FALSE(Shown(pManager->obj_main_gift_close));
}

TEST_F(GiftsTest, PastTheTableTheLastSetShowsAsComplete) {
  DataManager::star_gift_data = Gifts(6);
  DataManager::Game_Data.clear_Datas = main_test::Clears(20);  // 60 stars
  DataManager::Game_Data.main_gift = {0, 1, 2, 3, 4, 5};
  SubMainSceneManager* pManager = Open();
  ASSERT_EQ(pManager->obj_gift_open.size(), 3u);
  // With all six claimed the next base would be 6, past the table; it stays at 3 so that the last
  // set remains visible.
  EXPECT_EQ(SubMainSceneManager::Gift_Base(), 3);
  EXPECT_EQ(Text(pManager->txt_gift_close_star), "60/30");
  EXPECT_EQ(Ready(pManager), 0);
  EXPECT_FALSE(Shown(pManager->img_gift_close_new));
  for (int i = 0; i < 3; ++i) {
    CGiftInfo* pBox = pManager->obj_gift_open[i].Get();
    // Num is the index in the whole table, 3 to 5, while the sprite depends on the place in the
    // set, 0 to 2.
    EXPECT_EQ(pBox->Num(), 3 + i);
    EXPECT_EQ(pBox->GetNode()->GetComponent<eng::Image>()->GetSprite(), CGiftInfo::Box_Key(i, true));
  }
  // The slider of a later set starts at the last threshold of the set before it, here 15 from gift
  // 2.
  EXPECT_EQ(pManager->slider_gift_open->GetMinValue(), 15.0f);
  EXPECT_EQ(pManager->slider_gift_open->GetMaxValue(), 30.0f);
  // A tap on a claimed box previews it, and claims nothing.
  pManager->obj_gift_open[0]->Get_Gift();
  EXPECT_EQ(DataManager::Game_Data.main_gift.size(), 6u);
  // An empty table: no set at all, nothing to claim.
  DataManager::star_gift_data.clear();
  pManager->Set_Gift();
  EXPECT_EQ(Text(pManager->txt_gift_close_star), "60/0");
  EXPECT_EQ(Ready(pManager), 0);
}

TEST_F(GiftsTest, ClaimingTheThirdGiftMovesToTheNextSet) {
  DataManager::star_gift_data = Gifts(6);
  DataManager::Game_Data.clear_Datas = main_test::Clears(5);  // 15 stars
  SubMainSceneManager* pManager = Open();
  ASSERT_EQ(pManager->obj_gift_open.size(), 3u);
  // Claimed out of order on purpose: the boxes must keep showing the first set until all three are
  // taken, and main_gift records the order of claiming.
  for (int i : {1, 0, 2}) pManager->obj_gift_open[i]->Get_Gift();
  EXPECT_EQ(DataManager::Game_Data.main_gift, (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(DataManager::Load_Game().main_gift.size(), 3u);
  EXPECT_EQ(pManager->obj_gift_open[0]->Num(), 3);
  EXPECT_EQ(Text(pManager->txt_gift_close_star), "15/30");
  // Pieces of the gun of gift 0 (sniper 1, not owned yet) were credited.
  bool bFound = false;
  // Gifts 0 and 2 both have type 1 and val 5, which together make the 10 pieces. The gun stays
  // locked, and a missing record leaves bFound false.
  for (const Gun_Data& oGun : DataManager::Game_Data.gun_Datas)
    if (oGun.eGun == EGun::SNIPER && oGun.m_num == 1) bFound = oGun.piese == 10 && oGun.islock;
  EXPECT_TRUE(bFound);
}

}  // namespace
