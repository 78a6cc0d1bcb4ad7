// SDL_mixer backend of the audio module plus the state model every call keeps.
// The model (what plays, fades, sounding one-shots) is the source of truth for all
// queries, with or without a device, so headless runs answer exactly like real ones.
// SDL_mixer is only told what to do.
#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>
#include <utility>

#include "platform/audio/detail/effect_synth.h"
#include "platform/audio/detail/midi_check.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace platform {
namespace {

// Plays one music track, one held effect and a pool of one-shots, and answers queries from times
// it keeps itself. Init loads the effects: with a device they become samples in its format,
// without one just their lengths are kept. Music calls let SettleMusic finish a fade whose time is
// over, then update the state and, when device_ is set, tell the mixer the same. Music that cannot
// be loaded still counts as playing, in silence. Shutdown frees clips and tracks before it closes
// the mixer they belong to.
constexpr int kSampleRate = 44100;
// Channel 0 belongs to the held effect; OpenDeviceNow reserves it and puts the channels above it
// into kOneShotGroup.
constexpr int kHeldChannel = 0;
constexpr int kOneShotGroup = 1;

// Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64.
int MixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// NaN would pass through std::clamp unchanged, so it is turned into 0 first, as are both
// infinities.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Clip names become file names, so only plain names are accepted.
bool IsPlainName(const std::string& name) {
  // An empty name and one over 64 characters are refused too. Dots and slashes fail the test
  // below, so a name cannot point to another folder.
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

struct Audio::Clip {
  double length = 0;                 // seconds; 0 for a silent (failed) clip
  Mix_Chunk* chunk = nullptr;        // null headless or when failed
  // The chunk does not copy these bytes, so they must stay unchanged and alive until the chunk is
  // freed.
  std::vector<std::uint8_t> pcm;     // device-format samples the chunk points into
};

namespace {
// An effect's samples as signed 16-bit mono at freq.
std::vector<Sint16> SynthesizeMono(const audio_detail::EffectRecipe& recipe, int freq) {
  const std::vector<float> samples = audio_detail::SynthesizeEffect(recipe, freq);
  std::vector<Sint16> mono(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    mono[i] = static_cast<Sint16>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return mono;
}
}  // namespace

struct Audio::Backend {
  struct Track {
    Mix_Music* music = nullptr;
    bool ok = false;     // file present and well formed
    // Set when a start is passed to the mixer, so it stays false without a device and LoadMusic
    // then checks a good file just once.
    bool played = false; // the synth's position is no longer at the start
  };
  std::map<std::string, Track> music;
  std::map<std::string, Clip> effects;
  // Effects synthesized ahead of a deferred device, at the rate it is asked to open at,
  // on a thread of their own from Init: opening the device then only converts them,
  // and neither the first frame nor the ones after it wait for the synthesis.
  struct Synthesized {
    int freq = 0;
    std::vector<Sint16> mono;
  };
  std::vector<std::pair<std::string, audio_detail::EffectRecipe>> toSynthesize;
  std::map<std::string, Synthesized> synthesized;  // written by `synthesizer` until joined
  std::thread synthesizer;
  std::map<std::string, Synthesized> ready;  // taken from the thread while the device opens

  void StartSynthesizing() {
    if (toSynthesize.empty()) return;
    synthesizer = std::thread([this, jobs = std::move(toSynthesize)] {
      for (const auto& [name, recipe] : jobs)
        synthesized[name] = Synthesized{kSampleRate, SynthesizeMono(recipe, kSampleRate)};
    });
    toSynthesize.clear();
  }
  // What the thread made; empty once taken or when nothing was started.
  std::map<std::string, Synthesized> TakeSynthesized() {
    if (synthesizer.joinable()) synthesizer.join();
    return std::exchange(synthesized, {});
  }
  ~Backend() {
    if (synthesizer.joinable()) synthesizer.join();
  }
  bool sdlAudio = false;
  int freq = kSampleRate;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;

  void FreeTrack(Track& t) {
    if (t.music) Mix_FreeMusic(t.music);
    t.music = nullptr;
    t.played = false;
  }
};

Audio::Audio() = default;

Audio::~Audio() { Shutdown(); }

// Seconds from the configured clock or else the steady clock. Fades and effect ends are compared
// on this scale, so the clock must not be swapped while they run.
double Audio::Now() const {
  if (config_.clock) return config_.clock();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The key, such as "music:" plus the name, decides what counts as a repeat, not the text. Shutdown
// clears the list, so a new Init may warn again.
void Audio::WarnOnce(const std::string& key, const std::string& message) const {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  LogWarning(message);
}

bool Audio::Init(const AudioConfig& config) {
  if (initialized_) Shutdown();
  config_ = config;
  config_.effectChannels = std::clamp(config_.effectChannels, 1, 64);
  backend_ = std::make_unique<Backend>();
  initialized_ = true;

  if (!config_.headless && !config_.deferDevice) OpenDeviceNow();
  LoadAllEffects();
  backend_->StartSynthesizing();
  return device_;
}

bool Audio::OpenDevice() {
  if (!initialized_ || config_.headless || deviceOpened_) return device_;
  OpenDeviceNow();
  backend_->toSynthesize.clear();
  if (!device_) {
    backend_->TakeSynthesized();  // silent from here on: nothing will play them
    return false;
  }
  backend_->ready = backend_->TakeSynthesized();
  LoadAllEffects();
  backend_->ready.clear();
  // Music asked for before the device was there: loaded again for real and carried on.
  const bool paused = musicPaused_;
  for (auto& [name, track] : backend_->music) {
    backend_->FreeTrack(track);
    track.ok = false;
  }
  if (musicOn_ && !currentMusic_.empty()) {
    const Fade fade = fade_;
    StartMusic(currentMusic_, 0);
    fade_ = fade;
    if (paused) PauseMusic();
  }
  return true;
}

void Audio::OpenDeviceNow() {
  // Set before the attempt, so a failed open is not tried again until Shutdown resets it.
  deviceOpened_ = true;
  {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      LogWarning(std::string("audio: no audio subsystem (") + SDL_GetError() + "); running silent");
    } else {
      backend_->sdlAudio = true;
      // Debian's mixer ignores SDL_SOUNDFONTS and a missing font gives a misleading
      // timidity error, so the font is checked and set explicitly before opening.
      std::error_code ec;
      if (std::filesystem::is_regular_file(config_.soundFont, ec)) {
        Mix_SetSoundFonts(config_.soundFont.c_str());
      } else {
        LogWarning("audio: soundfont " + config_.soundFont + " not found; music will be silent");
      }
      if ((Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) == 0) {
        LogWarning(std::string("audio: no MIDI support (") + Mix_GetError() + "); music will be silent");
      }
      if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        LogWarning(std::string("audio: cannot open an audio device (") + Mix_GetError() + "); running silent");
        // Undone here with sdlAudio back to false, so Shutdown does not quit the same subsystem a
        // second time.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        backend_->sdlAudio = false;
      } else {
        device_ = true;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // The device may run with other settings than those asked for; LoadEffect synthesizes and
        // converts to what is reported here.
        if (Mix_QuerySpec(&freq, &format, &channels) != 0) {
          backend_->freq = freq;
          backend_->format = format;
          backend_->channels = channels;
        }
        // With 8 effect channels this is 9: channel 0 for the held effect and 1 to 8 for
        // one-shots.
        const int total = 1 + config_.effectChannels;
        Mix_AllocateChannels(total);
        Mix_ReserveChannels(1);  // channel 0 is the held effect; one-shots never take it
        Mix_GroupChannels(1, total - 1, kOneShotGroup);
        // Volumes set before the device was open were only stored, so they are handed to the mixer
        // now.
        Mix_VolumeMusic(MixerVolume(musicVolume_));
        Mix_Volume(-1, MixerVolume(effectVolume_));
      }
    }
  }

}

void Audio::LoadAllEffects() {
  // Every recipe in assets/sounds/ becomes a clip now: synthesis is cheap and it
  // keeps the first play of each effect free of work.
  std::error_code ec;
  const std::filesystem::path dir = AssetPath("sounds");
  std::vector<std::string> names;
  // The error code form keeps a missing folder from throwing; the loop then ends and the warning
  // below is logged.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
  }
  if (ec) LogWarning("audio: cannot list " + dir.string() + " (" + ec.message() + "); no effects");
  // Directory order is not defined, so sorting keeps the order of loading and of warnings the same
  // between runs.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) LoadEffect(name);
}

// Returns to the state before Init, apart from the volumes and the configuration. Playback stops
// first, then chunks and music are freed, and the mixer closes after them.
void Audio::Shutdown() {
  if (!initialized_) return;
  if (device_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  for (auto& [name, clip] : backend_->effects) {
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
  }
  for (auto& [name, track] : backend_->music) backend_->FreeTrack(track);
  if (device_) Mix_CloseAudio();
  if (backend_->sdlAudio) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  backend_.reset();
  initialized_ = false;
  device_ = false;
  deviceOpened_ = false;
  musicOn_ = musicPaused_ = false;
  fade_ = {};
  currentMusic_.clear();
  heldEffect_.clear();
  heldEndsAt_ = 0;
  oneShotEnds_.clear();
  warned_.clear();
}

// ---- Music -------------------------------------------------------------------------

bool Audio::LoadMusic(const std::string& name) {
  if (!initialized_) return false;
  if (!IsPlainName(name)) {
    WarnOnce("music:" + name, "audio: bad music clip name \"" + name + "\"; playing silence");
    return false;
  }
  Backend::Track& track = backend_->music[name];
  // A good track that has not been played is still at its start and can be used as it is. One that
  // has played, or failed before, is loaded anew.
  if (track.ok && !track.played) return true;
  backend_->FreeTrack(track);
  track.ok = false;

  const std::filesystem::path path = AssetPath("music/" + name + ".mid");
  std::string bytes, error;
  if (!ReadFile(path, bytes)) {
    WarnOnce("music:" + name, "audio: music clip " + name + " not found at " + path.string() + "; playing silence");
    return false;
  }
  // Checked even without a device, so a broken file gives the same answer in headless runs.
  if (!audio_detail::CheckMidiFile({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, error)) {
    WarnOnce("music:" + name, "audio: music clip " + name + " is broken (" + error + "); playing silence");
    return false;
  }
  if (device_) {
    track.music = Mix_LoadMUS(path.string().c_str());
    if (!track.music) {
      WarnOnce("music:" + name, "audio: cannot load music clip " + name + " (" + Mix_GetError() + "); playing silence");
      return false;
    }
  }
  track.ok = true;
  return true;
}

void Audio::PreloadMusic(std::span<const std::string> names) {
  for (const std::string& name : names) {
    // A track that has already played is reloaded here, while the scene loads,
    // unless it is the one sounding now.
    if (name == currentMusic_ && musicOn_) continue;
    LoadMusic(name);
  }
}

void Audio::UnloadMusic(const std::string& name) {
  if (!initialized_) return;
  auto it = backend_->music.find(name);
  if (it == backend_->music.end()) return;
  // Stops the model as well, which would otherwise go on reporting music whose track is gone.
  if (name == currentMusic_ && musicOn_) StopMusic();
  backend_->FreeTrack(it->second);
  backend_->music.erase(it);
}

int Audio::LoadedMusicCount() const {
  if (!initialized_) return 0;
  int n = 0;
  for (const auto& [name, track] : backend_->music) n += track.music != nullptr;
  return n;
}

// Gives the share of the fade that is done, from 0 to 1, and 1 when there is none. `elapsed` holds
// the time gathered before the last pause, and time since startedAt is added only while not
// paused.
double Audio::FadeProgress() const {
  if (!fade_.active) return 1;
  double run = fade_.elapsed;
  if (!musicPaused_) run += Now() - fade_.startedAt;
  return fade_.duration > 0 ? std::clamp(run / fade_.duration, 0.0, 1.0) : 1.0;
}

// There is no timer; a fade ends when the next call looks. That is why the queries call this first
// and why it changes state although it is const.
void Audio::SettleMusic() const {
  if (!fade_.active || FadeProgress() < 1) return;
  // SDL halts the music itself at the end of a fade-out; the model does the same.
  if (fade_.out) musicOn_ = musicPaused_ = false;
  fade_ = {};
}

void Audio::StartMusic(const std::string& name, double fadeSeconds) {
  if (!initialized_) return;
  SettleMusic();
  // Halt first: starting over a fading-out track makes SDL_mixer wait for the fade.
  if (device_) Mix_HaltMusic();

  Backend::Track* track = nullptr;
  if (LoadMusic(name)) track = &backend_->music[name];
  if (device_ && track && track->music) {
    // The mixer's FluidSynth player resumes where it stopped rather than from the
    // start, which is why a track that has played is reloaded by LoadMusic above.
    const int ms = static_cast<int>(std::lround(fadeSeconds * 1000));
    const int result = ms > 0 ? Mix_FadeInMusic(track->music, -1, ms) : Mix_PlayMusic(track->music, -1);
    if (result != 0) {
      WarnOnce("play:" + name, "audio: cannot play music clip " + name + " (" + Mix_GetError() + "); playing silence");
    }
    track->played = true;
  }
  // A track that has played is loaded afresh before it plays again (LoadMusic), so the
  // ones played before this one only hold memory now: a synth and a soundfont each,
  // about 19 MB. The mixer was halted above, so none of them is sounding.
  for (auto& [other, t] : backend_->music)
    if (other != name && t.played) {
      backend_->FreeTrack(t);
      t.ok = false;
    }
  currentMusic_ = name;
  musicOn_ = true;
  musicPaused_ = false;
  fade_ = {};
  if (fadeSeconds > 0) fade_ = Fade{true, false, fadeSeconds, 0, Now()};
}

void Audio::PlayMusic(const std::string& name) { StartMusic(name, 0); }

void Audio::FadeInMusic(const std::string& name, double seconds) {
  // A negative or non-finite time becomes 0, which means starting at full volume.
  StartMusic(name, std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0);
}

void Audio::FadeOutMusic(double seconds) {
  if (!initialized_) return;
  SettleMusic();
  if (!musicOn_) return;
  if (!std::isfinite(seconds) || seconds <= 0) {
    StopMusic();
    return;
  }
  if (fade_.active && fade_.out) return;  // already on its way out
  // Start from the level a running fade-in has reached, as SDL_mixer does.
  const double level = fade_.active ? FadeProgress() : 1.0;
  // The new fade begins partway through. If a fade-in has reached 0.25 and 4 seconds are asked
  // for, elapsed starts at 3, so the volume goes on from 0.25 and reaches zero after 1 second, the
  // time given to the mixer below.
  fade_ = Fade{true, true, seconds, (1 - level) * seconds, Now()};
  if (device_) Mix_FadeOutMusic(static_cast<int>(std::lround(level * seconds * 1000)));
}

// Leaves currentMusic_ set, which is what lets ResumeMusic start the same track again.
void Audio::StopMusic() {
  if (!initialized_) return;
  if (device_) Mix_HaltMusic();
  musicOn_ = musicPaused_ = false;
  fade_ = {};
}

void Audio::PauseMusic() {
  if (!initialized_) return;
  SettleMusic();
  if (!musicOn_ || musicPaused_) return;
  if (device_) Mix_PauseMusic();
  // Stores the fade time run so far; FadeProgress then reads just this value, so the fade stands
  // still during the pause.
  if (fade_.active) fade_.elapsed += Now() - fade_.startedAt;
  musicPaused_ = true;
}

void Audio::ResumeMusic() {
  if (!initialized_) return;
  SettleMusic();
  if (musicOn_ && musicPaused_) {
    if (device_) Mix_ResumeMusic();
    // Counting starts afresh here, so the time spent paused is not added to the fade.
    fade_.startedAt = Now();
    musicPaused_ = false;
  } else if (!musicOn_ && !currentMusic_.empty()) {
    // Stopped music cannot go on from where it was, so it starts from the beginning without a
    // fade.
    PlayMusic(currentMusic_);
  }
}

bool Audio::IsMusicPlaying() const {
  SettleMusic();
  return musicOn_ && !musicPaused_;
}

bool Audio::IsMusicPaused() const {
  SettleMusic();
  return musicOn_ && musicPaused_;
}

bool Audio::IsMusicFading() const {
  SettleMusic();
  return fade_.active;
}

void Audio::SetMusicVolume(float volume) {
  musicVolume_ = Clamp01(volume);
  if (device_) Mix_VolumeMusic(MixerVolume(musicVolume_));
}

// The set volume scaled by the fade, or 0 when no music is on: volume 0.8 a quarter into a
// fade-out gives 0.6. Pausing does not change it.
float Audio::GetEffectiveMusicVolume() const {
  SettleMusic();
  if (!musicOn_) return 0;
  if (!fade_.active) return musicVolume_;
  const double p = FadeProgress();
  return static_cast<float>(musicVolume_ * (fade_.out ? 1 - p : p));
}

// ---- Effects -----------------------------------------------------------------------

bool Audio::LoadEffect(const std::string& name) {
  if (!initialized_) return false;
  if (!IsPlainName(name)) {
    WarnOnce("effect:" + name, "audio: bad effect clip name \"" + name + "\"; playing silence");
    return false;
  }
  Clip& clip = backend_->effects[name];
  if (clip.chunk) Mix_FreeChunk(clip.chunk);
  clip = Clip{};

  const std::filesystem::path path = AssetPath("sounds/" + name + ".json");
  std::string text, error;
  audio_detail::EffectRecipe recipe;
  if (!ReadFile(path, text)) {
    WarnOnce("effect:" + name, "audio: effect clip " + name + " not found at " + path.string() + "; playing silence");
    return false;
  }
  if (!audio_detail::ParseEffectRecipe(text, recipe, error)) {
    WarnOnce("effect:" + name, "audio: effect recipe " + path.string() + " is broken (" + error + "); playing silence");
    return false;
  }
  if (!device_) {
    clip.length = audio_detail::RecipeLength(recipe);
    if (!config_.headless && !deviceOpened_) backend_->toSynthesize.emplace_back(name, recipe);
    return true;
  }

  const Backend& b = *backend_;
  std::vector<Sint16> mono;
  if (auto it = backend_->ready.find(name); it != backend_->ready.end() && it->second.freq == b.freq)
    mono = std::move(it->second.mono);
  else
    mono = SynthesizeMono(recipe, b.freq);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, b.freq, b.format, static_cast<Uint8>(b.channels), b.freq) < 0) {
    WarnOnce("effect:" + name, std::string("audio: cannot convert effect ") + name + " (" + SDL_GetError() + "); playing silence");
    return false;
  }
  cvt.len = static_cast<int>(mono.size() * sizeof(Sint16));
  clip.pcm.resize(static_cast<std::size_t>(cvt.len) * cvt.len_mult);
  std::memcpy(clip.pcm.data(), mono.data(), static_cast<std::size_t>(cvt.len));
  cvt.buf = clip.pcm.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    WarnOnce("effect:" + name, std::string("audio: cannot convert effect ") + name + " (" + SDL_GetError() + "); playing silence");
    clip.pcm.clear();
    return false;
  }
  clip.pcm.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  clip.chunk = Mix_QuickLoad_RAW(clip.pcm.data(), static_cast<Uint32>(clip.pcm.size()));
  if (!clip.chunk) {
    WarnOnce("effect:" + name, "audio: cannot make a chunk for effect " + name + " (" + Mix_GetError() + "); playing silence");
    clip.pcm.clear();
    return false;
  }
  clip.length = static_cast<double>(mono.size()) / b.freq;
  return true;
}

