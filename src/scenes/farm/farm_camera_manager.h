// FarmCameraManager: the farm's camera on its rig. One finger orbits the rig, two
// fingers (or the right mouse button) pan it over the field, a pinch or the wheel zooms;
// the motion carries on after the finger lifts and dies away.
//
// Contract:
// - On the main camera, whose parent is the rig; lives with the scene. The rig turns and
//   moves; the camera only slides along the rig's local z (dist, negative = behind).
// - Angles in degrees, distances in metres, speeds per frame as the fields say.
// - While enableMoveCam is cleared (a flower is held) drags neither orbit nor pan: the
//   finger belongs to the flower. Motion already under way still dies away.
// - The rig stands on the ground (height 0), so a pitch below the horizon would put the
//   camera under the grass: the pitch never goes below what keeps the camera
//   kMinCameraHeight above the ground at its distance (within minRotX .. maxRotX).
// Main thread only.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"

namespace nimlet {

class FarmCameraManager : public platform::SingletonComponent<FarmCameraManager> {
 public:
  static constexpr float kPanLimit = 7;  // the rig stays within x, z of ±7
  static constexpr float kMinCameraHeight = 0.6f;  // metres above the ground

  platform::ObjectHandle camTarget;  // kept for the scene's data; the camera ignores it
  bool enableMoveCam = false;
  float dist = -13;
  float orbitSpeedX = 0, orbitSpeedY = 0;  // pitch and yaw, degrees per frame
  float zoomSpeed = 0;
  float rotXSpeedModifier = 0.25f, rotYSpeedModifier = 0.25f;
  float zoomSpeedModifier = 5;
  float minRotX = -20, maxRotX = 70;
  float minDist = -3, maxDist = -15;  // nearest and farthest depth
  float panSpeedModifier = 1;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  // ---- one frame's rules, for any rig ----
  // The rig's pitch (any angle) brought into (-180, 180], plus speed, within the limits.
  static float NextPitch(float pitchDegrees, float speed, float minPitch, float maxPitch);
  // dist after zooming by speed for dt, within [farthest, nearest].
  static float NextDist(float dist, float zoomSpeed, float dt, float nearest, float farthest);
  // The lowest pitch that keeps a camera dist behind a rig of height rigY at least
  // kMinCameraHeight above the ground, never below minPitch.
  static float LowestPitch(float dist, float rigY, float minPitch);
  // A rig position kept on the ground within the field.
  static glm::vec3 ClampRig(glm::vec3 position);
  // Each speed after dt of damping: pitch fades at 12, yaw at 3, zoom at 4 per second.
  void Damp(float dt);

 private:
  void OneFingerDrag();
  void Pan(float dt);
  platform::Transform* Rig() const;
};

}  // namespace nimlet
