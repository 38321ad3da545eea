/*
 * Checks the layout arithmetic twice: as pure functions over a table of screens, and applied to
 * live canvases, cameras and nodes. A screen size gives a canvas size, the safe area then gives
 * signed offsets in canvas units, and these, combined with the side blinds, give the visible edges
 * from which the edge roots hang. Later steps depend on the results of earlier ones, so both the
 * table test and the live canvas test follow that order. The remaining tests cover sorting orders,
 * object roots and camera settings.
 */
#include "framework/shell/layout/CScreenLayout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/AppFacts.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// One screen and the results expected for it. Screen and safe area are in pixels, the rest in
// canvas units.
struct ScreenCase {
  const char* name;
  glm::vec2 screen;
  // Left, bottom, width and height, measured from the lower left corner. In the tall case a height
  // of 2250 on a 2340 screen therefore means 90 pixels lost at the top.
  eng::SafeArea safeArea;
  glm::vec2 canvasSize;
  // Left, right, top, bottom. Each is a shift along its axis, so right and top insets are
  // negative: 60 pixels at the right with 1.5 pixels per unit give -40.
  STScreenOffsets offsets;
  // How far the blind reaches into the canvas: (960 - 720) / 2 = 120 on the tablet, and 0 when the
  // canvas is no wider than the design strip. The right blind mirrors it.
  float leftBlindX;   // anchored x of "LeftBlindImg" (default blind switches)
  float topUIsY;      // anchored y of "TopUIs"
  glm::vec2 sideUIsX; // anchored x of "LeftUIs" and "RightUIs" (visible edges, default blind switches)
};

// The canvas is the screen divided by the smaller of width / 720 and height / 1280, so the design
// area always fits. 1280 x 720 gives 0.5625, hence 1280 / 0.5625 = 2275.56 units across.
const ScreenCase kScreens[] = {
    {"design_aspect", {1080, 1920}, {0, 0, 1080, 1920}, {720, 1280}, {}, 0.0f, 640.0f, {-360.0f, 360.0f}},
    // The side blinds cover 120 units each; the edge roots hang from their inner edges.
    {"tablet_3_4", {1440, 1920}, {0, 0, 1440, 1920}, {960, 1280}, {}, 120.0f, 640.0f, {-360.0f, 360.0f}},
    // A 30-unit inset lies under the 120-unit blind: the blind's edge wins.
    {"tablet_with_inset", {1440, 1920}, {45, 0, 1350, 1920}, {960, 1280}, {30, -30, 0, 0}, 120.0f, 640.0f, {-360.0f, 360.0f}},
    // A landscape window: a 720-unit strip in the middle of a 2275-unit canvas.
    {"landscape", {1280, 720}, {0, 0, 1280, 720}, {2275.5555f, 1280}, {}, 777.7778f, 640.0f, {-360.0f, 360.0f}},
    {"tall_with_notch", {1080, 2340}, {0, 0, 1080, 2250}, {720, 1560}, {0, 0, -60, 0}, 0.0f, 720.0f, {-360.0f, 360.0f}},
    // Insets on every side: 30 px left, 60 px right, 45 px bottom of 1080 x 1920 (1.5 px per unit).
    {"insets_all_sides", {1080, 1920}, {30, 45, 990, 1830}, {720, 1280}, {20, -40, -30, 30}, 0.0f, 610.0f, {-340.0f, 320.0f}},
};

