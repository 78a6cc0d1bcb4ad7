// VolumeChanger: ties a settings slider (0 .. 10) to the music or the effect volume.
//
// Contract: sits on an object with a platform::ui::Slider. At Start the slider shows the
// stored setting when there is one (without counting as a change). Every change stores
// the setting and sets the matching volume to value x 0.1; the effect slider also plays
// the third duck sound so the player hears the new volume. Main thread only.
#pragma once

#include "platform/core/component.h"

namespace nimlet {

class VolumeChanger : public platform::Component {
 public:
  bool isBGM = true;

  void Awake() override;
  void Start() override;
  // What a slider change does (the slider's listener calls it).
  void OnValueChanged(float value);
};

}  // namespace nimlet
