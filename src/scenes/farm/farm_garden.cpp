// The farm's scenery, made of the engine's primitives.
#include "scenes/farm/farm_garden.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/time.h"
#include "platform/render/render.h"
#include "scenes/farm/farm_parts.h"
#include "scenes/farm/farm_plots.h"
#include "services/weather_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Mesh;
using platform::Transform;
using namespace farm_parts;

namespace {

// The fenced field: the beds sit inside, the trees outside.
constexpr float kFenceLeft = -8.5f, kFenceRight = 8.5f, kFenceBack = 5.5f, kFenceFront = -3.6f;

// Keeps the garden's sun with the clock: warm by day, orange at dusk, pale blue at night.
class GardenSun : public platform::Component {
 public:
  void Update() override {
    auto* light = gameObject().GetComponent<platform::Light>();
    WeatherManager* w = WeatherManager::InstanceIfAny();
    if (!light) return;
    const int now = w ? w->now : 720;
    if (now >= WeatherManager::morning && now < WeatherManager::sunset) {
      light->color = {1.0f, 0.96f, 0.86f};
      light->intensity = 0.4f;
    } else if (now >= WeatherManager::sunset && now < WeatherManager::night) {
      light->color = {1.0f, 0.74f, 0.48f};
      light->intensity = 0.45f;
    } else {
      light->color = {0.62f, 0.72f, 1.0f};
      light->intensity = 0.3f;
    }
    if (w) gameObject().transform().SetEulerAngles(WeatherManager::SunRotationAt(now));
  }
};

void Ground(Transform* root) {
  // Under the midday ambient and the sun together, full-bright grass washes out to lime.
  Part("Grass", Mesh::Plane({90, 90}, 6), Textured("Texture/farm/grass", {22, 22}, {0.8f, 0.8f, 0.8f, 1}), root,
       {0, 0, 12});
  // Rolling hills all round, far enough to frame the field at any turn of the camera.
  auto hill = Colour({0.52f, 0.76f, 0.42f, 1});
  auto farHill = Colour({0.62f, 0.8f, 0.55f, 1});
  const glm::vec4 hills[] = {{-22, 34, 26, 7}, {6, 40, 30, 9}, {30, 32, 22, 6}, {-40, 18, 20, 6},
                             {42, 12, 18, 5}, {-34, -18, 20, 5}, {34, -22, 20, 6}};
  int i = 0;
  for (const glm::vec4& h : hills) {
    Part("Hill" + std::to_string(i), Mesh::Sphere(0.5f, 20, 10), i % 2 ? hill : farHill, root, {h.x, 0, h.y}, {},
         {h.z, h.w, h.z * 0.6f});
    ++i;
  }
}

void Fence(Transform* root) {
  GameObject& fence = Group("Fence", root);
  Transform* f = &fence.transform();
  auto wood = Textured("Texture/farm/fence_wood", {1, 1});
  auto picketMesh = Mesh::Box({0.16f, 0.7f, 0.06f});
  auto tipMesh = Mesh::Cone(0.115f, 0.14f, 4);
  auto railMesh = Mesh::Box({1, 0.08f, 0.05f});
  auto run = [&](glm::vec3 from, glm::vec3 to, bool gate) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    const float yaw = glm::degrees(std::atan2(d.x, d.z)) - 90;
    const int n = static_cast<int>(len / 0.34f);
    for (int k = 0; k <= n; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(n);
      const glm::vec3 p = from + d * t;
      if (gate && std::abs(p.x) < 1.1f) continue;  // the way in, where the path starts
      Part("Picket", picketMesh, wood, f, p + glm::vec3(0, 0.35f, 0), {0, yaw, 0});
      Part("PicketTip", tipMesh, wood, f, p + glm::vec3(0, 0.77f, 0), {0, yaw + 45, 0});
    }
    for (float h : {0.2f, 0.52f}) {
      if (gate) {
        // Two rails either side of the gate.
        const float half = (len / 2 - 1.1f);
        for (float side : {-1.0f, 1.0f})
          Part("Rail", railMesh, wood, f, {side * (1.1f + half / 2), h, from.z + 0.05f}, {0, yaw, 0},
               {half, 1, 1});
      } else {
        Part("Rail", railMesh, wood, f, (from + to) / 2.0f + glm::vec3(0, h, 0), {0, yaw, 0}, {len, 1, 1});
      }
    }
  };
  run({kFenceLeft, 0, kFenceBack}, {kFenceRight, 0, kFenceBack}, false);
  run({kFenceLeft, 0, kFenceFront}, {kFenceLeft, 0, kFenceBack}, false);
  run({kFenceRight, 0, kFenceFront}, {kFenceRight, 0, kFenceBack}, false);
  run({kFenceLeft, 0, kFenceFront}, {kFenceRight, 0, kFenceFront}, true);
}

