// The world of the active scene: bodies made from components, the step, contacts.
//
// [SECTION] membership   components queue here when they become active
// [SECTION] shapes       collider settings to Bullet shapes
// [SECTION] bodies       making and dropping collision objects
// [SECTION] sync         transforms to bodies before the step, bodies to transforms after
// [SECTION] contacts     touching pairs per step, diffed into enter / stay / exit
#include "platform/physics/detail/physics_world.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/physics/detail/bullet_math.h"

namespace platform::detail {
namespace {

// Points closer than this count as touching for collisions; a small positive slop
// keeps resting contacts from flickering between enter and exit.
constexpr float kTouchDistance = 0.005f;
// Lower bound for box half extents and for radii, so a collider of zero size or zero scale still
// gives Bullet a shape with some thickness. It also feeds the margin of flat hulls.
constexpr float kMinExtent = 0.001f;

// Module state lives until the process ends: components destroyed during static
// destruction at exit may still ask for it.
std::unique_ptr<PhysicsWorld>& TheWorld() {
  static auto* world = new std::unique_ptr<PhysicsWorld>();
  return *world;
}

// Components waiting for a body, in the order they became active.
std::vector<Collider*>& PendingColliders() {
  static auto* v = new std::vector<Collider*>();
  return *v;
}
std::vector<Rigidbody*>& PendingBodies() {
  static auto* v = new std::vector<Rigidbody*>();
  return *v;
}

// Keeps arrival order and ignores an item that is already queued, so enrolling the same component
// repeatedly still leads to one build.
template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
// Does nothing when the item is absent, which lets callers withdraw a component without knowing
// whether it was queued.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The nearest active rigidbody on the object or above it.
Rigidbody* NearestRigidbody(const GameObject& object) {
  // The search begins at the object itself and then climbs. Disabled rigidbodies are passed over,
  // so a collider under a disabled one still attaches to an enabled one further up.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (Rigidbody* r : t->gameObject().GetComponents<Rigidbody>())
      if (r->isActiveAndEnabled()) return r;
  return nullptr;
}

// Bodies of one character or rigidbody tree share a key, so a controller never
// collides with colliders on its own object or its children.
GameObject* SelfKey(const GameObject& object) {
  // Nearest wins: a child with its own active rigidbody gets its own key and can collide with its
  // parent's body. With no rigidbody or controller up the chain, the object is its own key, so two
  // static colliders on one object share it.
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    GameObject& o = t->gameObject();
    for (Rigidbody* r : o.GetComponents<Rigidbody>())
      if (r->isActiveAndEnabled()) return &o;
    for (CharacterController* c : o.GetComponents<CharacterController>())
      if (c->isActiveAndEnabled()) return &o;
  }
  return const_cast<GameObject*>(&object);
}

float MaxComponent(const glm::vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }
float MinComponent(const glm::vec3& v) { return std::min(v.x, std::min(v.y, v.z)); }

bool IsFixed(const PhysicsBody& b) { return !b.moves(); }

// Broadphase rule: layers first, then the kinds that can ever produce a message or a
// response, so static-on-static and kinematic-on-static pairs cost nothing.
class PairFilter : public btOverlapFilterCallback {
 public:
  // Bullet asks this when a pair of boxes begins to overlap and keeps the answer while the pair
  // lives. Changed layers or masks therefore take effect only once the object is removed and
  // inserted again, which is what SyncBody and Sync do.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both sides must agree: each object's layer bit has to be in the other's mask. If layer 2
    // accepts layer 5 but layer 5 does not accept layer 2, no pair is made.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const PhysicsBody* a = PhysicsWorld::BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const PhysicsBody* b = PhysicsWorld::BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    if (a->selfKey == b->selfKey) return false;
    // Past this line neither body is dynamic, so a pair survives only if one of them is a trigger
    // and at least one can move. A character against a static floor makes no pair here.
    if (a->kind == BodyKind::Dynamic || b->kind == BodyKind::Dynamic) return true;
    bool trigger = a->kind == BodyKind::Trigger || b->kind == BodyKind::Trigger;
    return trigger && !(IsFixed(*a) && IsFixed(*b));
  }
};

// The controller is asked first because a character's collision object is a rigid body too, and
// its Bullet velocity would otherwise be reported instead of the controller's own.
glm::vec3 VelocityOf(const PhysicsBody& body) {
  if (body.controller) return body.controller->velocity();
  if (const btRigidBody* rb = body.rigid()) return ToGlm(rb->getLinearVelocity());
  return glm::vec3(0);
}

// Stops an exception from game code at this call, so the remaining receivers and events of the
// same step are still served.
template <class Fn>
void Guarded(Component& c, const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogError(std::string(what) + " of " + c.gameObject().name() + " threw: " + e.what());
  } catch (...) {
    LogError(std::string(what) + " of " + c.gameObject().name() + " threw");
  }
}

// A component and the serial that proves it is still the same one.
struct Receiver {
  Component* component;
  uint64_t serial;
  ObjectHandle owner;
};

// Takes a snapshot of the components. One that is added while messages are being delivered does
// not get the current message.
void CollectReceivers(GameObject& object, std::vector<Receiver>& out) {
  for (const auto& c : object.components()) out.push_back({c.get(), c->serial(), object.handle()});
}

// Messages go to the components on the touched object and also to those on the object of the
// collider's rigidbody, when that is a different one. So a script beside the rigidbody hears about
// contacts of child colliders. A null collider limits the list to the object itself.
std::vector<Receiver> ReceiversOf(GameObject& object, Collider* collider) {
  std::vector<Receiver> out;
  CollectReceivers(object, out);
  if (collider)
    if (Rigidbody* r = collider->attachedRigidbody(); r && &r->gameObject() != &object)
      CollectReceivers(r->gameObject(), out);
  return out;
}

// The order of the tests matters: the component pointer is followed only after its owner resolves
// and still holds that serial, since the pointer may dangle once the component has been destroyed.
bool StillThere(const Receiver& r) {
  GameObject* o = r.owner.Get();
  return o && o->HasComponentSerial(r.serial) && r.component->isActiveAndEnabled();
}

}  // namespace

