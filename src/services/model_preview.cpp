// Preview stages: one camera and one model copy per shown picture, spread far apart.
#include "services/model_preview.h"

#include <algorithm>

#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "services/rotate_item.h"

namespace nimlet {

using platform::GameObject;

namespace {

// Stages sit 40 units apart on a line far under the floor: a camera's far plane (8)
// never reaches its neighbour's model.
glm::vec3 NextStagePosition() {
  // One counter serves all previews and slots are not handed back: the first stage stands at x =
  // 0, the third at x = 80 and slot 255 at x = 10200, after which the line starts again at 0.
  static int next = 0;
  const int slot = next++ % 256;
  return {slot * 40.0f, -400.0f, 0};
}

// Recurses because layer and tag are set on one object at a time. Resetting the tag keeps a search
// by tag from finding the display copy in place of a real piece.
void StripPhysicsAndMoveToUi(GameObject& o) {
  o.SetLayer(platform::kLayerUI);
  o.SetTag("Untagged");
  for (platform::Rigidbody* body : o.GetComponents<platform::Rigidbody>()) {
    // Kinematic first, so gravity cannot move the copy should the body outlive the Destroy call.
    body->SetKinematic(true);
    GameObject::Destroy(*body);
  }
  for (platform::Collider* c : o.GetComponents<platform::Collider>()) GameObject::Destroy(*c);
  for (platform::Transform* child : o.transform().children()) StripPhysicsAndMoveToUi(child->gameObject());
}

}  // namespace

// Reads the prefab's JSON, so no instance is needed to learn the size. A failed load or a missing
// component list gives the defaults, 1 and 1. ScaleX 2, ScaleY 0.5 and ScaleZ 1 give largest 2 and
// height 0.5.
InteriorSize InteriorSizeOf(const std::string& prefabPath) {
  InteriorSize size;
  platform::AssetResult<nlohmann::json> data = platform::Assets::LoadJson(prefabPath);
  if (!data || !data.value->contains("components") || !(*data.value)["components"].is_array()) return size;
  for (const auto& c : (*data.value)["components"]) {
    if (!c.is_object() || c.value("type", "") != "InteriorInfo") continue;
    float x = 1, y = 1, z = 1;
    platform::ReadFloat(c, "ScaleX", x, nullptr);
    platform::ReadFloat(c, "ScaleY", y, nullptr);
    platform::ReadFloat(c, "ScaleZ", z, nullptr);
    // The floor of 0.05 keeps a zero or negative scale from reaching the division in Show.
    size.largest = std::max({x, y, z, 0.05f});
    size.height = std::max(y, 0.05f);
  }
  return size;
}

// Clears before loading, so a second call replaces the old stage and a failed load leaves no stale
// picture behind.
bool ModelPreview::Show(const std::string& prefabPath) {
  Clear();
  platform::AssetResult<platform::Prefab> prefab = platform::Assets::LoadPrefab(prefabPath);
  if (!prefab) {
    platform::LogWarning(prefabPath + " を読み込めません: " + prefab.message);
    return false;
  }
  auto* image = gameObject().GetComponent<platform::ui::RawImage>();
  if (!image) image = &gameObject().AddComponent<platform::ui::RawImage>();
  image->raycastTarget = false;

  const InteriorSize size = InteriorSizeOf(prefabPath);
  const glm::vec3 at = NextStagePosition();
  GameObject& stage = GameObject::Create(gameObject().name() + "Stage");
  stage.SetLayer(platform::kLayerUI);
  stage.transform().SetPosition(at);
  // The turning node, the model and the camera all hang under the stage, so this one handle is
  // enough for Clear to take everything down.
  stage_ = stage.handle();

  GameObject& turn = GameObject::Create("RotateItem");
  turn.SetLayer(platform::kLayerUI);
  turn.transform().SetParent(&stage.transform(), false);
  // The spin sits on a parent of the copy, which leaves the copy's own scale and offset free for
  // the fit.
  turn.AddComponent<RotateItem>();
  GameObject& copy = prefab.value->Instantiate(&turn.transform());
  // The card owns the asset's name: scripts tap cards by it.
  copy.SetName(copy.name() + "Model");
  StripPhysicsAndMoveToUi(copy);
  // With largest 2, height 0.5 and modelScale 1, fit is 0.5 and the copy drops by 0.125, half its
  // scaled height. That centres a model whose origin is at its base on the stage point.
  const float fit = modelScale / size.largest;
  copy.transform().SetLocalScale(glm::vec3(fit));
  copy.transform().SetLocalPosition({0, -0.5f * size.height * fit, 0});
  turn.transform().SetLocalEulerAngles({0, 30, 0});
  model_ = copy.handle();

  auto texture = platform::CreateRenderTexture(pixels, pixels);
  texture->name = gameObject().name() + " preview";
  GameObject& eye = GameObject::Create("PreviewCamera");
  eye.SetLayer(platform::kLayerUI);
  eye.transform().SetParent(&stage.transform(), false);
  eye.transform().SetLocalPosition({0, 0.9f, -2.1f});
  // LookAt takes a world position, hence the added stage position, while the line before it places
  // the camera relative to the stage.
  eye.transform().LookAt(at + glm::vec3(0, 0.02f, 0));
  auto& camera = eye.AddComponent<platform::Camera>();
  camera.fieldOfView = 35;
  camera.nearClipPlane = 0.1f;
  camera.farClipPlane = 8;
  camera.clearFlags = platform::CameraClearFlags::SolidColor;
  camera.backgroundColor = background;
  // Draws the UI layer alone, so the copy shows only because StripPhysicsAndMoveToUi moved its
  // whole hierarchy there.
  camera.cullingMask = 1u << platform::kLayerUI;
  camera.targetTexture = texture;
  camera.targetInterval = 2;  // a turning good reads fine at half the frame rate
  image->texture = texture;
  image->color = glm::vec4(1);
  return true;
}

// Works with nothing shown and when run twice, as happens when an element is disabled and then
// destroyed: an empty handle skips the Destroy, and the picture just drops its texture.
void ModelPreview::Clear() {
  if (GameObject* stage = stage_.Get()) GameObject::Destroy(*stage);
  stage_ = {};
  model_ = {};
  if (auto* image = gameObject().GetComponent<platform::ui::RawImage>()) image->texture.reset();
}

}  // namespace nimlet
