// The main room's story commands: the god's wand pointing at the interface, the pointing
// hand's feeding demonstration, the end of the tutorial and the god's exit. The scene
// adds this component beside the dialogue box's TextMethod, so the story table's names
// reach it; UIManager calls WandToBtnMenu, WandToBtnFood and WandToGod directly.
//
// Contract:
// - The wand is the god's child ".../forearm.R/hand" (MainScript::god_wand). Taking it
//   shows the main menu and moves it under the main camera, so its targets are in the
//   camera's space; returning it puts it back in the god's hand. A command that needs
//   the wand does nothing without it.
// - x targets scale with the screen's shape: a = (width / height) / 1.7786666.
// - When a run of talk ends and nothing else holds the menu back (no god pointing, no
//   level-up panel, no evolution), the main menu comes back.
// Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace nimlet {

class MainStoryCommands : public platform::Component {
 public:
  void Awake() override;
  void LateUpdate() override;

  // The wand's target of a command, in the main camera's space, for a screen shape.
  struct WandPose {
    glm::vec3 position;
    glm::vec3 rotation;
    float moveTime, turnTime;
  };
  static WandPose WandTarget(const char* command, float aspect);

 private:
  void TakeWand();
  void ReturnWand();
  bool PointWand(const char* command);
  void DragFoodDemo();
  void VanishGod();

  int storiesSeen_ = 0;
};

}  // namespace nimlet
