// Frame cost of the tween manager with 2,000 running tweens (one iteration = one
// frame's tick). Endless yoyo loops keep every tween running for the whole run.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/NodeTweens.h"
#include "platform/core/Tween.h"
#include "platform/core/World.h"

namespace {

// Times one tick of a tween manager under three loads: floats changed through closures, node
// positions, and tweens chained in sequences. Each benchmark creates its own manager first, then
// starts its tweens without naming it, and ticks that manager with a fixed frame. Loops set to -1
// keep the load from running out, however many iterations are timed.
constexpr int kTweens = 2000;
constexpr float kFrame = 1.0f / 30.0f;

void FloatTweens(benchmark::State& state) {
  eng::TweenManager tweens;
  // Sized once and never grown, because the closures keep pointers to the elements.
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    // Lengths run from 0.5 s to 2.499 s, so the tweens do not all turn round on the same frame.
    eng::TweenFloat([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * i)
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (auto _ : state) {
    tweens.Tick(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(FloatTweens)->Unit(benchmark::kMicrosecond);

void NodeLocalPositionTweens(benchmark::State& state) {
  eng::World world;
  eng::TweenManager tweens;
  for (int i = 0; i < kTweens; ++i) {
    eng::Node* n = world.CreateNode("n");
    eng::TweenLocalPosition(n, glm::vec3(1.0f, 2.0f, 3.0f), 0.5f + 0.001f * i).SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (auto _ : state) tweens.Tick(kFrame, kFrame);
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(NodeLocalPositionTweens)->Unit(benchmark::kMicrosecond);

// 200 sequences of 10 tweens each, with a callback per sequence.
void SequencedTweens(benchmark::State& state) {
  eng::TweenManager tweens;
  std::vector<float> values(kTweens, 0.0f);
  int calls = 0;
  for (int s = 0; s < kTweens / 10; ++s) {
    eng::Sequence seq = eng::MakeSequence();
    for (int i = 0; i < 10; ++i) {
      float* v = &values[s * 10 + i];
      // Appended tweens run one after another: ten of 0.2 s make a 2 s pass, or 60 frames, and
      // only about one tween in ten moves at a time.
      seq.Append(eng::TweenFloat([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.2f));
    }
    seq.InsertCallback(1.0f, [&calls] { ++calls; }).SetLoops(-1, eng::LoopType::Restart);
  }
  for (auto _ : state) {
    tweens.Tick(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(SequencedTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
