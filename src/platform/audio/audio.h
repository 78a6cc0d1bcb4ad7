// Music and sound effects: one looping music channel and a pool of effect channels.
// Music clips are Standard MIDI files in assets/music/<name>.mid, played through
// FluidSynth; effect clips are synthesized from the recipes in assets/sounds/<name>.json
// at Init (with a deferred device, ahead of it: opening it then only converts them).
//
// Contract
// - Main thread only. Nothing here runs in the frame loop: fades are timed against a
//   monotonic clock and read back lazily, so callers need no per-frame update.
// - Volumes are linear gains from 0.0 (silent) to 1.0 (full); other values are clamped.
// - Headless (or when no audio device can be opened) nothing is heard, but every call
//   keeps the same state: what is playing or paused, volumes, fades, the held effect,
//   how many one-shots are still sounding. Tests and the game read the same answers.
// - A clip that is missing or fails to load is logged once and plays as silence; the
//   state still says it is playing. Nothing here throws or aborts.
// - Clip names are the asset file names without extension ("BGM_main", "SE_coin").
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct AudioConfig {
  // No device is opened and SDL audio is not touched.
  bool headless = false;
  // General MIDI soundfont for the music. When the file is missing music is silent.
  std::string soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  // Channels for one-shot effects; the oldest is cut when all are busy.
  int effectChannels = 16;
  // Monotonic time in seconds. Empty: std::chrono::steady_clock. Tests pass their own.
  std::function<double()> clock;
  // Init keeps the silent model and leaves the device to OpenDevice(), so opening it
  // (about a tenth of a second) need not hold up the first frame.
  bool deferDevice = false;
};

class Audio {
 public:
  Audio();
  ~Audio();  // Shuts down if still initialized.
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the device (unless headless) and synthesizes every effect recipe found in
  // assets/sounds/. Returns true when a device is open; false means silent fallback,
  // which is still fully usable. Calling Init twice shuts down first.
  bool Init(const AudioConfig& config = {});
  // Stops everything, frees all clips and closes the device.
  void Shutdown();
  // With deferDevice: opens the device now and carries on what the model holds (the
  // music playing or paused, the volumes); the effects Init synthesized become clips
  // then. Does nothing headless, when not deferred, or the second time. Returns
  // HasDevice().
  bool OpenDevice();
  bool IsInitialized() const { return initialized_; }
  bool HasDevice() const { return device_; }

  // --- Music -----------------------------------------------------------------------
  // Loads assets/music/<name>.mid into the cache (each load costs 17-50 ms, so do it
  // while a scene loads). Returns false when the clip is missing or broken (logged).
  bool LoadMusic(const std::string& name);
  void PreloadMusic(std::span<const std::string> names);
  void UnloadMusic(const std::string& name);
  // Tracks holding a loaded synth now (none headless). A track that has played is let
  // go when another starts: it is loaded afresh before it plays again anyway.
  int LoadedMusicCount() const;

  // Plays a clip from the start, looping forever; replaces what was playing.
  void PlayMusic(const std::string& name);
  // Plays a clip from the start with its volume rising from 0 over `seconds`.
  void FadeInMusic(const std::string& name, double seconds);
  // Lowers the music to 0 over `seconds`, then stops it. No-op when nothing plays.
  void FadeOutMusic(double seconds);
  void StopMusic();
  // Pause keeps the position; Resume continues from it. Resume on stopped music
  // starts the current clip from the start (so a pause toggle also restarts music).
  void PauseMusic();
  void ResumeMusic();
  // True while music runs and is not paused (a silent, missing clip counts).
  bool IsMusicPlaying() const;
  bool IsMusicPaused() const;
  bool IsMusicFading() const;
  // The clip last put on the music channel; kept after Stop, empty before any play.
  const std::string& CurrentMusic() const { return currentMusic_; }

  // Base music volume. Fades scale it; they never change it.
  void SetMusicVolume(float volume);
  float GetMusicVolume() const { return musicVolume_; }
  // Base volume times the current fade level: what the listener hears now.
  float GetEffectiveMusicVolume() const;

  // --- Effects ---------------------------------------------------------------------
  // Synthesizes assets/sounds/<name>.json (Init already did this for every recipe).
  bool LoadEffect(const std::string& name);
  bool HasEffect(const std::string& name) const;
  // Length of an effect clip in seconds; 0 when unknown or silent.
  double EffectLength(const std::string& name) const;
  std::vector<std::string> EffectNames() const;

  // Plays a clip once; overlapping one-shots are allowed.
  void PlayEffect(const std::string& name);
  // Plays a clip on the single held channel, replacing the one before.
  void PlayHeldEffect(const std::string& name);
  // Stops the held channel and clears its clip.
  void StopHeldEffect();
  // The clip on the held channel; empty after StopHeldEffect. It stays after the
  // clip has finished sounding (use IsHeldEffectPlaying for that).
  const std::string& HeldEffect() const { return heldEffect_; }
  bool IsHeldEffectPlaying() const;
  // One-shot effects that are still sounding.
  int PlayingEffectCount() const;

  void SetEffectVolume(float volume);
  float GetEffectVolume() const { return effectVolume_; }

 private:
  struct Clip;
  struct Backend;
  struct Fade {
    bool active = false;
    bool out = false;        // fading out (then stop) rather than in
    double duration = 0;
    double elapsed = 0;      // time already run before the current start
    double startedAt = 0;    // clock time the fade last (re)started running
  };

  double Now() const;
  double FadeProgress() const;          // 0..1, frozen while paused
  void SettleMusic() const;             // applies a finished fade-out to the state
  void StartMusic(const std::string& name, double fadeSeconds);
  void WarnOnce(const std::string& key, const std::string& message) const;
  const Clip* FindEffect(const std::string& name) const;
  void PruneOneShots() const;
  void OpenDeviceNow();
  void LoadAllEffects();

  AudioConfig config_;
  bool initialized_ = false;
  bool device_ = false;
  bool deviceOpened_ = false;  // OpenDevice ran (or Init opened the device itself)
  std::unique_ptr<Backend> backend_;

  mutable bool musicOn_ = false;     // a clip is on the channel and not stopped
  mutable bool musicPaused_ = false;
  mutable Fade fade_;
  std::string currentMusic_;
  float musicVolume_ = 1.0f;
  float effectVolume_ = 1.0f;

  std::string heldEffect_;
  double heldEndsAt_ = 0;
  mutable std::vector<double> oneShotEnds_;  // clock times the sounding one-shots end
  mutable std::vector<std::string> warned_;
};

}  // namespace platform
