/*
 * Turns JSON into a state graph in which names are resolved to indices, and keeps loaded graphs in
 * a cache by path. ParseStateGraph reads parameters, then states, then transitions, because
 * transitions look up both of the others. Bad entries are logged and mostly left out one by one,
 * so a faulty file still gives a usable graph.
 */
#include "platform/anim/StateGraph.h"

#include "platform/anim/AnimDataFile.h"
#include "platform/core/ResourceCache.h"

namespace eng {

namespace {

ResourceCache<StateGraph>& GraphCache() {
  static ResourceCache<StateGraph> cache;
  return cache;
}

// Gives JSON null for an absent key, so an error message can show what was found. Indexing a const
// object with a missing key is undefined in nlohmann::json.
nlohmann::json Member(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nlohmann::json() : *it;
}

void ParseStates(const nlohmann::json& list, const std::string& source, StateGraph& g) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& sj = list[i];
    std::string where = "states[" + std::to_string(i) + "]";
    if (!sj.is_object()) {
      animdata::Bad(source, where, "a state object", sj);
      // Left-out entries shift the later ones: if states[0] is bad, states[1] gets index 0 in the
      // graph. Messages use the position in the file, transitions the index in the graph.
      continue;
    }
    animdata::CheckKeys(source, sj, {"name", "clip", "speed", "loop"}, where + ".");
    GraphState s;
    if (!animdata::ReadText(source, sj, "name", s.name, where + ".") || s.name.empty()) {
      animdata::Bad(source, where + ".name", "a state name", Member(sj, "name"));
      continue;
    }
    // Lookups return the first match, so a second state of the same name could never be reached.
    if (g.FindState(s.name) >= 0) {
      animdata::Error(source, where + ".name: a second state named '" + s.name + "' (left out)");
      continue;
    }
    std::string clipPath;
    if (animdata::ReadText(source, sj, "clip", clipPath, where + ".") && !clipPath.empty())
      s.clip = LoadKeyframeClip(clipPath);
    // The clip's own setting is the starting value, and the state's "loop" key may then override
    // it, so this order matters.
    s.loop = s.clip && s.clip->loop;
    animdata::ReadBool(source, sj, "loop", s.loop, where + ".");
    if (animdata::ReadNumber(source, sj, "speed", s.speed, where + ".") && s.speed < 0.0f) {
      animdata::Bad(source, where + ".speed", "a number >= 0", sj["speed"]);
      // A bad speed costs the state its setting, not its place, so transitions naming it still
      // resolve.
      s.speed = 1.0f;
    }
    g.states.push_back(std::move(s));
  }
}

void ParseTransitions(const nlohmann::json& list, const std::string& source, StateGraph& g) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& tj = list[i];
    std::string where = "transitions[" + std::to_string(i) + "]";
    if (!tj.is_object()) {
      animdata::Bad(source, where, "a transition object", tj);
      continue;
    }
    animdata::CheckKeys(source, tj, {"from", "to", "conditions", "after"}, where + ".");
    GraphTransition t;
    std::string from, to;
    if (!animdata::ReadText(source, tj, "from", from, where + ".") ||
        (from != "*" && (t.from = g.FindState(from)) < 0)) {
      animdata::Bad(source, where + ".from", "a state name or \"*\"", Member(tj, "from"));
      continue;
    }
    if (!animdata::ReadText(source, tj, "to", to, where + ".") || (t.to = g.FindState(to)) < 0) {
      animdata::Bad(source, where + ".to", "a state name", Member(tj, "to"));
      continue;
    }
    if (animdata::ReadNumber(source, tj, "after", t.after, where + ".") && t.after < 0.0f) {
      animdata::Bad(source, where + ".after", "a normalized time >= 0", tj["after"]);
      // Left out rather than kept, because the animator takes a negative `after` as no time
      // condition and would leave the state too early.
      continue;
    }
    // One bad condition drops the whole transition. Dropping just the condition would let the
    // transition fire more easily than written. The loop stops at the first bad one, so later ones
    // are not logged.
    bool ok = true;
    if (auto c = tj.find("conditions"); c != tj.end()) {
      if (!c->is_object()) {
        animdata::Bad(source, where + ".conditions", "{ \"parameter\": true or false, ... }", *c);
        ok = false;
      } else {
        for (auto it = c->begin(); it != c->end() && ok; ++it) {
          int p = g.FindParameter(it.key());
          if (p < 0) {
            animdata::Error(source, where + ".conditions." + it.key() + ": no such parameter (transition left out)");
            ok = false;
          } else if (!it->is_boolean()) {
            animdata::Bad(source, where + ".conditions." + it.key(), "true or false", *it);
            ok = false;
          } else {
            t.conditions.push_back({p, it->get<bool>()});
          }
        }
      }
    }
    // File order is kept and acts as priority, since the animator takes the first transition that
    // holds.
    if (ok) g.transitions.push_back(std::move(t));
  }
}

}  // namespace

