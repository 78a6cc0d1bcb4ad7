// Prefab factories of the physics components ("Rigidbody", "BoxCollider", ...).
// Every field is read and checked before the component is added, so a malformed entry
// adds nothing half-set.
#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"
#include "platform/assets/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace platform {
namespace {

using nlohmann::json;

// Logs the error under the component's name and returns false, so a factory can report and give up
// in one return statement.
bool Fail(const std::string& type, const std::string& error) {
  LogError(type + ": " + error);
  return false;
}

// These values must match the defaults of Collider in physics.h, because ApplyColliderFields
// writes all five whether or not the entry named them.
struct ColliderFields {
  bool trigger = false;
  bool enabled = true;
  glm::vec3 center{0};
  float friction = 0.7f;
  float bounciness = 0;
};

// The chain stops at the first reader that fails, so error describes that field and later ones are
// not read. out may be partly filled by then; MakeCollider discards it.
bool ReadColliderFields(const json& f, ColliderFields& out, std::string* error) {
  return ReadBool(f, "isTrigger", out.trigger, error) && ReadBool(f, "enabled", out.enabled, error) &&
         ReadVec3(f, "center", out.center, error) && ReadFloat(f, "friction", out.friction, error) &&
         ReadFloat(f, "bounciness", out.bounciness, error);
}

void ApplyColliderFields(Collider& c, const ColliderFields& f) {
  c.SetTrigger(f.trigger);
  c.SetCenter(f.center);
  c.SetFriction(f.friction);
  c.SetBounciness(f.bounciness);
  // Comes last so that trigger, centre, friction and bounciness are already set when the component
  // is switched on or off.
  c.SetEnabled(f.enabled);
}

// "constraints": a number of RigidbodyConstraints bits, or names such as
// ["FreezeRotationX", "FreezePositionY"] or "FreezeAll".
bool ReadConstraints(const json& f, unsigned& out, std::string* error) {
  // A missing key is no error: out keeps the value the caller gave it.
  if (!f.contains("constraints")) return true;
  const json& v = f["constraints"];
  static const std::pair<const char*, unsigned> kNames[] = {
      {"None", kConstraintsNone},           {"FreezePositionX", kFreezePositionX}, {"FreezePositionY", kFreezePositionY},
      {"FreezePositionZ", kFreezePositionZ}, {"FreezeRotationX", kFreezeRotationX}, {"FreezeRotationY", kFreezeRotationY},
      {"FreezeRotationZ", kFreezeRotationZ}, {"FreezePosition", kFreezePosition},   {"FreezeRotation", kFreezeRotation},
      {"FreezeAll", kFreezeAll}};
  // Adds the named bits to those already in bits, so a list can build up its sum entry by entry.
  // Names must match exactly, case included; anything but a string counts as unknown.
  auto byName = [&](const json& n, unsigned& bits) {
    if (!n.is_string()) return false;
    for (const auto& [name, value] : kNames)
      if (n.get<std::string>() == name) {
        bits |= value;
        return true;
      }
    return false;
  };
  unsigned bits = 0;
  // The second test admits integers stored as signed as long as they are not negative. A value
  // such as -1 or 2.0 falls through to the error at the end.
  if (v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0)) {
    bits = v.get<unsigned>();
  } else if (v.is_string()) {
    // The comma operator stores the message first and then makes false the returned value; the
    // same form is used for the other errors below.
    if (!byName(v, bits)) return *error = "\"constraints\" has an unknown name " + v.dump(), false;
  } else if (v.is_array()) {
    // ["FreezeRotationX", "FreezePositionY"] gives 16 | 4 = 20. An empty list gives 0, no
    // constraints.
    for (const json& n : v)
      if (!byName(n, bits)) return *error = "\"constraints\" has an unknown entry " + n.dump(), false;
  } else {
    return *error = "\"constraints\" must be a number, a name or a list of names", false;
  }
  // Drops bits that name no constraint. kFreezeAll covers bits 1 to 6, which is 126, so 255
  // becomes 126 and 1 becomes 0.
  out = bits & kFreezeAll;
  return true;
}

// Reads everything into locals first and adds the component only after the last check, since a
// failure after AddComponent would leave a half-configured body on the object.
bool MakeRigidbody(GameObject& object, const json& f) {
  std::string error;
  float mass = 1, drag = 0, angularDrag = 0.05f;
  bool gravity = true, kinematic = false;
  glm::vec3 velocity(0);
  unsigned constraints = kConstraintsNone;
  if (!ReadFloat(f, "mass", mass, &error) || !ReadFloat(f, "drag", drag, &error) ||
      !ReadFloat(f, "angularDrag", angularDrag, &error) || !ReadBool(f, "useGravity", gravity, &error) ||
      !ReadBool(f, "isKinematic", kinematic, &error) || !ReadVec3(f, "velocity", velocity, &error) ||
      !ReadConstraints(f, constraints, &error))
    return Fail("Rigidbody", error);
  // Written as a negation so that NaN is refused along with zero and negative masses.
  if (!(mass > 0)) return Fail("Rigidbody", "\"mass\" must be above 0");
  auto& r = object.AddComponent<Rigidbody>();
  r.SetMass(mass);
  r.SetDrag(drag);
  r.SetAngularDrag(angularDrag);
  r.SetUseGravity(gravity);
  r.SetKinematic(kinematic);
  r.SetConstraints(constraints);
  r.SetVelocity(velocity);
  return true;
}

