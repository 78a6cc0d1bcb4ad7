// A settings slider for the music or effect volume.
#include "services/volume_changer.h"

#include <algorithm>
#include <cmath>

#include "core/data_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/ui.h"
#include "services/sound_manager.h"

namespace nimlet {

void VolumeChanger::Awake() {
  if (auto* slider = gameObject().GetComponent<platform::ui::Slider>()) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->onValueChanged.AddListener([self = platform::Ref<VolumeChanger>(this)](float v) {
      if (self) self->OnValueChanged(v);
    });
  }
}

void VolumeChanger::Start() {
  const char* key = isBGM ? DataManager::SETTING_BGM_VOLUME : DataManager::SETTING_SE_VOLUME;
  auto* slider = gameObject().GetComponent<platform::ui::Slider>();
  // Without notifying: showing the stored value is no change, and must not play the
  // preview sound every time the settings open.
  if (slider && platform::PrefsStore::HasKey(key)) slider->SetValueWithoutNotify(SoundManager::StoredSetting(key));
}

void VolumeChanger::OnValueChanged(float value) {
  const int setting = std::clamp(static_cast<int>(std::lround(value)), 0, 10);
  platform::Audio* audio = SoundManager::audio();
  if (isBGM) {
    platform::PrefsStore::SetFloat(DataManager::SETTING_BGM_VOLUME, static_cast<float>(setting));
    if (audio) audio->SetMusicVolume(setting * 0.1f);
  } else {
    platform::PrefsStore::SetFloat(DataManager::SETTING_SE_VOLUME, static_cast<float>(setting));
    if (audio) audio->SetEffectVolume(setting * 0.1f);
    if (SoundManager* sound = SoundManager::InstanceIfAny()) sound->PlaySE(SoundManager::SE_duck[2]);
  }
}

}  // namespace nimlet