// Callers get a mutable reference. Gravity, solver iterations and sub-steps are read again in
// Step, but the collision masks are read only when a body is inserted, so a change to them needs
// RefreshFilters to reach existing bodies.
PhysicsSettings& Settings() {
  static auto* settings = new PhysicsSettings();
  return *settings;
}

// Maps a child index reported by Bullet back to the collider that owns that part. Bodies of one
// shape, and negative indices, yield the first collider; an index past the end yields null, which
// Touch accepts and ignores.
Collider* PhysicsBody::ColliderAt(int childIndex) const {
  if (colliders.empty()) return nullptr;
  if (!compound || childIndex < 0) return colliders.front();
  return childIndex < static_cast<int>(colliders.size()) ? colliders[static_cast<size_t>(childIndex)] : nullptr;
}

// ============================================================================
// [SECTION] membership
// ============================================================================

PhysicsWorld& PhysicsWorld::Active() {
  auto& world = TheWorld();
  // A scene changed without the unload listener (it was not installed): start over.
  if (world && world->sceneId_ != SceneManager::ActiveSceneId()) DropWorld();
  if (!world) world = std::make_unique<PhysicsWorld>();
  return *world;
}

// Unlike Active, this does not create a world, so the result is null when none exists or when the
// existing one belonged to another scene.
PhysicsWorld* PhysicsWorld::Existing() {
  auto& world = TheWorld();
  if (world && world->sceneId_ != SceneManager::ActiveSceneId()) DropWorld();
  return world.get();
}

void PhysicsWorld::DropWorld() {
  auto& world = TheWorld();
  // Queued components of the old scene will be destroyed with it; those of objects
  // kept across the load stay queued and go into the next world.
  auto keep = [](const Component* c) { return c->gameObject().sceneId() < 0; };
  auto& pc = PendingColliders();
  pc.erase(std::remove_if(pc.begin(), pc.end(), [&](Collider* c) { return !keep(c); }), pc.end());
  auto& pb = PendingBodies();
  pb.erase(std::remove_if(pb.begin(), pb.end(), [&](Rigidbody* r) { return !keep(r); }), pb.end());
  if (!world) return;
  // Moved out first, so TheWorld is already empty while the links are cut and the Bullet objects
  // are torn down.
  std::unique_ptr<PhysicsWorld> doomed = std::move(world);
  for (auto& body : doomed->bodies_) {
    for (Collider* c : body->colliders) {
      c->body_ = nullptr;
      if (keep(c) && c->isActiveAndEnabled()) AddUnique(PendingColliders(), c);
    }
    // A trigger merely refers to the rigidbody it belongs to; the rigidbody's own body_ points
    // elsewhere. Without the kind test, a trigger would clear a link it does not own.
    if (body->rigidbody && body->kind != BodyKind::Trigger) {
      Rigidbody* r = body->rigidbody;
      if (btRigidBody* rb = body->rigid()) {
        // Speeds are saved in the component so that BuildRigidbody can start the body in the next
        // world with the same motion.
        r->velocity_ = ToGlm(rb->getLinearVelocity());
        r->angularVelocity_ = ToGlm(rb->getAngularVelocity());
      }
      r->body_ = nullptr;
      if (keep(r) && r->isActiveAndEnabled()) AddUnique(PendingBodies(), r);
    }
  }
  doomed.reset();
}

void PhysicsWorld::Enroll(Collider& collider) { AddUnique(PendingColliders(), &collider); }
void PhysicsWorld::Enroll(Rigidbody& body) { AddUnique(PendingBodies(), &body); }

// The component must already count as inactive when this is called. DestroyBody queues every
// collider of the body that is still active, which is wanted for the other parts of a compound but
// would put this one back as well.
void PhysicsWorld::Withdraw(Collider& collider) {
  Erase(PendingColliders(), &collider);
  if (collider.body_)
    if (PhysicsWorld* w = TheWorld().get()) w->DestroyBody(collider.body_, true);
  collider.body_ = nullptr;
}

void PhysicsWorld::Withdraw(Rigidbody& body) {
  Erase(PendingBodies(), &body);
  if (PhysicsWorld* w = TheWorld().get()) {
    if (body.body_) w->DestroyBody(body.body_, true);
    // Triggers that belonged to it become static ones.
    std::vector<PhysicsBody*> attached;
    // Gathered first and destroyed afterwards, because DestroyBody erases from the vector this
    // loop walks. The destroyed triggers are queued again, and BuildCollider then looks for their
    // nearest rigidbody afresh.
    for (auto& b : w->bodies_)
      if (b->kind == BodyKind::Trigger && b->rigidbody == &body) attached.push_back(b.get());
    for (PhysicsBody* b : attached) w->DestroyBody(b, true);
  }
  body.body_ = nullptr;
}

// Nothing is rebuilt here. DestroyBody queues the active components of the old body and the next
// ProcessPending makes the new one, so several setting changes in a row cost one rebuild. A
// collider that had no body, for example because its mesh had no points, gets another try through
// the queue.
void PhysicsWorld::Remake(Collider& collider) {
  if (collider.body_) {
    if (PhysicsWorld* w = TheWorld().get()) w->DestroyBody(collider.body_, true);
  } else if (collider.isActiveAndEnabled()) {
    Enroll(collider);
  }
}

void PhysicsWorld::Remake(Rigidbody& body) {
  if (body.body_) {
    if (PhysicsWorld* w = TheWorld().get()) w->DestroyBody(body.body_, true);
  } else if (body.isActiveAndEnabled()) {
    Enroll(body);
  }
}

bool PhysicsWorld::HasPending() { return !PendingColliders().empty() || !PendingBodies().empty(); }

void PhysicsWorld::RefreshFilters() {
  // Just marks the world; the bodies are reinserted at the next Sync, so changing many layer masks
  // causes one pass.
  if (PhysicsWorld* w = TheWorld().get()) w->filtersDirty_ = true;
}

// ============================================================================
// [SECTION] world
// ============================================================================

