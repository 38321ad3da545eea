// One headless frame of the whole engine as the game runs it: the host's null
// devices, physics, the UI event system, animation, audio and the renderer
// (drawing to the null device), over the rendered demo scene and the printing
// headless demo. Each iteration is what the main loop does per frame: read
// events and run the frame hooks, step the world, present.
#include <benchmark/benchmark.h>

#include "platform/core/AppFacts.h"
#include "platform/core/MainLoop.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/render/Renderer.h"

// The scene builders of the game executable, compiled in so that the benchmark
// runs exactly the scenes `longshot --headless --scene ...` opens.
#include "app/game/DemoScenes.cpp"

namespace {

void RunScene(benchmark::State& state, const char* scene) {
  eng::ResetAppFacts();
  eng::AppFacts::Instance().screenWidth = 540;
  eng::AppFacts::Instance().screenHeight = 960;
  eng::World world;
  eng::HostOptions o;
  o.headless = true;
  auto host = eng::Host::Create(world, o);
  app::RegisterDemoScenes(world);
  if (!world.LoadScene(scene)) {
    state.SkipWithError("no scene");
    return;
  }
  eng::MainLoop loop(world, {});
  for (int i = 0; i < 30; ++i) {  // meshes, glyphs and textures made
    host->PumpEvents();
    loop.Frame(1.0f / 30.0f);
    host->Present();
  }
  for (auto _ : state) {
    host->PumpEvents();
    loop.Frame(1.0f / 30.0f);
    host->Present();
  }
  state.counters["draw_calls"] = host->GetRenderer().LastFrame().drawCalls;
}

void BM_HeadlessFrameDemo(benchmark::State& state) { RunScene(state, "Demo"); }
BENCHMARK(BM_HeadlessFrameDemo)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameRenderSmoke(benchmark::State& state) { RunScene(state, "RenderSmoke"); }
BENCHMARK(BM_HeadlessFrameRenderSmoke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
