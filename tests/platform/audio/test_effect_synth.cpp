// The effect synthesizer and the game's recipes: every clip sounds, none clips or
// clicks, none is longer than it needs to be, no two sound alike; bad recipes are
// refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "platform/audio/detail/effect_synth.h"
#include "platform/core/paths.h"

namespace {

using namespace platform::audio_detail;
// Renders each JSON recipe in the sounds asset folder to samples and measures the result.
// GameClips does the loading and rendering once per process, and the EffectRecipes tests share
// that list, so they must leave it unchanged. The likeness test reduces a clip with Print to a
// spectrum, a loudness contour and a length, then compares pairs through Dot and Correlation. The
// EffectSynth tests mostly go straight to the parser and synthesizer with small inputs of their
// own. One rate, kRate, serves both rendering and the conversions between samples and seconds.
constexpr int kRate = 44100;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Clip {
  std::string name;
  EffectRecipe recipe;
  std::vector<float> samples;
};

// The static is filled by the lambda on the first call and reused afterwards, so rendering is paid
// for once, by whichever test happens to run first.
const std::vector<Clip>& GameClips() {
  static const std::vector<Clip> clips = [] {
    std::vector<Clip> out;
    for (const auto& entry : std::filesystem::directory_iterator(platform::AssetPath("sounds"))) {
      if (entry.path().extension() != ".json") continue;
      Clip clip{entry.path().stem().string(), {}, {}};
      std::string error;
      // EXPECT rather than ASSERT, because ASSERT can only return from a void function. A recipe
      // that fails to parse is reported here, yet its clip still joins the list, so the count test
      // does not notice it.
      EXPECT_TRUE(ParseEffectRecipe(ReadText(entry.path()), clip.recipe, error)) << clip.name << ": " << error;
      clip.samples = SynthesizeEffect(clip.recipe, kRate);
      out.push_back(std::move(clip));
    }
    // Directory iteration has no defined order. Sorting by name gives GameClips()[0] and the pairs
    // named in failure messages the same meaning on every machine.
    std::sort(out.begin(), out.end(), [](const Clip& a, const Clip& b) { return a.name < b.name; });
    return out;
  }();
  return clips;
}

TEST(EffectRecipes, AllThirtyTwoClipsAreThere) { EXPECT_EQ(GameClips().size(), 32u); }

TEST(EffectRecipes, SoundWithoutClippingOrClicks) {
  for (const Clip& clip : GameClips()) {
    SCOPED_TRACE(clip.name);
    ASSERT_FALSE(clip.samples.empty());
    double sum = 0;
    float peak = 0;
    for (float s : clip.samples) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
      sum += double(s) * s;
    }
    const double rms = std::sqrt(sum / clip.samples.size());
    EXPECT_GT(rms, 0.01) << "silent";
    EXPECT_LE(peak, 1.0f);
    // The peak has to reach the recipe's level as well as stay below it: a clip with level 0.8
    // that peaks at 0.7 fails here although it does not clip.
    EXPECT_NEAR(peak, clip.recipe.level, 1e-4) << "normalized to its level";
    // Starts and ends near zero: no click at either edge.
    EXPECT_LT(std::abs(clip.samples.front()), 0.05f * peak);
    // 44100 / 500 is 88 samples in integer division. Each of them must stay under 5% of the peak,
    // so with a peak of 0.5 the limit is 0.025.
    const std::size_t tail = kRate / 500;  // 2 ms
    for (std::size_t i = clip.samples.size() - tail; i < clip.samples.size(); ++i) {
      ASSERT_LT(std::abs(clip.samples[i]), 0.05f * peak) << "ends abruptly";
    }
  }
}

TEST(EffectRecipes, NoneIsLongerThanItNeedsToBe) {
  // The countdown has to last three beats and a "go"; everything else is a blip.
  const std::map<std::string, double> longer = {{"SE_countdown", 4.0}, {"SE_evolution", 2.5}, {"SE_acheivement", 2.0},
                                                {"SE_levelup", 1.5}};
  for (const Clip& clip : GameClips()) {
    const double seconds = double(clip.samples.size()) / kRate;
    auto it = longer.find(clip.name);
    // A clip missing from the map gets a limit of 1 second, so a new long clip needs an entry
    // above.
    EXPECT_LE(seconds, it != longer.end() ? it->second : 1.0) << clip.name;
    // Rounding to whole samples may shift the length by one sample, about 23 microseconds; the
    // extra 1e-9 absorbs floating-point error in the division.
    EXPECT_NEAR(seconds, RecipeLength(clip.recipe), 1.0 / kRate + 1e-9) << clip.name;
  }
}

