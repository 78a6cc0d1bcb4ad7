// Physics: installation in the frame loop, settings, layer rules and queries.
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/physics_world.h"

namespace platform {

// Declared here by hand because physics.h does not list it. Name, namespace and parameter list
// must match the definition, or Install() will not link.
void RegisterPhysicsComponents();  // physics_prefab.cpp

using detail::BodyKind;
using detail::PhysicsBody;
using detail::PhysicsWorld;
using detail::Settings;
using detail::ToBt;
using detail::ToGlm;

// The three transform() accessors dereference gameObject unchecked, so call them only on a
// filled-in result; a default-constructed one holds null.
Transform& Collision::transform() const { return gameObject->transform(); }
Transform& ControllerColliderHit::transform() const { return gameObject->transform(); }
Transform& RaycastHit::transform() const { return gameObject->transform(); }

namespace {

// Raised by each Install() and captured by its unloading listener. After two installs the listener
// that holds 1 finds 2 here and leaves the world alone.
int installGeneration = 0;

// Guards both the array index and the shift 1u << layer, which is undefined for a negative count
// or for 32 and above.
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// Longest ray Bullet is asked for; float precision suffers beyond room scales anyway.
constexpr float kLongestRay = 1e5f;

// Gathers ray hits in one of two modes. Bullet asks needsCollision for each candidate object
// first, then calls addSingleResult for the hits; the fraction that returns decides how far the
// ray still reaches.
struct RayCollector : btCollisionWorld::RayResultCallback {
  struct Hit {
    const btCollisionObject* object;
    int child;
    btScalar fraction;
    btVector3 normal;
  };
  bool all = false;
  bool ignoreTriggers = false;
  unsigned mask = kAllLayers;
  std::vector<Hit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // Only the object's group is compared with the query's mask. The object's own filter mask
    // plays no part, so layers that ignore each other can still be seen by a ray.
    if (!(static_cast<unsigned>(proxy->m_collisionFilterGroup) & mask)) return false;
    const PhysicsBody* body = PhysicsWorld::BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!body) return false;
    return !(ignoreTriggers && body->kind == BodyKind::Trigger);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet puts the index of the child that was hit into m_triangleIndex.
    // Without shape info the index is -1, and ColliderAt has to resolve that.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    // A local normal is turned by the object's rotation only; its position must not enter into a
    // direction.
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_collisionObject = r.m_collisionObject;
    Hit hit{r.m_collisionObject, child, r.m_hitFraction, normal};
    if (all) {
      hits.push_back(hit);
      // The closest fraction is never lowered in this mode, so the ray keeps its full length and
      // objects behind this hit are still reported.
      return m_closestHitFraction;
    }
    // Shortens the ray to this hit, so a later report must be nearer and may replace it. Hits at
    // 0.6 and then 0.2 leave 0.2; if 0.2 comes first, 0.6 is not reported at all.
    m_closestHitFraction = r.m_hitFraction;
    hits.assign(1, hit);
    return r.m_hitFraction;
  }
};

// Turns a raw hit into the public result. The fraction runs from 0 at from to 1 at to, so 0.2 on a
// 50 m ray gives a distance of 10 m. False means no collider could be named, and the caller drops
// the hit.
bool ToHit(const RayCollector::Hit& h, const btVector3& from, const btVector3& to, float length, RaycastHit& out) {
  const PhysicsBody* body = PhysicsWorld::BodyOf(h.object);
  if (!body) return false;
  Collider* collider = body->ColliderAt(h.child);
  if (!collider) return false;
  out.point = ToGlm(from.lerp(to, h.fraction));
  btVector3 n = h.normal;
  // A zero normal stays zero; normalizing it would divide by zero.
  if (n.length2() > 0) n.normalize();
  out.normal = ToGlm(n);
  out.distance = h.fraction * length;
  out.collider = collider;
  out.gameObject = &collider->gameObject();
  out.rigidbody = collider->attachedRigidbody();
  return true;
}

// Gathers the colliders that touch a probe object. Bullet may report several contact points for
// one collider, so found is searched before each insertion and keeps the order of first contact.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  bool ignoreTriggers = false;
  unsigned mask = kAllLayers;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(static_cast<unsigned>(proxy->m_collisionFilterGroup) & mask)) return false;
    const PhysicsBody* body = PhysicsWorld::BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!body) return false;
    return !(ignoreTriggers && body->kind == BodyKind::Trigger);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can also report points that are still a small gap apart. Those have a positive
    // distance and do not count; an exact touch at 0 does.
    if (cp.getDistance() > 0) return 0;
    // The probe may be on either side of the pair, so both the body and the child index must be
    // taken from the side that is not the probe.
    bool selfIs0 = w0->getCollisionObject() == self;
    const PhysicsBody* body = PhysicsWorld::BodyOf(selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject());
    if (!body) return 0;
    Collider* c = body->ColliderAt(selfIs0 ? index1 : index0);
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

}  // namespace

void Physics::Install() {
  static int hookId = 0;
  // A hookId of 0 means no hook was added yet. Removing the old hook before adding a new one keeps
  // the world from stepping twice per fixed step.
  if (hookId) Engine::RemoveHook(hookId);
  hookId = Engine::AddHook(FrameStage::FixedStep, "Physics", [](float step) { Physics::Simulate(step); });
  // Listener ids start again after SceneManager::ResetForTests, so an old listener is
  // never removed by id (that could hit someone else's); it sees a newer generation
  // and does nothing.
  int generation = ++installGeneration;
  SceneManager::AddUnloadingListener([generation](const std::string&) {
    if (generation == installGeneration) PhysicsWorld::DropWorld();
  });
  RegisterPhysicsComponents();
  // A world left from before a shutdown holds only stale contact pairs.
  if (PhysicsWorld* w = PhysicsWorld::Existing(); w && w->objectCount() == 0) PhysicsWorld::DropWorld();
}

