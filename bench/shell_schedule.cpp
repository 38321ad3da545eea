// Per-frame cost of the schedule manager: a world frame with N framework
// components registered for OnUpdate / OnLateUpdate, against the same world with
// the components present but not registered. The difference is the schedule's
// overhead per frame.
#include <benchmark/benchmark.h>

#include "framework/shell/schedule/CScheduleManager.h"
#include "platform/core/Node.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"

namespace {

class CTicker : public CComponent {
 public:
  float m_fSum = 0.0f;
  void OnUpdate(float a_fDeltaTime) override { m_fSum += a_fDeltaTime; }
  void OnLateUpdate(float a_fDeltaTime) override { m_fSum -= a_fDeltaTime; }
};

void RunFrames(benchmark::State& a_oState, bool a_bIsRegistered) {
  eng::World oWorld;
  CScheduleManager& oSchedule = CScheduleManager::Inst();
  const int nNumComponents = static_cast<int>(a_oState.range(0));
  for (int i = 0; i < nNumComponents; ++i) {
    auto* pTicker = oWorld.CreateNode("Ticker")->AddComponent<CTicker>();
    if (a_bIsRegistered) oSchedule.AddComponent(pTicker);
  }
  oWorld.Step(1.0f / 30.0f);
  for (auto _ : a_oState) oWorld.Step(1.0f / 30.0f);
  a_oState.counters["registered"] = static_cast<double>(oSchedule.NumComponents());
  eng::ResetServices();
}

void BM_FrameRegistered(benchmark::State& a_oState) { RunFrames(a_oState, true); }
void BM_FrameUnregistered(benchmark::State& a_oState) { RunFrames(a_oState, false); }

BENCHMARK(BM_FrameRegistered)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameUnregistered)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
