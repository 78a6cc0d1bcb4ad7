// MeshRenderer, Light and the lists of enabled components the renderer walks.
#include "platform/core/game_object.h"
#include "platform/render/detail/render_internal.h"

namespace platform {

namespace detail {
// Holds one list per kind of enabled component and the mesh renderer's material and bounds logic.
// Each list is a static inside its function, built on first use, so it exists however early a
// component asks for it. OnEnable and OnDisable keep the renderer and light lists current; the
// pointers are not owned.
std::vector<MeshRenderer*>& EnabledRenderers() {
  static std::vector<MeshRenderer*> list;
  return list;
}
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> list;
  return list;
}
std::vector<Light*>& EnabledLights() {
  static std::vector<Light*> list;
  return list;
}
std::vector<ParticleSystem*>& EnabledParticleSystems() {
  static std::vector<ParticleSystem*> list;
  return list;
}
}  // namespace detail

std::shared_ptr<Material> Material::Create(const glm::vec4& color, std::shared_ptr<Texture> mainTexture) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->mainTexture = std::move(mainTexture);
  return m;
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh(std::move(mesh)), sharedMaterial(std::move(material)) {}

// The copy shares mesh and material, but ownsMaterial_ and the cached bounds are deliberately not
// carried over: the copy must clone on its own first material() call, or edits would show on both.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), mesh(other.mesh), sharedMaterial(other.sharedMaterial) {}

// The first call swaps the shared material for a private clone, or a default one if there was
// none; later calls return that same object.
Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *sharedMaterial;
}

Bounds MeshRenderer::worldBounds() const {
  const Transform& t = transform();
  const Mesh* m = mesh.get();
  // A hit needs the same mesh, mesh version and transform version; a null mesh is recomputed each
  // time.
  if (m == boundsMesh_ && m && boundsMeshVersion_ == m->version() && boundsTransformVersion_ == t.version())
    return worldBounds_;
  boundsMesh_ = m;
  boundsMeshVersion_ = m ? m->version() : 0;
  boundsTransformVersion_ = t.version();
  if (!m) {
    worldBounds_ = {t.position(), glm::vec3(0)};
    return worldBounds_;
  }
  // Transforms the box's centre and its half-size through the absolute matrix: the
  // tightest axis-aligned box around the moved box.
  const glm::mat4& world = t.localToWorldMatrix();
  // Absolute values keep extents positive: half-size (2, 1, 1) turned 90 degrees about z becomes
  // (1, 2, 1).
  glm::mat3 abs3(glm::abs(glm::vec3(world[0])), glm::abs(glm::vec3(world[1])), glm::abs(glm::vec3(world[2])));
  worldBounds_.center = glm::vec3(world * glm::vec4(m->bounds().center, 1));
  worldBounds_.extents = abs3 * m->bounds().extents;
  return worldBounds_;
}

void MeshRenderer::OnEnable() { detail::AddEnabled(detail::EnabledRenderers(), this); }
void MeshRenderer::OnDisable() { detail::RemoveEnabled(detail::EnabledRenderers(), this); }

std::vector<Light*> Light::allLights() { return detail::EnabledLights(); }
void Light::OnEnable() { detail::AddEnabled(detail::EnabledLights(), this); }
void Light::OnDisable() { detail::RemoveEnabled(detail::EnabledLights(), this); }

}  // namespace platform
