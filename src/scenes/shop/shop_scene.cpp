// The "Shop" scene's builder.
#include "scenes/shop/shop_scene.h"

#include "platform/core/scene_manager.h"
#include "services/room_scene.h"

namespace nimlet {

void RegisterShopScene() {
  platform::SceneManager::Register("Shop", [] {
    static const RoomSceneLook look{"Shop", {"ショップ", "Shop", "商店", "商店"}, {0.9f, 0.94f, 1.0f, 1}, true};
    BuildRoomScene(look);
  });
}

}  // namespace nimlet
