// Asset paths, the cache, text and JSON loading, and the field readers factories use.
#include "platform/assets/assets.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace platform {
namespace {

// Turns asset names such as "Prefab/bat" into files below the asset root and loads them as text,
// JSON, prefabs or images. Resolving, reading and parsing are stacked: LoadJson calls LoadText,
// which calls Resolve, and the prefab and image loaders start from LoadJson. Failures travel
// upwards as a status with a message instead of exceptions. The table of kinds and the cache are
// shared by the whole process, and failed JSON loads are remembered until ClearCache. The field
// readers at the end let optional JSON fields keep the caller's defaults.
struct Kind {
  std::string folder;
  // Includes the dot, because it is compared with what std::filesystem's extension() returns.
  std::string extension;
};

// The table is built on first use, so MapKind can add to it even while other files' globals are
// still being initialised.
std::map<std::string, Kind>& Kinds() {
  static std::map<std::string, Kind> kinds = {
      {"Prefab", {"prefabs", ".json"}},   {"Texture", {"textures", ".json"}}, {"CSV", {"data", ".csv"}},
      {"Mesh", {"meshes", ".json"}},      {"Material", {"materials", ".json"}},
  };
  return kinds;
}

struct Cache {
  // Holds failures as well as successes, keyed by the path as the caller spelled it: "Prefab/bat"
  // and "Prefab/bat.json" get separate entries.
  std::unordered_map<std::string, AssetResult<Prefab>> prefabs;
  std::unordered_map<std::string, AssetResult<nlohmann::json>> failedJson;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Splits "Kind/rest" and refuses anything that could climb out of the asset root.
std::optional<std::filesystem::path> RelativeFile(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return std::nullopt;
  size_t slash = path.find('/');
  // Both a kind and something after the slash are needed, so rest is never empty when back() is
  // called on it below.
  if (slash == std::string::npos || slash + 1 >= path.size()) return std::nullopt;
  auto kind = Kinds().find(path.substr(0, slash));
  if (kind == Kinds().end()) return std::nullopt;
  std::string rest = path.substr(slash + 1);
  std::stringstream parts(rest);
  std::string part;
  // An empty part catches doubled slashes, as in "a//b". getline yields no empty part after a
  // final slash, which is why that case has its own test next.
  while (std::getline(parts, part, '/'))
    if (part.empty() || part == "." || part == "..") return std::nullopt;
  if (rest.back() == '/') return std::nullopt;
  std::filesystem::path file = std::filesystem::path(kind->second.folder) / rest;
  // Callers may name the file with or without its extension.
  if (file.extension() != kind->second.extension) file += kind->second.extension;
  return file;
}

template <class T>
AssetResult<T> Fail(AssetStatus status, std::string message) {
  AssetResult<T> r;
  r.status = status;
  r.message = std::move(message);
  return r;
}

template <class T>
AssetResult<T> Okay(std::shared_ptr<const T> value) {
  AssetResult<T> r;
  r.value = std::move(value);
  r.status = AssetStatus::Ok;
  return r;
}

std::string Where(const char* key) { return std::string("\"") + key + "\""; }

}  // namespace

std::optional<std::filesystem::path> Assets::Resolve(const std::string& path) {
  auto relative = RelativeFile(path);
  if (!relative) return std::nullopt;
  std::filesystem::path full = AssetRoot() / *relative;
  // With an error code the check answers false on a file system error instead of throwing, so such
  // a path counts as not found.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
  return full;
}

bool Assets::Exists(const std::string& path) { return Resolve(path).has_value(); }

// Replaces the folder and extension of a kind that already exists. Results already cached are
// kept, so a path that failed earlier goes on failing until ClearCache.
void Assets::MapKind(const std::string& kind, const std::string& folder, const std::string& extension) {
  Kinds()[kind] = {folder, extension};
}

AssetResult<std::string> Assets::LoadText(const std::string& path) {
  auto file = Resolve(path);
  if (!file) return Fail<std::string>(AssetStatus::NotFound, "asset not found: " + path);
  std::ifstream in(*file, std::ios::binary);
  if (!in) return Fail<std::string>(AssetStatus::NotFound, "asset cannot be read: " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return Okay<std::string>(std::make_shared<const std::string>(text.str()));
}

// A successful parse isn't kept, so each call reads the file again. A failure is returned from the
// cache without touching the disk, even if the file has since appeared or been repaired.
AssetResult<nlohmann::json> Assets::LoadJson(const std::string& path) {
  auto& failed = TheCache().failedJson;
  if (auto it = failed.find(path); it != failed.end()) return it->second;
  auto text = LoadText(path);
  AssetResult<nlohmann::json> result;
  if (!text) {
    result = Fail<nlohmann::json>(text.status, text.message);
  } else {
    // With exceptions, for the parser's line and column: a broken prefab or texture
    // recipe then says where to look.
    try {
      result = Okay<nlohmann::json>(std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text.value)));
    } catch (const nlohmann::json::parse_error& e) {
      std::string why = e.what();
      // Drops the library's bracketed exception id in front of the text; if the phrase isn't
      // found, the whole message is kept.
      if (size_t at = why.find("parse error"); at != std::string::npos) why = why.substr(at);
      result = Fail<nlohmann::json>(AssetStatus::Malformed, "asset is not valid JSON: " + path + ": " + why);
    }
  }
  if (!result) failed[path] = result;
  return result;
}

AssetResult<Prefab> Assets::LoadPrefab(const std::string& path) {
  auto& cache = TheCache().prefabs;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto json = LoadJson(path);
  AssetResult<Prefab> result =
      json ? Prefab::FromJson(path, *json.value) : Fail<Prefab>(json.status, json.message);
  cache[path] = result;
  return result;
}

