// A nimlet model drawn into the interface through its own camera and texture.
#include "scenes/main/pocket_book/model_stage.h"

#include "core/master_data.h"
#include "pet/nimlet_animator.h"
#include "pet/nimlet_manager.h"
#include "platform/anim/animator.h"
#include "platform/assets/assets.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace nimlet {

using platform::GameObject;
using platform::Transform;

namespace {

// Stages stand in a row far below the room, apart enough that no camera sees another's.
constexpr float kStageDepth = -200;
constexpr float kStageSpacing = 30;
// Shared by all stages and counted up by each Setup(), so stages made one after another stand at
// different places.
int nextStage = 0;
// The height a camera looks at: the middle of a body of scale 1.
constexpr float kBodyMiddle = 0.42f;

// The stage camera draws kLayerUI alone, so a child left on another layer would be missing from
// the picture.
void SetLayerDeep(GameObject& o, int layer) {
  o.SetLayer(layer);
  for (Transform* c : o.transform().children()) SetLayerDeep(c->gameObject(), layer);
}

}  // namespace

void ModelStage::Setup(int pixels, float distance) {
  auto texture = platform::CreateRenderTexture(pixels, pixels);
  texture->name = gameObject().name() + " model";
  if (auto* raw = gameObject().GetComponent<platform::ui::RawImage>()) raw->texture = texture;

  // Places run 0, 30, 60 up to 1890 along x; the 65th Setup() starts again at 0.
  const glm::vec3 at(kStageSpacing * static_cast<float>(nextStage++ % 64), kStageDepth, 0);
  GameObject& stage = GameObject::Create(gameObject().name() + "Stage");
  stage.transform().SetPosition(at);
  stage_ = stage;
  GameObject& cam = GameObject::Create(gameObject().name() + "Camera");
  cam.SetLayer(platform::kLayerUI);
  cam.transform().SetParent(&stage.transform(), false);
  // The camera stands 0.25 above the point it looks at and so looks slightly down. LookAt takes a
  // world position, so it must follow the parenting and the placing.
  cam.transform().SetLocalPosition({0, kBodyMiddle + 0.25f, -distance});
  cam.transform().LookAt(at + glm::vec3(0, kBodyMiddle, 0));
  auto& c = cam.AddComponent<platform::Camera>();
  c.fieldOfView = 30;
  c.nearClipPlane = 0.1f;
  // Reaches about 3 units past the model: 5.4 for the default distance, far less than the spacing
  // of the stages.
  c.farClipPlane = distance + 3;
  c.clearFlags = platform::CameraClearFlags::SolidColor;
  c.backgroundColor = {0, 0, 0, 0};
  c.cullingMask = 1u << platform::kLayerUI;
  c.targetTexture = texture;
  camera_ = cam;
  // OnEnable does nothing while there is no camera, so a new camera must take over the element's
  // present state here.
  cam.SetActive(gameObject().activeInHierarchy());
}

void ModelStage::Show(int kind, bool known, const std::shared_ptr<platform::Material>& notYetMat, float scale) {
  // Cleared first, so a body that fails to load leaves an empty stage instead of the previous
  // model.
  Clear();
  GameObject* stage = stage_.Get();
  if (!stage) return;
  GameObject* body = platform::Assets::InstantiatePrefab("Prefab/Nimlet/Body", &stage->transform());
  if (!body) {
    platform::LogError("Prefab/Nimlet/Body という名前のファイルは存在しません");
    return;
  }
  body->transform().SetLocalPosition(glm::vec3(0));
  // Multiplies the prefab's own scale, so 1 keeps the size it was built with.
  body->transform().SetLocalScale(body->transform().localScale() * scale);
  // It stands and breathes; nothing may walk it off its stage.
  platform::Animator::Install();
  auto& animator = body->AddComponent<platform::Animator>();
  animator.SetController(NimletAnimatorController());
  animator.SetApplyRootMotion(false);
  const MasterData& md = MasterData::Get();
  // A kind outside the table is shown as unknown, even when the caller passes known as true.
  if (known && kind >= 0 && kind < static_cast<int>(md.nimletData.size())) {
    shownName_ = md.nimletData.Row(kind).nameEn;
    body->SetName(shownName_);
    if (NimletManager* nm = NimletManager::InstanceIfAny())
      nm->SelectTexture(*body, shownName_);
  } else {
    shownName_ = "None";
    body->SetName(shownName_);
    if (Transform* mesh = body->transform().Find("BODY"))
      if (auto* r = mesh->gameObject().GetComponent<platform::MeshRenderer>(); r && notYetMat) r->material() = *notYetMat;
  }
  // Runs after the dressing, so parts hung on the body by then get the layer as well.
  SetLayerDeep(*body, platform::kLayerUI);
  model_ = *body;
  // Applies yaw at once; otherwise the new body could be drawn unturned until the next update.
  Update();
}

void ModelStage::Clear() {
  if (GameObject* m = model_.Get()) GameObject::Destroy(*m);
  model_ = {};
  shownName_.clear();
}

void ModelStage::Update() {
  yaw += spin * platform::Time::deltaTime();
  if (GameObject* m = model_.Get()) m->transform().SetLocalEulerAngles({0, yaw, 0});
}

void ModelStage::OnEnable() {
  if (GameObject* c = camera_.Get()) c->SetActive(true);
}

void ModelStage::OnDisable() {
  if (GameObject* c = camera_.Get()) c->SetActive(false);
}

void ModelStage::OnDestroy() {
  // The camera and the model are children of the stage and go with it.
  if (GameObject* s = stage_.Get()) GameObject::Destroy(*s);
}

}  // namespace nimlet
