// Rigidbody: settings kept on the component and mirrored into its Bullet body.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/physics_world.h"
#include "platform/physics/physics.h"

namespace platform {

using detail::BodyKind;
using detail::PhysicsWorld;
using detail::ToBt;
using detail::ToGlm;

namespace {

// Setters store the value in the component first, then pass it on when DynamicBody finds a dynamic
// Bullet body, so a setting survives while there is no body or a kinematic one. OnEnable and
// OnDisable hand the component to PhysicsWorld and take it back. Forces and torques are not given
// to Bullet here; they add up in pending fields. Getters prefer the live body and fall back to the
// stored fields or the Transform.
btRigidBody* DynamicBody(detail::PhysicsBody* body) {
  return body && body->kind == BodyKind::Dynamic ? body->rigid() : nullptr;
}

// A frozen axis gives 0 and a free one 1, so freezing x alone yields (0, 1, 1).
btVector3 Factor(unsigned flags, unsigned x, unsigned y, unsigned z) {
  return btVector3(flags & x ? 0 : 1, flags & y ? 0 : 1, flags & z ? 0 : 1);
}

}  // namespace

Rigidbody::~Rigidbody() {
  if (body_) PhysicsWorld::Withdraw(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Enroll(*this); }
void Rigidbody::OnDisable() { PhysicsWorld::Withdraw(*this); }

void Rigidbody::SetMass(float kilograms) {
  // Written as a negation so NaN is refused too; kilograms <= 0 would let it through.
  if (!(kilograms > 0)) {
    LogWarning("Rigidbody mass must be above 0; " + gameObject().name() + " keeps " + std::to_string(mass_));
    return;
  }
  mass_ = kilograms;
  if (btRigidBody* rb = DynamicBody(body_)) {
    btVector3 inertia(0, 0, 0);
    // With no colliders there is no shape to ask, so the inertia is that of a solid sphere of
    // radius 0.1 (0.4 * m * r * r): 2 kg gives 0.008 per axis. Left at zero, Bullet would not let
    // torque turn the body.
    if (body_->colliders.empty())
      inertia = btVector3(1, 1, 1) * (0.4f * mass_ * 0.01f);
    else
      body_->shape->calculateLocalInertia(mass_, inertia);
    rb->setMassProps(mass_, inertia);
    // setMassProps changes the local inertia only; this carries it into the world-space tensor
    // that the solver uses.
    rb->updateInertiaTensor();
    rb->activate(true);
  }
}

void Rigidbody::SetUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  if (btRigidBody* rb = DynamicBody(body_)) {
    if (on) {
      // The flag keeps Bullet's world from overwriting the body's own gravity, so it changes
      // together with that value: zeroing gravity alone would last only until the world's gravity
      // is next set.
      rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(ToBt(Physics::gravity()));
    } else {
      rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(btVector3(0, 0, 0));
    }
    rb->activate(true);
  }
}

void Rigidbody::SetKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  PhysicsWorld::Remake(*this);
}

void Rigidbody::SetDrag(float perSecond) {
  drag_ = std::max(0.0f, perSecond);
  // Bullet takes damping as the fraction of speed lost per second, so drag is converted to give
  // exponential decay: drag 1 becomes about 0.63, leaving 37% of the speed after a second. Both
  // values go in because setDamping replaces the pair.
  if (btRigidBody* rb = DynamicBody(body_)) rb->setDamping(1 - std::exp(-drag_), 1 - std::exp(-angularDrag_));
}

void Rigidbody::SetAngularDrag(float perSecond) {
  angularDrag_ = std::max(0.0f, perSecond);
  if (btRigidBody* rb = DynamicBody(body_)) rb->setDamping(1 - std::exp(-drag_), 1 - std::exp(-angularDrag_));
}

