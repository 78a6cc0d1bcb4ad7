// Maps component names used in prefab data to code that adds and fills them.
// Each module registers its components at start-up (render: "MeshRenderer", physics:
// "Rigidbody", "BoxCollider", ...; game folders their own). A prefab entry
//   { "type": "Rigidbody", "mass": 0.2, "useGravity": false }
// calls the factory of "Rigidbody" with the whole JSON object. Main thread only.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace platform {

class GameObject;

// Adds the component to the object and applies the fields it knows; returns false (and
// logs why) when the fields are malformed. Unknown fields are ignored.
using ComponentFactory = std::function<bool(GameObject& object, const nlohmann::json& fields)>;

class ComponentRegistry {
 public:
  static void Register(const std::string& type, ComponentFactory factory);
  static const ComponentFactory* Find(const std::string& type);
};

}  // namespace platform
