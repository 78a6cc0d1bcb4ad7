// The "Room" scene's builder.
#include "scenes/playroom/playroom_scene.h"

#include "platform/core/scene_manager.h"
#include "services/room_scene.h"

namespace nimlet {

void RegisterPlayroomScene() {
  platform::SceneManager::Register("Room", [] {
    static const RoomSceneLook look{"Room", {"あそびべや", "Play Room", "遊戲室", "游戏室"}, {1.0f, 0.9f, 0.88f, 1}, false};
    BuildRoomScene(look);
  });
}

}  // namespace nimlet
