// Puts AdManager into every scene start.
#include "online/ad_manager.h"

#include "platform/core/game_object.h"
#include "shell/scene_common.h"

namespace nimlet {

void InstallAdManager() {
  // Every scene builds a copy; the first one is kept, a later one destroys itself.
  AddLongLivedManager("AdManager", [] {
    platform::GameObject& object = platform::GameObject::Create("AdManager");
    object.AddComponent<AdNetwork>();
    object.AddComponent<AdManager>();
  });
}

}  // namespace nimlet