PhysicsWorld::PhysicsWorld() : sceneId_(SceneManager::ActiveSceneId()) {
  // Bullet's default pools hold 4096 contacts and pair algorithms (4 MB) up front; our
  // rooms have tens of bodies, and a pool that runs out falls back to the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<SteppedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<PairFilter>();
  // The filter must be in place before the first body is inserted, since insertion can already
  // create pairs.
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(Settings().gravity));
  world_->getSolverInfo().m_numIterations = Settings().solverIterations;
  // Sleeping and static objects keep their boxes; the ones this module moves get
  // updateSingleAabb.
  world_->setForceUpdateAllAabbs(false);
  // The last argument selects the moment: true runs the callback before an internal step, false
  // after it. Both calls hand over this, which the thunks read back through getWorldUserInfo.
  world_->setInternalTickCallback(&PhysicsWorld::PreTickThunk, this, true);
  world_->setInternalTickCallback(&PhysicsWorld::TickThunk, this, false);
}

PhysicsWorld::~PhysicsWorld() {
  // Components outlive the world, so their links are cut first. The objects then leave the Bullet
  // world before bodies_ frees them, because Bullet holds plain pointers.
  for (auto& body : bodies_) {
    for (Collider* c : body->colliders) c->body_ = nullptr;
    if (body->rigidbody && body->rigidbody->body_ == body.get()) body->rigidbody->body_ = nullptr;
    RemoveFromWorld(*body);
  }
  bodies_.clear();
  // Destroyed explicitly before the dispatcher, broadphase, solver and configuration, all of which
  // it uses through plain pointers.
  world_.reset();
}

// ============================================================================
// [SECTION] shapes
// ============================================================================

namespace {

// Shape of one collider at the given world scale, and its frame in the collider's
// object frame (the scaled centre).
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& scale, btTransform& local) {
  // Sizes use the absolute scale, while the centre keeps the sign. A centre at x = 1 under scale
  // -2 lands at x = -2, yet a box of size 1 is still 2 wide.
  glm::vec3 s = glm::abs(scale);
  local.setIdentity();
  local.setOrigin(ToBt(c.center() * scale));
  switch (c.shape()) {
    case Collider::Shape::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      glm::vec3 half = glm::max(glm::abs(box.size()) * s * 0.5f, glm::vec3(kMinExtent));
      auto shape = std::make_unique<btBoxShape>(ToBt(half));
      // The margin sits inside a box; keep it small against small boxes.
      shape->setMargin(std::min(0.04f, 0.2f * MinComponent(half)));
      return shape;
    }
    case Collider::Shape::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      // A Bullet sphere can not be stretched, so the largest axis decides: radius 0.5 under scale
      // (1, 3, 2) gives 1.5.
      return std::make_unique<btSphereShape>(std::max(kMinExtent, std::abs(sphere.radius()) * MaxComponent(s)));
    }
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      int axis = std::clamp(cap.direction(), 0, 2);
      float along = s[axis];
      float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      float radius = std::max(kMinExtent, std::abs(cap.radius()) * across);
      // Bullet wants the length of the straight part without the two round ends. Radius 0.5 and
      // height 2 at scale 1 give 1; height 0.8 would give -0.2, is clamped to 0 and leaves a
      // sphere of diameter 1.
      float cylinder = std::max(0.0f, std::abs(cap.height()) * along - 2 * radius);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    case Collider::Shape::Convex: {
      const auto& mesh = static_cast<const MeshCollider&>(c);
      std::vector<glm::vec3> points = mesh.ResolvePoints();
      // The caller has to handle null: a convex collider without points has no shape.
      if (points.empty()) return nullptr;
      auto hull = std::make_unique<btConvexHullShape>();
      glm::vec3 lo(1e30f), hi(-1e30f);
      for (const glm::vec3& p : points) {
        // The signed scale is used here, so a negative axis mirrors the hull, and the points are
        // scaled before Bullet sees them.
        glm::vec3 q = p * scale;
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
        // Passing false skips recomputing the bounds for each point; recalcLocalAabb does it once
        // after the loop.
        hull->addPoint(ToBt(q), false);
      }
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      // A hull's margin grows it outwards; keep small things their size.
      hull->setMargin(std::min(0.01f, 0.1f * std::max(kMinExtent, MinComponent(hi - lo))));
      return hull;
    }
    case Collider::Shape::Character: {
      const auto& cc = static_cast<const CharacterController&>(c);
      float radius = std::max(kMinExtent, std::abs(cc.radius()) * std::max(s.x, s.z));
      float cylinder = std::max(0.0f, std::abs(cc.height()) * s.y - 2 * radius);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
  }
  return nullptr;
}

// Volume of the bounding box, not of the shape itself, so a sphere weighs in as its enclosing
// cube. The small floor keeps the sum of weights above zero as soon as there is one part.
float ShapeVolume(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 d = hi - lo;
  return std::max(1e-9f, static_cast<float>(d.x() * d.y() * d.z()));
}

}  // namespace

// The pose carries no scale, since Bullet transforms are rigid; MakeShape has already worked the
// scale into sizes and centre. The rotation is normalised because Bullet expects a unit
// quaternion.
btTransform PhysicsWorld::OwnerPose(const GameObject& owner) {
  const Transform& t = owner.transform();
  return btTransform(ToBt(glm::normalize(t.rotation())), ToBt(t.position()));
}

// The owner's rotation moves the offset centre but is not given to the capsule, so a character
// stays upright however its object is turned.
btTransform PhysicsWorld::CharacterPose(const CharacterController& cc) {
  const Transform& t = cc.transform();
  glm::vec3 centre = t.position() + t.rotation() * (cc.center() * t.lossyScale());
  return btTransform(btQuaternion::getIdentity(), ToBt(centre));
}

// ============================================================================
// [SECTION] bodies
// ============================================================================

void PhysicsWorld::ProcessPending() {
  auto& pc = PendingColliders();
  auto& pb = PendingBodies();
  // Building can queue more work: BuildRigidbody destroys bodies whose colliders it takes over,
  // and their components come back here. The limit of 8 passes prevents an endless loop; anything
  // left stays queued for the next call.
  for (int guard = 0; guard < 8 && (!pc.empty() || !pb.empty()); ++guard) {
    // Solid colliders under a rigidbody become part of it: remake that body.
    std::vector<Collider*> colliders = pc;
    for (Collider* c : colliders) {
      // Triggers and characters get bodies of their own, even beneath a rigidbody, so they stay in
      // the queue for BuildCollider.
      if (c->isTrigger() || c->shape() == Collider::Shape::Character) continue;
      Rigidbody* r = NearestRigidbody(c->gameObject());
      if (!r) continue;
      Erase(pc, c);
      if (r->body_) DestroyBody(r->body_, true);
      AddUnique(pb, r);
    }
    // Rigidbodies are built before the loose colliders. Each takes its solid colliders out of the
    // queue, so what remains below are triggers, characters and solids that belong to no active
    // rigidbody.
    std::vector<Rigidbody*> bodies = pb;
    pb.clear();
    for (Rigidbody* r : bodies)
      if (r->isActiveAndEnabled() && !r->body_) BuildRigidbody(*r);
    colliders = pc;
    pc.clear();
    for (Collider* c : colliders)
      if (c->isActiveAndEnabled() && !c->body_) BuildCollider(*c);
  }
}

