// The gun book and the gun popup on the shipped main scene and gun table: cards
// per row with their lock look and piece bars, equipping, the details' stat
// texts and bars, the tab and panel rules, and the model spin.
#include <cmath>
#include <string>

#include "game/play/PlayTestSupport.h"
#include "game/popups/CGunBookPopup.h"
#include "game/popups/CGunInfo.h"
#include "game/popups/CGunPopup.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {

// Drives the book through the main scene's own opener and the buttons' click events, and reads the
// result from the widgets. The helpers turn widget references, which may be empty, into plain
// values to compare.
class GunBookTest : public play_test::PlayTest {
 protected:
  // Opens the book and runs one frame before handing it over. A popup of another type is reported
  // here, but null is still returned.
  CGunBookPopup* Open_Book() {
    auto* pBook = dynamic_cast<CGunBookPopup*>(m_pMain->Open_Popup_Gun_Book());
    EXPECT_NE(pBook, nullptr);
    Frames(1);
    return pBook;
  }
  // Looks a card up by its gun number and not by its place in the list; null means the list has no
  // such card.
  static CGunInfo* Card(CGunBookPopup* a_pBook, EGun a_eGun, int a_nNum) {
    for (auto& oCard : a_eGun == EGun::SNIPER ? a_pBook->sniper_infos : a_pBook->shotgun_infos)
      if (oCard && oCard->m_num == a_nNum) return oCard.Get();
    return nullptr;
  }
  // Reads the widget's own active flag, not that of its parents, so a card's marks can be checked
  // while its tab is hidden. An empty reference counts as not shown.
  template <typename T>
  static bool Shown(const eng::Handle<T>& a_oRef) {
    return a_oRef && a_oRef->GetNode()->IsActiveSelf();
  }
  static bool Shown(const eng::Handle<eng::Node>& a_oRef) { return a_oRef && a_oRef->IsActiveSelf(); }
  // The marker keeps a missing text widget apart from one whose text is empty.
  static std::string Txt(const eng::Handle<eng::Text>& a_oText) { return a_oText ? a_oText->GetText() : "<none>"; }
  // The gun popups open below the popup root, oldest first.
  std::vector<CGunPopup*> Gun_List() const {
    // A popup that is closing may still be in the scene, so it is left out; the count drops as
    // soon as its button is pressed.
    std::vector<CGunPopup*> oList;
    for (CGunPopup* pPopup : m_pMain->SubNode(CSceneManager::ENodeRef::POPUP_UI_ROOT)->GetComponentsInChildren<CGunPopup>())
      if (!pPopup->IsClose()) oList.push_back(pPopup);
    return oList;
  }
  int Gun_Popups() const { return static_cast<int>(Gun_List().size()); }
};

