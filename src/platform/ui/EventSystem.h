#pragma once
// The event system: turns the primary pointer into UI events.
//
// One per process (a second one logs an error and stays idle). It is a frame
// system: add it to the world (World::AddSystem); in EarlyUpdate it lays out the
// canvases, raycasts the pointer from Input against the raycast-target graphics of
// all canvases (topmost first, see UiScene) and delivers the events; in
// LateUpdate it lays the canvases out again so that drawing sees this frame's
// changes. Tests may instead call ProcessPointer with a pointer state of their own.
//
// Events (see PointerEvents.h for how handlers are found):
//   move   exit / enter along the hovered chain (the pointer hovers while
//          released too, as a mouse does); before the press of the same frame
//   down   to the hit node's nearest pointer-down handler; the press then belongs
//          to it (or, without one, to the nearest click handler); the nearest
//          drag handler gets InitializePotentialDrag
//   drag   once the pointer has moved `dragThreshold` pixels from the press: begin
//          drag, then drag on every movement, to the drag handler; a press owned
//          by another node gets pointer up and loses its click
//   up     pointer up to the pressed node; a click when it is released over the
//          same click handler; drop on the node under the pointer and end drag
//          (its delta is the last movement: the release frame's, or when the
//          release came without movement, the frame's before it)
// A press also selects the nearest select handler (deselecting the previous
// one); typed text and edit keys go to the selected node's TextInputHandler.
// Main thread only.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiScene.h"

namespace eng {

// One frame of the primary pointer.
struct PointerFrame {
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
  bool down = false;  // went down this frame
  bool held = false;  // held at the end of the frame
  bool up = false;    // went up this frame
};

class EventSystem final : public FrameSystem {
 public:
  EventSystem();
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The process's event system, or null.
  static EventSystem* Current();

  void EarlyUpdate() override;
  void LateUpdate() override;
  int Order() const override { return -50; }

  // Reads this frame's pointer, text and keys from Input and delivers them.
  void ProcessInput();
  void ProcessPointer(const PointerFrame& frame);
  void ProcessText(std::string_view utf8);
  void ProcessEditKey(TextEditKey key);

  // The primary pointer was over a raycast target at the last processed frame.
  bool IsPointerOverUI() const { return overUi_; }
  // Whether a raycast target is under this screen point now.
  bool IsPointerOverUI(glm::vec2 screenPoint);
  std::vector<UiRaycastHit> RaycastAll(glm::vec2 screenPoint);

  Node* GetSelected() const { return selected_.Get(); }
  void SetSelected(Node* node);
  // The selected node takes keyboard text (a focused input field): the back key
  // mapping of Backspace should then be off.
  bool IsEditingText() const;

  // Pixels the pointer must move from the press before a drag begins.
  float dragThreshold = 10.0f;
  // Seconds between clicks that count as one multi-click.
  float multiClickTime = 0.3f;

  const PointerEventData& PointerData() const { return data_; }

 private:
  bool Active() const;
  void Press(Node* hit);
  void Release(Node* hit);
  void Drag();
  void Hover(Node* hit);

  PointerEventData data_;
  std::vector<Handle<Node>> hovered_;
  Handle<Node> selected_;
  Handle<Node> lastClicked_;
  glm::vec2 previousDelta_{0.0f};
  bool overUi_ = false;
  bool pressed_ = false;
  std::vector<UiCanvasUnit> units_;
  std::vector<UiRaycastHit> hits_;
};

}  // namespace eng
