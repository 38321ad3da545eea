/*
 * Keeps one state per clip path and moves a single clock through the current one. Play only
 * selects a state and marks the pose as due; the next Advance writes it to the nodes. States are
 * loaded on the first call that needs them, which can come before Awake.
 */
#include "platform/anim/ClipPlayer.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/ResourceCache.h"
#include "platform/core/Time.h"

namespace eng {

void ClipPlayer::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("clips", clips);
  v.Field("clip", clip);
  v.Field("playOnAwake", playOnAwake);
}

void ClipPlayer::Awake() {
  Ensure();
  if (playOnAwake && !states_.empty()) Play(clip);
}

void ClipPlayer::Ensure() const {
  if (loaded_) return;
  // Loaded on first use, so speeds may be set before the node is first shown.
  auto* self = const_cast<ClipPlayer*>(this);
  // Set before loading and never reset here, so failed clips aren't retried and later edits to
  // `clips` have no effect.
  self->loaded_ = true;
  for (const std::string& path : clips) {
    State s;
    s.name = ResourceStem(path);
    s.clip = LoadKeyframeClip(path);
    self->states_.push_back(std::move(s));
  }
}

void ClipPlayer::Report(const std::string& what) const {
  // The set holds whole messages, so a repeated mistake is logged once but a different refused
  // speed is logged again.
  if (!reported_.insert(what).second) return;
  LogError("ClipPlayer on '" + GetNode()->GetPath() + "': " + what);
}

int ClipPlayer::Find(std::string_view name) const {
  Ensure();
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::size_t ClipPlayer::StateCount() const {
  Ensure();
  return states_.size();
}

bool ClipPlayer::Play(std::string_view state) {
  // An empty name means the first state, not the `clip` field, which is read only on waking.
  int i = state.empty() ? (StateCount() > 0 ? 0 : -1) : Find(state);
  if (i < 0) {
    Report(state.empty() ? std::string("no clips to play") : "no state '" + std::string(state) + "'");
    return false;
  }
  current_ = i;
  time_ = 0.0f;
  playing_ = true;
  // Even at speed 0 the next Advance shows the first frame.
  poseDirty_ = true;
  return true;
}

std::string_view ClipPlayer::GetCurrentName() const {
  return current_ >= 0 ? std::string_view(states_[static_cast<std::size_t>(current_)].name) : std::string_view();
}

float ClipPlayer::GetNormalizedTime() const {
  if (current_ < 0) return 0.0f;
  const State& s = states_[static_cast<std::size_t>(current_)];
  float length = s.clip ? s.clip->length : 0.0f;
  // A clip without length has no fraction to give: it counts as 0 until time has passed, then as
  // 1.
  if (length <= 0.0f) return time_ > 0.0f ? 1.0f : 0.0f;
  return time_ / length;
}

void ClipPlayer::SetSpeed(float speed) {
  Ensure();
  if (!std::isfinite(speed) || speed < 0.0f) {
    Report("refused speed " + std::to_string(speed) + " (a number >= 0 is expected)");
    return;
  }
  for (State& s : states_) s.speed = speed;
}

bool ClipPlayer::SetStateSpeed(std::string_view state, float speed) {
  int i = Find(state);
  if (i < 0) {
    Report("no state '" + std::string(state) + "'");
    return false;
  }
  if (!std::isfinite(speed) || speed < 0.0f) {
    Report("refused speed " + std::to_string(speed) + " (a number >= 0 is expected)");
    return false;
  }
  states_[static_cast<std::size_t>(i)].speed = speed;
  return true;
}

float ClipPlayer::GetStateSpeed(std::string_view state) const {
  int i = Find(state);
  return i < 0 ? 0.0f : states_[static_cast<std::size_t>(i)].speed;
}

void ClipPlayer::Advance(float dt) {
  if (current_ < 0) return;
  State& s = states_[static_cast<std::size_t>(current_)];
  if (playing_) {
    float step = dt * s.speed;
    // At speed 0 the step is 0, so neither time nor pose changes and the nodes aren't written
    // again.
    if (step > 0.0f) {
      time_ += step;
      poseDirty_ = true;
    }
  }
  // A pose still due is written even after Stop, because this test doesn't look at `playing_`.
  if (!poseDirty_) return;
  poseDirty_ = false;
  bool loop = s.clip && s.clip->loop;
  if (s.clip) {
    if (!s.binding.IsBound()) s.binding.Bind(s.clip, GetNode());
    s.binding.Apply(s.clip->ClipTime(time_, loop));
  }
  // With length 2, a step from 1.99 to 2.01 shows the frame at 2 and then stops. A missing clip
  // counts as length 0 and stops on its first pass.
  if (!loop && time_ >= (s.clip ? s.clip->length : 0.0f)) playing_ = false;
}

void ClipPlayer::LateUpdate() { Advance(Time::Instance().DeltaTime()); }

}  // namespace eng