TEST_F(GunBookTest, CardsBindTheTableAndLockedCardsShowTheirPieces) {
  struct Case {
    int pieces;  // -1: no record of the gun
    bool locked;
    std::string text;
    float bar;
  };
  // Shotgun 2 needs 30 pieces.
  for (const Case& stCase : {Case{-1, true, "0/30", 0}, Case{12, true, "12/30", 12}, Case{45, true, "45/30", 30},
                             Case{3, false, "3/30", 3}}) {
    SCOPED_TRACE(stCase.text);
    DataManager::Game_Data.gun_Datas = {{EGun::SNIPER, 0, 0, false}, {EGun::SHOTGUN, 0, 0, false}};
    // With -1 the save knows nothing of the gun, and the card must then look locked with 0 pieces.
    if (stCase.pieces >= 0) DataManager::Game_Data.gun_Datas.push_back({EGun::SHOTGUN, 2, stCase.pieces, stCase.locked});
    CGunBookPopup* pBook = Open_Book();
    // The book has a card for guns the player has no record of, too: only two or three are in the
    // save here, yet both lists hold seven.
    ASSERT_EQ(pBook->shotgun_infos.size(), 7u);
    ASSERT_EQ(pBook->sniper_infos.size(), 7u);
    CGunInfo* pCard = Card(pBook, EGun::SHOTGUN, 2);
    ASSERT_NE(pCard, nullptr);
    EXPECT_EQ(pCard->eGun, EGun::SHOTGUN);
    EXPECT_EQ(Txt(pCard->txt_name), "Boar");
    EXPECT_EQ(Txt(pCard->txt_rank), DataManager::Get_Rank_Txt(1));
    EXPECT_EQ(Txt(pCard->txt_puzzle), stCase.text);
    EXPECT_EQ(pCard->slider_puzzle->GetMaxValue(), 30.0f);
    // The bar stops at its maximum while the text keeps the real count: 45 pieces read 45/30 and
    // fill the bar to 30.
    EXPECT_EQ(pCard->slider_puzzle->GetValue(), stCase.bar);
    EXPECT_EQ(pCard->islock, stCase.locked);
    // An open gun still has its bar value set, 3 in the last case, but the bar itself is hidden
    // and the name takes over.
    EXPECT_EQ(Shown(pCard->slider_puzzle), stCase.locked);
    EXPECT_EQ(Shown(pCard->obj_name), !stCase.locked);
    EXPECT_EQ(Shown(pCard->img_use), !stCase.locked);
    const eng::Color stBg = pCard->img_bg->GetColor();
    // Locked: a dark well with the lock mark; open: the plain white card.
    EXPECT_EQ(stBg.r < 0.3f && stBg.b < 0.3f, stCase.locked);
    EXPECT_EQ(stBg.r == 1.0f && stBg.g == 1.0f, !stCase.locked);
    EXPECT_EQ(Shown(pCard->img_lock), stCase.locked);
    EXPECT_EQ(pCard->img_gun->GetColor().r, stCase.locked ? 0.5f : 1.0f);
    EXPECT_EQ(pCard->img_gun->GetSprite(), "Sprites/UI/Guns/UI_Icon_Gun_Shotgun_02");
    // Closed and given time to go, so the next pass opens a new book that reads the changed save.
    pBook->Close();
    Seconds(1.0f);
  }
}

TEST_F(GunBookTest, TouchingCardsSelectsThemAndOnlyOwnedOthersOfferEquipping) {
  // One gun that is owned but not equipped and one that is still locked; together with the
  // equipped default they give the three states a card can be touched in.
  DataManager::Game_Data.gun_Datas.push_back({EGun::SNIPER, 1, 20, false});
  DataManager::Game_Data.gun_Datas.push_back({EGun::SNIPER, 2, 5, true});
  CGunBookPopup* pBook = Open_Book();
  CGunInfo* pEquipped = Card(pBook, EGun::SNIPER, 0);
  CGunInfo* pOwned = Card(pBook, EGun::SNIPER, 1);
  CGunInfo* pLocked = Card(pBook, EGun::SNIPER, 2);
  ASSERT_TRUE(pEquipped && pOwned && pLocked);
  // The equipped sniper is selected at opening and its details are shown.
  EXPECT_EQ(pBook->select_sniper.Get(), pEquipped);
  EXPECT_TRUE(Shown(pEquipped->img_selcet));
  EXPECT_FALSE(Shown(pEquipped->btn_select));
  EXPECT_EQ(Txt(pBook->txt_name), "Scout");

  struct Case {
    CGunInfo* card;
    bool offer;
    std::string name;
  };
  for (const Case& stCase : {Case{pOwned, true, "Ranger"}, Case{pLocked, false, "Marksman"},
                             Case{pEquipped, false, "Scout"}}) {
    SCOPED_TRACE(stCase.name);
    // Runs the card's click event directly, as a touch would.
    stCase.card->GetNode()->GetComponent<eng::Button>()->onClick.Invoke();
    EXPECT_EQ(pBook->select_sniper.Get(), stCase.card);
    EXPECT_TRUE(Shown(stCase.card->img_selcet));
    // The equip button appears only for a gun that is owned and not already in use. Locked and
    // equipped cards are selected and show their details without it.
    EXPECT_EQ(Shown(stCase.card->btn_select), stCase.offer);
    EXPECT_EQ(Txt(pBook->txt_name), stCase.name);
    // The locked gun has only 5 pieces, too few for the gun popup to open.
    EXPECT_EQ(Gun_Popups(), 0);
    // Only one card of the tab carries the frame.
    int nFramed = 0;
    for (auto& oCard : pBook->sniper_infos) nFramed += Shown(oCard->img_selcet) ? 1 : 0;
    EXPECT_EQ(nFramed, 1);
  }
}