// Null when the prefab can't be loaded. The warning is logged on every attempt, even when the
// failure itself comes from the cache.
GameObject* Assets::InstantiatePrefab(const std::string& path, Transform* parent) {
  auto prefab = LoadPrefab(path);
  if (!prefab) {
    LogWarning(prefab.message);
    return nullptr;
  }
  return &prefab.value->Instantiate(parent);
}

// Images aren't cached: each call runs the recipe again, and an error in the recipe itself isn't
// remembered, unlike one in reading its JSON.
AssetResult<Image> Assets::LoadImage(const std::string& path) {
  auto json = LoadJson(path);
  AssetResult<Image> result;
  if (!json) {
    result = Fail<Image>(json.status, json.message);
  } else {
    std::string error;
    auto image = GenerateTexture(*json.value, &error);
    result = image ? Okay<Image>(std::make_shared<const Image>(std::move(*image)))
                   : Fail<Image>(AssetStatus::Malformed, "texture recipe " + path + ": " + error);
  }
  return result;
}

// Results handed out earlier stay valid, since they share ownership of their values.
void Assets::ClearCache() {
  TheCache().prefabs.clear();
  TheCache().failedJson.clear();
}

// ---- field readers ----

bool ReadFloat(const nlohmann::json& fields, const char* key, float& out, std::string* error) {
  auto it = fields.find(key);
  // A missing key is success and leaves out untouched, so callers set the default beforehand. A
  // key that is present with the wrong type, null included, fails and also leaves out alone. The
  // other readers follow the same rule.
  if (it == fields.end()) return true;
  if (!it->is_number()) {
    if (error) *error = Where(key) + " must be a number";
    return false;
  }
  out = it->get<float>();
  return true;
}

bool ReadInt(const nlohmann::json& fields, const char* key, int& out, std::string* error) {
  auto it = fields.find(key);
  if (it == fields.end()) return true;
  // Judged by how the number is written: 2 passes, 2.0 is refused.
  if (!it->is_number_integer()) {
    if (error) *error = Where(key) + " must be a whole number";
    return false;
  }
  out = it->get<int>();
  return true;
}

bool ReadBool(const nlohmann::json& fields, const char* key, bool& out, std::string* error) {
  auto it = fields.find(key);
  if (it == fields.end()) return true;
  if (!it->is_boolean()) {
    if (error) *error = Where(key) + " must be true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadString(const nlohmann::json& fields, const char* key, std::string& out, std::string* error) {
  auto it = fields.find(key);
  if (it == fields.end()) return true;
  if (!it->is_string()) {
    if (error) *error = Where(key) + " must be a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

namespace {
// Needs exactly N numbers. It may fail after filling part of the output, so callers pass a scratch
// array and copy it only on success.
template <int N>
bool ReadNumbers(const nlohmann::json& value, float* out) {
  if (!value.is_array() || value.size() != N) return false;
  for (int i = 0; i < N; ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}
}  // namespace

bool ReadVec2(const nlohmann::json& fields, const char* key, glm::vec2& out, std::string* error) {
  auto it = fields.find(key);
  if (it == fields.end()) return true;
  float v[2];
  // A single number fills both components: 2 gives (2, 2).
  if (it->is_number()) {
    out = glm::vec2(it->get<float>());
    return true;
  }
  if (!ReadNumbers<2>(*it, v)) {
    if (error) *error = Where(key) + " must be [x, y]";
    return false;
  }
  out = {v[0], v[1]};
  return true;
}

bool ReadVec3(const nlohmann::json& fields, const char* key, glm::vec3& out, std::string* error) {
  auto it = fields.find(key);
  if (it == fields.end()) return true;
  float v[3];
  if (it->is_number()) {
    out = glm::vec3(it->get<float>());
    return true;
  }
  if (!ReadNumbers<3>(*it, v)) {
    if (error) *error = Where(key) + " must be [x, y, z]";
    return false;
  }
  out = {v[0], v[1], v[2]};
  return true;
}

bool ReadColor(const nlohmann::json& fields, const char* key, glm::vec4& out, std::string* error) {
  auto it = fields.find(key);
  if (it == fields.end()) return true;
  auto color = ParseColor(*it);
  if (!color) {
    if (error) *error = Where(key) + " must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]";
    return false;
  }
  out = *color;
  return true;
}

std::optional<glm::vec4> ParseColor(const nlohmann::json& value) {
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // Starting from ones makes alpha 1 when only three numbers are given. Array values are taken
    // as they are, not divided by 255.
    glm::vec4 c(1);
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return std::nullopt;
      c[static_cast<int>(i)] = value[i].get<float>();
    }
    return c;
  }
  if (!value.is_string()) return std::nullopt;
  std::string s = value.get<std::string>();
  if (s.empty() || s[0] != '#') return std::nullopt;
  s.erase(0, 1);
  // Must come before the conversion below, as stoi throws on text with no hex digits.
  for (char ch : s)
    if (!std::isxdigit(static_cast<unsigned char>(ch))) return std::nullopt;
  // Short forms are widened step by step to eight digits: "f80" becomes "ff8800", then "ff8800ff",
  // which gives (1, 0.533, 0, 1). Other lengths are refused.
  if (s.size() == 3) s = {s[0], s[0], s[1], s[1], s[2], s[2]};
  if (s.size() == 6) s += "ff";
  if (s.size() != 8) return std::nullopt;
  glm::vec4 c;
  for (int i = 0; i < 4; ++i) c[i] = static_cast<float>(std::stoi(s.substr(i * 2, 2), nullptr, 16)) / 255.0f;
  return c;
}

}  // namespace platform
