// Sound effect synthesizer: parses a small JSON recipe and renders it to mono PCM.
// Internal to the audio module (the render tool and tests use it too). Pure code, no
// SDL: any thread, no shared state.
//
// Recipe (all times in seconds, pitches as note names "C#5" or numbers in Hz):
//   { "level": 0.7,                       peak the clip is normalized to (0..1)
//     "voices": [ {
//       "wave": "sine|square|triangle|saw|noise",
//       "duty": 0.5,                      square only
//       "gain": 1.0,
//       "envelope": {"attack": .005, "decay": .05, "sustain": .7, "release": .05},
//       "notes": [ {"at": 0, "len": 0.1, "pitch": "A5", "to": "E6", "gain": 1} ],
//       "sweep": "exp|linear",            how a note glides from pitch to "to"
//       "vibrato": {"rate": 6, "depth": 0.3},   depth in semitones
//       "tremolo": {"rate": 12, "depth": 0.5},  depth 0..1
//       "fm": {"ratio": 3.5, "index": 2, "indexEnd": 0},  sine phase modulation
//       "filter": {"type": "lowpass|highpass|bandpass", "cutoff": 2000,
//                  "cutoffEnd": 500, "q": 0.7},          cutoff glides per note
//       "repeat": {"count": 3, "every": 0.1, "transpose": 2, "gain": 0.6}
//     } ] }
// Noise with a pitch is sample-and-hold noise at that rate (a pitched hiss); without
// one it is white. Rendering is deterministic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::audio_detail {

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};

struct SynthNote {
  float at = 0;
  float length = 0.1f;
  float freq = 440;
  float freqEnd = 0;  // 0: no glide
  float gain = 1;
};

struct SynthVoice {
  Wave wave = Wave::Sine;
  float duty = 0.5f;
  float gain = 1;
  Envelope envelope;
  std::vector<SynthNote> notes;
  bool linearSweep = false;
  float vibratoRate = 0, vibratoDepth = 0;
  float tremoloRate = 0, tremoloDepth = 0;
  float fmRatio = 0, fmIndex = 0, fmIndexEnd = -1;  // indexEnd < 0: constant index
  FilterType filter = FilterType::None;
  float cutoff = 1000, cutoffEnd = 0, q = 0.707f;   // cutoffEnd 0: fixed cutoff
  int repeatCount = 1;
  float repeatEvery = 0, repeatTranspose = 0, repeatGain = 1;
};

struct EffectRecipe {
  float level = 0.7f;
  std::vector<SynthVoice> voices;
};

// Parses a recipe. On failure returns false with a readable reason; never throws.
bool ParseEffectRecipe(std::string_view json, EffectRecipe& recipe, std::string& error);

// Parses a pitch: a note name ("A4" = 440 Hz, "C#5", "Bb3") or a positive number in Hz.
bool ParsePitch(std::string_view text, float& hz);

// Length of the rendered clip in seconds (last note end plus its release).
double RecipeLength(const EffectRecipe& recipe);

// Renders to mono samples in -1..1 at `sampleRate`, normalized to the recipe's level.
std::vector<float> SynthesizeEffect(const EffectRecipe& recipe, int sampleRate);

}  // namespace platform::audio_detail