void Rigidbody::SetConstraints(unsigned flags) {
  constraints_ = flags & kFreezeAll;
  if (btRigidBody* rb = DynamicBody(body_)) {
    btVector3 linear = Factor(constraints_, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
    btVector3 angular = Factor(constraints_, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
    rb->setLinearFactor(linear);
    rb->setAngularFactor(angular);
    // The factors scale later changes of velocity, not the motion a body already has, so that is
    // cut here or it would keep drifting along a frozen axis.
    rb->setLinearVelocity(rb->getLinearVelocity() * linear);
    rb->setAngularVelocity(rb->getAngularVelocity() * angular);
  }
}

glm::vec3 Rigidbody::velocity() const {
  if (body_)
    if (const btRigidBody* rb = body_->rigid()) return ToGlm(rb->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  velocity_ = v;
  if (btRigidBody* rb = DynamicBody(body_)) {
    rb->setLinearVelocity(ToBt(v) * rb->getLinearFactor());
    // Setting zero leaves a sleeping body asleep.
    if (v != glm::vec3(0)) rb->activate(true);
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (body_)
    if (const btRigidBody* rb = body_->rigid()) return ToGlm(rb->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  angularVelocity_ = w;
  if (btRigidBody* rb = DynamicBody(body_)) {
    rb->setAngularVelocity(ToBt(w) * rb->getAngularFactor());
    if (w != glm::vec3(0)) rb->activate(true);
  }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (kinematic_) return;
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    // Turned into a velocity change at once: 10 with a 0.02 s step adds 0.2.
    case ForceMode::Acceleration: pendingDeltaV_ += force * Time::fixedDeltaTime(); break;
    // Uses the mass at the time of the call; a later SetMass does not rescale what is already
    // pending.
    case ForceMode::Impulse: pendingDeltaV_ += force / mass_; break;
    case ForceMode::VelocityChange: pendingDeltaV_ += force; break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (kinematic_) return;
  switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingDeltaW_ += torque * Time::fixedDeltaTime(); break;
    // Kept apart from pendingDeltaW_, since turning it into angular velocity takes the inertia
    // tensor, not a plain division by mass.
    case ForceMode::Impulse: pendingAngularImpulse_ += torque; break;
    case ForceMode::VelocityChange: pendingDeltaW_ += torque; break;
  }
}

void Rigidbody::MovePosition(const glm::vec3& world) { transform().SetPosition(world); }
void Rigidbody::MoveRotation(const glm::quat& world) { transform().SetRotation(world); }

bool Rigidbody::IsSleeping() const {
  if (btRigidBody* rb = DynamicBody(body_)) return rb->getActivationState() == ISLAND_SLEEPING;
  return sleepRequest_ > 0;
}

void Rigidbody::Sleep() {
  if (btRigidBody* rb = DynamicBody(body_)) {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
    sleepRequest_ = 0;
  } else {
    // Without a dynamic body the wish is remembered: 1 asks for sleep, -1 for waking, 0 for
    // neither. IsSleeping answers from it meanwhile.
    sleepRequest_ = 1;
  }
}

void Rigidbody::WakeUp() {
  if (btRigidBody* rb = DynamicBody(body_)) {
    rb->activate(true);
    sleepRequest_ = 0;
  } else {
    sleepRequest_ = -1;
  }
}

void Rigidbody::SetSleepThresholds(float linear, float angular) {
  sleepLinear_ = std::max(0.0f, linear);
  sleepAngular_ = std::max(0.0f, angular);
  if (body_)
    if (btRigidBody* rb = body_->rigid()) rb->setSleepingThresholds(sleepLinear_, sleepAngular_);
}

glm::vec3 Rigidbody::position() const {
  // The object's transform is the pose times offset, so multiplying by the inverse offset on the
  // right gives back the pose itself.
  if (body_) return ToGlm((body_->object->getWorldTransform() * body_->offset.inverse()).getOrigin());
  return transform().position();
}

glm::quat Rigidbody::rotation() const {
  if (body_) return ToGlm((body_->object->getWorldTransform() * body_->offset.inverse()).getRotation());
  return transform().rotation();
}

}  // namespace platform
