// The reward road, the reward cards and the roulette, opened through the main
// scene as the game opens them, on small tables made by each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/CSVReader.h"
#include "game/data/DataManager.h"
#include "game/main/MainSceneTestSupport.h"
#include "game/popups/CGameRewardPopup.h"
#include "game/popups/CPopupRoulette.h"
#include "game/popups/CRewardPopup.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// Reward road rows 0 ... 29: within each ten, 0 coins (100 + num), 1 a key,
// 2 five sniper pieces of gun 1, 3 a key, the rest coins.
Csv_Table Road_Table() {
  // The type column uses the numbers of Gift_Type: 1 is the sniper, 3 coins and 4 a key. Row 12,
  // for example, becomes "12,1,5,1" and row 15 becomes "15,3,115,0", so a coin amount tells which
  // row it came from.
  std::string oText = "num,type,val,gun_num\n";
  for (int n = 0; n < 30; ++n) {
    int k = n % 10;
    if (k == 1 || k == 3) oText += std::to_string(n) + ",4,1,0\n";
    else if (k == 2) oText += std::to_string(n) + ",1,5,1\n";
    else oText += std::to_string(n) + ",3," + std::to_string(100 + n) + ",0\n";
  }
  return CSVReader::Parse(oText, "stage_gift");
}

// Roulette band 0 and 1: eight cells each, coin cells worth band * 1000 + cell;
// gun cells (1, 3, 5, 7) give cell pieces of gun 1 (sniper on 1 and 5, shotgun on
// 3 and 7). Band 2 has three coin cells only.
Csv_Table Roulette_Table() {
  std::string oText = "num,type,gun_num,val\n";
  for (int b = 0; b < 2; ++b)
    for (int c = 0; c < 8; ++c) {
      // The coin value gives away its origin: band 1, cell 4 holds 1004. For the odd cells, c % 4
      // is 1 for cells 1 and 5 and 3 for cells 3 and 7, which picks the gun kind.
      if (c % 2 == 0) oText += std::to_string(b) + ",3,0," + std::to_string(b * 1000 + c) + "\n";
      else oText += std::to_string(b) + "," + (c % 4 == 1 ? "1" : "2") + ",1," + std::to_string(c) + "\n";
    }
  for (int c = 0; c < 3; ++c) oText += "2,3,0," + std::to_string(2000 + c) + "\n";
  return CSVReader::Parse(oText, "clear_roul");
}

// Reads a real table from the source tree, because the tests on gun cards rely on its piece
// counts, ranks and pictures. A file that cannot be opened gives an empty text to parse.
Csv_Table Shipped(const std::string& a_oName) {
  std::ifstream oFile(std::string(LONGSHOT_SOURCE_DIR) + "/assets/Csv/" + a_oName + ".csv");
  std::stringstream oText;
  oText << oFile.rdbuf();
  return CSVReader::Parse(oText.str(), a_oName);
}

