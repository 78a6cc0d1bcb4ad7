// The kind showcase scene with its free camera and forward line.
#include "debug/debug_show_window.h"

#include <glm/gtc/quaternion.hpp>

#include "core/master_data.h"
#include "pet/character_clamp_position.h"
#include "pet/follow_obj.h"
#include "pet/freewalk.h"
#include "pet/nimlet_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace nimlet {

using platform::GameObject;

// ---- kind showcase ----

void DebugShowWindow::Start() {
  const NimletData& kinds = MasterData::Get().nimletData;
  // Rows run downwards, so y takes 0, -1 and so on to -(kRows - 1). The same signed y goes to
  // KindAt and to the placement in CreateNimlet.
  for (int x = 0; x < kColumns; ++x)
    for (int y = 0; y > -kRows; --y) {
      const int index = KindAt(x, y);
      // A cell without a kind is skipped on its own; the remaining cells are still tried.
      if (index >= static_cast<int>(kinds.size())) continue;
      CreateNimlet(kinds.Row(index).nameEn, x, y);
      platform::Log(std::to_string(index));
    }
}

GameObject* DebugShowWindow::CreateNimlet(const std::string& name, int xpos, int ypos) {
  GameObject* model = nimletModel.Get();
  GameObject* box = nimletBox.Get();
  if (!model) {
    platform::LogError("DebugShowWindow: no nimlet template");
    return nullptr;
  }
  // A missing box is not an error: the clone is then made without a parent, and its grid position
  // is no longer relative to the box.
  GameObject& clone = GameObject::Instantiate(*model, box ? &box->transform() : nullptr);
  clone.SetActive(true);
  if (auto* controller = clone.GetComponent<platform::CharacterController>()) controller->SetEnabled(false);
  if (auto* follow = clone.GetComponent<FollowObj>()) follow->SetEnabled(false);
  // Still bodies: no wandering and no room to be kept inside.
  if (auto* walk = clone.GetComponent<freewalk>()) walk->SetEnabled(false);
  if (auto* clamp = clone.GetComponent<CharacterClampPosition>()) clamp->SetEnabled(false);
  clone.SetName(name);
  clone.SetTag("Nimlet");
  clone.SetLayer(9);
  SelectTexture(clone, name);
  // Cells are 1.5 apart across and 2.5 apart down, relative to the box: column 2, row -1 lands at
  // (3, -2.5, 0).
  clone.transform().SetLocalPosition({1.5f * static_cast<float>(xpos), 2.5f * static_cast<float>(ypos), 0});
  // The first number is w, so this is no rotation at all and the body faces wherever the box turns
  // it.
  clone.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  return &clone;
}

void DebugShowWindow::SelectTexture(GameObject& clone, const std::string& name) {
  // The factory records the parts in a FollowObj only in "Main", as wanted here.
  if (NimletManager* factory = NimletManager::Instance()) factory->SelectTexture(clone, name);
}

// ---- free camera ----

void DebugMoveCamera::Start() { holdTime = 0.2f; }

void DebugMoveCamera::Update() {
  platform::Transform& cam = transform();
  platform::Transform* rig = cam.parent();
  const float dt = platform::Time::deltaTime();
  // Covers a share of the remaining way to the rig each frame: at 60 frames per second about
  // 0.083, so -2 becomes roughly -1.83. The cap at 1 keeps a frame longer than 0.2 seconds from
  // overshooting.
  cam.SetLocalPosition(glm::mix(cam.localPosition(), glm::vec3(0), std::min(1.0f, 5 * dt)));
  if (!rig) return;

  using platform::Input;
  if (Input::pointerDown()) {
    pressPosition_ = Input::pointerPosition();
    holdCounter_ = 0;
  }
  if (Input::pointerHeld()) {
    const glm::vec2 at = Input::pointerPosition();
    // Hold time only builds up while the pointer is within 10 of where it was pressed. Once
    // boolHold is set, moving farther away does not end it; only the release does.
    if (glm::distance(at, pressPosition_) <= 10) {
      holdCounter_ += dt;
      if (holdCounter_ >= holdTime) boolHold = true;
    }
    // Both swipes are measured from the press point, not from the last frame, so a pointer resting
    // away from that point keeps the rig moving.
    const float swipeX = at.x - pressPosition_.x;
    const float swipeY = pressPosition_.y - at.y;  // up is positive
    // A hold moves the rig forward at 1.5 units per second and lets the swipe raise or lower it.
    // Without a hold the vertical swipe sets the forward speed: 100 up gives 1 unit per second,
    // and down goes backwards.
    if (boolHold)
      rig->Translate({0, swipeY / 5000, 1.5f * dt});
    else
      rig->Translate({0, 0, dt * swipeY / 100});
    rig->Rotate({0, swipeX / 200, 0});
  }
  if (Input::pointerUp()) boolHold = false;
}

