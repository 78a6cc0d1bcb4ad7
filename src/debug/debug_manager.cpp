// DebugManager: kept across scenes, switches logging and offers the options panel.
#include "debug/debug_manager.h"

#include "debug/debug_options.h"
#include "online/ad_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "services/scene_common.h"

namespace nimlet {

void DebugManager::Awake() {
  primary_ = false;
  if (created) {
    platform::GameObject::Destroy(gameObject());
    platform::Log("<color=yellow>DebugManagerのAwake(前シーンからのデータ保持)</color>");
    return;
  }
  created = true;
  primary_ = true;
  if (transform().parent()) transform().SetParent(nullptr);
  platform::GameObject::DontDestroyOnLoad(gameObject());
  platform::Log("<color=orange>DebugManagerのAwake(初回、データを取得)</color>");
  // The advertising side reads its two test switches from here.
  AdManager::isTestAdMode = isTestAdMode;
  AdManager::isNoBanner = isNoBanner;
}

void DebugManager::Start() {
  if (!primary_) return;
  platform::SetLogEnabled(isDebugMode);
  if (isDebugMode) DebugOptions::OnStartup();
}

void DebugManager::OnDestroy() {
  if (!primary_) return;
  created = false;
  primary_ = false;
}

void InstallDebugManager(bool isDebugMode, bool isTestAdMode, bool isNoBanner) {
  AddLongLivedManager("DebugManager", [=] {
    platform::GameObject& object = platform::GameObject::Create("DebugManager");
    // Awake runs inside AddComponent: the flags must be on the object before it.
    object.SetActive(false);
    DebugManager& manager = object.AddComponent<DebugManager>();
    manager.isDebugMode = isDebugMode;
    manager.isTestAdMode = isTestAdMode;
    manager.isNoBanner = isNoBanner;
    object.SetActive(true);
  });
}

}  // namespace nimlet
