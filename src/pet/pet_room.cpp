// PetRoom: finding the room, and the hunger levels.
#include "pet/pet_room.h"

#include "core/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

namespace {
// Hunger level thresholds: level n from kLevelStart[n] seconds on.
constexpr int kLevelStart[11] = {0, 600, 1500, 2700, 4200, 6000, 8400, 11400, 15000, 19200, 24000};
}  // namespace

PetRoom* PetRoom::Current() {
  static platform::Ref<PetRoom> cache;
  if (PetRoom* cached = cache.Get(); cached && !cached->gameObject().destroyPending()) return cached;
  PetRoom* found = platform::FindObjectOfType<PetRoom>(true);
  cache = found ? platform::Ref<PetRoom>(found) : platform::Ref<PetRoom>();
  return found;
}

glm::vec2 PetRoom::DefaultFloorArea() {
  const float s = platform::PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE) * 6.0f;
  return {s, s};
}

int PetRoom::HungryLevel(int seconds) {
  int level = 0;
  while (level < 10 && seconds >= kLevelStart[level + 1]) ++level;
  return level;
}

}  // namespace nimlet
