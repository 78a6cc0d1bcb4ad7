// The main room's story commands.
#include "scenes/main/main_story_commands.h"

#include <cstring>
#include <string>

#include "core/tutorial.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/main/growth.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"
#include "services/sound_manager.h"
#include "services/tween_extension.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Transform;
using platform::Tween;
using platform::TweenArgs;

namespace {

// The wand hangs one level below kForearmPath, and ReturnWand puts it back there. The two paths
// must keep agreeing, or the next TakeWand will not find the wand.
constexpr const char* kWandPath = "metarig/hips/spine/shoulder.R/upper_arm.R/forearm.R/hand";
constexpr const char* kForearmPath = "metarig/hips/spine/shoulder.R/upper_arm.R/forearm.R";
constexpr float kDesignAspect = 1.7786666f;
// The feeding demonstration: where the hand starts from the food drawer's centre, and how
// far down it drags (canvas units, y down).
constexpr glm::vec3 kDemoOffset{-160, -120, 0};
constexpr float kDemoDrag = 300;

// Only x follows the screen's shape; dx is added unscaled. WandToBtnFood lands at 0.38 - 0.34 =
// 0.04 on the design aspect, but on a 4:3 screen a is about 0.75, so x becomes 0.285 - 0.34, about
// -0.055.
struct WandRow {
  const char* command;
  float x, dx;  // x = x * a + dx
  float y, z;
  glm::vec3 rotation;
  float moveTime, turnTime;
};
// Each name is both the story command Awake registers and the key WandTarget looks up. A new row
// therefore works by itself, unless its command must also take the wand: PointWand names those
// commands one by one.
constexpr WandRow kWandRows[] = {
    {"WandToBtnMenu", 0.38f, 0, -0.16f, 1.2f, {3.5f, 117, 136}, 1, 1},
    {"WandToBtnFood", 0.38f, -0.34f, -0.07f, 1.2f, {50, 210, 220}, 0.6f, 0.6f},
    {"WandToFarm", -0.3f, 0, 0.13f, 1.2f, {330, 300, 136}, 1.2f, 1.2f},
    {"WandToInfoBox", -0.3f, 0, 0.1f, 1.2f, {270, 250, 136}, 1.2f, 1.2f},
    {"WandToHelp", 0.34f, 0, -0.03f, 1.2f, {300, 117, 136}, 1, 1},
    {"WandToGame", -0.3f, 0, 0, 1.2f, {330, 300, 136}, 1.2f, 1.2f},
    {"WandToShop", -0.3f, 0, -0.12f, 1.2f, {330, 300, 136}, 0.6f, 1.2f},
};

MainScript* Main() { return MainScript::InstanceIfAny(); }
UIManager* Ui() { return UIManager::InstanceIfAny(); }

void ShowMainMenu() {
  if (UIManager* u = Ui())
    if (GameObject* menu = u->mainPanel.Get()) menu->SetActive(true);
}

// A height of zero gives the design shape instead of a division by zero, so a is exactly 1 in
// WandTarget.
float ScreenAspect() {
  const float h = static_cast<float>(platform::Screen::height());
  return h > 0 ? static_cast<float>(platform::Screen::width()) / h : kDesignAspect;
}

}  // namespace

// Names are compared as text, so a caller may pass its own string. An unknown command is no error:
// it gets a centred pose at depth 1.2 with one second for each tween.
MainStoryCommands::WandPose MainStoryCommands::WandTarget(const char* command, float aspect) {
  const float a = aspect / kDesignAspect;
  for (const WandRow& r : kWandRows)
    if (std::strcmp(r.command, command) == 0) return {{r.x * a + r.dx, r.y, r.z}, r.rotation, r.moveTime, r.turnTime};
  return {{0, 0, 1.2f}, {0, 0, 0}, 1, 1};
}

