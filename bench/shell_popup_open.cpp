// Opening a popup from its template: a copy of the sample popup template (parsed
// once and cached) under a popup root, its nodes found, the canvas laid out, and
// the frame that starts its show animation. One iteration = one popup opened; the
// popup is destroyed outside the timing.
#include <benchmark/benchmark.h>

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "framework/shell/popup/CSamplePopup.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"

namespace {

void BM_OpenPopupFromTemplate(benchmark::State& state) {
  eng::RegisterUiComponents();
  RegisterFrameworkComponents();
  eng::AppFacts::Instance().screenWidth = 720;
  eng::AppFacts::Instance().screenHeight = 1280;
  eng::World world;
  CSceneManager::CanvasSize = {720.0f, 1280.0f};
  eng::Node* canvas = world.CreateNode("Canvas");
  eng::RectTransform::Of(canvas);
  auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
  scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {720, 1280};
  auto* canvasComponent = canvas->AddComponent<eng::Canvas>();
  eng::Node* root = canvas->CreateChild("PopupUIs");
  eng::RectTransform::Of(root);
  // Warm the template cache and the singletons.
  world.DestroyImmediate(CPopup::Create<CSamplePopup>("Warm", CSamplePopup::OBJ_PATH, root)->GetNode());
  world.Step(1.0f / 30.0f);

  for (auto _ : state) {
    auto* popup = CPopup::Create<CSamplePopup>("SamplePopup", CSamplePopup::OBJ_PATH, root);
    canvasComponent->UpdateCanvas();
    popup->Show(nullptr, nullptr);
    world.Step(1.0f / 30.0f);  // the show step: contents set up, animation and fade started
    benchmark::DoNotOptimize(popup->IsShow());
    state.PauseTiming();
    world.DestroyImmediate(popup->GetNode());
    state.ResumeTiming();
  }
  eng::ResetServices();
}
BENCHMARK(BM_OpenPopupFromTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
