// Rigid-body physics of the engine layer, on Bullet: bodies, colliders, triggers, a
// kinematic character capsule, ray casts and per-layer collision rules.
//
// Contract
//  - One world per scene. It is made when the first collider of a scene needs it and
//    thrown away when the scene unloads; nothing of it survives a load. Colliders of
//    objects kept across loads move into the next scene's world by themselves.
//  - The world steps once per engine fixed step (Time::fixedDeltaTime(), 1/60 s by
//    default), split into Physics::subSteps() Bullet steps so small stacks stand.
//    Gravity is (0, -9.81, 0) m/s^2. Units: metres, kilograms, seconds, radians for
//    angular velocity.
//  - Before each step, static and kinematic colliders take their pose from their
//    object's world transform; after it, dynamic bodies write theirs back. A dynamic
//    body whose transform code set directly is teleported there. A collider on a child
//    object of a Rigidbody is part of that body; elsewhere it uses the child's world pose.
//  - Colliders are sized from their object's world scale (lossyScale).
//  - Contacts (OnCollision*, OnTrigger*) are delivered after the step that found them,
//    once per step and pair, to the enabled components of both objects (and of the
//    rigidbody's object when the collider sits on a child). Collision messages need a
//    dynamic body on one side; trigger messages need a rigidbody or a character
//    controller on one side. A pair that ends because a collider was disabled or
//    destroyed still gets its exit, on the sides that still exist. Destroying objects
//    from these callbacks is safe.
//  - Layers: objects collide when neither layer ignores the other
//    (Physics::IgnoreLayerCollision). Ray casts take a mask of the layers they see.
//  - Main thread only. Physics::Install() puts the step in the frame loop; call it once
//    at start-up and again after Engine::Shutdown() (tests). It is idempotent.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace platform {

class Collider;
class Rigidbody;
class CharacterController;
class GameObject;
class Transform;

namespace detail {
class PhysicsWorld;
struct PhysicsBody;
// A component's link to its Bullet body. Copies (Instantiate) start without one.
class BodyLink {
 public:
  BodyLink() = default;
  BodyLink(const BodyLink&) {}
  BodyLink& operator=(const BodyLink&) { return *this; }
  BodyLink& operator=(PhysicsBody* body) {
    body_ = body;
    return *this;
  }
  operator PhysicsBody*() const { return body_; }  // NOLINT: reads as the pointer
  PhysicsBody* operator->() const { return body_; }

 private:
  PhysicsBody* body_ = nullptr;
};
}  // namespace detail

// ---- contact and query results ----

struct ContactPoint {
  glm::vec3 point{0};   // world position, metres
  glm::vec3 normal{0};  // unit, pointing from the other object towards the receiver
  float separation = 0; // negative while penetrating
};

// What OnCollisionEnter/Stay/Exit receive. Pointers are valid during the call only.
struct Collision {
  GameObject* gameObject = nullptr;  // the other collider's object
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other side's body; null when it is static
  glm::vec3 relativeVelocity{0};     // own velocity minus the other's, m/s
  std::vector<ContactPoint> contacts;  // empty on exit
  Transform& transform() const;
};

// What OnControllerColliderHit receives, once per touched collider and Move().
struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  GameObject* gameObject = nullptr;  // the object that was hit
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  glm::vec3 point{0};     // world point of the first touch
  glm::vec3 normal{0};    // surface normal there, pointing at the controller
  glm::vec3 moveDirection{0};  // unit direction of the Move() that hit
  float moveLength = 0;        // length of that Move(), metres
  Transform& transform() const;
};

// One ray hit. Pointers stay valid until the hit object is destroyed (end of frame);
// keep an ObjectHandle if you need it longer.
struct RaycastHit {
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;
  GameObject* gameObject = nullptr;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform& transform() const;
};

enum class QueryTriggers { Collide, Ignore };

constexpr unsigned kAllLayers = 0xFFFFFFFFu;
// Every layer except layer 2, "Ignore Raycast".
constexpr unsigned kDefaultRaycastLayers = ~(1u << 2);

// ---- the world ----