void MainStoryCommands::Awake() {
  for (const WandRow& r : kWandRows) {
    // The callback keeps a bare pointer, which stays valid because the names are string literals.
    const char* command = r.command;
    RegisterMethod(command, [this, command] { PointWand(command); });
  }
  RegisterMethod("TutorialFeeding", [this] {
    // This must come first: WandToBtnMenu is not among the commands for which PointWand takes the
    // wand, so without it nothing would move.
    TakeWand();
    PointWand("WandToBtnMenu");
  });
  RegisterMethod("WandToGod", [this] {
    ReturnWand();
    Invoke([this] { DragFoodDemo(); }, 0.5);
  });
  RegisterMethod("WandToGod2", [this] { ReturnWand(); });
  RegisterMethod("WandToGod3", [this] {
    if (MainScript* ms = Main(); ms && ms->god_wand.Get()) ReturnWand();
  });
  RegisterMethod("DragFoodDemo", [this] { DragFoodDemo(); });
  RegisterMethod("FinishTutorial", [this] {
    RaiseTutorialProgress(4);
    VanishGod();
  });
  RegisterMethod("VanishGod", [this] { VanishGod(); });
  RegisterMethod("FinishGrowAdult", [this] {
    VanishGod();
    if (UIManager* u = Ui()) u->OpenRequestReviewPanel(true);
  });
  RegisterMethod("WalkRun", [] {
    MainScript* ms = Main();
    GameObject* nimlet = ms ? ms->myNimlet.Get() : nullptr;
    if (auto* anim = nimlet ? nimlet->GetComponentInChildren<platform::Animator>() : nullptr) anim->SetTrigger("WalkRun");
  });
}

void MainStoryCommands::LateUpdate() {
  TextManager* tm = gameObject().GetComponent<TextManager>();
  if (!tm || tm->storiesEnded == storiesSeen_) return;
  // The count is stored before the checks below, so each change gets one decision. A menu held
  // back here is not retried on the next frame; it returns through another path, such as VanishGod
  // calling ShowMainMenu.
  storiesSeen_ = tm->storiesEnded;
  // Talk ended: the menu comes back unless something of the room still holds it.
  MainScript* ms = Main();
  Growth* growth = Growth::InstanceIfAny();
  if (ms && ms->god_wand.Get()) return;
  if (growth && growth->isEvolving()) return;
  if (GameObject* panel = growth ? growth->levelupPanel.Get() : nullptr; panel && panel->activeInHierarchy()) return;
  ShowMainMenu();
}

void MainStoryCommands::TakeWand() {
  MainScript* ms = Main();
  GameObject* god = ms ? ms->god.Get() : nullptr;
  platform::Camera* cam = platform::Camera::main();
  // This stands before the early returns, so the menu appears even without a god or a camera.
  ShowMainMenu();
  if (!god || !cam) return;
  Transform* wand = god->transform().Find(kWandPath);
  if (!wand) {
    platform::LogError("the god has no wand at " + std::string(kWandPath));
    return;
  }
  wand->SetParent(&cam->transform(), true);
  ms->god_wand = wand->gameObject();
}

void MainStoryCommands::ReturnWand() {
  MainScript* ms = Main();
  GameObject* wand = ms ? ms->god_wand.Get() : nullptr;
  GameObject* god = ms ? ms->god.Get() : nullptr;
  if (!wand) return;
  // A pointing tween still running would go on writing its camera-space target as a local
  // position, now relative to the forearm, and drag the wand out of the hand.
  Tween::Stop(*wand);
  if (Transform* forearm = god ? god->transform().Find(kForearmPath) : nullptr) {
    wand->transform().SetParent(forearm, false);
    wand->transform().SetLocalPosition({9.8f, -3.7f, -1});
    wand->transform().SetLocalEulerAngles({2.4f, 6.4f, 100});
  } else {
    GameObject::Destroy(*wand);  // the god has gone: the wand goes with him
  }
  // With the handle empty, LateUpdate may bring the menu back and PointWand returns false until
  // the wand is taken again.
  ms->god_wand = platform::ObjectHandle();
}