TEST_F(GunBookTest, EquippingMovesTheCheckSavesAndLeavesTheOtherKind) {
  DataManager::Game_Data.gun_Datas.push_back({EGun::SHOTGUN, 3, 30, false});
  CGunBookPopup* pBook = Open_Book();
  CGunInfo* pOld = Card(pBook, EGun::SHOTGUN, 0);
  CGunInfo* pNew = Card(pBook, EGun::SHOTGUN, 3);
  CGunInfo* pSniper = Card(pBook, EGun::SNIPER, 0);
  ASSERT_TRUE(pOld && pNew && pSniper);
  EXPECT_TRUE(Shown(pOld->img_check));
  EXPECT_FALSE(Shown(pNew->img_check));
  // Two steps are needed: touching the card only selects it and brings up the equip button, and
  // that button does the change.
  pNew->GetNode()->GetComponent<eng::Button>()->onClick.Invoke();
  ASSERT_TRUE(Shown(pNew->btn_select));
  pNew->btn_select->onClick.Invoke();
  EXPECT_EQ(DataManager::Game_Data.my_shotgun, 3);
  // Loading the game again proves that the choice was written to the save and not just changed in
  // memory.
  EXPECT_EQ(DataManager::Load_Game().my_shotgun, 3);
  EXPECT_EQ(DataManager::Load_Game().my_sniper, 0);
  EXPECT_FALSE(Shown(pOld->img_check));
  EXPECT_TRUE(Shown(pNew->img_check));
  EXPECT_FALSE(Shown(pNew->btn_select));
  // Each kind keeps its own check mark, so a new shotgun must not clear the sniper's.
  EXPECT_TRUE(Shown(pSniper->img_check));
  // The next play takes the new gun: the main screen's model is the one shown last.
  EXPECT_TRUE(m_pMain->select_model);
}

TEST_F(GunBookTest, ALockedGunWithAllPiecesOpensTheGunPopupEachTouchAndStaysLocked) {
  DataManager::Game_Data.gun_Datas.push_back({EGun::SNIPER, 4, 40, true});
  CGunBookPopup* pBook = Open_Book();
  CGunInfo* pCard = Card(pBook, EGun::SNIPER, 4);
  ASSERT_NE(pCard, nullptr);
  for (int i = 1; i <= 2; ++i) {
    // The second touch opens another popup on top of the first, and neither touch unlocks the gun.
    pCard->GetNode()->GetComponent<eng::Button>()->onClick.Invoke();
    EXPECT_EQ(Gun_Popups(), i);
    EXPECT_TRUE(pCard->islock);
    EXPECT_FALSE(Shown(pCard->btn_select));
  }
  ASSERT_EQ(Gun_List().size(), 2u);
  // The list runs from oldest to newest, so the last one is the popup of the second touch.
  CGunPopup* pGun = Gun_List().back();
  EXPECT_EQ(Txt(pGun->txt_name), "Nightjar");
  EXPECT_EQ(pGun->img_item->GetSprite(), "Sprites/UI/Guns/UI_Icon_Gun_Sniper_04");
  EXPECT_TRUE(pGun->img_item->GetNode()->IsActiveSelf());
  // The picture pops in to full size; each popup closes with its own button.
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(pGun->img_item->GetNode()->GetLocalScale().x, 1.0f);
  pGun->btn_main->onClick.Invoke();
  // The button closes its own popup; the one from the first touch is still open.
  EXPECT_EQ(Gun_Popups(), 1);
}

TEST_F(GunBookTest, TheGunPopupHidesItsPictureUntilInit) {
  auto* pPopup = CPopup::Create<CGunPopup>("Popup_Gun", KDefine::G_POPUP_GUN, m_pMain->GetNode());
  ASSERT_NE(pPopup, nullptr);
  // Between creation and Init there is no gun to show yet, so the picture must stay hidden.
  EXPECT_FALSE(pPopup->img_item->GetNode()->IsActiveSelf());
  pPopup->Init(EGun::SHOTGUN, 99);  // no row: no name, still a picture
  EXPECT_EQ(Txt(pPopup->txt_name), "");
  EXPECT_TRUE(pPopup->img_item->GetNode()->IsActiveSelf());
}