void DebugMoveCamera::LateUpdate() {
  platform::Transform& cam = transform();
  platform::Transform* rig = cam.parent();
  if (!rig) return;
  const float t = std::min(1.0f, 2 * platform::Time::deltaTime());
  const glm::vec3 camEuler = cam.localEulerAngles();
  // The camera's pitch follows the rig's height: at height 2 a cameraAngle of 3 would aim for 6
  // degrees. Yaw and roll keep their present values. glm wants radians, while the Euler angles
  // here are degrees.
  const glm::quat camTarget = glm::quat(glm::radians(glm::vec3(rig->localPosition().y * cameraAngle, camEuler.y, camEuler.z)));
  cam.SetLocalRotation(glm::slerp(cam.localRotation(), camTarget, t));
  // Pitch and roll are eased back to level while the yaw is kept, so the turn made by swiping in
  // Update stays.
  const glm::quat rigTarget = glm::quat(glm::radians(glm::vec3(0, rig->localEulerAngles().y, 0)));
  rig->SetLocalRotation(glm::slerp(rig->localRotation(), rigTarget, t));
}

// ---- forward line ----

void DubugForwordRazer::Update() {
  const glm::vec3 from = transform().position() + glm::vec3(0, 0.5f, 0);
  platform::DebugDraw::Line(from, from + transform().forward() * 3.0f, {1, 0, 0, 1});
}

// ---- the scene ----

namespace {

void BuildDebugShowScene() {
  GameObject& rig = GameObject::Create("CameraRig");
  rig.transform().SetPosition({0, 0, -16});
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetParent(&rig.transform(), false);
  // Set after parenting, so it counts from the rig: the camera starts at world z -18 and Update
  // eases it to -16.
  cameraObject.transform().SetLocalPosition({0, 0, -2});  // flies in to the rig
  auto& camera = cameraObject.AddComponent<platform::Camera>();
  camera.clearFlags = platform::CameraClearFlags::SolidColor;
  camera.backgroundColor = {0.82f, 0.86f, 0.9f, 1};
  camera.fieldOfView = 50;
  cameraObject.AddComponent<DebugMoveCamera>();

  GameObject& sun = GameObject::Create("Directional Light");
  sun.transform().SetEulerAngles({40, -30, 0});
  sun.AddComponent<platform::Light>().intensity = 0.8f;
  platform::RenderSettings::SetAmbientLight({0.75f, 0.75f, 0.78f});

  GameObject& factory = GameObject::Create("NimletManager");
  auto& manager = factory.AddComponent<NimletManager>();
  GameObject& box = GameObject::Create("NimletBox");
  // Centred before the camera, the bodies turned towards it.
  box.transform().SetPosition({1.5f * (DebugShowWindow::kColumns - 1) / 2, 3.0f, 0});  // turned: +x runs left
  // The half turn makes local x run left, so column c stands at the box's x minus 1.5c. With five
  // columns the box is at 3 and the bodies run from 3 to -3, centred on 0.
  box.transform().SetEulerAngles({0, 180, 0});
  box.transform().SetLocalScale(glm::vec3(1));
  manager.nimletBox = box;

  GameObject& show = GameObject::Create("DebugShowWindow");
  auto& window = show.AddComponent<DebugShowWindow>();
  // The template and box must be in place before the window's Start runs, because Start builds the
  // whole grid from them.
  window.nimletModel = NimletManager::BuildNimletModel();
  window.nimletBox = box;

  GameObject& pointer = GameObject::Create("ForwardLine");
  pointer.transform().SetPosition({-5, -5.6f, -3});
  pointer.transform().SetEulerAngles({0, 90, 0});  // along the row, so it reads as a line
  pointer.AddComponent<DubugForwordRazer>();
}

}  // namespace

// Only stores the builder under this name; nothing is created until the scene is loaded. The name
// must match the one the options panel passes to LoadScene.
void RegisterDebugShowScene() { platform::SceneManager::Register("DebugShowWindow", BuildDebugShowScene); }

}  // namespace nimlet
