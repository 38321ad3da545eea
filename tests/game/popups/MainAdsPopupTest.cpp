// The ad reward popup on the shipped main scene and tables, with a fixed wall
// clock: offers and pages, the reward of a watched ad, the stored cooldown and
// its countdown, unlocking, and the countdown text.
#include <chrono>
#include <string>

#include "framework/storage/CDateTime.h"
#include "game/play/PlayTestSupport.h"
#include "game/popups/CGunPopup.h"
#include "game/popups/CMainAdsPopup.h"
#include "platform/core/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// Pins the wall clock around the whole main scene, because the cooldown is stored as a date and
// compared with the present time. The helpers below read the popup's public fields straight from
// its handles.
class MainAdsPopupTest : public play_test::PlayTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, so whatever reads the time while the scene comes up already sees
    // this instant.
    eng::SetNowOverride(std::chrono::system_clock::time_point(std::chrono::seconds(1772600767)));
    PlayTest::SetUp();
  }
  void TearDown() override {
    PlayTest::TearDown();
    // Cleared last: the scene still shuts down under the test clock, and the override does not
    // leak into the next test.
    eng::SetNowOverride(std::nullopt);
  }
  // Opens the popup by the scene's own route and runs one frame, so that callers read it after its
  // first update. A popup of another type gives null through the cast and fails the expectation.
  CMainAdsPopup* Open_Ads() {
    auto* pPopup = dynamic_cast<CMainAdsPopup*>(m_pMain->Open_Popup_Main_Ads());
    EXPECT_NE(pPopup, nullptr);
    Frames(1);
    return pPopup;
  }
  // An unset handle counts as hidden, and so does a node that is active itself but sits under an
  // inactive parent.
  static bool Shown(const eng::Handle<eng::Node>& a_oRef) { return a_oRef && a_oRef->IsActiveInHierarchy(); }
  template <typename T>
  static bool Shown(const eng::Handle<T>& a_oRef) {
    return a_oRef && a_oRef->GetNode()->IsActiveInHierarchy();
  }
  // The placeholder keeps an unset handle apart from a text that is merely empty.
  static std::string Txt(const eng::Handle<eng::Text>& a_oText) { return a_oText ? a_oText->GetText() : "<none>"; }
  // Gives null until the player has a record for the gun. The pointer goes into the vector itself,
  // so it must be fetched again after anything that may add a record.
  static const Gun_Data* Gun(EGun a_eGun, int a_nNum) {
    for (const Gun_Data& oData : DataManager::Game_Data.gun_Datas)
      if (oData.eGun == a_eGun && oData.m_num == a_nNum) return &oData;
    return nullptr;
  }
  int Gun_Popups() const {
    return static_cast<int>(
        m_pMain->SubNode(CSceneManager::ENodeRef::POPUP_UI_ROOT)->GetComponentsInChildren<CGunPopup>().size());
  }
};

TEST_F(MainAdsPopupTest, AFreshPlayerCanWatchOnTheFirstPageAndLaterPagesAreLocked) {
  CMainAdsPopup* pPopup = Open_Ads();
  ASSERT_EQ(pPopup->ads_Infos.size(), DataManager::ads_data.size());
  EXPECT_EQ(pPopup->ads_Infos[0].type, EGun::SNIPER);
  EXPECT_EQ(pPopup->ads_Infos[1].type, EGun::SHOTGUN);  // table type 2
  ASSERT_EQ(pPopup->img_items.size(), 12u);
  ASSERT_EQ(pPopup->img_arrows.size(), 12u);
  // Arrows stand between marks, so twelve marks have eleven gaps and the last arrow has no place.
  EXPECT_FALSE(Shown(pPopup->img_arrows.back()));
  EXPECT_TRUE(pPopup->Check_Ads());
  EXPECT_TRUE(Shown(pPopup->obj_ads));
  EXPECT_FALSE(Shown(pPopup->obj_time));
  EXPECT_FALSE(Shown(pPopup->obj_lock));
  EXPECT_FALSE(Shown(pPopup->btn_prev));
  EXPECT_TRUE(Shown(pPopup->btn_next));
  EXPECT_EQ(Txt(pPopup->txt_name), "Ranger");
  EXPECT_EQ(Txt(pPopup->txt_puzzle), "0/20");
  EXPECT_EQ(Txt(pPopup->txt_ads_coin), "50");
  // A single colour channel is enough to tell the states apart: here the first mark is tinted and
  // the second is faint at alpha 0.2. After the move below, the second turns to red 0 and blue 1
  // while the first is at full alpha.
  EXPECT_EQ(pPopup->img_items[0]->GetColor().g, 0.9843137f);
  EXPECT_EQ(pPopup->img_items[1]->GetColor().a, 0.2f);

  pPopup->Move_Page(true);
  EXPECT_TRUE(Shown(pPopup->obj_lock));
  EXPECT_FALSE(Shown(pPopup->obj_ads));
  EXPECT_TRUE(Shown(pPopup->btn_prev));
  EXPECT_EQ(Txt(pPopup->txt_name), "Thumper");
  EXPECT_EQ(pPopup->img_items[0]->GetColor().a, 1.0f);
  EXPECT_EQ(pPopup->img_items[1]->GetColor().b, 1.0f);
  EXPECT_EQ(pPopup->img_items[1]->GetColor().r, 0.0f);
  pPopup->Get_Item();  // ignored on a locked page
  EXPECT_EQ(DataManager::Game_Data.ads_date_time, "");
  // Far more moves than there are pages. The index has to stop at 11 and not wrap round to the
  // first page.
  for (int i = 0; i < 20; ++i) pPopup->Move_Page(true);
  EXPECT_EQ(pPopup->select_num, 11);
  EXPECT_FALSE(Shown(pPopup->btn_next));
}

