// Dressing a body as a kind (see dressing.h).
#include "dressing.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "core/csv_reader.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/render.h"

namespace looks {
using namespace platform;

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Positions and rotations are relative to the bone named in the same row.
const std::vector<Attach>& AttachTable() {
  static const std::vector<Attach> table = {
      {"head", "metarig/hips/spine/neck/head", {0, -10.72415f, 0.3955768f}, {0.3682024f, 0, 0}},
      {"body", "metarig/hips", {0, -0.7080064f, 3.859731f}, {294.9143f, 0, 0}},
      {"wing", "metarig/hips/spine", {0, -4, 0.25f}, {0, 0, 0}},
      {"hand", "metarig/hips/spine/shoulder.R/upper_arm.R/forearm.R", {9.88678f, -3.713137f, -1.084838f},
       {2.370847f, 6.358281f, 102.4701f}},
  };
  return table;
}

bool SkipsSharedWing(const std::string& kind) {
  return kind == "Cicada" || kind == "Turtle" || kind == "Snail" || kind == "King" || kind == "Momotaro";
}

// Only Butterfly has a second look: ("Butterfly", true) gives "Prefab/Nimlet/Butterfly/tex_night",
// while ("Baby", true) still gives "Prefab/Nimlet/Baby/tex".
std::string KindTexturePath(const std::string& kind, bool night) {
  return "Prefab/Nimlet/" + kind + (night && kind == "Butterfly" ? "/tex_night" : "/tex");
}

namespace {
void PutTexture(Transform& t, const std::shared_ptr<Texture>& tex) {
  if (auto* r = t.gameObject().GetComponent<MeshRenderer>()) r->material().mainTexture = tex;
}
}  // namespace

// A missing texture is logged but does not stop the dressing: accessories are still attached and
// counted, just without the kind's texture.
int DressNimlet(GameObject& body, const std::string& kind, bool night) {
  std::string texPath = KindTexturePath(kind, night);
  auto tex = LoadTexture(texPath);
  Transform* bodyMesh = body.transform().Find("BODY");
  if (!tex) LogError(texPath + " is missing");
  else if (bodyMesh) PutTexture(*bodyMesh, tex);
  int attached = 0;
  bool ownWing = false;
  for (const Attach& a : AttachTable()) {
    std::string path = "Prefab/Nimlet/" + kind + "/" + a.part;
    // A kind needs no file for every part, so an absent one is passed over without a log line.
    if (!Assets::Exists(path)) continue;
    Transform* bone = body.transform().Find(a.bone);
    if (!bone) continue;
    GameObject* piece = Assets::InstantiatePrefab(path, bone);
    if (!piece) continue;
    // The prefab hangs under its bone already, so these local values replace whatever placement
    // its root came with.
    piece->transform().SetLocalPosition({a.position[0], a.position[1], a.position[2]});
    piece->transform().SetLocalEulerAngles({a.rotation[0], a.rotation[1], a.rotation[2]});
    piece->transform().SetLocalScale(glm::vec3(1));
    Transform* target = &piece->transform();
    if (std::string(a.part) == "wing") {
      // Set only once the piece exists, so a wing whose bone or prefab could not be had still
      // falls back to the shared wing below.
      ownWing = true;
      if (Transform* w = piece->transform().Find("Wing")) target = w;
    } else if (piece->transform().childCount() > 0) {
      // Accessories other than wings take the texture on their first child, or on the root when
      // they have none.
      target = piece->transform().GetChild(0);
    }
    if (tex) PutTexture(*target, tex);
    ++attached;
  }
  if (!ownWing && !SkipsSharedWing(kind)) {
    Transform* spine = body.transform().Find("metarig/hips/spine");
    if (GameObject* wing = spine ? Assets::InstantiatePrefab("Prefab/Nimlet/wing", spine) : nullptr) {
      wing->transform().SetLocalPosition(glm::vec3(0));
      // This is a world rotation copied from the spine, so the shared wing lines up with it
      // whatever pose the body has.
      wing->transform().SetRotation(spine->rotation());
      wing->transform().SetLocalScale(glm::vec3(1));
      if (tex) PutTexture(wing->transform(), tex);
      ++attached;
    }
  }
  return attached;
}

std::vector<std::string> TableColumn(const std::string& table, const std::string& col, int skip) {
  std::vector<std::string> out;
  auto text = platform::Assets::LoadText("CSV/" + table);
  if (!text) return out;
  const nimlet::CsvTable t = nimlet::CsvTable::Parse(*text.value);
  const int index = t.Column(col);
  if (index < 0) return out;
  // A negative skip counts as 0, and one past the last row gives an empty result.
  for (size_t row = static_cast<size_t>(std::max(skip, 0)); row < t.Rows().size(); ++row) {
    const std::vector<std::string>& fields = t.Rows()[row].fields;
    // Short rows still add an entry, so with a skip of 0 or more, element i belongs to data row
    // skip + i.
    out.push_back(index < static_cast<int>(fields.size()) ? fields[index] : "");
  }
  return out;
}

}  // namespace looks
