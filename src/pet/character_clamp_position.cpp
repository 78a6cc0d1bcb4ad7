// Keeping a room character inside the box (see character_clamp_position.h).
#include "pet/character_clamp_position.h"

#include <algorithm>

#include "core/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

// Holds a character inside its room by correcting its position after movement. The limit follows
// the room scale: 0.5 gives 4, 1 gives 6 and 2 gives 10.
float CharacterClampPosition::ClampDistForRoomScale(float roomScale) { return std::clamp(roomScale * 6.0f, 4.0f, 10.0f); }

glm::vec3 CharacterClampPosition::Clamp(const glm::vec3& p, float d) {
  return {std::clamp(p.x, -d, d), std::clamp(p.y, 0.0f, 5.0f), std::clamp(p.z, -d, d)};
}

void CharacterClampPosition::Awake() {
  clampDist = ClampDistForRoomScale(platform::PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE));
}

void CharacterClampPosition::LateUpdate() {
  glm::vec3 p = transform().position();
  glm::vec3 c = Clamp(p, clampDist);
  // Written only when the clamp changed something, so a character inside the box is left
  // untouched.
  if (c != p) transform().SetPosition(c);
}

}  // namespace nimlet
