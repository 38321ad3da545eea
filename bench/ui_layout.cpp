// Frame cost of UI layout and pointer raycasting on a screen of 400 elements
// (20 panels, each a masked frame with two texts, a badge and 8 buttons with an
// icon each), on a 720 x 1280 canvas. One iteration = one frame of the event system's work.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/AppFacts.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

namespace {

using namespace eng;

struct Screen {
  World world;
  EventSystem events;
  Node* canvas = nullptr;
  RectTransform* root = nullptr;
  int elements = 0;

  Node* Rect(Node* parent, const std::string& name, glm::vec2 amin, glm::vec2 amax, glm::vec2 size, glm::vec2 pos) {
    Node* n = parent->CreateChild(name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors(amin, amax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    ++elements;
    return n;
  }

  Screen() {
    AppFacts::Instance().screenWidth = 720;
    AppFacts::Instance().screenHeight = 1280;
    canvas = world.CreateNode("Canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->screenMatchMode = ScreenMatchMode::Expand;
    canvas->AddComponent<Canvas>();
    Node* page = Rect(canvas, "page", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    root = RectTransform::Of(page);
    for (int p = 0; p < 20; ++p) {
      // Panels in a 4 x 5 grid.
      glm::vec2 amin(0.25f * (p % 4), 0.2f * (p / 4));
      Node* panel = Rect(page, "panel" + std::to_string(p), amin, amin + glm::vec2(0.25f, 0.2f), {-8, -8}, {0, 0});
      panel->AddComponent<Image>();
      panel->AddComponent<RectMask>();
      Node* title = Rect(panel, "txt_title", {0, 1}, {1, 1}, {0, 40}, {0, -20});
      auto* t = title->AddComponent<Text>();
      t->SetText("Panel " + std::to_string(p));
      t->SetFontSize(20);
      for (int b = 0; b < 8; ++b) {
        glm::vec2 a(0.125f + 0.25f * (b % 4), 0.25f + 0.4f * (b / 4));
        Node* btn = Rect(panel, "btn" + std::to_string(b), a, a, {36, 36}, {0, 0});
        btn->AddComponent<Image>();
        btn->AddComponent<Button>();
        Node* icon = Rect(btn, "img_icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {24, 24}, {0, 0});
        icon->AddComponent<Image>()->SetRaycastTarget(false);
      }
      Node* sub = Rect(panel, "txt_sub", {0, 0}, {1, 0}, {0, 30}, {0, 15});
      sub->AddComponent<Text>()->SetText("x" + std::to_string(p * 3));
      Node* badge = Rect(panel, "img_badge", {1, 1}, {1, 1}, {16, 16}, {-8, -8});
      badge->AddComponent<Image>();
    }
    world.AddSystem(&events);
    Canvas::UpdateAllCanvases();
  }
};

// Nothing moved: layout checks and a raycast of a moving pointer.
void StaticScreen(benchmark::State& state) {
  Screen s;
  float x = 0;
  for (auto _ : state) {
    x = x > 700 ? 10 : x + 7;
    PointerFrame f;
    f.position = {x, 400 + x * 0.5f};
    f.delta = {7, 3.5f};
    s.events.ProcessPointer(f);
  }
  state.counters["elements"] = s.elements;
}
BENCHMARK(StaticScreen)->Unit(benchmark::kMicrosecond);

// The whole page resizes every frame (every rect relaid out), then the raycast.
void RelayoutEveryFrame(benchmark::State& state) {
  Screen s;
  float grow = 0;
  for (auto _ : state) {
    grow = grow > 40 ? 0 : grow + 1;
    s.root->SetSizeDelta({-grow, -grow});
    PointerFrame f;
    f.position = {360, 640};
    s.events.ProcessPointer(f);
  }
  state.counters["elements"] = s.elements;
}
BENCHMARK(RelayoutEveryFrame)->Unit(benchmark::kMicrosecond);

// The whole page resizes every frame and a press and release go through it.
void RelayoutAndClick(benchmark::State& state) {
  Screen s;
  float grow = 0;
  bool down = true;
  for (auto _ : state) {
    grow = grow > 40 ? 0 : grow + 1;
    s.root->SetSizeDelta({-grow, -grow});
    PointerFrame f;
    f.position = {100, 150};
    f.down = down;
    f.up = !down;
    f.held = down;
    down = !down;
    s.events.ProcessPointer(f);
  }
  state.counters["elements"] = s.elements;
}
BENCHMARK(RelayoutAndClick)->Unit(benchmark::kMicrosecond);

// Building the backend's draw list of the static screen (texts already shaped).
void DrawList(benchmark::State& state) {
  Screen s;
  UiDrawList list;
  for (auto _ : state) {
    BuildUiDrawList(list);
    benchmark::DoNotOptimize(list.canvases.data());
  }
  state.counters["items"] = static_cast<double>(list.ItemCount());
}
BENCHMARK(DrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
