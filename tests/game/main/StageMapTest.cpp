// The paged stage map: pages per stage list, the open cells and the pick
// marker, stars, page buttons, text and swipes.
#include "game/main/MainSceneTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace {

// Each test gives the scene a stage list of known length, and most also a number of clears, then
// checks the cells that SubMainSceneManager built and the page that Page_Swiper holds. Stages
// count from 1 but pages from 0, so page index 1 reads as "2/5" on the label. Page turns come from
// buttons, from Move_Page or from a drag, which the tests play by calling OnBeginDrag, OnDrag and
// OnEndDrag in that order. The page index changes at once while the scrollbar glides after it, so
// checks on the bar wait some seconds first.
class StageMapTest : public main_test::MainSceneTest {
 protected:
  // Works only after the scene is loaded, since it goes through the manager's static instance.
  CStageInfo* Cell(int a_nStage) { return SubMainSceneManager::instance->Find_Stage_Info(a_nStage); }
  // Needs both signs of an open cell, a working button and a white background. A false result
  // therefore does not tell which of them is absent.
  static bool Open_Cell(CStageInfo* a_pCell) {
    return a_pCell->GetNode()->GetComponent<eng::Button>()->IsInteractable() &&
           a_pCell->img_bg->GetColor() == eng::Color::White();
  }
  // Counts stars active in the hierarchy, so a hidden cell would count as having none.
  static int Stars_Shown(CStageInfo* a_pCell) {
    int n = 0;
    for (auto& oStar : a_pCell->img_stars) n += Shown(oStar.Get()->GetNode()) ? 1 : 0;
    return n;
  }
  // Looks at each cell's own flag, so the result does not depend on whether its page is active.
  int Visible_Cells() {
    int n = 0;
    for (auto& oCell : SubMainSceneManager::instance->cStageInfos) n += oCell->GetNode()->IsActiveSelf() ? 1 : 0;
    return n;
  }
};

// A list shorter than 20 still gets one page with its spare cells hidden: 15 stages give 20 cells,
// 15 visible. Beyond that only full pages count, so 45 stages give 2 pages and stages 41 to 45
// have no cell.
struct PagesCase {
  int stages;
  int pages;
  int visibleCells;
  const char* text;
  bool nextShown;
};

class StageMapPagesTest : public StageMapTest, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(StageMapPagesTest, BuildsWholePagesOfTwenty) {
  const PagesCase& c = GetParam();
  SubMainSceneManager* pManager = Open(c.stages);
  ASSERT_NE(Page_Swiper::instance, nullptr);
  EXPECT_EQ(Page_Swiper::instance->SIZE(), c.pages);
  EXPECT_EQ(pManager->cStageInfos.size(), static_cast<std::size_t>(20 * c.pages));
  EXPECT_EQ(Visible_Cells(), c.visibleCells);
  EXPECT_EQ(Text(pManager->txt_main_stage), c.text);
  // Without clears the map opens on its first page, so there is nothing to go back to.
  EXPECT_FALSE(Shown(pManager->btn_main_stage_prev));
  EXPECT_EQ(Shown(pManager->btn_main_stage_next), c.nextShown);
}

INSTANTIATE_TEST_SUITE_P(Cases, StageMapPagesTest,
                         ::testing::Values(PagesCase{15, 1, 15, "1/1", false}, PagesCase{20, 1, 20, "1/1", false},
                                           PagesCase{45, 2, 40, "1/2", true}, PagesCase{100, 5, 100, "1/5", true}));

TEST_F(StageMapTest, StagesOpenInOrderAndTheNextCarriesThePick) {
  DataManager::Game_Data.clear_Datas = main_test::Clears(3);
  Open(45);
  for (int nStage : {1, 4}) EXPECT_TRUE(Open_Cell(Cell(nStage))) << nStage;
  EXPECT_FALSE(Open_Cell(Cell(5)));
  // Stage 40 is the last with a cell here, because 45 stages fill only two pages. The loop below
  // ends at 40 for the same reason.
  EXPECT_FALSE(Open_Cell(Cell(40)));
  for (int nStage = 1; nStage <= 40; ++nStage) EXPECT_EQ(Shown(Cell(nStage)->img_pick), nStage == 4) << nStage;
  EXPECT_EQ(Cell(1)->img_type->GetSprite(), CStageInfo::SNIPER_ICON);
  EXPECT_EQ(Cell(2)->img_type->GetSprite(), CStageInfo::SHOTGUN_ICON);
  EXPECT_EQ(Text(Cell(7)->txt_stage_level), "7");
}

