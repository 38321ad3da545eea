#include <gtest/gtest.h>

#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFixture.h"

namespace eng {
namespace {

using testing::Near;

// Records the events it receives, in order.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
 public:
  std::vector<std::string> log;
  glm::vec2 endDragDelta{0.0f};
  glm::vec2 endDragPressPosition{0.0f};
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData&) override { log.push_back("drag"); }
  void OnEndDrag(PointerEventData& e) override {
    log.push_back("end");
    endDragDelta = e.delta;
    endDragPressPosition = e.pressPosition;
  }
  int Count(const std::string& what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }
};

class UiEventsTest : public testing::UiFixture {
 protected:
  // Canvas centre (0, 0) is screen (360, 640) on the default 720 x 1280 screen.
  static glm::vec2 Screen(glm::vec2 canvas) { return canvas + glm::vec2(360, 640); }
};

TEST_F(UiEventsTest, ClickGoesToTheTopmostTargetAndNotThrough) {
  Node* canvas = MakeCanvas();
  int below = 0, above = 0, other = 0;
  MakeButton(canvas, "below", {0, 0}, {200, 200}, &below);
  MakeButton(canvas, "above", {50, 0}, {200, 200}, &above);  // later sibling: drawn and hit on top
  Click(Screen({20, 0}));
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  Click(Screen({-80, 0}));  // only the lower one is there
  EXPECT_EQ(below, 1);

  // A canvas sorted above covers both.
  Node* top = MakeCanvas("Popup", 10);
  MakeButton(top, "popup", {0, 0}, {100, 100}, &other);
  Click(Screen({0, 0}));
  EXPECT_EQ(other, 1);
  EXPECT_EQ(above + below, 2);
  EXPECT_TRUE(events.IsPointerOverUI());
  Click(Screen({340, 600}));
  EXPECT_FALSE(events.IsPointerOverUI());

  // A graphic that is not a raycast target does not block; a clear one does.
  top->Find("popup")->GetComponent<Image>()->SetRaycastTarget(false);
  Click(Screen({0, 0}));
  EXPECT_EQ(above, 2);
  Node* blocker = MakeBox(top, "blocker", {0, 0}, {720, 1280});
  blocker->GetComponent<Image>()->SetColor(Color::Clear());
  Click(Screen({0, 0}));
  EXPECT_EQ(above, 2);
  EXPECT_TRUE(events.IsPointerOverUI(Screen({0, 0})));
}

