// The play room's story commands: the opening story's camera flights and the god, the
// tap mark, the flower's words, the baby carried to the box, and the play-room tutorial's
// pulsing buttons. The scene adds this component beside the dialogue box's TextMethod;
// the birth flower's animation calls Speak41 and Speak44.
//
// Contract: the scene's objects are RoomScript's (camParent, god, baby, box, flowerPot,
// flowerCol, tapMark, btnGame, btnOperation) and the room camera's (camTarget,
// cameraAngle); the paths are the scene's TweenPaths "CamToGod", "CamToFlower",
// "CamToFlowerTop", "CamToBox", "BabyToBox". A missing object is skipped. A "later"
// step is a delayed call on this component, lost when the scene changes first.
// Main thread only.
#pragma once

#include "platform/core/component.h"

namespace nimlet {

class PlayroomStoryCommands : public platform::Component {
 public:
  void Awake() override;
};

}  // namespace nimlet
