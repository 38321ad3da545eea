// Frame cost of the renderer: the sample stress scene (300 lit objects under a
// full-screen UI) drawn with OpenGL at 720 x 1280, waiting for each frame to be
// finished, and the same frame on the null device (the CPU side alone); plus a
// UI of 400 elements with its draw calls. Run with LP_NUM_THREADS=2 to see the
// two-core figure. Without a display the offscreen driver is used.
#include <benchmark/benchmark.h>

#include "platform/core/AppFacts.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/DesktopBackend.h"
#include "platform/render/GlGraphicsDevice.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The scene builders of the game executable, compiled in so that the benchmark
// draws exactly the scene `longshot --scene DemoStress --bench-frames` shows.
#include "app/game/DemoScenes.cpp"

namespace {

void StepFrames(eng::World& world, eng::GraphicsDevice& device, benchmark::State& state, eng::Renderer& renderer) {
  for (auto _ : state) {
    eng::Time::Instance().Advance(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    device.Finish();
  }
  state.counters["draw_calls"] = renderer.LastFrame().drawCalls;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_StressSceneGl(benchmark::State& state) {
  eng::WindowOptions wo;
  wo.width = 720;
  wo.height = 1280;
  wo.hidden = true;
  auto window = eng::Window::Create(wo);
  if (!window) {
    state.SkipWithError("no window");
    return;
  }
  auto device = eng::CreateGlGraphicsDevice();
  eng::AppFacts::Instance().screenWidth = 720;
  eng::AppFacts::Instance().screenHeight = 1280;
  {
    eng::World world;
    eng::RegisterCoreComponents();
    eng::RegisterBackendComponents();
    app::RegisterDemoScenes(world);
    eng::Renderer renderer(*device);
    eng::UiRenderer ui(renderer);
    world.AddSystem(&renderer);
    world.LoadScene("DemoStress");
    for (int i = 0; i < 5; ++i) world.Step(1.0f / 60.0f);  // shaders and glyphs made
    StepFrames(world, *device, state, renderer);
    world.RemoveSystem(&renderer);
    ui.Release();
    renderer.ReleaseAll();
  }
  device.reset();
}
BENCHMARK(BM_StressSceneGl)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_StressSceneCpuOnly(benchmark::State& state) {
  auto device = eng::CreateNullGraphicsDevice();
  eng::AppFacts::Instance().screenWidth = 720;
  eng::AppFacts::Instance().screenHeight = 1280;
  eng::World world;
  eng::RegisterCoreComponents();
  eng::RegisterBackendComponents();
  app::RegisterDemoScenes(world);
  {
    eng::Renderer renderer(*device);
    eng::UiRenderer ui(renderer);
    world.AddSystem(&renderer);
    world.LoadScene("DemoStress");
    for (int i = 0; i < 5; ++i) world.Step(1.0f / 60.0f);
    StepFrames(world, *device, state, renderer);
    world.RemoveSystem(&renderer);
  }
}
BENCHMARK(BM_StressSceneCpuOnly)->Unit(benchmark::kMillisecond);

// 200 images (four sprites, some sliced) and 200 changing texts.
void BM_Ui400Elements(benchmark::State& state) {
  bool gl = state.range(0) != 0;
  std::unique_ptr<eng::Window> window;
  if (gl) {
    eng::WindowOptions wo;
    wo.width = 720;
    wo.height = 1280;
    wo.hidden = true;
    window = eng::Window::Create(wo);
    if (!window) {
      state.SkipWithError("no window");
      return;
    }
  }
  auto device = gl ? eng::CreateGlGraphicsDevice() : eng::CreateNullGraphicsDevice();
  eng::AppFacts::Instance().screenWidth = 720;
  eng::AppFacts::Instance().screenHeight = 1280;
  eng::InstallUiSpriteInfoProvider();
  {
    eng::World world;
    eng::Renderer renderer(*device);
    eng::UiRenderer ui(renderer);
    world.AddSystem(&renderer);
    eng::Node* canvas = world.CreateNode("Canvas");
    eng::RectTransform::Of(canvas);
    canvas->AddComponent<eng::Canvas>();
    const char* sprites[] = {"Sprites/UI/Button", "Sprites/UI/Panel", "Sprites/UI/Star", ""};
    std::vector<eng::Text*> texts;
    for (int i = 0; i < 200; ++i) {
      glm::vec2 at(-300.0f + static_cast<float>(i % 10) * 62.0f, -600.0f + static_cast<float>(i / 10) * 62.0f);
      eng::Node* n = canvas->CreateChild("img");
      auto* rt = eng::RectTransform::Of(n);
      rt->SetSizeDelta({56, 56});
      rt->SetAnchoredPosition(at);
      auto* img = n->AddComponent<eng::Image>();
      img->SetSprite(sprites[i % 4]);
      img->type = i % 3 == 0 ? eng::ImageType::Sliced : eng::ImageType::Simple;
      eng::Node* t = canvas->CreateChild("txt");
      auto* trt = eng::RectTransform::Of(t);
      trt->SetSizeDelta({56, 56});
      trt->SetAnchoredPosition(at);
      auto* text = t->AddComponent<eng::Text>();
      text->SetFontSize(20);
      texts.push_back(text);
    }
    int frame = 0;
    for (auto _ : state) {
      for (std::size_t i = 0; i < texts.size(); ++i) texts[i]->SetText(std::to_string((frame + static_cast<int>(i)) % 1000));
      ++frame;
      world.Step(1.0f / 60.0f);
      device->Finish();
    }
    state.counters["draw_calls"] = renderer.LastFrame().drawCalls;
    world.RemoveSystem(&renderer);
    ui.Release();
    renderer.ReleaseAll();
  }
  device.reset();
}
BENCHMARK(BM_Ui400Elements)->Arg(0)->Arg(1)->ArgNames({"gl"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