void Tree(Transform* root, glm::vec3 at, float size, int look) {
  GameObject& tree = Group("Tree", root, at);
  Transform* t = &tree.transform();
  auto bark = Colour({0.55f, 0.37f, 0.22f, 1});
  const glm::vec4 leaves[] = {{0.36f, 0.66f, 0.3f, 1}, {0.44f, 0.72f, 0.34f, 1}, {0.3f, 0.6f, 0.32f, 1}};
  auto leaf = Colour(leaves[look % 3]);
  auto leafLight = Colour(leaves[(look + 1) % 3]);
  Part("Trunk", Mesh::Cylinder(0.18f * size, 1.6f * size, 8), bark, t, {0, 0.8f * size, 0});
  Part("Crown", Mesh::Sphere(0.5f, 14, 9), leaf, t, {0, 2.1f * size, 0}, {}, glm::vec3(2.0f * size));
  Part("Crown", Mesh::Sphere(0.5f, 12, 8), leafLight, t, {0.55f * size, 1.75f * size, -0.3f * size}, {},
       glm::vec3(1.3f * size));
  Part("Crown", Mesh::Sphere(0.5f, 12, 8), leafLight, t, {-0.6f * size, 1.8f * size, -0.2f * size}, {},
       glm::vec3(1.2f * size));
  if (look % 2 == 0) {
    // A few fruit, so the trees belong to a farm.
    auto fruit = Colour({0.95f, 0.35f, 0.3f, 1});
    for (glm::vec3 f : {glm::vec3{0.5f, 2.3f, -0.85f}, glm::vec3{-0.4f, 1.9f, -0.95f}, glm::vec3{0.1f, 2.7f, -0.8f}})
      Part("Fruit", Mesh::Sphere(0.09f * size, 8, 6), fruit, t, f * size);
  }
}

void Bush(Transform* root, glm::vec3 at, float size) {
  GameObject& bush = Group("Bush", root, at);
  auto green = Colour({0.4f, 0.68f, 0.34f, 1});
  auto blossom = Colour({1.0f, 0.82f, 0.9f, 1});
  Part("Leaves", Mesh::Sphere(0.5f, 12, 8), green, &bush.transform(), {0, 0.3f * size, 0}, {},
       {1.4f * size, 0.9f * size, 1.0f * size});
  Part("Leaves", Mesh::Sphere(0.5f, 10, 7), green, &bush.transform(), {0.55f * size, 0.22f * size, 0}, {},
       glm::vec3(0.75f * size));
  for (glm::vec3 b : {glm::vec3{-0.3f, 0.65f, -0.35f}, glm::vec3{0.25f, 0.6f, -0.42f}, glm::vec3{0.6f, 0.45f, -0.3f}})
    Part("Blossom", Mesh::Sphere(0.07f, 6, 4), blossom, &bush.transform(), b * size);
}

