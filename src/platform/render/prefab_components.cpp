// Prefab factories for the render components. Meshes and materials described in
// prefab data are cached by their description, so every instance of a prefab shares
// them (edit a copy through MeshRenderer::material()).
//
//   { "type": "MeshRenderer",
//     "mesh": "sphere" | { "primitive": "roundedBox", "size": [1, 1, 1], "radius": 0.1 }
//           | { "positions": [...], "normals": [...], "uvs": [...], "colors": [...], "indices": [...] }
//           | "Mesh/name" (a file holding one of the objects above),
//     "material": { "color": "#c89a62", "texture": "Texture/cardboard", "tiling": [2, 2],
//                   "offset": [0, 0], "emission": "#000", "emissionMap": "Texture/x",
//                   "blend": "opaque"|"alpha"|"additive", "twoSided": false, "unlit": false,
//                   "renderQueue": 0 } | "Material/name" }
//   { "type": "Camera", "fieldOfView": 60, "orthographic": false, "orthographicSize": 5,
//     "near": 0.3, "far": 1000, "clearFlags": "skybox"|"solidColor"|"depthOnly"|"nothing",
//     "backgroundColor": "#000", "cullingMask": ["Default", "UI"] | 4294967295, "depth": 0,
//     "rect": [0, 0, 1, 1], "targetTexture": [256, 256], "targetInterval": 1 }
//   { "type": "Light", "lightType": "directional"|"point", "color": "#fff", "intensity": 1, "range": 10 }
//   { "type": "ParticleSystem", ...every public field by name; ranges as a number or
//     [min, max]; "shape": "sphere"|"cone"|"box"; "colorOverLifetime": [{"time": 0,
//     "color": "#fff"}, ...]; "bursts": [{"time": 0, "count": 10}]; "texture": "Texture/x";
//     "blend"; "stopAction": "none"|"disable"|"destroy" }
#include <map>

#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/render/render.h"

