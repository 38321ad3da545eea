// Save file cost: encoding and decoding a progress record (JSON + AES + Base64 +
// envelope), and a whole save with the atomic write and flush next to a plain
// write + fsync of the same bytes. Files go to $LONGSHOT_BENCH_DIR or the temp
// dir; put it on the disk that matters (the temp dir may be a RAM disk).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/AESCrypto.h"
#include "game/data/DataManager.h"
#include "game/data/Json.h"
#include "game/data/RecordJson.h"
#include "game/data/SaveFile.h"
#include "platform/core/AppFacts.h"

namespace {

Game_Data BigProgress() {
  Game_Data g;
  g.life = 3;
  g.coin = 123456;
  for (int s = 1; s <= 200; ++s) g.clear_Datas.push_back({s, 1 + s % 3, false});
  g.gun_Datas.clear();
  for (int i = 0; i < 40; ++i) g.gun_Datas.push_back({i % 2 ? EGun::SHOTGUN : EGun::SNIPER, i / 2, 10 + i, i % 3 == 0});
  for (int i = 0; i < 30; ++i) g.main_gift.push_back(i);
  for (int i = 0; i < 110; ++i) g.game_gift.push_back(i);
  g._Bufs = {{201, 2, {Gift_Type::COIN, 0, 3}}};
  g.ads_date_time = "20260304 05:06:07";
  g.life_date_time = "20260304 05:36:07";
  g.key = 2;
  return g;
}

std::string BenchDir() {
  const char* env = std::getenv("LONGSHOT_BENCH_DIR");
  std::filesystem::path dir = env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path();
  dir /= "longshot-bench-save-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  return dir.string();
}

void BM_EncodeGameData(benchmark::State& state) {
  Game_Data g = BigProgress();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string file = game_data::EncodeSaveFile(game_data::ToJson(g));
    bytes = file.size();
    benchmark::DoNotOptimize(file);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["json_bytes"] = static_cast<double>(game_data::ToJson(g).size());
}
BENCHMARK(BM_EncodeGameData);

void BM_DecodeGameData(benchmark::State& state) {
  std::string file = game_data::EncodeSaveFile(game_data::ToJson(BigProgress()));
  for (auto _ : state) {
    game_data::DecodedSave d = game_data::DecodeSaveFile(file);
    Game_Data g;
    std::string error;
    bool ok = game_data::FromJson(d.json, g, error, nullptr, true);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(g);
  }
}
BENCHMARK(BM_DecodeGameData);

// The layers of a decode one by one, to see where the time goes.
struct DecodeInput {
  std::string file = game_data::EncodeSaveFile(game_data::ToJson(BigProgress()));
  std::string base64;
  std::string cipher;
  std::string json = game_data::ToJson(BigProgress());
  DecodeInput() {
    std::string error;
    base64 = std::string(*game_data::DecodeEnvelope(file, error, false));
    cipher = *game_data::Base64Decode(base64);
  }
};

void BM_DecodeLayerEnvelope(benchmark::State& state) {
  DecodeInput in;
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(game_data::DecodeEnvelope(in.file, error, false));
}
BENCHMARK(BM_DecodeLayerEnvelope);

void BM_DecodeLayerBase64(benchmark::State& state) {
  DecodeInput in;
  for (auto _ : state) benchmark::DoNotOptimize(game_data::Base64Decode(in.base64));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.base64.size()));
}
BENCHMARK(BM_DecodeLayerBase64);

void BM_DecodeLayerAes(benchmark::State& state) {
  // Any key does for timing; this one is not the build's.
  const std::string key = "bench-only-key16";
  std::string cipher = game_data::Aes128CbcEncrypt(key, key, DecodeInput().json);
  std::string buffer;
  for (auto _ : state) {
    buffer = cipher;
    benchmark::DoNotOptimize(game_data::Aes128CbcDecryptInPlace(key, key, buffer));
  }
}
BENCHMARK(BM_DecodeLayerAes);

void BM_DecodeLayerUtf8(benchmark::State& state) {
  DecodeInput in;
  for (auto _ : state) benchmark::DoNotOptimize(game_data::IsValidUtf8(in.json));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.json.size()));
}
BENCHMARK(BM_DecodeLayerUtf8);

void BM_DecodeLayerJson(benchmark::State& state) {
  DecodeInput in;
  for (auto _ : state) {
    Game_Data g;
    std::string error;
    bool ok = game_data::FromJson(in.json, g, error, nullptr, true);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(g);
  }
}
BENCHMARK(BM_DecodeLayerJson);

void BM_EncodeLayerJson(benchmark::State& state) {
  Game_Data g = BigProgress();
  for (auto _ : state) benchmark::DoNotOptimize(game_data::ToJson(g));
}
BENCHMARK(BM_EncodeLayerJson);

// CBC encryption is serial, one block after the other: the floor of an encode.
void BM_EncodeLayerAes(benchmark::State& state) {
  const std::string key = "bench-only-key16";
  std::string json = game_data::ToJson(BigProgress());
  for (auto _ : state) benchmark::DoNotOptimize(game_data::Aes128CbcEncrypt(key, key, json));
}
BENCHMARK(BM_EncodeLayerAes);

void BM_EncodeLayerCipher(benchmark::State& state) {
  std::string json = game_data::ToJson(BigProgress());
  for (auto _ : state) benchmark::DoNotOptimize(game_data::EncodeSaveFile(json));
}
BENCHMARK(BM_EncodeLayerCipher);

// Save_Game_Data as the game calls it (encode, temporary file, write, fsync,
// rename) against the baseline of the same bytes written over the file in place
// with write + fsync. Disk timings swing with other work on the machine, so the
// two alternate within each iteration and the counters are medians of the pairs.
void BM_SaveVersusPlainWrite(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::string dir = BenchDir();
  eng::AppFacts::Instance().persistentDataPath = dir;
  DataManager::Game_Data = BigProgress();
  std::string plainPath = dir + "/Plain.dat";
  std::string bytes = game_data::EncodeSaveFile(game_data::ToJson(DataManager::Game_Data));
  std::vector<double> save, plain, ratio;
  for (auto _ : state) {
    auto t0 = Clock::now();
    bool ok = DataManager::Save_Game_Data();
    auto t1 = Clock::now();
    int fd = ::open(plainPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    ::fsync(fd);
    ::close(fd);
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(n);
    save.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    plain.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    ratio.push_back(save.back() / plain.back());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["save_us"] = median(save);
  state.counters["plain_us"] = median(plain);
  state.counters["ratio"] = median(ratio);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveVersusPlainWrite)->UseRealTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
