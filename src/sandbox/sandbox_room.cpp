// The sandbox room: a cardboard box opened at the front, lit by a morning sun through a
// window and a floor lamp, furnished with toys made of primitives. Three props come
// from prefab data (lamp, glowing mushroom, toy blocks) to show the asset path; the
// rest is built here to show the code path. A second camera films a turning toy on
// the UI layer into a texture for an interface card.
#include <cmath>
#include <vector>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/render/render.h"
#include "sandbox/sandbox.h"

using namespace platform;

namespace {

// ---- small behaviours of the room ----

// Turns its object at a steady rate (degrees per second about each axis).
class Spin : public Component {
 public:
  glm::vec3 degreesPerSecond{0, 30, 0};
  void Update() override { transform().Rotate(degreesPerSecond * Time::deltaTime()); }
};

// Floats its object up and down around where it started.
class Bob : public Component {
 public:
  float height = 0.05f;  // metres
  float period = 2.5f;   // seconds
  void Start() override { base_ = transform().localPosition(); }
  void Update() override {
    float phase = static_cast<float>(Time::time()) / std::max(period, 0.01f) * glm::two_pi<float>();
    transform().SetLocalPosition(base_ + glm::vec3(0, height * (0.5f + 0.5f * std::sin(phase)), 0));
  }

