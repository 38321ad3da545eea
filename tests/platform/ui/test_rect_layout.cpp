/*
 * Checks how UI rects get their size and place, from the bare anchor formula up to whole canvases,
 * templates and copies. The first tests call the pure functions for rects and canvas scale with
 * tables of numbers. The fixture tests build nodes under a canvas, change the screen, a parent or
 * a setter, and compare local positions, world corners or clicks with hand-computed values.
 * Positions are measured from the parent's pivot, which is the centre for the canvases here, with
 * y pointing up. The template tests send the same values through JSON and back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

namespace eng {
namespace {

using testing::Near;

TEST(RectMathTest, AnchorsPivotAndSizeDelta) {
  // The parent's origin is its centre, so its corners are (-50, -100) and (50, 100).
  Rect parent{-50, -100, 100, 200};
  struct Case {
    glm::vec2 amin, amax, pivot, delta;
    glm::vec2 size, ref;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 40}, {30, 40}, {0, 0}},      // centred
      {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {30, 40}, {-50, -100}},                   // bottom-left corner
      {{1, 1}, {1, 1}, {1, 1}, {30, 40}, {30, 40}, {50, 100}},                     // top-right corner
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {80, 190}, {0, 0}},               // stretched with margins
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {100, 50}, {0, -100}},                  // bottom bar
      {{0, 0}, {1, 1}, {0, 1}, {0, 0}, {100, 200}, {-50, 100}},                    // pivot moves the reference
  };
  // The size is the anchor span times the parent size plus the delta: the stretched case gives 100
  // - 20 = 80 and 200 - 10 = 190. The reference is the point between the anchors that the pivot
  // picks, so pivot (0, 1) over a full stretch gives the parent's top-left corner, (-50, 100).
  for (const Case& c : cases) {
    RectLayout l = ComputeRectLayout(parent, c.amin, c.amax, c.pivot, c.delta);
    EXPECT_TRUE(Near(l.size, c.size)) << l.size.x << "," << l.size.y;
    EXPECT_TRUE(Near(l.anchorReference, c.ref)) << l.anchorReference.x << "," << l.anchorReference.y;
    // The local rect is laid around the pivot, which is its origin. For size 80 x 190 and a
    // centred pivot it starts at (-40, -95).
    EXPECT_TRUE(Near(l.localRect.Min(), -c.pivot * c.size));
  }
}

TEST(RectMathTest, RectHelpers) {
  Rect a{0, 0, 10, 10}, b{5, 5, 10, 10}, far{20, 20, 1, 1};
  // The far edges belong to the rect, so a point exactly on the corner counts as inside.
  EXPECT_TRUE(a.Contains({10, 10}));
  EXPECT_FALSE(a.Contains({10.01f, 5}));
  EXPECT_TRUE(a.Overlaps(b));
  EXPECT_FALSE(a.Overlaps(far));
  EXPECT_EQ(a.Intersect(b), (Rect{5, 5, 5, 5}));
  // Rects that don't meet give width 0. Plain subtraction would give 10 - 20 = -10.
  EXPECT_EQ(a.Intersect(far).width, 0.0f);
}

TEST(CanvasScalerTest, ScaleFactorPerMode) {
  glm::vec2 ref(720, 1280);
  struct Case {
    ScaleMode mode;
    ScreenMatchMode match;
    float weight;
    glm::vec2 screen;
    float factor;
  };
  const Case cases[] = {
      {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {720, 1280}, 1.0f},
      {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {1440, 1920}, 1.5f},
      {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {1080, 2340}, 1.5f},
      {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, {1440, 1920}, 2.0f},
      {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, {1440, 1920}, 2.0f},
      {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, {1440, 1920}, 1.5f},
      // Halfway in log space: sqrt(2 * 1.5).
      {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f, {1440, 1920}, std::sqrt(3.0f)},
      {ScaleMode::ConstantPixelSize, ScreenMatchMode::Expand, 0, {1440, 1920}, 2.5f},
      {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {0, 0}, 1.0f},  // no screen yet
  };
  // On 1440 x 1920 the ratios to the reference are 2 for the width and 1.5 for the height. Expand
  // takes the smaller, so the canvas is at least as large as the reference in both directions;
  // Shrink takes the larger; the weight moves from width at 0 to height at 1. The 2.5 passed in
  // shows up only in the constant pixel mode.
  for (const Case& c : cases) {
    float f = CanvasScaler::ComputeScaleFactor(c.mode, 2.5f, ref, c.match, c.weight, c.screen);
    EXPECT_NEAR(f, c.factor, 1e-4) << c.screen.x << "x" << c.screen.y;
  }
  EXPECT_EQ(CanvasScaler::ComputeScaleFactor(ScaleMode::ConstantPixelSize, 0, ref, ScreenMatchMode::Expand, 0,
                                             {10, 10}),
            1.0f);  // a zero factor would divide by zero
}

class RectLayoutTest : public testing::UiFixture {};

TEST_F(RectLayoutTest, AnchoredAndPivotedRectsOnPortraitAndWideScreens) {
  struct Screen {
    int w, h;
    glm::vec2 canvas;
    float scale;
  };
  for (Screen s : {Screen{720, 1280, {720, 1280}, 1.0f}, Screen{1440, 1920, {960, 1280}, 1.5f},
                   Screen{1080, 2340, {720, 1560}, 1.5f}}) {
    // The screen is set before the canvas is made, so the canvas is laid out for it from the
    // start.
    SetScreen(s.w, s.h);
    Node* canvas = MakeCanvas();
    ASSERT_TRUE(Near(RectTransform::Of(canvas)->GetSize(), s.canvas)) << s.w;
    // The canvas node carries the scale factor, which lets everything below it work in canvas
    // units.
    EXPECT_NEAR(canvas->GetLocalScale().x, s.scale, 1e-5);
    glm::vec2 half = s.canvas * 0.5f;
    // Canvas units to screen pixels.
    auto px = [&](glm::vec2 u) { return glm::vec3(glm::vec2(s.w, s.h) * 0.5f + u * s.scale, 0); };

    Node* corner = MakeRect(canvas, "corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10});
    Node* bar = MakeRect(canvas, "bar", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 120}, {0, 20});
    Node* badge = MakeRect(bar, "badge", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {60, 60}, {0, 0});

    glm::vec3 c[4];
    // Corners run from the bottom-left clockwise: 0 bottom-left, 1 top-left, 2 top-right.
    RectTransform::Of(corner)->GetWorldCorners(c);
    EXPECT_TRUE(Near(c[2], px({half.x - 10, half.y - 10}))) << s.w;   // top-right
    EXPECT_TRUE(Near(c[0], px({half.x - 110, half.y - 60}))) << s.w;  // bottom-left

    EXPECT_TRUE(Near(RectTransform::Of(bar)->GetSize(), {s.canvas.x - 40, 120}));
    RectTransform::Of(bar)->GetWorldCorners(c);
    // The delta of -40 is split by the centred pivot, 20 on each side. The bar starts 20 above the
    // bottom edge and is 120 high, so its top is at 140.
    EXPECT_TRUE(Near(c[0], px({-half.x + 20, -half.y + 20})));
    EXPECT_TRUE(Near(c[2], px({half.x - 20, -half.y + 140})));

    // Centred on the bar's top edge.
    EXPECT_TRUE(Near(badge->GetPosition(), px({0, -half.y + 140})));
    // Each round makes its own canvas, so the old one has to be gone before the screen changes
    // again.
    world.DestroyImmediate(canvas);
  }
}

TEST_F(RectLayoutTest, ScreenChangeRelaysOutAndKeepsAnchoredPositions) {
  Node* canvas = MakeCanvas();
  Node* corner = MakeRect(canvas, "corner", {0, 1}, {0, 1}, {0, 1}, {100, 100}, {20, -20});
  RectTransform* rt = RectTransform::Of(corner);
  SetScreen(1440, 1920);
  Step();  // the event system lays canvases out every frame
  EXPECT_TRUE(Near(rt->GetAnchoredPosition(), {20, -20}));
  // The canvas is now 1440 / 1.5 = 960 by 1920 / 1.5 = 1280 units, so its top-left corner is at
  // (-480, 640). The local position moves with that corner while the offset from it stays (20,
  // -20).
  EXPECT_TRUE(Near(corner->GetLocalPosition(), {-480 + 20, 640 - 20, 0}));
  glm::vec3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_TRUE(Near(c[1], {20 * 1.5f, 1920 - 20 * 1.5f, 0}));  // top-left corner, in pixels
}

TEST_F(RectLayoutTest, SettersKeepWhatTheOtherValuesMean) {
  Node* canvas = MakeCanvas();
  Node* panel = MakeRect(canvas, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0});
  Node* child = MakeRect(panel, "child", {0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 50}, {30, 40});
  RectTransform* rt = RectTransform::Of(child);
  RectTransform* prt = RectTransform::Of(panel);

  // Anchors: anchoredPosition and sizeDelta stay; the rect follows the anchors.
  rt->SetAnchors({1, 1}, {1, 1});
  EXPECT_TRUE(Near(rt->GetAnchoredPosition(), {30, 40}));
  // The anchors moved from the panel's bottom-left corner (-200, -200) to its top-right corner
  // (200, 200), so the node went from (-170, -160) to (230, 240).
  EXPECT_TRUE(Near(child->GetLocalPosition(), {230, 240, 0}));
  rt->SetAnchors({0, 0}, {1, 1});
  // A stretched rect adds its delta to the parent size, 400 + 50. The same delta of 50 was the
  // whole size while the anchors were one point.
  EXPECT_TRUE(Near(rt->GetSize(), {450, 450}));
  EXPECT_TRUE(Near(rt->GetSizeDelta(), {50, 50}));

  // Pivot: the pivot point stays, the rect moves around it.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  EXPECT_TRUE(Near(rt->GetAnchoredPosition(), {30, 40}));
  EXPECT_TRUE(Near(rt->GetRect().Min(), {0, 0}));

  // A parent resize keeps the child's anchored position.
  prt->SetSizeDelta({200, 100});
  EXPECT_TRUE(Near(rt->GetAnchoredPosition(), {30, 40}));
  // The panel is now 200 x 100, so its bottom-left corner, where the child is anchored, is at
  // (-100, -50).
  EXPECT_TRUE(Near(child->GetLocalPosition(), {-100 + 30, -50 + 40, 0}));

  // Moving the node moves the anchored position (the node transform is the truth).
  child->SetLocalPosition({0, 0, 5});
  // The anchored position is derived from the node: (0, 0) is (100, 50) away from the anchor at
  // (-100, -50). The depth of 5 passes through unchanged.
  EXPECT_TRUE(Near(rt->GetAnchoredPosition(), {100, 50}));
  EXPECT_TRUE(Near(rt->GetAnchoredPosition3D(), {100, 50, 5}));

  // Setting a size works out the delta that gives it under the current anchors. With both anchors
  // at one point the delta is the size itself; stretched over a height of 100, a height of 30
  // needs a delta of -70.
  rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 77);
  EXPECT_NEAR(rt->GetSize().x, 77, 1e-4);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, 30);
  EXPECT_NEAR(rt->GetSizeDelta().y, 30 - 100, 1e-4);

  rt->SetPivot({0.5f, 0.5f});
  rt->SetInsetAndSizeFromParentEdge(RectEdge::Top, 10, 20);
  Rect r = rt->GetRect();
  // The rect is relative to the pivot, so the node's position is added to get the top edge in the
  // panel. The panel's top is at 50, and an inset of 10 leaves 40.
  EXPECT_NEAR(child->GetLocalPosition().y + r.YMax(), 50 - 10, 1e-4);
  EXPECT_NEAR(r.height, 20, 1e-4);

  // With the anchors on the panel's corners, the offsets are the distances from those corners.
  // Setting one must leave the other alone: the width is 200 - 5 - 7 = 188 and the height 100 - 6
  // - 8 = 86.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsetMin({5, 6});
  rt->SetOffsetMax({-7, -8});
  EXPECT_TRUE(Near(rt->GetOffsetMin(), {5, 6}));
  EXPECT_TRUE(Near(rt->GetOffsetMax(), {-7, -8}));
  EXPECT_TRUE(Near(rt->GetSize(), {200 - 12, 100 - 14}));
}

TEST_F(RectLayoutTest, ReparentingAndAddedParentsAreSeenOnTheNextQuery) {
  Node* canvas = MakeCanvas();
  Node* a = MakeRect(canvas, "a", {0, 0}, {0, 0}, {0, 0}, {200, 200}, {0, 0});
  Node* b = MakeRect(canvas, "b", {1, 1}, {1, 1}, {1, 1}, {300, 100}, {0, 0});
  Node* child = MakeRect(a, "child", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* rt = RectTransform::Of(child);
  // This first query gives the rect a result under the old parent. No frame or canvas update
  // follows, so the query after the move has to notice the new parent by itself.
  EXPECT_TRUE(Near(rt->GetSize(), {200, 200}));
  child->SetParent(b, /*keepWorldPose=*/false);
  EXPECT_TRUE(Near(rt->GetSize(), {300, 100}));  // stretched over the new parent
}

