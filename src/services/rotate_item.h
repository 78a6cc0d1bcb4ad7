// RotateItem: a decorative spinner that turns its object about the vertical axis.
//
// Contract: 30 degrees per second about the vertical (world y) axis, whatever its tilt;
// with the preference flag "SETTING_BATTERY_SAVING_MODE" set when it starts, it switches
// itself off. Prefab type "RotateItem" (no fields) once RegisterItemComponents() ran.
// Main thread only.
#pragma once

#include "platform/core/component.h"

namespace nimlet {

class RotateItem : public platform::Component {
 public:
  static constexpr float kDegreesPerSecond = 30;

  void Start() override;
  void Update() override;
  bool batterySaving() const { return isBatterySavingMode; }

 private:
  bool isBatterySavingMode = false;
};

// Registers the prefab factories "RotateItem" and "DropItemInfo" (fields itemName, id).
void RegisterItemComponents();

}  // namespace nimlet
