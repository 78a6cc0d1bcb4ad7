// Assets by the paths the game names them: prefabs that build object trees, texture
// recipes that generate pixels, and plain text tables.
//
// Paths ("Prefab/Food/candy", "CSV/Name", "Texture/cardboard") map to files under the
// asset root by their first word (see Assets::MapKind; the defaults are):
//   Prefab/...   -> prefabs/....json      Texture/... -> textures/....json (a recipe)
//   CSV/...      -> data/....csv          Mesh/...    -> meshes/....json
//   Material/... -> materials/....json
// A path with "..", a backslash, a leading "/" or an unknown first word is refused as
// not found: data can never reach files outside the asset root.
//
// A missing or malformed asset answers with a status and a message; nothing throws.
// Prefabs are cached by path until ClearCache(); documents and pixels are not (their
// users keep what they build). Main thread only.
//
// Prefab data (JSON): one object node
//   { "name": "candy", "tag": "Food", "layer": "Food" (or 12), "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": s or [x, y, z],
//     "components": [ { "type": "MeshRenderer", ... }, { "type": "Rigidbody", "mass": 0.2 } ],
//     "children": [ node, ... ],
//     "prefab": "Prefab/other" }   <- a node may instead instantiate another prefab,
//                                     its own name and transform fields overriding
// Each component entry goes to the factory registered under its "type" (see
// component_registry.h). A type nobody registered is skipped with a warning, so
// prefabs still load in programs that leave a module out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/component_registry.h"

namespace platform {

class GameObject;
class Transform;

enum class AssetStatus { Ok, NotFound, Malformed };

template <class T>
struct AssetResult {
  std::shared_ptr<const T> value;  // null unless status is Ok
  AssetStatus status = AssetStatus::NotFound;
  std::string message;  // why, when not Ok
  explicit operator bool() const { return status == AssetStatus::Ok && value != nullptr; }
};

// Straight RGBA8 pixels, rows from the top, plus the sampling a recipe asks for.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool linearFilter = true;
  bool repeat = true;
  bool mipmaps = true;
};

// A loaded prefab: checked data that builds a fresh object tree on each Instantiate.
class Prefab {
 public:
  struct Node;
  ~Prefab();
  const std::string& path() const { return path_; }
  // Builds the tree under parent (local transform as the data says) in the active
  // scene. Components whose factory fails are left out with an error log.
  GameObject& Instantiate(Transform* parent = nullptr) const;
  GameObject& Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) const;

  // Parses prefab JSON text; path names it in messages and resolves nested prefabs.
  static AssetResult<Prefab> FromJson(const std::string& path, const nlohmann::json& data);

 private:
  static GameObject& BuildNode(const Node& node, Transform* parent, int depth, bool* activeOut);
  std::string path_;
  std::unique_ptr<Node> root_;
};

class Assets {
 public:
  // The file a path names, if it is a well-formed path and the file exists.
  static std::optional<std::filesystem::path> Resolve(const std::string& path);
  static bool Exists(const std::string& path);
  // Maps a first path word to a folder under the asset root and a file extension.
  static void MapKind(const std::string& kind, const std::string& folder, const std::string& extension);

  // The file's text, as is.
  static AssetResult<std::string> LoadText(const std::string& path);
  // Parsed JSON. Only failures are remembered: what callers build from a document (a
  // prefab, a mesh, a controller) is what they cache, and a parsed tree is many times
  // the size of its file.
  static AssetResult<nlohmann::json> LoadJson(const std::string& path);
  static AssetResult<Prefab> LoadPrefab(const std::string& path);
  // Instantiates the prefab at path; null (with a warning) when it cannot be loaded.
  static GameObject* InstantiatePrefab(const std::string& path, Transform* parent = nullptr);
  // Pixels generated from the texture recipe at path ("Texture/cardboard"), made afresh
  // on each call: the texture made from them keeps its own copy (LoadTexture caches it).
  static AssetResult<Image> LoadImage(const std::string& path);

  static void ClearCache();
};