void Path(Transform* root) {
  auto stone = Textured("Texture/farm/path_stone", {1, 1}, {0.88f, 0.88f, 0.88f, 1});
  auto mesh = Mesh::Cylinder(0.5f, 0.08f, 12);
  const glm::vec3 stones[] = {{0.1f, 0, -3.2f}, {-0.25f, 0, -2.4f}, {0.2f, 0, -1.6f}, {-0.15f, 0, -0.8f},
                              {0.1f, 0, 0.0f},  {-0.1f, 0, 0.9f},   {0.05f, 0, 1.75f}, {-1.3f, 0, 1.5f},
                              {1.3f, 0, 1.5f},  {-3.8f, 0, 0.9f},   {3.8f, 0, 0.9f}};
  int i = 0;
  for (glm::vec3 s : stones)
    Part("Stone", mesh, stone, root, s + glm::vec3(0, 0.03f, 0), {0, 30.0f * i++, 0}, {0.9f, 1, 0.7f});
}

void WildFlowers(Transform* root) {
  // Little flowers dotted over the grass outside the beds.
  const glm::vec4 colours[] = {{1, 0.95f, 0.5f, 1}, {1, 0.7f, 0.8f, 1}, {0.75f, 0.8f, 1, 1}, {1, 1, 1, 1}};
  auto stem = Colour({0.35f, 0.62f, 0.3f, 1});
  auto stemMesh = Mesh::Cylinder(0.02f, 0.24f, 4);
  auto headMesh = Mesh::Sphere(0.07f, 6, 4);
  const glm::vec2 spots[] = {{-7.4f, 4.6f}, {-6.6f, -2.5f}, {7.2f, 3.9f}, {6.4f, -2.8f}, {-3.6f, 4.5f}, {3.2f, 4.7f},
                             {-1.6f, -2.9f}, {2.0f, -2.4f}, {7.6f, 1.0f}, {-7.8f, 1.3f}, {-4.4f, -1.8f}, {4.6f, -1.6f},
                             {0.9f, 4.8f},  {-2.2f, 3.9f}, {-10.5f, 2.0f}, {10.8f, -1.0f}, {-9.6f, -4.6f}, {9.4f, 6.5f}};
  int i = 0;
  for (glm::vec2 s : spots) {
    GameObject& f = Group("WildFlower", root, {s.x, 0, s.y});
    Part("Stem", stemMesh, stem, &f.transform(), {0, 0.12f, 0});
    Part("Head", headMesh, Colour(colours[i++ % 4]), &f.transform(), {0, 0.26f, 0});
  }
}

void Clouds(Transform* root) {
  auto cloud = Colour({1, 1, 1, 1});
  cloud->emissionColor = {0.35f, 0.35f, 0.38f};
  auto mesh = Mesh::Sphere(0.5f, 12, 8);
  const glm::vec4 clouds[] = {{-18, 15, 46, 1.0f}, {6, 18, 52, 1.3f}, {26, 14, 44, 0.9f}, {-36, 12, 30, 0.8f}};
  for (const glm::vec4& c : clouds) {
    GameObject& g = Group("Cloud", root, {c.x, c.y, c.z});
    const float s = c.w;
    Part("Puff", mesh, cloud, &g.transform(), {0, 0, 0}, {}, glm::vec3(6, 3, 3) * s);
    Part("Puff", mesh, cloud, &g.transform(), {-2.6f * s, -0.4f * s, 0.3f}, {}, glm::vec3(4, 2.4f, 2.6f) * s);
    Part("Puff", mesh, cloud, &g.transform(), {2.8f * s, -0.3f * s, 0.2f}, {}, glm::vec3(4.4f, 2.6f, 2.8f) * s);
  }
}

void WateringCan(Transform* root, glm::vec3 at, float yaw) {
  GameObject& can = Group("WateringCan", root, at);
  can.transform().SetLocalEulerAngles({0, yaw, 0});
  Transform* t = &can.transform();
  auto tin = Colour({0.45f, 0.7f, 0.88f, 1});
  Part("Body", Mesh::Cylinder(0.22f, 0.36f, 14), tin, t, {0, 0.18f, 0});
  Part("Spout", Mesh::Cylinder(0.035f, 0.42f, 6), tin, t, {0.3f, 0.3f, 0}, {0, 0, -55});
  Part("Rose", Mesh::Cone(0.07f, 0.08f, 8), tin, t, {0.48f, 0.43f, 0}, {0, 0, -55});
  Part("Handle", Mesh::Torus(0.14f, 0.025f, 14, 6), tin, t, {-0.08f, 0.42f, 0}, {90, 0, 0});
}

