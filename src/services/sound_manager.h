// SoundManager: all music and effect playback of a scene, through the process-wide
// audio service (platform::DefaultAudio). Clips are named as their asset files
// (SoundManager::BGM_main == "BGM_main").
//
// Contract:
// - One per scene (BuildSceneCommon makes it); lives and dies with the scene.
// - Volumes follow "SETTING_BGM_VOLUME" and "SETTING_SE_VOLUME" (0 .. 10, default 10 when
//   missing, other values clamped): a source's volume is setting x 0.1, and a setting of
//   0 means nothing of that kind is started at all. Settings are read at every playback.
// - The fades are timed sequences: start them on this manager
//   (sm->StartCoroutine(sm->FadeInBGM("BGM_main", 2))), so they end with the scene.
// - Without an audio service (none set) every call does nothing, with one warning.
// Main thread only.
#pragma once

#include <array>
#include <string>

#include "platform/core/coroutine.h"
#include "platform/core/singleton_component.h"

namespace platform {
class Audio;
}

namespace nimlet {

class SoundManager : public platform::SingletonComponent<SoundManager> {
 public:
  // ---- music clips ----
  static constexpr const char* BGM_main = "BGM_main";
  static constexpr const char* BGM_hide = "BGM_hide";
  static constexpr const char* BGM_run = "BGM_run";
  static constexpr const char* BGM_sleep = "BGM_sleep";
  static constexpr const char* BGM_shop = "BGM_shop";
  static constexpr const char* BGM_god = "BGM_god";
  static constexpr const char* BGM_title = "BGM_title";
  static constexpr const char* BGM_baby = "BGM_baby";

  // ---- effect clips ----
  static constexpr const char* SE_spray = "SE_spray";
  static constexpr const char* SE_delete = "SE_delete";
  // [0] the refusal sound, [2] the confirmation and volume-preview sound.
  static constexpr std::array<const char*, 5> SE_duck = {"SE_duck0", "SE_duck1", "SE_duck2", "SE_duck3",
                                                        "SE_duck4"};
  static constexpr const char* SE_coin = "SE_coin";
  static constexpr const char* SE_coin5 = "SE_coin5";
  static constexpr const char* SE_put = "SE_put";
  static constexpr const char* SE_pon = "SE_pon";
  static constexpr const char* SE_eat = "SE_eat";
  static constexpr const char* SE_countdown = "SE_countdown";
  static constexpr const char* SE_whistle = "SE_whistle";
  static constexpr const char* SE_heart = "SE_heart";
  static constexpr const char* SE_liftUp = "SE_liftUp";
  static constexpr const char* SE_petting = "SE_petting";
  static constexpr const char* SE_sendMessage = "SE_sendMessage";
  static constexpr const char* SE_camera = "SE_camera";
  static constexpr const char* SE_switch = "SE_switch";
  static constexpr const char* SE_get = "SE_get";
  static constexpr const char* SE_levelup = "SE_levelup";
  static constexpr const char* SE_evolution = "SE_evolution";
  static constexpr const char* SE_select = "SE_select";
  static constexpr const char* SE_cancel = "SE_cancel";
  static constexpr const char* SE_twinkle = "SE_twinkle";
  static constexpr const char* SE_breakBalloon = "SE_breakBalloon";
  static constexpr const char* SE_shock = "SE_shock";
  static constexpr const char* SE_poka = "SE_poka";
  static constexpr const char* SE_acheivement = "SE_acheivement";
  static constexpr const char* SE_throw = "SE_throw";
  static constexpr const char* SE_page = "SE_page";

  // The settings as stored, 0 .. 10.
  static int BgmSetting();
  // A volume setting as stored (float, or integer from older builds), held to 0 .. 10;
  // 10 when missing.
  static float StoredSetting(const char* key);
  static int SeSetting();

  // The audio service every manager plays through (nullptr when none is set).
  static platform::Audio* audio();

  void Awake() override;

  // ---- music ----
  // With the music setting above 0: plays clip from the start, looping; else nothing.
  void PlayBGM(const std::string& clip);
  void StopBGM();
  // Pauses playing music; otherwise, with the music setting above 0, resumes it (or
  // starts the clip last put on the source).
  void PauseBGM();
  // Volume 0, clip on the source (played only with the setting above 0), then up to
  // setting x 0.1 over time seconds.
  platform::Task FadeInBGM(std::string clip, float time);
  // Down to 0 over time seconds, then stop and restore the volume.
  platform::Task FadeOutBGM(float time);
  // Down by 0.3 a second, then stop, restore the volume and PlayBGM(clip). Ends at once
  // when the music volume is 0.
  platform::Task FadeOutChangeBGM(std::string clip);

  // ---- effects ----
  // With the effect setting above 0: plays clip once (overlapping is fine).
  void PlaySE(const std::string& clip);
  // With the effect setting above 0: play puts clip on the held effect source (replacing
  // the one before); !play stops that source and clears its clip.
  void PlayStopSE(const std::string& clip, bool play);

  // The clip last put on the music source.
  const std::string& bgmClip() const { return bgmClip_; }

 private:
  std::string bgmClip_;
};

// Plays an effect through the scene's sound manager, when there is one.
void PlayEffect(const std::string& clip);

}  // namespace nimlet
