// nimlet-audio-render OUTDIR: renders every music track (through FluidSynth with the
// game's soundfont, at the gain the mixer uses at full music volume) and every
// synthesized effect to WAV files named after the clips, and prints their length,
// peak and loudness so they can be checked as well as heard.
// Each track is rendered once through plus a few seconds of its second pass, so the
// loop seam can be listened to.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/detail/effect_synth.h"
#include "platform/core/paths.h"

namespace fs = std::filesystem;

namespace {

// Both kinds of clip take the same path: main lists the asset files in sorted order, RenderTrack
// or RenderEffect turns one into a vector of float samples, and that goes to Measure and WriteWav
// before a line is printed. A clip with clipped samples is still written, but counts as a failure
// and makes the exit code 1. The sample rate here is shared by the synthesizers, the WAV header
// and the conversions from frames to seconds, so these stay in step.
constexpr int kRate = 44100;
// SDL_mixer 2.6 maps full music volume to a FluidSynth gain of 1.2.
constexpr double kMixerFullGain = 1.2;
constexpr double kSeamSeconds = 4.0;
const char* const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Low byte first, as WAV requires, and written byte by byte so the machine's own byte order plays
// no part.
void Put16(std::ofstream& out, std::uint16_t v) { out.put(char(v & 0xFF)).put(char(v >> 8)); }
void Put32(std::ofstream& out, std::uint32_t v) { Put16(out, v & 0xFFFF), Put16(out, v >> 16); }

// Writes interleaved float samples as 16-bit PCM. Returns how many had to be clipped.
int WriteWav(const fs::path& path, const std::vector<float>& samples, int channels) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Two bytes per sample. The ten-minute limit in RenderTrack keeps a stereo track near 106
  // million bytes, well inside 32 bits.
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first eight bytes: 36 more header bytes, then the data.
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  // Format 1 is integer PCM. For stereo the fields that follow come to 44100 * 2 * 2 = 176400
  // bytes per second and 4 bytes per frame.
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(channels));
  Put32(out, kRate);
  Put32(out, kRate * channels * 2);
  Put16(out, static_cast<std::uint16_t>(channels * 2));
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  int clipped = 0;
  for (float s : samples) {
    if (std::abs(s) > 1.0f) ++clipped;
    // Scaling by 32767 maps 1.0 to 32767 and -1.0 to -32767, so neither end wraps. Going through
    // int16_t keeps the two's complement bits of negative samples.
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
  }
  if (!out) std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
  return clipped;
}

struct Stats {
  // Peak and rms are linear, with 1.0 as full scale; longestQuiet is in seconds.
  double peak = 0, rms = 0, longestQuiet = 0;
};

// Covers only the first frames of the buffer, so RenderTrack can leave the second pass out of its
// figures. A count beyond the buffer is cut to what is there.
Stats Measure(const std::vector<float>& samples, int channels, std::size_t frames) {
  Stats s;
  double sum = 0;
  std::size_t quiet = 0, longest = 0;
  frames = std::min(frames, samples.size() / channels);
  for (std::size_t f = 0; f < frames; ++f) {
    float frameMax = 0;
    for (int c = 0; c < channels; ++c) {
      const float v = samples[f * channels + c];
      frameMax = std::max(frameMax, std::abs(v));
      sum += double(v) * v;
    }
    s.peak = std::max<double>(s.peak, frameMax);
    // A frame is quiet when its loudest channel is below 0.001, or -60 dBFS. One louder frame
    // starts the count again, so this finds the longest unbroken gap.
    quiet = frameMax < 1e-3f ? quiet + 1 : 0;
    longest = std::max(longest, quiet);
  }
  s.rms = frames ? std::sqrt(sum / (frames * channels)) : 0;
  s.longestQuiet = double(longest) / kRate;
  return s;
}

// 1.0 gives 0 dB and 0.5 about -6. Zero has no logarithm, so silence prints as -120.
double Db(double v) { return v > 0 ? 20 * std::log10(v) : -120; }

