// Static batching: alike meshes under one root merged into one draw per look.
#include <map>
#include <tuple>

#include "platform/core/game_object.h"
#include "platform/render/detail/render_internal.h"

namespace platform {
namespace {

// What must be equal for two surfaces to share a draw once colour and UV placement
// are baked into the vertices.
using LookKey = std::tuple<const Texture*, const Texture*, float, float, float, int, bool, bool, int, int>;

// Textures are compared by address, so two textures with equal pixels land in different groups.
// Tint, texture scale and offset are left out because the merge writes them into the vertices.
LookKey KeyOf(const Material& m, int layer) {
  return {m.mainTexture.get(), m.emissionMap.get(), m.emissionColor.r, m.emissionColor.g, m.emissionColor.b,
          static_cast<int>(m.blend), m.twoSided, m.unlit, m.renderQueue, layer};
}

bool Batchable(const MeshRenderer& r, bool includeTransparent) {
  // The null tests must precede the dereference below. Skipping disabled renderers also keeps the
  // sources of an earlier merge from being merged again, because merging disables them.
  if (!r.enabled() || !r.mesh || r.mesh->indices().empty() || !r.sharedMaterial) return false;
  const Material& m = *r.sharedMaterial;
  if (m.blend != BlendMode::Opaque && !includeTransparent) return false;  // they need their own sort
  if (m.mainTexture && m.mainTexture->isRenderTarget()) return false;
  return true;
}

}  // namespace

// Returns how many source renderers were switched off, not how many meshes were made: looks with
// 3, 2 and 1 members give 5 and two new objects.
int CombineStaticMeshes(GameObject& root, bool includeTransparent) {
  struct Group {
    std::vector<MeshRenderer*> members;
    std::shared_ptr<Material> material;
    int layer = 0;
  };
  std::map<LookKey, Group> groups;
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
    if (!Batchable(*r, includeTransparent)) continue;
    Group& g = groups[KeyOf(*r->sharedMaterial, r->gameObject().layer())];
    g.members.push_back(r);
    g.layer = r->gameObject().layer();
    if (!g.material) g.material = r->sharedMaterial;
  }
  // Vertices are baked relative to the root, so the merged mesh follows when the root moves. A
  // member that moves on its own afterwards no longer changes the picture.
  const glm::mat4 toRoot = root.transform().worldToLocalMatrix();
  int merged = 0;
  for (auto& [key, g] : groups) {
    // A lone renderer would gain nothing, so it stays enabled and unmerged.
    if (g.members.size() < 2) continue;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    for (MeshRenderer* r : g.members) {
      const Material& m = *r->sharedMaterial;
      const glm::mat4 model = toRoot * r->transform().localToWorldMatrix();
      // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a
      // scale of (2, 1, 1) multiplies normals by (0.5, 1, 1) before they are normalized.
      const glm::mat3 normalModel = glm::transpose(glm::inverse(glm::mat3(model)));
      // A mirrored transform turns triangles inside out; swap their winding back.
      const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
      // Taken before this mesh adds its vertices. If 24 are already stored, its index 3 becomes
      // 27.
      const uint32_t base = static_cast<uint32_t>(vertices.size());
      // Each vertex is a copy, so the source mesh, which other renderers may share, stays
      // unchanged.
      for (Vertex v : r->mesh->vertices()) {
        v.position = glm::vec3(model * glm::vec4(v.position, 1));
        v.normal = glm::normalize(normalModel * v.normal);
        v.uv = v.uv * m.mainTextureScale + m.mainTextureOffset;
        v.color *= m.color;
        vertices.push_back(v);
      }
      const auto& src = r->mesh->indices();
      // One or two leftover indices at the end are dropped. A mirrored triangle 0, 1, 2 is written
      // as 0, 2, 1.
      for (size_t t = 0; t + 2 < src.size(); t += 3) {
        indices.push_back(base + src[t]);
        indices.push_back(base + src[mirrored ? t + 2 : t + 1]);
        indices.push_back(base + src[mirrored ? t + 1 : t + 2]);
      }
      r->SetEnabled(false);
      ++merged;
    }
    // The clone leaves the shared material alone. Tint, scale and offset are reset because the
    // vertices already carry them and they would otherwise apply twice.
    auto material = g.material->Clone();
    material->color = glm::vec4(1);
    material->mainTextureScale = glm::vec2(1);
    material->mainTextureOffset = glm::vec2(0);
    auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
    mesh->name = "combined " + (material->name.empty() ? std::string("look") : material->name);
    GameObject& holder = GameObject::Create("Combined Mesh");
    // The layer is part of the key, so every member of the group has this one.
    holder.SetLayer(g.layer);
    holder.transform().SetParent(&root.transform(), false);
    holder.AddComponent<MeshRenderer>(mesh, material);
  }
  return merged;
}

}  // namespace platform