const Audio::Clip* Audio::FindEffect(const std::string& name) const {
  if (!initialized_) return nullptr;
  auto it = backend_->effects.find(name);
  if (it != backend_->effects.end()) return &it->second;
  // Not known from start-up: try once, so a late recipe works and a missing one is
  // logged a single time and remembered as silent.
  const_cast<Audio*>(this)->LoadEffect(name);
  // A bad name gets no entry and so returns null, while a missing file leaves an entry of length
  // 0.
  it = backend_->effects.find(name);
  return it != backend_->effects.end() ? &it->second : nullptr;
}

bool Audio::HasEffect(const std::string& name) const {
  if (!initialized_) return false;
  auto it = backend_->effects.find(name);
  return it != backend_->effects.end() && it->second.length > 0;
}

double Audio::EffectLength(const std::string& name) const {
  if (!initialized_) return 0;
  auto it = backend_->effects.find(name);
  return it != backend_->effects.end() ? it->second.length : 0;
}

std::vector<std::string> Audio::EffectNames() const {
  std::vector<std::string> names;
  if (!initialized_) return names;
  for (const auto& [name, clip] : backend_->effects) {
    if (clip.length > 0) names.push_back(name);
  }
  return names;
}

void Audio::PruneOneShots() const {
  const double now = Now();
  // An effect that ends exactly now counts as finished.
  std::erase_if(oneShotEnds_, [now](double end) { return end <= now; });
}

