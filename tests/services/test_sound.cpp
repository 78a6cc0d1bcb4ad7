// SoundManager and VolumeChanger: the volume settings, 0 meaning nothing starts, the
// pause toggle and the fades.
#include "common/game_fixture.h"

#include "services/sound_manager.h"
#include "services/volume_changer.h"

namespace shelltest {
namespace {

using nimlet::DataManager;
using nimlet::SoundManager;

// Settings run from 0 to 10 and the audio volume is a tenth of them. The tests go through Start,
// which gives a running Farm scene with known settings, except the last one, which reads the
// settings without loading a scene.
class SoundTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetInt(DataManager::SETTING_BGM_VOLUME, 10);
    SetInt(DataManager::SETTING_SE_VOLUME, 10);
  }
  void Start(int bgm, int se) {
    Load("Shop", 1);  // a first start writes the default settings; ours come after it
    SetInt(DataManager::SETTING_BGM_VOLUME, bgm);
    SetInt(DataManager::SETTING_SE_VOLUME, se);
    // Shop's music may already be playing. Stopping it means that anything heard after the next
    // load was started by Farm under the new settings.
    audio().StopMusic();
    Load("Farm");
    sound = SoundManager::Instance();
    // A failed ASSERT leaves only this helper, not the calling test, which would go on with a null
    // sound.
    ASSERT_NE(sound, nullptr);
  }
  // A slider with a VolumeChanger under the scene's canvas.
  static platform::ui::Slider& VolumeSlider(bool isBGM) {
    auto& o = platform::ui::CreateUiObject(isBGM ? "Slider_BGM" : "Slider_SE", &Find("Canvas")->transform());
    auto& slider = o.AddComponent<platform::ui::Slider>();
    // The object is switched off while the component is added, so that VolumeChanger first wakes
    // after isBGM is set. Added to an active object, it could start up with the default flag and
    // take the wrong setting.
    o.SetActive(false);
    o.AddComponent<nimlet::VolumeChanger>().isBGM = isBGM;
    o.SetActive(true);
    return slider;
  }
  SoundManager* sound = nullptr;
};

TEST_F(SoundTest, SceneStartSetsVolumesAndMusic) {
  Start(7, 4);
  EXPECT_FLOAT_EQ(audio().GetMusicVolume(), 0.7f);
  EXPECT_FLOAT_EQ(audio().GetEffectVolume(), 0.4f);
  EXPECT_TRUE(audio().IsMusicPlaying());
  EXPECT_EQ(audio().CurrentMusic(), "BGM_main");
}

TEST_F(SoundTest, MusicSettingZeroStartsNothing) {
  Start(0, 10);
  EXPECT_FALSE(audio().IsMusicPlaying()) << "the farm's music did not start";
  sound->PlayBGM(SoundManager::BGM_shop);
  EXPECT_FALSE(audio().IsMusicPlaying());

  // A fade-in at setting 0 still selects the clip and leaves the volume at 0, but must not start
  // the music, not even silently.
  sound->StartCoroutine(sound->FadeInBGM(SoundManager::BGM_god, 0.5f));
  Seconds(1);
  EXPECT_FALSE(audio().IsMusicPlaying());
  EXPECT_FLOAT_EQ(audio().GetMusicVolume(), 0.0f);
  EXPECT_EQ(sound->bgmClip(), "BGM_god") << "the clip is set up silently";

  sound->StartCoroutine(sound->FadeOutChangeBGM(SoundManager::BGM_main));
  EXPECT_FALSE(audio().IsMusicPlaying()) << "ends at once";
  // From full volume the fade at 0.3 a second takes about 3.3 seconds, so 4 is long enough to
  // catch a change that was put off instead of dropped.
  Seconds(4);
  EXPECT_FALSE(audio().IsMusicPlaying());
}

TEST_F(SoundTest, RaisingTheSettingWaitsForTheNextPlay) {
  Start(0, 10);
  auto& slider = VolumeSlider(true);
  // Gives the changer time to show the stored value, so that the step to 5 is seen as a change
  // made by the player.
  Frames(2);
  slider.SetValue(5);
  EXPECT_EQ(platform::PrefsStore::GetFloat(DataManager::SETTING_BGM_VOLUME), 5.0f);
  EXPECT_FLOAT_EQ(audio().GetMusicVolume(), 0.5f);
  // Nothing was started at setting 0, so there is nothing for the raised volume to bring back.
  // Music returns with the next PlayBGM.
  EXPECT_FALSE(audio().IsMusicPlaying());
  sound->PlayBGM(SoundManager::BGM_main);
  EXPECT_TRUE(audio().IsMusicPlaying());
}

