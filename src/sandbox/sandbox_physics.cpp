// The sandbox's moving things: a stack of five crates from prefab data that stands, a
// ball that gets kicked about, a trigger mat that tints whatever stands in it, and a
// little walker whose state machine (assets/anim/sandbox_walker.json) carries it round
// a circle by root motion, jumps when it steps on the mat, and raises step and landing
// events that a label at the top of the screen counts.
#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "sandbox/sandbox.h"

using namespace platform;

namespace {

// Where things stand on the rug, between the plush and the bed.
const glm::vec3 kStackAt{0.4f, 0, 1.55f};
const glm::vec3 kMatAt{0.68f, 0, 0.55f};
const glm::vec3 kCircleCentre{0.1f, 0, 0.55f};
const glm::vec3 kBallStart{-0.3f, 0.11f, 1.3f};

// ---- behaviours ----

// Counts the walker's animation events on a label.
class EventBoard : public Component {
 public:
  Ref<ui::Text> label;
  int steps = 0;
  int jumps = 0;
  void Show() {
    if (ui::Text* t = label.Get())
      t->text = "あしおと Steps <color=#E0565B>" + std::to_string(steps) + "</color>   ジャンプ Jumps <color=#4E8FD8>" +
                std::to_string(jumps) + "</color>";
  }
};

// Receives the walker's animation events ("Step", "Land") and reports them.
class WalkerEvents : public Component {
 public:
  Ref<EventBoard> board;
  void Awake() override {
    RegisterMethod("Step", [this] {
      if (EventBoard* b = board.Get()) {
        ++b->steps;
        b->Show();
      }
    });
    RegisterMethod("Land", [this] {
      if (EventBoard* b = board.Get()) {
        ++b->jumps;
        b->Show();
      }
    });
  }
};

// Keeps the walker's parameters on a steady right turn: its walk then follows a circle.
class CircleWalker : public Component {
 public:
  float speed = 0.5f;
  float direction = 1;
  void Start() override {
    if (auto* a = gameObject().GetComponent<Animator>()) {
      a->SetFloat("Speed", speed);
      a->SetFloat("Direction", direction);
    }
  }
  void Update() override {
    if (auto* a = gameObject().GetComponent<Animator>()) {
      a->SetFloat("Speed", speed, 0.25f, Time::deltaTime());
      a->SetFloat("Direction", direction, 0.25f, Time::deltaTime());
    }
  }
};

// Tints the meshes of whatever is inside the trigger, and makes walkers jump.
class TintZone : public Component {
 public:
  glm::vec4 tint{0.55f, 1.0f, 0.75f, 1};
  void OnTriggerEnter(GameObject& other) override {
    for (MeshRenderer* r : other.GetComponentsInChildren<MeshRenderer>()) {
      tinted_.push_back({Ref<MeshRenderer>(r), other.handle(), r->material().color});
      r->material().color *= tint;
    }
    if (auto* a = other.GetComponent<Animator>()) a->SetTrigger("Jump");
  }
  void OnTriggerExit(GameObject& other) override {
    ObjectHandle h = other.handle();
    for (auto it = tinted_.begin(); it != tinted_.end();) {
      if (it->owner == h) {
        if (MeshRenderer* r = it->renderer.Get()) r->material().color = it->color;
        it = tinted_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  struct Tinted {
    Ref<MeshRenderer> renderer;
    ObjectHandle owner;
    glm::vec4 color;
  };
  std::vector<Tinted> tinted_;
};

// Kicks its ball every few seconds, to and fro across the mat.
class Kicker : public Component {
 public:
  float every = 3.0f;
  float impulse = 0.4f;  // newton-seconds
  void Update() override {
    timer_ -= Time::deltaTime();
    if (timer_ > 0) return;
    timer_ = every;
    auto* body = gameObject().GetComponent<Rigidbody>();
    if (!body) return;
    glm::vec3 target = toMat_ ? kMatAt : kBallStart;
    toMat_ = !toMat_;
    glm::vec3 d = target - transform().position();
    d.y = 0;
    if (glm::length(d) < 1e-3f) return;
    body->AddForce((glm::normalize(d) + glm::vec3(0, 0.25f, 0)) * impulse, ForceMode::Impulse);
  }

 private:
  float timer_ = 0.3f;
  bool toMat_ = true;
};

// ---- building ----

GameObject& Solid(const std::string& name, glm::vec3 centre, glm::vec3 size, Transform* parent = nullptr) {
  GameObject& o = GameObject::Create(name);
  if (parent) o.transform().SetParent(parent, false);
  o.transform().SetLocalPosition(centre);
  o.AddComponent<BoxCollider>().SetSize(size);
  return o;
}

// Invisible colliders for the room's floor and walls and its furniture, so what moves
// here bumps into what it sees. Furniture is found by name and skipped if absent.
void BuildRoomColliders() {
  GameObject& room = GameObject::Create("RoomColliders");
  Transform* r = &room.transform();
  Solid("Floor", {0, -0.05f, -0.3f}, {7.0f, 0.1f, 6.6f}, r).SetLayer(Layers::NameToLayer("Floor"));
  Solid("WallLeft", {-3.56f, 1.3f, -0.3f}, {0.12f, 2.6f, 6.6f}, r);
  Solid("WallRight", {3.56f, 1.3f, -0.3f}, {0.12f, 2.6f, 6.6f}, r);
  Solid("WallBack", {0, 1.3f, 3.06f}, {7.2f, 2.6f, 0.12f}, r);
  Solid("WallFront", {0, 1.3f, -3.66f}, {7.2f, 2.6f, 0.12f}, r);  // the open side
  if (GameObject* bed = GameObject::Find("Bed")) {
    auto& c = bed->AddComponent<BoxCollider>();
    c.SetSize({1.6f, 0.3f, 1.1f});
    c.SetCenter({0, 0.15f, 0});
  }
  if (GameObject* table = GameObject::Find("Table")) {
    auto& c = table->AddComponent<CapsuleCollider>();
    c.SetRadius(0.1f);
    c.SetHeight(0.6f);
    c.SetCenter({0, 0.3f, 0});
  }
  if (GameObject* plush = GameObject::Find("Plush")) {
    auto& c = plush->AddComponent<CapsuleCollider>();
    c.SetRadius(0.19f);
    c.SetHeight(0.62f);
    c.SetCenter({0, 0.31f, 0});
  }
  // The beach ball bobs by code; as a static collider it follows its transform.
  if (GameObject* beach = GameObject::Find("BeachBall")) beach->AddComponent<SphereCollider>().SetRadius(0.3f);
}

void BuildStack() {
  const glm::vec4 colors[] = {
      {1.0f, 0.93f, 0.85f, 1}, {0.86f, 0.93f, 1.0f, 1}, {1.0f, 0.88f, 0.88f, 1}, {0.9f, 1.0f, 0.88f, 1}, {1.0f, 0.97f, 0.8f, 1}};
  for (int i = 0; i < 5; ++i) {
    glm::vec3 at = kStackAt + glm::vec3(0, 0.24f * (i + 0.5f), 0);
    GameObject* crate = Assets::InstantiatePrefab("Prefab/Sandbox/physics_crate");
    if (!crate) {
      // The prefab is missing or broken (already logged): the same crate in code.
      crate = &GameObject::Create("Crate");
      crate->AddComponent<MeshRenderer>(Mesh::RoundedBox(glm::vec3(0.24f), 0.025f, 1), Material::Create(colors[i]));
      crate->AddComponent<BoxCollider>().SetSize(glm::vec3(0.24f));
      crate->AddComponent<Rigidbody>().SetMass(0.4f);
    }
    crate->SetName("Crate" + std::to_string(i + 1));
    crate->transform().SetPosition(at);
    crate->transform().SetEulerAngles({0, 8.0f * (i % 3) - 8, 0});
    if (auto* r = crate->GetComponent<MeshRenderer>()) r->material().color = colors[i];
  }
}

void BuildBall() {
  GameObject& ball = GameObject::Create("KickBall");
  ball.transform().SetPosition(kBallStart);
  auto mat = Material::Create({0.98f, 0.55f, 0.45f, 1}, LoadTexture("Texture/sandbox/candy_dots"));
  mat->mainTextureScale = {3, 2};
  ball.AddComponent<MeshRenderer>(Mesh::Sphere(0.11f, 16, 10), mat);
  auto& collider = ball.AddComponent<SphereCollider>();
  collider.SetRadius(0.11f);
  collider.SetBounciness(0.35f);
  auto& body = ball.AddComponent<Rigidbody>();
  body.SetMass(0.25f);
  body.SetDrag(1.2f);  // rolls about a metre and a half per kick
  body.SetAngularDrag(0.8f);
  ball.AddComponent<Kicker>();
}

void BuildMat() {
  GameObject& zone = GameObject::Create("TintZone");
  zone.transform().SetPosition(kMatAt);
  auto& trigger = zone.AddComponent<BoxCollider>();
  trigger.SetTrigger(true);
  trigger.SetSize({0.6f, 0.5f, 0.6f});
  trigger.SetCenter({0, 0.25f, 0});
  zone.AddComponent<TintZone>();
  auto mat = Material::Create({0.45f, 0.95f, 0.72f, 0.55f});
  mat->blend = BlendMode::AlphaBlend;
  mat->unlit = true;
  mat->renderQueue = 1;
  GameObject& look = GameObject::Create("Mat");
  look.transform().SetParent(&zone.transform(), false);
  look.transform().SetLocalPosition({0, 0.04f, 0});  // over the rug
  look.transform().SetLocalEulerAngles({90, 0, 0});
  look.AddComponent<MeshRenderer>(Mesh::Quad({0.6f, 0.6f}), mat);
  auto glow = Material::Create({0.55f, 1.0f, 0.8f, 0.2f});
  glow->blend = BlendMode::AlphaBlend;
  glow->unlit = true;
  GameObject& volume = GameObject::Create("MatVolume");
  volume.transform().SetParent(&zone.transform(), false);
  volume.transform().SetLocalPosition({0, 0.25f, 0});
  volume.AddComponent<MeshRenderer>(Mesh::Box({0.6f, 0.5f, 0.6f}), glow);
}

GameObject& Part(const std::string& name, Transform& parent, glm::vec3 at, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetParent(&parent, false);
  o.transform().SetLocalPosition(at);
  if (mesh) o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

void BuildWalker(EventBoard* board) {
  auto controller = AnimatorController::Load("Anim/sandbox_walker");
  if (!controller) return;  // Load logged why; the sandbox goes on without the walker
  // The circle's radius is speed over turn rate: 0.6 m/s at 60 degrees a second.
  const float radius = 0.6f / glm::radians(60.0f);
  GameObject& walker = GameObject::Create("Walker");
  walker.SetLayer(Layers::NameToLayer("Nimlet"));
  walker.transform().SetPosition(kCircleCentre - glm::vec3(radius, 0, 0));  // facing +z, turning right
  // The skeleton the clips pose: metarig/hips/spine/neck/head.
  auto body = Material::Create({1.0f, 0.86f, 0.42f, 1});
  auto dark = Material::Create({0.18f, 0.13f, 0.1f, 1});
  auto beak = Material::Create({0.98f, 0.56f, 0.28f, 1});
  Transform& metarig = Part("metarig", walker.transform(), {0, 0, 0}, nullptr, nullptr).transform();
  Transform& hips = Part("hips", metarig, {0, 0.18f, 0}, Mesh::Capsule(0.16f, 0.36f, 14, 4), body).transform();
  Transform& spine = Part("spine", hips, {0, 0.1f, 0}, nullptr, nullptr).transform();
  Transform& neck = Part("neck", spine, {0, 0.06f, 0}, nullptr, nullptr).transform();
  Transform& head = Part("head", neck, {0, 0.1f, 0}, Mesh::Sphere(0.13f, 14, 9), body).transform();
  Part("EyeLeft", head, {-0.05f, 0.03f, 0.115f}, Mesh::Sphere(0.02f, 8, 6), dark);
  Part("EyeRight", head, {0.05f, 0.03f, 0.115f}, Mesh::Sphere(0.02f, 8, 6), dark);
  GameObject& b = Part("Beak", head, {0, -0.01f, 0.13f}, Mesh::Cone(0.035f, 0.07f, 12), beak);
  b.transform().SetLocalEulerAngles({90, 0, 0});
  Part("FootLeft", metarig, {-0.07f, 0.02f, 0.03f}, Mesh::Sphere(0.045f, 10, 6), beak);
  Part("FootRight", metarig, {0.07f, 0.02f, 0.03f}, Mesh::Sphere(0.045f, 10, 6), beak);

  auto& cc = walker.AddComponent<CharacterController>();
  cc.SetRadius(0.17f);
  cc.SetHeight(0.6f);
  cc.SetCenter({0, 0.31f, 0});
  cc.SetStepOffset(0.1f);
  auto& animator = walker.AddComponent<Animator>();
  animator.SetController(controller);
  walker.AddComponent<CircleWalker>();
  walker.AddComponent<WalkerEvents>().board = board;
}

EventBoard* BuildBoard() {
  GameObject& canvas = ui::CreateCanvas("PhysicsCanvas", 1);
  GameObject& panel = ui::CreateUiObject("Panel_Events", &canvas.transform());
  auto* rt = panel.GetComponent<ui::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0};
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {430, 56};
  rt->SetAnchoredPosition({0, 16});
  auto& image = panel.AddComponent<ui::Image>(
      ui::PanelSprite({.radius = 22, .borderWidth = 3, .borderColor = {0.55f, 0.40f, 0.28f, 1}}),
      glm::vec4(1.0f, 0.97f, 0.90f, 0.94f));
  image.type = ui::ImageType::Sliced;
  image.raycastTarget = false;
  GameObject& text = ui::CreateUiObject("eventCountText", &panel.transform());
  text.GetComponent<ui::RectTransform>()->Stretch();
  auto& label = text.AddComponent<ui::Text>("", 24, glm::vec4(0.25f, 0.18f, 0.12f, 1));
  label.alignment = ui::TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  auto& board = panel.AddComponent<EventBoard>();
  board.label = &label;
  board.Show();
  return &board;
}

}  // namespace

void BuildSandboxPhysics() {
  // The walker needs the animators' frame hook; a program that has not installed it
  // yet gets it here (Install is idempotent, so one that has keeps exactly one).
  Animator::Install();
  BuildRoomColliders();
  BuildStack();
  BuildBall();
  BuildMat();
  BuildWalker(BuildBoard());
}
