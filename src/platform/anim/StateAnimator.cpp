/*
 * Plays a state graph on a node: it picks a state by transitions or Play, advances that state's
 * time and applies its clip to the subtree. LateUpdate calls Advance, which checks transitions,
 * then moves time, then poses if something changed. Parameter and state lookups go through Ensure,
 * which loads the graph on demand, so they work before Awake. The graph is held as const data,
 * while parameters, time and clip bindings belong to the animator.
 */
#include "platform/anim/StateAnimator.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace eng {

namespace {
const std::string kNoState;
}

void StateAnimator::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("graph", graph);
  v.Field("speed", speed);
}

void StateAnimator::Awake() {
  if (!std::isfinite(speed) || speed < 0.0f) {
    LogError("StateAnimator on '" + GetNode()->GetPath() + "': speed must be a number >= 0 (1 used)");
    speed = 1.0f;
  }
  Ensure();
}

void StateAnimator::Ensure() const {
  // Loaded on first use, so a caller may set parameters before the node is first shown.
  if (!loaded_ || loadedPath_ != graph) const_cast<StateAnimator*>(this)->SetGraph(graph);
}

void StateAnimator::SetGraph(const std::string& resourcePath) {
  graph = resourcePath;
  // Recorded before the load and kept if it fails, so Ensure does not try the same path again on
  // every call.
  loadedPath_ = resourcePath;
  loaded_ = true;
  graph_ = resourcePath.empty() ? nullptr : LoadStateGraph(resourcePath);
  params_.clear();
  bindings_.clear();
  reported_.clear();
  state_ = -1;
  time_ = 0.0f;
  if (!graph_) return;
  // Parameter values share their index with the graph's parameter names, so FindParameter's result
  // indexes params_ directly.
  params_.assign(graph_->parameterDefaults.begin(), graph_->parameterDefaults.end());
  bindings_.resize(graph_->states.size());
  if (!graph_->states.empty()) Enter(graph_->defaultState, 0.0f);
}

void StateAnimator::Report(const std::string& what) const {
  // The whole message is the key, so a script asking for a wrong name every frame logs it once.
  // SetGraph empties the set, since a new graph may deserve the message again.
  if (!reported_.insert(what).second) return;
  LogError("StateAnimator on '" + GetNode()->GetPath() + "' (" + (graph.empty() ? std::string("no graph") : graph) +
           "): " + what);
}

bool StateAnimator::SetBool(std::string_view name, bool value) {
  Ensure();
  int p = graph_ ? graph_->FindParameter(name) : -1;
  if (p < 0) {
    Report("no parameter '" + std::string(name) + "'");
    return false;
  }
  params_[static_cast<std::size_t>(p)] = value;
  return true;
}

bool StateAnimator::GetBool(std::string_view name) const {
  Ensure();
  int p = graph_ ? graph_->FindParameter(name) : -1;
  if (p < 0) {
    Report("no parameter '" + std::string(name) + "'");
    return false;
  }
  return params_[static_cast<std::size_t>(p)] != 0;
}

bool StateAnimator::Play(std::string_view state, float normalizedTime) {
  Ensure();
  int s = graph_ ? graph_->FindState(state) : -1;
  if (s < 0) {
    Report("no state '" + std::string(state) + "'");
    return false;
  }
  const GraphState& gs = graph_->states[static_cast<std::size_t>(s)];
  float length = gs.clip ? gs.clip->length : 0.0f;
  // Not limited to 1: 2.5 on a 2 s clip starts at 5 s. Negative or non-finite values start at 0,
  // as does a state without a clip.
  float t = std::isfinite(normalizedTime) && normalizedTime > 0.0f ? normalizedTime * length : 0.0f;
  Enter(s, t);
  return true;
}

const std::string& StateAnimator::GetCurrentStateName() const {
  Ensure();
  // The reference points into the graph or to a static empty string, so copy it if it must outlast
  // a graph change.
  return state_ >= 0 ? graph_->states[static_cast<std::size_t>(state_)].name : kNoState;
}

float StateAnimator::GetNormalizedTime() const {
  Ensure();
  if (state_ < 0) return 0.0f;
  const GraphState& gs = graph_->states[static_cast<std::size_t>(state_)];
  float length = gs.clip ? gs.clip->length : 0.0f;
  if (length <= 0.0f) return time_ > 0.0f ? 1.0f : 0.0f;
  return time_ / length;
}

void StateAnimator::SetSpeed(float value) {
  if (!std::isfinite(value) || value < 0.0f) {
    LogError("StateAnimator on '" + GetNode()->GetPath() + "': refused speed " + std::to_string(value) +
             " (a number >= 0 is expected)");
    return;
  }
  speed = value;
}

void StateAnimator::Enter(int state, float time) {
  state_ = state;
  time_ = time;
  // Marks the pose for the next Advance, which then applies it even when speed or dt is 0.
  poseDirty_ = true;
}

bool StateAnimator::TransitionHolds(const GraphTransition& t) const {
  // A negative `after` means no time condition. The conditions must all match, and a transition
  // with neither holds at once.
  if (t.after >= 0.0f && GetNormalizedTime() < t.after) return false;
  for (const GraphCondition& c : t.conditions)
    if ((params_[static_cast<std::size_t>(c.parameter)] != 0) != c.value) return false;
  return true;
}

void StateAnimator::Advance(float dt) {
  Ensure();
  if (state_ < 0) return;
  // Transitions from the current state first, then those from any state.
  const GraphTransition* taken = nullptr;
  // At most one transition is taken per step, judged on the time before advancing. With a 2 s clip
  // at 1.9 s, `after` 1 and dt 0.2, this step sees 0.95 and stays; the next sees 1.05 and leaves.
  for (const GraphTransition& t : graph_->transitions)
    if (t.from == state_ && TransitionHolds(t)) {
      taken = &t;
      break;
    }
  if (!taken)
    for (const GraphTransition& t : graph_->transitions)
      if (t.from < 0 && t.to != state_ && TransitionHolds(t)) {
        taken = &t;
        break;
      }
  if (taken) Enter(taken->to, 0.0f);

  float step = dt * speed * graph_->states[static_cast<std::size_t>(state_)].speed;
  if (step > 0.0f) {
    time_ += step;
    poseDirty_ = true;
  }
  // An unchanged pose is not written again, so while time stands still other code's changes to the
  // nodes stay.
  if (poseDirty_) ApplyPose();
}

void StateAnimator::ApplyPose() {
  poseDirty_ = false;
  const GraphState& gs = graph_->states[static_cast<std::size_t>(state_)];
  // A state without a clip leaves the subtree in whatever pose it had.
  if (!gs.clip) return;
  // Bound on the first pose, when the whole tree below exists.
  ClipBinding& b = bindings_[static_cast<std::size_t>(state_)];
  if (!b.IsBound()) b.Bind(gs.clip, GetNode());
  b.Apply(gs.clip->ClipTime(time_, gs.loop));
}

void StateAnimator::LateUpdate() { Advance(Time::Instance().DeltaTime()); }

}  // namespace eng
