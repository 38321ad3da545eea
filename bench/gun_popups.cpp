// The gun book on the shipped main scene, headless with the host's null devices:
//  - opening it up to the end of its first frame (template copy, fourteen cards
//    bound, details, the equipped sniper's model);
//  - one frame with the book open and the model spinning.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "MainSceneBench.h"
#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "framework/shell/popup/CPopup.h"
#include "game/data/DataManager.h"
#include "game/main/MainComponents.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"

namespace {

struct Book_Bench {
  Book_Bench() {
    bench_support::Prepare_Main_Scene("/tmp/longshot-bench-guns", 540, 960);
    eng::HostOptions o;
    o.headless = true;
    host = eng::Host::Create(world, o);
    world.LoadScene(KDefine::B_SCENE_NAME_MAIN);
    Frames(90);  // past the loading overlay
    main = SubMainSceneManager::instance;
  }
  ~Book_Bench() {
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

void BM_OpenGunBook(benchmark::State& state) {
  Book_Bench bench;
  if (bench.main == nullptr) return state.SkipWithError("no main scene");
  for (auto _ : state) {
    CPopup* book = bench.main->Open_Popup_Gun_Book();
    if (book == nullptr) return state.SkipWithError("no gun book");
    bench.Frame();
    state.PauseTiming();
    book->Close();
    bench.Frames(20);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenGunBook)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_GunBookFrame(benchmark::State& state) {
  Book_Bench bench;
  if (bench.main == nullptr) return state.SkipWithError("no main scene");
  if (bench.main->Open_Popup_Gun_Book() == nullptr) return state.SkipWithError("no gun book");
  bench.Frames(20);
  for (auto _ : state) bench.Frame();
}
BENCHMARK(BM_GunBookFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