glm::vec3 Physics::gravity() { return Settings().gravity; }
void Physics::SetGravity(const glm::vec3& g) { Settings().gravity = g; }
int Physics::subSteps() { return Settings().subSteps; }
// Out-of-range values are pulled in rather than refused: 0 becomes 1 and 40 becomes 16.
void Physics::SetSubSteps(int steps) { Settings().subSteps = std::clamp(steps, 1, 16); }
int Physics::solverIterations() { return Settings().solverIterations; }
void Physics::SetSolverIterations(int iterations) { Settings().solverIterations = std::clamp(iterations, 1, 100); }

void Physics::Simulate(float seconds) {
  PhysicsWorld* world = PhysicsWorld::Existing();
  if (!world) {
    // With no world and nothing waiting for one, the step ends here, so scenes without physics do
    // not get a world.
    if (!PhysicsWorld::HasPending()) return;
    world = &PhysicsWorld::Active();
  }
  world->Step(seconds);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld::Existing() || PhysicsWorld::HasPending()) PhysicsWorld::Active().Sync();
}

void Physics::ResetSettings() {
  // Replaces the whole settings object, collision masks included, which is why the filters have to
  // be refreshed afterwards.
  Settings() = detail::PhysicsSettings{};
  PhysicsWorld::RefreshFilters();
}

int Physics::objectCount() {
  PhysicsWorld* w = PhysicsWorld::Existing();
  return w ? w->objectCount() : 0;
}

namespace {

// One ray test for both queries: the closest hit only, or every hit nearest first.
std::vector<RaycastHit> CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                unsigned layerMask, QueryTriggers triggers, bool all) {
  std::vector<RaycastHit> out;
  float len = glm::length(direction);
  // The comparisons are negated so that NaN fails them too. An infinite maxDistance passes and is
  // cut to kLongestRay below, which keeps the end point finite.
  if (!(len > 1e-12f) || !(maxDistance > 0) || !std::isfinite(len)) return out;
  if (!PhysicsWorld::Existing() && !PhysicsWorld::HasPending()) return out;
  PhysicsWorld& world = PhysicsWorld::Active();
  world.Sync();
  float length = std::min(maxDistance, kLongestRay);
  btVector3 from = ToBt(origin);
  // Dividing by len makes the reach independent of the direction's length: (0, 0, 4) with a
  // maxDistance of 10 ends 10 m ahead, not 40.
  btVector3 to = ToBt(origin + direction / len * length);
  RayCollector cb;
  cb.all = all;
  cb.mask = layerMask;
  cb.ignoreTriggers = triggers == QueryTriggers::Ignore;
  world.bullet().rayTest(from, to, cb);
  // Bullet reports hits in no order of distance, so RaycastAll depends on this sort. A closest-hit
  // query has at most one entry here.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : cb.hits) {
    RaycastHit r;
    if (ToHit(h, from, to, length, r)) out.push_back(r);
  }
  return out;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                      unsigned layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits = CastRay(origin, direction, maxDistance, layerMask, triggers, false);
  if (hits.empty()) return false;
  // Written only on a hit; after a miss the caller's struct keeps its old contents.
  if (hit) *hit = hits.front();
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            unsigned layerMask, QueryTriggers triggers) {
  return CastRay(origin, direction, maxDistance, layerMask, triggers, true);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, unsigned layerMask,
                                              QueryTriggers triggers) {
  // Also turns away a NaN radius, which radius <= 0 would let through.
  if (!(radius > 0)) return {};
  if (!PhysicsWorld::Existing() && !PhysicsWorld::HasPending()) return {};
  PhysicsWorld& world = PhysicsWorld::Active();
  world.Sync();
  btSphereShape sphere(radius);
  // The probe is never added to the world; contactTest checks it directly. It and the sphere live
  // on the stack and only have to outlast that call.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  OverlapCollector cb;
  cb.self = &probe;
  cb.mask = layerMask;
  cb.ignoreTriggers = triggers == QueryTriggers::Ignore;
  world.bullet().contactTest(&probe, cb);
  return cb.found;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    LogError("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(layerA) + " and " +
             std::to_string(layerB));
    return;
  }
  // The rule is stored twice, once per layer, and both entries must change together. Ignoring 8
  // and 9 clears bit 9 in entry 8 and bit 8 in entry 9. With layerA equal to layerB both writes
  // hit the same bit.
  auto& mask = Settings().collisionMask;
  unsigned bitA = 1u << static_cast<unsigned>(layerA);
  unsigned bitB = 1u << static_cast<unsigned>(layerB);
  auto& a = mask[static_cast<size_t>(layerA)];
  auto& b = mask[static_cast<size_t>(layerB)];
  if (ignore) {
    a &= ~bitB;
    b &= ~bitA;
  } else {
    a |= bitB;
    b |= bitA;
  }
  PhysicsWorld::RefreshFilters();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  // An invalid layer reads as not ignored, without a log entry. Reading layerA's entry is enough,
  // because IgnoreLayerCollision keeps the two in step.
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return (Settings().collisionMask[static_cast<size_t>(layerA)] & (1u << static_cast<unsigned>(layerB))) == 0;
}

unsigned Physics::LayerCollisionMask(int layer) {
  // An invalid layer yields an empty mask, meaning it collides with nothing.
  return ValidLayer(layer) ? Settings().collisionMask[static_cast<size_t>(layer)] : 0;
}

}  // namespace platform
