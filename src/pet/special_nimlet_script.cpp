// The play room's special visitor.
#include "pet/special_nimlet_script.h"

#include "core/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/wall_clock.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

void SpecialNimletScript::Start() {
  const int touched = platform::PrefsStore::GetInt(DataManager::SPECIAL_NIMLET_TOUCH_HOUR);
  if (StaysAway(touched, platform::WallClock::Local().hour)) {
    platform::GameObject::Destroy(gameObject());
    return;
  }
  // Parenting comes before placing because the list's positions are local to the box. Without a
  // box the visitor keeps its parent; without spots it keeps its local position.
  if (platform::GameObject* box = dropItemBox.Get()) transform().SetParent(&box->transform(), false);
  if (RoomRandomPos* list = spots.Get()) transform().SetLocalPosition(list->Pick());
}

}  // namespace nimlet
