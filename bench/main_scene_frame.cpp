// One headless frame of the main scene as the player sees it after start: the
// stage map of 100 stages (5 pages of cells) shown, the refill countdown and
// the play-time ticker running, with every engine system of the host (null
// devices, UI events, the renderer drawing to the null device). The records are
// written to a temporary folder (the ticker saves the player record once a second).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "framework/storage/CDateTime.h"
#include "game/data/DataManager.h"
#include "game/main/MainComponents.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/AppFacts.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Services.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/render/Renderer.h"

namespace {

void BM_MainSceneFrame(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path oDir = fs::temp_directory_path() / ("longshot-bench-main-" + std::to_string(::getpid()));
  fs::create_directories(oDir);
  eng::ResetServices();
  eng::ResetAppFacts();
  eng::AppFacts::Instance().screenWidth = 540;
  eng::AppFacts::Instance().screenHeight = 960;
  eng::AppFacts::Instance().persistentDataPath = oDir.string();
  eng::RegisterEngineComponents();
  RegisterFrameworkComponents();
  RegisterMainComponents();
  CSceneManager::ResetStatics();
  DataManager::Reset();
  DataManager::Get_Data();
  DataManager::Game_Data.life = 3;
  DataManager::Game_Data.life_date_time = CDateTime::ToDateTimeString(eng::Now() + std::chrono::minutes(20));
  for (int i = 1; i <= 12; ++i) DataManager::Game_Data.clear_Datas.push_back(Clear_Data{i, 1 + i % 3, false});
  CSceneManager::IsAwake = CSceneManager::IsInit = CSceneManager::IsSetup = CSceneManager::IsLateSetup = true;
  {
    eng::World world;
    eng::HostOptions o;
    o.headless = true;
    auto host = eng::Host::Create(world, o);
    if (!world.LoadScene(KDefine::B_SCENE_NAME_MAIN)) {
      state.SkipWithError("no main scene");
      return;
    }
    eng::MainLoop loop(world, {});
    for (int i = 0; i < 60; ++i) {  // glyphs and textures made, the map settled
      host->PumpEvents();
      loop.Frame(1.0f / 30.0f);
      host->Present();
    }
    for (auto _ : state) {
      host->PumpEvents();
      loop.Frame(1.0f / 30.0f);
      host->Present();
    }
    state.counters["cells"] = static_cast<double>(SubMainSceneManager::instance->cStageInfos.size());
    state.counters["draw_calls"] = host->GetRenderer().LastFrame().drawCalls;
  }
  eng::ResetServices();
  CSceneManager::ResetStatics();
  DataManager::Reset();
  fs::remove_all(oDir);
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
