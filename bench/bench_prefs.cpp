// Write latency of the preferences store: each Set is one committed transaction, and
// 99 % of them must finish within 0.5 ms. The store lives in NIMLET_BENCH_DIR when set
// (to measure a real disk), else in the temp folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/prefs_store.h"

namespace {

namespace fs = std::filesystem;
using platform::PrefsStore;

fs::path MakeDir() {
  const char* base = std::getenv("NIMLET_BENCH_DIR");
  std::string tmpl = ((base && *base) ? fs::path(base) : fs::temp_directory_path()).string() + "/nimlet-bench-XXXXXX";
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

// Mixed writes of the three kinds over a few hundred keys, like the game's save keys.
// pauseEvery > 0 sleeps 4 ms after that many writes, as a game writes a few per frame:
// then the background checkpoint keeps up and no write waits for the disk.
void MeasureWrites(benchmark::State& state, int pauseEvery) {
  fs::path dir = MakeDir();
  if (dir.empty() || !PrefsStore::Open(dir / "prefs.sqlite")) {
    state.SkipWithError("can not open a store");
    return;
  }
  std::vector<std::string> keys;
  for (int i = 0; i < 300; ++i) keys.push_back("SAVE_KEY_" + std::to_string(i));
  std::vector<double> micros;
  micros.reserve(1 << 20);
  int32_t n = 0;
  for (auto _ : state) {
    const std::string& key = keys[static_cast<size_t>(n) % keys.size()];
    auto t0 = std::chrono::steady_clock::now();
    switch (n % 3) {
      case 0: PrefsStore::SetInt(key, n); break;
      case 1: PrefsStore::SetFloat(key, static_cast<float>(n) * 0.5f); break;
      default: PrefsStore::SetString(key, "12,-7," + std::to_string(n)); break;
    }
    auto t1 = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    ++n;
    if (pauseEvery > 0 && n % pauseEvery == 0) {
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
      state.ResumeTiming();
    }
  }
  PrefsStore::Close();
  fs::remove_all(dir);

  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
  state.counters["over_1ms"] =
      static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
  state.counters["p99_within_500us"] = at(0.99) <= 500.0 ? 1 : 0;
}

// Back to back: the worst case, where the log outruns the background checkpoint.
void BM_PrefsWrite(benchmark::State& state) { MeasureWrites(state, 0); }
BENCHMARK(BM_PrefsWrite)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_PrefsWritePaced(benchmark::State& state) { MeasureWrites(state, 4); }
BENCHMARK(BM_PrefsWritePaced)->Unit(benchmark::kMicrosecond)->Iterations(4000);

// Save() (background, quit): the checkpoint that makes the writes survive a power loss.
void BM_PrefsSaveAfter100Writes(benchmark::State& state) {
  fs::path dir = MakeDir();
  if (dir.empty() || !PrefsStore::Open(dir / "prefs.sqlite")) {
    state.SkipWithError("can not open a store");
    return;
  }
  int32_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 100; ++i) PrefsStore::SetInt("KEY_" + std::to_string(i), ++n);
    state.ResumeTiming();
    PrefsStore::Save();
  }
  PrefsStore::Close();
  fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSaveAfter100Writes)->Unit(benchmark::kMicrosecond);

}  // namespace
