// Loading a 2,000-row string table from CSV text, and the value table the same size.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/storage/CStringTable.h"
#include "framework/storage/CValueTable.h"

namespace {

// The quotes keep the comma inside the String field, and the escaped \\n puts a backslash and an n
// in the text, so each row stays on one line. Row 1 ends in Replace 1, row 2 in 0.
std::string MakeStringCSV(int a_nRows) {
  std::string oCSV = "ID,String,Replace\n";
  for (int i = 0; i < a_nRows; ++i)
    oCSV += "KEY_" + std::to_string(i) + ",\"Text of row " + std::to_string(i) + ", with a comma\\nand a break\"," +
            std::to_string(i % 2) + "\n";
  return oCSV;
}

void BM_LoadStringTable2000(benchmark::State& a_oState) {
  std::string oCSV = MakeStringCSV(2000);
  for (auto _ : a_oState) {
    // Clears the shared instance so each pass loads from the same start; its cost is part of the
    // measured time.
    CStringTable::Inst().Reset();
    benchmark::DoNotOptimize(CStringTable::Inst().LoadStrings(oCSV).size());
  }
  // Runs after the loop, so the teardown is not timed.
  CStringTable::DestroyInst();
}

// i % 4 picks both the value text and the ValueType, which keeps them paired: row 2 is
// KEY_2,0.50,0,2.
void BM_LoadValueTable2000(benchmark::State& a_oState) {
  std::string oCSV = "ID,Value,Replace,ValueType\n";
  for (int i = 0; i < 2000; ++i)
    oCSV += "KEY_" + std::to_string(i) + "," + (i % 4 == 0 ? "True" : i % 4 == 1 ? "42" : i % 4 == 2 ? "0.50" : "text") +
            ",0," + std::to_string(i % 4) + "\n";
  for (auto _ : a_oState) {
    CValueTable::Inst().Reset();
    benchmark::DoNotOptimize(CValueTable::Inst().LoadValues(oCSV).m_oIntList.size());
  }
  CValueTable::DestroyInst();
}

BENCHMARK(BM_LoadStringTable2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadValueTable2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