namespace platform {
namespace {

using json = nlohmann::json;

// The text serves as the cache key in ReadMesh and ReadMaterial. nlohmann::json keeps object keys
// sorted, so the order of fields in the prefab does not matter, but 1 and 1.0 dump differently and
// give separate entries.
std::string Fields(const json& j) { return j.dump(); }

// Appends the list under key to out. An absent key succeeds and leaves out empty, which is how
// MeshFromData tells that an attribute was not given; an empty list therefore counts as absent
// too.
bool ReadVertexArray(const json& j, const char* key, int width, std::vector<float>& out, std::string& error) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  // Only whole vertices pass: 7 numbers at width 3 leave a remainder of 1 and are refused, so the
  // callers can divide by the width without losing any.
  if (!it->is_array() || it->size() % static_cast<size_t>(width) != 0) {
    error = std::string("mesh \"") + key + "\" must be a flat list of numbers, " + std::to_string(width) + " per vertex";
    return false;
  }
  for (const auto& v : *it) {
    if (!v.is_number()) {
      error = std::string("mesh \"") + key + "\" must hold numbers only";
      return false;
    }
    out.push_back(v.get<float>());
  }
  return true;
}

// Builds a mesh from flat lists in two stages: every list is read and its length checked against
// the positions first, so the copy loop can index without further tests. Returns null with error
// set on bad data.
std::shared_ptr<Mesh> MeshFromData(const json& j, std::string& error) {
  std::vector<float> pos, nor, uv, col;
  if (!ReadVertexArray(j, "positions", 3, pos, error) || !ReadVertexArray(j, "normals", 3, nor, error) ||
      !ReadVertexArray(j, "uvs", 2, uv, error) || !ReadVertexArray(j, "colors", 4, col, error))
    return nullptr;
  // The positions set the vertex count: 12 numbers make 4 vertices, and then "uvs" needs 8
  // numbers, "colors" 16 and "normals" 12, or none at all.
  size_t n = pos.size() / 3;
  if (n == 0) {
    error = "mesh data needs \"positions\"";
    return nullptr;
  }
  if ((!nor.empty() && nor.size() / 3 != n) || (!uv.empty() && uv.size() / 2 != n) || (!col.empty() && col.size() / 4 != n)) {
    error = "mesh \"normals\", \"uvs\" and \"colors\" must have one entry per position";
    return nullptr;
  }
  std::vector<Vertex> vertices(n);
  for (size_t k = 0; k < n; ++k) {
    vertices[k].position = {pos[k * 3], pos[k * 3 + 1], pos[k * 3 + 2]};
    // Attributes that were not given keep the defaults of Vertex: uv 0, colour white, normal +y
    // until it is recalculated below.
    if (!uv.empty()) vertices[k].uv = {uv[k * 2], uv[k * 2 + 1]};
    if (!col.empty()) vertices[k].color = {col[k * 4], col[k * 4 + 1], col[k * 4 + 2], col[k * 4 + 3]};
    if (!nor.empty()) vertices[k].normal = {nor[k * 3], nor[k * 3 + 1], nor[k * 3 + 2]};
  }
  std::vector<uint32_t> indices;
  auto idx = j.find("indices");
  if (idx == j.end()) {
    // Without indices, each run of three positions is a triangle: 6 positions give 0 1 2 and 3 4
    // 5, with no vertex shared.
    for (uint32_t k = 0; k < n; ++k) indices.push_back(k);
  } else {
    if (!idx->is_array() || idx->size() % 3 != 0) {
      error = "mesh \"indices\" must list whole triangles";
      return nullptr;
    }
    for (const auto& v : *idx) {
      // The type test comes first and also turns away negative and fractional numbers. The
      // comparison is done in 64 bits, so a huge value cannot wrap round to a valid index before
      // the narrower read below.
      if (!v.is_number_unsigned() || v.get<uint64_t>() >= n) {
        error = "mesh \"indices\" must name existing vertices";
        return nullptr;
      }
      indices.push_back(v.get<uint32_t>());
    }
  }
  auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
  // Has to wait until the mesh exists, since normals are derived from its triangles. Normals given
  // in the data are kept as they are.
  if (nor.empty()) mesh->RecalculateNormals();
  return mesh;
}

// Reads the fields of all shapes into shared defaults, then picks the factory by kind. The shared
// defaults suit the sphere; shapes that want others test whether the key is present, so a value
// that happens to equal a default is still respected.
std::shared_ptr<Mesh> MeshFromPrimitive(const json& j, const std::string& kind, std::string& error) {
  glm::vec3 size(1);
  float radius = 0.5f, height = 2, minor = 0.1f;
  int segments = 16, rings = 10;
  glm::vec2 size2(1);
  int subdivisions = 1;
  json fields = j.is_object() ? j : json::object();
  if (!ReadVec3(fields, "size", size, &error) || !ReadFloat(fields, "radius", radius, &error) ||
      !ReadFloat(fields, "height", height, &error) || !ReadFloat(fields, "minorRadius", minor, &error) ||
      !ReadInt(fields, "segments", segments, &error) || !ReadInt(fields, "rings", rings, &error) ||
      !ReadInt(fields, "subdivisions", subdivisions, &error))
    return nullptr;
  rings = std::clamp(rings, 1, 256);
  if (kind == "box") return Mesh::Box(size, std::clamp(subdivisions, 1, 64));
  if (kind == "roundedBox") {
    if (!fields.contains("radius")) radius = 0.1f;
    if (!fields.contains("segments")) segments = 2;
    // The rounded box returns before the lower limit of 3 is applied to segments, because here 1
    // or 2 per edge is valid.
    return Mesh::RoundedBox(size, radius, std::clamp(segments, 1, 16));
  }
  // From here segments counts the steps around a round shape, and fewer than 3 would enclose
  // nothing. A value of 2 becomes 3, and 1000 becomes 256.
  segments = std::clamp(segments, 3, 256);
  if (kind == "sphere") return Mesh::Sphere(radius, segments, rings);
  // The default of 10 rings is meant for the sphere; a capsule without "rings" gets 4.
  if (kind == "capsule") return Mesh::Capsule(radius, height, segments, fields.contains("rings") ? rings : 4);
  if (kind == "cylinder") return Mesh::Cylinder(radius, height, segments);
  // The shared default height of 2 fits the capsule and cylinder, so a cone without "height" is
  // given 1 here.
  if (kind == "cone") return Mesh::Cone(radius, fields.contains("height") ? height : 1, segments);
  if (kind == "torus") {
    if (!fields.contains("radius")) radius = 0.4f;
    return Mesh::Torus(radius, minor, fields.contains("segments") ? segments : 20, fields.contains("rings") ? rings : 8);
  }
  if (kind == "plane" || kind == "quad") {
    if (fields.contains("size")) {
      auto it = fields.find("size");
      if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        size2 = {(*it)[0].get<float>(), (*it)[1].get<float>()};
      else if (it->is_number())
        size2 = glm::vec2(it->get<float>());
      else {
        error = "\"size\" of a " + kind + " must be [width, depth]";
        return nullptr;
      }
    } else if (kind == "plane") {
      // Without "size" a plane is 10 x 10, while a quad keeps the 1 x 1 that size2 started with.
      size2 = glm::vec2(10);
    }
    return kind == "plane" ? Mesh::Plane(size2, subdivisions) : Mesh::Quad(size2);
  }
  error = "unknown primitive \"" + kind + "\"";
  return nullptr;
}

// Resolves the three forms of "mesh" and remembers the result for the life of the process. The key
// is the description as written, so "sphere" and {"primitive": "sphere"} are two entries with two
// meshes, and a Mesh/ path is loaded only until it first succeeds.
std::shared_ptr<Mesh> ReadMesh(const json& spec, std::string& error) {
  static std::map<std::string, std::shared_ptr<Mesh>> cache;
  std::string key = Fields(spec);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> mesh;
  // rfind with position 0 matches only at the start of the string, so this is a prefix test. Other
  // strings are taken as primitive names.
  if (spec.is_string() && spec.get<std::string>().rfind("Mesh/", 0) == 0) {
    auto data = Assets::LoadJson(spec.get<std::string>());
    if (!data) {
      error = data.message;
      return nullptr;
    }
    // A "primitive" that is not a string is passed on as an empty name, which MeshFromPrimitive
    // rejects as unknown instead of get throwing on the wrong type.
    mesh = data.value->contains("primitive") ? MeshFromPrimitive(*data.value, (*data.value)["primitive"].is_string() ? (*data.value)["primitive"].get<std::string>() : "", error)
                                             : MeshFromData(*data.value, error);
  } else if (spec.is_string()) {
    mesh = MeshFromPrimitive(json::object(), spec.get<std::string>(), error);
  } else if (spec.is_object() && spec.contains("primitive")) {
    const json& kind = spec["primitive"];
    if (!kind.is_string()) {
      error = "\"primitive\" must be a name";
      return nullptr;
    }
    mesh = MeshFromPrimitive(spec, kind.get<std::string>(), error);
  } else if (spec.is_object()) {
    mesh = MeshFromData(spec, error);
  } else {
    error = "\"mesh\" must be a primitive name, an object or a Mesh/ path";
  }
  // Failures are not stored, so a description that failed is tried again, and reported again, the
  // next time it is used.
  if (mesh) cache[key] = mesh;
  return mesh;
}

// An empty name counts as not given and leaves out as the caller set it: Opaque for a Material,
// AlphaBlend for a ParticleSystem.
bool ReadBlend(const json& j, const char* key, BlendMode& out, std::string& error) {
  std::string name;
  if (!ReadString(j, key, name, &error)) return false;
  if (name.empty()) return true;
  if (name == "opaque") out = BlendMode::Opaque;
  else if (name == "alpha") out = BlendMode::AlphaBlend;
  else if (name == "additive") out = BlendMode::Additive;
  else {
    error = std::string("\"") + key + "\" must be opaque, alpha or additive";
    return false;
  }
  return true;
}

// Fails only when the field itself cannot be read as a string. A texture that does not load is
// still a success with out null, which a material draws as white and a particle system as a soft
// dot.
bool ReadTexture(const json& j, const char* key, std::shared_ptr<Texture>& out, std::string& error) {
  std::string path;
  if (!ReadString(j, key, path, &error)) return false;
  if (path.empty()) return true;
  out = LoadTexture(path);
  // A missing texture leaves the surface plain rather than losing the object.
  if (!out) LogWarning("texture " + path + " not found; drawing without it");
  return true;
}

std::shared_ptr<Material> ReadMaterial(const json& spec, std::string& error) {
  static std::map<std::string, std::shared_ptr<Material>> cache;
  // The key comes from spec, not from the loaded fields, so a Material/ path is cached under its
  // path and the file is not read again after a success.
  std::string key = Fields(spec);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  json fields = spec;
  if (spec.is_string()) {
    auto data = Assets::LoadJson(spec.get<std::string>());
    if (!data) {
      error = data.message;
      return nullptr;
    }
    fields = *data.value;
  }
  if (!fields.is_object()) {
    error = "\"material\" must be an object or a Material/ path";
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  // ReadColor fills four components but emissionColor has three, so the colour is read here and
  // its alpha dropped afterwards.
  glm::vec4 emission(0, 0, 0, 1);
  if (!ReadString(fields, "name", m->name, &error) || !ReadColor(fields, "color", m->color, &error) ||
      !ReadTexture(fields, "texture", m->mainTexture, error) ||
      !ReadVec2(fields, "tiling", m->mainTextureScale, &error) ||
      !ReadVec2(fields, "offset", m->mainTextureOffset, &error) || !ReadColor(fields, "emission", emission, &error) ||
      !ReadTexture(fields, "emissionMap", m->emissionMap, error) || !ReadBlend(fields, "blend", m->blend, error) ||
      !ReadBool(fields, "twoSided", m->twoSided, &error) || !ReadBool(fields, "unlit", m->unlit, &error) ||
      !ReadInt(fields, "renderQueue", m->renderQueue, &error))
    return nullptr;
  m->emissionColor = glm::vec3(emission);
  // Stored only once every field has been read, so a half-filled material is never shared. One
  // whose texture was missing is stored as well, and stays without it.
  cache[key] = m;
  return m;
}

// Returns false so that a factory can log the reason and refuse the component in a single return
// statement.
bool Fail(const char* type, const std::string& why) {
  LogError(std::string("prefab ") + type + ": " + why);
  return false;
}

// Both parts are read before the object is touched, so a failure adds no component. Either key may
// be absent, but one that is present must resolve.
bool MakeMeshRenderer(GameObject& object, const json& f) {
  std::string error;
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  if (auto it = f.find("mesh"); it != f.end() && !(mesh = ReadMesh(*it, error))) return Fail("MeshRenderer", error);
  if (auto it = f.find("material"); it != f.end() && !(material = ReadMaterial(*it, error)))
    return Fail("MeshRenderer", error);
  // Without a "material" each renderer gets a fresh default one, which is not cached or shared
  // with other instances.
  object.AddComponent<MeshRenderer>(mesh, material ? material : std::make_shared<Material>());
  return true;
}

// Leaves mask alone when the key is absent, so the camera keeps its default of all layers.
// Negative or fractional numbers are not unsigned and end in the error below.
bool ReadMask(const json& f, uint32_t& mask, std::string& error) {
  auto it = f.find("cullingMask");
  if (it == f.end()) return true;
  if (it->is_number_unsigned()) {
    mask = static_cast<uint32_t>(it->get<uint64_t>());
    return true;
  }
  if (!it->is_array()) {
    error = "\"cullingMask\" must be a number or a list of layer names";
    return false;
  }
  // A list replaces the default mask instead of adding to it, hence the start from 0. An empty
  // list leaves 0, and the camera then draws no layer.
  mask = 0;
  for (const auto& name : *it) {
    // An entry that is not a string takes the same route as an unknown name, through a negative
    // layer number.
    int layer = name.is_string() ? Layers::NameToLayer(name.get<std::string>()) : -1;
    if (layer < 0) {
      error = "\"cullingMask\" names an unknown layer: " + name.dump();
      return false;
    }
    // Layer n sets bit n: names on layers 0 and 5 give 1 | 32 = 33.
    mask |= 1u << static_cast<unsigned>(layer);
  }
  return true;
}

// Settings gather in a local Camera that is handed to the object as the last step, so any failure
// leaves the object without one.
bool MakeCamera(GameObject& object, const json& f) {
  Camera c;
  std::string error, clear;
  glm::vec4 rect = c.rect;
  glm::vec2 target(0);
  // The chain stops at the first field that fails, so error describes that field and no later read
  // can overwrite it.
  bool ok = ReadFloat(f, "fieldOfView", c.fieldOfView, &error) && ReadBool(f, "orthographic", c.orthographic, &error) &&
            ReadFloat(f, "orthographicSize", c.orthographicSize, &error) &&
            ReadFloat(f, "near", c.nearClipPlane, &error) && ReadFloat(f, "far", c.farClipPlane, &error) &&
            ReadString(f, "clearFlags", clear, &error) && ReadColor(f, "backgroundColor", c.backgroundColor, &error) &&
            ReadMask(f, c.cullingMask, error) && ReadFloat(f, "depth", c.depth, &error) &&
            ReadVec2(f, "targetTexture", target, &error) && ReadInt(f, "targetInterval", c.targetInterval, &error);
  if (!ok) return Fail("Camera", error);
  if (c.targetInterval < 1) return Fail("Camera", "\"targetInterval\" must be 1 or more frames");
  if (auto it = f.find("rect"); it != f.end()) {
    // The order of the tests matters: the type and the length are settled before the four elements
    // are read by index.
    if (!it->is_array() || it->size() != 4 || !std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); }))
      return Fail("Camera", "\"rect\" must be [x, y, width, height] from 0 to 1");
    rect = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
  }
  c.rect = rect;
  if (!clear.empty()) {
    if (clear == "skybox") c.clearFlags = CameraClearFlags::Skybox;
    else if (clear == "solidColor") c.clearFlags = CameraClearFlags::SolidColor;
    else if (clear == "depthOnly") c.clearFlags = CameraClearFlags::DepthOnly;
    else if (clear == "nothing") c.clearFlags = CameraClearFlags::Nothing;
    else return Fail("Camera", "\"clearFlags\" must be skybox, solidColor, depthOnly or nothing");
  }
  // target stays 0, 0 when the key is absent, and the camera then draws to the screen. Fractions
  // are cut off, so 256.9 becomes 256. Unlike meshes and materials, the texture is made anew on
  // each call, so instances do not draw into the same one.
  if (target.x >= 1 && target.y >= 1) c.targetTexture = CreateRenderTexture(static_cast<int>(target.x), static_cast<int>(target.y));
  object.AddComponent<Camera>(c);
  return true;
}

