// The furniture piece's own component: carried state, overlap and warning look.
#include "services/interior_info.h"

#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace nimlet {

std::shared_ptr<platform::Material> InteriorInfo::OutOfAreaMaterial() {
  static std::shared_ptr<platform::Material> mat = [] {
    auto m = platform::Material::Create(glm::vec4(1.0f, 0.25f, 0.2f, 0.6f));
    m->name = "outOfAreaMat";
    m->blend = platform::BlendMode::AlphaBlend;
    m->emissionColor = {0.35f, 0.05f, 0.0f};
    return m;
  }();
  return mat;
}

void InteriorInfo::Start() {
  TakeOriginalMaterials();
  HoldStill();
}

// Before the first physics step: a placed piece stands where it was put; the nimlet
// walks round it and never pushes it.
void InteriorInfo::FixedUpdate() { HoldStill(); }

void InteriorInfo::HoldStill() {
  if (isPick || bodyReady_) return;
  bodyReady_ = true;
  if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) body->SetKinematic(true);
}

void InteriorInfo::TakeOriginalMaterials() {
  if (materialsTaken_) return;
  materialsTaken_ = true;
  for (platform::MeshRenderer* r : gameObject().GetComponentsInChildren<platform::MeshRenderer>(true))
    originalMat.push_back({platform::Ref<platform::MeshRenderer>(r), r->sharedMaterial});
}

void InteriorInfo::ShowWarning(bool on) {
  if (on == warning_) return;
  TakeOriginalMaterials();
  warning_ = on;
  for (Look& look : originalMat)
    if (platform::MeshRenderer* r = look.renderer.Get()) r->sharedMaterial = on ? OutOfAreaMaterial() : look.material;
}

void InteriorInfo::Update() {
  if (!isPick) return;
  auto* body = gameObject().GetComponent<platform::Rigidbody>();
  if (!body) return;
  if (!bodyReady_) {
    bodyReady_ = true;
    body->SetKinematic(false);
    body->SetConstraints(platform::kConstraintsNone);
  }
  // A lifted loose piece floats through everything; let go, it falls. Applied on a
  // change only: switching a collider on again remakes it in the physics world.
  const int state = carried_ ? 1 : 0;
  if (state == pickState_) return;
  pickState_ = state;
  body->SetUseGravity(!carried_);
  if (carried_) {
    body->SetVelocity(glm::vec3(0));
    body->SetAngularVelocity(glm::vec3(0));
  } else {
    body->WakeUp();
  }
  for (platform::Collider* c : gameObject().GetComponentsInChildren<platform::Collider>(true))
    c->SetEnabled(!carried_);
}

void InteriorInfo::SetCarried(bool carried) {
  if (carried == carried_) return;
  carried_ = carried;
  if (!carried) ishitOtherObj = false;
  if (isPick) return;  // Update handles a loose piece
  for (platform::Collider* c : gameObject().GetComponentsInChildren<platform::Collider>(true))
    c->SetTrigger(carried);
  // Kinematic, carried or not: a trigger would drop through the floor, and a placed
  // piece is not to be pushed about.
  if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) body->SetKinematic(true);
}

bool InteriorInfo::Blocks(const platform::GameObject& other) {
  return other.CompareTag("Interior") || other.CompareTag("Nimlet") || other.CompareTag("Food");
}

void InteriorInfo::OnTriggerEnter(platform::GameObject& other) {
  if (carried_ && !isPick && Blocks(other)) ishitOtherObj = true;
}

void InteriorInfo::OnTriggerStay(platform::GameObject& other) { OnTriggerEnter(other); }

void InteriorInfo::OnTriggerExit(platform::GameObject& other) {
  if (carried_ && !isPick && Blocks(other)) ishitOtherObj = false;
}

void RegisterInteriorInfo() {
  platform::ComponentRegistry::Register("InteriorInfo", platform::FieldFactory<InteriorInfo>()
                                                            .Float("ScaleX", &InteriorInfo::ScaleX)
                                                            .Float("ScaleZ", &InteriorInfo::ScaleZ)
                                                            .Float("ScaleY", &InteriorInfo::ScaleY)
                                                            .Bool("isGrid", &InteriorInfo::isGrid)
                                                            .Bool("isPick", &InteriorInfo::isPick));
}

}  // namespace nimlet