TEST_F(MainAdsPopupTest, AWatchedAdGivesAPieceAndCoinsAndStartsAStoredCountdown) {
  DataManager::Game_Data.coin = 10;
  CMainAdsPopup* pPopup = Open_Ads();
  // Calls the advertisement's callback directly. The manager is null and the reward item is empty,
  // so what is granted can come only from the offer on the page: one piece and 50 coins, 10 + 50 =
  // 60.
  pPopup->Reward_Item(nullptr, STAdsRewardItem{}, true);
  ASSERT_NE(Gun(EGun::SNIPER, 1), nullptr);
  EXPECT_EQ(Gun(EGun::SNIPER, 1)->piese, 1);
  EXPECT_TRUE(Gun(EGun::SNIPER, 1)->islock);
  EXPECT_EQ(DataManager::Game_Data.coin, 60);
  EXPECT_EQ(DataManager::Game_Data.ads_date_time, CDateTime::ToDateTimeString(eng::Now() + std::chrono::seconds(180)));
  // Load_Game reads the stored save, which shows that the cooldown and the coins outlast the
  // session and are not just held in memory.
  EXPECT_EQ(DataManager::Load_Game().ads_date_time, DataManager::Game_Data.ads_date_time);
  EXPECT_EQ(DataManager::Load_Game().coin, 60);
  EXPECT_EQ(Txt(pPopup->txt_coin), "60");
  EXPECT_EQ(Txt(pPopup->txt_puzzle), "1/20");
  // The slider shows the share of the cooldown still to run, so it is full right after the reward.
  EXPECT_EQ(pPopup->slider_ads->GetValue(), 1.0f);
  // 180 s less 0.4 s leaves 179.6 s. The text drops the fraction, which gives 179 s, or 02:59.
  eng::AdvanceNow(std::chrono::milliseconds(400));
  Frames(1);
  EXPECT_EQ(Txt(pPopup->txt_time), "02:59");
  EXPECT_TRUE(Shown(pPopup->obj_time));
  EXPECT_FALSE(Shown(pPopup->obj_ads));
  EXPECT_FALSE(pPopup->Check_Ads());

  // Reopened, the countdown goes on; at its end the watch group returns.
  pPopup->Close();
  // Gives the closing popup time to go before another one is opened.
  Frames(30);
  pPopup = Open_Ads();
  EXPECT_TRUE(Shown(pPopup->obj_time));
  // At least 2.4 s have now passed, so no more than 177 whole seconds are left.
  eng::AdvanceNow(std::chrono::seconds(2));
  Frames(1);
  // (Frames move the test clock a little on their own: compare with the stored end.)
  const auto oLeft = std::chrono::duration_cast<std::chrono::seconds>(
      *CDateTime::ParseDateTimeString(DataManager::Game_Data.ads_date_time) - eng::Now());
  EXPECT_LE(oLeft.count(), 177);
  EXPECT_EQ(Txt(pPopup->txt_time), CMainAdsPopup::Time_Txt(oLeft));
  // Together with the 2.4 s above this makes 180.4 s, just past the stored end.
  eng::AdvanceNow(std::chrono::seconds(178));
  Frames(1);
  EXPECT_TRUE(pPopup->Check_Ads());
  EXPECT_TRUE(Shown(pPopup->obj_ads));
  EXPECT_FALSE(Shown(pPopup->obj_time));
}

TEST_F(MainAdsPopupTest, AnAdThatReportsNoRewardGrantsNothing) {
  CMainAdsPopup* pPopup = Open_Ads();
  pPopup->Reward_Item(nullptr, STAdsRewardItem{}, false);
  // Not even an empty gun record may be made when the reward is refused.
  EXPECT_EQ(Gun(EGun::SNIPER, 1), nullptr);
  EXPECT_EQ(DataManager::Game_Data.coin, 0);
  EXPECT_EQ(DataManager::Game_Data.ads_date_time, "");
  EXPECT_TRUE(Shown(pPopup->obj_ads));
}

