// The plot models: the sprout, the bud and the ripe flower of each of the five plots.
#include "scenes/farm/farm_plots.h"

#include <string>

#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "scenes/farm/farm_parts.h"
#include "scenes/farm/flower_script.h"

namespace nimlet {

using platform::GameObject;
using platform::Mesh;
using platform::Transform;
using namespace farm_parts;

namespace {

// Builds each plot from simple meshes as three sibling models standing on the same spot: a sprout,
// a bud and a ripe flower. BuildFlowerBox makes the container, runs the three builders for each
// plot and hands the plot objects back through its array. The flower is left inactive while the
// other two stay visible, so a new plot looks unripe. Materials are created per plot, so
// recolouring one plot's material leaves the others alone.
MaterialPtr StemGreen() { return Colour({0.36f, 0.68f, 0.3f, 1}); }
MaterialPtr LeafGreen() { return Colour({0.42f, 0.76f, 0.34f, 1}); }

// The sphere mesh is 1 m across, so the scale is the leaf's size in metres: at size 1.15 a leaf is
// about 0.41 m long. The opposite tilts raise both outer ends.
void Leaves(Transform* parent, float height, float size) {
  auto leaf = LeafGreen();
  auto mesh = Mesh::Sphere(0.5f, 10, 6);
  Part("Leaf", mesh, leaf, parent, {0.17f * size, height, 0}, {0, 0, 28}, glm::vec3(0.36f, 0.07f, 0.17f) * size);
  Part("Leaf", mesh, leaf, parent, {-0.17f * size, height + 0.06f, 0}, {0, 0, -28},
       glm::vec3(0.36f, 0.07f, 0.17f) * size);
}

void Sprout(Transform* plot) {
  GameObject& s = Group("Sprout", plot);
  Part("Stem", Mesh::Cylinder(0.025f, 0.14f, 5), StemGreen(), &s.transform(), {0, 0.07f, 0});
  Leaves(&s.transform(), 0.12f, 0.45f);
}

void Bud(Transform* plot) {
  GameObject& bud = Group("Tsubomi", plot);
  Transform* t = &bud.transform();
  Part("Stem", Mesh::Cylinder(0.055f, 0.86f, 6), StemGreen(), t, {0, 0.43f, 0});
  Leaves(t, 0.3f, 1.15f);
  // Turned upside down so that it opens upward like a cup around the foot of the head.
  Part("Sepal", Mesh::Cone(0.21f, 0.22f, 10), StemGreen(), t, {0, 0.88f, 0}, {180, 0, 0});
  auto head = Colour({1, 0.6f, 0.6f, 1});
  Part("Bud", Mesh::Sphere(0.5f, 14, 10), head, t, {0, 1.12f, 0}, {}, {0.5f, 0.64f, 0.5f});
  // The tip is a part of the bud too, so the growing colour covers it.
  Part("Bud", Mesh::Cone(0.12f, 0.18f, 8), head, t, {0, 1.47f, 0});
}

void Flower(Transform* plot) {
  GameObject& flower = Group("Flower", plot);
  flower.SetTag("Flower");
  Transform* t = &flower.transform();
  Part("Stem", Mesh::Cylinder(0.05f, 1.0f, 6), StemGreen(), t, {0, 0.5f, 0});
  Leaves(t, 0.34f, 1.15f);
  // The head leans back toward the camera that looks down onto the field.
  GameObject& head = Group("Head", t, {0, 1.12f, 0});
  head.transform().SetLocalEulerAngles({30, 0, 0});
  auto petal = Colour({1, 0.6f, 0.3f, 1});
  auto petalMesh = Mesh::Sphere(0.5f, 12, 6);
  // Each pivot turns its petal about the head's centre, so one offset serves all six. A petal
  // spans 0.07 to 0.43 m outward, and the centre, 0.13 m in radius, hides the inner ends.
  for (int k = 0; k < 6; ++k) {
    const float a = 60.0f * static_cast<float>(k);
    GameObject& pivot = Group("PetalPivot", &head.transform());
    pivot.transform().SetLocalEulerAngles({0, 0, a});
    Part("Petal", petalMesh, petal, &pivot.transform(), {0.25f, 0, 0.02f}, {}, {0.36f, 0.22f, 0.08f});
  }
  Part("Centre", Mesh::Sphere(0.5f, 12, 8), Colour({1, 0.88f, 0.35f, 1}), &head.transform(), {0, 0, -0.04f}, {},
       {0.26f, 0.26f, 0.14f});
  // Little seeds on the centre, toward the viewer.
  auto seed = Colour({0.85f, 0.55f, 0.2f, 1});
  for (glm::vec2 d : {glm::vec2{0.04f, 0.03f}, glm::vec2{-0.05f, 0.01f}, glm::vec2{0.0f, -0.05f}})
    Part("Seed", Mesh::Sphere(0.025f, 6, 4), seed, &head.transform(), {d.x, d.y, -0.11f});

  auto& box = flower.AddComponent<platform::BoxCollider>();
  // The box reaches from 0.05 to 1.55 m above the plot, enough to hold the tilted head and its
  // petals.
  box.SetSize({0.95f, 1.5f, 0.8f});
  box.SetCenter({0, 0.8f, 0});
  auto& body = flower.AddComponent<platform::Rigidbody>();
  body.SetUseGravity(false);
  body.SetKinematic(true);
  flower.AddComponent<FlowerSpring>();
  flower.SetActive(false);
}

}  // namespace

GameObject& BuildFlowerBox(std::array<GameObject*, 5>& plots) {
  GameObject& box = GameObject::Create("flowerBox");
  for (int p = 0; p < 5; ++p) {
    GameObject& plot = Group("flower" + std::to_string(p), &box.transform(), kPlotPositions[p]);
    Sprout(&plot.transform());
    Bud(&plot.transform());
    Flower(&plot.transform());
    plots[p] = &plot;
  }
  return box;
}


}  // namespace nimlet