void Audio::PlayEffect(const std::string& name) {
  const Clip* clip = FindEffect(name);
  if (!clip || clip->length <= 0) return;
  PruneOneShots();
  // Model the mixer's channel pool: when all are busy the oldest is cut.
  if (static_cast<int>(oneShotEnds_.size()) >= config_.effectChannels) oneShotEnds_.erase(oneShotEnds_.begin());
  oneShotEnds_.push_back(Now() + clip->length);
  if (device_ && clip->chunk) {
    // -1 asks for a free channel outside the reserved one. When none is free, the oldest one-shot
    // is halted and its channel used again.
    if (Mix_PlayChannel(-1, clip->chunk, 0) < 0) {
      const int oldest = Mix_GroupOldest(kOneShotGroup);
      if (oldest >= 0) {
        Mix_HaltChannel(oldest);
        Mix_PlayChannel(oldest, clip->chunk, 0);
      }
    }
  }
}

void Audio::PlayHeldEffect(const std::string& name) {
  if (!initialized_) return;
  const Clip* clip = FindEffect(name);
  // Halted before the new clip is looked at, so asking for a silent or unknown effect still ends
  // the one before it.
  if (device_) Mix_HaltChannel(kHeldChannel);
  heldEffect_ = name;
  heldEndsAt_ = Now() + (clip ? clip->length : 0);
  if (device_ && clip && clip->chunk) Mix_PlayChannel(kHeldChannel, clip->chunk, 0);
}

void Audio::StopHeldEffect() {
  if (!initialized_) return;
  if (device_) Mix_HaltChannel(kHeldChannel);
  heldEffect_.clear();
  heldEndsAt_ = 0;
}

// Decided by time alone, so it turns false when the clip's length has passed, without a call to
// StopHeldEffect.
bool Audio::IsHeldEffectPlaying() const { return !heldEffect_.empty() && Now() < heldEndsAt_; }

int Audio::PlayingEffectCount() const {
  PruneOneShots();
  return static_cast<int>(oneShotEnds_.size());
}

void Audio::SetEffectVolume(float volume) {
  effectVolume_ = Clamp01(volume);
  // -1 sets all channels, so the held effect follows this volume as well as the one-shots.
  if (device_) Mix_Volume(-1, MixerVolume(effectVolume_));
}

}  // namespace platform