TEST_F(UiEventsTest, DisabledOrInactiveButtonsIgnoreClicks) {
  Node* canvas = MakeCanvas();
  int behind = 0, clicks = 0;
  MakeButton(canvas, "behind", {0, 0}, {300, 300}, &behind);
  Button* b = MakeButton(canvas, "button", {0, 0}, {100, 100}, &clicks);
  b->SetInteractable(false);
  Click(Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(behind, 0);  // the disabled button still takes the pointer
  EXPECT_EQ(b->CurrentState(), SelectionState::Disabled);
  Step(4);  // the tint fades over 0.1 s
  EXPECT_TRUE(b->targetGraphic->GetTint() == b->colors.disabledColor);

  b->SetInteractable(true);
  Click(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  b->Press();
  EXPECT_EQ(clicks, 2);

  b->GetNode()->SetActive(false);  // gone: the click reaches the one behind
  Click(Screen({0, 0}));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(behind, 1);

  b->GetNode()->SetActive(true);
  b->onClick.RemoveAllListeners();
  Click(Screen({0, 0}));
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiEventsTest, EventsBubbleToTheNearestHandlerAndPressDragOffCancelsTheClick) {
  Node* canvas = MakeCanvas();
  Node* parent = MakeBox(canvas, "parent", {0, 0}, {300, 300});
  auto* rec = parent->AddComponent<Recorder>();
  MakeBox(parent, "icon", {0, 0}, {50, 50});  // no handler of its own

  Click(Screen({0, 0}));
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter", "down", "up", "click"}));

  // Press, slide off without a drag handler taking over, release outside: no click.
  rec->log.clear();
  Down(Screen({0, 0}));
  Move(Screen({0, 100}));
  Move(Screen({0, 400}));
  Up(Screen({0, 400}));
  EXPECT_EQ(rec->Count("click"), 0);
  EXPECT_EQ(rec->Count("exit"), 1);
  EXPECT_EQ(rec->Count("up"), 1);

  // Press outside, release over it: nothing pressed it, no click.
  rec->log.clear();
  Down(Screen({0, 400}));
  Up(Screen({0, 0}));
  EXPECT_EQ(rec->Count("click"), 0);
  EXPECT_EQ(rec->Count("enter"), 1);
}

TEST_F(UiEventsTest, DragStartsPastTheThresholdAndEndsWithTheLastMovement) {
  Node* canvas = MakeCanvas();
  Node* area = MakeBox(canvas, "area", {0, 0}, {600, 600});
  auto* rec = area->AddComponent<Recorder>();

  Down(Screen({0, 0}));
  Move(Screen({5, 0}));  // under the 10 px threshold
  EXPECT_EQ(rec->Count("begin"), 0);
  Move(Screen({30, 0}));
  Move(Screen({60, 0}));
  Up(Screen({60, 0}));  // released without moving this frame
  EXPECT_EQ(rec->Count("begin"), 1);
  EXPECT_EQ(rec->Count("drag"), 2);
  EXPECT_EQ(rec->Count("end"), 1);
  EXPECT_TRUE(Near(rec->endDragDelta, {30, 0}));
  EXPECT_TRUE(Near(rec->endDragPressPosition, Screen({0, 0})));
  // A drag that started on it still clicks when released over it (same handler).
  EXPECT_EQ(rec->Count("click"), 1);

  // A child button under a drag handler loses its press (and click) once the drag begins.
  int clicks = 0;
  MakeButton(area, "btn", {0, 0}, {100, 100}, &clicks);
  rec->log.clear();
  Drag(Screen({0, 0}), Screen({40, 0}), 2);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(rec->Count("end"), 1);
  Click(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, MaskedChildOutsideTheViewportIsNotHit) {
  Node* canvas = MakeCanvas();
  int behind = 0, inside = 0, outside = 0;
  MakeButton(canvas, "behind", {0, 0}, {720, 1280}, &behind);
  Node* viewport = MakeRect(canvas, "viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, 0});
  viewport->AddComponent<RectMask>();
  MakeButton(viewport, "inside", {0, 0}, {50, 50}, &inside);
  MakeButton(viewport, "outside", {0, 300}, {50, 50}, &outside);
  Button* straddling = MakeButton(viewport, "straddling", {100, 0}, {100, 100}, nullptr);
  int straddle = 0;
  straddling->onClick.AddListener([&] { ++straddle; });

  Click(Screen({0, 0}));
  EXPECT_EQ(inside, 1);
  Click(Screen({0, 300}));
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(behind, 1);  // the click falls through to what is visible there
  Click(Screen({80, 0}));  // the visible half
  Click(Screen({130, 0}));  // the clipped half
  EXPECT_EQ(straddle, 1);
  EXPECT_EQ(behind, 2);
}

TEST_F(UiEventsTest, ToggleGroupKeepsExactlyOneOn) {
  Node* canvas = MakeCanvas();
  Node* groupNode = MakeRect(canvas, "group", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 100}, {0, 0});
  auto* group = groupNode->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    Node* n = MakeBox(groupNode, ("t" + std::to_string(i)).c_str(), {-200.0f + 200.0f * i, 0}, {100, 100});
    Node* check = MakeBox(n, "check", {0, 0}, {40, 40});
    auto* t = n->AddComponent<Toggle>();
    t->graphic = check->GetComponent<Image>();
    t->onValueChanged.AddListener([&changes, i](bool) { ++changes[i]; });
    t->SetGroup(group);
    toggles.push_back(t);
  }
  Step();  // the group's Start turns its first toggle on
  auto onCount = [&] { return std::count_if(toggles.begin(), toggles.end(), [](Toggle* t) { return t->IsOn(); }); };
  EXPECT_EQ(onCount(), 1);
  EXPECT_TRUE(toggles[0]->IsOn());

  Click(Screen({200, 0}));
  EXPECT_TRUE(toggles[2]->IsOn());
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_EQ(onCount(), 1);
  EXPECT_EQ(toggles[0]->graphic->GetAlphaMultiplier(), 0.0f);
  EXPECT_EQ(toggles[2]->graphic->GetAlphaMultiplier(), 1.0f);
  std::vector<int> afterSwitch = changes;

  // Clicking the one that is on is refused and reports nothing.
  Click(Screen({200, 0}));
  EXPECT_TRUE(toggles[2]->IsOn());
  EXPECT_EQ(changes, afterSwitch);
  toggles[2]->SetIsOn(false);
  EXPECT_TRUE(toggles[2]->IsOn());
  EXPECT_EQ(changes, afterSwitch);
  toggles[1]->SetIsOn(true);
  EXPECT_EQ(onCount(), 1);
  EXPECT_EQ(changes[1], afterSwitch[1] + 1);
  EXPECT_EQ(changes[2], afterSwitch[2] + 1);

  // With switch-off allowed the last one may go off.
  group->allowSwitchOff = true;
  toggles[1]->SetIsOn(false);
  EXPECT_EQ(onCount(), 0);

  // A lone toggle flips and reports only real changes.
  Node* lone = MakeBox(canvas, "lone", {0, 400}, {100, 100});
  auto* t = lone->AddComponent<Toggle>();
  int loneChanges = 0;
  t->onValueChanged.AddListener([&](bool) { ++loneChanges; });
  Click(Screen({0, 400}));
  Click(Screen({0, 400}));
  t->SetIsOn(false);
  t->SetIsOnWithoutNotify(true);
  EXPECT_EQ(loneChanges, 2);
  EXPECT_TRUE(t->IsOn());
}

TEST_F(UiEventsTest, SliderClampsAndMovesItsFill) {
  Node* canvas = MakeCanvas();
  Node* sliderNode = MakeBox(canvas, "slider", {0, 0}, {400, 40});
  Node* fillArea = MakeRect(sliderNode, "fillArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Node* fill = MakeRect(fillArea, "fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill->AddComponent<Image>();
  Node* handleArea = MakeRect(sliderNode, "handleArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Node* handle = MakeRect(handleArea, "handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {20, 0}, {0, 0});
  handle->AddComponent<Image>();
  auto* slider = sliderNode->AddComponent<Slider>();
  slider->fillRect = RectTransform::Of(fill);
  slider->handleRect = RectTransform::Of(handle);
  slider->SetMaxValue(30);
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  slider->SetValue(45);
  EXPECT_EQ(slider->GetValue(), 30);
  slider->SetValue(-5);
  EXPECT_EQ(slider->GetValue(), 0);
  slider->SetValue(7.5f);
  EXPECT_NEAR(RectTransform::Of(fill)->GetSize().x, 100, 1e-3);  // a quarter of 400
  EXPECT_NEAR(handle->GetPosition().x, 360 - 200 + 100, 1e-3);
  slider->SetValue(7.5f);  // unchanged: no report
  EXPECT_EQ(seen, (std::vector<float>{30, 0, 7.5f}));

  slider->SetWholeNumbers(true);
  EXPECT_EQ(slider->GetValue(), 8);
  slider->SetMaxValue(5);  // shrinking the range clamps the value
  EXPECT_EQ(slider->GetValue(), 5);

  // Pressing on the track jumps there; dragging follows; outside clamps.
  slider->SetMaxValue(100);
  slider->SetWholeNumbers(false);
  Down(Screen({-100, 0}));
  EXPECT_NEAR(slider->GetValue(), 25, 0.01);
  Move(Screen({100, 0}));
  EXPECT_NEAR(slider->GetValue(), 75, 0.01);
  Move(Screen({300, 0}));
  Up(Screen({300, 0}));
  EXPECT_NEAR(slider->GetValue(), 100, 0.01);

  slider->SetInteractable(false);
  Down(Screen({-100, 0}));
  Up(Screen({-100, 0}));
  EXPECT_NEAR(slider->GetValue(), 100, 0.01);

  // Right to left: the fill grows from the right end.
  slider->SetInteractable(true);
  slider->SetDirection(SliderDirection::RightToLeft);
  slider->SetValue(25);
  EXPECT_NEAR(fill->GetPosition().x + RectTransform::Of(fill)->GetRect().XMax(), 360 + 200, 1e-3);
  EXPECT_NEAR(RectTransform::Of(fill)->GetSize().x, 100, 1e-3);
}

class ScrollRectTest : public UiEventsTest {
 protected:
  // A 300 x 300 viewport over a 300 x 1000 content column, top aligned.
  void Build(MovementType movement) {
    Node* canvas = MakeCanvas();
    scrollNode = MakeBox(canvas, "scroll", {0, 0}, {300, 300});
    scrollNode->AddComponent<RectMask>();
    Node* contentNode = MakeRect(scrollNode, "content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 1000}, {0, 0});
    MakeBox(contentNode, "row", {0, -100}, {280, 80});
    scroll = scrollNode->AddComponent<ScrollRect>();
    scroll->content = RectTransform::Of(contentNode);
    scroll->horizontal = false;
    scroll->movementType = movement;
    rec = scrollNode->AddComponent<Recorder>();
    content = RectTransform::Of(contentNode);
  }
  Node* scrollNode = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Recorder* rec = nullptr;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentAndClampsAtTheEnds) {
  Build(MovementType::Clamped);
  scroll->inertia = false;
  EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f, 1e-4);  // top shown
  // Drag up by 200 px in steps of 50: the drag begins after the first step.
  Drag(Screen({0, -100}), Screen({0, 100}), 4);
  EXPECT_NEAR(content->GetAnchoredPosition().y, 150, 1e-3);
  EXPECT_EQ(rec->Count("end"), 1);
  EXPECT_TRUE(Near(rec->endDragDelta, {0, 50}));
  EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f - 150.0f / 700.0f, 1e-4);

  // Far past the bottom end: held at 700 (content bottom on the viewport bottom).
  Drag(Screen({0, -140}), Screen({0, 1000}), 6);
  EXPECT_NEAR(content->GetAnchoredPosition().y, 700, 1e-3);
  EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.0f, 1e-4);
  // And past the top end.
  Drag(Screen({0, 140}), Screen({0, -1000}), 6);
  EXPECT_NEAR(content->GetAnchoredPosition().y, 0, 1e-3);

  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->GetAnchoredPosition().y, 350, 1e-3);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAndInertiaCarriesOn) {
  Build(MovementType::Elastic);
  Drag(Screen({0, 100}), Screen({0, -100}), 4);  // pulls past the top
  float pulled = content->GetAnchoredPosition().y;
  EXPECT_LT(pulled, 0.0f);
  EXPECT_GT(pulled, -190.0f);  // rubber band: less than the pointer moved
  Step(60);
  EXPECT_NEAR(content->GetAnchoredPosition().y, 0, 0.5);

  // A flick keeps going after release and slows down.
  Drag(Screen({0, -100}), Screen({0, 0}), 2);
  float atRelease = content->GetAnchoredPosition().y;
  Step(3);
  float later = content->GetAnchoredPosition().y;
  EXPECT_GT(later, atRelease);
  EXPECT_GT(scroll->GetVelocity().y, 0.0f);
  Step(200);
  EXPECT_EQ(scroll->GetVelocity().y, 0.0f);
}

TEST_F(ScrollRectTest, ScrollbarFollowsAndDrives) {
  Build(MovementType::Clamped);
  Node* barNode = MakeBox(scrollNode->GetParent(), "bar", {200, 0}, {20, 300});
  Node* area = MakeRect(barNode, "area", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Node* handle = MakeRect(area, "handle", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  handle->AddComponent<Image>();
  auto* bar = barNode->AddComponent<Scrollbar>();
  bar->handleRect = RectTransform::Of(handle);
  bar->SetDirection(SliderDirection::BottomToTop);
  scroll->SetVerticalScrollbar(bar);
  Step();
  EXPECT_NEAR(bar->GetSize(), 0.3f, 1e-4);
  EXPECT_NEAR(bar->GetValue(), 1.0f, 1e-4);
  bar->SetValue(0.0f);
  EXPECT_NEAR(content->GetAnchoredPosition().y, 700, 1e-3);
  scroll->SetVerticalNormalizedPosition(0.5f);
  Step();
  EXPECT_NEAR(bar->GetValue(), 0.5f, 1e-4);
  EXPECT_NEAR(RectTransform::Of(handle)->GetSize().y, 90, 1e-3);
}

}  // namespace
}  // namespace eng
