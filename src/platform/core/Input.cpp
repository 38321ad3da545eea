/*
 * Collects injected events and replays them into the state that the getters read. The Inject
 * methods only append to queue_. BeginFrame clears the one-frame values, then applies the queue in
 * order on top of what lasts between frames: held keys, the held pointer and its position. Axis
 * values are computed on request from that state.
 */
#include "platform/core/Input.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Services.h"

namespace eng {

namespace {
constexpr float kMouseAxisPerPixel = 0.1f;
}  // namespace

Input& Input::Instance() { return ServiceInstance<Input>("Input", [] { return new Input(); }); }

void Input::InjectPointerDown(glm::vec2 position) { queue_.push_back({EventKind::PointerDown, position}); }
void Input::InjectPointerMove(glm::vec2 position) { queue_.push_back({EventKind::PointerMove, position}); }
void Input::InjectPointerUp(glm::vec2 position) { queue_.push_back({EventKind::PointerUp, position}); }
void Input::InjectBackKey() { queue_.push_back({EventKind::BackKey}); }

void Input::InjectKey(Key key, bool down) {
  // BeginFrame indexes held_, down_ and up_ by key without a range check, so keys outside their
  // Key::Count slots must be stopped here.
  if (key == Key::Unknown || key >= Key::Count) return;
  Event e{down ? EventKind::KeyDown : EventKind::KeyUp};
  e.key = key;
  queue_.push_back(std::move(e));
}

void Input::InjectText(std::string utf8) {
  if (utf8.empty()) return;
  Event e{EventKind::Text};
  e.text = std::move(utf8);
  queue_.push_back(std::move(e));
}

void Input::BeginFrame() {
  pointerDown_ = pointerUp_ = backDown_ = false;
  std::fill(down_.begin(), down_.end(), false);
  std::fill(up_.begin(), up_.end(), false);
  text_.clear();
  delta_ = glm::vec2(0.0f);

  // A moved-from vector has no guaranteed content, hence the explicit clear.
  auto events = std::move(queue_);
  queue_.clear();
  for (auto& e : events) {
    switch (e.kind) {
      case EventKind::PointerDown:
        pointerDown_ = true;
        pointerHeld_ = true;
        position_ = e.position;  // a touch lands without moving
        break;
      case EventKind::PointerMove:
        // Steps add up: from x 10, moves to 13 and then 18 give a delta of 8.
        delta_ += e.position - position_;
        position_ = e.position;
        break;
      case EventKind::PointerUp:
        delta_ += e.position - position_;
        position_ = e.position;
        pointerUp_ = true;
        pointerHeld_ = false;
        break;
      case EventKind::BackKey: backDown_ = true; break;
      case EventKind::KeyDown: {
        const auto i = static_cast<std::size_t>(e.key);
        if (!held_[i]) {  // auto-repeat is not a new press
          down_[i] = true;
          if (e.key == Key::Escape) backDown_ = true;
        }
        held_[i] = true;
        break;
      }
      case EventKind::KeyUp: {
        const auto i = static_cast<std::size_t>(e.key);
        // A release of a key that is not held reports nothing.
        if (held_[i]) up_[i] = true;
        held_[i] = false;
        break;
      }
      case EventKind::Text: text_ += e.text; break;
    }
  }
}

// Also forgets the reported axis names, so an unknown one logs again.
void Input::Reset() { *this = Input(); }

float Input::KeyAxis(Key negative, Key negativeAlt, Key positive, Key positiveAlt) const {
  float v = 0.0f;
  // Two keys of one side count once and opposite sides cancel: Left with A gives -1, Left with D
  // gives 0.
  if (GetKey(negative) || GetKey(negativeAlt)) v -= 1.0f;
  if (GetKey(positive) || GetKey(positiveAlt)) v += 1.0f;
  return v;
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Horizontal") return KeyAxis(Key::Left, Key::A, Key::Right, Key::D);
  if (name == "Vertical") return KeyAxis(Key::Down, Key::S, Key::Up, Key::W);
  if (name == "Mouse X") return delta_.x * kMouseAxisPerPixel;
  if (name == "Mouse Y") return delta_.y * kMouseAxisPerPixel;
  // insert().second is true only for a name not seen before.
  if (reportedAxes_.insert(std::string(name)).second)
    LogError("Input: unknown axis \"" + std::string(name) +
             "\", expected \"Horizontal\", \"Vertical\", \"Mouse X\" or \"Mouse Y\"");
  return 0.0f;
}

}  // namespace eng