void ExpectNear(glm::vec2 a, glm::vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(CScreenLayoutTest, ScreensGiveCanvasSizeOffsetsBlindsAndEdgeRoots) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.name);
    glm::vec2 size = CScreenLayout::CanvasSizeFor(c.screen);
    ExpectNear(size, c.canvasSize);
    STScreenOffsets offsets = CScreenLayout::OffsetsFor(c.safeArea, c.screen, size);
    EXPECT_NEAR(offsets.m_fLeft, c.offsets.m_fLeft, 1e-3f);
    EXPECT_NEAR(offsets.m_fRight, c.offsets.m_fRight, 1e-3f);
    EXPECT_NEAR(offsets.m_fTop, c.offsets.m_fTop, 1e-3f);
    EXPECT_NEAR(offsets.m_fBottom, c.offsets.m_fBottom, 1e-3f);
    // The two flags ignore the side blinds and the vertical blinds, in that order: here the side
    // blinds are on and the vertical ones off.
    auto left = CScreenLayout::BlindLayout("LeftBlindImg", size, offsets.m_fBottom, false, true);
    auto right = CScreenLayout::BlindLayout("RightBlindImg", size, offsets.m_fBottom, false, true);
    ASSERT_TRUE(left && right);
    EXPECT_NEAR(left->m_stAnchoredPos.x, c.leftBlindX, 1e-3f);
    EXPECT_NEAR(right->m_stAnchoredPos.x, -c.leftBlindX, 1e-3f);
    // A blind is as large as the whole canvas and is moved in from outside, so it has no gap
    // behind it however far it reaches in.
    ExpectNear(left->m_stSize, size);
    // For each side the larger of inset and blind counts, not their sum: on the tablet with an
    // inset, 30 and 120 give 120, so the left edge is -480 + 120 = -360.
    STScreenOffsets edges = CScreenLayout::VisibleOffsets(offsets, size, false, true);
    auto top = CScreenLayout::ChildLayout("TopUIs", size, edges);
    auto leftUIs = CScreenLayout::ChildLayout("LeftUIs", size, edges);
    auto rightUIs = CScreenLayout::ChildLayout("RightUIs", size, edges);
    ASSERT_TRUE(top && leftUIs && rightUIs);
    EXPECT_NEAR(top->m_stAnchoredPos.y, c.topUIsY, 1e-3f);
    EXPECT_NEAR(leftUIs->m_stAnchoredPos.x, c.sideUIsX.x, 1e-2f);
    EXPECT_NEAR(rightUIs->m_stAnchoredPos.x, c.sideUIsX.y, 1e-2f);
    // With the side blinds ignored the edge roots go back to the canvas edges.
    STScreenOffsets open = CScreenLayout::VisibleOffsets(offsets, size, true, true);
    // The safe area inset still applies without the blinds: on the tablet with an inset the left
    // edge becomes 30 - 480 = -450.
    EXPECT_NEAR(CScreenLayout::ChildLayout("LeftUIs", size, open)->m_stAnchoredPos.x, offsets.m_fLeft - size.x / 2,
                1e-2f);
  }
}

TEST(CScreenLayoutTest, VerticalBlindsFollowTheirSwitchAndTheBottomInset) {
  // 720 x 1600 canvas: 160 units above and below the design strip.
  glm::vec2 size{720, 1600};
  // An ignored blind stays at 0, just outside the canvas, instead of being left out of the result.
  auto ignored = CScreenLayout::BlindLayout("TopBlindImg", size, 0, false, true);
  auto top = CScreenLayout::BlindLayout("TopBlindImg", size, 0, false, false);
  auto bottom = CScreenLayout::BlindLayout("BottomBlindImg", size, 0, false, false);
  // A bottom inset larger than the excess keeps the blind at the inset.
  auto bottomInset = CScreenLayout::BlindLayout("BottomBlindImg", size, 200, false, false);
  EXPECT_FLOAT_EQ(ignored->m_stAnchoredPos.y, 0.0f);
  EXPECT_FLOAT_EQ(top->m_stAnchoredPos.y, -160.0f);
  EXPECT_FLOAT_EQ(bottom->m_stAnchoredPos.y, 160.0f);
  // The bottom blind takes the larger of the excess and the inset: 160 against 200 gives 200.
  EXPECT_FLOAT_EQ(bottomInset->m_stAnchoredPos.y, 200.0f);
  // An unknown blind name gives an empty result, so callers have to test it before use.
  EXPECT_FALSE(CScreenLayout::BlindLayout("MiddleBlindImg", size, 0, false, false));
}

TEST(CScreenLayoutTest, MainCameraShowsTheWorldPlaneAtThePlaneDistance) {
  // The first check fixes the formula, the second the resulting angle: atan(6.4 / 5) is about 52
  // degrees, doubled to 104. 6.4 is also the UI camera's orthographic size, so both cameras show
  // the same height at distance 5.
  EXPECT_NEAR(CScreenLayout::MainCameraFieldOfView(5.0f), 2.0 * std::atan(6.4 / 5.0) * 180.0 / M_PI, 1e-3);
  EXPECT_NEAR(CScreenLayout::MainCameraFieldOfView(5.0f), 104.0f, 0.05f);
}

