// Transform maths and the parent/child tree.
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/game_object.h"

namespace platform {
namespace {

// Stores local values and derives world values from the parent chain. The local setters flag the
// whole subtree as stale, and localToWorldMatrix() rebuilds a stale matrix when it is next read.
// World setters convert into the parent's space and finish in the local ones. World rotation and
// scale are multiplied up the chain, not taken out of the matrix. Tree edits must keep parent_ and
// the parent's children_ in agreement.
glm::quat FromEuler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

float Wrap360(float degrees) {
  // fmod keeps the sign, so -90 needs the added turn to become 270. Values within 0.0005 of a full
  // turn snap to 0, so a rounding error of -0.0001 does not read as 359.9999.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 359.9995f) d = 0;
  return d;
}

// Inverse of FromEuler (rotation matrix R = Ry * Rx * Rz).
glm::vec3 ToEuler(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; R = Ry Rx Rz gives m[2][1] = -sin(x).
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, where asin returns NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Both arguments of each atan2 carry the factor cos(x), which cancels out but nears zero towards
  // 90 degrees of pitch; the limit of 0.9999 is reached at about 89.2 degrees.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put all of the remaining turn into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace

// Descends even into children that are already stale, because version_ has to rise on every move,
// not just on the first since the last read.
void Transform::MarkDirty() {
  worldDirty_ = true;
  ++version_;
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
  localRotation_ = glm::normalize(r);
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    // Scale applies first, then rotation, then translation: with no turn, scale 2 and position (5,
    // 0, 0), local point (1, 0, 0) lands at (7, 0, 0) in the parent.
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
  glm::quat r = localRotation_;
  for (Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
  return r;
}

glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(world, 1)) : world);
}

void Transform::SetRotation(const glm::quat& world) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

// A local delta is turned but not scaled: (0, 0, 1) moves one world unit along forward whatever
// the scale.
void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  glm::quat turn = FromEuler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    SetRotation(turn * rotation());
  else
    SetLocalRotation(localRotation_ * turn);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  glm::vec3 dir = worldTarget - position();
  // A target at this very position gives no direction to normalize, so the rotation stays as it
  // is.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // An up vector almost parallel to dir can not fix the roll, as when looking straight down with
  // the default up.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // quatLookAtLH builds a rotation whose +z looks along dir.
  SetRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A transform can not become its own descendant.
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;
  // Read before unlinking, since these values come from the old parent chain.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  bool wasActive = owner_->activeInHierarchy();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    worldDirty_ = true;
    if (parent_) {
      localPosition_ = glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(worldPos, 1));
      localRotation_ = glm::inverse(parent_->rotation()) * worldRot;
      glm::vec3 ps = parent_->lossyScale();
      // A world scale of 6 under a parent scale of 2 gives 3; a zero parent axis can not be
      // divided by and yields 0.
      localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                              ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  MarkDirty();
  // The new ancestors may change the active state; it is passed on only if it flipped.
  bool nowActive = owner_->activeInHierarchy();
  if (wasActive != nowActive) owner_->PropagateActive(nowActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    // The first match in sibling order is final: if two children are named "a" and only the second
    // holds "b", the path "a/b" gives nullptr.
    for (Transform* child : at->children_)
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index counts places after the removal: moving A to 1 in A, B, C gives B, A, C. Too large
  // an index means last.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  ++version_;
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace platform
