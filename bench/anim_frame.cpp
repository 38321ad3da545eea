// Per-frame cost of the anim module: 200 models run by state animators (the
// sample gun graph: three states, clips on two child nodes) and 50 path movers.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/anim/PathMover.h"
#include "platform/anim/StateAnimator.h"
#include "platform/core/AppFacts.h"
#include "platform/core/World.h"

namespace {

// Times one world step of 1/30 s over many animated models and path movers, once playing and once
// with speeds at zero. Build fills the world and returns plain pointers to the components it
// added, which the benchmark uses to set speeds before the first step and to report counts. The
// struct frees nothing, and its pointers are good only while that world lives.
struct AnimScene {
  std::vector<eng::StateAnimator*> animators;
  std::vector<eng::PathMover*> movers;
};

AnimScene Build(eng::World& world) {
  AnimScene s;
  for (int i = 0; i < 200; ++i) {
    eng::Node* model = world.CreateNode("Gunner" + std::to_string(i));
    // Twenty to a row: the integer division i / 20 gives the row, so model 45 stands at x 5, z 2.
    model->SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
    eng::Node* pivot = model->CreateChild("Pivot");
    pivot->CreateChild("Barrel");
    pivot->CreateChild("Flash");
    auto* a = model->AddComponent<eng::StateAnimator>();
    a->SetGraph("Anims/Sample/GunGraph");
    // Spread over the cycle so every state is in play.
    const char* states[] = {"Rest", "Raise", "Fire"};
    // Model 10, for example, starts in Raise at 3/7.
    a->Play(states[i % 3], static_cast<float>(i % 7) / 7.0f);
    s.animators.push_back(a);
  }
  for (int i = 0; i < 50; ++i) {
    eng::Node* n = world.CreateNode("Mover" + std::to_string(i));
    auto* m = n->AddComponent<eng::PathMover>();
    // Mover 9, for example, gets pingPong, speed 5 and faceDirection set.
    m->mode = i % 2 ? "pingPong" : "loop";
    m->speed = 1.0f + static_cast<float>(i % 5);
    m->faceDirection = i % 3 == 0;
    m->SetWaypoints({{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 1, 3}});
    s.movers.push_back(m);
  }
  return s;
}

void BM_AnimFrame(benchmark::State& state) {
  eng::InitAppFacts();
  eng::World world;
  AnimScene s = Build(world);
  bool frozen = state.range(0) != 0;
  for (auto* a : s.animators) a->SetSpeed(frozen ? 0.0f : 1.0f);
  for (auto* m : s.movers) m->speed = frozen ? 0.0f : m->baseSpeed;
  // This step is untimed, so work done only on the first step stays out of the result.
  world.Step(1.0f / 30);
  for (auto _ : state) world.Step(1.0f / 30);
  state.counters["animators"] = static_cast<double>(s.animators.size());
  state.counters["movers"] = static_cast<double>(s.movers.size());
  state.SetLabel(frozen ? "frozen (speed 0)" : "playing");
}
BENCHMARK(BM_AnimFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
