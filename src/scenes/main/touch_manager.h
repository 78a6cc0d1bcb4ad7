// TouchManager: the main room's one handler of touches on the 3D room. It follows the
// pointer, casts a ray from the main camera, keeps the object pressed until release and
// hands the gesture to a handler by tag: petting and carrying the nimlet, carrying food,
// toys and items, balloons, bubbles, the present, flowers. Shows the petting hand and
// the long-press ring.
//
// Contract:
// - One per main scene; lives with it. Reads MainScript, CameraManager, DataManager.
// - maxAreaX/maxAreaZ (metres) are the floor's half extents: 6 × "MY_ROOM_SCALE".
// - Pointer positions are screen pixels; the marks are interface elements placed in
//   canvas units. Main thread only.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/render/render.h"

namespace nimlet {

class TouchManager : public platform::SingletonComponent<TouchManager> {
 public:
  static constexpr float kHoldSeconds = 0.6f;
  static constexpr float kHoldRadius = 10;   // pixels
  static constexpr float kStrokePixels = 5;  // movement per frame that counts as a stroke step
  static constexpr float kCarryHeight = 4.2f;

  bool isTouchDown = false;
  bool isPickUp = false;
  platform::ObjectHandle touchObj;
  int pettingDist = 0;
  float maxAreaX = 6, maxAreaZ = 6;
  platform::ObjectHandle particle_spray;  // template
  unsigned floorlayer = 0;
  bool isHold = false;
  bool isOutOfArea = false;
  platform::ObjectHandle holdMark;
  platform::ObjectHandle handMark;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // Where a carried object hangs: on the line of sight at height 4.2 above the hit.
  static glm::vec3 CarryTarget(const glm::vec3& hit, const glm::vec3& cameraPos, float rigPitchDegrees);

  // One stroke step on the touched nimlet (the finger moved far enough this frame): the
  // stroke rule (core/stroke_rules.h) decides, this shows the result.
  void StrokeStep(platform::GameObject& nimlet);

  // createParticle: a copy of the template at the parent, restarted and capped.
  static platform::GameObject* createParticle(const platform::GameObject& prefab, const platform::GameObject& parent,
                                              int maxParticles);

 private:
  void TouchTagNimlet(platform::GameObject& obj);
  void TouchTagFood(platform::GameObject& obj);
  void TouchTagToy(platform::GameObject& obj);
  void TouchTagFlower(platform::GameObject& obj);
  void CheckHolding(platform::GameObject& obj);
  void CarryNimletEnter(platform::GameObject& obj);
  void PickUpObj(platform::GameObject& obj);
  void ReleaseEnd();
  void CheckFoodAchievement();
  void SetHandAlpha(float alpha);
  void PlaceMark(platform::GameObject& mark);

  glm::vec3 touchDownPos{0};
  glm::vec3 pettingPos{0};
  platform::Ray ray;
  float holdTimer = 0;
};

}  // namespace nimlet
