// Cost of reading every master data table from assets/data/ (files, CSV parsing, records).
#include <benchmark/benchmark.h>

#include "core/csv_reader.h"
#include "core/master_data.h"
#include "platform/core/paths.h"

namespace {

// Everything the game does at start: read the files and build all tables.
void BM_LoadAllTables(benchmark::State& state) {
  const auto dir = platform::AssetPath("data");
  for (auto _ : state) {
    nimlet::MasterDataReport report;
    nimlet::MasterData data = nimlet::MasterData::LoadFrom(dir, &report);
    if (!report.ok()) state.SkipWithError(report.problems.front().c_str());
    benchmark::DoNotOptimize(data.nimletData.param.data());
  }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

// The parser alone on the largest table, text already in memory.
void BM_ParseKindTable(benchmark::State& state) {
  std::string text;
  nimlet::ReadTextFile(platform::AssetPath("data/NimletData.csv"), &text);
  for (auto _ : state) {
    nimlet::NimletData data = nimlet::ParseNimletData(text, "NimletData.csv", nullptr);
    benchmark::DoNotOptimize(data.param.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseKindTable)->Unit(benchmark::kMicrosecond);

}  // namespace