PhysicsBody& PhysicsWorld::AddBody(std::unique_ptr<PhysicsBody> body) {
  // The back pointer must be set before InsertIntoWorld, because insertion may run PairFilter,
  // which finds the body through its collision object.
  body->object->setUserPointer(body.get());
  body->ownerHandle = body->owner->handle();
  // Records the state the shape and pose were built from, so the next SyncBody sees no change and
  // leaves the body alone.
  body->syncedVersion = body->owner->transform().version();
  body->syncedScale = body->owner->transform().lossyScale();
  body->layer = body->owner->layer();
  // The reference stays valid when bodies_ grows or shrinks around it, as the vector moves only
  // the owning pointers.
  PhysicsBody& ref = *body;
  bodies_.push_back(std::move(body));
  InsertIntoWorld(ref);
  return ref;
}

void PhysicsWorld::BuildRigidbody(Rigidbody& r) {
  GameObject& owner = r.gameObject();
  // Gather the solid colliders of this body: on its object and on children that have
  // no rigidbody of their own.
  std::vector<Collider*> colliders;
  std::vector<Collider*> triggers;
  // Walks down the hierarchy and stops at inactive objects and at children with an active
  // rigidbody, whose whole subtree belongs to that one. The lambda receives itself as an argument
  // so that it can recurse.
  auto gather = [&](auto&& self, GameObject& o, bool isRoot) -> void {
    if (!o.activeInHierarchy()) return;
    if (!isRoot)
      for (Rigidbody* other : o.GetComponents<Rigidbody>())
        if (other->isActiveAndEnabled()) return;
    for (Collider* c : o.GetComponents<Collider>()) {
      if (!c->isActiveAndEnabled() || c->shape() == Collider::Shape::Character) continue;
      if (!c->isTrigger())
        colliders.push_back(c);
      else if (c->body_ && c->body_->rigidbody != &r)
        triggers.push_back(c);  // made before this body: it belongs to it now
    }
    for (Transform* child : o.transform().children()) self(self, child->gameObject(), false);
  };
  gather(gather, owner, true);
  // DestroyBody queues these triggers again, and BuildCollider then finds this rigidbody as their
  // nearest.
  for (Collider* c : triggers)
    if (c->body_) DestroyBody(c->body_, true);
  // Two colliders may share one old body; destroying it for the first clears the link of the
  // second, hence the test each time round. Erase comes last because DestroyBody has just queued
  // the collider again.
  for (Collider* c : colliders) {
    if (c->body_) DestroyBody(c->body_, true);
    Erase(PendingColliders(), c);
  }

  auto body = std::make_unique<PhysicsBody>();
  body->kind = r.kinematic_ ? BodyKind::Kinematic : BodyKind::Dynamic;
  body->rigidbody = &r;
  body->owner = &owner;
  body->selfKey = &owner;
  btTransform ownerPose = OwnerPose(owner);

  std::vector<Collider*> used;
  // A lone collider on the owner needs no compound: its centre becomes the body's offset and
  // Bullet tests a single shape. A lone collider on a child takes the other path, since its
  // rotation must be brought into the owner's frame.
  if (colliders.size() == 1 && &colliders[0]->gameObject() == &owner) {
    btTransform local;
    body->shape = MakeShape(*colliders[0], owner.transform().lossyScale(), local);
    if (body->shape) {
      body->offset = local;
      used.push_back(colliders[0]);
    }
  } else if (!colliders.empty()) {
    struct Part {
      Collider* collider;
      std::unique_ptr<btCollisionShape> shape;
      btTransform pose;  // in the owner's frame
      float volume;
    };
    std::vector<Part> parts;
    btTransform toOwner = ownerPose.inverse();
    for (Collider* c : colliders) {
      btTransform local;
      auto shape = MakeShape(*c, c->transform().lossyScale(), local);
      if (!shape) continue;
      float volume = ShapeVolume(*shape);
      // From the collider's object frame to the world and then into the owner's frame, so children
      // at any depth are placed correctly.
      parts.push_back({c, std::move(shape), toOwner * OwnerPose(c->gameObject()) * local, volume});
    }
    // The body turns about the volume-weighted centre of its parts.
    btVector3 centre(0, 0, 0);
    float total = 0;
    for (const Part& p : parts) {
      centre += p.pose.getOrigin() * p.volume;
      total += p.volume;
    }
    if (total > 0) centre /= total;
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (Part& p : parts) {
      btTransform child = p.pose;
      child.setOrigin(p.pose.getOrigin() - centre);
      // The compound keeps a plain pointer; the shape itself is owned by body->parts, filled
      // below.
      compound->addChildShape(child, p.shape.get());
      // Counts the parts that were really added, so it equals the child index Bullet reports in
      // contacts and the position in body->colliders. ColliderAt relies on the three agreeing; a
      // collider without a shape must not take a number.
      p.collider->childIndex_ = static_cast<int>(used.size());
      used.push_back(p.collider);
      body->parts.push_back(std::move(p.shape));
    }
    if (!used.empty()) {
      body->offset = btTransform(btQuaternion::getIdentity(), centre);
      body->shape = std::move(compound);
      body->compound = true;
    }
  }
  // A rigidbody without a usable collider still needs a shape to be simulated; it falls and takes
  // forces but touches nothing.
  if (!body->shape) body->shape = std::make_unique<btEmptyShape>();
  body->colliders = used;

  // Bullet treats mass 0 as immovable, so kinematic bodies get exactly that, while a dynamic one
  // set to 0 is raised to the minimum and stays dynamic.
  float mass = r.kinematic_ ? 0.0f : std::max(r.mass_, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!r.kinematic_) {
    if (used.empty())
      inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.01f);  // a small ball
    else
      body->shape->calculateLocalInertia(mass, inertia);
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body->shape.get(), inertia);
  // The offset leads from the owner's origin to the centre of the body. WriteBack applies its
  // inverse to get back to the owner's pose.
  info.m_startWorldTransform = ownerPose * body->offset;
  if (!used.empty()) {
    // Bullet keeps one friction and one restitution per body, so the first used collider sets them
    // for the whole compound.
    info.m_friction = used.front()->friction();
    info.m_restitution = used.front()->bounciness();
  }
  // Bullet scales velocity by (1 - damping) to the power of the time step, so this form yields
  // exp(-drag * t) whatever the step length. Drag 1 becomes a damping of about 0.632 and leaves
  // about 37 percent of the speed after one second. Negative drag counts as 0.
  info.m_linearDamping = 1 - std::exp(-std::max(0.0f, r.drag_));
  info.m_angularDamping = 1 - std::exp(-std::max(0.0f, r.angularDrag_));
  info.m_linearSleepingThreshold = r.sleepLinear_;
  info.m_angularSleepingThreshold = r.sleepAngular_;
  auto rb = std::make_unique<btRigidBody>(info);
  if (r.kinematic_) {
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Set before the body enters the world. It keeps the body from falling asleep, so moves made
    // through the transform keep acting on what it touches.
    rb->setActivationState(DISABLE_DEACTIVATION);
  } else {
    // Step sets the world's gravity each time, and Bullet passes it on to the bodies; this flag
    // excludes this one, so the zero gravity set below lasts.
    if (!r.useGravity_) rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    unsigned k = r.constraints_;
    rb->setLinearFactor(btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
    rb->setAngularFactor(btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
    // Restores the motion that DestroyBody or DropWorld saved, or a velocity set before the body
    // existed. The factor removes the part along frozen axes.
    rb->setLinearVelocity(ToBt(r.velocity_) * rb->getLinearFactor());
    rb->setAngularVelocity(ToBt(r.angularVelocity_) * rb->getAngularFactor());
    // Small fast things (food, coins) would tunnel through thin floors otherwise.
    btVector3 centre;
    btScalar radius;
    body->shape->getBoundingSphere(centre, radius);
    // Above this travel per internal step Bullet sweeps a sphere along the path. A cube 0.2 wide
    // has a bounding radius of about 0.173, so the sweep starts beyond 0.087 per step with a
    // sphere of about 0.069, small enough to stay within the cube.
    rb->setCcdMotionThreshold(radius * 0.5f);
    rb->setCcdSweptSphereRadius(radius * 0.4f);
  }
  rb->setInterpolationWorldTransform(info.m_startWorldTransform);
  body->object = std::move(rb);
  PhysicsBody& added = AddBody(std::move(body));
  if (!r.kinematic_ && !r.useGravity_) added.rigid()->setGravity(btVector3(0, 0, 0));
  r.body_ = &added;
  for (Collider* c : used) c->body_ = &added;
}

void PhysicsWorld::BuildCollider(Collider& c) {
  GameObject& owner = c.gameObject();
  auto body = std::make_unique<PhysicsBody>();
  body->owner = &owner;
  body->selfKey = SelfKey(owner);
  body->colliders = {&c};
  c.childIndex_ = 0;
  btTransform local;
  body->shape = MakeShape(c, owner.transform().lossyScale(), local);
  // The collider ends up with neither a body nor a place in the queue. It is tried again when
  // Remake or Enroll is called for it.
  if (!body->shape) {
    LogWarning("collider on " + owner.name() + " has no points to make a shape of; it is left out");
    return;
  }
  if (c.shape() == Collider::Shape::Character) {
    auto& cc = static_cast<CharacterController&>(c);
    body->kind = BodyKind::Character;
    body->controller = &cc;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body->shape.get());
    info.m_startWorldTransform = CharacterPose(cc);
    info.m_friction = 0;
    auto rb = std::make_unique<btRigidBody>(info);
    // Kinematic, so the solver does not move it: it goes where PlaceCharacter or SyncBody puts it,
    // and dynamic bodies yield to it.
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                          btCollisionObject::CF_CHARACTER_OBJECT);
    rb->setActivationState(DISABLE_DEACTIVATION);
    rb->setInterpolationWorldTransform(info.m_startWorldTransform);
    body->object = std::move(rb);
  } else if (c.isTrigger()) {
    // Triggers are plain collision objects without response. Their manifolds come from
    // the world's dispatcher like any other pair; the touching set is diffed per step.
    body->kind = BodyKind::Trigger;
    // Only a reference to the owner of the trigger; the rigidbody's body_ is not set to this
    // object. Code that detaches a rigidbody therefore has to test the kind first.
    body->rigidbody = NearestRigidbody(owner);
    body->offset = local;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(body->shape.get());
    object->setWorldTransform(OwnerPose(owner) * local);
    int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body->rigidbody) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      object->setActivationState(DISABLE_DEACTIVATION);
    } else {
      // Asleep like static bodies, so it is only tested against things that move.
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      object->setActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionFlags(flags);
    body->object = std::move(object);
  } else {
    body->kind = BodyKind::Static;
    body->offset = local;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body->shape.get());
    info.m_startWorldTransform = OwnerPose(owner) * local;
    info.m_friction = c.friction();
    info.m_restitution = c.bounciness();
    body->object = std::make_unique<btRigidBody>(info);
  }
  PhysicsBody& added = AddBody(std::move(body));
  c.body_ = &added;
  // Dynamic bodies asleep nearby would not notice a new obstacle, so they are woken to respond to
  // it.
  if (added.kind == BodyKind::Static) WakeAround(*added.object);
}

