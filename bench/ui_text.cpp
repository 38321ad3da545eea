// Frame cost of 200 counter labels ("Score 12345", "x 3", a timer): each frame
// every label gets its text, then is measured (preferred width) and laid out for
// drawing. One iteration = one frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/AppFacts.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace eng;

constexpr int kLabels = 200;

struct Labels {
  World world;
  std::vector<Text*> texts;
  Labels() {
    AppFacts::Instance().screenWidth = 720;
    AppFacts::Instance().screenHeight = 1280;
    Node* canvas = world.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < kLabels; ++i) {
      Node* n = canvas->CreateChild("txt_" + std::to_string(i));
      auto* rt = n->AddComponent<RectTransform>();
      rt->SetSizeDelta({240, 40});
      auto* t = n->AddComponent<Text>();
      t->SetFontSize(24);
      t->settings.alignment = TextAnchor::MiddleCenter;
      texts.push_back(t);
    }
  }
  void Frame(const std::vector<std::string>& values) {
    for (int i = 0; i < kLabels; ++i) {
      Text* t = texts[i];
      t->SetText(values[i]);
      benchmark::DoNotOptimize(t->GetPreferredWidth());
      benchmark::DoNotOptimize(t->GetLayout());
    }
  }
};

std::string Counter(int label, long frame) {
  switch (label % 3) {
    case 0: return "Score " + std::to_string(frame * 7 + label);
    case 1: return "x " + std::to_string((frame + label) % 100);
    default: {
      long s = (frame + label) % 3600;
      return std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
    }
  }
}

// Every label changes every frame; scores are new strings each time, the small
// counters and timers repeat (the shaping cache serves those).
void ChangingCounters(benchmark::State& state) {
  Labels l;
  FontLibrary::Instance().ClearShapeCache();
  std::vector<std::string> values(kLabels);
  long frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kLabels; ++i) values[i] = Counter(i, frame);
    ++frame;
    state.ResumeTiming();
    l.Frame(values);
  }
}
BENCHMARK(ChangingCounters)->Unit(benchmark::kMicrosecond);

// Every label gets a string never shaped before (the worst case: no cache hits).
void AllNewStrings(benchmark::State& state) {
  Labels l;
  std::vector<std::string> values(kLabels);
  long frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kLabels; ++i) values[i] = "Score " + std::to_string(frame * kLabels + i + 1000000);
    ++frame;
    state.ResumeTiming();
    l.Frame(values);
  }
}
BENCHMARK(AllNewStrings)->Unit(benchmark::kMicrosecond);

// Labels set to the same strings every frame: the label's own cache.
void UnchangedLabels(benchmark::State& state) {
  Labels l;
  std::vector<std::string> values(kLabels);
  for (int i = 0; i < kLabels; ++i) values[i] = Counter(i, 42);
  for (auto _ : state) l.Frame(values);
}
BENCHMARK(UnchangedLabels)->Unit(benchmark::kMicrosecond);

// Labels cycling through strings the shaping cache has seen (a counter going
// round): parsing and line layout only.
void CachedShapes(benchmark::State& state) {
  Labels l;
  std::vector<std::vector<std::string>> frames(10, std::vector<std::string>(kLabels));
  for (int f = 0; f < 10; ++f)
    for (int i = 0; i < kLabels; ++i) frames[f][i] = Counter(i, f);
  for (auto& v : frames) l.Frame(v);
  int f = 0;
  for (auto _ : state) l.Frame(frames[f++ % 10]);
}
BENCHMARK(CachedShapes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