// Holds the steps shared by the road, roulette and card tests. Scene must run first, since the
// other helpers reach the manager through its static instance.
class RewardTest : public main_test::MainSceneTest {
 protected:
  SubMainSceneManager* Scene() {
    SubMainSceneManager* pManager = Open();
    // Replaced once the scene is open and before any popup is, so the popups fill themselves from
    // these small tables.
    DataManager::stage_gift_data = Road_Table();
    DataManager::clear_roul_data = Roulette_Table();
    DataManager::gun_data = Shipped("gun");
    // A test may open the scene twice: keep one listener.
    if (m_nListener != 0) eng::UnsubscribeLog(m_nListener);
    // The listener keeps a pointer to this fixture, so it must be taken off before the fixture
    // goes. Messages pile up over all scenes of one test.
    m_nListener = eng::SubscribeLog([this](eng::LogType, const std::string& a_oMessage, const std::string&) {
      m_oLogged.push_back(a_oMessage);
    });
    return pManager;
  }
  // The body runs before the members are destroyed, so no message can reach m_oLogged after its
  // end.
  ~RewardTest() override {
    if (m_nListener != 0) eng::UnsubscribeLog(m_nListener);
  }
  // Looks only at direct children of the popup root. A closed popup can hang there until its node
  // is destroyed, so nodes with a pending destroy request are passed over.
  eng::Node* Popup(const std::string& a_oName) {
    eng::Node* pRoot = SubMainSceneManager::instance->SubNode(CSceneManager::ENodeRef::POPUP_UI_ROOT);
    for (const auto& oChild : pRoot->Children())
      if (oChild->GetName() == a_oName && !oChild->IsDestroyRequested()) return oChild.get();
    return nullptr;
  }
  // Gun popups open now (one stays until the player closes it).
  int GunPopups() {
    eng::Node* pRoot = SubMainSceneManager::instance->SubNode(CSceneManager::ENodeRef::POPUP_UI_ROOT);
    int nCount = 0;
    for (const auto& oChild : pRoot->Children())
      if (oChild->GetName() == "Popup_Gun" && !oChild->IsDestroyRequested()) ++nCount;
    return nCount;
  }
  // Counts messages that contain the text anywhere; a message with several matches counts once.
  int Logged(const std::string& a_oPart) const {
    return static_cast<int>(std::count_if(m_oLogged.begin(), m_oLogged.end(), [&](const std::string& m) {
      return m.find(a_oPart) != std::string::npos;
    }));
  }
  // The list and the stage must be set before the popup opens, for it places its marker by them.
  // The list holds stage numbers counted from 0, one for each step taken, so stage 5 is entered as
  // 4. Its length gives the progress on the road.
  CGameRewardPopup* Road(int a_nStage, std::vector<int> a_oSteps) {
    DataManager::Game_Data.game_gift = std::move(a_oSteps);
    SubMainSceneManager::instance->my_stage = a_nStage;
    return dynamic_cast<CGameRewardPopup*>(SubMainSceneManager::instance->Open_Popup_Game_Map());
  }
  // Gives 0 to a_nCount - 1, that is the entries of stages 1 to a_nCount, so stage a_nCount + 1
  // still has its step to take.
  static std::vector<int> Steps(int a_nCount) {
    std::vector<int> oSteps;
    for (int i = 0; i < a_nCount; ++i) oSteps.push_back(i);
    return oSteps;
  }

  std::vector<std::string> m_oLogged;
  // Zero means that no listener is registered.
  int m_nListener = 0;
};

// ---- reward road ----