void PhysicsWorld::InsertIntoWorld(PhysicsBody& body) {
  // The layer becomes a single bit: layer 3 gives group 8. Values outside 0 to 31 are clamped, as
  // a larger shift would be undefined and the mask table is indexed by it.
  int layer = std::clamp(body.layer, 0, 31);
  int group = static_cast<int>(1u << static_cast<unsigned>(layer));
  int mask = static_cast<int>(Settings().collisionMask[static_cast<size_t>(layer)]);
  if (btRigidBody* rb = body.rigid())
    world_->addRigidBody(rb, group, mask);
  else
    world_->addCollisionObject(body.object.get(), group, mask);
  // addRigidBody resets the activation of static bodies; triggers keep theirs.
  world_->updateSingleAabb(body.object.get());
}

void PhysicsWorld::RemoveFromWorld(PhysicsBody& body) {
  if (btRigidBody* rb = body.rigid())
    world_->removeRigidBody(rb);
  else
    world_->removeCollisionObject(body.object.get());
}

// Takes a body out of Bullet and cuts its links to the components. With requeue set, those still
// active are queued for a new body. The pointer is dangling afterwards, and a pointer that is not
// in bodies_ is ignored.
void PhysicsWorld::DestroyBody(PhysicsBody* body, bool requeue) {
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& b) { return b.get() == body; });
  if (it == bodies_.end()) return;
  std::unique_ptr<PhysicsBody> doomed = std::move(*it);
  bodies_.erase(it);
  // Whatever slept on this static body has to wake, or it would hang in the air once the support
  // is gone.
  if (doomed->kind == BodyKind::Static) WakeAround(*doomed->object);
  RemoveFromWorld(*doomed);
  for (Collider* c : doomed->colliders) {
    c->body_ = nullptr;
    if (requeue && c->isActiveAndEnabled()) Enroll(*c);
  }
  if (doomed->rigidbody && doomed->kind != BodyKind::Trigger) {
    Rigidbody* r = doomed->rigidbody;
    // Only the simulation sets a dynamic body's speeds, so only those are saved; BuildRigidbody
    // reads them back and the motion carries on across a rebuild.
    if (btRigidBody* rb = doomed->rigid(); rb && doomed->kind == BodyKind::Dynamic) {
      r->velocity_ = ToGlm(rb->getLinearVelocity());
      r->angularVelocity_ = ToGlm(rb->getAngularVelocity());
    }
    r->body_ = nullptr;
    if (requeue && r->isActiveAndEnabled()) Enroll(*r);
  }
}

