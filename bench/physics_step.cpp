// One fixed step of 200 dynamic chunks (a few shattered bottles) resting and
// colliding on a floor: the whole FixedStep (transform sync, Bullet's step, pose
// write-back, contact tracking and event delivery).
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kChunks = 200;
constexpr float kStep = 0.02f;

class CountContacts : public eng::Component, public eng::CollisionHandler {
 public:
  int contacts = 0;
  void OnCollisionEnter(const eng::Collision& c) override { contacts += static_cast<int>(c.contacts.size()); }
  void OnCollisionStay(const eng::Collision& c) override { contacts += static_cast<int>(c.contacts.size()); }
};

enum Shape { kHull = 0, kBox = 1 };

// 20 shattered bottles of 10 chunks each, scattered over 8 x 6 units of floor,
// dropped from bottle height and settled for `settleSteps`. With sleeping off
// they never come to rest, the dearest case.
struct Heap {
  eng::World world;
  eng::PhysicsWorld physics;

  Heap(Shape shape, bool handlers, bool sleeping, int settleSteps) : physics(world, Settings(sleeping)) {
    eng::Node* floor = world.CreateNode("floor");
    floor->SetPosition({0, -0.5f, 0});
    floor->AddComponent<eng::BoxCollider>()->SetSize({20, 1, 20});
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(-1, 1), size(0.08f, 0.2f);
    for (int i = 0; i < kChunks; ++i) {
      eng::Node* n = world.CreateNode("chunk" + std::to_string(i));
      int bottle = i / 10;
      glm::vec3 at(-4.0f + 2.0f * static_cast<float>(bottle % 5), 0, -3.0f + 2.0f * static_cast<float>(bottle / 5));
      n->SetPosition(at + glm::vec3(0.15f * unit(rng), 0.3f + 0.15f * static_cast<float>(i % 10), 0.15f * unit(rng)));
      n->SetEulerAngles({180 * unit(rng), 180 * unit(rng), 0});
      if (shape == kHull) {
        std::vector<glm::vec3> points;
        float s = size(rng);
        for (int p = 0; p < 10; ++p) points.push_back({s * unit(rng), 0.6f * s * unit(rng), s * unit(rng)});
        auto* hull = n->AddComponent<eng::MeshCollider>();
        hull->SetConvex(true);
        hull->SetMesh(points, {});
      } else {
        n->AddComponent<eng::BoxCollider>()->SetSize({size(rng), 0.5f * size(rng), size(rng)});
      }
      n->AddComponent<eng::Rigidbody>()->SetMass(0.1f);
      if (handlers) n->AddComponent<CountContacts>();
    }
    for (int i = 0; i < settleSteps; ++i) physics.FixedStep(kStep);
  }

  static eng::PhysicsSettings Settings(bool sleeping) {
    eng::PhysicsSettings s;
    if (!sleeping) s.sleepLinearVelocity = s.sleepAngularVelocity = 0.0f;
    return s;
  }
};

// Chunks that have come to rest (5 s after the drop); with sleeping on (the
// engine's default) most of them sleep.
void BM_FixedStep200ChunksResting(benchmark::State& state) {
  Heap heap(static_cast<Shape>(state.range(0)), state.range(1) != 0, state.range(2) != 0, 250);
  for (auto _ : state) heap.physics.FixedStep(kStep);
}
BENCHMARK(BM_FixedStep200ChunksResting)
    ->ArgsProduct({{kHull, kBox}, {0, 1}, {1, 0}})
    ->ArgNames({"box", "handlers", "sleeping"})
    ->Unit(benchmark::kMicrosecond);

// The first two seconds after the drop: chunks falling, hitting and piling up
// (hulls, handlers on, sleeping on). Time per 100 steps.
void BM_FixedStep200ChunksFalling(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto heap = std::make_unique<Heap>(kHull, true, true, 0);
    state.ResumeTiming();
    for (int i = 0; i < 100; ++i) heap->physics.FixedStep(kStep);
    state.PauseTiming();
    heap.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FixedStep200ChunksFalling)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
