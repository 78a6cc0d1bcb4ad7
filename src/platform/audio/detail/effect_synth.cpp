// Recipe parsing and rendering for synthesized effects.
// Rendering runs at start-up for every clip, so the inner loop avoids per-sample
// transcendental calls: sine comes from a table, glides and decays are multiplicative
// steps, filter coefficients are refreshed every few samples only while they sweep.
#include "platform/audio/detail/effect_synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace platform::audio_detail {
namespace {

using Json = nlohmann::json;
// Turns a JSON effect recipe into a single buffer of float samples, in two stages that share only
// the EffectRecipe. ParseEffectRecipe walks the JSON through ParseVoice and the small checkers,
// which throw ParseError at the first bad value; it catches that and returns false with a message.
// SynthesizeEffect then sizes a buffer with RecipeLength, has RenderNote add each repeat of each
// note into it, and scales the sum to the recipe's level. Rendering reports no errors and leans on
// the ranges parsing enforces, such as a positive q, so a change to a limit there can affect the
// arithmetic here.
constexpr double kTwoPi = 6.283185307179586;

// ---- Parsing -----------------------------------------------------------------------

struct ParseError {
  // Starts with the JSON path of the bad value, such as voices[0].notes[2].len, in most throws,
  // and becomes the caller's error text in ParseEffectRecipe. The struct does not derive from
  // std::exception, so it needs its own catch clause.
  std::string message;
};

// The check runs on the double, before narrowing to float. NaN would pass both range comparisons
// because they come out false, hence the separate isfinite test.
float Number(const Json& value, const std::string& where, float lo, float hi) {
  if (!value.is_number()) throw ParseError{where + " must be a number"};
  const double v = value.get<double>();
  if (!std::isfinite(v) || v < lo || v > hi) {
    throw ParseError{where + " must lie in " + std::to_string(lo) + " .. " + std::to_string(hi)};
  }
  return static_cast<float>(v);
}

// Accepts either a number in Hz or a note name, so filter cutoffs can be written as notes too. The
// 1 to 20000 limit applies to the numeric form; names go through ParsePitch.
float Pitch(const Json& value, const std::string& where) {
  float hz = 0;
  if (value.is_number()) {
    hz = static_cast<float>(value.get<double>());
    if (!std::isfinite(hz) || hz < 1 || hz > 20000) throw ParseError{where + ": pitch out of range"};
    return hz;
  }
  if (value.is_string() && ParsePitch(value.get<std::string>(), hz)) return hz;
  throw ParseError{where + ": expected a note name like \"A4\" or a frequency in Hz"};
}

// Rejects unknown keys so that a misspelt setting is reported instead of silently leaving its
// default. It also proves that the value is an object, which the contains, value and operator[]
// calls after it rely on; call it before reading any field.
void CheckKeys(const Json& object, const std::string& where, std::initializer_list<const char*> allowed) {
  if (!object.is_object()) throw ParseError{where + " must be an object"};
  for (const auto& [key, value] : object.items()) {
    if (key == "about") continue;  // free-form comment
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
      throw ParseError{where + ": unknown key \"" + key + "\""};
    }
  }
}

