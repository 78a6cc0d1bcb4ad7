// The sleep bubble's growth (see balloon_size.h).
#include "pet/balloon_size.h"

#include "core/data_manager.h"
#include "pet/pet_room.h"
#include "platform/core/game_object.h"
#include "services/tween_extension.h"

namespace nimlet {
using platform::TweenArgs;

// Start queues two scale tweens, a delayed growth and then a ping-pong towards 1, while Update
// copies the nose's rotation to the bubble each frame. With a scale of 0.5 the bubble waits 1 s,
// grows to 1.5 in 3 s, then breathes in strokes of 1.5 s.
void BalloonSize::Start() {
  DataManager* dm = DataManager::InstanceIfAny();
  float s = dm ? dm->myNimletScale : 0.5f;
  TweenArgs grow = TweenArgs::Vec(glm::vec3(3 * s));
  grow.time = 6 * s;
  grow.delay = 1;
  grow.easeType = "easeInOutQuad";
  TweenArgs breathe = TweenArgs::Vec(glm::vec3(1));
  breathe.time = 3 * s;
  breathe.easeType = "easeInOutQuad";
  breathe.loopType = platform::LoopType::PingPong;
  TweenExtension::SerialPlay(gameObject(), {{&platform::Tween::ScaleTo, grow}, {&platform::Tween::ScaleTo, breathe}});
  FollowNose();
}

void BalloonSize::Update() { FollowNose(); }

void BalloonSize::FollowNose() {
  // The bone is searched by path until found and then kept as a handle; without a room, nimlet or
  // nose the bubble keeps its rotation.
  if (!myNimletNose) {
    PetRoom* ms = PetRoom::Current();
    platform::GameObject* nimlet = ms ? ms->myNimlet.Get() : nullptr;
    if (!nimlet) return;
    platform::Transform* nose = nimlet->transform().Find("metarig/hips/spine/neck/head/nose");
    if (!nose) return;
    myNimletNose = nose->gameObject().handle();
  }
  if (platform::GameObject* nose = myNimletNose.Get()) transform().SetRotation(nose->transform().rotation());
}

}  // namespace nimlet
