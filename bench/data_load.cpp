// Start-up load: DataManager::Get_Data with the six shipped tables and a
// 200-stage list, over existing save files (a later start, so each call reads
// both files, parses everything and saves the player file once), and its parts.
// Files go to $LONGSHOT_BENCH_DIR or the temp dir.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/data/DataManager.h"
#include "game/data/RecordJson.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"

namespace {

namespace fsys = std::filesystem;

// A data folder and an assets folder: the shipped tables, the shipped stage list
// repeated to 200 stages, and save files with some progress.
struct LoadFixture {
  fsys::path root;

  LoadFixture() {
    const char* env = std::getenv("LONGSHOT_BENCH_DIR");
    root = (env && *env ? fsys::path(env) : fsys::temp_directory_path()) /
           ("longshot-bench-load-" + std::to_string(::getpid()));
    fsys::create_directories(root / "data");
    fsys::create_directories(root / "assets" / "Csv");
    fsys::path shipped = fsys::path(LONGSHOT_ASSETS_DIR) / "Csv";
    for (const char* name : {"gun", "stage_gift", "star_gift", "ads", "clear_roul", "start_roul"})
      fsys::copy_file(shipped / (std::string(name) + ".csv"), root / "assets" / "Csv" / (std::string(name) + ".csv"),
                      fsys::copy_options::overwrite_existing);
    Stage_Datas stages;
    std::string error;
    auto text = eng::fs::ReadFile((shipped / "stage.json").string());
    if (!text || !game_data::FromJson(*text, stages, error)) std::abort();
    std::size_t shippedCount = stages.datas.size();
    for (std::size_t i = 0; stages.datas.size() < 200; ++i) {
      Stage_Data copy = stages.datas[i % shippedCount];
      copy.stage = static_cast<int>(stages.datas.size()) + 1;
      stages.datas.push_back(copy);
    }
    eng::fs::WriteFileAtomic((root / "assets" / "Csv" / "stage.json").string(), game_data::ToJson(stages));

    eng::AppFacts::Instance().persistentDataPath = (root / "data").string();
    eng::AppFacts::Instance().assetsPath = (root / "assets").string();
    eng::KeyValueStore::Reset();
    DataManager::Get_Data();  // first start: creates the files and the marker
    for (int s = 1; s <= 120; ++s) DataManager::Game_Data.clear_Datas.push_back({s, 3, false});
    DataManager::Save_Game_Data();
  }
  ~LoadFixture() { fsys::remove_all(root); }
};

void BM_GetData(benchmark::State& state) {
  LoadFixture fixture;
  for (auto _ : state) {
    DataManager::Reset();
    eng::KeyValueStore::Reset();
    DataManager::Get_Data();
    benchmark::DoNotOptimize(DataManager::Stage_Date.datas.size());
  }
  state.counters["stages"] = static_cast<double>(DataManager::Stage_Date.datas.size());
}
BENCHMARK(BM_GetData)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GetCsvData(benchmark::State& state) {
  LoadFixture fixture;
  for (auto _ : state) DataManager::Get_Csv_Data();
}
BENCHMARK(BM_GetCsvData)->Unit(benchmark::kMicrosecond);

void BM_LoadMap200(benchmark::State& state) {
  LoadFixture fixture;
  for (auto _ : state) DataManager::Load_Map();
}
BENCHMARK(BM_LoadMap200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