bool RenderTrack(const fs::path& midi, const fs::path& outDir) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setnum(settings, "synth.gain", kMixerFullGain);
  fluid_synth_t* synth = new_fluid_synth(settings);
  bool ok = fluid_synth_sfload(synth, kSoundFont, 1) != FLUID_FAILED;
  fluid_player_t* player = ok ? new_fluid_player(synth) : nullptr;
  ok = ok && player && fluid_player_add(player, midi.string().c_str()) == FLUID_OK;
  if (!ok) {
    std::fprintf(stderr, "%s: FluidSynth cannot load it (soundfont %s)\n", midi.string().c_str(), kSoundFont);
  } else {
    // Two passes, as the game's loop plays them; the first one's end is the loop length.
    fluid_player_set_loop(player, 2);
    fluid_player_play(player);
    std::vector<float> left(512), right(512), samples;
    std::size_t loopFrames = 0;
    int lastTick = 0;
    // Ten minutes of audio, a stop for a file whose end or wrap is not seen.
    const std::size_t maxFrames = std::size_t(kRate) * 600;
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && samples.size() / 2 < maxFrames) {
      // Rendering is what moves the player on: there is no audio driver, so a track takes only as
      // long as its samples take to compute.
      fluid_synth_write_float(synth, 512, left.data(), 0, 1, right.data(), 0, 1);
      for (int i = 0; i < 512; ++i) samples.insert(samples.end(), {left[i], right[i]});
      const int tick = fluid_player_get_current_tick(player);
      // A tick lower than the last one means the player went back to the start somewhere in this
      // block. The loop length is taken at the block's start, so it can be up to 512 frames, about
      // 12 ms, short. If the 100th block wraps, it is 51200 - 512 = 50688 frames.
      if (!loopFrames && tick < lastTick) loopFrames = samples.size() / 2 - 512;
      lastTick = tick;
      if (loopFrames && samples.size() / 2 >= loopFrames + std::size_t(kSeamSeconds * kRate)) break;
    }
    // No wrap was seen, so the whole recording is measured as the loop.
    if (!loopFrames) loopFrames = samples.size() / 2;
    const Stats stats = Measure(samples, 2, loopFrames);
    const int clipped = WriteWav(outDir / (midi.stem().string() + ".wav"), samples, 2);
    std::printf("%-16s loop %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  clipped %d  longest quiet %.2f s\n",
                midi.stem().string().c_str(), double(loopFrames) / kRate, Db(stats.peak), Db(stats.rms), clipped,
                stats.longestQuiet);
    ok = clipped == 0;
  }
  // The player goes before the synth it plays on, and the synth before its settings. Failed loads
  // come through here too, possibly without a player.
  if (player) delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return ok;
}

bool RenderEffect(const fs::path& recipePath, const fs::path& outDir) {
  std::ifstream in(recipePath, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  platform::audio_detail::EffectRecipe recipe;
  std::string error;
  if (!platform::audio_detail::ParseEffectRecipe(text, recipe, error)) {
    std::fprintf(stderr, "%s: %s\n", recipePath.string().c_str(), error.c_str());
    return false;
  }
  const std::vector<float> samples = platform::audio_detail::SynthesizeEffect(recipe, kRate);
  const Stats stats = Measure(samples, 1, samples.size());
  const int clipped = WriteWav(outDir / (recipePath.stem().string() + ".wav"), samples, 1);
  std::printf("%-16s %5.2f s  peak %6.1f dBFS  rms %6.1f dBFS  clipped %d\n", recipePath.stem().string().c_str(),
              double(samples.size()) / kRate, Db(stats.peak), Db(stats.rms), clipped);
  // Silence fails as well, which catches a recipe that parses but makes no sound.
  return clipped == 0 && stats.peak > 0;
}

std::vector<fs::path> Files(const fs::path& dir, const char* extension) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == extension) out.push_back(it->path());
  }
  // Directory order is unspecified; sorting gives the same report order on each run.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nimlet-audio-render OUTDIR\n");
    return 2;
  }
  const fs::path outDir = argv[1];
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", outDir.string().c_str(), ec.message().c_str());
    return 1;
  }
  // A null handler silences that level. Errors keep FluidSynth's default handler and still show.
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);

  int failures = 0;
  std::printf("music (gain %.1f, the mixer at full volume)\n", kMixerFullGain);
  // A failed file adds one and the loop goes on, so one run reports them all.
  for (const fs::path& midi : Files(platform::AssetPath("music"), ".mid")) failures += !RenderTrack(midi, outDir);
  std::printf("effects\n");
  for (const fs::path& recipe : Files(platform::AssetPath("sounds"), ".json")) failures += !RenderEffect(recipe, outDir);
  return failures ? 1 : 0;
}