// Fields left out of the JSON keep the defaults of SynthVoice. Every failure leaves by exception,
// so a half-filled voice is never returned.
SynthVoice ParseVoice(const Json& j, const std::string& where) {
  CheckKeys(j, where, {"wave", "duty", "gain", "envelope", "notes", "sweep", "vibrato", "tremolo", "fm", "filter", "repeat"});
  SynthVoice v;
  // The contains test must come first: operator[] on a const Json requires the key to exist.
  if (!j.contains("wave") || !j["wave"].is_string()) throw ParseError{where + ": \"wave\" is required"};
  const std::string wave = j["wave"].get<std::string>();
  if (wave == "sine") v.wave = Wave::Sine;
  else if (wave == "square") v.wave = Wave::Square;
  else if (wave == "triangle") v.wave = Wave::Triangle;
  else if (wave == "saw") v.wave = Wave::Saw;
  else if (wave == "noise") v.wave = Wave::Noise;
  else throw ParseError{where + ": unknown wave \"" + wave + "\""};

  if (j.contains("duty")) v.duty = Number(j["duty"], where + ".duty", 0.05f, 0.95f);
  if (j.contains("gain")) v.gain = Number(j["gain"], where + ".gain", 0, 4);
  if (j.contains("sweep")) {
    // Comparing the Json value directly with a string is simply false for other types, so a number
    // here ends in the ParseError below and not in a library exception.
    const Json& s = j["sweep"];
    if (s == "linear") v.linearSweep = true;
    else if (s != "exp") throw ParseError{where + ".sweep must be \"exp\" or \"linear\""};
  }
  if (j.contains("envelope")) {
    const Json& e = j["envelope"];
    const std::string w = where + ".envelope";
    CheckKeys(e, w, {"attack", "decay", "sustain", "release"});
    if (e.contains("attack")) v.envelope.attack = Number(e["attack"], w + ".attack", 0, 5);
    if (e.contains("decay")) v.envelope.decay = Number(e["decay"], w + ".decay", 0, 5);
    if (e.contains("sustain")) v.envelope.sustain = Number(e["sustain"], w + ".sustain", 0, 1);
    if (e.contains("release")) v.envelope.release = Number(e["release"], w + ".release", 0, 5);
  }
  if (j.contains("vibrato")) {
    const Json& e = j["vibrato"];
    CheckKeys(e, where + ".vibrato", {"rate", "depth"});
    // Inside a given block, a missing rate or depth counts as 0, and a depth of 0 leaves the
    // effect off in the renderer. The fallback is wrapped in Json so that Number checks it like a
    // value from the file.
    v.vibratoRate = Number(e.value("rate", Json(0)), where + ".vibrato.rate", 0, 100);
    v.vibratoDepth = Number(e.value("depth", Json(0)), where + ".vibrato.depth", 0, 12);
  }
  if (j.contains("tremolo")) {
    const Json& e = j["tremolo"];
    CheckKeys(e, where + ".tremolo", {"rate", "depth"});
    v.tremoloRate = Number(e.value("rate", Json(0)), where + ".tremolo.rate", 0, 200);
    v.tremoloDepth = Number(e.value("depth", Json(0)), where + ".tremolo.depth", 0, 1);
  }
  if (j.contains("fm")) {
    const Json& e = j["fm"];
    CheckKeys(e, where + ".fm", {"ratio", "index", "indexEnd"});
    v.fmRatio = Number(e.value("ratio", Json(1)), where + ".fm.ratio", 0.01f, 32);
    v.fmIndex = Number(e.value("index", Json(1)), where + ".fm.index", 0, 50);
    if (e.contains("indexEnd")) v.fmIndexEnd = Number(e["indexEnd"], where + ".fm.indexEnd", 0, 50);
  }
  if (j.contains("filter")) {
    const Json& e = j["filter"];
    const std::string w = where + ".filter";
    CheckKeys(e, w, {"type", "cutoff", "cutoffEnd", "q"});
    // A type that is present but not a string makes value() throw a Json exception, which
    // ParseEffectRecipe also catches. A missing type falls through to the ParseError below.
    const std::string type = e.value("type", std::string());
    if (type == "lowpass") v.filter = FilterType::Lowpass;
    else if (type == "highpass") v.filter = FilterType::Highpass;
    else if (type == "bandpass") v.filter = FilterType::Bandpass;
    else throw ParseError{w + ".type must be lowpass, highpass or bandpass"};
    if (!e.contains("cutoff")) throw ParseError{w + ".cutoff is required"};
    v.cutoff = Pitch(e["cutoff"], w + ".cutoff");
    if (e.contains("cutoffEnd")) v.cutoffEnd = Pitch(e["cutoffEnd"], w + ".cutoffEnd");
    if (e.contains("q")) v.q = Number(e["q"], w + ".q", 0.1f, 30);
  }
  if (j.contains("repeat")) {
    const Json& e = j["repeat"];
    const std::string w = where + ".repeat";
    CheckKeys(e, w, {"count", "every", "transpose", "gain"});
    // The cast drops any fraction, so 2.9 gives 2 repeats. The count includes the first playing: 1
    // means the notes sound once.
    v.repeatCount = static_cast<int>(Number(e.value("count", Json(1)), w + ".count", 1, 64));
    v.repeatEvery = Number(e.value("every", Json(0)), w + ".every", 0, 10);
    v.repeatTranspose = Number(e.value("transpose", Json(0)), w + ".transpose", -24, 24);
    v.repeatGain = Number(e.value("gain", Json(1)), w + ".gain", 0, 2);
  }
  if (!j.contains("notes") || !j["notes"].is_array() || j["notes"].empty()) {
    throw ParseError{where + ": \"notes\" must be a non-empty list"};
  }
  if (j["notes"].size() > 256) throw ParseError{where + ": too many notes"};
  int index = 0;
  for (const Json& n : j["notes"]) {
    const std::string w = where + ".notes[" + std::to_string(index++) + "]";
    CheckKeys(n, w, {"at", "len", "pitch", "to", "gain"});
    SynthNote note;
    if (n.contains("at")) note.at = Number(n["at"], w + ".at", 0, 10);
    if (!n.contains("len")) throw ParseError{w + ".len is required"};
    note.length = Number(n["len"], w + ".len", 0.001f, 10);
    // Noise may omit the pitch. The frequency 0 stored for it is the mark RenderNoteAs tests to
    // choose white noise; with a pitch, noise becomes stepped, holding each random value for one
    // period.
    if (n.contains("pitch")) note.freq = Pitch(n["pitch"], w + ".pitch");
    else if (v.wave != Wave::Noise) throw ParseError{w + ".pitch is required"};
    else note.freq = 0;  // white noise
    if (n.contains("to")) note.freqEnd = Pitch(n["to"], w + ".to");
    if (n.contains("gain")) note.gain = Number(n["gain"], w + ".gain", 0, 4);
    v.notes.push_back(note);
  }
  return v;
}