// The menu and farm button steps come before the wand test, so they happen even when the result is
// false. Moving and turning are separate tweens with their own times: for WandToShop the move
// takes 0.6 and the turn 1.2.
bool MainStoryCommands::PointWand(const char* command) {
  const std::string name = command;
  if (name == "WandToFarm" || name == "WandToInfoBox" || name == "WandToGame") TakeWand();
  if (name == "WandToHelp")
    if (UIManager* u = Ui(); u && !u->isOpenMenu) u->OpenMenu();
  if (name == "WandToFarm")
    if (UIManager* u = Ui())
      if (GameObject* farm = u->Btn_Farm.Get())
        if (auto* image = farm->GetComponent<platform::ui::Image>()) image->color = glm::vec4(1);
  MainScript* ms = Main();
  GameObject* wand = ms ? ms->god_wand.Get() : nullptr;
  if (!wand) return false;
  const WandPose pose = WandTarget(command, ScreenAspect());
  TweenArgs move = TweenArgs::Vec(pose.position);
  move.isLocal = true;
  move.time = pose.moveTime;
  move.easeType = "easeOutQuad";
  Tween::MoveTo(*wand, move);
  TweenArgs turn = TweenArgs::Vec(pose.rotation);
  turn.isLocal = true;
  turn.time = pose.turnTime;
  turn.easeType = "easeOutQuad";
  Tween::RotateTo(*wand, turn);
  return true;
}

void MainStoryCommands::DragFoodDemo() {
  UIManager* u = Ui();
  GameObject* hand = u ? u->hand_point.Get() : nullptr;
  GameObject* drawer = u ? u->DragFoodPanel.Get() : nullptr;
  if (!hand || !drawer || Tween::HasTweens(*hand)) return;  // one loop at a time
  // From a card of the open drawer, down into the room: the way a food is pulled out.
  hand->SetActive(true);
  // With the drawer at (400, 160) the hand starts at (240, 40) and is dragged straight down to
  // (240, 340).
  const glm::vec3 start = drawer->transform().position() + kDemoOffset;
  hand->transform().SetPosition(start);
  TweenArgs grow;
  grow.x = grow.y = 1.2f;
  grow.time = 0.5f;
  grow.easeType = "easeOutQuad";
  TweenArgs drag;
  drag.x = start.x;
  drag.y = start.y + kDemoDrag;
  drag.time = 1;
  drag.easeType = "easeInOutQuad";
  platform::Ref<MainStoryCommands> self = this;
  platform::ObjectHandle handle = *hand;
  // Again and again until the hand is hidden (the first meal, or the drawer closed).
  drag.onComplete = [self, handle] {
    GameObject* h = handle.Get();
    MainStoryCommands* c = self.Get();
    // The restart goes through Invoke rather than a direct call, which keeps it out of the
    // completion callback. The new run passes the HasTweens guard only once the finished tween is
    // off the hand.
    if (c && h && h->activeInHierarchy()) c->Invoke([self] {
      if (MainStoryCommands* again = self.Get()) again->DragFoodDemo();
    }, 0.0);
  };
  TweenExtension::SerialPlay(*hand, {{&Tween::ScaleFrom, grow}, {&Tween::MoveTo, drag}});
}

void MainStoryCommands::VanishGod() {
  MainScript* ms = Main();
  GameObject* god = ms ? ms->god.Get() : nullptr;
  if (!god) return;
  // The wand goes back first, so that it rises and is destroyed with the god instead of staying
  // under the camera.
  ReturnWand();
  TweenArgs up;
  up.y = 1;
  up.isLocal = true;
  up.time = 0.8f;
  up.easeType = "easeInBack";
  Tween::MoveTo(*god, up);
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_throw);
  ShowMainMenu();
  // The delay of 1.0 outlasts the 0.8 of the upward move, so the god is not removed in mid-flight.
  GameObject::Destroy(*god, 1.0);
}

}  // namespace nimlet
