// Audio costs the player can feel: how long starting a music track takes (budget
// 100 ms), and synthesizing every effect when the device opens (budget well under 50 ms).
// Runs on SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/detail/effect_synth.h"
#include "platform/core/paths.h"

namespace {

const std::vector<std::string> kTracks = {"BGM_title", "BGM_main", "BGM_sleep", "BGM_shop",
                                          "BGM_god",   "BGM_baby", "BGM_hide",  "BGM_run"};


void InitDevice(platform::Audio& audio) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!audio.IsInitialized()) audio.Init();
}

// Starting each track in turn, after `prepare` (untimed) has set up how it is cached.
template <class Prepare>
void PlayMusicEach(benchmark::State& state, Prepare prepare) {
  platform::Audio audio;
  InitDevice(audio);
  if (!audio.HasDevice()) state.SkipWithError("no audio device (not even the dummy driver)");
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& track = kTracks[i++ % kTracks.size()];
    state.PauseTiming();
    audio.StopMusic();
    prepare(audio, track);
    state.ResumeTiming();
    audio.PlayMusic(track);
  }
  audio.Shutdown();
}

// A preloaded track, as a scene that preloads its music gets it.
void BM_PlayMusicPreloaded(benchmark::State& state) {
  PlayMusicEach(state, [](platform::Audio& a, const std::string& t) { a.PreloadMusic(std::vector<std::string>{t}); });
}
BENCHMARK(BM_PlayMusicPreloaded)->Unit(benchmark::kMillisecond)->Iterations(16);

// The slow path: a track nobody preloaded (or one that played before, which must be
// reloaded to start from its beginning).
void BM_PlayMusicCold(benchmark::State& state) {
  PlayMusicEach(state, [](platform::Audio& a, const std::string& t) { a.UnloadMusic(t); });
}
BENCHMARK(BM_PlayMusicCold)->Unit(benchmark::kMillisecond)->Iterations(16);

// Parsing and rendering all effect recipes, as Init does.
void BM_SynthesizeAllEffects(benchmark::State& state) {
  std::vector<std::string> texts;
  for (const auto& entry : std::filesystem::directory_iterator(platform::AssetPath("sounds"))) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::size_t samples = 0;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      platform::audio_detail::EffectRecipe recipe;
      std::string error;
      platform::audio_detail::ParseEffectRecipe(text, recipe, error);
      samples += platform::audio_detail::SynthesizeEffect(recipe, 44100).size();
    }
  }
  state.counters["clips"] = static_cast<double>(texts.size());
  benchmark::DoNotOptimize(samples);
}
BENCHMARK(BM_SynthesizeAllEffects)->Unit(benchmark::kMillisecond);

// Whole start-up of the module on the dummy device, effects included.
void BM_InitDevice(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (auto _ : state) {
    platform::Audio audio;
    audio.Init();
    state.PauseTiming();
    audio.Shutdown();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InitDevice)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