TEST_F(SoundTest, PauseTogglesAndFadesEndWhereTheyShould) {
  Start(8, 10);
  // One method does both jobs: the first call pauses and the second resumes.
  sound->PauseBGM();
  EXPECT_TRUE(audio().IsMusicPaused());
  sound->PauseBGM();
  EXPECT_TRUE(audio().IsMusicPlaying());

  sound->StartCoroutine(sound->FadeOutBGM(0.5f));
  Seconds(0.25);
  // Half of a half-second fade from 0.8 should be near 0.4; the bounds only require that it is
  // clearly under way.
  EXPECT_GT(audio().GetMusicVolume(), 0.1f);
  EXPECT_LT(audio().GetMusicVolume(), 0.7f);
  Seconds(0.5);
  EXPECT_FALSE(audio().IsMusicPlaying());
  // The volume goes back to the setting after the music stops. Left at 0, the next plain PlayBGM
  // would be inaudible.
  EXPECT_FLOAT_EQ(audio().GetMusicVolume(), 0.8f) << "restored after the fade";

  sound->StartCoroutine(sound->FadeInBGM(SoundManager::BGM_god, 0.5f));
  EXPECT_TRUE(audio().IsMusicPlaying());
  EXPECT_FLOAT_EQ(audio().GetMusicVolume(), 0.0f);
  Seconds(1);
  EXPECT_FLOAT_EQ(audio().GetMusicVolume(), 0.8f);

  sound->StartCoroutine(sound->FadeOutChangeBGM(SoundManager::BGM_sleep));
  // From 0.8 at 0.3 a second the fade lasts about 2.7 seconds. At 2 seconds roughly 0.2 is left
  // and the old clip plays on; at 3.5 the new one plays at the full setting.
  Seconds(2);
  EXPECT_EQ(audio().CurrentMusic(), "BGM_god") << "0.3 a second: still fading";
  Seconds(1.5);
  EXPECT_EQ(audio().CurrentMusic(), "BGM_sleep");
  EXPECT_TRUE(audio().IsMusicPlaying());
  EXPECT_FLOAT_EQ(audio().GetMusicVolume(), 0.8f);
}

TEST_F(SoundTest, EffectSettingZeroPlaysNoEffect) {
  Start(10, 0);
  const int before = audio().PlayingEffectCount();
  sound->PlaySE(SoundManager::SE_coin);
  // The held sound has its own path through PlayStopSE, so it needs its own check that setting 0
  // keeps it from starting.
  sound->PlayStopSE(SoundManager::SE_spray, true);
  EXPECT_EQ(audio().PlayingEffectCount(), before);
  EXPECT_TRUE(audio().HeldEffect().empty());
}

TEST_F(SoundTest, EffectsAndTheHeldSource) {
  Start(10, 6);
  const int before = audio().PlayingEffectCount();
  sound->PlaySE(SoundManager::SE_coin);
  sound->PlaySE(SoundManager::SE_coin);
  EXPECT_EQ(audio().PlayingEffectCount(), before + 2) << "overlapping one-shots";
  // The flag starts or stops the sound. Unlike the one-shots above, a held effect plays until it
  // is told to end.
  sound->PlayStopSE(SoundManager::SE_spray, true);
  EXPECT_EQ(audio().HeldEffect(), "SE_spray");
  sound->PlayStopSE(SoundManager::SE_spray, false);
  EXPECT_TRUE(audio().HeldEffect().empty());
}

TEST_F(SoundTest, EffectSliderStoresAndPreviewsButNotWhenShown) {
  Start(10, 3);
  // Taken before the slider exists, so a preview set off by showing the stored 3 would be counted.
  // Without that rule, opening the settings would make a noise.
  const int before = audio().PlayingEffectCount();
  auto& slider = VolumeSlider(false);
  Frames(2);
  EXPECT_FLOAT_EQ(slider.value(), 3.0f);
  EXPECT_EQ(audio().PlayingEffectCount(), before) << "showing the stored value plays nothing";
  slider.SetValue(9);
  EXPECT_EQ(platform::PrefsStore::GetFloat(DataManager::SETTING_SE_VOLUME), 9.0f);
  EXPECT_FLOAT_EQ(audio().GetEffectVolume(), 0.9f);
  EXPECT_EQ(audio().PlayingEffectCount(), before + 1);
}

TEST_F(SoundTest, MissingOrWildSettings) {
  platform::PrefsStore::DeleteKey(DataManager::SETTING_BGM_VOLUME);
  EXPECT_EQ(SoundManager::BgmSetting(), 10);
  // Values outside the range are pulled to the nearer end: 99 reads as 10 and -4 as 0. A missing
  // key counts as full volume.
  SetInt(DataManager::SETTING_SE_VOLUME, 99);
  EXPECT_EQ(SoundManager::SeSetting(), 10);
  SetInt(DataManager::SETTING_SE_VOLUME, -4);
  EXPECT_EQ(SoundManager::SeSetting(), 0);
}

}  // namespace
}  // namespace shelltest
