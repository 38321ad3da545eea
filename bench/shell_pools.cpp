// Spawning from and despawning into a warm object pool: the scene manager's
// SpawnObj / DespawnObj and the pool alone. The template is a small prop: a root
// with a component and eight children, two of them with components of their own.
#include <benchmark/benchmark.h>

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/resource/CScenePool.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"

namespace {

class Prop : public eng::Component {
 public:
  int enables = 0;

 protected:
  void OnEnable() override { ++enables; }
};

class BenchSceneManager : public CSceneManager {
 public:
  std::string SceneName() const override { return "Untitled"; }
};

eng::Node* MakeTemplate(eng::World& world) {
  if (!eng::ComponentRegistry::Has("Prop")) eng::ComponentRegistry::Register<Prop>("Prop");
  eng::Node* root = world.CreateNode("Prop");
  root->AddComponent<Prop>();
  for (int i = 0; i < 8; ++i) {
    eng::Node* child = root->CreateChild("Part" + std::to_string(i));
    if (i < 2) child->AddComponent<Prop>();
  }
  root->SetActive(false);
  return root;
}

// One spawn and one despawn per iteration, the pool warm (its copies made).
void BM_SceneSpawnDespawn(benchmark::State& state) {
  eng::World world;
  CSceneManager::ResetStatics();
  CSceneManager::IsAwake = true;
  RegisterResourceComponents();
  eng::Node* objs = world.CreateNode("Objs");
  auto* manager = world.CreateNode("SceneManager")->AddComponent<BenchSceneManager>();
  manager->AddObjPool("Prop", MakeTemplate(world), objs);
  const glm::vec3 scale(1.0f), angle(0.0f, 90.0f, 0.0f), pos(1.0f, 2.0f, 3.0f);
  for (auto _ : state) {
    eng::Node* node = manager->SpawnObj("Prop", "Prop", scale, angle, pos);
    benchmark::DoNotOptimize(node);
    manager->DespawnObj("Prop", node);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  eng::ResetServices();
  CSceneManager::ResetStatics();
}
BENCHMARK(BM_SceneSpawnDespawn)->Unit(benchmark::kMicrosecond);

// The same on the pool alone, with 20 copies in use while one more comes and goes.
void BM_PoolSpawnDespawnWithActive(benchmark::State& state) {
  eng::World world;
  eng::Node* objs = world.CreateNode("Objs");
  ObjectPool pool(MakeTemplate(world), objs, 30);
  for (int i = 0; i < 20; ++i) pool.Spawn("Busy");
  for (auto _ : state) {
    eng::Node* node = pool.Spawn("Prop", glm::vec3(1.0f));
    benchmark::DoNotOptimize(node);
    pool.Despawn(node);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PoolSpawnDespawnWithActive)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