void SignPost(Transform* root, glm::vec3 at) {
  GameObject& sign = Group("SignPost", root, at);
  Transform* t = &sign.transform();
  auto wood = Textured("Texture/farm/fence_wood", {1, 1}, {0.86f, 0.66f, 0.45f, 1});
  Part("Post", Mesh::Box({0.1f, 1.0f, 0.1f}), wood, t, {0, 0.5f, 0});
  Part("Board", Mesh::RoundedBox({0.9f, 0.42f, 0.07f}, 0.05f, 2), wood, t, {0, 0.95f, -0.06f}, {0, 0, -4});
  // A painted flower on the board, the farm's mark.
  auto paint = Colour({0.95f, 0.45f, 0.5f, 1});
  for (int k = 0; k < 5; ++k) {
    const float a = glm::radians(72.0f * static_cast<float>(k));
    Part("Paint", Mesh::Sphere(0.06f, 6, 4), paint, t, {0.11f * std::cos(a), 0.95f + 0.11f * std::sin(a), -0.1f}, {},
         {1, 1, 0.3f});
  }
  Part("Paint", Mesh::Sphere(0.05f, 6, 4), Colour({1, 0.88f, 0.35f, 1}), t, {0, 0.95f, -0.11f}, {}, {1, 1, 0.3f});
}

void Bed(Transform* root, glm::vec3 at, int no) {
  GameObject& bed = Group("Bed" + std::to_string(no), root, {at.x, 0, at.z});
  Transform* b = &bed.transform();
  auto soil = Textured("Texture/farm/soil", {1.5f, 1.5f});
  auto frame = Textured("Texture/farm/fence_wood", {1, 1}, {0.86f, 0.66f, 0.45f, 1});
  Part("Soil", Mesh::RoundedBox({1.9f, 0.3f, 1.9f}, 0.12f, 3), soil, b, {0, 0.14f, 0});
  auto plank = Mesh::Box({2.2f, 0.24f, 0.14f});
  for (int side = 0; side < 4; ++side) {
    const float yaw = 90.0f * static_cast<float>(side);
    const glm::vec3 out = glm::vec3(std::sin(glm::radians(yaw)), 0, std::cos(glm::radians(yaw))) * 1.03f;
    Part("Plank", plank, frame, b, out + glm::vec3(0, 0.17f, 0), {0, yaw, 0});
  }
  // Pebbles on the soil.
  auto pebble = Colour({0.62f, 0.5f, 0.4f, 1});
  Part("Pebble", Mesh::Sphere(0.07f, 6, 4), pebble, b, {0.6f, 0.31f, -0.55f}, {}, {1.2f, 0.6f, 1});
  Part("Pebble", Mesh::Sphere(0.06f, 6, 4), pebble, b, {-0.55f, 0.31f, 0.5f}, {}, {1, 0.6f, 1.3f});
}

// Flutters over the field along a slow loop, beating its wings.
class Butterfly : public platform::Component {
 public:
  glm::vec3 centre{0};
  glm::vec2 reach{4, 2};
  float speed = 0.35f, phase = 0;
  void Update() override {
    time_ += platform::Time::deltaTime();
    const float t = time_ * speed + phase;
    const glm::vec3 p = centre + glm::vec3(reach.x * std::sin(t), 0.25f * std::sin(t * 3.1f), reach.y * std::sin(t * 2));
    const glm::vec3 ahead = centre + glm::vec3(reach.x * std::sin(t + 0.05f), 0, reach.y * std::sin((t + 0.05f) * 2));
    transform().SetLocalPosition(p);
    const glm::vec3 d = ahead - p;
    transform().SetLocalEulerAngles({0, glm::degrees(std::atan2(d.x, d.z)), 0});
    const float flap = 55 * std::sin(time_ * 18);
    if (Transform* l = transform().Find("WingL")) l->SetLocalEulerAngles({0, 0, flap});
    if (Transform* r = transform().Find("WingR")) r->SetLocalEulerAngles({0, 0, -flap});
  }

