#pragma once
// Runs a state graph (StateGraph.h) on its node: keeps the graph's boolean
// parameters, the current state and its time, follows the transitions and puts
// the node's subtree in the current state's clip pose.
//
// Time: each frame (LateUpdate, so parameters and Play calls made in any Update
// of the frame act on that frame's pose) the animator first takes the first
// transition that holds, then advances the state's time by the frame's game time
// x `speed` x the state's speed. The normalized time is time / clip length and is
// not wrapped: a looping state reads 2.5 half-way through its third lap, and a
// state that plays once reads 1 and more once it has ended, while its pose holds
// the last frame until a transition leaves it. An empty state (no clip) reads 1
// as soon as it has advanced. A speed of 0 freezes the time, so "after" times wait;
// transitions on parameters still happen.
//
// A missing graph file is logged when the animator wakes; it then holds still
// and reads an empty state name, as one without a graph does (code may add the
// component and call SetGraph afterwards). Unknown parameter and state names are logged
// (once per name) and change nothing. Main thread only.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/KeyframeClip.h"
#include "platform/anim/StateGraph.h"
#include "platform/core/Component.h"

namespace eng {

class StateAnimator : public Component {
 public:
  std::string graph;    // resource path of the state graph
  float speed = 1.0f;   // >= 0; multiplies every state's speed

  void VisitFields(FieldVisitor& v) override;

  // Loads `resourcePath` and starts its default state (parameters at their defaults).
  void SetGraph(const std::string& resourcePath);
  const StateGraph* GetGraph() const {
    Ensure();
    return graph_.get();
  }

  // False (logged once per name) when the graph has no such parameter.
  bool SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Switches to `state` at `normalizedTime` (0: from its start), even when it is
  // the current state. False (logged) for an unknown state.
  bool Play(std::string_view state, float normalizedTime = 0.0f);

  // "" when there is no state.
  const std::string& GetCurrentStateName() const;
  bool IsInState(std::string_view state) const { return GetCurrentStateName() == state; }
  float GetStateTime() const { return time_; }
  float GetNormalizedTime() const;

  // Negative or non-finite speeds are refused (logged).
  void SetSpeed(float value);
  float GetSpeed() const { return speed; }

  // One step of `dt` game seconds: transition, advance, pose (LateUpdate calls it).
  void Advance(float dt);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Ensure() const;
  void Enter(int state, float time);
  bool TransitionHolds(const GraphTransition& t) const;
  void ApplyPose();
  void Report(const std::string& what) const;

  std::shared_ptr<const StateGraph> graph_;
  std::string loadedPath_;
  bool loaded_ = false;
  std::vector<char> params_;
  std::vector<ClipBinding> bindings_;  // per state, bound on first entry
  int state_ = -1;
  float time_ = 0.0f;
  bool poseDirty_ = true;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace eng
