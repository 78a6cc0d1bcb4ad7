// The play room's story commands.
#include "scenes/playroom/playroom_story_commands.h"

#include <cmath>
#include <string>

#include "core/localization.h"
#include "core/text_table.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "scenes/playroom/move_camera.h"
#include "scenes/playroom/room_script.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Tween;
using platform::TweenArgs;

namespace {

// Null when no room script is alive. Callers check it, so a command without a room skips its part
// instead of crashing.
RoomScript* Room() { return RoomScript::InstanceIfAny(); }
SoundManager* Sound() { return SoundManager::InstanceIfAny(); }

void Talk(int row) {
  if (TextManager* tm = TextManager::InstanceIfAny()) tm->DisplayText(row);
}

// Moves target along the named path of the scene in seconds.
void FollowPath(GameObject& target, const char* path, float seconds, const char* ease = "easeOutQuad") {
  // An unknown or empty path means no movement and no message. Steps the command has timed with
  // Invoke still run, so the story goes on with a still camera.
  const std::vector<glm::vec3>* nodes = platform::TweenPath::Find(path);
  if (!nodes || nodes->empty()) return;
  TweenArgs a;
  a.path = *nodes;
  a.time = seconds;
  a.easeType = ease;
  Tween::MoveTo(target, a);
}

// The angles are the final pose in degrees, not an amount to turn by, and are in world space
// unless local is set.
void TurnTo(GameObject& target, glm::vec3 euler, float seconds, bool local = false) {
  TweenArgs a = TweenArgs::Vec(euler);
  a.time = seconds;
  a.easeType = "easeOutQuad";
  a.isLocal = local;
  Tween::RotateTo(target, a);
}

void FadeOutMusic(float seconds) {
  // The coroutine runs on the sound manager itself, so the fade does not depend on this component
  // staying alive.
  if (SoundManager* s = Sound()) s->StartCoroutine(s->FadeOutBGM(seconds));
}

// Stopping and resetting come before the check of on, since a back-and-forth tween can be halted
// anywhere between 1 and 1.3. Without the reset, a button would keep that odd size, and a
// restarted pulse would begin from it.
void Pulse(const platform::ObjectHandle& h, bool on) {
  GameObject* o = h.Get();
  if (!o) return;
  Tween::Stop(*o);
  o->transform().SetLocalScale(glm::vec3(1));
  if (!on) return;
  TweenArgs a;
  a.x = a.y = 1.3f;
  a.time = 0.5f;
  a.easeType = "easeOutQuad";
  a.loopType = platform::LoopType::PingPong;
  Tween::ScaleTo(*o, a);
}

}  // namespace

