/*
 * Sets up a 720 x 1280 screen and connects the event system to the world, so that injected input
 * becomes UI events when the world steps. Tests make a canvas first, hang rects, boxes and buttons
 * below it, and then call the pointer helpers, which step the world themselves. The builders take
 * positions relative to the parent, while the pointer helpers take screen positions.
 */
#pragma once
// A world with an event system and helpers to build small UI trees and drive the
// pointer through Input, frame by frame.
#include <gtest/gtest.h>

#include "platform/core/AppFacts.h"
#include "platform/core/Input.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"

namespace eng::testing {

inline bool Near(glm::vec2 a, glm::vec2 b, float eps = 1e-3f) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec2(eps))); }
inline bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(eps))); }

// As a base class, FreshServices is constructed before the world and event system and destroyed
// after them.
class UiFixture : public ::testing::Test, private FreshServices {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;

  void SetUp() override {
    SetScreen(720, 1280);
    RegisterUiComponents();
    world.AddSystem(&events);
  }
  // The world was given a pointer to events, which is declared after it and so destroyed first.
  // Removing it here keeps the world from holding a dangling pointer.
  void TearDown() override {
    world.RemoveSystem(&events);
    SetUiCameraResolver(nullptr);
  }

  void SetScreen(int w, int h) {
    AppFacts::Instance().screenWidth = w;
    AppFacts::Instance().screenHeight = h;
  }

  // A screen-space overlay canvas scaled from a 720 x 1280 reference with expand.
  Node* MakeCanvas(const char* name = "Canvas", int order = 0) {
    Node* n = world.CreateNode(name);
    auto* scaler = n->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->screenMatchMode = ScreenMatchMode::Expand;
    auto* canvas = n->AddComponent<Canvas>();
    canvas->sortingOrder = order;
    // Updates the canvas right away, without waiting for a frame. At 720 x 1280 both size ratios
    // are 1, so one canvas unit is one screen pixel.
    canvas->UpdateCanvas();
    return n;
  }

  // With anchors apart, sizeDelta is added to the span between them, so (0,0) to (1,1) with size
  // (0,0) fills the parent. With equal anchors it is the size itself.
  Node* MakeRect(Node* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                 glm::vec2 sizeDelta, glm::vec2 anchored) {
    Node* n = parent->CreateChild(name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(anchored);
    return n;
  }

  // A centred box with an image.
  Node* MakeBox(Node* parent, const char* name, glm::vec2 center, glm::vec2 size) {
    Node* n = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, center);
    n->AddComponent<Image>();
    return n;
  }

  Button* MakeButton(Node* parent, const char* name, glm::vec2 center, glm::vec2 size, int* clicks) {
    Node* n = MakeBox(parent, name, center, size);
    auto* b = n->AddComponent<Button>();
    // The counter may be null, which adds no listener; otherwise it must outlive any click on the
    // button.
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
  }
  void Down(glm::vec2 p) {
    Input::Instance().InjectPointerDown(p);
    Step();
  }
  void Move(glm::vec2 p) {
    Input::Instance().InjectPointerMove(p);
    Step();
  }
  void Up(glm::vec2 p) {
    Input::Instance().InjectPointerUp(p);
    Step();
  }
  // Press and release are both injected before a single step, so a whole click takes one frame.
  void Click(glm::vec2 p) {
    Input::Instance().InjectPointerDown(p);
    Input::Instance().InjectPointerUp(p);
    Step();
  }
  // Press at `from`, move in `steps` frames to `to`, release there.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 5) {
    Down(from);
    // The cast avoids integer division. The last move already reaches `to`, so the release adds no
    // movement; with 5 steps a drag takes 7 frames.
    for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
    Up(to);
  }

  World world;
  EventSystem events;
};

}  // namespace eng::testing
