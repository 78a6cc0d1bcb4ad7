// MainScript: its life in the main scene. The needs operations are in
// main_script_needs.cpp; the scene start-up, hearts and the god in main_script_start.cpp.
#include "scenes/main/main_script.h"

#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "online/ad_manager.h"
#include "platform/core/app_events.h"
#include "platform/core/time.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"
#include "services/asset_bundle_manager.h"
#include "services/system_manager.h"

namespace nimlet {

using platform::GameObject;

void MainScript::Awake() {
  appEventsListener_ = platform::AppEvents::AddListener([this](platform::AppFocus focus) {
    if (focus != platform::AppFocus::Foreground) {
      OnQuit();
      return;
    }
    // Leaving put the papers back to cardboard; the room comes back as it was saved.
    ApplyPapers();
    UpdateInfo();
    UpdateLonelyData();
  });
}

void MainScript::Start() {
  SystemManager::AddSceneLeaveHandler("Main", gameObject(), [this] { OnLeaveScene(); });
  // An interstitial closed in the room: five white hearts from the nimlet.
  if (AdManager* ads = AdManager::InstanceIfAny())
    ads->SetIntersBonusHandler(gameObject(), [this] {
      if (GameObject* nimlet = myNimlet.Get()) CreateHeart(5, *nimlet, glm::vec4(1));
    });
  SceneStart();
}

void MainScript::ShowPointGauge() {
  // The gauge shows where the record's gauge has climbed to (DataManager::tempMyPoint).
  DataManager* dm = DataManager::InstanceIfAny();
  if (!dm) return;
  myPointSlot.fillAmount = dm->maxMyPoint > 0 ? static_cast<float>(dm->tempMyPoint) / dm->maxMyPoint : 0.0f;
  pointText.text = std::to_string(dm->tempMyPoint);
}

void MainScript::OnLeaveScene() {
  DataManager* data = DataManager::InstanceIfAny();
  GameObject* nimlet = myNimlet.Get();
  // A sleeping or baby nimlet is found where it was left.
  if (data && nimlet && (data->isSleeping || data->myNimletAge == 0)) {
    PrefsEx::SetVector3(DataManager::MY_NIMLET_SLEEP_POS, nimlet->transform().position());
    platform::PrefsStore::Save();
  }
  myNimlet = {};
  if (AssetBundleManager* assets = AssetBundleManager::InstanceIfAny()) assets->gameObjectArray.clear();
}

void MainScript::Update() {
  ShowPointGauge();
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
