// Frame overhead of the object model and the cost of copying templates.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/core/SceneFile.h"
#include "platform/core/World.h"

namespace {

// Times a world step over a large node tree, and two ways of making a 200-node subtree: building
// it from JSON and copying a live node. Spinner is the small component all three share; its update
// only adds to a float, so the cost measured is mostly the engine's. The JSON route finds Spinner
// by its registered name and carries a value for angle, so registration has to come before the
// first build.
class Spinner : public eng::Component {
 public:
  float angle = 0;
  void VisitFields(eng::FieldVisitor& v) override {
    Component::VisitFields(v);
    v.Field("angle", angle);
  }

 protected:
  void Update() override { angle += 0.5f; }
};

// 5,000 nodes in a shallow tree, 2,000 of them with an updating component.
void BM_FrameOverhead(benchmark::State& state) {
  eng::World world;
  int made = 0;
  for (int r = 0; r < 50; ++r) {
    eng::Node* root = world.CreateNode("root" + std::to_string(r));
    for (int i = 0; i < 99; ++i) root->CreateChild("n");
    // The root and its 99 children, so 50 rounds give 5,000.
    made += 100;
  }
  int withComponent = 0;
  for (eng::Node* root : world.GetActiveScene()->GetRootNodes())
    for (auto& ch : root->Children())
      if (withComponent < 2000) {
        // With 99 children to a root, 2,000 spinners fill twenty roots and take 20 children of one
        // more.
        ch->AddComponent<Spinner>();
        ++withComponent;
      }
  world.Step(1.0f / 30);
  for (auto _ : state) world.Step(1.0f / 30);
  state.counters["nodes"] = made;
  state.counters["updating"] = withComponent;
}
BENCHMARK(BM_FrameOverhead)->Unit(benchmark::kMillisecond);

// Builds a tree of exactly `nodes` nodes, root included; 1 or less gives a bare root. For 200,
// nine full groups of 20 bring the count to 181, and the tenth group gets only 18 items.
nlohmann::json MakeTemplate(int nodes) {
  // A root with 10 groups of 19 children each plus the groups: 200 nodes.
  nlohmann::json root = {{"name", "Root"}, {"children", nlohmann::json::array()}};
  int count = 1;
  for (int g = 0; count < nodes; ++g) {
    nlohmann::json group = {{"name", "Group" + std::to_string(g)}, {"children", nlohmann::json::array()}};
    ++count;
    for (int i = 0; i < 19 && count < nodes; ++i, ++count)
      group["children"].push_back({{"name", "Item" + std::to_string(i)},
                                   {"position", {i, g, 0}},
                                   {"components", {{{"type", "Spinner"}, {"angle", i}}}}});
    // Added only once it is filled, since push_back stores a copy.
    root["children"].push_back(group);
  }
  return root;
}

void BM_InstantiateTemplate200(benchmark::State& state) {
  eng::ComponentRegistry::Register<Spinner>("Spinner");
  eng::World world;
  nlohmann::json tpl = MakeTemplate(200);
  for (auto _ : state) {
    eng::Node* n = eng::BuildNodeTree(world, tpl, nullptr, "bench");
    state.PauseTiming();
    // Destroyed with the clock stopped, so that the world does not grow from one iteration to the
    // next and the teardown is not counted.
    world.DestroyImmediate(n);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

void BM_InstantiateLiveNode200(benchmark::State& state) {
  eng::ComponentRegistry::Register<Spinner>("Spinner");
  eng::World world;
  // The source stays in the world for the whole run, so JSON is read only here, outside the
  // timing.
  eng::Node* source = eng::BuildNodeTree(world, MakeTemplate(200), nullptr, "bench");
  for (auto _ : state) {
    eng::Node* n = world.Instantiate(*source);
    state.PauseTiming();
    world.DestroyImmediate(n);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateLiveNode200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
