// TouchManager: the main room's one handler of touches on the 3D room. It follows the
// pointer, casts a ray from the main camera, keeps the object pressed until release and
// hands the gesture to a handler by tag: petting and carrying the nimlet, carrying food,
// toys and items, balloons, bubbles, the present, flowers, and in the arrangement mode
// lifting, sliding and dropping furniture (interior/touch_interior.cpp). Shows the
// petting hand and the long-press ring.
//
// Contract:
// - One per main scene; lives with it. Reads MainScript, CameraManager, DataManager.
// - maxAreaX/maxAreaZ (metres) are the floor's half extents: 6 × "MY_ROOM_SCALE".
// - Pointer positions are screen pixels; the marks are interface elements placed in
//   canvas units. Main thread only.
#pragma once

#include <glm/glm.hpp>
#include <optional>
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
  // A soft patch on the floor straight under a carried food or toy: where it will land
  // when let go (it hangs on the line of sight, so it falls short of the finger).
  platform::ObjectHandle dropShadow;
  // The carried furniture piece's footprint (floor units, before its turn).
  float objScaleX = 1, objScaleZ = 1;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // Where a carried object hangs: on the line of sight at height 4.2 above the hit.
  static glm::vec3 CarryTarget(const glm::vec3& hit, const glm::vec3& cameraPos, float rigPitchDegrees);
  // Puts the drop shadow where the carried object will land: the floor under the finger.
  void PlaceDropShadow(const platform::GameObject& carried);
  // The sideways speed that lands a piece let go at `from` on `to` as it falls: it hangs
  // on the line of sight, so it falls along it to the floor under the finger, not short.
  static glm::vec3 ThrowVelocity(const glm::vec3& from, const glm::vec3& to, float gravity);
  // At the release of a carried piece: it will fall towards the last floor point under
  // the finger. The piece takes that speed once it is free (TakeThrow, once).
  void ReleaseTowardsDropPoint(platform::GameObject& obj);
  std::optional<glm::vec3> TakeThrow(const platform::GameObject& piece);

  // One stroke step on the touched nimlet (the finger moved far enough this frame): the
  // stroke rule (core/stroke_rules.h) decides, this shows the result.
  void StrokeStep(platform::GameObject& nimlet);

  // createParticle: a copy of the template at the parent, restarted and capped.
  static platform::GameObject* createParticle(const platform::GameObject& prefab, const platform::GameObject& parent,
                                              int maxParticles);

  // ---- furniture, in the arrangement mode (interior/touch_interior.cpp) ----
  // Whether the arrangement mode is on (its panel is active).
  static bool IsRearranging();
  // The gesture on a placed piece: a long press lifts it, then it slides (or, a loose
  // piece, floats) under the finger; letting go drops it.
  void TouchTagInterior(platform::GameObject& piece);
  // The piece becomes the carried one: footprint taken, camera home, passes through.
  void CarryInteriorEnter(platform::GameObject& piece);
  // One held frame: the piece glides on the floor under the finger, snapped and kept
  // inside, turned by a wall, warning where it may not stand.
  void CarryInteriorMove(platform::GameObject& piece);
  void PickUpInterior(platform::GameObject& piece);
  // Let go: in a bad place the piece goes back to storage; the arrangement is saved.
  void CarryInteriorExit(platform::GameObject& piece);
  // The lines a piece's edge may reach (x, z): the walls' inner faces.
  glm::vec2 InteriorWalls() const;
  // Saves the arrangement and shows how many pieces the room holds.
  void ReNewInteriorValurText();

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
  // The place check of a carried piece at floor point p: wall turn, isOutOfArea, look.
  void CheckInteriorPlace(platform::GameObject& piece, glm::vec2 p, bool hitOther);

  static constexpr int kSettleSaves = 6;  // saves after a drop while a piece still falls
  int settleSaves = 0;
  glm::vec3 touchDownPos{0};
  glm::vec3 pettingPos{0};
  platform::Ray ray;
  glm::vec3 dropPoint_{0};  // the floor under the finger while a piece is carried
  bool hasDropPoint_ = false;
  platform::ObjectHandle thrownObj_;
  glm::vec3 throwVelocity_{0};
  float holdTimer = 0;
};

}  // namespace nimlet