namespace {

struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // Static and kinematic objects are passed over, and triggers are too unless they are rigid
    // bodies, since upcast returns null for plain collision objects. Returning true lets the query
    // continue with the next box.
    if (btRigidBody* rb = btRigidBody::upcast(object); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
    return true;
  }
};

}  // namespace

// Uses the object's current pose, so a move needs one call before it and one after. The padding
// also reaches bodies that rest with a small gap.
void PhysicsWorld::WakeAround(const btCollisionObject& object) {
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  btVector3 pad(0.05f, 0.05f, 0.05f);
  WakeCallback wake;
  broadphase_->aabbTest(lo - pad, hi + pad, wake);
}

// ============================================================================
// [SECTION] sync
// ============================================================================

void PhysicsWorld::Sync() {
  ProcessPending();
  if (filtersDirty_) {
    filtersDirty_ = false;
    // Bullet stores group and mask at insertion and drops an object's pairs on removal, so taking
    // each body out and back in applies the new masks to pairs that already overlap.
    for (auto& body : bodies_) {
      RemoveFromWorld(*body);
      InsertIntoWorld(*body);
    }
  }
  bool remade = false;
  // Index loop: SyncBody may destroy the body it looks at.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    PhysicsBody* body = bodies_[i].get();
    bool gone = false;
    SyncBody(*body, gone);
    if (gone) {
      remade = true;
      // The next body has slid into this slot, so the index must stay. At i = 0 the unsigned value
      // wraps round and ++i brings it back to 0.
      --i;
    }
  }
  // Bodies dropped for a changed scale are rebuilt now, so they take part in the step that
  // follows.
  if (remade) ProcessPending();
}

void PhysicsWorld::SyncBody(PhysicsBody& body, bool& remade) {
  GameObject* owner = body.ownerHandle.Get();
  if (!owner) return;
  if (owner->layer() != body.layer) {
    RemoveFromWorld(body);
    body.layer = owner->layer();
    InsertIntoWorld(body);
  }
  const Transform& t = owner->transform();
  uint64_t version = t.version();
  // The version stands for the whole pose. WriteBack and PlaceCharacter store the version they
  // leave behind, so the module's own writes are not mistaken for moves made by game code.
  if (version == body.syncedVersion) return;
  glm::vec3 scale = t.lossyScale();
  // Compared axis by axis with a small tolerance, so rounding in the hierarchy's scale does not
  // rebuild the shape over and over.
  if (glm::any(glm::greaterThan(glm::abs(scale - body.syncedScale), glm::vec3(1e-5f)))) {
    // Sizes follow the scale: make the shape again.
    DestroyBody(&body, true);
    remade = true;
    return;
  }
  btCollisionObject& object = *body.object;
  btTransform pose = body.kind == BodyKind::Character ? CharacterPose(*body.controller) : OwnerPose(*owner) * body.offset;
  switch (body.kind) {
    case BodyKind::Static:
      // The first call wakes what rested on the old place, the second what lies at the new one.
      WakeAround(object);
      object.setWorldTransform(pose);
      WakeAround(object);
      break;
    case BodyKind::Trigger:
    case BodyKind::Kinematic:
      // The step derives a kinematic body's velocity from this move.
      object.setWorldTransform(pose);
      break;
    case BodyKind::Character:
      // Setting both transforms leaves no distance between them, so Bullet derives no velocity and
      // a teleported character does not shove what it lands beside.
      object.setWorldTransform(pose);
      object.setInterpolationWorldTransform(pose);
      break;
    case BodyKind::Dynamic:
      // Code set the transform: the body is teleported there and keeps its velocity.
      object.setWorldTransform(pose);
      object.setInterpolationWorldTransform(pose);
      object.activate(true);
      break;
  }
  // The world refreshes boxes of active objects only, so a moved static or sleeping one would keep
  // its old box and miss pairs.
  world_->updateSingleAabb(&object);
  body.syncedVersion = version;
}

// Moves just the world transform. The interpolation transform stays behind, and the next step
// derives the character's velocity from the difference, unlike the teleport in SyncBody. The
// version is read as it stands here, so a transform write after this call counts as an outside
// change.
void PhysicsWorld::PlaceCharacter(PhysicsBody& body, const btTransform& pose) {
  body.object->setWorldTransform(pose);
  world_->updateSingleAabb(body.object.get());
  if (GameObject* owner = body.ownerHandle.Get()) body.syncedVersion = owner->transform().version();
}