TEST_F(GunBookTest, StatTextsAndBarsAreComputedFromTheRow) {
  // Builds a table row by hand. The reload cell is passed ready-made because it holds a real
  // number for a sniper and a whole one for a shotgun.
  auto Row = [](int type, Csv_Cell reload, int speed, float zoom) {
    Csv_Row oRow;
    oRow.Set("type", Csv_Cell(type));
    oRow.Set("reload", std::move(reload));
    oRow.Set("speed", Csv_Cell(speed));
    oRow.Set("zoom", Csv_Cell(zoom));
    return oRow;
  };
  const Gun_Stats stSniper = CGunBookPopup::Stats(EGun::SNIPER, Row(0, Csv_Cell(0.5f), 600, 0.15f));
  EXPECT_EQ(stSniper.reload, "CHANGE BULLET SPEED <color=#45FFD5>0.5s</color>");
  EXPECT_EQ(stSniper.speed, "BULLET FLIGHT SPEED <color=#45FFD5>600m/s</color>");
  EXPECT_EQ(stSniper.zoom, "SIGHT DISTANCE <color=#45FFD5>15%</color>");
  // A shorter reload is better, so the bar is turned round: the maximum 2.5 less 0.5 s gives 2.0.
  EXPECT_FLOAT_EQ(stSniper.reload_val, 2.0f);
  EXPECT_EQ(stSniper.reload_max, 2.5f);
  EXPECT_EQ(stSniper.speed_val, 600.0f);
  EXPECT_EQ(stSniper.speed_max, 1025.0f);
  // The zoom cell is a fraction and the bar works in percent: 0.15 becomes 15.
  EXPECT_FLOAT_EQ(stSniper.zoom_val, 15.0f);
  EXPECT_EQ(stSniper.zoom_max, 125.0f);

  // A shotgun reads the same columns differently: reload is its number of shells, zoom its spread.
  const Gun_Stats stShotgun = CGunBookPopup::Stats(EGun::SHOTGUN, Row(1, Csv_Cell(6), 190, 0.1f));
  EXPECT_EQ(stShotgun.bullet, "CCHAMBER CAPACITY <color=#45FFD5>6</color>");
  EXPECT_EQ(stShotgun.range, "BULLET SPREED RANGE <color=#45FFD5>+0.1%</color>");
  EXPECT_EQ(stShotgun.bullet_val, 6.0f);
  EXPECT_EQ(stShotgun.bullet_max, 16.0f);
  EXPECT_FLOAT_EQ(stShotgun.range_val, 10.0f);
  EXPECT_EQ(stShotgun.range_max, 14.0f);

  // Real numbers in their default text form.
  struct Case {
    float value;
    const char* text;
  };
  // A product such as 0.55f * 100 may miss the whole number by a tiny float error, which must not
  // show in the text; a true half like 12.5 must.
  for (const Case& stCase : {Case{0.15f * 100.0f, "15"}, Case{0.35f * 100.0f, "35"}, Case{0.55f * 100.0f, "55"},
                             Case{12.5f, "12.5"}, Case{0.0f, "0"}})
    EXPECT_EQ(CGunBookPopup::Real_Txt(stCase.value), stCase.text);

  // The book shows them: the shipped sniper 0 (reload 1.6, speed 300, zoom 0.3).
  CGunBookPopup* pBook = Open_Book();
  EXPECT_EQ(Txt(pBook->txt_zoom), "SIGHT DISTANCE <color=#45FFD5>30%</color>");
  // 2.5 less the 1.6 s reload, compared with a tolerance because the subtraction is done in
  // floats.
  EXPECT_NEAR(pBook->slider_reload->GetValue(), 0.9f, 1e-5f);
  EXPECT_EQ(pBook->slider_speed->GetValue(), 300.0f);
  EXPECT_NEAR(pBook->slider_zoom->GetValue(), 30.0f, 1e-4f);
  // The equipped shotgun's texts are filled in as well, even though the book opens on the sniper
  // tab.
  EXPECT_EQ(Txt(pBook->txt_bullet), "CCHAMBER CAPACITY <color=#45FFD5>2</color>");
}

