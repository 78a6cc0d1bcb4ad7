// The play room's 3D stage: the big cardboard box furnished as a nursery (play mat,
// television, toy blocks, ball, teddy, shelf, rocking horse), the floor spots for drop
// items, and the prologue stage with the flower pot of the birth.
//
// Contract: BuildPlayroomRoom() makes the objects in the active scene; the returned
// handles live with it. Sizes are metres at room scale 1 (the box is scaled by the
// stored room scale at scene start). Main thread only.
#pragma once

#include <memory>

#include "platform/core/game_object.h"
#include "platform/render/render.h"

namespace nimlet {

struct PlayroomRoom {
  platform::GameObject* box = nullptr;        // the room box (floor, walls, toys)
  platform::GameObject* boxCloth = nullptr;   // the play mat
  platform::GameObject* tvScreen = nullptr;   // tag "TVScreen"
  platform::GameObject* prologueBox = nullptr;
  platform::GameObject* flowerPot = nullptr;
  platform::Transform* flowerSocket = nullptr;  // where the birth flower stands in the pot
  std::shared_ptr<platform::Material> mudMat;
};

PlayroomRoom BuildPlayroomRoom();

// The floor spots for drop items, local to the drop-item container at the origin.
std::vector<glm::vec3> PlayroomDropSpots();

// The story's named paths (world space): "CamToGod", "CamToFlower", "CamToFlowerTop" and
// "CamToBox" for the camera rig, "BabyToBox" for the newborn's jump into the room.
void BuildStoryPaths();

}  // namespace nimlet