void PhysicsWorld::ApplyPendingForces(PhysicsBody& body) {
  Rigidbody* r = body.rigidbody;
  btRigidBody* rb = body.rigid();
  if (!r || !rb) return;
  // A negative request wakes the body, a positive one stops it and puts it to sleep. Anything
  // pending below wakes it again, so a force wins over a sleep request of the same step.
  if (r->sleepRequest_ < 0) rb->activate(true);
  if (r->sleepRequest_ > 0) {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
  }
  r->sleepRequest_ = 0;
  const glm::vec3 zero(0);
  // Leaving early matters: activating a body in every step would keep it from ever falling asleep.
  if (r->pendingForce_ == zero && r->pendingTorque_ == zero && r->pendingDeltaV_ == zero &&
      r->pendingAngularImpulse_ == zero && r->pendingDeltaW_ == zero)
    return;
  rb->activate(true);
  // Forces and torques last through all internal steps, as Bullet clears them at the end of
  // stepSimulation. The velocity changes act at once and ignore mass: force 10 on mass 2 over 0.02
  // s adds 0.1, while a pending change of 5 adds 5. Frozen axes are masked by the factors.
  rb->applyCentralForce(ToBt(r->pendingForce_));
  rb->applyTorque(ToBt(r->pendingTorque_));
  rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(r->pendingDeltaV_) * rb->getLinearFactor());
  rb->applyTorqueImpulse(ToBt(r->pendingAngularImpulse_));
  rb->setAngularVelocity(rb->getAngularVelocity() + ToBt(r->pendingDeltaW_) * rb->getAngularFactor());
  r->pendingForce_ = r->pendingTorque_ = r->pendingDeltaV_ = zero;
  r->pendingAngularImpulse_ = r->pendingDeltaW_ = zero;
}

void PhysicsWorld::WriteBack() {
  for (auto& body : bodies_) {
    // Sleeping bodies are left out, so their transforms keep their version and need no further
    // sync.
    if (body->kind != BodyKind::Dynamic || !body->object->isActive()) continue;
    GameObject* owner = body->ownerHandle.Get();
    if (!owner) continue;
    // Undoes the offset: the simulated pose belongs to the centre of the body, while the transform
    // belongs to the owner's origin.
    btTransform pose = body->object->getWorldTransform() * body->offset.inverse();
    Transform& t = owner->transform();
    t.SetPosition(ToGlm(pose.getOrigin()));
    t.SetRotation(glm::normalize(ToGlm(pose.getRotation())));
    body->syncedVersion = t.version();
  }
}

// The order matters: transforms and queued forces go in, the simulation runs, poses come out, and
// game code is called last, when it sees final positions and may freely change the world.
void PhysicsWorld::Step(float seconds) {
  PhysicsSettings& s = Settings();
  world_->setGravity(ToBt(s.gravity));
  world_->getSolverInfo().m_numIterations = std::max(1, s.solverIterations);
  Sync();
  for (auto& body : bodies_)
    if (body->kind == BodyKind::Dynamic) ApplyPendingForces(*body);
  if (seconds > 0 && !bodies_.empty()) {
    int steps = std::max(1, s.subSteps);
    // With seconds = 0.02 and 2 sub-steps, fixed is 0.01 and Bullet is given 0.020002. That
    // divides into 2 whole steps, where a value rounded slightly below 0.02 would give 1.
    btScalar fixed = seconds / static_cast<btScalar>(steps);
    // A hair over the whole step, so rounding never drops the last internal step.
    world_->ResetClock();
    world_->stepSimulation(seconds * 1.0001f, steps, fixed);
    world_->ResetClock();
    // The boxes date from before the last movement of the step, and RecordTriggers reads the
    // overlapping pairs next.
    world_->updateAabbs();
  }
  WriteBack();
  RecordTriggers();
  DeliverContacts();
}

// ============================================================================
// [SECTION] contacts
// ============================================================================

void PhysicsWorld::TickThunk(btDynamicsWorld* world, btScalar) {
  static_cast<PhysicsWorld*>(world->getWorldUserInfo())->RecordContacts();
}

// Velocities before the solver of this internal step, so a landing reports the speed
// it hit with rather than the rest it came to.
void PhysicsWorld::PreTickThunk(btDynamicsWorld* world, btScalar) {
  for (auto& body : static_cast<PhysicsWorld*>(world->getWorldUserInfo())->bodies_) body->tickVelocity = VelocityOf(*body);
}

// Finds or creates the record of two colliders and marks it as touching. The lower serial is a, so
// the key is the same whichever way round Bullet names them: serials 12 and 7 give the key 7, 12
// and firstIsA false. Null or identical colliders give null.
PhysicsWorld::ContactPair* PhysicsWorld::Touch(Collider* c0, Collider* c1, bool trigger, bool& firstIsA) {
  if (!c0 || !c1 || c0 == c1) return nullptr;
  firstIsA = c0->serial() < c1->serial();
  PairKey key = firstIsA ? PairKey{c0->serial(), c1->serial()} : PairKey{c1->serial(), c0->serial()};
  auto [it, fresh] = pairs_.try_emplace(key);
  ContactPair& pair = it->second;
  if (fresh) {
    pair.a = firstIsA ? c0 : c1;
    pair.b = firstIsA ? c1 : c0;
    pair.objectA = pair.a->gameObject().handle();
    pair.objectB = pair.b->gameObject().handle();
    pair.trigger = trigger;
  }
  // The first touch since the last delivery drops the old points; later touches, from other
  // manifolds or internal steps, add to the same list.
  if (!pair.seen) pair.points.clear();
  pair.seen = true;
  return &pair;
}