// Registers the commands by name. Some chain themselves with timed calls: CamToGod leads to
// Speak18, CamToFlower to DisplayTapMark and CamToBox to Speak52. The delays are tuned to the
// camera moves, so a changed duration needs its delay changed too.
void PlayroomStoryCommands::Awake() {
  RegisterMethod("CamToGod", [this] {
    RoomScript* room = Room();
    if (GameObject* rig = room ? room->camParent.Get() : nullptr) {
      FollowPath(*rig, "CamToGod", 8);
      TurnTo(*rig, {0, 0, 0}, 8);
    }
    // The music is silent at 7 seconds, just when Speak18 plays its sound; the camera still has
    // its last second to travel.
    FadeOutMusic(7);
    Invoke("Speak18", 7.0);
  });
  RegisterMethod("Speak18", [] {
    Talk(18);
    if (SoundManager* s = Sound()) s->PlaySE(SoundManager::SE_shock);
    if (RoomScript* r = Room())
      if (GameObject* pot = r->flowerPot.Get()) pot->SetActive(true);
  });
  RegisterMethod("GodBGM", [] {
    if (SoundManager* s = Sound()) s->StartCoroutine(s->FadeInBGM(SoundManager::BGM_god, 4));
    RoomScript* room = Room();
    GameObject* god = room ? room->god.Get() : nullptr;
    platform::Camera* cam = platform::Camera::main();
    // The god travels with the camera rig from here on.
    if (god && cam && cam->transform().parent()) god->transform().SetParent(cam->transform().parent(), true);
    // An empty handle releases the camera from whatever it was following, until CamToBox gives it
    // the baby.
    if (MoveCamera* mc = room ? room->roomCamera.Get() : nullptr) mc->camTarget = platform::ObjectHandle();
  });
  RegisterMethod("CamToFlower", [this] {
    RoomScript* room = Room();
    if (!room) return;
    if (GameObject* god = room->god.Get()) {
      // Local to the camera rig, because GodBGM made him its child. Without that command first,
      // the same numbers would be read in another frame.
      TweenArgs move = TweenArgs::Vec({-0.47f, -0.4f, 0.5f});
      move.isLocal = true;
      move.time = 5;
      move.easeType = "easeOutQuad";
      Tween::MoveTo(*god, move);
      TurnTo(*god, {0, 115, 0}, 5, true);
      // Beside the camera he comes down to his size of the birth, so the flower shows.
      const glm::vec3 scale = god->transform().localScale() / RoomScript::kPrologueGodScale * RoomScript::kBirthGodScale;
      // Dividing by the prologue size and multiplying by the birth size keeps any scaling of his
      // own. It assumes he still has the prologue size, so running the command twice would shrink
      // him twice.
      TweenArgs shrink = TweenArgs::Vec(scale);
      shrink.time = 5;
      shrink.easeType = "easeOutQuad";
      Tween::ScaleTo(*god, shrink);
    }
    if (GameObject* rig = room->camParent.Get()) {
      FollowPath(*rig, "CamToFlower", 5, "easeInOutQuad");
      TurnTo(*rig, {0, 90, 0}, 5);
    }
    if (MoveCamera* mc = room->roomCamera.Get()) mc->cameraAngle = 10;
    // Matches the 5 seconds of the camera path, so the mark appears on arrival.
    Invoke("DisplayTapMark", 5.0);
  });
  RegisterMethod("DisplayTapMark", [] {
    RoomScript* r = Room();
    // Set before the mark is looked up, so spraying works even if there is no mark to show.
    if (r) r->canSpray = true;
    GameObject* mark = r ? r->tapMark.Get() : nullptr;
    if (!mark) return;
    SystemManager::PopUpPanel(*mark, true);
    // Set after the panel is opened, so the growth starts from half size. The easeOutBack curve
    // swings a little past 1 before it settles.
    mark->transform().SetLocalScale({0.5f, 0.5f, 1});
    TweenArgs grow;
    grow.x = grow.y = 1;
    grow.time = 0.4f;
    grow.easeType = "easeOutBack";
    Tween::ScaleTo(*mark, grow);
  });
  RegisterMethod("Speak41", [] {
    RoomScript* room = Room();
    // For a later newborn the line comes straight from the text table, so the talk is not sent to
    // row 41 of the first story. The camera move and the fade below are the same for both.
    if (room && room->isNewNimletBirthTime) {
      if (TextManager* tm = TextManager::InstanceIfAny())
        tm->DirectDeisplayText(TextManager::kSatoko,
                               GameText("BIRTH_FLOWER_GROWS"));
    } else {
      Talk(41);
    }
    if (GameObject* rig = room ? room->camParent.Get() : nullptr) FollowPath(*rig, "CamToFlowerTop", 12, "easeInOutQuad");
    FadeOutMusic(10);
  });
  RegisterMethod("Speak44", [] {
    if (SoundManager* s = Sound()) s->PlayBGM(SoundManager::BGM_baby);
    RoomScript* room = Room();
    // A later birth jumps to its own part of the talk at row 160; the first one goes on at 44.
    Talk(room && room->isNewNimletBirthTime ? 160 : 44);
    // The flower has done its work, so it stops taking hits from here on.
    if (GameObject* col = room ? room->flowerCol.Get() : nullptr)
      for (auto* c : col->GetComponents<platform::Collider>()) c->SetEnabled(false);
  });
  RegisterMethod("CamToBox", [this] {
    RoomScript* room = Room();
    if (!room) return;
    if (GameObject* box = room->box.Get()) box->SetActive(true);
    if (GameObject* baby = room->baby.Get()) {
      if (MoveCamera* mc = room->roomCamera.Get()) mc->camTarget = *baby;
      // Detached with its world pose kept, and before the move starts, as the path's nodes are
      // world positions.
      baby->transform().SetParent(nullptr, true);  // out of the flower's bud
      FollowPath(*baby, "BabyToBox", 7);
      // Landed, it turns to the player who is about to name it.
      const platform::ObjectHandle babyHandle = baby->handle(), rigHandle = room->camParent;
      // Handles are captured instead of pointers, because either object may be gone when this
      // runs. The delay of 7.1 lies just past the 7 second path, so the turn starts after the baby
      // has landed.
      Invoke([babyHandle, rigHandle] {
        GameObject* b = babyHandle.Get();
        GameObject* r = rigHandle.Get();
        if (!b || !r) return;
        const glm::vec3 to = r->transform().position() - b->transform().position();
        // Yaw 0 looks along positive z, hence x before z, and the height is left out so the baby
        // stays upright. With the baby at (3, 2) and the rig at (2, 0.3), the difference (-1,
        // -1.7) gives about -150 degrees.
        TurnTo(*b, {0, glm::degrees(std::atan2(to.x, to.z)), 0}, 0.6f);
      }, 7.1);
    }
    if (GameObject* rig = room->camParent.Get()) FollowPath(*rig, "CamToBox", 7, "easeInOutQuad");
    // The god's clouds lie where the room's floor is: they sink away under it as the
    // camera leaves the flower, instead of filling the view of the box.
    if (platform::Transform* clouds = room->prologueBox ? room->prologueBox->transform().Find("Cloud") : nullptr) {
      TweenArgs sink;
      sink.y = -3;
      sink.isLocal = true;
      sink.time = 3;
      sink.easeType = "easeInQuad";
      Tween::MoveTo(clouds->gameObject(), sink);
    }
    if (GameObject* god = room->god.Get()) {
      TweenArgs down;
      down.y = -0.6f;
      down.isLocal = true;
      down.time = 3;
      down.easeType = "easeOutQuad";
      Tween::MoveTo(*god, down);
      TurnTo(*god, {0, 135, 0}, 3, true);
    }
    Invoke([] {
      if (SoundManager* s = Sound()) s->PlaySE(SoundManager::SE_throw);
    }, 0.8);
    // By now the paths have ended at 7 seconds and the baby's turn at 7.1 + 0.6 = 7.7.
    Invoke("Speak52", 8.0);
  });
  RegisterMethod("Speak52", [] { Talk(52); });
  // The play-room tutorial: the game button, then the controls button, pulse in turn.
  RegisterMethod("ScaleGameBtn", [] {
    if (RoomScript* r = Room()) Pulse(r->btnGame, true);
  });
  RegisterMethod("ScaleOperationBtn", [] {
    if (RoomScript* r = Room()) {
      // The first button is stopped and back at normal size before the next one starts, so the
      // player sees one hint at a time.
      Pulse(r->btnGame, false);
      Pulse(r->btnOperation, true);
    }
  });
  RegisterMethod("ResetOperationBtn", [] {
    if (RoomScript* r = Room()) Pulse(r->btnOperation, false);
  });
}

}  // namespace nimlet
