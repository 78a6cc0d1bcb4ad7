// FollowObj: the behaviour of a nimlet in the main room. It never moves the nimlet: the
// walking clips carry it (root motion) and this component steers them through "Speed"
// and "Direction", and turns its flags into the state machine's pose and mood parameters.
//
// Contract:
// - On the nimlet's root object, next to its Animator (taken at Start) and its
//   CharacterController (whose contacts arrive in OnControllerColliderHit).
// - Other components drive it through the public fields (TargetObj, TargetPos, moveSpeed,
//   isSleep, isSit, isJoy, isPickUp, isEvolve, ...) and Touched(). A TargetPos equal to
//   the zero vector means no target point.
// - Flags reach the state machine at the per-second tick (within 1 s).
// - The player's nimlet is the object in MainScript.myNimlet; only it reads the needs.
// - Room services come from PetRoomLinks; missing ones are skipped. Main thread only.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Animator;
class GameObject;
class Transform;
}  // namespace platform

namespace nimlet {

// An object template: makes a fresh object under parent (null: scene root).
using ObjectTemplate = std::function<platform::GameObject&(platform::Transform* parent)>;

// The sleep bubble at the nose and the zzz particles at the head of a nimlet body,
// each made only when its handle is empty and its template and bone exist.
void CreateSleepEffects(platform::Transform& body, const ObjectTemplate& balloonModel,
                        const ObjectTemplate& particleZzz, platform::ObjectHandle& balloon,
                        platform::ObjectHandle& zzz);

class FollowObj : public platform::Component {
 public:
  // Costume parts (kept so a costume change can destroy them).
  platform::ObjectHandle headObj, bodyObj, handObj, wingObj;

  platform::ObjectHandle TargetObj;
  glm::vec3 TargetPos{0};
  float moveSpeed = 0;

  bool isEvolve = false;
  bool isSleep = false;
  bool isChasing = false;
  bool isSit = false;
  bool isRelax = false;
  bool isSitUp = false;
  bool isJoy = false;
  bool isPickUp = false;
  bool isJumpUp = false;
  bool isSad = false;
  bool isUnHappy = false;
  bool feelHungry = false;
  bool feelSleepy = false;
  bool isFront = false;

  platform::ObjectHandle balloon;
  ObjectTemplate balloonModel;
  platform::ObjectHandle zzzParticleObj;
  ObjectTemplate particle_zzz;
  platform::ObjectHandle hungryParticleObj;
  ObjectTemplate particle_hungry;
  platform::ObjectHandle sleepyParticleObj;
  ObjectTemplate particle_sleepy;

  FollowObj();
  FollowObj(const FollowObj& other);

  void Start() override;
  void Update() override;
  void OnControllerColliderHit(const platform::ControllerColliderHit& hit) override;

  // Petting reaction (touch input).
  void Touched();
  // A random point of the floor, one metre inside its edges.
  glm::vec3 RandamPos() const;
  // True when the nimlet faces the main camera.
  bool IsNimletFront() const;
  bool isMyNimlet() const;

  void FeelHungry(bool on);
  void FeelSleepy(bool on);
  void CreateSleepBaloon();

  // Animation events.
  void SelectRelaxAction();
  void QuitRelax();
  void TumbleSound();
  void QuitSitUp();

  // The per-second tick with a given roll (0 .. 199); the engine's tick rolls itself.
  void ActionPer1sec(int roll);
  // The roll table alone (wandering and the action step excluded).
  void ApplyRoll(int roll);
  // Sleep, chase, sit, flags, moods: the end of every per-second tick.
  void ActionStep();
  int lastRoll() const { return timerRand; }

  // ---- the rules, as pure functions ----
  static bool IsNoTarget(const glm::vec3& p) { return glm::dot(p, p) < 1e-10f; }
  // Reach distance of a nimlet of local scale x.
  static float ReachDistance(float scaleX);
  // "Direction" towards target from the root pose (forward f, position), before damping.
  static float SteerDirection(const glm::quat& rootRotation, const glm::vec3& rootPosition, const glm::vec3& target);
  static float HorizontalDistance(const glm::vec3& a, const glm::vec3& b);

 protected:
  platform::Animator* animator = nullptr;

 private:
  void Steer();
  FollowObj* OtherNimlet() const;
  void DestroySleepEffects();
  void SitOnChair();

  float SpeedDampTime = 0.25f;
  float DirectionDampTime = 0.25f;
  float timer = 0;
  int timerRand = 0;
};

}  // namespace nimlet
