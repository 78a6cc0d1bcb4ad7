// The farm's story commands: the harvest demonstration.
#include "scenes/farm/farm_story_commands.h"

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/farm/farm_script.h"

namespace nimlet {

using platform::GameObject;

namespace {
constexpr float kBelowFlower = 1.5f;  // world units under the flower
constexpr float kPull = 150;          // canvas units down
}  // namespace

// The story table calls by name and passes no number, so DragFlowerDemo started that way goes on
// from the flower kept in _demoNo.
void FarmStoryCommands::Awake() {
  RegisterMethod("TutorialHarvest", [this] { TutorialHarvest(); });
  RegisterMethod("DragFlowerDemo", [this] { DragFlowerDemo(_demoNo); });
}

void FarmStoryCommands::TutorialHarvest() {
  FarmScript* farm = FarmScript::InstanceIfAny();
  GameObject* hand = farm ? farm->hand_point.Get() : nullptr;
  if (!hand) return;
  // The hand must be shown before the first round starts, since DragFlowerDemo returns at once
  // when the hand is not active.
  hand->SetActive(true);
  _demoNo = 0;
  DragFlowerDemo(0);
}

void FarmStoryCommands::DragFlowerDemo(int _no) {
  FarmScript* farm = FarmScript::InstanceIfAny();
  GameObject* hand = farm ? farm->hand_point.Get() : nullptr;
  platform::Camera* cam = platform::Camera::main();
  // This is the loop's way out. Each round is started by the end of the last one, so returning
  // here, with the hand or a parent of it hidden, means no further round follows.
  if (!hand || !hand->activeInHierarchy() || !cam) return;
  // The next number is stored before the animation starts, and the completion callback reads it
  // through demoNo(). In the round for flower 4 it is already 0.
  _demoNo = NextDemoFlower(_no);
  GameObject* flower = _no >= 0 && _no < 5 ? farm->flower[_no].Get() : nullptr;
  auto* rect = hand->GetComponent<platform::ui::RectTransform>();
  if (!flower || !rect) return;
  const glm::vec3 p = cam->WorldToCanvasPoint(flower->transform().position() - glm::vec3(0, kBelowFlower, 0));
  const glm::vec2 start(p.x, p.y);
  rect->SetAnchoredPosition(start);
  // The tween below starts from this same scale, so the hand does not show its old size before the
  // first step.
  hand->transform().SetLocalScale(glm::vec3(1.2f, 1.2f, 1));

  platform::TweenArgs grow;
  grow.time = 0.5f;
  grow.easeType = "easeOutQuad";
  platform::ObjectHandle handle = *hand;
  platform::Ref<FarmStoryCommands> self = this;
  // A round is two tweens in a row, 0.5 seconds of shrinking to normal size and 1.5 seconds of
  // pulling, so each flower takes two seconds. The callbacks hold handles because the hand or this
  // component may be gone by then.
  grow.onComplete = [handle, self, start] {
    GameObject* h = handle.Get();
    if (!h || !self.Get()) return;
    platform::TweenArgs pull;
    pull.time = 1.5f;
    pull.easeType = "easeInQuad";
    pull.onComplete = [self] {
      if (FarmStoryCommands* c = self.Get()) c->DragFlowerDemo(c->demoNo());
    };
    // Only the height changes: a hand that starts at (40, 200) ends at (40, 50).
    platform::Tween::ValueTo(*h, start, start - glm::vec2(0, kPull), pull, [handle](glm::vec2 at) {
      if (GameObject* o = handle.Get())
        if (auto* r = o->GetComponent<platform::ui::RectTransform>()) r->SetAnchoredPosition(at);
    });
  };
  platform::Tween::ValueTo(*hand, 1.2f, 1.0f, grow, [handle](float s) {
    if (GameObject* o = handle.Get()) o->transform().SetLocalScale(glm::vec3(s, s, 1));
  });
}

}  // namespace nimlet