// Generates pixels from a texture recipe:
//   { "size": [256, 256] (or 256), "filter": "linear"|"nearest", "wrap": "repeat"|"clamp",
//     "mipmaps": true, "layers": [ layer, ... ] }
// Layers paint over each other in order; each has "type", "opacity" (0..1) and "blend"
// ("normal", "multiply", "add", "screen"):
//   solid    color
//   gradient from, to, direction: "vertical" (top to bottom) | "horizontal" | "radial"
//   stripes  color, width, period, offset (pixels), direction: "horizontal" | "vertical" |
//            "diagonal", softness
//   dots     color, radius, spacing (pixels), softness, stagger (bool)
//   checker  color, color2, cell (pixels)
//   noise    color, scale (cells across), octaves, seed, contrast: noise modulates the
//            layer's opacity, so "color": "#000" darkens in speckles
//   grid     color, cell, line (pixels): lines along both axes
//   ellipse  color, center, radius (pixels), softness, clip: [x0, y0, x1, y1]
//   rect     color, from, to (pixels), corner (radius), softness, clip
//   pattern  rows: ["..##..", ...], palette: {"#": colour, ...}; '.' or ' ' leaves
//            pixels alone; scaled to the image (nearest), or tiled when "tile": [w, h]
// Colours are "#rgb", "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
std::optional<Image> GenerateTexture(const nlohmann::json& recipe, std::string* error);

// ---- reading prefab fields (for component factories) ----
// Each returns true when the key is absent (out untouched) or well-formed (out set),
// false with *error set when the value has the wrong shape.
bool ReadFloat(const nlohmann::json& fields, const char* key, float& out, std::string* error);
bool ReadInt(const nlohmann::json& fields, const char* key, int& out, std::string* error);
bool ReadBool(const nlohmann::json& fields, const char* key, bool& out, std::string* error);
bool ReadString(const nlohmann::json& fields, const char* key, std::string& out, std::string* error);
bool ReadVec2(const nlohmann::json& fields, const char* key, glm::vec2& out, std::string* error);
// A number s reads as (s, s, s).
bool ReadVec3(const nlohmann::json& fields, const char* key, glm::vec3& out, std::string* error);
// Colours as described for recipes; alpha 1 when not given.
bool ReadColor(const nlohmann::json& fields, const char* key, glm::vec4& out, std::string* error);
// Parses one colour value.
std::optional<glm::vec4> ParseColor(const nlohmann::json& value);

// A factory made of named field setters, for components whose prefab fields are plain
// values:
//   ComponentRegistry::Register("Spinner", FieldFactory<Spinner>()
//       .Float("speed", &Spinner::speed).Vec3("axis", &Spinner::axis));
// The component is added only when every given field is well-formed. T needs a default
// and a copy constructor.
template <class T>
class FieldFactory {
 public:
  FieldFactory& Float(const char* key, float T::*member) { return Add<float>(key, member, &ReadFloat); }
  FieldFactory& Int(const char* key, int T::*member) { return Add<int>(key, member, &ReadInt); }
  FieldFactory& Bool(const char* key, bool T::*member) { return Add<bool>(key, member, &ReadBool); }
  FieldFactory& String(const char* key, std::string T::*member) { return Add<std::string>(key, member, &ReadString); }
  FieldFactory& Vec2(const char* key, glm::vec2 T::*member) { return Add<glm::vec2>(key, member, &ReadVec2); }
  FieldFactory& Vec3(const char* key, glm::vec3 T::*member) { return Add<glm::vec3>(key, member, &ReadVec3); }
  FieldFactory& Color(const char* key, glm::vec4 T::*member) { return Add<glm::vec4>(key, member, &ReadColor); }

  operator ComponentFactory() const;  // NOLINT: used where a factory is expected

 private:
  using Setter = std::function<bool(T&, const nlohmann::json&, std::string*)>;
  template <class V>
  FieldFactory& Add(const char* key, V T::*member, bool (*read)(const nlohmann::json&, const char*, V&, std::string*)) {
    std::string name = key;
    setters_.push_back([name, member, read](T& c, const nlohmann::json& f, std::string* e) {
      return read(f, name.c_str(), c.*member, e);
    });
    return *this;
  }
  std::vector<Setter> setters_;
};

}  // namespace platform

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

template <class T>
FieldFactory<T>::operator ComponentFactory() const {
  std::vector<Setter> setters = setters_;
  return [setters](GameObject& object, const nlohmann::json& fields) {
    // Read into a scratch copy first, so a bad field adds nothing half-set.
    T scratch;
    for (const Setter& set : setters) {
      std::string error;
      if (!set(scratch, fields, &error)) {
        LogError("prefab component: " + error);
        return false;
      }
    }
    object.AddComponent<T>(scratch);
    return true;
  };
}

}  // namespace platform
