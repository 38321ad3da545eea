/*
 * Checks the prize slot of the stage popup, first as plain arithmetic and table reading on static
 * functions, then as a live popup over the main scene. One prize index from 0 to 3 ties the parts
 * together: it picks the prize from the stage's list, the height where the reel stops and the gift
 * picture shown afterwards. A finished spin puts a Rule_Buf into DataManager::Game_Data._Bufs, the
 * reward popup shows it by stage number, and starting that stage removes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PopupTestSupport.h"
#include "game/popups/CRuleReward.h"
#include "game/popups/CStagePopup.h"
#include "game/popups/Popup_Find.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using game_popup_test::PopupTest;

// The strip repeats every 400 units, so start and end lie half a cycle apart: prize 1 goes from
// 205 to 405, while prize 2 would reach 505 and comes back to 105.
TEST(StageSlotGeometry, EachPrizeStartsAndEndsAtItsHeight) {
  struct Case {
    int select;
    float start;
    float end;
  };
  for (const Case& c : {Case{0, 105, 305}, Case{1, 205, 405}, Case{2, 305, 105}, Case{3, 405, 205}}) {
    SCOPED_TRACE(c.select);
    EXPECT_FLOAT_EQ(CStagePopup::Spin_Start(c.select), c.start);
    EXPECT_FLOAT_EQ(CStagePopup::Spin_End(c.select), c.end);
  }
  // From 105 the strip reaches 55 on its second step and shows the same picture at 455.
  EXPECT_FLOAT_EQ(CStagePopup::Step_Down(105, 25), 80);
  // 80 - 25 is exactly 55, which already wraps, so heights stay above 55 and at most 455.
  EXPECT_FLOAT_EQ(CStagePopup::Step_Down(80, 25), 455);
  EXPECT_FLOAT_EQ(CStagePopup::Step_Down(80.5f, 25), 55.5f);
}

// Heights fall, and a cell of 100 rests for 70 units before it glides through the last 30. So 236
// still shows 305, and 220, the middle of the glide from 235 to 205, shows 255. 455 shows 105
// because the centre above it, 505, is the same picture one cycle up.
TEST(StageSlotGeometry, TheIdleReelRestsOnWholeCellsAndGlidesBetweenThem) {
  struct Case {
    float height;
    float shown;
  };
  // Resting: on a cell centre, or still on the centre above until the glide.
  for (const Case& c : {Case{305, 305}, Case{304, 305}, Case{236, 305}, Case{105, 105}, Case{455, 105},
                        Case{56, 105}, Case{454, 105}}) {
    SCOPED_TRACE(c.height);
    EXPECT_FLOAT_EQ(CStagePopup::Idle_Shown(c.height), c.shown);
  }
  // The glide: half way through it the reel is half way to the next cell.
  EXPECT_NEAR(CStagePopup::Idle_Shown(205 + 15), 255, 0.01);
  // Over a whole cycle the shown height never leaves the cycle and never jumps,
  // except by a whole cycle (the same picture).
  float fLast = CStagePopup::Idle_Shown(CStagePopup::WRAP_TO);
  for (float h = CStagePopup::WRAP_TO; h > CStagePopup::WRAP_AT; h -= 0.5f) {
    const float fShown = CStagePopup::Idle_Shown(h);
    ASSERT_GT(fShown, CStagePopup::WRAP_AT) << h;
    ASSERT_LE(fShown, CStagePopup::WRAP_TO) << h;
    // Measures the step around the cycle: from 56 to 454.5 it is 56 - 454.5 + 400 = 1.5, not a
    // jump. Adding 400 keeps the operand positive, as fmod keeps its sign.
    const float fStep = std::fmod(fLast - fShown + 400.0f, 400.0f);
    // A glide covers 100 units in 30, about 1.7 per half-unit sample on average; 3 leaves room for
    // uneven speed but not for a skipped cell.
    ASSERT_LT(std::min(fStep, 400.0f - fStep), 3.0f) << h;
    fLast = fShown;
  }
}

Csv_Row Slot_Row(int selector, int type, int gun, int val) {
  Csv_Row oRow;
  oRow.Set("num", Csv_Cell(selector));
  oRow.Set("type", Csv_Cell(type));
  oRow.Set("gun_num", Csv_Cell(gun));
  oRow.Set("val", Csv_Cell(val));
  return oRow;
}

TEST(StageSlotPrizes, OddStagesTakeSelectorOneRowsAndEvenStagesZeroInFileOrder) {
  Csv_Table oTable{Slot_Row(0, 3, 0, 2), Slot_Row(1, 1, 4, 1), Slot_Row(0, 2, 4, 1), Slot_Row(1, 3, 0, 3)};
  // Carries selector 1, so if it were accepted it would take the third odd place, which ODD
  // expects to be empty.
  Csv_Row oBroken;
  oBroken.Set("num", Csv_Cell(1));
  oBroken.Set("type", Csv_Cell(std::string("coin")));  // a text where an integer belongs
  oTable.push_back(oBroken);
  // Two rows for 0 exist already, so values 10 and 11 fill the last places and 12 and 13 are
  // dropped.
  for (int i = 0; i < 4; ++i) oTable.push_back(Slot_Row(0, 3, 0, 10 + i));  // a fifth and sixth row for 0

  struct Case {
    int stage;
    std::array<Gift_Info, 4> prizes;
  };
  const Gift_Info NONE{};
  const std::array<Gift_Info, 4> EVEN{Gift_Info{Gift_Type::COIN, 0, 2}, Gift_Info{Gift_Type::SHOTGUN, 4, 1},
                                      Gift_Info{Gift_Type::COIN, 0, 10}, Gift_Info{Gift_Type::COIN, 0, 11}};
  const std::array<Gift_Info, 4> ODD{Gift_Info{Gift_Type::SNIPER, 4, 1}, Gift_Info{Gift_Type::COIN, 0, 3}, NONE, NONE};
  for (const Case& c : {Case{4, EVEN}, Case{5, ODD}, Case{6, EVEN}, Case{99, ODD}}) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(CStagePopup::Prizes_Of(oTable, c.stage), c.prizes);
  }
}

class StagePopupTest : public PopupTest {
 protected:
  // Runs two frames before the lookup. The pointer is good for this opening only; after a close,
  // call it again.
  CStagePopup* Open_Stage(int a_nStage) {
    SubMainSceneManager::instance->Open_Popup_Stage(a_nStage);
    Frames(2);
    return Find_Popup<CStagePopup>("Popup_Stage");
  }
};

TEST_F(StagePopupTest, BelowStageFiveTheSlotIsLockedAndATapDoesNothing) {
  Open_Main();
  CStagePopup* pPopup = Open_Stage(4);
  ASSERT_NE(pPopup, nullptr);
  EXPECT_EQ(Text(pPopup->txt_level), "4");
  EXPECT_TRUE(Shown(pPopup->obj_lock));
  EXPECT_FALSE(Shown(pPopup->obj_unlock));
  pPopup->obj_slot->Press();
  // Gives a wrongly started spin time to show in e_stat or leave a prize in _Bufs.
  Seconds(3.0f);
  EXPECT_EQ(pPopup->e_stat, E_Roulette::Wait);
  EXPECT_TRUE(DataManager::Game_Data._Bufs.empty());
}

TEST_F(StagePopupTest, TheSlotDrawsTheParityPrizesAndIdlesWithinItsCycle) {
  Open_Main();
  CStagePopup* pPopup = Open_Stage(6);
  ASSERT_NE(pPopup, nullptr);
  const auto oPrizes = CStagePopup::Prizes_Of(DataManager::start_roul_data, 6);
  ASSERT_EQ(pPopup->img_slot_items.size(), 6u);
  ASSERT_EQ(pPopup->txt_slot_items.size(), 6u);
  ASSERT_EQ(pPopup->img_gift_items.size(), 4u);
  for (std::size_t c = 0; c < 6; ++c) {
    SCOPED_TRACE(c);
    // Six cells share four prizes, so num translates a cell to its prize index and some prizes
    // appear twice.
    const Gift_Info& g = oPrizes[static_cast<std::size_t>(pPopup->num[c])];
    if (g.type == Gift_Type::COIN) {
      EXPECT_EQ(Text(pPopup->txt_slot_items[c]), "x" + std::to_string(g.val));
      EXPECT_TRUE(Shown(pPopup->txt_slot_items[c]));
    } else {
      EXPECT_EQ(pPopup->img_slot_items[c]->GetSprite(), popup_find::Gun_Sprite(To_EGun(g.type), g.gun_num));
      EXPECT_FALSE(Shown(pPopup->txt_slot_items[c]));
    }
  }
  EXPECT_TRUE(Shown(pPopup->obj_slot));
  EXPECT_FALSE(Shown(pPopup->gift_item));
  // Idle, the reel moves, but most frames show one whole cell (a centre height).
  const float fFirst = pPopup->obj_slot_items->GetLocalPosition().y;
  int nWhole = 0;
  bool bMoved = false;
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    const float y = pPopup->obj_slot_items->GetLocalPosition().y;
    ASSERT_GT(y, CStagePopup::WRAP_AT);
    ASSERT_LE(y, CStagePopup::WRAP_TO);
    bMoved = bMoved || y != fFirst;
    // An exact comparison works because a resting reel sits on the cell centre itself; gliding
    // frames leave a remainder.
    if (std::fmod(y - CStagePopup::SPIN_BASE, CStagePopup::CELL_PITCH) == 0.0f) ++nWhole;
  }
  EXPECT_TRUE(bMoved);
  // The resting share of 200 frames, less 20 because the sample may begin or end inside a glide.
  EXPECT_GT(nWhole, 200 * (1.0f - CStagePopup::IDLE_GLIDE) - 20);
}

TEST_F(StagePopupTest, ASpinStoresThePrizeOnceAndOpensTheRuleReward) {
  Open_Main();
  CStagePopup* pPopup = Open_Stage(5);
  ASSERT_NE(pPopup, nullptr);
  EXPECT_TRUE(Shown(pPopup->obj_unlock));
  // No rewarded advertisement is loaded: each tap answers at once.
  pPopup->obj_slot->Press();
  pPopup->obj_slot->Press();
  EXPECT_EQ(pPopup->e_stat, E_Roulette::Start);
  // The prize is already chosen when the tap returns; the stop height and the stored record must
  // both match it.
  const int nSelect = pPopup->Selet_Num;
  Frames(CStagePopup::SPIN_STEPS + 2);
  EXPECT_FLOAT_EQ(pPopup->obj_slot_items->GetLocalPosition().y, CStagePopup::Spin_End(nSelect));
  EXPECT_TRUE(Shown(pPopup->img_slot_select));
  Seconds(1.5f);

  const auto oPrizes = CStagePopup::Prizes_Of(DataManager::start_roul_data, 5);
  const Rule_Buf oWon{5, nSelect, oPrizes[static_cast<std::size_t>(nSelect)]};
  // Comparing the whole list also proves that the second tap stored no second prize.
  ASSERT_EQ(DataManager::Game_Data._Bufs, std::vector<Rule_Buf>{oWon});
  EXPECT_EQ(DataManager::Load_Game()._Bufs, std::vector<Rule_Buf>{oWon}) << "saved";
  EXPECT_FALSE(Is_Open("Popup_Stage"));
  EXPECT_TRUE(Is_Open("Popup_Rule_Reward"));

  // The stage's popup now shows only the won prize; once the stage has started, the slot is back.
  Find_Popup<CRuleReward>("Popup_Rule_Reward")->btn_close->Press();
  Seconds(1.0f);
  // Same stage again, now with its prize in _Bufs, so the popup takes the gift view instead of the
  // slot.
  pPopup = Open_Stage(5);
  EXPECT_TRUE(Shown(pPopup->gift_item));
  EXPECT_FALSE(Shown(pPopup->obj_slot));
  for (std::size_t i = 0; i < pPopup->img_gift_items.size(); ++i)
    EXPECT_EQ(Shown(pPopup->img_gift_items[i]), static_cast<int>(i) == nSelect) << i;
  pPopup->btn_play->Press();
  Seconds(1.0f);
  EXPECT_TRUE(DataManager::Game_Data._Bufs.empty());
  EXPECT_EQ(SubMainSceneManager::instance->ePanel, EPanel::GAME);
  SubMainSceneManager::instance->Back_Main();
  Seconds(3.0f);
  pPopup = Open_Stage(5);
  EXPECT_TRUE(Shown(pPopup->obj_slot));
  EXPECT_FALSE(Shown(pPopup->gift_item));
}

TEST_F(StagePopupTest, PlayClosesThePopupWithOrWithoutLives) {
  SubMainSceneManager* pMain = Open_Main();
  struct Case {
    int life;
    int stage;
    EPanel panel;
    int played;
  };
  // The second case expects stage 2, left over from the first: without lives, stage 4 must not
  // become my_stage. The order of the cases matters.
  for (const Case& c : {Case{3, 2, EPanel::GAME, 2}, Case{0, 4, EPanel::MAIN, 2}}) {
    SCOPED_TRACE(c.life);
    pMain->Back_Main();
    Seconds(3.0f);
    // Set after the return to the main scene, so the tap on play meets exactly this number.
    DataManager::Game_Data.life = c.life;
    CStagePopup* pPopup = Open_Stage(c.stage);
    ASSERT_NE(pPopup, nullptr);
    pPopup->btn_play->Press();
    pPopup->btn_play->Press();  // a second tap on the closing popup does nothing
    Seconds(1.0f);
    EXPECT_FALSE(Is_Open("Popup_Stage"));
    EXPECT_EQ(pMain->ePanel, c.panel);
    EXPECT_EQ(pMain->my_stage, c.played);
  }
}

TEST_F(StagePopupTest, TheRuleRewardShowsACoinMultiplierOrTheGun) {
  Open_Main();
  // Two stages hold prizes at once, so each reward popup must pick the entry of its own stage, not
  // simply the first.
  DataManager::Game_Data._Bufs = {Rule_Buf{7, 2, Gift_Info{Gift_Type::COIN, 0, 2}},
                                  Rule_Buf{8, 1, Gift_Info{Gift_Type::SHOTGUN, 4, 1}}};
  SubMainSceneManager::instance->Open_Popup_Rule_Reward(7);
  Frames(2);
  CRuleReward* pCoin = Find_Popup<CRuleReward>("Popup_Rule_Reward");
  ASSERT_NE(pCoin, nullptr);
  EXPECT_EQ(Text(pCoin->txt_slot_txt), "x2");
  EXPECT_TRUE(Shown(pCoin->txt_slot_txt));
  pCoin->btn_close->Press();
  Seconds(1.0f);
  EXPECT_EQ(DataManager::Game_Data._Bufs.size(), 2u) << "closing keeps the prize";

  SubMainSceneManager::instance->Open_Popup_Rule_Reward(8);
  Frames(2);
  CRuleReward* pGun = Find_Popup<CRuleReward>("Popup_Rule_Reward");
  ASSERT_NE(pGun, nullptr);
  EXPECT_FALSE(Shown(pGun->txt_slot_txt));
  EXPECT_EQ(pGun->img_slot_item->GetSprite(), popup_find::Gun_Sprite(EGun::SHOTGUN, 4));
  pGun->btn_play->Press();
  Seconds(1.0f);
  EXPECT_EQ(SubMainSceneManager::instance->my_stage, 8);
  EXPECT_EQ(DataManager::Game_Data._Bufs.size(), 1u) << "the stage took its prize";
}

}  // namespace
