// Development-scene tools: the kind showcase (every kind's body in a grid, dressed as
// the game dresses it), a free-flying camera and a forward-direction line. The scene
// "DebugShowWindow" holds all three (`--scene DebugShowWindow`, or the panel).
//
// Contract: components of that scene only; positions in metres, angles in degrees,
// the pointer in screen pixels (y down). Main thread only.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class GameObject;
}

namespace nimlet {

// Kinds 0 .. 55 in 14 columns of 4, column by column.
class DebugShowWindow : public platform::Component {
 public:
  static constexpr int kColumns = 14;
  static constexpr int kRows = 4;

  platform::ObjectHandle nimletModel;  // the nimlet template (NimletManager::BuildNimletModel)
  platform::ObjectHandle nimletBox;    // parent of the bodies

  // The kind shown at column x (0 .. 13) and row y (0, -1, -2, -3).
  static int KindAt(int x, int y) { return 4 * x - y; }

  void Start() override;
  // A still body of kind name: no character controller, no FollowObj, tag "Nimlet",
  // layer 9, at local (1.5 x, 2.5 y, 0) under nimletBox. Null without a template.
  platform::GameObject* CreateNimlet(const std::string& name, int xpos, int ypos);
  // Dresses clone as kind name, as the nimlet factory does.
  void SelectTexture(platform::GameObject& clone, const std::string& name);
};

// On the camera, a child of the rig it flies: a swipe turns (x) and moves forward or
// back (y); holding still 0.2 s first makes the swipe raise or lower the rig while it
// flies forward. The camera pitches with the rig's height.
class DebugMoveCamera : public platform::Component {
 public:
  float holdTime = 0.2f;
  float cameraAngle = 10;  // pitch degrees per metre of rig height
  bool boolHold = false;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  glm::vec2 pressPosition_{0};
  float holdCounter_ = 0;
};

// Draws a red line 3 m along the object's forward direction, 0.5 m above it.
class DubugForwordRazer : public platform::Component {
 public:
  void Update() override;
};

void RegisterDebugShowScene();

}  // namespace nimlet