// A coarse fingerprint: band energies across the spectrum and the loudness contour.
struct Fingerprint {
  // Scaling to unit length removes loudness, so the dot product of two band vectors compares only
  // the balance of frequencies.
  std::vector<double> bands;    // unit length
  std::vector<double> contour;  // 48 points, peak 1
  double seconds = 0;
};

Fingerprint Print(const std::vector<float>& s) {
  Fingerprint f;
  f.seconds = double(s.size()) / kRate;
  // Goertzel power at log-spaced frequencies, 80 Hz to 12 kHz.
  double norm = 0;
  for (int b = 0; b < 28; ++b) {
    // The 27 steps span a ratio of 150, so each band lies about 20% above the one before: b = 0
    // gives 80 Hz and b = 27 gives 12000 Hz.
    const double freq = 80.0 * std::pow(12000.0 / 80.0, b / 27.0);
    const double coeff = 2 * std::cos(2 * M_PI * freq / kRate);
    // The filter's two-sample memory must start at zero for each band, or one band's energy would
    // leak into the next.
    double s1 = 0, s2 = 0;
    for (float x : s) {
      const double s0 = x + coeff * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // Rounding can push a near-zero power slightly below zero, and its square root would then be
    // NaN and spoil the whole vector.
    f.bands.push_back(std::sqrt(std::max(0.0, power)));
    norm += f.bands.back() * f.bands.back();
  }
  for (double& v : f.bands) v /= std::sqrt(norm) + 1e-12;
  double peak = 0;
  for (int i = 0; i < 48; ++i) {
    // Multiplying before dividing spreads the remainder and makes the last slice end exactly at
    // the clip's end: 100 samples give 0-2, 2-4 and finally 97-100. The a + 1 keeps a slice from
    // being empty when a clip has fewer than 48 samples, which would divide by zero below.
    const std::size_t a = s.size() * i / 48, b = std::max(a + 1, s.size() * (i + 1) / 48);
    double sum = 0;
    for (std::size_t k = a; k < b; ++k) sum += double(s[k]) * s[k];
    f.contour.push_back(std::sqrt(sum / (b - a)));
    peak = std::max(peak, f.contour.back());
  }
  for (double& v : f.contour) v /= peak + 1e-12;
  return f;
}

double Dot(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0;
  for (std::size_t i = 0; i < a.size(); ++i) d += a[i] * b[i];
  return d;
}

// Subtracting the means compares how the contours rise and fall, not how loud they are on average.
// The 1e-12 keeps the division defined when a contour is flat.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const auto mean = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); };
  const double ma = mean(a), mb = mean(b);
  double num = 0, da = 0, db = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    num += (a[i] - ma) * (b[i] - mb);
    da += (a[i] - ma) * (a[i] - ma);
    db += (b[i] - mb) * (b[i] - mb);
  }
  return num / (std::sqrt(da * db) + 1e-12);
}

TEST(EffectRecipes, NoTwoSoundAlike) {
  std::vector<Fingerprint> prints;
  for (const Clip& clip : GameClips()) prints.push_back(Print(clip.samples));
  const auto& clips = GameClips();
  for (std::size_t i = 0; i < clips.size(); ++i) {
    for (std::size_t j = i + 1; j < clips.size(); ++j) {
      const Fingerprint &a = prints[i], &b = prints[j];
      const bool sameSpectrum = Dot(a.bands, b.bands) > 0.97;
      const bool sameShape = Correlation(a.contour, b.contour) > 0.95;
      // The allowance is 15% of the longer clip: 1.0 s and 0.86 s count as the same length, 1.0 s
      // and 0.84 s do not. All three measures must agree before a pair is called alike.
      const bool sameLength = std::abs(a.seconds - b.seconds) < 0.15 * std::max(a.seconds, b.seconds);
      EXPECT_FALSE(sameSpectrum && sameShape && sameLength) << clips[i].name << " sounds like " << clips[j].name;
    }
  }
}

TEST(EffectSynth, FingerprintTellsTheSameClipFromAnother) {
  // The check above must be able to fail: a clip against itself is "alike".
  const Fingerprint a = Print(GameClips()[0].samples);
  EXPECT_GT(Dot(a.bands, a.bands), 0.999);
  EXPECT_GT(Correlation(a.contour, a.contour), 0.999);
}

TEST(EffectSynth, RenderingIsDeterministic) {
  for (const Clip& clip : GameClips()) {
    // Compares sample by sample with no tolerance, so noise drawn from an unseeded source, or
    // state kept between calls, would show up here.
    EXPECT_EQ(SynthesizeEffect(clip.recipe, kRate), clip.samples) << clip.name;
  }
}