TEST_F(RectLayoutTest, TemplatesGiveAnchoredPositionsAndCopiesKeepThem) {
  Node* canvas = MakeCanvas();
  nlohmann::json data = nlohmann::json::parse(R"({
    "name": "popup",
    "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -200]}],
    "children": [
      {"name": "title", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "sizeDelta": [300, 60], "anchoredPosition": [0, -30]},
        {"type": "Text", "text": "Hello", "fontSize": 30}]}
    ]})");
  Node* popup = BuildNodeTree(world, data, canvas, "test popup");
  ASSERT_NE(popup, nullptr);
  Node* title = popup->Find("title");
  ASSERT_NE(title, nullptr);
  // Popup: 620 x 1080 centred; title hangs 30 below its top edge.
  EXPECT_TRUE(Near(RectTransform::Of(popup)->GetSize(), {620, 1080}));
  // The popup's pivot is its centre, so its top edge is at 1080 / 2 = 540, and the title's own
  // pivot is on its top edge.
  EXPECT_TRUE(Near(title->GetLocalPosition(), {0, 540 - 30, 0}));

  Node* copy = world.Instantiate(*popup, canvas);
  ASSERT_NE(copy, nullptr);
  RectTransform* copyTitle = RectTransform::Of(copy->Find("title"));
  EXPECT_TRUE(Near(copyTitle->GetAnchoredPosition(), {0, -30}));
  // The copy hangs under the same canvas with the same anchors, so it covers the original exactly.
  EXPECT_TRUE(Near(copy->Find("title")->GetPosition(), title->GetPosition()));
  EXPECT_EQ(copy->Find("title")->GetComponent<Text>()->GetText(), "Hello");
}

