// Internal: the Bullet world of the active scene, the bodies made from components,
// the step, and the contact bookkeeping. Only the physics module includes this.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/physics/physics.h"

namespace platform::detail {

enum class BodyKind {
  Static,     // collider without a rigidbody: follows its transform, never simulated
  Kinematic,  // kinematic rigidbody
  Dynamic,    // simulated rigidbody
  Trigger,    // trigger collider: reports overlaps, no response
  Character,  // character controller capsule
};

// One Bullet collision object and the components it was made from.
struct PhysicsBody {
  BodyKind kind = BodyKind::Static;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody except for triggers
  std::unique_ptr<btCollisionShape> shape;    // the object's shape (a compound for several colliders)
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // children of the compound
  std::vector<Collider*> colliders;  // by compound child index; one entry otherwise
  Rigidbody* rigidbody = nullptr;    // the body itself, or the one a trigger belongs to
  CharacterController* controller = nullptr;
  GameObject* owner = nullptr;       // whose transform drives the pose
  ObjectHandle ownerHandle;
  GameObject* selfKey = nullptr;     // bodies with the same key never touch each other
  btTransform offset = btTransform::getIdentity();  // body frame in the owner's frame
  uint64_t syncedVersion = 0;
  glm::vec3 syncedScale{1};
  int layer = 0;
  bool compound = false;
  glm::vec3 tickVelocity{0};  // at the start of the current internal step

  btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
  // Dynamic, kinematic, character and triggers on a rigidbody: the ones that move.
  bool moves() const { return kind != BodyKind::Static && !(kind == BodyKind::Trigger && !rigidbody); }
  Collider* ColliderAt(int childIndex) const;
};

// Bullet's world with a resettable clock, so one fixed step always makes exactly
// Physics::subSteps() internal steps.
class SteppedWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void ResetClock() { m_localTime = 0; }
};

struct PhysicsSettings {
  glm::vec3 gravity{0, -9.81f, 0};
  int subSteps = 2;
  int solverIterations = 12;
  std::array<unsigned, 32> collisionMask;  // layers each layer collides with
  PhysicsSettings() { collisionMask.fill(kAllLayers); }
};
PhysicsSettings& Settings();

class PhysicsWorld {
 public:
  // ---- module level: membership of components, the world of the active scene ----

  // The world of the active scene, made on first use.
  static PhysicsWorld& Active();
  static PhysicsWorld* Existing();
  // Drops the world (scene unload, tests). Components of objects kept across loads
  // are queued for the next world.
  static void DropWorld();

  // A collider or rigidbody became active: it gets its body at the next sync.
  static void Enroll(Collider& collider);
  static void Enroll(Rigidbody& body);
  // It went inactive or is being destroyed: out of the world now.
  static void Withdraw(Collider& collider);
  static void Withdraw(Rigidbody& body);
  // Its shape, trigger flag or kind changed: made again at the next sync.
  static void Remake(Collider& collider);
  static void Remake(Rigidbody& body);
  // A layer rule changed: every body refreshes its filter.
  static void RefreshFilters();
  // Components are waiting for a body.
  static bool HasPending();

  // ---- the world ----

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Makes the bodies of newly active components and moves bodies to transforms that
  // code changed. Cheap when nothing changed.
  void Sync();
  // One fixed step: sync, forces, Bullet steps, write-back, contact messages.
  void Step(float seconds);

  SteppedWorld& bullet() { return *world_; }
  int objectCount() const { return world_->getNumCollisionObjects(); }
  static PhysicsBody* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
  }
  // Pose of a body's owner now (unscaled world transform).
  static btTransform OwnerPose(const GameObject& owner);
  // Body frame of a character capsule: upright, at the scaled centre.
  static btTransform CharacterPose(const CharacterController& controller);
  // Sets a character body's pose after Move() and wakes what it leaves.
  void PlaceCharacter(PhysicsBody& body, const btTransform& pose);

 private:
  struct ContactPair {
    Ref<Collider> a, b;
    ObjectHandle objectA, objectB;
    bool trigger = false;
    bool seen = false;      // touching in this step
    bool entered = false;   // Enter delivered
    std::vector<ContactPoint> points;  // normals towards a
    glm::vec3 velocityA{0}, velocityB{0};
  };
  struct PairKey {
    uint64_t a, b;
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
  };
  struct PairKeyHash {
    size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
  };

  static void TickThunk(btDynamicsWorld* world, btScalar step);
  static void PreTickThunk(btDynamicsWorld* world, btScalar step);
  ContactPair* Touch(Collider* first, Collider* second, bool trigger, bool& firstIsA);
  void RecordContacts();
  void RecordTriggers();
  void DeliverContacts();

  void ProcessPending();
  void BuildRigidbody(Rigidbody& body);
  void BuildCollider(Collider& collider);
  PhysicsBody& AddBody(std::unique_ptr<PhysicsBody> body);
  // Takes a body out; its members that are still active go back to the queue.
  void DestroyBody(PhysicsBody* body, bool requeue);
  void InsertIntoWorld(PhysicsBody& body);
  void RemoveFromWorld(PhysicsBody& body);
  void ApplyPendingForces(PhysicsBody& body);
  void WakeAround(const btCollisionObject& object);
  void SyncBody(PhysicsBody& body, bool& remade);
  void WriteBack();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<SteppedWorld> world_;
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;
  std::unordered_map<PairKey, ContactPair, PairKeyHash> pairs_;
  int sceneId_ = 0;
  bool filtersDirty_ = false;

  friend class platform::Physics;
  friend struct TriggerProbe;
};

}  // namespace platform::detail
