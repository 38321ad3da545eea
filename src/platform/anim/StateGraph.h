#pragma once
// State graphs: the data a StateAnimator runs. Boolean parameters, states that
// each play a key-frame clip at a speed, and transitions between states on
// conditions over the parameters. A graph is a data file loaded by resource path
// ("Anims/Rifle/RifleGraph", JSON under assets/), cached and immutable once
// loaded; each animator keeps its own parameter values and current state.
//
//   { "parameters": { "Aim": false, "Reload": false },   // name: starting value
//     "defaultState": "Idle",                              // optional, default the first state
//     "states": [ { "name": "Idle", "clip": "Anims/Rifle/Idle",   // clip optional: an empty state
//                   "speed": 1,                                    // optional, default 1
//                   "loop": true } ],                              // optional, default the clip's
//     "transitions": [ { "from": "Idle",          // a state, or "*" for any other state
//                        "to": "Aim In",
//                        "conditions": { "Aim": true },   // every parameter must have that value
//                        "after": 1.0 } ] }               // optional: not before this normalized time
//
// Transitions are checked in file order, those from the current state before
// those from "*"; the first that holds switches at once (no blending), and the
// new state starts at time 0. A "*" transition never leaves a state for itself.
//
// Bad data is logged naming the file and the key; the broken part is left out
// (a transition to an unknown state, a condition on an unknown parameter), the
// rest of the graph runs. A missing file gives no graph (null). Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/KeyframeClip.h"

namespace eng {

struct GraphState {
  std::string name;
  std::shared_ptr<const KeyframeClip> clip;  // null: an empty state of length 0
  float speed = 1.0f;
  bool loop = false;
};

struct GraphCondition {
  int parameter = 0;
  bool value = true;
};

struct GraphTransition {
  int from = -1;  // -1: any state
  int to = 0;
  std::vector<GraphCondition> conditions;
  float after = -1.0f;  // < 0: none
};

struct StateGraph {
  std::string source;
  std::vector<std::string> parameterNames;
  std::vector<bool> parameterDefaults;
  std::vector<GraphState> states;
  std::vector<GraphTransition> transitions;
  int defaultState = 0;

  // Index, or -1.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
};

// Cached by resource path; null (logged once) when the file is missing or broken.
std::shared_ptr<const StateGraph> LoadStateGraph(const std::string& resourcePath);
// The graph described by `data`; `source` names it in messages. Clips are loaded
// by their resource paths.
std::shared_ptr<StateGraph> ParseStateGraph(const nlohmann::json& data, const std::string& source);
void ClearStateGraphCache();

}  // namespace eng
