// Stage play on the shipped main scene, headless with the host's null devices:
//  - one frame of a play in progress (map and 10 targets placed, the camera
//    gliding from the map's start_pos: the glide is restarted when it ends);
//  - Start_Game up to the end of the first frame of the game panel (stage
//    data, gun slots, player model, panel switch, map and targets laid out).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "MainSceneBench.h"
#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "game/data/DataManager.h"
#include "game/main/MainComponents.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Services.h"
#include "platform/core/Tween.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/render/Renderer.h"

namespace {

// Stage 1 with ten targets of every kind on map 0.
void Use_Ten_Target_Stage() {
  Stage_Datas list = DataManager::Stage_Date;
  Stage_Data stage = list.datas.at(0).DeepCopy();
  stage.spawn = Spawn_List{};
  for (int i = 0; i < 10; ++i) stage.spawn.push_back({i % 12, i, false});
  list.datas.at(0) = stage;
  DataManager::Set_Stage_Date(list);
}

struct Play_Bench {
  Play_Bench() {
    bench_support::Prepare_Main_Scene("/tmp/longshot-bench-play", 540, 960);
    eng::HostOptions o;
    o.headless = true;
    host = eng::Host::Create(world, o);
    world.LoadScene(KDefine::B_SCENE_NAME_MAIN);
    Frames(30);
    Use_Ten_Target_Stage();  // after the scene, which may read the records itself
    main = SubMainSceneManager::instance;
  }
  ~Play_Bench() {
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

  eng::World world;
  std::unique_ptr<eng::Host> host;
  eng::MainLoop loop{world, {}};
  SubMainSceneManager* main = nullptr;
};

void BM_PlayFrameGliding(benchmark::State& state) {
  Play_Bench bench;
  if (bench.main == nullptr) return state.SkipWithError("no main scene");
  bench.main->Start_Game(1);
  bench.Frames(70);  // overlay closed, glide under way
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 50 == 0) {
      // Back to start_pos and glide again, so every timed frame glides.
      bench.main->Set_Stage();
      bench.main->Move_Camera();
    }
    bench.Frame();
  }
  state.counters["targets"] = static_cast<double>(bench.main->spawns.size());
  state.counters["draw_calls"] = bench.host->GetRenderer().LastFrame().drawCalls;
}
BENCHMARK(BM_PlayFrameGliding)->Unit(benchmark::kMicrosecond);

void BM_StartGameToFirstFrame(benchmark::State& state) {
  Play_Bench bench;
  if (bench.main == nullptr) return state.SkipWithError("no main scene");
  for (auto _ : state) {
    state.PauseTiming();
    bench.main->Back_Main();
    bench.Frames(3);
    state.ResumeTiming();
    bench.main->Start_Game(1);
    bench.Frame();
  }
}
BENCHMARK(BM_StartGameToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