TEST_F(RewardTest, RoadNumbersItsRewardPointsInBlocksOfTenAndPutsTheMarkerOnTheLastReached) {
  struct Case {
    int steps;
    int first;      // number of the first reward point
    int markerNum;  // number of the reward point the marker stands on, -1: the start
  };
  // A block starts at the step count rounded down to a ten, and the marker stands on the step
  // count less one. 19 steps give block 10 and marker 18. A count of 10 or 20 opens a new block,
  // with the marker back at its start.
  for (Case c : {Case{0, 0, -1}, Case{1, 0, 0}, Case{3, 0, 2}, Case{9, 0, 8}, Case{10, 10, -1}, Case{19, 10, 18},
                 Case{20, 20, -1}}) {
    SCOPED_TRACE("steps " + std::to_string(c.steps));
    Scene();
    CGameRewardPopup* pRoad = Road(c.steps + 1, Steps(c.steps));
    ASSERT_NE(pRoad, nullptr);
    std::vector<int> oRewardNums, oSegmentNums;
    // Reward points and road segments share one list, so the two kinds are split before their
    // numbers are compared.
    for (const auto& oPoint : pRoad->obj_points) (oPoint->is_road ? oSegmentNums : oRewardNums).push_back(oPoint->num);
    ASSERT_EQ(oRewardNums.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(oRewardNums[i], c.first + i);
    Obj_Point* pLast = pRoad->obj_points.back().Get();
    // Labels count from 1 while the numbers count from 0, so the block of numbers 0 to 9 ends with
    // the label 10.
    EXPECT_EQ(pLast->txt_num->GetText(), std::to_string(c.first + 10));
    EXPECT_EQ(oSegmentNums.front(), 0);  // the start has no reward point before it
    EXPECT_EQ(pRoad->now, c.steps);
    if (c.markerNum < 0) EXPECT_EQ(pRoad->road_num, 0);
    else EXPECT_EQ(pRoad->obj_points[pRoad->road_num]->num, c.markerNum);
    // A marker that has reached something stands on a reward point, never on a segment. The start
    // is exempt.
    EXPECT_FALSE(pRoad->obj_points[pRoad->road_num]->is_road && c.markerNum >= 0);
    pRoad->Close();
    // Lets the closed road finish before the next case opens a new scene.
    Frames(30);
  }
}

TEST_F(RewardTest, FirstWinWalksOneStepToTheNextRewardPointAndGivesItOnce) {
  Scene();
  DataManager::Game_Data.coin = 7;
  // The step follows the number of entries and not the stage: stage 5 with an empty list walks to
  // the very first reward point.
  CGameRewardPopup* pRoad = Road(5, {});
  ASSERT_NE(pRoad, nullptr);
  // Point 1 is a reward point: the first wait is 1.5 s.
  Seconds(1.4f);
  EXPECT_EQ(pRoad->road_num, 0);
  // Nothing is recorded during the wait, so the step counts only on arrival.
  EXPECT_TRUE(DataManager::Game_Data.game_gift.empty());
  EXPECT_FALSE(Shown(pRoad->btn_main));
  // Brings the total to 2.1 s, just past the 1.5 s wait and the 0.5 s walk.
  Seconds(0.7f);  // 0.5 s on the way
  EXPECT_EQ(pRoad->road_num, 1);
  // Stage 5 is recorded as 4, which is what keeps the same stage from walking again.
  EXPECT_EQ(DataManager::Game_Data.game_gift, std::vector<int>{4});
  EXPECT_EQ(DataManager::Game_Data.coin, 107);  // row 0: 100 coins
  EXPECT_EQ(DataManager::Load_Game().coin, 107);
  EXPECT_TRUE(Shown(pRoad->btn_main));
  EXPECT_TRUE(Shown(pRoad->btn_retry));
  EXPECT_TRUE(pRoad->obj_points[1]->Is_Claimed());
  // On a claimed point the check mark takes the place of the coin picture.
  EXPECT_TRUE(Shown(pRoad->obj_points[1]->img_check));
  EXPECT_FALSE(Shown(pRoad->obj_points[1]->img_coin));
  // Time enough for a second march, had the first one started another.
  Seconds(3.0f);
  EXPECT_EQ(pRoad->road_num, 1);  // one step per win
  EXPECT_EQ(DataManager::Game_Data.coin, 107);
}

TEST_F(RewardTest, AStageThatHasTakenItsStepMovesNothingAndGivesNothing) {
  Scene();
  // Stage 2 is recorded as 1, which is already in the list, so the marker has no step to take.
  CGameRewardPopup* pRoad = Road(2, {0, 1});
  ASSERT_NE(pRoad, nullptr);
  int nAt = pRoad->road_num;
  // The buttons still wait a little even without a march: they are hidden at 0.4 s and there by
  // 1.6 s.
  Seconds(0.4f);
  EXPECT_FALSE(Shown(pRoad->btn_main));
  Seconds(1.2f);
  EXPECT_TRUE(Shown(pRoad->btn_main));
  EXPECT_EQ(pRoad->road_num, nAt);
  EXPECT_EQ(DataManager::Game_Data.game_gift, (std::vector<int>{0, 1}));
  // The marker stands on reward point 1, a key. Opening the road again must not pay it a second
  // time.
  EXPECT_EQ(DataManager::Game_Data.key, 0);
}

TEST_F(RewardTest, ARoadSegmentIsPassedOnTheWayToTheNextRewardPoint) {
  Scene();
  // Three steps: the marker on reward point 2 (road index 3); index 4 is a segment.
  CGameRewardPopup* pRoad = Road(9, Steps(3));
  ASSERT_NE(pRoad, nullptr);
  ASSERT_EQ(pRoad->road_num, 3);
  ASSERT_TRUE(pRoad->obj_points[4]->is_road);
  // The first wait is 0.5 s here, against 1.5 s when the next point is a reward point. With the
  // walk that makes 1.0 s.
  Seconds(1.1f);  // 0.5 s wait, 0.5 s to the segment
  EXPECT_EQ(pRoad->road_num, 4);
  // A segment is only passed: the march goes on by itself, and the step is recorded at the reward
  // point behind it.
  EXPECT_EQ(DataManager::Game_Data.game_gift.size(), 3u);
  Seconds(1.1f);  // 0.5 s wait, 0.5 s to reward point 3
  EXPECT_EQ(pRoad->road_num, 5);
  EXPECT_EQ(DataManager::Game_Data.game_gift.size(), 4u);
}

TEST_F(RewardTest, AKeyPointWithTwoKeysHeldMakesThreeAndOpensTheRouletteWhenTheKeyArrives) {
  Scene();
  DataManager::Game_Data.key = 2;
  CGameRewardPopup* pRoad = Road(2, {0});  // next reward point: number 1, a key
  ASSERT_NE(pRoad, nullptr);
  // The slots count from 0, so two keys light slots 0 and 1.
  EXPECT_TRUE(Shown(pRoad->img_key_ons[1]));
  EXPECT_FALSE(Shown(pRoad->img_key_ons[2]));
  // 1.5 s wait and 0.5 s walk put the marker on the point, while the key picture is still on its
  // way to its slot.
  Seconds(2.1f);
  // Credited at once (kept if the road closes while the key flies) ...
  EXPECT_EQ(DataManager::Game_Data.key, 3);
  EXPECT_EQ(DataManager::Load_Game().key, 3);
  EXPECT_EQ(Popup("Popup_Roulette"), nullptr);
  EXPECT_FALSE(Shown(pRoad->img_key_ons[2]));
  // The flight ends within this time. Opening the roulette spends the keys, so the count falls
  // from 3 to 0 in the same stretch.
  Seconds(1.1f);
  // ... shown in slot 2 when it arrives, and the roulette takes the three keys.
  EXPECT_TRUE(Shown(pRoad->img_key_ons[2]));
  ASSERT_NE(Popup("Popup_Roulette"), nullptr);
  EXPECT_EQ(DataManager::Game_Data.key, 0);
}

TEST_F(RewardTest, AGunPiecePointCreditsThePiecesAndOpensTheRewardCards) {
  Scene();
  CGameRewardPopup* pRoad = Road(3, {0, 1});  // next: number 2, five pieces of sniper 1
  ASSERT_NE(pRoad, nullptr);
  Seconds(2.2f);
  auto& oGuns = DataManager::Game_Data.gun_Datas;
  auto it = std::find_if(oGuns.begin(), oGuns.end(), [](const Gun_Data& g) { return g.eGun == EGun::SNIPER && g.m_num == 1; });
  ASSERT_NE(it, oGuns.end());
  // Exactly five: the road credits the pieces and the card merely shows them, so they are not
  // added twice.
  EXPECT_EQ(it->piese, 5);
  EXPECT_TRUE(it->islock);
  eng::Node* pCards = Popup("Popup_Game_Reward");
  ASSERT_NE(pCards, nullptr);
  auto* pPopup = pCards->GetComponent<CRewardPopup>();
  ASSERT_NE(pPopup, nullptr);
  EXPECT_EQ(pPopup->obj_Reward_Cards[0]->item, (Gift_Info{Gift_Type::SNIPER, 1, 5}));
  // Index 3 of the road is reward point 2, as a segment lies before it.
  EXPECT_TRUE(Shown(pRoad->obj_points[3]->img_gift_on));
}

TEST_F(RewardTest, TheBackKeyWaitsForTheMarchAndThenLeadsHome) {
  Scene();
  CGameRewardPopup* pRoad = Road(5, {});
  ASSERT_NE(pRoad, nullptr);
  Frames(2);
  // Leaving in the middle of the march would lose the step, so the key has no effect yet.
  pRoad->OnReceiveNavStackEvent(ENavStackEvent::BACK_KEY_DOWN);
  Frames(2);
  EXPECT_FALSE(pRoad->IsClose());
  // The march needs 1.5 s and 0.5 s, so it is over after this.
  Seconds(2.2f);
  pRoad->OnReceiveNavStackEvent(ENavStackEvent::BACK_KEY_DOWN);
  EXPECT_TRUE(pRoad->IsClose());
}

// ---- roulette ----

TEST_F(RewardTest, RouletteFillsItsCellsFromTheBandOfTheStage) {
  struct Case {
    int stage;
    int band;
  };
  // For these stages the band is (stage - 1) / 10 in whole numbers: stage 10 gives 0, stage 11
  // gives 1 and stage 21 gives 2. The cases sit on both sides of each border.
  for (Case c : {Case{1, 0}, Case{10, 0}, Case{11, 1}, Case{20, 1}, Case{21, 2}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    EXPECT_EQ(CPopupRoulette::Band(c.stage), c.band);
    SubMainSceneManager* pManager = Scene();
    pManager->my_stage = c.stage;
    auto* pWheel = dynamic_cast<CPopupRoulette*>(pManager->Open_Popup_Roulette());
    ASSERT_NE(pWheel, nullptr);
    for (int j = 0; j < 8; ++j) {
      SCOPED_TRACE("cell " + std::to_string(j));
      if (c.band == 2 && j >= 3) {
        // A short band leaves the other cells empty.
        EXPECT_EQ(pWheel->items[j], 0);
        EXPECT_EQ(pWheel->vals[j], 0);
        EXPECT_FALSE(Shown(pWheel->obj_coin[j]));
        EXPECT_FALSE(Shown(pWheel->obj_gun[j]));
      } else if (j % 2 == 0 || c.band == 2) {
        EXPECT_EQ(pWheel->items[j], 3);
        // The value names both band and cell, so a cell filled from a wrong row shows up here.
        EXPECT_EQ(pWheel->vals[j], c.band * 1000 + j);
        EXPECT_TRUE(Shown(pWheel->obj_coin[j]));
        EXPECT_FALSE(Shown(pWheel->obj_gun[j]));
      } else {
        EXPECT_EQ(pWheel->items[j], j % 4 == 1 ? 1 : 2);
        EXPECT_EQ(pWheel->guns[j], 1);
        EXPECT_TRUE(Shown(pWheel->obj_gun[j]));
        EXPECT_EQ(pWheel->obj_gun[j]->GetComponent<eng::Image>()->GetSprite(),
                  j % 4 == 1 ? "Sprites/UI/Guns/UI_Icon_Gun_Sniper_01" : "Sprites/UI/Guns/UI_Icon_Gun_Shotgun_01");
      }
      // Holds for empty cells as well, which read "x0".
      EXPECT_EQ(pWheel->obj_val[j]->GetComponent<eng::Text>()->GetText(), "x" + std::to_string(pWheel->vals[j]));
    }
    pWheel->Close();
    Frames(30);
  }
}

TEST_F(RewardTest, RouletteSpendsTheKeysAtOnceAndDrawsThreeDifferentCells) {
  std::set<std::vector<int>> oSeen;
  for (int nSeed = 1; nSeed <= 40; ++nSeed) {
    SubMainSceneManager* pManager = Scene();
    // Seeded after the scene is open, so draws made during loading cannot shift the result, and
    // before the wheel opens, because the wheel draws its cells on opening.
    eng::Random::Instance().Seed(static_cast<std::uint64_t>(nSeed));
    DataManager::Game_Data.key = 3;
    pManager->my_stage = 4;
    auto* pWheel = dynamic_cast<CPopupRoulette*>(pManager->Open_Popup_Roulette());
    ASSERT_NE(pWheel, nullptr);
    // The keys are gone from memory and from the save before the first spin, so closing the wheel
    // early does not bring them back.
    EXPECT_EQ(DataManager::Game_Data.key, 0);
    EXPECT_EQ(DataManager::Load_Game().key, 0);
    ASSERT_EQ(pWheel->select.size(), 3u);
    std::set<int> oCells(pWheel->select.begin(), pWheel->select.end());
    // A set drops duplicates, so three entries mean three different cells.
    EXPECT_EQ(oCells.size(), 3u);
    for (int nCell : pWheel->select) EXPECT_TRUE(nCell >= 0 && nCell < 8);
    // The five of the eight cells that were not drawn.
    EXPECT_EQ(pWheel->num.size(), 5u);
    // Kept as an ordered list, so the same cells in another order count as a different draw. There
    // are 8 × 7 × 6 = 336 of them, which leaves few repeats among 40 seeds.
    oSeen.insert(pWheel->select);
    pWheel->Close();
    Frames(30);
  }
  EXPECT_GT(oSeen.size(), 30u);  // the draws vary with the random stream
}

TEST_F(RewardTest, ASpinSlowsFrameByFrameAndStopsOneDegreeShortOfTheDrawnCell) {
  SubMainSceneManager* pManager = Scene();
  pManager->my_stage = 1;
  auto* pWheel = dynamic_cast<CPopupRoulette*>(pManager->Open_Popup_Roulette());
  ASSERT_NE(pWheel, nullptr);
  EXPECT_EQ(pWheel->e_stat, E_Roulette::Wait);
  EXPECT_FLOAT_EQ(pWheel->rotSpeed, 0.2f);
  // The limit turns a wheel that does not start into a failed assertion instead of an endless
  // loop.
  int nGuard = 0;
  while (pWheel->e_stat != E_Roulette::Start && nGuard++ < 200) Frames(1);
  ASSERT_EQ(pWheel->e_stat, E_Roulette::Start);
  // Drawn cells are used from the back of the list, so the order of landing is the reverse of the
  // order of drawing.
  EXPECT_EQ(pWheel->Selet_Num, pWheel->select[2]);  // the first spin lands on the last drawn
  EXPECT_EQ(pWheel->txt_key->GetText(), "x2");
  EXPECT_TRUE(Shown(pWheel->btn_skip));
  float fStart = pWheel->roulette->GetLocalEulerAngles().z;
  // Eight cells take 45 degrees each. The wheel is first set to an angle that depends on its
  // target: cell 2 starts at 2 × 45 + 112.5 = 202.5.
  EXPECT_NEAR(fStart, std::fmod(pWheel->Selet_Num * 45.0f + 112.5f, 360.0f), 1e-3f);
  int nFrames = 0, nTurning = 0;
  double fTurned = 0.0;
  float fLast = fStart;
  while (pWheel->e_stat == E_Roulette::Start && nFrames < 2000) {
    Frames(1);
    ++nFrames;
    float fNow = pWheel->roulette->GetLocalEulerAngles().z;
    if (fNow != fLast) ++nTurning;
    // The angle wraps at 360, so each difference is brought back into 0 to 360: from 359 to 1 it
    // gives 2 and not -358. Summing these finds the whole turns that the angle alone would hide.
    fTurned += std::fmod(fNow - fLast + 360.0f, 360.0f);
    fLast = fNow;
  }
  EXPECT_EQ(pWheel->e_stat, E_Roulette::End);
  // The slowing goes by frames, so the number of turning frames is fixed, and any change to the
  // start speed or the slowing shows up here.
  EXPECT_EQ(nTurning, 687);
  EXPECT_EQ(nFrames, 688);  // the stopping frame does not turn
  // The same distance fits every cell because the start depends on the target. For cell 2, 202.5 +
  // 989 = 1191.5, less three turns is 111.5, which is 2 × 45 + 21.5.
  EXPECT_NEAR(fTurned, 989.0, 0.5);
  EXPECT_NEAR(fLast, pWheel->Selet_Num * 45.0f + 21.5f, 0.1f);
  EXPECT_FALSE(Shown(pWheel->btn_skip));
  EXPECT_TRUE(Shown(pWheel->obj_line[pWheel->Selet_Num]));
}

TEST_F(RewardTest, SkipLandsOnTheMiddleAndThreeSpinsCreditThePrizesAndShowTheCards) {
  SubMainSceneManager* pManager = Scene();
  pManager->my_stage = 12;  // band 1
  DataManager::Game_Data.coin = 0;
  auto* pWheel = dynamic_cast<CPopupRoulette*>(pManager->Open_Popup_Roulette());
  ASSERT_NE(pWheel, nullptr);
  // Copied before the first spin, so the comparison at the end does not depend on what the spins
  // do to the popup's own list.
  std::vector<int> oDrawn = pWheel->select;
  for (int nSpin = 0; nSpin < 3; ++nSpin) {
    int nGuard = 0;
    while (pWheel->e_stat != E_Roulette::Start && nGuard++ < 200) Frames(1);
    ASSERT_EQ(pWheel->e_stat, E_Roulette::Start);
    Frames(10);
    // The cards wait for the last spin, so none may be open while a spin is still running.
    EXPECT_EQ(Popup("Popup_Game_Reward"), nullptr);
    pWheel->OnReceiveNavStackEvent(ENavStackEvent::BACK_KEY_DOWN);  // ignored while spinning
    EXPECT_FALSE(pWheel->IsClose());
    pWheel->btn_skip->Press();
    EXPECT_EQ(pWheel->e_stat, E_Roulette::Skip);
    // A skipped spin is set to the exact middle of the cell, 22.5 degrees in, one degree further
    // than a spin that runs out by itself.
    EXPECT_NEAR(pWheel->roulette->GetLocalEulerAngles().z, pWheel->Selet_Num * 45.0f + 22.5f, 1e-3f);
    // A cell that has been won turns grey.
    EXPECT_EQ(pWheel->obj_val[pWheel->Selet_Num]->GetComponent<eng::Text>()->GetColor(), eng::Color(0.5f, 0.5f, 0.5f, 1.0f));
  }
  EXPECT_TRUE(pWheel->Is_Done());
  EXPECT_TRUE(Shown(pWheel->btn_close));
  int nCoins = 0;
  std::vector<Gift_Info> oExpected;
  // The cards keep the order of drawing, although the wheel lands on the cells in reverse.
  for (int nCell : oDrawn) {
    oExpected.push_back(Gift_Info{static_cast<Gift_Type>(pWheel->items[nCell]), pWheel->guns[nCell], pWheel->vals[nCell]});
    if (pWheel->items[nCell] == 3) nCoins += pWheel->vals[nCell];
  }
  // Band 1 pays 1000 to 1006 for each coin cell. A draw of gun cells alone leaves both sides at
  // zero.
  EXPECT_EQ(DataManager::Game_Data.coin, nCoins);
  EXPECT_EQ(Text(pManager->txt_main_coin), std::to_string(nCoins));
  for (EGun eGun : {EGun::SNIPER, EGun::SHOTGUN}) {
    int nPieces = 0;
    // Two cells can feed the same gun: cells 1 and 5 together give 1 + 5 = 6 sniper pieces. The
    // type is tested first, so that only gun prizes are converted.
    for (const Gift_Info& i : oExpected)
      if ((i.type == Gift_Type::SNIPER || i.type == Gift_Type::SHOTGUN) && To_EGun(i.type) == eGun) nPieces += i.val;
    // Stays zero when there is no record, which is right for a gun that was not drawn.
    int nHeld = 0;
    for (const Gun_Data& g : DataManager::Game_Data.gun_Datas)
      if (g.eGun == eGun && g.m_num == 1) nHeld = g.piese;
    EXPECT_EQ(nHeld, nPieces);
  }
  // Comparing the whole save catches a prize that was credited but not stored.
  EXPECT_EQ(DataManager::Load_Game(), DataManager::Game_Data);
  eng::Node* pCards = Popup("Popup_Game_Reward");
  ASSERT_NE(pCards, nullptr);
  auto* pPopup = pCards->GetComponent<CRewardPopup>();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pPopup->obj_Reward_Cards[i]->item, oExpected[i]);
}

// ---- reward cards ----

TEST_F(RewardTest, AGunCardThatReachesItsPiecesUnlocksTheGunOnceAndPresentsIt) {
  SubMainSceneManager* pManager = Scene();
  // The pieces are already in the record when the cards open, as the callers credit first. The
  // card adds nothing to them.
  DataManager::Game_Data.gun_Datas.push_back(Gun_Data{EGun::SHOTGUN, 1, 21, true});  // 16 + 5 of 20
  auto* pPopup = dynamic_cast<CRewardPopup*>(pManager->Open_Popup_Game_Reward({Gift_Info{Gift_Type::SHOTGUN, 1, 5}}));
  ASSERT_NE(pPopup, nullptr);
  Obj_Reward_Card* pCard = pPopup->obj_Reward_Cards[0].Get();
  // The text may run over the needed count, while the slider ends at 20.
  EXPECT_EQ(pCard->txt_gun_val->GetText(), "21/20");
  EXPECT_EQ(pCard->slider_val->GetMaxValue(), 20.0f);
  EXPECT_EQ(pCard->img_gun->GetSprite(), "Sprites/UI/Guns/UI_Icon_Gun_Shotgun_01");
  EXPECT_EQ(pCard->txt_rank->GetText(), "B");
  EXPECT_FALSE(Shown(pPopup->obj_Reward_Cards[1]));
  EXPECT_FALSE(Shown(pPopup->obj_Reward_Cards[2]));
  EXPECT_FALSE(Shown(pPopup->img_box_close));
  // The parts follow one another: at 1.7 s neither the button nor the count has begun, at 1.9 s
  // the button is there, and by 3.0 s the count has reached 21.
  Seconds(1.7f);
  EXPECT_FALSE(Shown(pPopup->btn_main));
  EXPECT_EQ(pCard->myFloat, 0.0f);
  Seconds(0.2f);
  EXPECT_TRUE(Shown(pPopup->btn_main));
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(pCard->myFloat, 21.0f);
  // The unlock comes from the card once its count has run, and it is saved at the same time.
  EXPECT_FALSE(DataManager::Game_Data.gun_Datas.back().islock);
  EXPECT_FALSE(DataManager::Load_Game().gun_Datas.back().islock);
  EXPECT_EQ(GunPopups(), 1);  // the new gun is presented
  // A later card for the gun, unlocked now, does not present it again.
  DataManager::Game_Data.gun_Datas.back().piese += 3;
  pManager->Open_Popup_Game_Reward({Gift_Info{Gift_Type::SHOTGUN, 1, 3}});
  Seconds(3.5f);
  EXPECT_EQ(GunPopups(), 1);
}

TEST_F(RewardTest, CardsShowEachKindAndOnlyGunsThatReachTheirPiecesUnlock) {
  SubMainSceneManager* pManager = Scene();
  DataManager::Game_Data.gun_Datas.push_back(Gun_Data{EGun::SNIPER, 2, 7, true});  // 7 of 30
  // The last argument picks the box picture and counts from 0, so 1 gives box 02. Opened this way
  // the popup starts with a closed box, which the in-game cards above do not show.
  auto* pPopup = dynamic_cast<CRewardPopup*>(pManager->Open_Popup_Main_Reward(
      {Gift_Info{Gift_Type::COIN, 0, 250}, Gift_Info{Gift_Type::SNIPER, 2, 7}}, 1));
  ASSERT_NE(pPopup, nullptr);
  EXPECT_EQ(pPopup->img_box_close->GetSprite(), "Sprites/UI/Boxes/UI_Icon_Box_02_Big_Off");
  EXPECT_EQ(pPopup->img_box_open->GetSprite(), "Sprites/UI/Boxes/UI_Icon_Box_02_Big_On");
  EXPECT_TRUE(Shown(pPopup->img_box_close));
  Obj_Reward_Card* pCoin = pPopup->obj_Reward_Cards[0].Get();
  Obj_Reward_Card* pGun = pPopup->obj_Reward_Cards[1].Get();
  EXPECT_TRUE(Shown(pCoin->obj_item));
  EXPECT_FALSE(Shown(pCoin->obj_gun));
  EXPECT_EQ(pCoin->txt_item_val->GetText(), "250");
  EXPECT_TRUE(Shown(pGun->obj_gun));
  EXPECT_FALSE(Shown(pGun->obj_ads));
  EXPECT_EQ(pGun->txt_gun_val->GetText(), "7/30");
  EXPECT_FALSE(Shown(pPopup->obj_Reward_Cards[2]));
  Seconds(3.5f);
  EXPECT_TRUE(Shown(pPopup->img_box_open));
  // 7 of 30 pieces are not enough, so the gun stays locked even after its card has run to the end.
  EXPECT_TRUE(DataManager::Game_Data.gun_Datas.back().islock);
  // Searches the log for the popup's quoted name, which must not turn up at all in this test.
  EXPECT_EQ(Logged("'Popup_Gun'"), 0);
  // While a count runs the value can be broken, and the fraction is then shown; whole values such
  // as 7 appear without decimals.
  EXPECT_EQ(Obj_Reward_Card::Piece_Txt(7.5f, 30), "7.5/30");
}

TEST_F(RewardTest, TheCardsIgnoreTheBackKeyUntilTheyHaveRun) {
  SubMainSceneManager* pManager = Scene();
  auto* pPopup = dynamic_cast<CRewardPopup*>(pManager->Open_Popup_Game_Reward({Gift_Info{Gift_Type::COIN, 0, 5}}));
  ASSERT_NE(pPopup, nullptr);
  Frames(2);
  // Sent two frames after opening, long before the cards have run, so the popup must stay open.
  pPopup->OnReceiveNavStackEvent(ENavStackEvent::BACK_KEY_DOWN);
  Frames(2);
  EXPECT_FALSE(pPopup->IsClose());
  // With one coin card the run is over within about two seconds; Is_Done tells when the popup has
  // finished.
  Seconds(2.0f);
  EXPECT_TRUE(pPopup->Is_Done());
}

}  // namespace