class CScreenLayoutLiveTest : public ::testing::Test {
 protected:
  // The screen facts are global, so they are reset on both sides of a test to keep one screen size
  // from leaking into another.
  void SetUp() override { eng::ResetAppFacts(); }
  void TearDown() override { eng::ResetAppFacts(); }
  eng::World m_oWorld;
};

TEST_F(CScreenLayoutLiveTest, CanvasOnATallScreenPinsTopUIsBelowTheNotchAndBlindsOutsideTheStrip) {
  // The screen is set before the canvas exists and matches the size passed to CanvasSizeFor below;
  // the two must stay equal for the expected positions to hold.
  eng::AppFacts::Instance().screenWidth = 1440;
  eng::AppFacts::Instance().screenHeight = 1920;
  eng::Node* pCanvasNode = m_oWorld.CreateNode("Canvas");
  auto* pCanvas = pCanvasNode->AddComponent<eng::Canvas>();
  pCanvasNode->AddComponent<eng::CanvasScaler>();
  eng::Node* pTop = pCanvasNode->CreateChild("TopUIs");
  eng::Node* pRightUIs = pCanvasNode->CreateChild("RightUIs");
  eng::Node* pPopups = pCanvasNode->CreateChild("PopupUIs");
  eng::Node* pBlinds = pCanvasNode->CreateChild("ScreenBlindUIs");
  eng::Node* pLeft = pBlinds->CreateChild("LeftBlindImg");
  auto* pLeftImg = pLeft->AddComponent<eng::Image>();
  eng::Node* pCameraNode = m_oWorld.CreateNode("UI Camera");
  auto* pCamera = pCameraNode->AddComponent<eng::Camera>();

  STScreenLayoutInfo stInfo;
  stInfo.m_stCanvasSize = CScreenLayout::CanvasSizeFor({1440, 1920});
  stInfo.m_pSubUICamera = pCamera;
  CScreenLayout::SetCameraSpace(pCanvas);
  CScreenLayout::SetupCanvas(pCanvas, stInfo);

  auto stResult = CScreenLayout::SetupOffsets(pCanvas, true, stInfo.m_stCanvasSize);
  // The size comes back as an optional, so it is checked before the next line reads it.
  ASSERT_TRUE(stResult.m_stCanvasSize);
  ExpectNear(*stResult.m_stCanvasSize, {960, 1280});
  // The camera reached the canvas through the layout info passed to SetupCanvas.
  EXPECT_EQ(pCanvas->worldCamera.Get(), pCamera);

  glm::vec3 corners[4];
  eng::RectTransform::Of(pTop)->GetLocalCorners(corners);
  // TopUIs hangs from the top edge: its pivot is at the canvas's top-left of the design strip.
  ExpectNear(glm::vec2(pTop->GetLocalPosition()), {-360, 640});
  // These steps leave the popup root at the lower left of the design strip; the full scene setup
  // of CSceneManager ends with it centred.
  ExpectNear(eng::RectTransform::Of(pPopups)->GetAnchoredPosition(), {-360, -640});
  // RightUIs hangs from the right blind's inner edge, not from the canvas edge under the blind.
  ExpectNear(glm::vec2(pRightUIs->GetLocalPosition()), {360, -640});
  // The left blind's right edge is 120 units in from the canvas's left edge (-480).
  eng::RectTransform::Of(pLeft)->GetLocalCorners(corners);
  // The corner is relative to the node, so the node's own position is added to get the edge in the
  // parent's space: -480 + 120 = -360.
  EXPECT_NEAR(pLeft->GetLocalPosition().x + corners[2].x, -360.0f, 1e-3f);
  EXPECT_EQ(pLeftImg->GetColor().a, 1.0f);
}

