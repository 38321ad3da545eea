// Encoding and decoding each info record with 50 keys in every map.
#include <benchmark/benchmark.h>

#include "framework/storage/CMsgPackSerializer.h"

namespace {

// Builds a record with fixed contents, so encode and decode work on the same data in every run.
// Integers run from -7 (i = 0) to 48993 (i = 49), and the quarter steps are exact as floats.
// m_oExtraInfoList is dereferenced at once, so a default-constructed T must already have it set
// up.
template <typename T>
T MakeRecord() {
  T tRecord;
  for (int i = 0; i < 50; ++i) {
    std::string oKey = "Key_" + std::to_string(i);
    tRecord.m_oBoolList.Set(oKey, i % 2 == 0);
    tRecord.m_oIntList.Set(oKey, i * 1000 - 7);
    tRecord.m_oFloatList.Set(oKey, static_cast<float>(i) * 0.25f);
    tRecord.m_oStringList.Set(oKey, "value text number " + std::to_string(i));
    tRecord.m_stVersion.m_oExtraInfoList->Set(oKey, "extra");
  }
  // The test depends on T, so for other records this branch is discarded and they need no
  // m_oNumItemsList.
  if constexpr (std::is_same_v<T, CUserInfo>)
    for (int i = 0; i < 50; ++i) tRecord.m_oNumItemsList.Set(static_cast<EItemKinds>(i), i);
  return tRecord;
}

template <typename T>
void BM_Encode(benchmark::State& a_oState) {
  // Filled before the loop, so only Serialize is timed.
  T tRecord = MakeRecord<T>();
  for (auto _ : a_oState) benchmark::DoNotOptimize(CMsgPackSerializer::Serialize(tRecord));
}

template <typename T>
void BM_Decode(benchmark::State& a_oState) {
  // Filled and encoded once; each iteration then decodes the same bytes.
  T tRecord = MakeRecord<T>();
  auto oBytes = CMsgPackSerializer::Serialize(tRecord);
  std::string oError;
  for (auto _ : a_oState) benchmark::DoNotOptimize(CMsgPackSerializer::Deserialize<T>(oBytes, &oError));
  // Size of one encoded record, a plain value rather than a rate.
  a_oState.counters["bytes"] = static_cast<double>(oBytes.size());
}

BENCHMARK(BM_Encode<CCommonAppInfo>);
BENCHMARK(BM_Decode<CCommonAppInfo>);
BENCHMARK(BM_Encode<CCommonUserInfo>);
BENCHMARK(BM_Decode<CCommonUserInfo>);
BENCHMARK(BM_Encode<CCommonGameInfo>);
BENCHMARK(BM_Decode<CCommonGameInfo>);
BENCHMARK(BM_Encode<CAppInfo>);
BENCHMARK(BM_Decode<CAppInfo>);
BENCHMARK(BM_Encode<CUserInfo>);
BENCHMARK(BM_Decode<CUserInfo>);
BENCHMARK(BM_Encode<CGameInfo>);
BENCHMARK(BM_Decode<CGameInfo>);

}  // namespace

BENCHMARK_MAIN();
