// Colliders: shape settings; a change makes the shape again before the next step.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/detail/physics_world.h"
#include "platform/physics/physics.h"

namespace platform {

using detail::PhysicsWorld;

// Turns component events and setting changes into work for PhysicsWorld. Enabling queues the
// collider, disabling it or destroying one that has a body withdraws it, and a changed size,
// centre or trigger flag goes through Remake, which drops the body and queues the collider again.
// Friction and bounciness need no new shape and are written straight to a live body. SetPoints
// compares nothing, so each call remakes the hull.
Collider::~Collider() {
  if (body_) PhysicsWorld::Withdraw(*this);
}

void Collider::OnEnable() { PhysicsWorld::Enroll(*this); }
void Collider::OnDisable() { PhysicsWorld::Withdraw(*this); }

void Collider::ShapeChanged() { PhysicsWorld::Remake(*this); }

void Collider::SetTrigger(bool on) {
  if (shape_ == Shape::Character || trigger_ == on) return;
  trigger_ = on;
  PhysicsWorld::Remake(*this);
}

void Collider::SetCenter(const glm::vec3& local) {
  if (center_ == local) return;
  center_ = local;
  ShapeChanged();
}

void Collider::SetFriction(float value) {
  friction_ = std::max(0.0f, value);
  if (body_) body_->object->setFriction(friction_);
}

void Collider::SetBounciness(float value) {
  bounciness_ = std::clamp(value, 0.0f, 1.0f);
  if (body_) body_->object->setRestitution(bounciness_);
}

// A collider with a body answers from it, so a static one gives null. While still queued it
// searches itself and its parents. A character belongs to no rigidbody.
Rigidbody* Collider::attachedRigidbody() const {
  if (shape_ == Shape::Character) return nullptr;
  if (body_) return body_->rigidbody;
  for (const Transform* t = &transform(); t; t = t->parent())
    for (Rigidbody* r : t->gameObject().GetComponents<Rigidbody>())
      if (r->isActiveAndEnabled()) return r;
  return nullptr;
}

void BoxCollider::SetSize(const glm::vec3& size) {
  if (size_ == size) return;
  size_ = size;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  axis = std::clamp(axis, 0, 2);
  if (direction_ == axis) return;
  direction_ = axis;
  ShapeChanged();
}

namespace {

MeshCollider::PointSource& Source() {
  static MeshCollider::PointSource source;
  return source;
}

}  // namespace

void MeshCollider::SetPoints(std::vector<glm::vec3> localPoints) {
  points_ = std::move(localPoints);
  ShapeChanged();
}

void MeshCollider::SetMeshPointSource(PointSource source) { Source() = std::move(source); }

// Explicit points win over the shared source. With neither the list is empty and MakeShape makes
// no shape.
std::vector<glm::vec3> MeshCollider::ResolvePoints() const {
  if (!points_.empty()) return points_;
  if (Source()) return Source()(gameObject());
  return {};
}

}  // namespace platform
