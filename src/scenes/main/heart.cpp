// HeartScript: the flight of a heart to the point gauge.
#include "scenes/main/heart.h"

#include "core/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/menu/ui_manager.h"
#include "services/sound_manager.h"

namespace nimlet {

namespace {
// Scale in whole tenths, so that the size tests compare integers. The 1e-4 lifts a product that
// lands just under a whole number before the cast truncates it: 0.5 gives 5, 1.5 gives 15.
int ScaleClass(float scaleX) { return static_cast<int>(scaleX * 10 + 1e-4f); }
}  // namespace

float HeartScript::FlightTime(float scaleX) {
  return ScaleClass(scaleX) == 5 ? platform::Random::Range(0.5f, 10.0f) : platform::Random::Range(1.0f, 2.5f);
}

// Sizes 1.5 and 1.0 sound on each arrival. Size 0.5 sounds only when shownPoints is a multiple of
// 5: 10 sounds, 11 to 14 stay silent.
bool HeartScript::PlaysSound(float scaleX, int shownPoints) {
  const int s = ScaleClass(scaleX);
  return s == 15 || s == 10 || (s == 5 && shownPoints % 5 == 0);
}

void HeartScript::Start() {
  const glm::vec3 here = transform().position();
  const float i = static_cast<float>(platform::Random::Range(-10, 10)) * CameraManager::kUiUnit;
  const float j = static_cast<float>(platform::Random::Range(-10, 10)) * CameraManager::kUiUnit;
  // Without a gauge the goal stays the heart's own position, so it still finishes and adds its
  // point.
  glm::vec3 goal = here;
  if (UIManager* u = UIManager::InstanceIfAny())
    if (platform::GameObject* g = u->heartGoalObj.Get()) goal = g->transform().position();
  goal.z = 0;
  // Drawn once and kept, because each FlightTime call draws anew; the tween and the delayed
  // DeleteHeart must share one duration.
  rand = FlightTime(transform().localScale().x);
  platform::TweenArgs args;
  args.path = {glm::vec3(here.x + i, here.y + j, 0), goal};
  args.time = rand;
  args.easeType = "easeOutQuad";
  platform::Tween::MoveTo(gameObject(), args);
  Invoke([this] { DeleteHeart(); }, rand);
}

void HeartScript::DeleteHeart() {
  DataManager* dm = DataManager::InstanceIfAny();
  if (PlaysSound(transform().localScale().x, dm ? dm->tempMyPoint : 0))
    if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_get);
  if (dm) dm->AddPoint();
  platform::GameObject::Destroy(gameObject(), 0.5);
}

}  // namespace nimlet
