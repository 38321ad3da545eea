// One play frame while a sniper shot resolves, headless with the host's null
// devices, on the shipped main scene: 30 targets placed on map 0, 50 bottles
// crushed (200 live chunks flying and settling), a bullet in flight with the
// bullet camera following it. Bullets that time out are replaced and the
// crushed heap is rebuilt before its chunks are removed, so every timed frame
// carries the full load.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "MainSceneBench.h"
#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "framework/shell/resource/CResManager.h"
#include "game/data/DataManager.h"
#include "game/main/MainComponents.h"
#include "game/main/SubMainSceneManager.h"
#include "game/play/CBullet.h"
#include "game/play/Game_Play.h"
#include "game/play/destruction.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Node.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace {

void Use_Thirty_Target_Stage() {
  Stage_Datas list = DataManager::Stage_Date;
  Stage_Data stage = list.datas.at(0).DeepCopy();
  stage.spawn = Spawn_List{};
  for (int i = 0; i < 30; ++i) stage.spawn.push_back({i % 17, i % 12, false});
  list.datas.at(0) = stage;
  DataManager::Set_Stage_Date(list);
}

struct Shot_Bench {
  Shot_Bench() {
    bench_support::Prepare_Main_Scene("/tmp/longshot-bench-shot", 540, 960);
    eng::HostOptions o;
    o.headless = true;
    host = eng::Host::Create(world, o);
    world.LoadScene(KDefine::B_SCENE_NAME_MAIN);
    Frames(30);
    Use_Thirty_Target_Stage();
    main = SubMainSceneManager::instance;
  }
  ~Shot_Bench() {
    eng::ResetServices();
    CSceneManager::ResetStatics();
  }
  void Frame() {
    host->PumpEvents();
    loop.Frame(1.0f / 30.0f);
    host->Present();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // 50 bottles on their tables behind the targets, crushed at once.
  std::size_t Crush_Heap() {
    for (auto& oTable : heap)
      if (eng::Node* pNode = oTable.Get()) world.Destroy(pNode);
    heap.clear();
    auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>("Prefabs/Target/obj_006");
    std::vector<destruction*> oBottles;
    for (int i = 0; i < 50; ++i) {
      eng::Node* pTable = oTemplate->Instantiate(world, CSceneManager::ObjRoot(), false);
      pTable->SetLocalPosition({-12.0f + 3.0f * static_cast<float>(i % 9), -2.0f, 16.0f + 3.0f * static_cast<float>(i / 9)});
      pTable->SetActive(true);
      heap.emplace_back(pTable);
      if (destruction* pCrush = pTable->GetComponentInChildren<destruction>()) oBottles.push_back(pCrush);
    }
    Frames(1);
    std::size_t nChunks = 0;
    for (destruction* pCrush : oBottles) {
      pCrush->Crushing();
      nChunks += pCrush->Chunks.size();
    }
    return nChunks;
  }
  // A bullet into the sky, followed by the bullet camera.
  void Fire() {
    auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>("Prefabs/Play/Bullet");
    eng::Node* pBullet = oTemplate->Instantiate(world, CSceneManager::ObjRoot(), false);
    pBullet->SetPosition(glm::vec3(0.0f));
    pBullet->SetEulerAngles({-20.0f, 0.0f, 0.0f});
    pBullet->SetActive(true);
    if (auto* pBody = pBullet->GetComponent<eng::Rigidbody>()) pBody->SetVelocity(pBullet->Forward() * 38.0f * Game_Play::Play_Scale());
    main->Set_Target(pBullet);
    bullet = eng::Handle<eng::Node>(pBullet);
  }

  eng::World world;
  std::unique_ptr<eng::Host> host;
  eng::MainLoop loop{world, {}};
  SubMainSceneManager* main = nullptr;
  std::vector<eng::Handle<eng::Node>> heap;
  eng::Handle<eng::Node> bullet;
};

void BM_PlayFrameBulletInFlight(benchmark::State& state) {
  Shot_Bench bench;
  if (bench.main == nullptr) return state.SkipWithError("no main scene");
  eng::LogCapture quiet;
  bench.main->Start_Game(1);
  bench.Frames(150);  // overlay closed, glide ended: in play
  bench.main->m_stage_score = 1e6f;  // the shots' end checks go on to the next shot
  std::size_t nChunks = bench.Crush_Heap();
  int frames = 0;
  for (auto _ : state) {
    if (!bench.bullet || bench.bullet->IsDestroyRequested()) {
      state.PauseTiming();
      bench.Fire();
      state.ResumeTiming();
    }
    if (++frames % 200 == 0) {  // before the chunks' removal at 10 s
      state.PauseTiming();
      nChunks = bench.Crush_Heap();
      state.ResumeTiming();
    }
    bench.Frame();
  }
  state.counters["targets"] = static_cast<double>(bench.main->spawns.size());
  state.counters["chunks"] = static_cast<double>(nChunks);
}
BENCHMARK(BM_PlayFrameBulletInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