// An exact, case-sensitive search in list order, with -1 for no match. Callers test for that
// before using the result as an index.
int StateGraph::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int StateGraph::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameterNames.size(); ++i)
    if (parameterNames[i] == name) return static_cast<int>(i);
  return -1;
}

// Never returns null: with unusable data the graph simply has no states, which the animator checks
// before entering one.
std::shared_ptr<StateGraph> ParseStateGraph(const nlohmann::json& data, const std::string& source) {
  auto g = std::make_shared<StateGraph>();
  g->source = source;
  if (!data.is_object()) {
    animdata::Bad(source, "(top)", "an object", data);
    return g;
  }
  animdata::CheckKeys(source, data, {"parameters", "defaultState", "states", "transitions"});
  if (auto p = data.find("parameters"); p != data.end()) {
    if (!p->is_object()) {
      animdata::Bad(source, "parameters", "{ \"name\": true or false, ... }", *p);
    } else {
      // nlohmann::json walks object keys in sorted order, so {"run": false, "jump": true} gives
      // jump index 0 and run index 1. The two lists must grow together, as one index serves both.
      for (auto it = p->begin(); it != p->end(); ++it) {
        if (!it->is_boolean()) {
          animdata::Bad(source, "parameters." + it.key(), "true or false (parameter left out)", *it);
          continue;
        }
        g->parameterNames.push_back(it.key());
        g->parameterDefaults.push_back(it->get<bool>());
      }
    }
  }
  auto states = data.find("states");
  if (states == data.end() || !states->is_array()) animdata::Bad(source, "states", "a list of states", Member(data, "states"));
  else ParseStates(*states, source, *g);
  if (g->states.empty()) animdata::Error(source, "no usable state (the animator holds still)");
  std::string def;
  if (animdata::ReadText(source, data, "defaultState", def)) {
    // Needs the parsed states, so it cannot move above them. A name that belongs to a left-out
    // state counts as unknown.
    int i = g->FindState(def);
    if (i >= 0) g->defaultState = i;
    else animdata::Error(source, "defaultState: no state named '" + def + "' (the first state is used)");
  }
  if (auto t = data.find("transitions"); t != data.end()) {
    if (!t->is_array()) animdata::Bad(source, "transitions", "a list of transitions", *t);
    else ParseTransitions(*t, source, *g);
  }
  return g;
}

// Null when the file gives no object to parse. The result is const because animators using the
// same path may share it.
std::shared_ptr<const StateGraph> LoadStateGraph(const std::string& resourcePath) {
  return GraphCache().Get(resourcePath, [](const std::string& path) -> std::shared_ptr<const StateGraph> {
    auto data = animdata::LoadObject(path, "state graph");
    if (!data) return nullptr;
    return ParseStateGraph(*data, path);
  });
}

// Animators hold their own shared pointer, so a graph in use outlives the clearing.
void ClearStateGraphCache() { GraphCache().Clear(); }

}  // namespace eng
