// The "Farm" scene's builder.
#include "scenes/farm/farm_scene.h"

#include "platform/core/scene_manager.h"
#include "services/room_scene.h"

namespace nimlet {

void RegisterFarmScene() {
  platform::SceneManager::Register("Farm", [] {
    static const RoomSceneLook look{"Farm", {"はたけ", "Farm", "農場", "农场"}, {0.9f, 1.0f, 0.88f, 1}, true};
    BuildRoomScene(look);
  });
}

}  // namespace nimlet
