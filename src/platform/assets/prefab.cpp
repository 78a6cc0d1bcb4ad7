// Prefabs: JSON checked once into a node tree, built into objects on each Instantiate.
#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"

namespace platform {

// Turns prefab JSON into game objects in two stages. FromJson runs ParseNode over the whole tree
// once and stops at the first malformed node, so building can read the nodes without checking
// their form again. Instantiate then walks the tree with BuildNode, which creates objects, builds
// nested prefabs, applies the fields that were written and calls the registered component
// factories. Objects stay inactive while they are filled, and Instantiate activates the root last.
// Building leaves the node tree unchanged, so one prefab can be built many times.
struct Prefab::Node {
  std::string name = "GameObject";
  std::optional<std::string> tag;
  std::optional<int> layer;
  bool active = true;
  bool hasActive = false;
  bool hasName = false;
  std::optional<glm::vec3> position;
  std::optional<glm::quat> rotation;
  std::optional<glm::vec3> scale;
  std::vector<nlohmann::json> components;
  std::vector<std::unique_ptr<Node>> children;
  std::string prefab;  // another prefab built in this node's place
};

namespace {

// Nested prefabs deeper than this are taken for a cycle.
constexpr int kMaxNesting = 16;

// Fills `node` from `data` and calls itself for the children. `where` grows on the way down, so an
// error names its spot, as in "ui/menu.children[1].components[0]". On false the node may be half
// filled and must be dropped.
bool ParseNode(const nlohmann::json& data, const std::string& where, Prefab::Node& node, std::string& error) {
  if (!data.is_object()) {
    error = where + ": a node must be a JSON object";
    return false;
  }
  std::string why;
  if (auto it = data.find("name"); it != data.end()) {
    if (!it->is_string()) {
      error = where + ": \"name\" must be a string";
      return false;
    }
    node.name = it->get<std::string>();
    node.hasName = true;
  }
  if (auto it = data.find("tag"); it != data.end()) {
    if (!it->is_string()) {
      error = where + ": \"tag\" must be a string";
      return false;
    }
    node.tag = it->get<std::string>();
  }
  if (auto it = data.find("layer"); it != data.end()) {
    // A value that is neither an integer nor a string leaves -1 here and so fails the range test
    // below.
    int layer = -1;
    if (it->is_number_integer()) layer = it->get<int>();
    if (it->is_string()) layer = Layers::NameToLayer(it->get<std::string>());
    if (layer < 0 || layer > 31) {
      error = where + ": \"layer\" must be a layer name or a number 0..31";
      return false;
    }
    node.layer = layer;
  }
  if (!ReadBool(data, "active", node.active, &why)) {
    error = where + ": " + why;
    return false;
  }
  // Kept apart from `active`, which cannot tell a written true from the default. BuildNode needs
  // the difference to decide whether a nested prefab's own state stands.
  node.hasActive = data.contains("active");
  glm::vec3 v(0);
  if (data.contains("position")) {
    if (!ReadVec3(data, "position", v, &why)) {
      error = where + ": " + why;
      return false;
    }
    node.position = v;
  }
  if (auto it = data.find("rotation"); it != data.end()) {
    // Three numbers are Euler degrees; four a quaternion x, y, z, w.
    if (it->is_array() && it->size() == 4 && std::all_of(it->begin(), it->end(), [](auto& n) { return n.is_number(); })) {
      // The constructor takes w first while the JSON has it last, hence index 3 in front; [0, 0,
      // 0, 1] is no rotation.
      glm::quat q((*it)[3].get<float>(), (*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
      // Normalizing divides by the length, so a quaternion near zero is refused first.
      if (glm::length(q) < 1e-6f) {
        error = where + ": \"rotation\" quaternion has no length";
        return false;
      }
      node.rotation = glm::normalize(q);
    } else {
      if (!ReadVec3(data, "rotation", v, &why)) {
        error = where + ": \"rotation\" must be [x, y, z] degrees or a quaternion [x, y, z, w]";
        return false;
      }
      // Same order as Transform::SetLocalEulerAngles: Y * X * Z.
      glm::vec3 r = glm::radians(v);
      node.rotation = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                      glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    }
  }
  if (data.contains("scale")) {
    if (!ReadVec3(data, "scale", v, &why)) {
      error = where + ": " + why;
      return false;
    }
    node.scale = v;
  }
  if (auto it = data.find("prefab"); it != data.end()) {
    if (!it->is_string()) {
      error = where + ": \"prefab\" must be an asset path";
      return false;
    }
    node.prefab = it->get<std::string>();
  }
  if (auto it = data.find("components"); it != data.end()) {
    if (!it->is_array()) {
      error = where + ": \"components\" must be a list";
      return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const auto& entry = (*it)[i];
      auto type = entry.is_object() ? entry.find("type") : entry.end();
      // The object test comes first because `type` means nothing for other values. AddComponents
      // relies on this check when it reads "type" as a string.
      if (!entry.is_object() || type == entry.end() || !type->is_string()) {
        error = where + ".components[" + std::to_string(i) + "]: needs a \"type\" string";
        return false;
      }
      node.components.push_back(entry);
    }
  }
  if (auto it = data.find("children"); it != data.end()) {
    if (!it->is_array()) {
      error = where + ": \"children\" must be a list";
      return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      auto child = std::make_unique<Prefab::Node>();
      if (!ParseNode((*it)[i], where + ".children[" + std::to_string(i) + "]", *child, error)) return false;
      node.children.push_back(std::move(child));
    }
  }
  return true;
}

// Runs the factories in the order of the list. An unknown type or a failing factory is logged and
// the rest still run, so one bad component does not stop the prefab.
void AddComponents(GameObject& object, const Prefab::Node& node) {
  for (const auto& entry : node.components) {
    const std::string type = entry["type"].get<std::string>();
    const ComponentFactory* factory = ComponentRegistry::Find(type);
    if (!factory) {
      LogWarning("prefab object " + object.name() + ": no component type \"" + type + "\" is registered; skipped");
      continue;
    }
    if (!(*factory)(object, entry)) LogError("prefab object " + object.name() + ": component " + type + " left out");
  }
}

}  // namespace

// Defined here because destroying the root needs the full Node type, which the header does not
// have.
Prefab::~Prefab() = default;

AssetResult<Prefab> Prefab::FromJson(const std::string& path, const nlohmann::json& data) {
  AssetResult<Prefab> result;
  auto prefab = std::make_shared<Prefab>();
  prefab->path_ = path;
  prefab->root_ = std::make_unique<Node>();
  std::string error;
  if (!ParseNode(data, path, *prefab->root_, error)) {
    result.status = AssetStatus::Malformed;
    result.message = "prefab " + error;
    return result;
  }
  // A root without a name takes the last word of its path, as the game expects.
  if (!prefab->root_->hasName && prefab->root_->prefab.empty()) {
    size_t slash = path.rfind('/');
    prefab->root_->name = slash == std::string::npos ? path : path.substr(slash + 1);
  }
  result.value = std::move(prefab);
  result.status = AssetStatus::Ok;
  return result;
}

// Builds one node and its subtree, still inactive, and reports through `activeOut` whether the
// caller should activate it. For a nested prefab it builds that prefab's root first and then lays
// this node's fields, components and children over the same object.
GameObject& Prefab::BuildNode(const Node& node, Transform* parent, int depth, bool* activeOut) {
  // Every object is made inactive and filled before it may wake, so Awake sees the
  // prefab's field values and the whole tree. The caller activates it.
  GameObject* object = nullptr;
  bool active = node.active;
  if (!node.prefab.empty()) {
    // Depths 0 to 15 may load a nested prefab; at 16 the empty result takes the failure path,
    // which ends a prefab that contains itself.
    auto nested = depth < kMaxNesting ? Assets::LoadPrefab(node.prefab) : AssetResult<Prefab>{};
    if (nested) {
      bool nestedActive = true;
      object = &BuildNode(*nested.value->root_, parent, depth + 1, &nestedActive);
      // A written "active" wins over the nested root's state; without one, a nested root saved as
      // inactive stays inactive.
      if (!node.hasActive) active = nestedActive;
    } else {
      LogError(depth >= kMaxNesting ? "prefab nesting too deep (a cycle?) at " + node.prefab : nested.message);
    }
  }
  // Also reached when a nested prefab failed to load, so the node's components and children still
  // get an object to sit on.
  if (!object) {
    object = &GameObject::Create(node.name);
    object->SetActive(false);
    if (parent) object->transform().SetParent(parent, false);
  }
  // A nested prefab keeps its own name unless this node wrote one.
  if (node.hasName || node.prefab.empty()) object->SetName(node.name);
  if (node.tag) object->SetTag(*node.tag);
  if (node.layer) object->SetLayer(*node.layer);
  Transform& t = object->transform();
  if (node.position) t.SetLocalPosition(*node.position);
  if (node.rotation) t.SetLocalRotation(*node.rotation);
  if (node.scale) t.SetLocalScale(*node.scale);
  AddComponents(*object, node);
  for (const auto& child : node.children) {
    bool childActive = true;
    // `depth` is passed on unchanged because it counts prefabs within prefabs, not levels of
    // children.
    GameObject& built = BuildNode(*child, &t, depth, &childActive);
    // Safe to set now: this object is still inactive, so nothing below it wakes yet.
    built.SetActive(childActive);
  }
  *activeOut = active;
  return *object;
}

GameObject& Prefab::Instantiate(Transform* parent) const {
  bool active = true;
  GameObject& root = BuildNode(*root_, parent, 0, &active);
  // Comes last, since this is the step that lets the filled tree wake.
  root.SetActive(active);
  return root;
}

GameObject& Prefab::Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent) const {
  bool active = true;
  GameObject& root = BuildNode(*root_, parent, 0, &active);
  // Replaces the root's position and rotation from the prefab but keeps its scale. It is done
  // before activation so that Awake already sees the final placement.
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  root.SetActive(active);
  return root;
}

}  // namespace platform
