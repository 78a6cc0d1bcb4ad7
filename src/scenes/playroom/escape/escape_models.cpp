// The escape game's templates: the coins, the five-coin piece, the drink, the steering
// pointer and the runner's sweat. The runner and the chasers wear the room's nimlet body.
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "scenes/playroom/escape/escape_actors.h"
#include "scenes/playroom/escape/escape_game.h"
#include "scenes/playroom/room_script.h"

namespace nimlet {

using platform::GameObject;
using platform::Material;
using platform::Mesh;
using platform::MeshRenderer;

namespace {

constexpr float kCoinHeight = 0.1f;  // of the coin's centre above the floor

GameObject& Template(const std::string& name) {
  GameObject& o = GameObject::Create(name);
  o.SetActive(false);
  return o;
}

GameObject& Part(const std::string& name, GameObject& parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m,
                 glm::vec3 pos, glm::vec3 euler = glm::vec3(0)) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetParent(&parent.transform(), false);
  o.transform().SetLocalPosition(pos);
  o.transform().SetLocalEulerAngles(euler);
  o.AddComponent<MeshRenderer>(std::move(mesh), std::move(m));
  return o;
}

std::shared_ptr<Material> Shiny(glm::vec4 color, float glow) {
  auto m = Material::Create(color);
  m->emissionColor = glm::vec3(color) * glow;
  return m;
}

void Trigger(GameObject& o, float radius, glm::vec3 centre = glm::vec3(0)) {
  auto& c = o.AddComponent<platform::SphereCollider>();
  c.SetRadius(radius);
  c.SetCenter(centre);
  c.SetTrigger(true);
}

// A coin standing on its edge: its face lies across the template's local y, which the
// coin's (90, 0, r) turn lays level, so the spin about local z turns it about the vertical.
GameObject& Coin(const std::string& name, int value, float radius, glm::vec4 color) {
  GameObject& coin = Template(name);
  coin.SetTag("Coin");
  coin.SetLayer(platform::Layers::NameToLayer("Coin"));
  // Its root stands 0.2 up; the coin itself hangs lower (local z is down once it is
  // turned), level with a runner's face.
  const glm::vec3 centre(0, 0, 0.2f - kCoinHeight);
  Trigger(coin, radius + 0.05f, centre);
  coin.AddComponent<CoinScript>().value = value;
  GameObject& face = Part("Face", coin, Mesh::Cylinder(radius, radius * 0.25f, 24), Shiny(color, 0.35f), centre);
  Part("Rim", face, Mesh::Torus(radius * 0.78f, radius * 0.08f, 24, 6), Shiny(glm::vec4(glm::vec3(color) * 0.8f, 1), 0.2f),
       glm::vec3(0))
      .transform()
      .SetLocalScale({1, 2.6f, 1});
  return coin;
}

GameObject& Drink() {
  GameObject& d = Template("drink_model");
  d.SetTag("Drink");
  d.SetLayer(platform::Layers::NameToLayer("Coin"));
  Trigger(d, 0.12f, {0, 0.08f, 0});
  d.AddComponent<drinkScropt>();
  auto glass = Material::Create({0.45f, 0.85f, 1.0f, 0.85f});
  glass->blend = platform::BlendMode::AlphaBlend;
  glass->emissionColor = {0.1f, 0.3f, 0.35f};
  Part("Bottle", d, Mesh::Capsule(0.04f, 0.14f, 16, 3), glass, {0, 0.07f, 0});
  Part("Label", d, Mesh::Cylinder(0.042f, 0.04f, 16), Shiny({1.0f, 0.95f, 0.4f, 1}, 0.3f), {0, 0.065f, 0});
  Part("Cap", d, Mesh::Cylinder(0.022f, 0.03f, 12), Shiny({0.95f, 0.3f, 0.3f, 1}, 0.3f), {0, 0.152f, 0});
  return d;
}

// Hangs from its point 1 m above the floor: a ring on the floor and an arrow above it.
GameObject& Pointer() {
  GameObject& p = Template("pointer");
  auto mat = Shiny({1.0f, 0.55f, 0.3f, 1}, 0.6f);
  Part("Ring", p, Mesh::Torus(0.1f, 0.014f, 28, 6), mat, {0, -0.99f, 0});
  Part("Arrow", p, Mesh::Cone(0.03f, 0.07f, 14), mat, {0, -0.9f, 0}, {180, 0, 0});
  return p;
}

}  // namespace

GameObject* EscapeGame::MakeSweat(GameObject& body) {
  GameObject& o = GameObject::Create("sweatParticle");
  o.transform().SetParent(&body.transform(), false);
  o.transform().SetLocalPosition({0, 0.95f, 0});
  o.transform().SetLocalEulerAngles({-90, 0, 0});  // the cone points up
  auto& ps = o.AddComponent<platform::ParticleSystem>();
  ps.rateOverTime = 14;
  ps.startLifetime = {0.4f, 0.7f};
  ps.startSpeed = {0.3f, 0.5f};
  ps.startSize = {0.03f, 0.05f};
  ps.startColor = {0.7f, 0.9f, 1.0f, 0.95f};
  ps.gravityModifier = 0.35f;
  ps.shapeAngle = 45;
  ps.shapeRadius = 0.05f;
  ps.maxParticles = 30;
  return &o;
}

void EscapeGame::BuildTemplates() {
  if (RoomScript* room = RoomScript::InstanceIfAny()) hunterModel = escaperModel = room->freewalk_model;
  coinBox = GameObject::Create("coinBox").handle();
  coin_model = Coin("coin_model", 1, 0.065f, {1.0f, 0.82f, 0.25f, 1}).handle();
  coin5_model = Coin("coin5_model", 5, 0.095f, {1.0f, 0.55f, 0.35f, 1}).handle();
  drink_model = Drink().handle();
  pointer = Pointer().handle();
}

}  // namespace nimlet