TEST(EffectSynth, PitchNames) {
  struct Case {
    const char* text;
    bool ok;
    float hz;
  };
  // The first letter is the note in either case and a following b is a flat, so "bb3" is B flat 3.
  // An octave is required and has one digit: "C" and "C10" are both refused.
  for (const Case c : {Case{"A4", true, 440.0f}, Case{"a5", true, 880.0f}, Case{"C4", true, 261.626f},
                       Case{"C#5", true, 554.365f}, Case{"Bb3", true, 233.082f}, Case{"bb3", true, 233.082f},
                       Case{"H4", false, 0}, Case{"C", false, 0}, Case{"C10", false, 0}, Case{"", false, 0},
                       Case{"A#", false, 0}}) {
    float hz = 0;
    EXPECT_EQ(ParsePitch(c.text, hz), c.ok) << c.text;
    if (c.ok) {
      EXPECT_NEAR(hz, c.hz, 0.01) << c.text;
    }
  }
}

TEST(EffectSynth, BadRecipesAreRefusedWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Rows past the first few are complete recipes with one defect each, so the expected words point
  // to that defect. In the "longer than" row, a start of 9 plus a length of 9 ends at 18 seconds.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"[1, 2]", "must be an object"},
      {R"({"voices": []})", "non-empty"},
      {R"({"voices": [{"notes": [{"len": 0.1, "pitch": "A4"}]}]})", "wave"},
      {R"({"voices": [{"wave": "kazoo", "notes": [{"len": 0.1, "pitch": "A4"}]}]})", "unknown wave"},
      {R"({"voices": [{"wave": "sine", "notes": [{"len": 0.1}]}]})", "pitch is required"},
      {R"({"voices": [{"wave": "sine", "notes": [{"len": -1, "pitch": "A4"}]}]})", "len"},
      {R"({"voices": [{"wave": "sine", "notes": [{"len": 0.1, "pitch": "Q9"}]}]})", "note name"},
      {R"({"voices": [{"wave": "sine", "notes": [{"len": "long", "pitch": "A4"}]}]})", "must be a number"},
      {R"({"voices": [{"wave": "sine", "volume": 2, "notes": [{"len": 0.1, "pitch": "A4"}]}]})", "unknown key \"volume\""},
      {R"({"level": 3, "voices": [{"wave": "sine", "notes": [{"len": 0.1, "pitch": "A4"}]}]})", "level"},
      {R"({"voices": [{"wave": "sine", "notes": [{"at": 9, "len": 9, "pitch": "A4"}]}]})", "longer than"},
      {R"({"voices": [{"wave": "sine", "filter": {"type": "notch", "cutoff": 100}, "notes": [{"len": 0.1, "pitch": "A4"}]}]})",
       "lowpass"},
  };
  for (const Case& c : cases) {
    EffectRecipe recipe;
    std::string error;
    EXPECT_FALSE(ParseEffectRecipe(c.json, recipe, error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
  }
}

TEST(EffectSynth, GlideEndsOnItsTargetPitch) {
  // A one-second sine gliding 200 -> 800 Hz: count zero crossings in the first and
  // last tenth to see the start and end frequencies.
  EffectRecipe recipe;
  std::string error;
  ASSERT_TRUE(ParseEffectRecipe(
      R"({"level": 0.5, "voices": [{"wave": "sine", "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.01},
          "notes": [{"len": 1.0, "pitch": 200, "to": 800}]}]})",
      recipe, error))
      << error;
  const std::vector<float> s = SynthesizeEffect(recipe, kRate);
  auto frequency = [&](std::size_t from, std::size_t to) {
    int crossings = 0;
    // A sine crosses zero twice per cycle, hence the division by 2 below. An exact zero counts as
    // positive, so a sample landing on zero is not counted as two crossings.
    for (std::size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return crossings / 2.0 / (double(to - from) / kRate);
  };
  // The glide is exponential: 800 / 200 is 4, so the pitch at time t is 200 * 4^t. The window runs
  // from 0.02 to 0.1 s, clear of the 10 ms attack, and its middle, 0.06, gives about 217 Hz. One
  // crossing more or less moves the result by 6.25 Hz, which the tolerance must cover.
  EXPECT_NEAR(frequency(kRate / 50, kRate / 10), 200 * std::pow(4.0, 0.06), 15);
  EXPECT_NEAR(frequency(kRate * 9 / 10, kRate - kRate / 50), 800 * std::pow(4.0, -0.06), 40);
}

}  // namespace