 private:
  float time_ = 0;
};

void Butterflies() {
  GameObject& flock = GameObject::Create("Butterflies");
  const glm::vec4 colours[] = {{1, 0.85f, 0.3f, 1}, {0.65f, 0.75f, 1, 1}};
  const glm::vec3 centres[] = {{-2.5f, 1.6f, 1.2f}, {2.8f, 1.9f, 0.6f}};
  auto wing = Mesh::Sphere(0.5f, 8, 5);
  for (int i = 0; i < 2; ++i) {
    GameObject& b = Group("Butterfly", &flock.transform());
    auto m = Colour(colours[i]);
    m->twoSided = true;
    for (const char* side : {"WingL", "WingR"}) {
      GameObject& hinge = Group(side, &b.transform());
      const float x = side[4] == 'L' ? -0.21f : 0.21f;
      Part("Wing", wing, m, &hinge.transform(), {x, 0, 0.03f}, {}, {0.42f, 0.03f, 0.34f});
      Part("Wing", wing, m, &hinge.transform(), {x * 0.8f, 0, -0.2f}, {}, {0.3f, 0.03f, 0.22f});
    }
    Part("Body", Mesh::Capsule(0.045f, 0.34f, 6, 2), Colour({0.3f, 0.22f, 0.18f, 1}), &b.transform(), {0, 0, 0},
         {90, 0, 0});
    auto& fly = b.AddComponent<Butterfly>();
    fly.centre = centres[i];
    fly.reach = i == 0 ? glm::vec2(3, 1.4f) : glm::vec2(2.4f, 1.8f);
    fly.speed = i == 0 ? 0.32f : 0.41f;
    fly.phase = 1.7f * static_cast<float>(i);
  }
}

}  // namespace

void BuildGarden() {
  GameObject& garden = GameObject::Create("Garden");
  Transform* root = &garden.transform();
  Ground(root);
  Fence(root);
  Path(root);
  WildFlowers(root);
  for (int p = 0; p < 5; ++p) Bed(root, kPlotPositions[p], p);
  const glm::vec4 trees[] = {{-11, 8, 1.3f, 0}, {-6.5f, 8.6f, 1.1f, 1}, {-1.5f, 9.4f, 1.4f, 2}, {4.5f, 8.4f, 1.2f, 3},
                             {10.5f, 7.5f, 1.35f, 4}, {-12.5f, 1.5f, 1.2f, 5}, {12.5f, 2.0f, 1.15f, 6},
                             {-12, -5, 1.0f, 7}, {12.5f, -5.5f, 1.1f, 8}};
  for (const glm::vec4& t : trees) Tree(root, {t.x, 0, t.y}, t.z, static_cast<int>(t.w));
  const glm::vec3 bushes[] = {{-7.6f, 0, 6.3f}, {-3.2f, 0, 6.4f}, {1.8f, 0, 6.3f}, {6.8f, 0, 6.2f},
                              {-9.4f, 0, -1.5f}, {9.3f, 0, 0.5f}, {-2.0f, 0, -4.4f}, {2.2f, 0, -4.5f}};
  int i = 0;
  for (glm::vec3 b : bushes) Bush(root, b, 0.9f + 0.15f * static_cast<float>(i++ % 3));
  Clouds(root);
  WateringCan(root, {6.6f, 0, -1.4f}, 200);
  SignPost(root, {-1.7f, 0, -4.1f});
  // Nothing of the scenery moves: a handful of draws instead of hundreds.
  platform::CombineStaticMeshes(garden, true);

  GameObject& sun = GameObject::Create("sunLight");
  sun.transform().SetEulerAngles({50, -30, 0});
  auto& light = sun.AddComponent<platform::Light>();
  light.type = platform::LightType::Directional;
  sun.AddComponent<GardenSun>();
  Butterflies();
}

}  // namespace nimlet