// Runs inside Bullet after each internal step: only records, never calls game code.
void PhysicsWorld::RecordContacts() {
  int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    PhysicsBody* b0 = BodyOf(m->getBody0());
    PhysicsBody* b1 = BodyOf(m->getBody1());
    if (!b0 || !b1) continue;
    // Triggers are tested afresh after the step (see RecordTriggers).
    if (b0->kind == BodyKind::Trigger || b1->kind == BodyKind::Trigger) continue;
    if (b0->kind != BodyKind::Dynamic && b1->kind != BodyKind::Dynamic) continue;
    ContactPair* pair = nullptr;
    bool aIsBody0 = true;
    for (int p = 0; p < n; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() >= kTouchDistance) continue;
      // The record is opened only by a point that is close enough, since a manifold may hold
      // points that are merely near.
      if (!pair) {
        pair = Touch(b0->ColliderAt(pt.m_index0), b1->ColliderAt(pt.m_index1), false, aIsBody0);
        if (!pair) break;
        pair->velocityA = aIsBody0 ? b0->tickVelocity : b1->tickVelocity;
        pair->velocityB = aIsBody0 ? b1->tickVelocity : b0->tickVelocity;
      }
      // Bullet's normal points from body 1 to body 0.
      glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
      // Stored normals point from b to a, whatever order Bullet used. DeliverContacts turns them
      // for the other side.
      if (!aIsBody0) normal = -normal;
      glm::vec3 point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
      // The limit covers all manifolds and internal steps of the pair together, so the first 8
      // points are the ones kept.
      if (pair->points.size() < 8) pair->points.push_back({point, normal, pt.getDistance()});
    }
  }
}

// Fresh overlap tests of every trigger pair the broadphase holds. Persistent manifold
// points of a body passing through a trigger go stale (a point made on entry only gets
// deeper as the body moves on), so they can not tell when it left.
struct TriggerProbe : btCollisionWorld::ContactResultCallback {
  PhysicsWorld* world = nullptr;
  const btCollisionObject* first = nullptr;
  PhysicsBody* b0 = nullptr;
  PhysicsBody* b1 = nullptr;

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper*, int, int index1) override {
    if (cp.getDistance() >= 0) return 0;
    // Bullet may report the two objects in reverse order. The indices then belong to the other
    // body and have to be exchanged before the colliders are looked up.
    bool swapped = w0->getCollisionObject() != first;
    bool firstIsA = true;
    world->Touch(b0->ColliderAt(swapped ? index1 : index0), b1->ColliderAt(swapped ? index0 : index1), true, firstIsA);
    return 0;
  }
};

void PhysicsWorld::RecordTriggers() {
  btBroadphasePairArray& pairs = world_->getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    PhysicsBody* b0 = BodyOf(o0);
    PhysicsBody* b1 = BodyOf(o1);
    // The reverse of the test in RecordContacts, so a pair is recorded by one of the two and not
    // by both.
    if (!b0 || !b1 || (b0->kind != BodyKind::Trigger && b1->kind != BodyKind::Trigger)) continue;
    TriggerProbe probe;
    probe.world = this;
    probe.first = o0;
    probe.b0 = b0;
    probe.b1 = b1;
    world_->contactPairTest(o0, o1, probe);
  }
}

void PhysicsWorld::DeliverContacts() {
  // Events hold copies of the pairs, so pairs_ may change freely while game code runs.
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    ContactPair pair;
  };
  std::vector<Event> events;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    ContactPair& p = it->second;
    if (p.seen) {
      // A pair touching in two steps and apart in the third yields Enter, Stay and Exit, and the
      // Exit step erases its record. A later touch starts again with Enter.
      events.push_back({p.entered ? Kind::Stay : Kind::Enter, p});
      p.entered = true;
      p.seen = false;
      ++it;
    } else {
      if (p.entered) {
        events.push_back({Kind::Exit, p});
        // Clears the copy: at the end of a contact there are no points left to report.
        events.back().pair.points.clear();
      }
      it = pairs_.erase(it);
    }
  }
  // Game code runs from here on; it may destroy, disable or add anything. Every
  // pointer is checked again through its handle before use.
  for (const Event& e : events) {
    const ContactPair& p = e.pair;
    GameObject* oa = p.objectA.Get();
    GameObject* ob = p.objectB.Get();
    // No message, not even Exit, is delivered once either object is gone or marked for
    // destruction. A missing collider alone does not stop it; the message then carries a null
    // collider.
    if (!oa || !ob || oa->destroyPending() || ob->destroyPending()) continue;
    Collider* ca = p.a.Get();
    Collider* cb = p.b.Get();
    auto deliver = [&](GameObject& self, Collider* own, GameObject& other, Collider* otherCollider, bool flip) {
      std::vector<Receiver> receivers = ReceiversOf(self, own);
      if (p.trigger) {
        for (const Receiver& r : receivers) {
          // Tested for each receiver, because the one before it may have destroyed this component
          // or either object.
          if (!StillThere(r) || !p.objectA.Get() || !p.objectB.Get()) continue;
          Component& c = *r.component;
          switch (e.kind) {
            case Kind::Enter: Guarded(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); }); break;
            case Kind::Stay: Guarded(c, "OnTriggerStay", [&] { c.OnTriggerStay(other); }); break;
            case Kind::Exit: Guarded(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); }); break;
          }
        }
        return;
      }
      Collision collision;
      collision.gameObject = &other;
      collision.collider = otherCollider;
      collision.rigidbody = otherCollider ? otherCollider->attachedRigidbody() : nullptr;
      // Always the receiver's velocity minus the other's. If a falls at -5 onto a resting b, a is
      // told (0, -5, 0) and b (0, 5, 0).
      collision.relativeVelocity = flip ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
      collision.contacts = p.points;
      if (flip)
        for (ContactPoint& cp : collision.contacts) cp.normal = -cp.normal;
      for (const Receiver& r : receivers) {
        if (!StillThere(r) || !p.objectA.Get() || !p.objectB.Get()) continue;
        Component& c = *r.component;
        switch (e.kind) {
          case Kind::Enter: Guarded(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(collision); }); break;
          case Kind::Stay: Guarded(c, "OnCollisionStay", [&] { c.OnCollisionStay(collision); }); break;
          case Kind::Exit: Guarded(c, "OnCollisionExit", [&] { c.OnCollisionExit(collision); }); break;
        }
      }
    };
    deliver(*oa, ca, *ob, cb, false);
    // The first side's code may have destroyed either object, so handles and colliders are
    // resolved again instead of reusing the earlier pointers.
    oa = p.objectA.Get();
    ob = p.objectB.Get();
    if (!oa || !ob) continue;
    deliver(*ob, p.b.Get(), *oa, p.a.Get(), true);
  }
}

}  // namespace platform::detail
