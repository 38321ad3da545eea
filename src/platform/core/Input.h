#pragma once
// Input state of one frame: the primary pointer (first touch or left mouse
// button), the keyboard, the back key, named axes and typed text.
//
// Events are injected at any time (by the desktop backend, the headless runner or
// tests) and queue up; BeginFrame, called by the main loop first in every frame,
// turns the queue into this frame's state, so every event counts in exactly one
// frame: a press and a release injected before the same frame make both
// GetPointerDown and GetPointerUp true in it. Events injected after BeginFrame
// count in the next frame.
//
// Positions are screen pixels with the origin at the bottom-left corner (backends
// flip their top-left coordinates). The back key went down this frame when
// InjectBackKey was called or Escape went down (backends map further keys, such
// as Backspace outside text fields, to InjectBackKey).
//
// Axes: "Horizontal" (Left/A -1, Right/D +1), "Vertical" (Down/S -1, Up/W +1),
// unsmoothed; "Mouse X" / "Mouse Y": this frame's pointer movement times 0.1 per
// pixel. An unknown axis name reads 0 and logs one error per name.
//
// One process-wide instance (Instance()); Reset() clears it for tests. Main thread only.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

enum class Key : std::uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Left, Right, Up, Down,
  Escape, Backspace, Return, Tab, Space, Delete, Home, End,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Count,
};

class Input {
 public:
  static Input& Instance();

  // --- this frame's state ---
  bool GetPointerDown() const { return pointerDown_; }  // went down this frame
  bool GetPointer() const { return pointerHeld_; }      // held at the end of this frame's events
  bool GetPointerUp() const { return pointerUp_; }      // went up this frame
  glm::vec2 PointerPosition() const { return position_; }
  // Movement during this frame's events; a press starts from where it lands.
  glm::vec2 PointerDelta() const { return delta_; }

  bool GetBackKeyDown() const { return backDown_; }
  bool GetKey(Key key) const { return Slot(held_, key); }
  bool GetKeyDown(Key key) const { return Slot(down_, key); }
  bool GetKeyUp(Key key) const { return Slot(up_, key); }
  // Text typed this frame (UTF-8).
  const std::string& InputString() const { return text_; }

  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const { return GetAxis(name); }

  // --- injection (queued until the next BeginFrame) ---
  void InjectPointerDown(glm::vec2 position);
  void InjectPointerMove(glm::vec2 position);
  void InjectPointerUp(glm::vec2 position);
  void InjectBackKey();
  void InjectKey(Key key, bool down);
  void InjectText(std::string utf8);

  // Starts a frame: applies the queued events.
  void BeginFrame();
  // Clears state and queue (tests).
  void Reset();

 private:
  enum class EventKind { PointerDown, PointerMove, PointerUp, BackKey, KeyDown, KeyUp, Text };
  struct Event {
    EventKind kind;
    glm::vec2 position{0.0f};
    Key key = Key::Unknown;
    std::string text;
  };
  using KeySet = std::vector<bool>;
  static bool Slot(const KeySet& set, Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < set.size() && set[i];
  }
  float KeyAxis(Key negative, Key negativeAlt, Key positive, Key positiveAlt) const;

  std::vector<Event> queue_;
  bool pointerDown_ = false;
  bool pointerHeld_ = false;
  bool pointerUp_ = false;
  glm::vec2 position_{0.0f};
  glm::vec2 delta_{0.0f};
  bool backDown_ = false;
  KeySet held_ = KeySet(static_cast<std::size_t>(Key::Count), false);
  KeySet down_ = KeySet(static_cast<std::size_t>(Key::Count), false);
  KeySet up_ = KeySet(static_cast<std::size_t>(Key::Count), false);
  std::string text_;
  mutable std::set<std::string, std::less<>> reportedAxes_;
};

}  // namespace eng
