// The shots' physics queries against a full map, and the step of a heap of
// chunks: the sniper's ray (RaycastAll, 100 units) and the shotgun's sweep (a
// sphere of radius 0.4) from the firing position into map_0 with 30 shipped
// targets on it; one physics step with 200 live chunks of crushed bottles.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/shell/base/FrameworkComponents.h"
#include "game/main/MainComponents.h"
#include "game/play/destruction.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

void Setup() {
  static bool s_bDone = false;
  if (s_bDone) return;
  eng::RegisterEngineComponents();
  RegisterFrameworkComponents();
  RegisterMainComponents();
  eng::AppFacts::Instance().assetsPath = LONGSHOT_ASSETS_DIR;
  s_bDone = true;
}

eng::Node* Place(eng::World& a_oWorld, const std::string& a_oPath, const glm::vec3& a_stAt) {
  eng::Node* pNode = eng::InstantiateTemplate(a_oWorld, a_oPath);
  if (pNode == nullptr) return nullptr;
  pNode->SetPosition(a_stAt);
  pNode->SetLocalScale(glm::vec3(2.0f));
  pNode->SetActive(true);
  return pNode;
}

// map_0 with 30 targets: every shipped kind in turn, spread over the field the
// spawn points cover; 1,000 aim directions within the view's 25 degrees.
struct Range {
  eng::World world;
  eng::PhysicsWorld physics{world};
  std::vector<glm::vec3> directions;

  Range() {
    Setup();
    eng::Node* pMap = eng::InstantiateTemplate(world, "Prefabs/Map/map_0");
    if (pMap != nullptr) pMap->SetActive(true);
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> x(-5.0f, 5.0f), z(7.0f, 16.0f), aim(-0.47f, 0.47f);  // tan 25 degrees
    for (int i = 0; i < 30; ++i) {
      char key[48];
      std::snprintf(key, sizeof(key), "Prefabs/Target/obj_%03d", i % 16);
      Place(world, key, glm::vec3(x(rng), -2.0f, z(rng)));
    }
    for (int i = 0; i < 1000; ++i) directions.push_back(glm::normalize(glm::vec3(aim(rng), aim(rng) * 0.6f, 1.0f)));
    physics.FixedStep(0.02f);
  }
};

void BM_SniperRayFullMap(benchmark::State& state) {
  Range range;
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    hits += range.physics.RaycastAll(glm::vec3(0.0f), range.directions[i++ % range.directions.size()], 100.0f).size();
  }
  state.counters["hits_per_shot"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SniperRayFullMap)->Unit(benchmark::kMicrosecond);

void BM_ShotgunSweepFullMap(benchmark::State& state) {
  Range range;
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    hits += range.physics.SphereCastAll(glm::vec3(0.0f), 0.4f, range.directions[i++ % range.directions.size()], 100.0f)
                .size();
  }
  state.counters["hits_per_shot"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShotgunSweepFullMap)->Unit(benchmark::kMicrosecond);

// 50 shipped bottles on their tables, crushed: 200 chunks flying, bouncing
// and settling on the tables and the ground; one fixed step of 0.02 s, over
// the first two seconds after the crush (then the heap is rebuilt).
void BM_Chunks200Step(benchmark::State& state) {
  Setup();
  eng::LogCapture quiet;  // the crush sound has no device here
  auto build = [](eng::World& world) {
    std::vector<destruction*> bottles;
    for (int i = 0; i < 50; ++i) {
      eng::Node* pTarget = Place(world, "Prefabs/Target/obj_006",
                                 glm::vec3(-12.0f + 3.0f * static_cast<float>(i % 9), -2.0f, 6.0f + 3.0f * static_cast<float>(i / 9)));
      if (pTarget != nullptr)
        if (destruction* pCrush = pTarget->GetComponentInChildren<destruction>()) bottles.push_back(pCrush);
    }
    return bottles;
  };
  std::size_t chunks = 0;
  while (state.KeepRunning()) {
    state.PauseTiming();
    auto world = std::make_unique<eng::World>();
    auto physics = std::make_unique<eng::PhysicsWorld>(*world);
    eng::Node* pMap = eng::InstantiateTemplate(*world, "Prefabs/Map/map_0");
    if (pMap != nullptr) pMap->SetActive(true);
    std::vector<destruction*> bottles = build(*world);
    physics->FixedStep(0.02f);
    chunks = 0;
    for (destruction* pCrush : bottles) {
      pCrush->Crushing();
      chunks += pCrush->Chunks.size();
    }
    state.ResumeTiming();
    for (int step = 0; step < 100; ++step) physics->FixedStep(0.02f);
    state.PauseTiming();
    physics.reset();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["chunks"] = static_cast<double>(chunks);
  state.counters["us_per_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Chunks200Step)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