// Shared path of the box, sphere, capsule and mesh factories. extra reads the fields special to T
// into a scratch component that belongs to no object, so a failure there just discards it. It
// receives only the scratch and the error string, and must capture the JSON entry itself.
template <class T, class Extra>
bool MakeCollider(const char* type, GameObject& object, const json& f, Extra&& extra) {
  std::string error;
  ColliderFields common;
  if (!ReadColliderFields(f, common, &error)) return Fail(type, error);
  T scratch;
  // The size setters run here on a component without an owner, so they must not depend on having a
  // game object.
  if (!extra(scratch, &error)) return Fail(type, error);
  // The new component starts from the scratch's values. BodyLink's copy constructor copies no
  // pointer, so a copy never shares a Bullet body with its source.
  auto& c = object.AddComponent<T>(scratch);
  ApplyColliderFields(c, common);
  return true;
}

bool MakeBox(GameObject& object, const json& f) {
  return MakeCollider<BoxCollider>("BoxCollider", object, f, [&](BoxCollider& c, std::string* e) {
    glm::vec3 size(1);
    if (!ReadVec3(f, "size", size, e)) return false;
    c.SetSize(size);
    return true;
  });
}

bool MakeSphere(GameObject& object, const json& f) {
  return MakeCollider<SphereCollider>("SphereCollider", object, f, [&](SphereCollider& c, std::string* e) {
    float radius = 0.5f;
    if (!ReadFloat(f, "radius", radius, e)) return false;
    c.SetRadius(radius);
    return true;
  });
}

// Accepts the axis as a number or a letter, so 1, "y" and "Y" all give 1. Without the key, axis
// keeps the caller's default. An integer such as 3, or a fraction, ends in the error.
bool ReadAxis(const json& f, int& axis, std::string* e) {
  if (!f.contains("direction")) return true;
  const json& v = f["direction"];
  if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 2) {
    axis = v.get<int>();
    return true;
  }
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (s == "x" || s == "X") return axis = 0, true;
    if (s == "y" || s == "Y") return axis = 1, true;
    if (s == "z" || s == "Z") return axis = 2, true;
  }
  *e = "\"direction\" must be 0, 1, 2 or \"x\", \"y\", \"z\"";
  return false;
}

bool MakeCapsule(GameObject& object, const json& f) {
  return MakeCollider<CapsuleCollider>("CapsuleCollider", object, f, [&](CapsuleCollider& c, std::string* e) {
    float radius = 0.5f, height = 2;
    int axis = 1;
    if (!ReadFloat(f, "radius", radius, e) || !ReadFloat(f, "height", height, e) || !ReadAxis(f, axis, e)) return false;
    c.SetRadius(radius);
    c.SetHeight(height);
    c.SetDirection(axis);
    return true;
  });
}

bool MakeMesh(GameObject& object, const json& f) {
  return MakeCollider<MeshCollider>("MeshCollider", object, f, [&](MeshCollider& c, std::string* e) {
    bool convex = true;
    if (!ReadBool(f, "convex", convex, e)) return false;
    // Only a warning: the entry still loads, as a hull.
    if (!convex) LogWarning("MeshCollider on " + object.name() + ": only convex hulls are supported; made convex");
    // Without points the collider's own list stays empty, and ResolvePoints() then turns to the
    // mesh point source.
    if (!f.contains("points")) return true;
    const json& pts = f["points"];
    if (!pts.is_array()) return *e = "\"points\" must be a list of [x, y, z]", false;
    std::vector<glm::vec3> points;
    for (const json& p : pts) {
      // The array and size tests must come before p[0] to p[2], because indexing a const json does
      // not create missing elements. Whole numbers pass as well as fractions.
      if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
        return *e = "\"points\" entry " + p.dump() + " is not [x, y, z]", false;
      points.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
    c.SetPoints(std::move(points));
    return true;
  });
}

// Does not go through MakeCollider, so "isTrigger", "friction" and "bounciness" in such an entry
// are not read and the controller keeps Collider's defaults. As in the other factories, checks
// come first and SetEnabled last.
bool MakeCharacter(GameObject& object, const json& f) {
  std::string error;
  float radius = 0.5f, height = 2, stepOffset = 0.3f, slope = 45, skin = 0.02f, minMove = 0.001f, gravity = 1;
  glm::vec3 center(0);
  bool enabled = true;
  if (!ReadFloat(f, "radius", radius, &error) || !ReadFloat(f, "height", height, &error) ||
      !ReadFloat(f, "stepOffset", stepOffset, &error) || !ReadFloat(f, "slopeLimit", slope, &error) ||
      !ReadFloat(f, "skinWidth", skin, &error) || !ReadFloat(f, "minMoveDistance", minMove, &error) ||
      !ReadFloat(f, "gravityScale", gravity, &error) || !ReadVec3(f, "center", center, &error) ||
      !ReadBool(f, "enabled", enabled, &error))
    return Fail("CharacterController", error);
  auto& c = object.AddComponent<CharacterController>();
  c.SetRadius(radius);
  c.SetHeight(height);
  c.SetCenter(center);
  c.SetStepOffset(stepOffset);
  c.SetSlopeLimit(slope);
  c.SetSkinWidth(skin);
  c.SetMinMoveDistance(minMove);
  c.SetGravityScale(gravity);
  c.SetEnabled(enabled);
  return true;
}

}  // namespace

// The strings are the type names prefab entries use, so renaming one breaks existing prefabs.
// Install() calls this each time it runs, so the same names may be registered repeatedly.
void RegisterPhysicsComponents() {
  ComponentRegistry::Register("Rigidbody", &MakeRigidbody);
  ComponentRegistry::Register("BoxCollider", &MakeBox);
  ComponentRegistry::Register("SphereCollider", &MakeSphere);
  ComponentRegistry::Register("CapsuleCollider", &MakeCapsule);
  ComponentRegistry::Register("MeshCollider", &MakeMesh);
  ComponentRegistry::Register("CharacterController", &MakeCharacter);
}

}  // namespace platform