TEST_F(MainAdsPopupTest, ReachingTheCountUnlocksOpensTheGunPopupAndMovesTheNextOfferUp) {
  // One piece short of the 20 needed, so the single piece of this ad completes the gun.
  DataManager::Game_Data.gun_Datas.push_back({EGun::SNIPER, 1, 19, true});
  DataManager::Game_Data.gun_Datas.push_back({EGun::SHOTGUN, 1, 0, false});  // unlocked elsewhere
  DataManager::Game_Data.gun_Datas.push_back({EGun::SNIPER, 2, 7, true});    // pieces from elsewhere
  CMainAdsPopup* pPopup = Open_Ads();
  // An offer for a gun already unlocked is left out, here the one for shotgun 1. Unlocking sniper
  // 1 below takes out a second.
  ASSERT_EQ(pPopup->ads_Infos.size(), DataManager::ads_data.size() - 1);
  pPopup->Reward_Item(nullptr, STAdsRewardItem{}, true);
  EXPECT_FALSE(Gun(EGun::SNIPER, 1)->islock);
  // Unlocking does not use up the pieces; the record keeps all 20.
  EXPECT_EQ(Gun(EGun::SNIPER, 1)->piese, 20);
  EXPECT_EQ(Gun_Popups(), 1);
  EXPECT_EQ(DataManager::Game_Data.coin, 50);  // the watched offer's coins
  EXPECT_EQ(Txt(pPopup->txt_coin), "50");
  ASSERT_EQ(pPopup->ads_Infos.size(), DataManager::ads_data.size() - 2);
  // The list closes up, so index 0 now holds sniper 2 and the page shows its 7 pieces at once,
  // without a page move.
  EXPECT_EQ(pPopup->ads_Infos[0].gun_num, 2);
  EXPECT_EQ(Txt(pPopup->txt_name), "Marksman");
  EXPECT_EQ(Txt(pPopup->txt_puzzle), "7/30");
  EXPECT_EQ(DataManager::Load_Game().gun_Datas, DataManager::Game_Data.gun_Datas);
  // Fewer offers than marks: the shown marks, and the arrows between them, stay centred in their bar.
  auto X = [](const eng::Handle<eng::Image>& a_oMark) {
    return eng::RectTransform::Of(a_oMark->GetNode())->GetAnchoredPosition().x;
  };
  const std::size_t nShown = pPopup->ads_Infos.size();
  // The row is centred on x = 0 when the first and the last shown mark lie equally far to either
  // side.
  EXPECT_FLOAT_EQ(X(pPopup->img_items[0]), -X(pPopup->img_items[nShown - 1]));
  EXPECT_GT(X(pPopup->img_arrows[0]), X(pPopup->img_items[0]));
  EXPECT_LT(X(pPopup->img_arrows[0]), X(pPopup->img_items[1]));
}

TEST_F(MainAdsPopupTest, ThePopupClosesWhenNoOfferIsLeft) {
  // Gives the player an unlocked record for each row of the table, which leaves the offer list
  // empty from the start.
  for (const Csv_Row& oRow : DataManager::ads_data)
    DataManager::Game_Data.gun_Datas.push_back(
        {oRow.Integer("type") == 1 ? EGun::SNIPER : EGun::SHOTGUN, oRow.Integer("gun_num"), 0, false});
  CMainAdsPopup* pPopup = Open_Ads();
  EXPECT_TRUE(pPopup->IsClose());
}

TEST_F(MainAdsPopupTest, TheCountdownShowsMinutesAndSecondsOnly) {
  struct Case {
    int seconds;
    const char* text;
  };
  // 299 s is 4 × 60 + 59. 3900 s is 65 minutes, of which the full hour is dropped and 05:00
  // remains. A negative rest, after the end has passed, is held at zero.
  for (const Case& stCase : {Case{299, "04:59"}, Case{3900, "05:00"}, Case{59, "00:59"}, Case{0, "00:00"},
                             Case{-4, "00:00"}})
    EXPECT_EQ(CMainAdsPopup::Time_Txt(std::chrono::seconds(stCase.seconds)), stCase.text) << stCase.seconds;
}

TEST_F(MainAdsPopupTest, AStoredCooldownThatIsNotADateCountsAsNone) {
  // Text that does not parse must not lock the player out of the offer, so it is treated like an
  // empty cooldown.
  DataManager::Game_Data.ads_date_time = "tomorrow";
  CMainAdsPopup* pPopup = Open_Ads();
  EXPECT_TRUE(pPopup->Check_Ads());
  EXPECT_TRUE(Shown(pPopup->obj_ads));
}

}  // namespace