 private:
  glm::vec3 base_{0};
};

std::weak_ptr<Texture> previewTexture;

// ---- building helpers ----

// The room's big surfaces draw after the props (a later queue): nearer things fill the
// depth buffer first and hide the floor and walls behind them from being shaded.
constexpr int kShellQueue = 10;

std::shared_ptr<Material> Cardboard(const char* texture, glm::vec2 tiling, glm::vec4 tint = glm::vec4(1)) {
  auto m = Material::Create(tint, LoadTexture(texture));
  m->mainTextureScale = tiling;
  m->renderQueue = kShellQueue;
  return m;
}

GameObject& Prop(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                 glm::vec3 position, glm::vec3 euler = glm::vec3(0), Transform* parent = nullptr) {
  GameObject& o = GameObject::Create(name);
  if (parent) o.transform().SetParent(parent, false);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalEulerAngles(euler);
  o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

// A soft dark patch on the floor under a prop: grounds it without real shadows.
GameObject& BlobShadow(glm::vec3 at, glm::vec2 size, Transform* parent = nullptr) {
  static std::shared_ptr<Material> material = [] {
    auto m = Material::Create(glm::vec4(1), LoadTexture("Texture/sandbox/blob_shadow"));
    m->blend = BlendMode::AlphaBlend;
    m->unlit = true;
    m->renderQueue = -1;
    return m;
  }();
  return Prop("Shadow", Mesh::Quad(size), material, at + glm::vec3(0, 0.006f, 0), {90, 0, 0}, parent);
}

// A rotation that lays a Plane (normal +y, texture right +x, texture down -z) so that
// it faces `normal` with the texture's right along `right`, upright.
glm::quat Facing(glm::vec3 normal, glm::vec3 right) {
  glm::vec3 down = glm::cross(normal, right);  // completes the right-handed frame
  return glm::quat_cast(glm::mat3(right, normal, -down));
}

GameObject& BuildRoomShell() {
  const float halfWidth = 3.5f, back = 3.0f, front = -3.6f, height = 2.6f, wall = 0.12f;
  const float depth = back - front, midZ = (back + front) / 2;
  auto floorMat = Cardboard("Texture/cardboard_floor", {3.5f, 3.3f});
  auto sideMat = Cardboard("Texture/cardboard_wall", {3.0f, 1.1f}, {0.96f, 0.93f, 0.90f, 1});
  auto edgeMat = Cardboard("Texture/cardboard_wall", {4.0f, 0.1f}, {1.08f, 1.02f, 0.95f, 1});
  auto flapMat = Cardboard("Texture/cardboard_wall", {1.5f, 0.5f}, {1.04f, 1.0f, 0.95f, 1});

  GameObject& room = GameObject::Create("Room");
  Transform* r = &room.transform();
  // Only the faces seen from inside are drawn, as planes: each triangle costs a software
  // rasterizer set-up time on the render thread, so the shell stays a few hundred of
  // them. The few cells are enough for the lamp's light (per vertex) to pool smoothly.
  auto face = [&](const char* name, glm::vec2 size, int cells, const std::shared_ptr<Material>& m, glm::vec3 at,
                  glm::vec3 normal, glm::vec3 right) {
    GameObject& o = Prop(name, Mesh::Plane(size, cells), m, at, {}, r);
    o.transform().SetLocalRotation(Facing(normal, right));
  };
  face("Floor", {halfWidth * 2, depth}, 6, floorMat, {0, 0, midZ}, {0, 1, 0}, {1, 0, 0});
  face("WallLeft", {depth, height}, 5, sideMat, {-halfWidth, height / 2, midZ}, {1, 0, 0}, {0, 0, 1});
  face("WallRight", {depth, height}, 5, sideMat, {halfWidth, height / 2, midZ}, {-1, 0, 0}, {0, 0, -1});
  // The cut edges of the box on top of the walls, where the cardboard shows its thickness.
  Prop("EdgeLeft", Mesh::Box({wall, 0.02f, depth}), edgeMat, {-halfWidth - wall / 2, height, midZ}, {}, r);
  Prop("EdgeRight", Mesh::Box({wall, 0.02f, depth}), edgeMat, {halfWidth + wall / 2, height, midZ}, {}, r);
  Prop("EdgeBack", Mesh::Box({halfWidth * 2 + wall * 2, 0.02f, wall}), edgeMat, {0, height, back + wall / 2}, {}, r);

  // The back wall is four panels around a window, so the sky shows through it.
  const float winLeft = -0.85f, winRight = 0.95f, winBottom = 1.05f, winTop = 2.05f;
  const float span = halfWidth * 2;
  auto panel = [&](const char* name, float x0, float x1, float y0, float y1) {
    auto m = sideMat->Clone();
    m->color = glm::vec4(1);
    m->mainTextureScale = {3.0f * (x1 - x0) / span, 1.1f * (y1 - y0) / height};
    m->mainTextureOffset = {3.0f * (x0 + span / 2) / span, 1.1f * (height - y1) / height};
    int cells = std::clamp(static_cast<int>(std::max(x1 - x0, y1 - y0)), 1, 3);
    face(name, {x1 - x0, y1 - y0}, cells, m, {(x0 + x1) / 2, (y0 + y1) / 2, back}, {0, 0, -1}, {1, 0, 0});
  };
  panel("WallBackLeft", -span / 2, winLeft, 0, height);
  panel("WallBackRight", winRight, span / 2, 0, height);
  panel("WallBackBelow", winLeft, winRight, 0, winBottom);
  panel("WallBackAbove", winLeft, winRight, winTop, height);

  auto wood = Material::Create({1.0f, 0.95f, 0.9f, 1}, LoadTexture("Texture/sandbox/wood"));
  const float frame = 0.07f, cx = (winLeft + winRight) / 2, cy = (winBottom + winTop) / 2;
  const float fz = back - 0.02f;
  Prop("WindowSill", Mesh::RoundedBox({winRight - winLeft + 0.3f, frame, 0.22f}, 0.02f, 1), wood, {cx, winBottom, fz - 0.06f}, {}, r);
  Prop("WindowTop", Mesh::Box({winRight - winLeft + 0.1f, frame, 0.08f}), wood, {cx, winTop, fz}, {}, r);
  Prop("WindowLeft", Mesh::Box({frame, winTop - winBottom, 0.08f}), wood, {winLeft, cy, fz}, {}, r);
  Prop("WindowRight", Mesh::Box({frame, winTop - winBottom, 0.08f}), wood, {winRight, cy, fz}, {}, r);
  Prop("WindowCross", Mesh::Box({0.035f, winTop - winBottom, 0.05f}), wood, {cx, cy, fz}, {}, r);
  Prop("WindowBar", Mesh::Box({winRight - winLeft, 0.035f, 0.05f}), wood, {cx, cy, fz}, {}, r);

  // The box's top flaps, folded outwards over the wall tops.
  auto flap = [&](const char* name, glm::vec3 hinge, glm::vec3 size, glm::vec3 euler, glm::vec3 offset) {
    GameObject& h = GameObject::Create(name);
    h.transform().SetParent(r, false);
    h.transform().SetLocalPosition(hinge);
    h.transform().SetLocalEulerAngles(euler);
    Prop("Flap", Mesh::Box(size), flapMat, offset, {}, &h.transform());
  };
  flap("FlapLeft", {-halfWidth - wall, height, 0.2f}, {0.9f, 0.05f, depth * 0.9f}, {0, 0, 28}, {-0.45f, 0, 0});
  flap("FlapRight", {halfWidth + wall, height, 0.2f}, {0.9f, 0.05f, depth * 0.9f}, {0, 0, -28}, {0.45f, 0, 0});
  flap("FlapBack", {0, height, back + wall}, {span * 0.96f, 0.05f, 0.8f}, {-22, 0, 0}, {0, 0, 0.4f});

  // A picture pinned to the back wall: the "drawn pattern" texture recipe.
  auto poster = Material::Create(glm::vec4(1), LoadTexture("Texture/sandbox/poster_heart"));
  Prop("Poster", Mesh::Quad({0.78f, 1.04f}), poster, {-2.1f, 1.5f, back - 0.005f}, {0, 0, 3}, r);
  auto pin = Material::Create({0.86f, 0.32f, 0.30f, 1});
  Prop("Pin", Mesh::Sphere(0.03f, 5, 3), pin, {-2.12f, 1.98f, back - 0.02f}, {}, r);

  // The rug, slightly raised so its edge catches the light.
  auto rug = Material::Create(glm::vec4(1), LoadTexture("Texture/sandbox/rug"));
  rug->mainTextureScale = {1, 2};
  Prop("Rug", Mesh::Box({2.8f, 0.03f, 1.9f}), rug, {0.15f, 0.015f, 0.55f}, {0, -4, 0}, r);
  return room;
}

// Furniture and toys that stay put go under `keep`, to be merged into few draws.
void BuildFurniture(std::vector<GameObject*>& keep) {
  // Bed: a cushion with a pillow and a folded blanket.
  GameObject& bed = GameObject::Create("Bed");
  bed.transform().SetPosition({2.15f, 0, 1.95f});
  bed.transform().SetEulerAngles({0, -8, 0});
  Transform* b = &bed.transform();
  keep.push_back(&bed);
  BlobShadow({0, 0, 0}, {2.0f, 1.5f}, b);
  auto cushion = Material::Create({0.95f, 0.72f, 0.70f, 1}, LoadTexture("Texture/sandbox/candy_dots"));
  Prop("Cushion", Mesh::RoundedBox({1.6f, 0.3f, 1.1f}, 0.13f, 1), cushion, {0, 0.15f, 0}, {}, b);
  auto pillow = Material::Create(glm::vec4(1), LoadTexture("Texture/sandbox/pillow"));
  pillow->mainTextureScale = {2, 1};
  Prop("Pillow", Mesh::Capsule(0.12f, 0.8f, 10, 2), pillow, {0.45f, 0.38f, 0.05f}, {0, 0, 90}, b);
  auto blanket = Material::Create({0.55f, 0.70f, 0.86f, 1}, LoadTexture("Texture/sandbox/candy_dots"));
  Prop("Blanket", Mesh::RoundedBox({0.8f, 0.06f, 1.0f}, 0.03f, 1), blanket, {-0.3f, 0.33f, 0}, {0, 0, -3}, b);

  // Side table with a steaming mug.
  GameObject& table = GameObject::Create("Table");
  table.transform().SetPosition({-1.55f, 0, 1.75f});
  Transform* t = &table.transform();
  keep.push_back(&table);
  BlobShadow({0, 0, 0}, {1.1f, 1.1f}, t);
  auto wood = Material::Create(glm::vec4(1), LoadTexture("Texture/sandbox/wood"));
  Prop("TableTop", Mesh::Cylinder(0.42f, 0.06f, 18), wood, {0, 0.58f, 0}, {}, t);
  Prop("TableLeg", Mesh::Cylinder(0.05f, 0.55f, 8), wood, {0, 0.28f, 0}, {}, t);
  Prop("TableFoot", Mesh::Cylinder(0.2f, 0.04f, 14), wood, {0, 0.02f, 0}, {}, t);
  auto mugMat = Material::Create({0.42f, 0.66f, 0.72f, 1});
  GameObject& mug = Prop("Mug", Mesh::Cylinder(0.085f, 0.17f, 12), mugMat, {0.1f, 0.695f, -0.05f}, {}, t);
  Prop("MugHandle", Mesh::Torus(0.055f, 0.016f, 8, 4), mugMat, {0.095f, 0, 0}, {90, 0, 0}, &mug.transform());
  auto tea = Material::Create({0.55f, 0.33f, 0.18f, 1});
  Prop("Tea", Mesh::Cylinder(0.075f, 0.01f, 10), tea, {0, 0.08f, 0}, {}, &mug.transform());
  GameObject& steam = GameObject::Create("Steam");
  steam.transform().SetParent(&mug.transform(), false);
  steam.transform().SetLocalPosition({0, 0.1f, 0});
  auto& ps = steam.AddComponent<ParticleSystem>();
  ps.shape = ParticleShape::Cone;
  ps.shapeAngle = 8;
  ps.shapeRadius = 0.04f;
  ps.rateOverTime = 6;
  ps.startLifetime = {1.8f, 2.6f};
  ps.startSpeed = {0.12f, 0.2f};
  ps.startSize = {0.07f, 0.1f};
  ps.sizeOverLifetime = {0.8f, 3.2f};
  ps.startColor = {1, 1, 1, 0.5f};
  ps.colorOverLifetime = {{0, {1, 1, 1, 0}}, {0.25f, {1, 1, 1, 0.8f}}, {1, {1, 1, 1, 0}}};
  ps.maxParticles = 40;
  ps.randomSeed = 3;

  // A little potted tree in the back left corner.
  GameObject& plant = GameObject::Create("Plant");
  plant.transform().SetPosition({-2.85f, 0, 2.45f});
  Transform* p = &plant.transform();
  keep.push_back(&plant);
  BlobShadow({0, 0, 0}, {0.9f, 0.9f}, p);
  auto pot = Material::Create({0.84f, 0.47f, 0.33f, 1}, LoadTexture("Texture/sandbox/candy_dots"));
  Prop("Pot", Mesh::Cylinder(0.2f, 0.3f, 12), pot, {0, 0.15f, 0}, {}, p);
  auto leaves = Material::Create({0.45f, 0.70f, 0.40f, 1});
  Prop("LeavesLow", Mesh::Cone(0.36f, 0.55f, 10), leaves, {0, 0.55f, 0}, {}, p);
  Prop("LeavesHigh", Mesh::Cone(0.27f, 0.45f, 10), leaves, {0, 0.85f, 0}, {0, 20, 0}, p);
}

void BuildToys(std::vector<GameObject*>& keep) {
  // Beach ball, bobbing and turning on the rug.
  keep.push_back(&BlobShadow({0.95f, 0, -0.35f}, {0.8f, 0.8f}));
  auto ballMat = Material::Create(glm::vec4(1), LoadTexture("Texture/sandbox/beach_ball"));
  GameObject& ball = Prop("BeachBall", Mesh::Sphere(0.3f, 16, 10), ballMat, {0.95f, 0.31f, -0.35f}, {0, 0, 12});
  ball.AddComponent<Spin>().degreesPerSecond = {0, 40, 0};
  ball.AddComponent<Bob>().height = 0.04f;

  // A ring toy lying on the rug, and a soft plush bean watching the room.
  auto ringMat = Material::Create({0.98f, 0.66f, 0.80f, 1}, LoadTexture("Texture/sandbox/candy_dots"));
  ringMat->mainTextureScale = {4, 1};
  keep.push_back(&Prop("RingToy", Mesh::Torus(0.17f, 0.06f, 16, 6), ringMat, {-0.1f, 0.065f, -0.75f}, {0, 0, 0}));
  keep.push_back(&BlobShadow({-0.1f, 0, -0.75f}, {0.55f, 0.55f}));

  GameObject& plush = GameObject::Create("Plush");
  plush.transform().SetPosition({-0.95f, 0, 0.55f});
  plush.transform().SetEulerAngles({0, 20, 0});
  Transform* pl = &plush.transform();
  keep.push_back(&plush);
  BlobShadow({0, 0, 0}, {0.6f, 0.6f}, pl);
  auto fur = Material::Create({0.74f, 0.66f, 0.92f, 1});
  Prop("Body", Mesh::Capsule(0.19f, 0.62f, 12, 3), fur, {0, 0.31f, 0}, {}, pl);
  auto eye = Material::Create({0.16f, 0.12f, 0.14f, 1});
  Prop("EyeLeft", Mesh::Sphere(0.028f, 6, 4), eye, {-0.07f, 0.43f, -0.175f}, {}, pl);
  Prop("EyeRight", Mesh::Sphere(0.028f, 6, 4), eye, {0.07f, 0.43f, -0.175f}, {}, pl);
  auto blush = Material::Create({1.0f, 0.62f, 0.66f, 1});
  Prop("CheekLeft", Mesh::Sphere(0.025f, 5, 3), blush, {-0.12f, 0.38f, -0.16f}, {0, 0, 0}, pl)
      .transform()
      .SetLocalScale({1, 0.6f, 0.5f});
  Prop("CheekRight", Mesh::Sphere(0.025f, 5, 3), blush, {0.12f, 0.38f, -0.16f}, {0, 0, 0}, pl)
      .transform()
      .SetLocalScale({1, 0.6f, 0.5f});
}

void PlacePrefab(const char* path, glm::vec3 position, float yaw, std::vector<GameObject*>& keep) {
  GameObject* o = Assets::InstantiatePrefab(path);
  if (!o) return;  // already logged; the room stays usable without it
  o->transform().SetPosition(position);
  o->transform().SetEulerAngles({0, yaw, 0});
  keep.push_back(o);
}

void BuildPreview() {
  // Far below the room, on the UI layer the main camera leaves out.
  const glm::vec3 stage(0, -40, 0);
  auto texture = CreateRenderTexture(128, 128);
  texture->name = "sandbox preview";
  previewTexture = texture;

  GameObject& cam = GameObject::Create("PreviewCamera");
  cam.SetLayer(kLayerUI);
  cam.transform().SetPosition(stage + glm::vec3(0, 0.55f, -1.6f));
  cam.transform().LookAt(stage + glm::vec3(0, 0.2f, 0));
  auto& c = cam.AddComponent<Camera>();
  c.fieldOfView = 35;
  c.nearClipPlane = 0.1f;
  c.farClipPlane = 10;
  c.clearFlags = CameraClearFlags::SolidColor;
  c.backgroundColor = {0.99f, 0.93f, 0.82f, 1};
  c.cullingMask = 1u << kLayerUI;
  c.targetTexture = texture;
  c.targetInterval = 2;  // a turning preview reads fine at half the frame rate

  GameObject& toy = GameObject::Create("PreviewToy");
  toy.SetLayer(kLayerUI);
  toy.transform().SetPosition(stage + glm::vec3(0, 0.2f, 0));
  toy.AddComponent<Spin>().degreesPerSecond = {0, 50, 0};
  auto gift = Material::Create({0.93f, 0.45f, 0.42f, 1}, LoadTexture("Texture/sandbox/candy_dots"));
  toy.AddComponent<MeshRenderer>(Mesh::RoundedBox({0.5f, 0.45f, 0.5f}, 0.05f, 1), gift);
  auto ribbon = Material::Create({0.98f, 0.85f, 0.45f, 1});
  ribbon->emissionColor = {0.15f, 0.1f, 0.0f};
  for (float yaw : {0.0f, 90.0f}) {
    GameObject& band = Prop("Ribbon", Mesh::Box({0.1f, 0.47f, 0.52f}), ribbon, {0, 0, 0}, {0, yaw, 0}, &toy.transform());
    band.SetLayer(kLayerUI);
  }
  GameObject& bow = Prop("Bow", Mesh::Torus(0.08f, 0.03f, 10, 5), ribbon, {0, 0.26f, 0}, {90, 0, 0}, &toy.transform());
  bow.SetLayer(kLayerUI);
  // The ribbons turn with the box: merged relative to it, they still turn.
  CombineStaticMeshes(toy);
}

}  // namespace

std::shared_ptr<Texture> SandboxPreviewTexture() { return previewTexture.lock(); }

void BuildSandboxRoom() {
  static bool registered = [] {
    // The sandbox's behaviours, available to prefab data like any module's.
    ComponentRegistry::Register("Spin", FieldFactory<Spin>().Vec3("degreesPerSecond", &Spin::degreesPerSecond));
    ComponentRegistry::Register("Bob", FieldFactory<Bob>().Float("height", &Bob::height).Float("period", &Bob::period));
    return true;
  }();
  (void)registered;

  RenderSettings::SetSkyLook(SkyLook::Morning);
  RenderSettings::SetAmbientLight({0.50f, 0.45f, 0.42f});

  GameObject& camera = GameObject::Create("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 2.45f, -5.7f});
  camera.transform().LookAt({0, 0.8f, 0.9f});
  auto& cam = camera.AddComponent<Camera>();
  cam.fieldOfView = 47;
  cam.nearClipPlane = 0.1f;
  cam.farClipPlane = 60;
  cam.cullingMask = ~(1u << kLayerUI);

  GameObject& sun = GameObject::Create("Sun");
  sun.transform().SetEulerAngles({50, -35, 0});
  auto& light = sun.AddComponent<Light>();
  light.type = LightType::Directional;
  light.color = {1.0f, 0.93f, 0.82f};
  light.intensity = 0.62f;

  GameObject& room = BuildRoomShell();
  std::vector<GameObject*> keep;
  BuildFurniture(keep);
  BuildToys(keep);
  PlacePrefab("Prefab/Sandbox/lamp", {2.95f, 0, 0.55f}, 0, keep);
  // Between the rug and the bed, where the sparkles show between the interface panels.
  PlacePrefab("Prefab/Sandbox/glow_mushroom", {1.45f, 0, 1.3f}, 15, keep);
  PlacePrefab("Prefab/Sandbox/toy_blocks", {-2.3f, 0, -0.2f}, -12, keep);
  // Everything that stays put becomes a handful of draws (the ball, which moves, and
  // the particles stay apart).
  for (GameObject* o : keep) o->transform().SetParent(&room.transform(), true);
  // The shadow blobs lie flat on the floor and never overlap: one draw for all of them.
  CombineStaticMeshes(room, /*includeTransparent=*/true);
  BuildPreview();
}
