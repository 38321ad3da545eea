// The stage editor's save: a 200-stage list (eight placements each) written as
// the whole file, compact JSON through the atomic write (temporary file, flush,
// rename, folder flush), on the machine's temporary folder; and the JSON alone.
#include <benchmark/benchmark.h>

#include <string>

#include "game/data/RecordJson.h"
#include "game/editor/Editor_File.h"
#include "platform/core/FileSystem.h"

namespace {

Stage_Datas Two_Hundred_Stages() {
  Stage_Datas list;
  for (int i = 1; i <= 200; ++i) {
    Stage_Data stage;
    stage.stage = i;
    stage.score = 100 + 10 * i;
    stage.bullet = 3 + i % 5;
    stage.eGun = i % 2 == 0 ? EGun::SHOTGUN : EGun::SNIPER;
    stage.map = i % 4;
    stage.mode = i % 7 == 0 ? EMode::TIME : EMode::NORMAL;
    for (int k = 0; k < 8; ++k) stage.spawn.push_back({(i + k) % 12, k, false});
    list.datas.push_back(stage);
  }
  return list;
}

void BM_Editor_Save_200_Stages(benchmark::State& state) {
  const Stage_Datas list = Two_Hundred_Stages();
  const std::string folder = "/tmp/longshot-bench-editor";
  eng::fs::CreateDirectories(folder);
  const std::string path = folder + "/stage.json";
  for (auto _ : state) {
    auto error = editor_file::Save(path, list);
    if (error) state.SkipWithError(error->c_str());
  }
  state.counters["bytes"] = static_cast<double>(game_data::ToJson(list).size());
}
BENCHMARK(BM_Editor_Save_200_Stages)->Unit(benchmark::kMillisecond);

void BM_Editor_Json_200_Stages(benchmark::State& state) {
  const Stage_Datas list = Two_Hundred_Stages();
  for (auto _ : state) benchmark::DoNotOptimize(game_data::ToJson(list));
}
BENCHMARK(BM_Editor_Json_200_Stages)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
