// Music and effects of a scene, on the process-wide audio service.
#include "services/sound_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_default.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

namespace {

// Turns playback requests into calls on the process-wide audio service, with the stored settings
// deciding whether a sound starts and how loud it is. Each method fetches the service afresh and
// gives up when there is none. The fades are coroutines that write the music volume once a frame,
// so two running together would overwrite each other's level. The remembered clip name links the
// calls: starting music records it, and the pause toggle falls back on it.
constexpr float kChangeFadePerSecond = 0.3f;

// Rounds to the nearest whole step: a stored 6.6 counts as 7, and 0.4 as 0, which is silence.
int Setting(const char* key) { return static_cast<int>(std::lround(SoundManager::StoredSetting(key))); }

float Progress(float t, float time) { return time > 0 ? std::clamp(t / time, 0.0f, 1.0f) : 1.0f; }

}  // namespace

float SoundManager::StoredSetting(const char* key) {
  // A missing setting is the default 10; anything out of range or not a number (a
  // hand-edited store) is held to 0 .. 10. The start-up writes a float and older
  // builds' sliders an integer: both read the same.
  if (!platform::PrefsStore::HasKey(key)) return 10;
  // NaN as the fallback marks "no float read", since any ordinary number, 0 included, could be a
  // real setting.
  const float f = platform::PrefsStore::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
  const float v = std::isnan(f) ? static_cast<float>(platform::PrefsStore::GetInt(key, 10)) : f;
  return std::isfinite(v) ? std::clamp(v, 0.0f, 10.0f) : 10.0f;
}

int SoundManager::BgmSetting() { return Setting(DataManager::SETTING_BGM_VOLUME); }
int SoundManager::SeSetting() { return Setting(DataManager::SETTING_SE_VOLUME); }

platform::Audio* SoundManager::audio() {
  platform::Audio* a = platform::DefaultAudio();
  static bool warned = false;
  if (!a && !warned) {
    warned = true;
    platform::LogWarning("SoundManager: no audio service is set; the game plays silently");
  }
  return a;
}

void SoundManager::Awake() {
  if (platform::Audio* a = audio()) {
    a->SetMusicVolume(BgmSetting() * 0.1f);
    a->SetEffectVolume(SeSetting() * 0.1f);
  }
}

// ---- music -----------------------------------------------------------------------------

void SoundManager::PlayBGM(const std::string& clip) {
  platform::Audio* a = audio();
  // Returns before the clip is recorded, so at setting 0 PauseBGM still knows only the earlier
  // clip. FadeInBGM records its clip even then.
  if (!a || BgmSetting() <= 0) return;
  bgmClip_ = clip;
  a->PlayMusic(clip);
}

void SoundManager::StopBGM() {
  if (platform::Audio* a = audio(); a && (a->IsMusicPlaying() || a->IsMusicPaused())) a->StopMusic();
}

void SoundManager::PauseBGM() {
  platform::Audio* a = audio();
  if (!a) return;
  if (a->IsMusicPlaying()) {
    a->PauseMusic();
    return;
  }
  // Only resuming depends on the setting; playing music can be paused at any setting.
  if (BgmSetting() <= 0) return;
  if (a->IsMusicPaused()) a->ResumeMusic();
  else if (!bgmClip_.empty()) a->PlayMusic(bgmClip_);
}

platform::Task SoundManager::FadeInBGM(std::string clip, float time) {
  platform::Ref<SoundManager> self(this);
  platform::Audio* a = audio();
  if (!a) co_return;
  a->SetMusicVolume(0);
  bgmClip_ = clip;
  if (BgmSetting() > 0) a->PlayMusic(clip);
  for (float t = 0; t <= time; t += platform::Time::deltaTime()) {
    // The setting is read again each frame, so a change made during the fade is heard. With
    // setting 8 and time 2, t = 0.5 gives 0.8 x 0.25 = 0.2.
    a->SetMusicVolume(BgmSetting() * 0.1f * Progress(t, time));
    co_await platform::NextFrame();
    // The manager or the service may have gone during the wait, so both are checked before either
    // is touched again.
    if (!self || platform::DefaultAudio() != a) co_return;
  }
  a->SetMusicVolume(BgmSetting() * 0.1f);
}

platform::Task SoundManager::FadeOutBGM(float time) {
  platform::Ref<SoundManager> self(this);
  platform::Audio* a = audio();
  if (!a) co_return;
  for (float t = 0; t <= time; t += platform::Time::deltaTime()) {
    a->SetMusicVolume(BgmSetting() * 0.1f * (1 - Progress(t, time)));
    co_await platform::NextFrame();
    if (!self || platform::DefaultAudio() != a) co_return;
  }
  // Stopping comes first; restoring the volume first would bring the faded music back to full
  // level.
  a->StopMusic();
  a->SetMusicVolume(BgmSetting() * 0.1f);
}

platform::Task SoundManager::FadeOutChangeBGM(std::string clip) {
  platform::Ref<SoundManager> self(this);
  platform::Audio* a = audio();
  if (!a || a->GetMusicVolume() <= 0) co_return;
  float volume = a->GetMusicVolume();
  while (volume > 0) {
    volume -= platform::Time::deltaTime() * kChangeFadePerSecond;
    // The last step usually passes below 0, hence the floor. From 0.6 the fade takes about two
    // seconds.
    a->SetMusicVolume(std::max(volume, 0.0f));
    co_await platform::NextFrame();
    if (!self || platform::DefaultAudio() != a) co_return;
  }
  a->StopMusic();
  a->SetMusicVolume(BgmSetting() * 0.1f);
  if (BgmSetting() > 0) PlayBGM(clip);
}

// ---- effects ---------------------------------------------------------------------------

void SoundManager::PlaySE(const std::string& clip) {
  platform::Audio* a = audio();
  if (!a || SeSetting() <= 0) return;
  a->SetEffectVolume(SeSetting() * 0.1f);
  a->PlayEffect(clip);
}

void SoundManager::PlayStopSE(const std::string& clip, bool play) {
  platform::Audio* a = audio();
  if (!a || SeSetting() <= 0) return;
  if (play) a->PlayHeldEffect(clip);
  else a->StopHeldEffect();
}

void PlayEffect(const std::string& clip) {
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(clip);
}

}  // namespace nimlet