TEST_F(GunBookTest, TabsSwitchListsAndAnOpenStatPanelStaysOpen) {
  CGunBookPopup* pBook = Open_Book();
  EXPECT_TRUE(pBook->btn_sniper->IsOn());
  EXPECT_TRUE(Shown(pBook->scroll_spnier));
  EXPECT_FALSE(Shown(pBook->scroll_shotgun));
  EXPECT_TRUE(Shown(pBook->obj_slider_sniper));
  EXPECT_FALSE(Shown(pBook->obj_sniper_info));
  pBook->btn_info->onClick.Invoke();
  EXPECT_TRUE(Shown(pBook->obj_sniper_info));
  // Only the shotgun toggle is set; the sniper one must go off by itself. The stat panel was open,
  // so the shotgun's panel opens in place of the sniper's.
  pBook->btn_shotgun->SetIsOn(true);
  EXPECT_FALSE(pBook->btn_sniper->IsOn());
  EXPECT_TRUE(Shown(pBook->scroll_shotgun));
  EXPECT_FALSE(Shown(pBook->scroll_spnier));
  EXPECT_TRUE(Shown(pBook->obj_slider_shotgun));
  EXPECT_TRUE(Shown(pBook->obj_shotgun_info));
  EXPECT_FALSE(Shown(pBook->obj_sniper_info));
  EXPECT_EQ(Txt(pBook->txt_name), "Rattler");
  // The same button closes the panel again, and that state also carries over to the sniper tab
  // below.
  pBook->btn_info->onClick.Invoke();
  EXPECT_FALSE(Shown(pBook->obj_shotgun_info));
  pBook->btn_sniper->SetIsOn(true);
  EXPECT_FALSE(Shown(pBook->obj_sniper_info));
  EXPECT_EQ(Txt(pBook->txt_name), "Scout");
}

TEST_F(GunBookTest, TheSpinAcceleratesWhileHeldAndDecaysTowardsTheIdleTurn) {
  CGunBookPopup* pBook = Open_Book();
  const float dt = 1.0f / 60.0f;
  // Set by hand so that the sums below start from a known speed.
  pBook->r_speed = 0.1f;
  pBook->Spin(true, false, {300.0f, 500.0f}, dt);  // down: the frame adds the start offset, 0
  EXPECT_FLOAT_EQ(pBook->r_speed, 0.1f);
  // While held, the distance from the start point times dt is added in each frame: 100 px over
  // 1/60 s adds about 1.67.
  pBook->Spin(false, false, {200.0f, 500.0f}, dt);  // 100 px left of the start
  EXPECT_FLOAT_EQ(pBook->r_speed, 0.1f + 100.0f * dt);
  // The speed is capped at 3 either way. At this rate it gets there in the next frame, and the
  // remaining ones show that it stays.
  for (int i = 0; i < 200; ++i) pBook->Spin(false, false, {200.0f, 500.0f}, dt);
  EXPECT_FLOAT_EQ(pBook->r_speed, 3.0f);
  // Right of the start the offset is negative, so the speed falls through 0 to the opposite cap.
  for (int i = 0; i < 400; ++i) pBook->Spin(false, false, {400.0f, 500.0f}, dt);  // right of it
  EXPECT_FLOAT_EQ(pBook->r_speed, -3.0f);
  pBook->Spin(false, true, {400.0f, 500.0f}, dt);
  EXPECT_FALSE(pBook->isTouch);
  // Twenty seconds without a touch: the spin slows from -3 but does not stop, and settles at the
  // idle turn of 0.1 in the direction it already had.
  for (int i = 0; i < 60 * 20; ++i) pBook->Spin(false, false, {0.0f, 0.0f}, dt);
  EXPECT_NEAR(pBook->r_speed, -0.1f, 0.01f);

  // Exactly 0 drifts to the negative idle direction; the damping steps in one frame.
  EXPECT_LT(CGunBookPopup::Damp(0.0f, dt), 0.0f);
  // A slow positive turn keeps its sign, so the damping does not force the model into the negative
  // direction.
  EXPECT_GT(CGunBookPopup::Damp(0.05f, dt), 0.0f);
  EXPECT_LT(CGunBookPopup::Damp(3.0f, dt), 3.0f);
}

}  // namespace
