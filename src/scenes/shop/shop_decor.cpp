// Shelves, counter, till, awning and a few goods on show, built from primitives and the
// furniture prefabs.
#include "scenes/shop/shop_decor.h"

#include <string>

#include <glm/glm.hpp>

#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "services/asset_bundle_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Material;
using platform::Mesh;
using platform::MeshRenderer;

namespace {

GameObject& Prop(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                 glm::vec3 position, platform::Transform* parent, glm::vec3 euler = glm::vec3(0)) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetParent(parent, false);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalEulerAngles(euler);
  o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

std::shared_ptr<Material> Paint(glm::vec4 color) { return Material::Create(color); }

// A wooden shelf unit against the back wall with three boards of small goods.
void Shelf(const std::string& name, float x, platform::Transform* root) {
  GameObject& unit = GameObject::Create(name);
  unit.transform().SetParent(root, false);
  unit.transform().SetLocalPosition({x, 0, 2.62f});
  platform::Transform* u = &unit.transform();
  auto wood = Paint({0.74f, 0.53f, 0.33f, 1});
  auto dark = Paint({0.58f, 0.40f, 0.25f, 1});
  const float w = 1.7f, h = 2.1f, d = 0.6f;
  Prop("Back", Mesh::Box({w, h, 0.05f}), dark, {0, h / 2, 0.28f}, u);
  Prop("SideL", Mesh::Box({0.07f, h, d}), wood, {-w / 2, h / 2, 0}, u);
  Prop("SideR", Mesh::Box({0.07f, h, d}), wood, {w / 2, h / 2, 0}, u);
  const glm::vec4 goods[] = {{0.93f, 0.45f, 0.42f, 1}, {0.42f, 0.63f, 0.87f, 1}, {0.98f, 0.80f, 0.36f, 1},
                             {0.55f, 0.76f, 0.46f, 1}, {0.80f, 0.58f, 0.86f, 1}, {1.0f, 0.62f, 0.40f, 1}};
  int g = static_cast<int>(x * 7 + 20);
  for (int b = 0; b < 3; ++b) {
    const float y = 0.12f + b * 0.68f;
    Prop("Board", Mesh::Box({w, 0.05f, d}), wood, {0, y, 0}, u);
    // Boxes, jars and balls in turn along each board.
    for (int i = 0; i < 4; ++i) {
      const float px = -0.62f + i * 0.41f;
      const glm::vec4 c = goods[(g++) % 6];
      switch ((b + i + g) % 3) {
        case 0: Prop("Box", Mesh::RoundedBox({0.28f, 0.3f, 0.26f}, 0.03f, 2), Paint(c), {px, y + 0.175f, 0}, u); break;
        case 1: Prop("Jar", Mesh::Cylinder(0.12f, 0.34f, 16), Paint(c), {px, y + 0.195f, 0}, u); break;
        default: Prop("Ball", Mesh::Sphere(0.14f, 14, 10), Paint(c), {px, y + 0.165f, 0}, u); break;
      }
    }
  }
}

void Counter(platform::Transform* root) {
  GameObject& counter = GameObject::Create("Counter");
  counter.transform().SetParent(root, false);
  counter.transform().SetLocalPosition({-1.55f, 0, 0.55f});
  platform::Transform* c = &counter.transform();
  auto front = Paint({0.93f, 0.84f, 0.68f, 1});
  auto top = Paint({0.62f, 0.42f, 0.26f, 1});
  auto stripe = Paint({0.42f, 0.63f, 0.87f, 1});
  Prop("Body", Mesh::Box({2.4f, 0.9f, 0.75f}), front, {0, 0.45f, 0}, c);
  Prop("Stripe", Mesh::Box({2.42f, 0.12f, 0.77f}), stripe, {0, 0.62f, 0}, c);
  Prop("Top", Mesh::Box({2.6f, 0.08f, 0.9f}), top, {0, 0.94f, 0}, c);
  // The till.
  auto till = Paint({0.45f, 0.47f, 0.52f, 1});
  Prop("Till", Mesh::RoundedBox({0.55f, 0.28f, 0.4f}, 0.04f, 2), till, {0.6f, 1.12f, 0.05f}, c);
  Prop("TillScreen", Mesh::Box({0.4f, 0.2f, 0.04f}), Paint({0.55f, 0.85f, 0.72f, 1}), {0.6f, 1.38f, 0.12f}, c,
       {-20, 0, 0});
  Prop("TillDrawer", Mesh::Box({0.5f, 0.06f, 0.02f}), Paint({0.35f, 0.36f, 0.40f, 1}), {0.6f, 1.04f, -0.16f}, c);
  // A dish of coins and a bell beside it.
  auto gold = Paint({0.98f, 0.80f, 0.30f, 1});
  gold->emissionColor = {0.12f, 0.09f, 0.0f};
  Prop("Dish", Mesh::Cylinder(0.2f, 0.04f, 18), Paint({1, 1, 1, 1}), {-0.35f, 1.0f, -0.1f}, c);
  for (int i = 0; i < 3; ++i)
    Prop("Coin", Mesh::Cylinder(0.07f, 0.02f, 14), gold, {-0.38f + i * 0.06f, 1.03f + i * 0.02f, -0.1f}, c);
  Prop("Bell", Mesh::Sphere(0.09f, 12, 8), gold, {-0.85f, 1.04f, -0.05f}, c);
}

// A striped awning on two posts over the counter.
void Awning(platform::Transform* root) {
  GameObject& awning = GameObject::Create("Awning");
  awning.transform().SetParent(root, false);
  awning.transform().SetLocalPosition({-1.55f, 0, 0.55f});
  platform::Transform* a = &awning.transform();
  auto post = Paint({0.95f, 0.95f, 0.93f, 1});
  Prop("PostL", Mesh::Cylinder(0.05f, 1.4f, 10), post, {-1.2f, 1.65f, 0.1f}, a);
  Prop("PostR", Mesh::Cylinder(0.05f, 1.4f, 10), post, {1.2f, 1.65f, 0.1f}, a);
  auto red = Paint({0.93f, 0.40f, 0.40f, 1});
  auto white = Paint({0.99f, 0.97f, 0.94f, 1});
  for (int i = 0; i < 8; ++i) {
    const float x = -1.225f + i * 0.35f;
    Prop("Stripe", Mesh::Box({0.35f, 0.04f, 0.9f}), i % 2 ? white : red, {x, 2.38f, -0.1f}, a, {-18, 0, 0});
    Prop("Flap", Mesh::Cylinder(0.175f, 0.04f, 12), i % 2 ? white : red, {x, 2.22f, -0.53f}, a, {0, 0, 90});
  }
}

// Goods on show: copies of furniture without physics.
void Showpiece(const std::string& category, const std::string& asset, glm::vec3 position, float yaw,
               platform::Transform* root) {
  platform::AssetResult<platform::Prefab> prefab = platform::Assets::LoadPrefab(AssetBundleManager::FurniturePath(category, asset));
  if (!prefab) return;  // decoration only
  GameObject& piece = prefab.value->Instantiate(root);
  piece.SetTag("Untagged");
  piece.SetName("Showpiece_" + asset);  // the goods cards carry the asset names
  piece.transform().SetLocalPosition(position);
  piece.transform().SetLocalEulerAngles({0, yaw, 0});
  std::vector<GameObject*> todo{&piece};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    for (platform::Rigidbody* body : o->GetComponents<platform::Rigidbody>()) {
      body->SetKinematic(true);
      GameObject::Destroy(*body);
    }
    for (platform::Collider* col : o->GetComponents<platform::Collider>()) GameObject::Destroy(*col);
    for (platform::Transform* child : o->transform().children()) todo.push_back(&child->gameObject());
  }
}

}  // namespace

void BuildShopDecor() {
  GameObject& root = GameObject::Create("ShopDecor");
  platform::Transform* r = &root.transform();
  Shelf("ShelfLeft", -2.45f, r);
  Shelf("ShelfMiddle", -0.65f, r);
  Counter(r);
  Awning(r);
  Showpiece("chair", "chair_stool", {-2.9f, 0, -1.2f}, 20, r);
  Showpiece("other", "other_plant", {-0.1f, 0, -0.6f}, 0, r);
  Showpiece("bed", "bed_basket", {1.6f, 0, 1.9f}, -10, r);
  // A rug in front of the counter.
  Prop("Rug", Mesh::Cylinder(1.1f, 0.02f, 32), Paint({0.93f, 0.62f, 0.55f, 1}), {-1.5f, 0.01f, -0.9f}, r);
}

}  // namespace nimlet