// A camera stand-in: the renderer's cameras reach the UI as camera sources.
class FakeCamera : public CameraSource {
 public:
  bool GetProjection(CameraProjection& out) const override {
    out = view;
    return true;
  }
  // Tests write this directly, and the canvas gets a copy of it at each query.
  CameraProjection view;
};

TEST_F(RectLayoutTest, CameraCanvasFillsTheViewAtThePlaneDistance) {
  Node* camNode = world.CreateNode("UICamera");
  auto* cam = camNode->AddComponent<FakeCamera>();
  cam->view.orthographic = true;
  // Half the height of the view, which is therefore 12.8 world units high. The canvas is 1280
  // units high, so one unit is 12.8 / 1280 = 0.01.
  cam->view.orthographicSize = 6.4f;
  cam->view.position = {0, 0, -5};
  SetScreen(1080, 1920);
  Node* canvasNode = MakeCanvas();
  auto* canvas = canvasNode->GetComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->planeDistance = 5;
  // The fields above are plain assignments, so the canvas is updated by hand before its size is
  // read.
  canvas->UpdateCanvas();
  EXPECT_TRUE(Near(RectTransform::Of(canvasNode)->GetSize(), {720, 1280}));
  EXPECT_NEAR(canvasNode->GetLocalScale().x, 0.01f, 1e-6);  // a world plane 12.8 high
  // The camera stands at z = -5 and the plane is 5 in front of it, which puts the canvas at z = 0.
  EXPECT_TRUE(Near(canvasNode->GetPosition(), {0, 0, 0}));

  int clicks = 0;
  MakeButton(canvasNode, "btn", {200, 300}, {100, 100}, &clicks);
  // The button's centre: canvas (200, 300) -> screen (540 + 300, 960 + 450).
  Click({840, 1410});
  EXPECT_EQ(clicks, 1);
  // The button is 150 pixels wide on this screen, from x = 765 to 915, so the screen centre misses
  // it and the count stays.
  Click({540, 960});
  EXPECT_EQ(clicks, 1);

  // Without a camera the canvas falls back to an overlay.
  canvas->worldCamera = nullptr;
  canvas->UpdateCanvas();
  // The fallback shows in the effective mode. The scale also returns from world units to pixels,
  // 1080 / 720 = 1.5.
  EXPECT_EQ(canvas->EffectiveRenderMode(), RenderMode::ScreenSpaceOverlay);
  EXPECT_NEAR(canvasNode->GetLocalScale().x, 1.5f, 1e-6);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Every UI component keeps its fields through a template round trip (write,
// rebuild, write again), and the values given in the file arrive.
TEST_F(RectLayoutTest, EveryUiComponentRoundTripsThroughTemplates) {
  Node* canvas = MakeCanvas();
  nlohmann::json data = nlohmann::json::parse(R"({
    "name": "root",
    "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -20]},
      {"type": "Image", "sprite": "Images/bg", "imageType": 3, "fillMethod": 1, "fillAmount": 0.5,
       "fillOrigin": 1, "color": [1, 0, 0, 0.5], "raycastTarget": false},
      {"type": "RectMask"},
      {"type": "ScrollRect", "content": {"node": "content"}, "horizontal": false, "movementType": 2,
       "verticalScrollbar": {"node": "bar"}},
      {"type": "ToggleGroup", "allowSwitchOff": true}
    ],
    "children": [
      {"name": "content", "components": [{"type": "RectTransform", "pivot": [0.5, 1], "anchoredPosition": [3, 4]}]},
      {"name": "bar", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Scrollbar", "direction": 2, "size": 0.25, "numberOfSteps": 5, "handleRect": {"node": "bar"}}]},
      {"name": "label", "components": [{"type": "RectTransform"},
        {"type": "Text", "text": "<color=#FF0000>Hi</color>", "font": "Loma", "fontSize": 31, "alignment": 4,
         "lineSpacing": 1.5, "horizontalOverflow": 1, "verticalOverflow": 1, "bestFit": true, "minSize": 8,
         "maxSize": 50}]},
      {"name": "btn", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "interactable": false, "pressedColor": [0.1, 0.2, 0.3, 1], "fadeDuration": 0}]},
      {"name": "toggle", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Toggle", "isOn": true, "graphic": {"node": "toggle"}, "group": {"node": ""}}]},
      {"name": "slider", "components": [{"type": "RectTransform"},
        {"type": "Slider", "minValue": 1, "maxValue": 9, "wholeNumbers": true, "value": 4, "direction": 1}]},
      {"name": "input", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "InputField", "contentType": 1, "characterLimit": 6, "text": "12x34", "textComponent": {"node": "label"}}]},
      {"name": "drop", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Dropdown", "options": ["A", "B"], "value": 1, "captionText": {"node": "label"}}]},
      {"name": "sub", "components": [{"type": "RectTransform"},
        {"type": "Canvas", "overrideSorting": true, "sortingOrder": 127, "renderMode": 0},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [720, 1280], "screenMatchMode": 1},
        {"type": "Mask", "showMaskGraphic": false}]}
    ]})");
  // Catches what the build logs, so a type, field or node reference that draws a complaint fails
  // the test.
  LogCapture log;
  Node* root = BuildNodeTree(world, data, canvas, "round trip");
  ASSERT_NE(root, nullptr);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
  nlohmann::json first = WriteNodeTree(*root);
  Node* copy = BuildNodeTree(world, first, canvas, "round trip copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
  nlohmann::json second = WriteNodeTree(*copy);
  // Compares the two written forms and not the input, because the input leaves out fields and
  // holds text that gets filtered. A field dropped in both passes would go unnoticed here, so the
  // checks below look at single values.
  EXPECT_EQ(first, second);

  // Returns a copy of the first component of that type, or a null value if there is none. Indexing
  // that null value by name gives null again, so an absent component fails the comparison and does
  // not crash.
  auto comp = [&](const nlohmann::json& node, const char* type) {
    for (auto& c : node["components"])
      if (c["type"] == type) return c;
    return nlohmann::json();
  };
  auto child = [&](const char* name) {
    for (auto& c : first["children"])
      if (c["name"] == name) return c;
    return nlohmann::json();
  };
  EXPECT_EQ(comp(first, "Image")["imageType"], 3);
  EXPECT_EQ(comp(first, "Image")["sprite"], "Images/bg");
  EXPECT_EQ(comp(child("label"), "Text")["fontSize"], 31);
  EXPECT_EQ(comp(child("label"), "Text")["font"], "Loma");
  // The letter is dropped from "12x34". The four digits left are below the limit of 6, so nothing
  // is cut.
  EXPECT_EQ(comp(child("input"), "InputField")["text"], "1234");  // filtered on the way in
  EXPECT_EQ(comp(child("slider"), "Slider")["value"], 4.0);
  EXPECT_EQ(comp(child("drop"), "Dropdown")["options"], nlohmann::json::array({"A", "B"}));
  EXPECT_EQ(comp(child("sub"), "Canvas")["sortingOrder"], 127);
  EXPECT_EQ(comp(child("content"), "RectTransform")["anchoredPosition"], nlohmann::json::array({3.0, 4.0}));
  EXPECT_FALSE(copy->Find("btn")->GetComponent<Button>()->IsInteractable());
  // Both trees have a node called "bar". The reference in the copy has to lead to the copy's own
  // scrollbar and not to the one in the first tree.
  EXPECT_EQ(copy->GetComponent<ScrollRect>()->GetVerticalScrollbar(), copy->Find("bar")->GetComponent<Scrollbar>());
}

}  // namespace
}  // namespace eng
