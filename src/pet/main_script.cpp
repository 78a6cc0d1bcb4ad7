// MainScript: its life in the main scene. The needs operations are in
// main_script_needs.cpp; the scene start-up, hearts and the god in main_script_start.cpp.
#include "pet/main_script.h"

#include "core/data_manager.h"
#include "platform/core/app_events.h"
#include "platform/core/time.h"
#include "platform/render/render.h"

namespace nimlet {

void MainScript::Awake() {
  appEventsListener_ = platform::AppEvents::AddListener([this](platform::AppFocus focus) {
    if (focus != platform::AppFocus::Foreground) {
      OnQuit();
      return;
    }
    UpdateInfo();
    UpdateLonelyData();
  });
}

void MainScript::Start() {
  if (DataManager* dm = DataManager::Instance()) {
    // The record's point gauge draws into this scene's status box.
    dm->pointGaugeView.Set(gameObject(), [this](int shown, float max) {
      myPointSlot.fillAmount = max > 0 ? static_cast<float>(shown) / max : 0.0f;
      pointText.text = std::to_string(shown);
    });
  }
  SceneStart();
}

void MainScript::Update() {
  timer += platform::Time::deltaTime();
  if (timer >= 1) {
    timer -= 1;
    ActionPer1sec();
  }
}

void MainScript::OnDestroy() {
  if (wallpaperMat) wallpaperMat->mainTexture = cardboardTex;
  if (floorpaperMat) floorpaperMat->mainTexture = cardboardTex;
  if (appEventsListener_ >= 0) platform::AppEvents::RemoveListener(appEventsListener_);
  appEventsListener_ = -1;
}

void MainScript::ActionPer1sec() {
  UpdateSleepSlot();
  UpdateHungrySlot();
  UpdateName();
}

}  // namespace nimlet
