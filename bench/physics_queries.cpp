// Ray and sphere queries against a scene of 300 bodies, the way aiming and the
// shotgun use them: rays of length 100 from the camera into the field.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kBodies = 300;
constexpr int kQueries = 10000;

// 300 boxes and spheres (a third of them dynamic, as targets with pieces are)
// scattered 5 to 100 units ahead of the origin, and 10,000 directions within 30
// degrees of +z.
struct Field {
  eng::World world;
  eng::PhysicsWorld physics{world};
  std::vector<glm::vec3> directions;

  explicit Field(bool autoSync) {
    physics.SetAutoSyncTransforms(autoSync);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-30, 30), y(-10, 10), z(5, 100), size(0.5f, 2.0f);
    for (int i = 0; i < kBodies; ++i) {
      eng::Node* n = world.CreateNode("body" + std::to_string(i));
      n->SetPosition({x(rng), y(rng), z(rng)});
      if (i % 2)
        n->AddComponent<eng::BoxCollider>()->SetSize({size(rng), size(rng), size(rng)});
      else
        n->AddComponent<eng::SphereCollider>()->SetRadius(0.5f * size(rng));
      if (i % 3 == 0) n->AddComponent<eng::Rigidbody>()->SetUseGravity(false);
    }
    std::uniform_real_distribution<float> spread(-0.58f, 0.58f);  // tan 30 degrees
    for (int i = 0; i < kQueries; ++i) directions.push_back(glm::normalize(glm::vec3(spread(rng), spread(rng), 1)));
    physics.FixedStep(0.02f);
  }
};

void BM_RaycastAll10k(benchmark::State& state) {
  Field field(state.range(0) != 0);
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const glm::vec3& d : field.directions) hits += field.physics.RaycastAll({0, 0, 0}, d, 100.0f).size();
  }
  state.counters["hits_per_query"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kQueries);
}
BENCHMARK(BM_RaycastAll10k)->Arg(1)->Arg(0)->ArgName("autoSync")->Unit(benchmark::kMillisecond);

void BM_Raycast10k(benchmark::State& state) {
  Field field(true);
  for (auto _ : state) {
    int found = 0;
    for (const glm::vec3& d : field.directions) found += field.physics.Raycast({0, 0, 0}, d, 100.0f).has_value();
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_Raycast10k)->Unit(benchmark::kMillisecond);

void BM_SphereCastAll10k(benchmark::State& state) {
  Field field(true);
  for (auto _ : state) {
    std::size_t hits = 0;
    for (const glm::vec3& d : field.directions) hits += field.physics.SphereCastAll({0, 0, 0}, 0.4f, d, 100.0f).size();
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_SphereCastAll10k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
