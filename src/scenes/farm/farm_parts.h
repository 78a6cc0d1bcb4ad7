// The small makers the farm's models are put together with: a named part with a mesh
// and material placed under a parent, an empty group, plain and textured materials.
//
// Contract: positions in metres, angles in degrees, in the parent's space; every object
// made belongs to the scene being built. Main thread only.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/render/render.h"

namespace nimlet::farm_parts {

using MaterialPtr = std::shared_ptr<platform::Material>;
using MeshPtr = std::shared_ptr<platform::Mesh>;

inline platform::GameObject& Part(const std::string& name, MeshPtr mesh, MaterialPtr material,
                                  platform::Transform* parent, glm::vec3 pos, glm::vec3 euler = glm::vec3(0),
                                  glm::vec3 scale = glm::vec3(1)) {
  platform::GameObject& o = platform::GameObject::Create(name);
  o.transform().SetParent(parent, false);
  o.transform().SetLocalPosition(pos);
  o.transform().SetLocalEulerAngles(euler);
  o.transform().SetLocalScale(scale);
  o.AddComponent<platform::MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

inline platform::GameObject& Group(const std::string& name, platform::Transform* parent,
                                   glm::vec3 pos = glm::vec3(0)) {
  platform::GameObject& o = platform::GameObject::Create(name);
  o.transform().SetParent(parent, false);
  o.transform().SetLocalPosition(pos);
  return o;
}

inline MaterialPtr Colour(glm::vec4 c) { return platform::Material::Create(c); }

inline MaterialPtr Textured(const char* texture, glm::vec2 tiling, glm::vec4 tint = glm::vec4(1)) {
  auto m = platform::Material::Create(tint, platform::LoadTexture(texture));
  m->mainTextureScale = tiling;
  return m;
}

}  // namespace nimlet::farm_parts
