// Character controller: a collide-and-slide loop on convex sweeps of an upright capsule.
//
// Bullet's own kinematic character lays a y capsule flat and jitters, so this is our
// own: an optional step up, up to four sweeps that slide along what they hit, then one
// sweep down that lands, keeps to the floor within stepOffset, or lets the capsule
// fall. Every sweep hit is a contact report.
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/physics_world.h"
#include "platform/physics/physics.h"

namespace platform {

using detail::BodyKind;
using detail::PhysicsBody;
using detail::PhysicsWorld;
using detail::ToBt;
using detail::ToGlm;

namespace {

constexpr float kTerminalSpeed = 50;  // m/s
constexpr int kSlideIterations = 4;

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  const PhysicsBody* self;
  btVector3 direction;
  int child = -1;

  SweepCallback(const btVector3& from, const btVector3& to, const PhysicsBody* selfBody, const btVector3& dir)
      : ClosestConvexResultCallback(from, to), self(selfBody), direction(dir) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask) || !(m_collisionFilterGroup & proxy->m_collisionFilterMask))
      return false;
    const PhysicsBody* body = PhysicsWorld::BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!body || body == self || body->selfKey == self->selfKey) return false;
    return body->kind != BodyKind::Trigger;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A surface the capsule already touches and moves away from does not stop it.
    if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

// Pushes the capsule out of static and kinematic things it sank into (they moved onto
// it, or it was placed there). Dynamic bodies are left to the solver.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* selfObject;
  const PhysicsBody* self;
  btVector3 push{0, 0, 0};

  PenetrationCallback(const btCollisionObject* object, const PhysicsBody* body) : selfObject(object), self(body) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask) || !(m_collisionFilterGroup & proxy->m_collisionFilterMask))
      return false;
    const PhysicsBody* body = PhysicsWorld::BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!body || body == self || body->selfKey == self->selfKey) return false;
    return body->kind == BodyKind::Static || body->kind == BodyKind::Kinematic || body->kind == BodyKind::Character;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    btScalar depth = -cp.getDistance();
    if (depth <= 1e-4f) return 0;
    // The normal points from object 1 to object 0.
    btVector3 n = w0->getCollisionObject() == selfObject ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    btScalar remaining = depth - push.dot(n);
    if (remaining > 0) push += n * remaining;
    return 0;
  }
};

struct Hit {
  Ref<Collider> collider;
  ObjectHandle object;
  glm::vec3 point;
  glm::vec3 normal;
};

struct Sweeper {
  PhysicsWorld& world;
  PhysicsBody& body;
  btConvexShape& shape;
  float skin;
  float cosSlope;
  std::vector<Hit> hits;
  unsigned flags = kCollidedNone;

  struct Result {
    bool hit = false;
    float distance = 0;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
  };

  Result Sweep(const btVector3& from, const btVector3& motion) {
    Result r;
    btScalar len = motion.length();
    if (len < 1e-7f) return r;
    btVector3 dir = motion / len;
    btVector3 to = from + motion;
    SweepCallback cb(from, to, &body, dir);
    btBroadphaseProxy* proxy = body.object->getBroadphaseHandle();
    cb.m_collisionFilterGroup = proxy ? proxy->m_collisionFilterGroup : -1;
    cb.m_collisionFilterMask = proxy ? proxy->m_collisionFilterMask : -1;
    world.bullet().convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), cb, 0);
    if (!cb.hasHit()) return r;
    r.hit = true;
    r.distance = cb.m_closestHitFraction * len;
    r.normal = cb.m_hitNormalWorld.length2() > 0 ? cb.m_hitNormalWorld.normalized() : -dir;
    r.point = cb.m_hitPointWorld;
    Report(PhysicsWorld::BodyOf(cb.m_hitCollisionObject), cb.child, r);
    return r;
  }

  void Report(const PhysicsBody* other, int child, const Result& r) {
    if (!other) return;
    Collider* c = other->ColliderAt(child);
    if (!c) return;
    for (const Hit& h : hits)
      if (h.collider.Get() == c) return;
    hits.push_back({Ref<Collider>(c), c->gameObject().handle(), ToGlm(r.point), ToGlm(r.normal)});
  }

  // Moves up to the hit, keeping a gap of skin along the surface normal (backing off
  // by up to skin when it starts closer than that).
  btVector3 MoveTo(btVector3& pos, const btVector3& motion, Result& r) {
    r = Sweep(pos, motion);
    if (!r.hit) {
      pos += motion;
      return motion;
    }
    btScalar len = motion.length();
    btVector3 dir = motion / len;
    float facing = std::max(0.1f, static_cast<float>(-dir.dot(r.normal)));
    float travel = std::max(-skin, r.distance - skin / facing);
    pos += dir * travel;
    return dir * travel;
  }

  void Slide(btVector3& pos, btVector3 motion) {
    const btVector3 original = motion;
    for (int i = 0; i < kSlideIterations && motion.length2() > 1e-12f; ++i) {
      Result r;
      btVector3 moved = MoveTo(pos, motion, r);
      if (!r.hit) return;
      bool walkable = r.normal.y() >= cosSlope;
      if (!walkable) flags |= r.normal.y() < -0.5f ? kCollidedAbove : kCollidedSides;
      btVector3 rest = motion - moved;
      btVector3 n = r.normal;
      if (!walkable) {
        // Walls are slid along level; only walkable slopes lift the capsule.
        n.setY(0);
        if (n.length2() < 1e-8f) return;
        n.normalize();
      }
      motion = rest - n * rest.dot(n);
      if (motion.dot(original) <= 0) return;
    }
  }
};

}  // namespace