class Physics {
 public:
  // Adds the fixed-step hook, the scene listeners and the prefab component factories.
  // Safe to call again; there is always exactly one of each.
  static void Install();

  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& metresPerSecond2);
  // Bullet steps per fixed step (default 2, so 1/120 s steps at the usual rate).
  static int subSteps();
  static void SetSubSteps(int steps);
  // Solver iterations per Bullet step (default 12).
  static int solverIterations();
  static void SetSolverIterations(int iterations);

  // First hit along the ray, up to maxDistance metres. direction need not be unit.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit = nullptr,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      unsigned layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // Every collider the ray crosses, nearest first.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = std::numeric_limits<float>::infinity(),
                                            unsigned layerMask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);
  // Colliders overlapping a sphere, each once.
  static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                              unsigned layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);

  // Per layer pair (0..31). Affects existing and future contacts; a pair that was
  // touching gets its exit at the next step.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Layers that objects of this layer collide with.
  static unsigned LayerCollisionMask(int layer);

  // Brings colliders up to date with transforms set since the last step. Queries and
  // Move() do this themselves.
  static void SyncTransforms();
  // One fixed step as the frame loop runs it: sync, step, write back, contacts.
  static void Simulate(float seconds);

  // Collision objects in the current world (bodies, triggers, controllers); tools.
  static int objectCount();
  // Gravity, steps and layer rules back to their defaults (tests).
  static void ResetSettings();
};

// ---- rigid bodies ----

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // m/s^2, over the next step, mass ignored
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s, at once, mass ignored
};

// Bit flags for Rigidbody::SetConstraints.
enum RigidbodyConstraints : unsigned {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Makes the object (with the colliders on it and on its children) a simulated body.
// Without colliders it still moves but touches nothing. Disabling the component takes
// the body out; its colliders then act as static ones. Values set before the first
// step are kept and applied when the body is made.
class Rigidbody : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float kilograms);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  // Kinematic bodies follow their transform and push dynamic ones; no forces act on them.
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool on);
  // Linear and angular drag, 1/s (0 = none).
  float drag() const { return drag_; }
  void SetDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float perSecond);
  unsigned constraints() const { return constraints_; }
  void SetConstraints(unsigned flags);

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& metresPerSecond);
  glm::vec3 angularVelocity() const;  // rad/s, world axes
  void SetAngularVelocity(const glm::vec3& radiansPerSecond);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Moves the body through its transform (kinematic bodies sweep there in the next step).
  void MovePosition(const glm::vec3& world);
  void MoveRotation(const glm::quat& world);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  // Speeds below which a resting body may fall asleep (defaults 0.1 m/s, 0.15 rad/s).
  void SetSleepThresholds(float linear, float angular);

  // World pose of the body's object as the last step left it.
  glm::vec3 position() const;
  glm::quat rotation() const;

  void OnEnable() override;
  void OnDisable() override;
  ~Rigidbody() override;

 private:
  friend class detail::PhysicsWorld;
  float mass_ = 1;
  bool useGravity_ = true;
  bool kinematic_ = false;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  unsigned constraints_ = kConstraintsNone;
  float sleepLinear_ = 0.1f;
  float sleepAngular_ = 0.15f;
  glm::vec3 velocity_{0};
  glm::vec3 angularVelocity_{0};
  // Accumulated until the next step.
  glm::vec3 pendingForce_{0};
  glm::vec3 pendingTorque_{0};
  glm::vec3 pendingDeltaV_{0};
  glm::vec3 pendingAngularImpulse_{0};
  glm::vec3 pendingDeltaW_{0};
  int sleepRequest_ = 0;  // -1 wake, +1 sleep
  detail::BodyLink body_;
};

// ---- colliders ----