bool MakeLight(GameObject& object, const json& f) {
  Light l;
  std::string error, type;
  glm::vec4 color(1);
  if (!ReadString(f, "lightType", type, &error) || !ReadColor(f, "color", color, &error) ||
      !ReadFloat(f, "intensity", l.intensity, &error) || !ReadFloat(f, "range", l.range, &error))
    return Fail("Light", error);
  // A light without "lightType" is directional; other unknown names are refused instead of falling
  // back to it.
  if (type == "point") l.type = LightType::Point;
  else if (type.empty() || type == "directional") l.type = LightType::Directional;
  else return Fail("Light", "\"lightType\" must be directional or point");
  l.color = glm::vec3(color);
  object.AddComponent<Light>(l);
  return true;
}

// Works in the same way as MakeCamera: the component is filled locally, checked and added last.
// Enum fields are read as strings first and translated once all plain fields have succeeded.
bool MakeParticleSystem(GameObject& object, const json& f) {
  ParticleSystem p;
  std::string error, shape, stop;
  bool ok = ReadFloat(f, "duration", p.duration, &error) && ReadBool(f, "looping", p.looping, &error) &&
            ReadBool(f, "playOnAwake", p.playOnAwake, &error) && ReadVec2(f, "startLifetime", p.startLifetime, &error) &&
            ReadVec2(f, "startSpeed", p.startSpeed, &error) && ReadVec2(f, "startSize", p.startSize, &error) &&
            ReadColor(f, "startColor", p.startColor, &error) && ReadFloat(f, "gravityModifier", p.gravityModifier, &error) &&
            ReadInt(f, "maxParticles", p.maxParticles, &error) && ReadBool(f, "worldSpace", p.worldSpace, &error) &&
            ReadBool(f, "useUnscaledTime", p.useUnscaledTime, &error) &&
            ReadFloat(f, "rateOverTime", p.rateOverTime, &error) && ReadString(f, "shape", shape, &error) &&
            ReadFloat(f, "shapeAngle", p.shapeAngle, &error) && ReadFloat(f, "shapeRadius", p.shapeRadius, &error) &&
            ReadVec3(f, "shapeBox", p.shapeBox, &error) && ReadVec2(f, "sizeOverLifetime", p.sizeOverLifetime, &error) &&
            ReadTexture(f, "texture", p.texture, error) && ReadBlend(f, "blend", p.blend, error) &&
            ReadString(f, "stopAction", stop, &error);
  int seed = 0;
  // Testing ok first skips this read after an earlier failure, which keeps the first error for the
  // log.
  ok = ok && ReadInt(f, "randomSeed", seed, &error);
  if (!ok) return Fail("ParticleSystem", error);
  // ReadInt needs a signed int while the field is unsigned. Negative seeds wrap, so -1 becomes
  // 4294967295, and 0 keeps its meaning of a different seed per system.
  p.randomSeed = static_cast<uint32_t>(seed);
  // Out of range counts are pulled in rather than refused: -5 becomes 0 and 250000 becomes 100000.
  p.maxParticles = std::clamp(p.maxParticles, 0, 100000);
  if (shape == "sphere") p.shape = ParticleShape::Sphere;
  else if (shape == "box") p.shape = ParticleShape::Box;
  else if (shape.empty() || shape == "cone") p.shape = ParticleShape::Cone;
  else return Fail("ParticleSystem", "\"shape\" must be sphere, cone or box");
  if (stop == "disable") p.stopAction = ParticleStopAction::Disable;
  else if (stop == "destroy") p.stopAction = ParticleStopAction::Destroy;
  else if (!stop.empty() && stop != "none") return Fail("ParticleSystem", "\"stopAction\" must be none, disable or destroy");
  if (auto it = f.find("bursts"); it != f.end()) {
    if (!it->is_array()) return Fail("ParticleSystem", "\"bursts\" must be a list");
    for (const auto& b : *it) {
      ParticleBurst burst;
      // The object test runs first so that the readers only see objects. Their own error text is
      // replaced by one message that shows the expected form.
      if (!b.is_object() || !ReadFloat(b, "time", burst.time, &error) || !ReadInt(b, "count", burst.count, &error))
        return Fail("ParticleSystem", "each burst is {\"time\": seconds, \"count\": n}");
      p.bursts.push_back(burst);
    }
  }
  if (auto it = f.find("colorOverLifetime"); it != f.end()) {
    if (!it->is_array()) return Fail("ParticleSystem", "\"colorOverLifetime\" must be a list");
    for (const auto& k : *it) {
      ParticleColorKey key;
      if (!k.is_object() || !ReadFloat(k, "time", key.time, &error) || !ReadColor(k, "color", key.color, &error))
        return Fail("ParticleSystem", "each colour key is {\"time\": 0..1, \"color\": colour}");
      p.colorOverLifetime.push_back(key);
    }
    // Keys may be written in any order: times 1, 0, 0.5 end up as 0, 0.5, 1. The sort is stable,
    // so two keys with the same time keep the order they have in the prefab.
    std::stable_sort(p.colorOverLifetime.begin(), p.colorOverLifetime.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
  }
  object.AddComponent<ParticleSystem>(p);
  return true;
}

}  // namespace

// The names given here are the "type" values prefab data uses, so this has to run before a prefab
// with one of these components is built.
void RegisterRenderComponents() {
  ComponentRegistry::Register("MeshRenderer", MakeMeshRenderer);
  ComponentRegistry::Register("Camera", MakeCamera);
  ComponentRegistry::Register("Light", MakeLight);
  ComponentRegistry::Register("ParticleSystem", MakeParticleSystem);
}

}  // namespace platform
