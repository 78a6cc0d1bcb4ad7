// CameraManager: the main room's camera on its rig. The rig (the camera's parent) sits at
// a pivot and carries yaw and pitch; the camera moves only along the rig's local z. It
// glides on its own to the room overview or to a nimlet, or obeys the player: one
// finger orbits, two fingers pan, a pinch or the wheel zooms. Shows a sparkle under the
// finger while petting or carrying.
//
// Contract:
// - On the main camera, whose parent is the rig; lives with the scene.
// - Angles in degrees, distances in metres (negative: behind the pivot).
// - The interface has no camera of its own here: "UI" positions are canvas units, and
//   kUiUnit is the canvas units of one unit of the interface's world.
// Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"

namespace platform {
class ParticleSystem;
}

namespace nimlet {

class CameraManager : public platform::SingletonComponent<CameraManager> {
 public:
  static constexpr float kUiUnit = 18.75f;

  platform::ObjectHandle camTarget;
  float orbitSpeedX = 0, orbitSpeedY = 0;
  float rotXSpeedModifier = 0.25f, rotYSpeedModifier = 0.25f;
  float zoomSpeedModifier = 5;
  float minRotX = -20, maxRotX = 70;
  float minDist = -3, maxDist = -15;
  float panSpeedModifier = 1;
  float camParentHeight = 1.5f;
  bool isSmoothMove = false;
  platform::ObjectHandle touchParticle;
  platform::Ref<platform::ParticleSystem> _ParticleSystem;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void MoveHome();
  void ChangeCamTarget(platform::GameObject& nimlet);
  // Snaps camParentAngleY from the rig's yaw.
  void CheckCamAngle();
  static float CamAngleFor(float yawDegrees);
  // The nearest distance for a nimlet scale.
  static float MinDistFor(float nimletScale) { return -6 * nimletScale; }
  // dist after zooming by zoomSpeed for dt, within [farthest, nearest].
  static float ZoomedDist(float dist, float zoomSpeed, float dt, float nearest, float farthest);
  // Pitch after an orbit step, from the rig's stored pitch (0 .. 360).
  static float OrbitPitch(float pitch, float speed, float minPitch, float maxPitch);
  // The rig after a pan, clamped to the room.
  static glm::vec3 ClampPivot(glm::vec3 p, float height);

  float dist() const { return dist_; }
  // How far behind a pivot p the camera may stand along the unit direction back before
  // a wall of the box (half extent halfExtent, walls up to wallTop) is in its way; a
  // camera above the walls is never in the way. Infinity when nothing is.
  static float UnblockedDistance(glm::vec3 pivot, glm::vec3 back, float halfExtent, float wallTop);
  float camParentAngleY() const { return camParentAngleY_; }
  // The camera distance at which a nimlet of this world scale fills kCloseUpShare of
  // the view's height (vertical field of view in degrees).
  static float FramingDistance(float nimletScale, float fieldOfView);
  static constexpr float kNimletHeight = 0.9f;    // the body's height at scale 1, metres
  static constexpr float kCloseUpShare = 0.45f;   // of the screen's height
  static constexpr float kOverWallPitchMax = 70;  // the steepest look over a wall

 private:
  void Glide(float dt);
  void PlayerControl(float dt);
  void Sparkle();
  void MoveToNimletFront(float dt);
  void KeepOutOfWalls();
  void OneFingerDrag();
  void Pan(float dt);
  platform::Transform* Rig() const;
  platform::Transform* HeadOf(platform::GameObject& nimlet) const;

  float dist_ = -24;
  float zoomSpeed = 0;
  float camParentAngleY_ = 0;
};

}  // namespace nimlet