TEST_F(StageMapTest, WithNoClearsOnlyTheFirstStageIsOpen) {
  Open(20);
  EXPECT_TRUE(Open_Cell(Cell(1)));
  EXPECT_TRUE(Shown(Cell(1)->img_pick));
  EXPECT_FALSE(Open_Cell(Cell(2)));
  // Open_Cell is already false when the button alone is off, so the colour gets a check of its
  // own.
  EXPECT_EQ(Cell(2)->img_bg->GetColor() == eng::Color::White(), false);
}

TEST_F(StageMapTest, StarsAreEarnedAndNeverHidden) {
  // The record of stage 2 has zero stars: it counts as a clear but lights nothing.
  DataManager::Game_Data.clear_Datas = {Clear_Data{1, 2, false}, Clear_Data{2, 0, false}};
  Open(20);
  EXPECT_EQ(Stars_Shown(Cell(1)), 2);
  EXPECT_EQ(Stars_Shown(Cell(2)), 0);
  EXPECT_EQ(Stars_Shown(Cell(3)), 0);
  DataManager::Game_Data.clear_Datas[0].m_star = 3;
  // A changed record reaches the cell only through Set_Info, which switches stars on but does not
  // switch any off. That is why going from 3 to 1 below still shows 3.
  Cell(1)->Set_Info();
  EXPECT_EQ(Stars_Shown(Cell(1)), 3);
  DataManager::Game_Data.clear_Datas[0].m_star = 1;
  Cell(1)->Set_Info();
  EXPECT_EQ(Stars_Shown(Cell(1)), 3);
}

TEST_F(StageMapTest, ACellOfAStageTheListLacksIsHidden) {
  Stage_Datas oList = main_test::Stages(20);
  oList.datas.erase(oList.datas.begin() + 6);  // no stage 7
  DataManager::Game_Data.clear_Datas = main_test::Clears(10);
  // Open would replace the list with a complete one, so its steps are repeated here with the
  // gapped list.
  CSceneManager::IsAwake = true;
  CSceneManager::IsInit = CSceneManager::IsSetup = CSceneManager::IsLateSetup = true;
  DataManager::Set_Stage_Date(oList);
  ASSERT_TRUE(m_oWorld.LoadScene(KDefine::B_SCENE_NAME_MAIN));
  Frames(1);
  EXPECT_FALSE(Cell(7)->GetNode()->IsActiveSelf());
  EXPECT_TRUE(Cell(8)->GetNode()->IsActiveSelf());
}

TEST_F(StageMapTest, TheMapOpensOnThePageOfTheNextStage) {
  DataManager::Game_Data.clear_Datas = main_test::Clears(20);
  SubMainSceneManager* pManager = Open(100);
  EXPECT_EQ(Page_Swiper::instance->MY_PAGE(), 1);
  EXPECT_EQ(Text(pManager->txt_main_stage), "2/5");
  EXPECT_TRUE(Shown(pManager->btn_main_stage_prev));
  // The bar glides there.
  Seconds(2.0f);
  // Five pages lie 1 / 4 apart on the bar, so page index 1 rests at 0.25.
  EXPECT_NEAR(Page_Swiper::instance->scrollbar->GetValue(), 0.25f, 0.01f);
  // All clears past the last page: the last page.
  DataManager::Game_Data.clear_Datas = main_test::Clears(100);
  pManager->Show_Next_Page();
  // Stage 101 would belong to page index 5, which is held at the last index, 4.
  EXPECT_EQ(Page_Swiper::instance->MY_PAGE(), 4);
}

TEST_F(StageMapTest, ThePageButtonsTurnOnePage) {
  SubMainSceneManager* pManager = Open(60);
  pManager->btn_main_stage_next->Press();
  EXPECT_EQ(Page_Swiper::instance->MY_PAGE(), 1);
  EXPECT_EQ(Text(pManager->txt_main_stage), "2/3");
  EXPECT_TRUE(Shown(pManager->btn_main_stage_prev));
  pManager->btn_main_stage_next->Press();
  EXPECT_FALSE(Shown(pManager->btn_main_stage_next));
  // The next button is hidden on the last page, so the step past the end has to be asked for
  // directly.
  pManager->Move_Page(true);  // past the end: stays on the last page
  EXPECT_EQ(Page_Swiper::instance->MY_PAGE(), 2);
  pManager->btn_main_stage_prev->Press();
  EXPECT_EQ(Text(pManager->txt_main_stage), "2/3");
}

// A drag that did not cross half a page, ending with a flick of `delta` px.
struct FlickCase {
  float delta;
  int startPage;
  int expectPage;
};