TEST_F(CScreenLayoutLiveTest, PopupAndTopmostCanvasesSortAboveTheUICanvas) {
  auto* pUI = m_oWorld.CreateNode("Canvas")->AddComponent<eng::Canvas>();
  auto* pPopup = m_oWorld.CreateNode("PopupUIs")->AddComponent<eng::Canvas>();
  auto* pTopmost = m_oWorld.CreateNode("TopmostUIs")->AddComponent<eng::Canvas>();
  // The third canvas order builds on the first: a UI order of 3 puts popups at 130 and the topmost
  // layer at 258, which leaves room between the layers. The fourth canvas is null and is passed
  // over.
  CScreenLayout::SetupSortingOrders(pUI, pPopup, pTopmost, nullptr, {3, "Foreground"}, {0, "Default"});
  EXPECT_EQ(pUI->sortingOrder, 3);
  EXPECT_EQ(pPopup->sortingOrder, 3 + 127);
  EXPECT_EQ(pTopmost->sortingOrder, 3 + 255);
  EXPECT_EQ(pTopmost->sortingLayerName, "Foreground");
  // Both canvases must be marked to use their own sorting as well as being given an order.
  EXPECT_TRUE(pPopup->overrideSorting && pTopmost->overrideSorting);
}

TEST_F(CScreenLayoutLiveTest, RootObjsSitOnTheInsetEdgesAndAMissingNodeIsSkipped) {
  eng::Node* pBase = m_oWorld.CreateNode("Base");
  eng::Node* pObjRoot = pBase->CreateChild("ObjRoot");
  eng::Node* pTopObjs = pObjRoot->CreateChild("TopObjs");
  eng::Node* pLeftObjs = pObjRoot->CreateChild("LeftObjs");
  STScreenLayoutInfo stInfo;
  stInfo.m_stCanvasSize = {720, 1560};
  stInfo.m_stCanvasScale = glm::vec3(0.01f);
  stInfo.m_stObjOffsets = {10, 0, -60, 0};
  // Nodes are looked up by name through the callback. RightObjs and BottomObjs do not exist here,
  // so the lookup finds nothing for them and the setup must carry on.
  CScreenLayout::SetupRootObjs(nullptr, [&](std::string_view n) { return m_oWorld.FindNode(n); }, stInfo);
  // 1560 / 2 - 60 = 720, and on the left -720 / 2 + 10 = -350. The children stay in canvas units
  // because the 0.01 scale sits on their parent, ObjRoot.
  EXPECT_FLOAT_EQ(pTopObjs->GetLocalPosition().y, 720.0f);
  EXPECT_FLOAT_EQ(pLeftObjs->GetLocalPosition().x, -350.0f);
  EXPECT_FLOAT_EQ(pObjRoot->GetLocalScale().x, 0.01f);
}

TEST_F(CScreenLayoutLiveTest, CamerasAreSetForTheDesignPlane) {
  auto* pUICamera = m_oWorld.CreateNode("UI Camera")->AddComponent<eng::Camera>();
  auto* pMainCamera = m_oWorld.CreateNode("Main Camera")->AddComponent<eng::Camera>();
  // An unusual position, so that a camera moved by the setup would be noticed. The main camera is
  // set up with false and keeps it; the UI camera, set up with true, ends 5 units back from the
  // origin.
  pMainCamera->GetNode()->SetPosition({1, 2, 3});
  CScreenLayout::SetupUICamera(pUICamera, 5.0f, true);
  CScreenLayout::SetupMainCamera(pMainCamera, 5.0f, false);
  CScreenLayout::SetupSceneCameras(pUICamera, pMainCamera, true, false, {0, 0, 0, 1});
  EXPECT_EQ(pUICamera->GetNode()->GetPosition(), glm::vec3(0, 0, -5));
  EXPECT_TRUE(pUICamera->orthographic);
  EXPECT_FLOAT_EQ(pUICamera->orthographicSize, 6.4f);
  // A mask with the single bit 5 set: the UI camera draws that one layer.
  EXPECT_EQ(pUICamera->cullingMask, 1 << 5);
  EXPECT_EQ(pUICamera->clearFlags, eng::CameraClear::DepthOnly);
  EXPECT_EQ(pMainCamera->GetNode()->GetPosition(), glm::vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(pMainCamera->depth, -50.0f);
  // A sub-scene's main camera is switched off.
  EXPECT_FALSE(pMainCamera->GetNode()->IsActiveSelf());
}

}  // namespace