// ---- Rendering ---------------------------------------------------------------------

constexpr int kSineBits = 11;
constexpr int kSineSize = 1 << kSineBits;

// Built on the first call and kept for the life of the program. The table holds one full cycle in
// 2048 cells plus a closing entry, so that interpolation in the last cell, 2047, still has a
// right-hand neighbour to read.
const std::array<float, kSineSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
    return t;
  }();
  return table;
}

// Fractional part, for phases. std::floor is a library call on plain x86-64, and
// this runs several times per sample.
inline double Wrap01(double x) {
  // The cast truncates toward zero, so a negative input leaves a negative remainder: -0.25 stays
  // -0.25 and becomes 0.75 on the next line.
  x -= static_cast<double>(static_cast<long long>(x));
  return x < 0 ? x + 1.0 : x;
}

// phase in cycles (any real value).
inline float FastSin(double phase) {
  // Linear interpolation between neighbouring entries. A phase of 0.25 maps to 512 exactly and
  // returns 1; a position of 512.5 would return the mean of entries 512 and 513.
  const auto& table = SineTable();
  const double x = Wrap01(phase) * kSineSize;
  const int i = static_cast<int>(x);
  const float f = static_cast<float>(x - i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

// Band-limited step correction for square and saw, so high notes do not alias.
inline float PolyBlep(double t, double dt) {
  // t is the phase since the step and dt the phase advance per sample, so a correction is made
  // just after and just before the step. It runs from -1 at t = 0 up to 0 at t = dt, and from 0 up
  // to nearly 1 as t approaches 1. For a saw this brings both sides of the jump to 0: -1 - (-1)
  // after it and 1 - 1 before it.
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}

// The state must not be 0: shifts and xors of 0 give 0 again, and the noise would stick at one
// value.
inline std::uint32_t XorShift(std::uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

// Maps the 32-bit range onto -1 to 1: a state of 2147483648 gives 0.
inline float NoiseSample(std::uint32_t& s) { return static_cast<float>(XorShift(s)) / 2147483648.0f - 1.0f; }

// Second-order filter with two state values, z1 and z2. The initial coefficients pass the input
// through unchanged.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float z1 = 0, z2 = 0;

  // Recomputes the coefficients but leaves z1 and z2 alone, so a sweeping cutoff can call this in
  // mid-note without restarting the filter.
  void Set(FilterType type, double cutoff, double q, int sampleRate) {
    // Keeps the cutoff below half the sample rate, where the formulas stop making sense; at 44100
    // Hz the ceiling is 19845 Hz.
    cutoff = std::clamp(cutoff, 10.0, 0.45 * sampleRate);
    const double w = kTwoPi * cutoff / sampleRate;
    const double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    double nb0 = 1, nb1 = 0, nb2 = 0;
    switch (type) {
      case FilterType::Lowpass: nb0 = (1 - cw) / 2; nb1 = 1 - cw; nb2 = nb0; break;
      case FilterType::Highpass: nb0 = (1 + cw) / 2; nb1 = -(1 + cw); nb2 = nb0; break;
      case FilterType::Bandpass: nb0 = alpha; nb1 = 0; nb2 = -alpha; break;
      case FilterType::None: return;
    }
    // All coefficients are divided by a0 here, so Process needs no division.
    const double a0 = 1 + alpha;
    b0 = static_cast<float>(nb0 / a0);
    b1 = static_cast<float>(nb1 / a0);
    b2 = static_cast<float>(nb2 / a0);
    a1 = static_cast<float>(-2 * cw / a0);
    a2 = static_cast<float>((1 - alpha) / a0);
  }

  // The order matters: z1 takes the old z2 before z2 is overwritten, and both use the new output
  // y.
  float Process(float x) {
    const float y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// One note of one voice, added into `out`. Templated on the wave so the per-sample
// loop carries no wave switch.
template <Wave kWave>
void RenderNoteAs(const SynthVoice& v, const SynthNote& n, double start, double transpose, float gain,
                  std::uint32_t seed, int sampleRate, std::vector<float>& out) {
  const double sr = sampleRate;
  const double invSr = 1.0 / sr;
  const double fmStep = v.fmRatio * invSr;
  const Envelope& env = v.envelope;
  const double len = n.length;
  const double release = env.release;
  // Sample counts come from seconds: at 44100 Hz a length of 0.1 with a release of 0.05 gives 6615
  // samples in all, of which the first 4410 are the held part.
  const std::size_t first = static_cast<std::size_t>(std::llround(start * sr));
  const std::size_t count = static_cast<std::size_t>(std::llround((len + release) * sr));
  // At least 1, because the glide, index and cutoff steps below divide by it.
  const std::size_t lenSamples = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(len * sr)));
  if (first >= out.size()) return;
  // Rounding here can differ from the rounding that sized the buffer, so the end is clamped to it.
  const std::size_t end = std::min(out.size(), first + count);

  const bool white = kWave == Wave::Noise && n.freq <= 0;
  // The floor of 1 Hz also covers white noise, whose frequency is 0, and keeps the division in
  // expStep defined. Both ends of a glide are transposed, so its interval is the same in each
  // repeat.
  const double f0 = std::max(1.0, n.freq * transpose);
  const double f1 = n.freqEnd > 0 ? n.freqEnd * transpose : f0;
  const bool glide = f1 != f0;
  // A per-sample factor that reaches f1 after lenSamples steps. From 440 to 880 Hz over 4410
  // samples it is 2^(1/4410), about 1.000157; the linear form would add about 0.0998 Hz per sample
  // instead.
  const double expStep = glide && !v.linearSweep ? std::pow(f1 / f0, 1.0 / lenSamples) : 1.0;
  const double linStep = glide && v.linearSweep ? (f1 - f0) / lenSamples : 0.0;

  // Envelope: linear attack (at least 1 ms so nothing clicks), exponential decay to
  // the sustain level, then a quadratic release from wherever the note was.
  const double attack = std::max(0.001, static_cast<double>(env.attack));
  const double attackStep = 1.0 / (attack * sr);
  // e^-4.6 is about 0.01, so after the decay time the level has covered 99% of the way to sustain.
  // A decay of 0 gives a factor of 0, which drops to sustain on the first sample after the attack.
  const double decayMul = env.decay > 0 ? std::exp(-4.6 / (env.decay * sr)) : 0.0;
  const double sustain = env.sustain;
  const double releaseStep = release > 0 ? 1.0 / (release * sr) : 1.0;

  // The settings may be present on any wave, but only the sine branch reads the modulation.
  const bool fm = v.fmRatio > 0 && v.fmIndex > 0;
  // A negative fmIndexEnd means no sweep: the index then stays at its starting value.
  const double fmIndexStep = v.fmIndexEnd >= 0 ? (v.fmIndexEnd - v.fmIndex) / lenSamples : 0.0;
  const bool sweepCutoff = v.filter != FilterType::None && v.cutoffEnd > 0 && v.cutoffEnd != v.cutoff;
  const double cutoffMul = sweepCutoff ? std::pow(static_cast<double>(v.cutoffEnd) / v.cutoff, 1.0 / lenSamples) : 1.0;

  Biquad filter;
  double cutoff = v.cutoff;
  if (v.filter != FilterType::None) filter.Set(v.filter, cutoff, v.q, sampleRate);

  double freq = f0, phase = 0, modPhase = 0, fmIndex = v.fmIndex;
  // releaseFrom is -1 until the release begins, which marks the starting level as not yet
  // captured.
  double attackLevel = 0, decayLevel = 1, releaseFrom = -1, releasePos = 0;
  // Vibrato and tremolo move slowly: they are updated every kControl samples.
  constexpr int kControl = 8;
  double vibPhase = 0, tremPhase = 0, vibMul = 1, tremMul = 1;
  // Phase advance per control block, not per sample: a 6 Hz vibrato at 48000 Hz moves 6 * 8 /
  // 48000 = 0.001 cycle each time.
  const double vibStep = v.vibratoRate * kControl / sr, tremStep = v.tremoloRate * kControl / sr;
  const double vibScale = v.vibratoDepth / 12.0 * 0.6931471805599453;  // semitones -> ln
  float hold = 0;
  // Starts full so that the first sample of pitched noise draws a value instead of playing the
  // initial 0.
  double holdPhase = 1;
  // Replaces a zero seed, which XorShift could never leave.
  std::uint32_t rng = seed ? seed : 0x9E3779B9u;

  for (std::size_t i = 0, s = first; s < end; ++i, ++s) {
    // Envelope.
    double e;
    if (i < lenSamples) {
      // The decay does not begin until the attack has reached 1, so a long attack pushes it later
      // within the note.
      if (attackLevel < 1) {
        attackLevel = std::min(1.0, attackLevel + attackStep);
        e = attackLevel;
      } else {
        decayLevel *= decayMul;
        e = sustain + (1 - sustain) * decayLevel;
      }
    } else {
      // Captured once, on the first release sample. A note shorter than its attack releases from
      // the level it reached, so there is no jump up to sustain.
      if (releaseFrom < 0) releaseFrom = attackLevel < 1 ? attackLevel : sustain + (1 - sustain) * decayLevel;
      releasePos = std::min(1.0, releasePos + releaseStep);
      const double r = 1 - releasePos;
      // Squaring makes the fall steep at first and gentle near the end: from 0.6, halfway through
      // the release, the level is 0.6 * 0.25 = 0.15.
      e = releaseFrom * r * r;
    }

    if (i % kControl == 0) {
      if (v.vibratoDepth > 0) {
        const double x = vibScale * FastSin(vibPhase);
        vibMul = 1 + x + 0.5 * x * x;  // e^x, small x
        vibPhase += vibStep;
      }
      if (v.tremoloDepth > 0) {
        // Only ever lowers the volume, swinging between 1 - depth and 1: a depth of 0.4 gives 0.6
        // to 1.0, starting at 0.8.
        tremMul = 1.0 - v.tremoloDepth * (0.5 + 0.5 * FastSin(tremPhase));
        tremPhase += tremStep;
      }
    }

    // Pitch.
    const double f = freq * vibMul;
    // Capped at half a cycle so that the two correction zones in PolyBlep cannot overlap.
    const double dt = std::min(0.5, f * invSr);

    float y = 0;
    if constexpr (kWave == Wave::Sine) {
      double p = phase;
      // The index is in radians while phases are in cycles, hence the division.
      if (fm) p += fmIndex / kTwoPi * FastSin(modPhase);
      y = FastSin(p);
    } else if constexpr (kWave == Wave::Square) {
      const double t = phase;
      y = t < v.duty ? 1.0f : -1.0f;
      y += PolyBlep(t, dt);
      // Shifts the phase so that the falling edge, at t = duty, lands on 0. The correction is
      // subtracted there because this edge goes down, while the rising edge at phase 0 adds it.
      double t2 = t + 1.0 - v.duty;
      if (t2 >= 1.0) t2 -= 1.0;
      y -= PolyBlep(t2, dt);
    } else if constexpr (kWave == Wave::Triangle) {
      // Runs from 1 at phase 0 down to -1 at 0.5 and back. It has no jumps, so it gets no step
      // correction.
      y = static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
    } else if constexpr (kWave == Wave::Saw) {
      y = static_cast<float>(2.0 * phase - 1.0) - PolyBlep(phase, dt);
    } else {
      if (white) {
        y = NoiseSample(rng);
      } else {
        // The pitch sets how often a new random value is drawn: 4410 Hz at a 44100 Hz sample rate
        // holds each one for about 10 samples.
        holdPhase += f * invSr;
        if (holdPhase >= 1) {
          holdPhase = Wrap01(holdPhase);
          hold = NoiseSample(rng);
        }
        y = hold;
      }
    }

    // Conditional wraps keep the loop-carried chain short (a step is below one cycle).
    phase += f * invSr;
    if (phase >= 1.0) phase -= 1.0;
    if (fm) {
      // The modulator advances with the current frequency, so the ratio between the two holds
      // through glides and vibrato.
      modPhase += f * fmStep;
      while (modPhase >= 1.0) modPhase -= 1.0;
    }
    // Glide, index and cutoff move only during the held part and reach their targets at its end;
    // the release keeps those final values.
    if (i < lenSamples) {
      if (glide) {
        if (v.linearSweep) freq += linStep;
        else freq *= expStep;
      }
      fmIndex += fmIndexStep;
      if (sweepCutoff) {
        cutoff *= cutoffMul;
        // The cutoff itself moves each sample, but the costly sine and cosine in Set run once per
        // 16.
        if ((i & 15) == 0) filter.Set(v.filter, cutoff, v.q, sampleRate);
      }
    }

    if (v.filter != FilterType::None) y = filter.Process(y);
    // Adds to the buffer, so overlapping notes and voices mix. The envelope comes after the
    // filter, so it also shapes any ringing the filter leaves.
    out[s] += static_cast<float>(y * e * tremMul * gain);
  }
}

// Picks the wave once per note, outside the sample loop.
void RenderNote(const SynthVoice& v, const SynthNote& n, double start, double transpose, float gain,
                std::uint32_t seed, int sampleRate, std::vector<float>& out) {
  switch (v.wave) {
    case Wave::Sine: return RenderNoteAs<Wave::Sine>(v, n, start, transpose, gain, seed, sampleRate, out);
    case Wave::Square: return RenderNoteAs<Wave::Square>(v, n, start, transpose, gain, seed, sampleRate, out);
    case Wave::Triangle: return RenderNoteAs<Wave::Triangle>(v, n, start, transpose, gain, seed, sampleRate, out);
    case Wave::Saw: return RenderNoteAs<Wave::Saw>(v, n, start, transpose, gain, seed, sampleRate, out);
    case Wave::Noise: return RenderNoteAs<Wave::Noise>(v, n, start, transpose, gain, seed, sampleRate, out);
  }
}

}  // namespace

// Reads a letter in either case, an optional # or b, an optional minus and exactly one octave
// digit; anything else returns false and leaves hz untouched. Bb3 is 11 - 1 = 10, so midi is 4 *
// 12 + 10 = 58 and hz about 233.08.
bool ParsePitch(std::string_view text, float& hz) {
  if (text.empty()) return false;
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  if (letter < 'a' || letter > 'g') return false;
  int semitone = kSemitone[letter - 'a'];
  std::size_t i = 1;
  // The first letter is already consumed, so a b here can only mean flat; an uppercase B in this
  // place is rejected.
  if (i < text.size() && text[i] == '#') { ++semitone; ++i; }
  else if (i < text.size() && text[i] == 'b') { --semitone; ++i; }
  bool negative = false;
  if (i < text.size() && text[i] == '-') { negative = true; ++i; }
  if (i >= text.size() || i + 1 < text.size() || text[i] < '0' || text[i] > '9') return false;
  const int octave = (text[i] - '0') * (negative ? -1 : 1);
  const int midi = (octave + 1) * 12 + semitone;  // C4 = 60
  hz = static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
  return true;
}

// Fills a local recipe and moves it out at the very end, so on failure the caller's recipe is
// unchanged. The error text is written only on failure.
bool ParseEffectRecipe(std::string_view json, EffectRecipe& recipe, std::string& error) {
  const Json root = Json::parse(json, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  try {
    CheckKeys(root, "recipe", {"level", "voices"});
    EffectRecipe r;
    if (root.contains("level")) r.level = Number(root["level"], "level", 0.01f, 1);
    if (!root.contains("voices") || !root["voices"].is_array() || root["voices"].empty()) {
      throw ParseError{"\"voices\" must be a non-empty list"};
    }
    if (root["voices"].size() > 32) throw ParseError{"too many voices"};
    int index = 0;
    for (const Json& v : root["voices"]) r.voices.push_back(ParseVoice(v, "voices[" + std::to_string(index++) + "]"));
    // Has to wait until all voices are parsed, since repeats and releases add to the length. It
    // bounds the buffer SynthesizeEffect allocates: 576000 samples at 48000 Hz.
    if (RecipeLength(r) > 12) throw ParseError{"clip would be longer than 12 s"};
    recipe = std::move(r);
    return true;
  } catch (const ParseError& e) {
    error = e.message;
  } catch (const Json::exception& e) {
    error = e.what();
  }
  return false;
}

double RecipeLength(const EffectRecipe& recipe) {
  double length = 0;
  for (const SynthVoice& v : recipe.voices) {
    const double lastRepeat = (v.repeatCount - 1) * static_cast<double>(v.repeatEvery);
    for (const SynthNote& n : v.notes) {
      length = std::max(length, lastRepeat + n.at + n.length + v.envelope.release);
    }
  }
  return length;
}

std::vector<float> SynthesizeEffect(const EffectRecipe& recipe, int sampleRate) {
  std::vector<float> out(static_cast<std::size_t>(std::ceil(RecipeLength(recipe) * sampleRate)), 0.0f);
  // A fixed start makes the noise repeatable: the same recipe and sample rate draw the same random
  // values on each call.
  std::uint32_t seed = 0x2545F491u;
  for (const SynthVoice& v : recipe.voices) {
    for (int r = 0; r < v.repeatCount; ++r) {
      // Each repeat shifts by a further repeatTranspose semitones: with -12, the third playing (r
      // = 2) is at a quarter of the frequency.
      const double transpose = std::pow(2.0, r * v.repeatTranspose / 12.0);
      // Repeats fade geometrically: a repeatGain of 0.5 gives 1, 0.5, 0.25. The first playing
      // keeps full gain even when repeatGain is 0, since pow(0, 0) is 1.
      const float gain = v.gain * static_cast<float>(std::pow(v.repeatGain, r));
      for (const SynthNote& n : v.notes) {
        // Advances for each note, pitched ones included, so adding or removing a note changes the
        // noise in the notes after it.
        seed = seed * 1664525u + 1013904223u;
        RenderNote(v, n, n.at + r * static_cast<double>(v.repeatEvery), transpose, gain * n.gain, seed, sampleRate, out);
      }
    }
  }
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  // Scales the loudest sample to the recipe's level, so voice and note gains set the balance
  // within a clip and not its final loudness: a peak of 2 with level 0.5 scales by 0.25. A silent
  // or empty buffer is left alone to avoid dividing by 0.
  if (peak > 0) {
    const float scale = recipe.level / peak;
    for (float& s : out) s *= scale;
  }
  return out;
}

}  // namespace platform::audio_detail