class StageMapFlickTest : public StageMapTest, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(StageMapFlickTest, AFlickOfMoreThan18PixelsTurnsAPage) {
  const FlickCase& c = GetParam();
  SubMainSceneManager* pManager = Open(60);
  Page_Swiper* pSwiper = Page_Swiper::instance;
  pSwiper->Set_Page(c.startPage);
  // Lets the bar come to rest on the start page, so that the drag begins there and not in the
  // middle of a glide.
  Seconds(3.0f);
  eng::PointerEventData oEvent;
  pSwiper->OnBeginDrag(oEvent);
  pSwiper->OnDrag(oEvent);
  EXPECT_TRUE(pSwiper->isdrag);
  // The bar moved a little, less than half a page.
  pSwiper->scrollbar->SetValue(pSwiper->scrollbar->GetValue() + (c.delta < 0 ? 0.1f : -0.1f));
  oEvent.delta = glm::vec2(c.delta, 0.0f);
  pSwiper->OnEndDrag(oEvent);
  EXPECT_FALSE(pSwiper->isdrag);
  EXPECT_EQ(pSwiper->MY_PAGE(), c.expectPage);
  EXPECT_FLOAT_EQ(pSwiper->targetpos, pSwiper->pos[c.expectPage]);
  EXPECT_EQ(Text(pManager->txt_main_stage), std::to_string(c.expectPage + 1) + "/3");
}

// A negative delta goes forward. Exactly 18 pixels is not enough, and the last two cases flick
// outwards from the first and the last page, where the page must hold.
INSTANTIATE_TEST_SUITE_P(Cases, StageMapFlickTest,
                         ::testing::Values(FlickCase{-20, 0, 1}, FlickCase{-18, 0, 0}, FlickCase{-10, 0, 0},
                                           FlickCase{20, 1, 0}, FlickCase{10, 1, 1}, FlickCase{20, 0, 0},
                                           FlickCase{-20, 2, 2}));

TEST_F(StageMapTest, ADragPastHalfAPageSettlesOnThatPage) {
  Open(60);
  Page_Swiper* pSwiper = Page_Swiper::instance;
  eng::PointerEventData oEvent;
  pSwiper->OnBeginDrag(oEvent);
  pSwiper->OnDrag(oEvent);
  pSwiper->scrollbar->SetValue(0.4f);  // page 1 sits at 0.5
  // 2 pixels is far below the flick limit, so the position decides: 0.4 is nearer to 0.5 than to
  // 0.
  oEvent.delta = glm::vec2(-2.0f, 0.0f);
  pSwiper->OnEndDrag(oEvent);
  EXPECT_EQ(pSwiper->MY_PAGE(), 1);
  Seconds(3.0f);
  EXPECT_NEAR(pSwiper->scrollbar->GetValue(), 0.5f, 0.01f);
}

// With one page the spacing 1 / (pages - 1) would divide by zero, so distance and position must be
// plain zeros. A NaN there would spread to the scrollbar during the frames that follow, which the
// last checks look for.
TEST_F(StageMapTest, OnePageHasNoPageSteps) {
  SubMainSceneManager* pManager = Open(15);
  Page_Swiper* pSwiper = Page_Swiper::instance;
  EXPECT_EQ(pSwiper->distance, 0.0f);
  ASSERT_EQ(pSwiper->pos.size(), 1u);
  EXPECT_EQ(pSwiper->pos[0], 0.0f);
  // 40 pixels is well above the flick limit in both directions, so only the page bounds hold the
  // page at 0.
  for (float fDelta : {-40.0f, 40.0f}) {
    eng::PointerEventData oEvent;
    pSwiper->OnBeginDrag(oEvent);
    pSwiper->OnDrag(oEvent);
    oEvent.delta = glm::vec2(fDelta, 0.0f);
    pSwiper->OnEndDrag(oEvent);
    EXPECT_EQ(pSwiper->MY_PAGE(), 0);
    EXPECT_EQ(pSwiper->targetpos, 0.0f);
  }
  pManager->Move_Page(true);
  pManager->Move_Page(false);
  EXPECT_EQ(pSwiper->MY_PAGE(), 0);
  Seconds(0.5f);
  EXPECT_FALSE(std::isnan(pSwiper->scrollbar->GetValue()));
  EXPECT_EQ(Text(pManager->txt_main_stage), "1/1");
}

// The key is the map number divided by four, rounded down and written with two digits: 9 / 4 gives
// 02. Bg_Key is static, so no scene is loaded.
TEST(StageMapKeys, PageBackgroundsChangeEveryFourMaps) {
  EXPECT_EQ(Obj_Stage::Bg_Key(0), "Bg_Level_00");
  EXPECT_EQ(Obj_Stage::Bg_Key(3), "Bg_Level_00");
  EXPECT_EQ(Obj_Stage::Bg_Key(4), "Bg_Level_01");
  EXPECT_EQ(Obj_Stage::Bg_Key(9), "Bg_Level_02");
}

}  // namespace