void CharacterController::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  ShapeChanged();
}

void CharacterController::SetStepOffset(float metres) { stepOffset_ = std::max(0.0f, metres); }
void CharacterController::SetSlopeLimit(float degrees) { slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f); }
void CharacterController::SetSkinWidth(float metres) { skinWidth_ = std::max(0.0001f, metres); }
void CharacterController::SetMinMoveDistance(float metres) { minMoveDistance_ = std::max(0.0f, metres); }
void CharacterController::SetGravityScale(float scale) { gravityScale_ = scale; }

glm::vec3 CharacterController::worldCenter() const {
  const Transform& t = transform();
  return t.position() + t.rotation() * (center() * t.lossyScale());
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
  Move(glm::vec3(speed.x, 0, speed.z) * Time::deltaTime());
  return grounded_;
}

unsigned CharacterController::Move(const glm::vec3& motion) {
  if (!isActiveAndEnabled()) return kCollidedNone;
  if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
    LogWarning("CharacterController.Move on " + gameObject().name() + " ignored a motion that is not finite");
    return kCollidedNone;
  }
  PhysicsWorld& world = PhysicsWorld::Active();
  world.Sync();
  PhysicsBody* body = body_;
  if (!body) return kCollidedNone;
  Transform& t = transform();

  // Carried or placed by code since the last Move: it starts falling afresh.
  if (hasLastPosition_ && glm::length(t.position() - lastPosition_) > 1e-5f) fallSpeed_ = 0;
  float dt = Time::deltaTime();
  glm::vec3 delta = motion;
  float g = Physics::gravity().y * gravityScale_;
  if (g != 0 && dt > 0) {
    if (grounded_)
      fallSpeed_ = 0;
    else
      fallSpeed_ = std::clamp(fallSpeed_ + g * dt, -kTerminalSpeed, kTerminalSpeed);
    delta.y += fallSpeed_ * dt;
  }
  if (glm::length(delta) < minMoveDistance_) return kCollidedNone;

  auto* shape = static_cast<btConvexShape*>(body->shape.get());
  Sweeper sweeper{world, *body, *shape, skinWidth_, std::cos(glm::radians(slopeLimit_)), {}, kCollidedNone};

  btTransform start = PhysicsWorld::CharacterPose(*this);
  btVector3 pos = start.getOrigin();
  const auto* capsule = static_cast<const btCapsuleShape*>(shape);
  const float feet = static_cast<float>(pos.y() - capsule->getHalfHeight() - capsule->getRadius());

  // Out of anything solid first, or every sweep would start stuck.
  for (int i = 0; i < 3; ++i) {
    PenetrationCallback pen(body->object.get(), body);
    if (btBroadphaseProxy* proxy = body->object->getBroadphaseHandle()) {
      pen.m_collisionFilterGroup = proxy->m_collisionFilterGroup;
      pen.m_collisionFilterMask = proxy->m_collisionFilterMask;
    }
    body->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    world.bullet().contactTest(body->object.get(), pen);
    if (pen.push.length2() < 1e-10f) break;
    pos += pen.push;
  }

  btVector3 horizontal(delta.x, 0, delta.z);
  float vertical = delta.y;
  Sweeper::Result r;

  // 1. Step up, so low obstacles are climbed rather than slid along.
  float climbed = 0;
  if (grounded_ && horizontal.length2() > 1e-12f && stepOffset_ > 0) {
    btVector3 before = pos;
    size_t reported = sweeper.hits.size();
    sweeper.MoveTo(pos, btVector3(0, stepOffset_, 0), r);
    climbed = static_cast<float>(pos.y() - before.y());
    sweeper.hits.resize(reported);  // the head room probe is not a touch
  }

  // 2. Slide horizontally.
  sweeper.Slide(pos, horizontal);

  // 3. Up, when the motion asks for it.
  if (vertical > 0) {
    sweeper.MoveTo(pos, btVector3(0, vertical, 0), r);
    if (r.hit) {
      sweeper.flags |= kCollidedAbove;
      fallSpeed_ = std::min(fallSpeed_, 0.0f);
    }
  }

  // 4. Down: undo the step, follow the motion, and keep to the floor when grounded.
  float down = climbed + std::max(0.0f, -vertical);
  float snap = grounded_ && vertical <= 1e-6f ? stepOffset_ : 0;
  bool grounded = false;
  if (down + snap > 0) {
    btVector3 before = pos;
    btVector3 probe = pos;
    size_t reported = sweeper.hits.size();
    sweeper.MoveTo(probe, btVector3(0, -(down + snap), 0), r);
    bool walkable = r.hit && r.normal.y() >= sweeper.cosSlope;
    // While stepping up, resting on the edge of the step counts as standing: the
    // rounded bottom rolls over it in the next moves.
    if (r.hit && !walkable && climbed > 0 && r.point.y() <= feet + stepOffset_ + 1e-3f) walkable = true;
    if (r.hit && (walkable || r.distance <= down + skinWidth_)) {
      pos = probe;
      if (walkable) {
        grounded = true;
        sweeper.flags |= kCollidedBelow;
      } else {
        sweeper.flags |= kCollidedSides;
        // Too steep to stand on: slide down along it with what is left of the drop.
        float left = std::max(0.0f, down - static_cast<float>(before.y() - pos.y()));
        btVector3 drop(0, -left, 0);
        sweeper.Slide(pos, drop - r.normal * drop.dot(r.normal));
      }
    } else {
      pos = before - btVector3(0, down, 0);
      // Only a floor reached by the real motion counts as a touch.
      sweeper.hits.resize(reported);
    }
  }
  grounded_ = grounded;
  if (grounded_) fallSpeed_ = 0;

  glm::vec3 moved = ToGlm(pos - start.getOrigin());
  t.SetPosition(t.position() + moved);
  world.PlaceCharacter(*body, btTransform(btQuaternion::getIdentity(), pos));
  lastPosition_ = t.position();
  hasLastPosition_ = true;
  velocity_ = dt > 0 ? moved / dt : glm::vec3(0);
  flags_ = sweeper.flags;

  // Reports after the move is done, so handlers see the final position.
  if (!sweeper.hits.empty()) {
    float length = glm::length(motion);
    glm::vec3 direction = length > 1e-9f ? motion / length : glm::vec3(0);
    ObjectHandle self = gameObject().handle();
    for (const Hit& h : sweeper.hits) {
      Collider* other = h.collider.Get();
      GameObject* otherObject = h.object.Get();
      GameObject* me = self.Get();
      if (!other || !otherObject || !me || otherObject->destroyPending() || !isActiveAndEnabled()) continue;
      ControllerColliderHit hit;
      hit.controller = this;
      hit.gameObject = otherObject;
      hit.collider = other;
      hit.rigidbody = other->attachedRigidbody();
      hit.point = h.point;
      hit.normal = h.normal;
      hit.moveDirection = direction;
      hit.moveLength = length;
      struct Entry {
        Component* c;
        uint64_t serial;
      };
      std::vector<Entry> receivers;
      for (const auto& c : me->components()) receivers.push_back({c.get(), c->serial()});
      for (const Entry& e : receivers) {
        GameObject* still = self.Get();
        if (!still || !still->HasComponentSerial(e.serial) || !e.c->isActiveAndEnabled() || !h.object.Get()) continue;
        try {
          e.c->OnControllerColliderHit(hit);
        } catch (const std::exception& ex) {
          LogError("OnControllerColliderHit of " + still->name() + " threw: " + ex.what());
        } catch (...) {
          LogError("OnControllerColliderHit of " + still->name() + " threw");
        }
      }
    }
  }
  return flags_;
}

}  // namespace platform