// Base of the collision shapes. A collider without a Rigidbody above it is static
// (it may still be moved by code; it then follows its transform). Disabling the
// component takes it out of the world.
class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule, Convex, Character };

  bool isTrigger() const { return trigger_; }
  void SetTrigger(bool on);
  // Offset of the shape in the object's local space (scaled with it).
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& local);
  // Friction (combined by product with the other collider's) and bounciness (0..1).
  float friction() const { return friction_; }
  void SetFriction(float value);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float value);

  // The rigidbody this collider belongs to, if any.
  Rigidbody* attachedRigidbody() const;
  Shape shape() const { return shape_; }

  void OnEnable() override;
  void OnDisable() override;
  ~Collider() override;

 protected:
  explicit Collider(Shape shape) : shape_(shape) {}
  // A size changed: the shape is made again before the next step.
  void ShapeChanged();

 private:
  friend class detail::PhysicsWorld;
  friend class CharacterController;
  Shape shape_;
  bool trigger_ = false;
  glm::vec3 center_{0};
  float friction_ = 0.7f;
  float bounciness_ = 0;
  detail::BodyLink body_;
  int childIndex_ = 0;  // position in its body's compound shape
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  // Full edge lengths in local units (default 1, 1, 1).
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& size);

 private:
  glm::vec3 size_{1};
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  // Local units, scaled by the largest axis of the object's scale (default 0.5).
  float radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  float radius() const { return radius_; }  // default 0.5
  void SetRadius(float radius);
  // Whole length including the caps (default 2); never less than twice the radius.
  float height() const { return height_; }
  void SetHeight(float height);
  // Axis of the capsule in local space: 0 = x, 1 = y (default), 2 = z.
  int direction() const { return direction_; }
  void SetDirection(int axis);

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

// Convex hull of a point cloud in local space (Bullet takes no concave shapes on
// moving bodies, so this collider is always convex). Without points of its own it asks
// the mesh point source, which the renderer sets to read the object's mesh.
class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(Shape::Convex) {}
  const std::vector<glm::vec3>& points() const { return points_; }
  void SetPoints(std::vector<glm::vec3> localPoints);

  using PointSource = std::function<std::vector<glm::vec3>(GameObject&)>;
  static void SetMeshPointSource(PointSource source);
  // The points used: own points, else the mesh point source's, else empty.
  std::vector<glm::vec3> ResolvePoints() const;

 private:
  std::vector<glm::vec3> points_;
};

// ---- character controller ----

enum CollisionFlags : unsigned {
  kCollidedNone = 0,
  kCollidedSides = 1u << 0,
  kCollidedAbove = 1u << 1,
  kCollidedBelow = 1u << 2,
};

// A kinematic, always upright capsule moved only by Move(). It slides along what it
// hits, climbs steps up to stepOffset, keeps to the floor on the way down, falls under
// gravity (times gravityScale) while nothing holds it, and reports each collider it
// touched during a Move() to OnControllerColliderHit of its object's components. It
// pushes dynamic bodies out of its way through the world but is never pushed by them.
// Radius scales with the larger of the object's x and z scale, height with y.
class CharacterController : public Collider {
 public:
  CharacterController() : Collider(Shape::Character) {}

  float radius() const { return radius_; }  // default 0.5
  void SetRadius(float radius);
  float height() const { return height_; }  // whole length, default 2
  void SetHeight(float height);
  float stepOffset() const { return stepOffset_; }  // default 0.3
  void SetStepOffset(float metres);
  float slopeLimit() const { return slopeLimit_; }  // degrees, default 45
  void SetSlopeLimit(float degrees);
  float skinWidth() const { return skinWidth_; }  // gap kept to surfaces, default 0.02
  void SetSkinWidth(float metres);
  float minMoveDistance() const { return minMoveDistance_; }  // default 0.001
  void SetMinMoveDistance(float metres);
  float gravityScale() const { return gravityScale_; }  // 0 turns falling off
  void SetGravityScale(float scale);

  // Moves by motion (world metres) and returns what it touched (CollisionFlags bits).
  // Does nothing while the controller is disabled.
  unsigned Move(const glm::vec3& motion);
  // Moves at a horizontal speed (m/s) for this frame's delta time; true when grounded.
  bool SimpleMove(const glm::vec3& speed);

  bool isGrounded() const { return grounded_; }
  unsigned collisionFlags() const { return flags_; }
  // Velocity of the last Move(), m/s.
  glm::vec3 velocity() const { return velocity_; }
  // World centre of the capsule.
  glm::vec3 worldCenter() const;

 private:
  friend class detail::PhysicsWorld;
  float radius_ = 0.5f;
  float height_ = 2;
  float stepOffset_ = 0.3f;
  float slopeLimit_ = 45;
  float skinWidth_ = 0.02f;
  float minMoveDistance_ = 0.001f;
  float gravityScale_ = 1;
  bool grounded_ = false;
  unsigned flags_ = kCollidedNone;
  float fallSpeed_ = 0;
  glm::vec3 velocity_{0};
  // Where Move() left the object; a different position means code moved it.
  glm::vec3 lastPosition_{0};
  bool hasLastPosition_ = false;
};

}  // namespace platform
