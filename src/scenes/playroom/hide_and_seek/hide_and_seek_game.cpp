// The hide-and-seek game: its start, clock, catches, compass, end and pay-out. The panel
// it shows is built in hide_and_seek_panel.cpp.
#include "scenes/playroom/hide_and_seek/hide_and_seek_game.h"

#include <string>

#include "core/analytics_hook.h"
#include "core/data_manager.h"
#include "core/localization.h"
#include "core/text_table.h"
#include "pet/nimlet_manager.h"
#include "pet/point_to_nimlet.h"
#include "pet/random_positions.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/tween/tween.h"
#include "scenes/playroom/coin_sprite.h"
#include "scenes/playroom/move_camera.h"
#include "scenes/playroom/room_script.h"
#include "services/sound_manager.h"
#include "services/ui_operations.h"

namespace nimlet {

using platform::GameObject;
using platform::ObjectHandle;
namespace ui = platform::ui;

namespace {

// A round passes from StartGame, which hides the six and shows the mode choice, through
// SelectMode, which starts play, to FinishGame and then CalcCoin, which pays. isPlayingGame gates
// the clock and the taps. A hider is in nimlets while hidden and moves to caught_ once caught,
// until DisapperHideNimlet removes its body; the round ends when both lists hold no one else or
// when the clock runs out. getCoin is the round's own purse: landing coins fill it, the compass
// spends from it, and the player's balance changes only in CalcCoin.
const glm::vec4 kCatchTextColour{1.0f, 0.807843f, 0.0f, 1};      // #FFCE00
const glm::vec4 kCompassTextColour{0.0f, 0.792157f, 1.0f, 1};    // #00CAFF



// share scales the player's own music setting: a setting of 5 at share 0.2 gives a volume of 0.1.
// The music stays at a fifth during the mode choice and SelectMode brings it to full.
void MusicAt(float share) {
  if (platform::Audio* audio = SoundManager::audio()) audio->SetMusicVolume(SoundManager::BgmSetting() * 0.1f * share);
}

void ShakeScale(const ObjectHandle& h) {
  if (GameObject* o = h.Get()) {
    platform::TweenArgs a;
    a.y = 1.1f;
    a.time = 1;
    platform::Tween::ShakeScale(*o, a);
  }
}

glm::vec2 CanvasPointOfWorld(MoveCamera* cam, const glm::vec3& p) {
  auto* c = cam ? cam->gameObject().GetComponent<platform::Camera>() : nullptr;
  // Without a camera the coins start from a fixed canvas point, so a catch still pays.
  if (!c) return {667, 375};
  const glm::vec3 s = c->WorldToCanvasPoint(p);
  return {s.x, s.y};
}

void ResetAngle(RoomScript& room) {
  if (GameObject* s = room.angleSlider.Get())
    if (auto* changer = s->GetComponent<CamAngleChanger>()) changer->ResetAngle();
}

}  // namespace

GameObject* HideAndSeekGame::NimletBox() const {
  NimletManager* nm = NimletManager::InstanceIfAny();
  return nm ? nm->nimletBox.Get() : nullptr;
}

void HideAndSeekGame::Awake() {
  RegisterMethod("UseCompass", [this] { UseCompass(); });
  AddUiMethods(*this);
  // The operation can outlive this component, so it holds a Ref and checks it on each call.
  platform::Ref<HideAndSeekGame> self = this;
  AddUiOperation(gameObject(), "SelectMode", [self](const std::vector<std::string>& args) -> std::string {
    HideAndSeekGame* g = self.Get();
    if (!g) return "there is no hide-and-seek game";
    // The text is compared before it is turned into a number, so "3", an empty list or two
    // arguments give an error message and leave the game as it is.
    if (args.size() != 1 || (args[0] != "1" && args[0] != "2")) return "SelectMode takes 1 (time attack) or 2 (endless)";
    g->SelectMode(args[0] == "1" ? 1 : 2);
    return {};
  });
}

// Sets up a round but does not start it: isPlayingGame stays false until SelectMode, so the clock
// stands and taps on hiders do nothing while the choice is open.
void HideAndSeekGame::StartGame() {
  RoomScript* room = RoomScript::InstanceIfAny();
  DataManager* dm = DataManager::InstanceIfAny();
  NimletManager* nm = NimletManager::InstanceIfAny();
  if (!room || !dm || !nm) {
    platform::LogError("HideAndSeekGame: the play room is not complete");
    return;
  }
  // The panel is built once and used again in later rounds, so whatever a round changes on it has
  // to be reset below.
  if (!built_) BuildPanel(*room);
  built_ = true;
  paused_ = false;
  room->isStopCam = false;
  ResetAngle(*room);
  SetActive(compass, false);
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlayBGM(SoundManager::BGM_hide);
  MusicAt(0.2f);

  struct View {
    glm::vec3 pos, euler;
  };
  static const View views[] = {{{10, 6, -10}, {40, 330, 0}}, {{10, 6, 10}, {40, 230, 0}}, {{-10, 6, 10}, {40, 130, 0}}};
  // Range leaves out its upper end, so the index is 0, 1 or 2.
  const View& v = views[platform::Random::Range(0, 3)];
  if (GameObject* rig = room->camParent.Get()) {
    rig->transform().SetLocalPosition(v.pos);
    rig->transform().SetLocalEulerAngles(v.euler);
    // Speed left over from earlier camera movement would carry the rig away from the chosen view.
    if (auto* body = rig->GetComponent<platform::Rigidbody>()) body->SetVelocity(glm::vec3(0));
  }
  if (MoveCamera* cam = gameObject().GetComponent<MoveCamera>()) {
    cam->camTarget = ObjectHandle();
    cam->onHideNimletTap = [self = platform::Ref<HideAndSeekGame>(this)](GameObject& hider) {
      if (HideAndSeekGame* g = self.Get()) g->TapHider(hider);
    };
  }

  for (const ObjectHandle* h : {&room->roomPanel, &room->gameTicketUnit, &room->starUnit}) SetActive(*h, false);
  for (const ObjectHandle* h : {&room->hideAndSeekPanel, &ModeSelectPanel, &btnCompass, &btnPauseGame, &room->scoreUnit, &room->countDownUnit,
                                &room->nimletCountUnit})
    SetActive(*h, true);
  room->instantMyCoin = dm->myCoin;
  // The count has to be full before UpdateNimletCount runs, because only then does that method
  // show all the marks again.
  nimletCount = kHiderCount;
  UpdateNimletCount();
  getCoin = 0;
  UpdateCoinCount();
  timeBonus = 0;
  gameMode = 0;
  isPlayingGame = false;
  if (ui::Text* t = countDownText.Get()) {
    t->text = "100";
    t->color = glm::vec4(1);
  }

  // The god stands in when the nimlet sleeps, is at age 0 or has no code name.
  const std::string first = !dm->isSleeping && dm->myNimletAge != 0 && !dm->myNimletCodeName.empty()
                                ? dm->myNimletCodeName
                                : std::string("god");
  const int places = room->roomRandomPos.Get() ? static_cast<int>(room->roomRandomPos->randomPos.size()) : 0;
  // A drawn number must be valid in both the room's and the manager's list, so the shorter one
  // sets the limit: with 12 and 9 places, numbers 0 to 8 are drawn.
  const int hidingPlaces = std::min(places, static_cast<int>(nm->randomPos.size()));
  const std::vector<int> drawn =
      DrawHidingPlaces(hidingPlaces, [](int n) { return platform::Random::Range(0, n); });
  if (drawn.empty()) {
    platform::LogError("HideAndSeekGame: the room has " + std::to_string(hidingPlaces) +
                       " hiding places, six are needed");
    return;
  }
  GameObject* model = room->freewalk_model.Get();
  scale = 0.5f;
  for (int i = 0; i < kHiderCount; ++i) {
    hidePosNo[i] = drawn[i];
    // Last round's handle is dropped first, so without a model the slot stays empty instead of
    // keeping an old one.
    nimlets[i] = ObjectHandle();
    if (!model) continue;
    // Slot 0 is the player's nimlet or the god, slots 1 to 5 are the rangers. Catch and the marks
    // find a slot again through HiderMark(name), so this order must agree with it.
    const std::string name = i == 0 ? first : kRangerNames[i - 1];
    GameObject& hider = nm->CreateHideAndSeekGameNimlet(name, *model, scale, hidePosNo[i]);
    nimlets[i] = hider.handle();
  }
}

// Called with 1 or 2 only; any other number is logged and leaves the choice open.
void HideAndSeekGame::SelectMode(int modeNo) {
  if (modeNo != 1 && modeNo != 2) {
    platform::LogError("SelectMode: there is no mode " + std::to_string(modeNo));
    return;
  }
  PlayEffect(SoundManager::SE_sendMessage);
  gameMode = modeNo;
  SetActive(ModeSelectPanel, false);
  isPlayingGame = true;
  if (modeNo == 1) {
    countDownTimer = kTimeAttackSeconds;
    if (ui::Text* t = countDownText.Get()) t->text = "100";
  }
  if (ui::Text* t = countDownText.Get()) t->color = glm::vec4(1);
  MusicAt(1);
}

void HideAndSeekGame::Update() {
  // A pause keeps countDownTimer as it is, so no time is lost.
  if (!isPlayingGame || paused_) return;
  ui::Text* clock = countDownText.Get();
  if (gameMode == 2) {
    if (clock) clock->text = "∞";
    return;
  }
  if (gameMode != 1) return;
  if (countDownTimer > 0) {
    countDownTimer -= platform::Time::deltaTime();
    if (clock) {
      // The last step can go below zero, for example 0.01 - 0.016, so the shown value is held at
      // 0.
      clock->text = std::to_string(ClockSeconds(std::max(countDownTimer, 0.0f)));
      // The colour changes only when ClockColour gives one; otherwise the clock keeps the colour
      // it has.
      if (std::optional<glm::vec4> c = ClockColour(countDownTimer)) clock->color = *c;
    }
  }
  // Runs in the same frame in which the time ends. FinishGame clears isPlayingGame, so the next
  // Update does not end the round again.
  if (countDownTimer <= 0) FinishGame();
}

void HideAndSeekGame::UpdateCoinCount() {
  ShowCoinCount(getCoinText.Get(), getCoin);
}

void HideAndSeekGame::UpdateNimletCount() {
  if (ui::Text* t = nimletCountText.Get()) {
    t->text = GameText("SEEK_LEFT", {{"count", nimletCount}});
  }
  if (nimletCount == kHiderCount)
    for (const ObjectHandle& m : nimletMark) SetActive(m, true);
}

// The lock is the camera's camTarget. Tapping A, then B, then A only moves the lock; it takes two
// taps in a row on the same hider to catch it.
void HideAndSeekGame::TapHider(GameObject& tapped) {
  if (!isPlayingGame) return;
  // A tap may land on a child of the hider: the catch is the body.
  GameObject* hider = &tapped;
  for (int i = 0; i < kHiderCount; ++i) {
    GameObject* h = nimlets[i].Get();
    if (h && (h == &tapped || tapped.transform().IsChildOf(h->transform()))) hider = h;
  }
  MoveCamera* cam = gameObject().GetComponent<MoveCamera>();
  if (!cam) return;
  if (cam->camTarget.Get() == hider) {
    Catch(*hider);
    return;
  }
  PlayEffect(SoundManager::SE_heart);
  cam->camTarget = hider->handle();
}

void HideAndSeekGame::Catch(GameObject& hider) {
  RoomScript* room = RoomScript::InstanceIfAny();
  PlayEffect(SoundManager::SE_duck[static_cast<size_t>(platform::Random::Range(0, 4))]);
  // Range(1, 5) gives 1 to 4, one of four found poses; DisapperHideNimlet sets Found back to 0.
  if (auto* anim = hider.GetComponentInChildren<platform::Animator>()) anim->SetInteger("Found", platform::Random::Range(1, 5));
  if (room) room->CreateParticle(room->particle_shock, hider, 1);
  const std::string name = hider.name();
  const int coins = CatchCoins(name);
  // The slot is emptied at once, so the compass cannot choose a hider that is caught but still
  // visible.
  nimlets[HiderMark(name)] = ObjectHandle();
  MoveCamera* cam = gameObject().GetComponent<MoveCamera>();
  if (room) {
    platform::Ref<HideAndSeekGame> self = this;
    // The catch itself adds nothing to getCoin; it rises by one each time the callback runs, and
    // the shown count follows.
    CreateCoinSprite(*room, coins, CanvasPointOfWorld(cam, hider.transform().position()), kCatchTextColour,
                     getCoinText.Get() ? getCoinText->gameObject().handle() : ObjectHandle(), [self] {
                       HideAndSeekGame* g = self.Get();
                       if (!g) return;
                       PlayEffect(SoundManager::SE_get);
                       ++g->getCoin;
                       g->UpdateCoinCount();
                     });
  }
  if (auto* cc = hider.GetComponent<platform::CharacterController>()) cc->SetEnabled(false);
  if (auto* sc = hider.GetComponent<platform::SphereCollider>()) sc->SetEnabled(false);
  // The children lose the tag too, since a tap on a child counts as a tap on its hider.
  for (platform::Transform* c : hider.transform().children()) c->gameObject().SetTag("Untagged");
  hider.SetTag("Untagged");  // no second catch while it waits to vanish
  if (cam) cam->camTarget = ObjectHandle();
  // With its slot empty, caught_ is what lets FinishGame and the end check still find this body.
  caught_.push_back(hider.handle());
  StartCoroutine(DisapperHideNimlet(hider.handle()));
}

platform::Task HideAndSeekGame::DisapperHideNimlet(ObjectHandle handle) {
  co_await platform::Wait(2.5);
  GameObject* hider = handle.Get();
  if (!hider || hider->destroyPending()) co_return;
  // The last one left of the six (hidden or waiting to vanish) ends the game.
  bool othersLeft = false;
  // Both lists are searched. If the last two are caught one second apart, the first to wake still
  // finds the other in caught_ and play goes on; the second finds no one and ends the round.
  for (const ObjectHandle& h : nimlets)
    if (GameObject* o = h.Get(); o && o != hider && !o->destroyPending()) othersLeft = true;
  for (const ObjectHandle& h : caught_)
    if (GameObject* o = h.Get(); o && o != hider && !o->destroyPending()) othersLeft = true;
  if (isPlayingGame && !othersLeft) FinishGame();
  // FinishGame destroys the bodies in caught_, this one included, so the handle is read again. The
  // hider that ends the round normally leaves here, without smoke or a new count.
  if (!(hider = handle.Get()) || hider->destroyPending()) co_return;
  SetActive(nimletMark[HiderMark(hider->name())], false);
  if (auto* anim = hider->GetComponentInChildren<platform::Animator>()) anim->SetInteger("Found", 0);
  PlayEffect(SoundManager::SE_delete);
  if (RoomScript* room = RoomScript::InstanceIfAny()) room->CreateParticle(room->particle_smoke, *hider, 1);
  GameObject::Destroy(*hider);
  std::erase(caught_, handle);
  nimletCount = std::max(0, nimletCount - 1);
  UpdateNimletCount();
}

void HideAndSeekGame::UseCompass() {
  if (!isPlayingGame) PlayEffect(SoundManager::SE_duck[0]);
  GameObject* arrow = compass.Get();
  // While the arrow is showing, a second press costs nothing and keeps the target.
  if (arrow && arrow->activeSelf()) {
    PlayEffect(SoundManager::SE_duck[0]);
    return;
  }
  RoomScript* room = RoomScript::InstanceIfAny();
  // The price comes from the coins caught in this round, not from the player's balance.
  if (getCoin < kCompassCost) {
    PlayEffect(SoundManager::SE_duck[0]);
    if (room) ShakeScale(room->scoreUnit);
    return;
  }
  std::array<bool, kHiderCount> hidden{};
  for (int i = 0; i < kHiderCount; ++i) hidden[i] = nimlets[i].Get() != nullptr;
  const std::optional<int> target = CompassTarget(hidden);
  // With no one left to find, this returns before any coins are taken.
  if (!target) return;
  if (arrow) {
    // The target is set before the arrow is switched on, so it never shows with the last one.
    if (auto* p = arrow->GetComponent<PointToNimlet>()) p->targetNimlet = nimlets[*target];
    arrow->SetActive(true);
  }
  PlayEffect(SoundManager::SE_coin);
  getCoin -= kCompassCost;
  UpdateCoinCount();
  // The compass is already paid for and working here; what follows is only show, so a missing
  // object just ends it.
  if (!room) return;
  GameObject* from = getCoinText.Get() ? &getCoinText->gameObject() : nullptr;
  GameObject* to = btnCompass.Get();
  if (!from || !to) return;
  const glm::vec3 a = from->transform().position();
  // These coins carry no callback, so their landing does not add to getCoin.
  CreateCoinSprite(*room, kCompassCost, {a.x, a.y + 40}, kCompassTextColour, btnCompass, {}, false);
  // The price, just above the compass button (below it is the screen's edge).
  const glm::vec3 b = to->transform().position();
  GameObject* box = room->canvas.Get();
  if (!box) return;
  GameObject& price = ui::CreateUiObject("CompassPrice", &box->transform());
  price.GetComponent<ui::RectTransform>()->sizeDelta = {160, 60};
  price.transform().SetPosition({b.x, b.y - 95, 0});
  price.transform().SetLocalScale(glm::vec3(0));
  auto& t = price.AddComponent<ui::Text>();
  t.fontSize = 44;
  t.fontStyle = ui::FontStyle::Bold;
  t.alignment = ui::TextAnchor::MiddleCenter;
  t.color = kCompassTextColour;
  // The text is fixed and has to be changed together with kCompassCost.
  t.text = "-10";
  t.raycastTarget = false;
  platform::TweenArgs grow = platform::TweenArgs::Vec(glm::vec3(0.8f, 0.8f, 1));
  grow.time = 0.8f;
  grow.easeType = "easeOutBack";
  ObjectHandle h = price.handle();
  // The callback keeps a handle because the label may be gone by the time the first tween ends.
  grow.onComplete = [h] {
    if (GameObject* p = h.Get()) {
      platform::TweenArgs shrink = platform::TweenArgs::Vec(glm::vec3(0));
      shrink.time = 0.8f;
      shrink.easeType = "easeInExpo";
      platform::Tween::ScaleTo(*p, shrink);
    }
  };
  platform::Tween::ScaleTo(price, grow);
  // Growing and shrinking take 0.8 s each, 1.6 s together, so the label has shrunk to nothing
  // before it is destroyed.
  GameObject::Destroy(price, 2.0f);
}

void HideAndSeekGame::FinishGame() {
  RoomScript* room = RoomScript::InstanceIfAny();
  if (room) ResetAngle(*room);
  // The mode is remembered before it is cleared, since the analytics event below is sent for time
  // attack only.
  const bool timeAttack = gameMode == 1;
  gameMode = 0;
  if (room) room->isStopCam = true;
  if (GameObject* arrow = compass.Get()) {
    if (auto* p = arrow->GetComponent<PointToNimlet>()) p->targetNimlet = ObjectHandle();
    arrow->SetActive(false);
  }
  isPlayingGame = false;
  // The bonus is worked out from the time left, so this has to come before the timer is set to 0.
  timeBonus = TimeBonus(countDownTimer);
  countDownTimer = 0;
  if (ui::Text* t = countDownText.Get()) {
    t->text = "0";
    t->color = glm::vec4(1);
  }
  if (timeAttack)
    SendAnalyticsEvent("Game", std::to_string(getCoin) + "pt", "GetCoin_HideAndSeek", timeBonus);
  if (MoveCamera* cam = gameObject().GetComponent<MoveCamera>()) cam->camTarget = ObjectHandle();
  if (!room) return;
  SetActive(room->countDownUnit, false);
  SetActive(room->nimletCountUnit, false);
  SetActive(btnCompass, false);  // nothing to find or pause on the result screen
  SetActive(btnPauseGame, false);
  // Hiders not found when the clock runs out are removed here, and their slots are emptied for the
  // next round.
  for (ObjectHandle& h : nimlets) {
    if (GameObject* o = h.Get()) GameObject::Destroy(*o);
    h = ObjectHandle();
  }
  // A caught hider still waiting to vanish goes with the rest.
  for (ObjectHandle& h : caught_)
    if (GameObject* o = h.Get(); o && !o->destroyPending()) GameObject::Destroy(*o);
  caught_.clear();
  if (ui::Text* best = room->resultBestCoinText.Get()) best->gameObject().SetActive(false);
  room->ShowResultScreen(1.6f);
  // CalcCoin reads getCoin only when it runs, so coins that land during these 1.5 s are still
  // paid.
  Invoke([this] { CalcCoin(); }, 1.5);
}

void HideAndSeekGame::CalcCoin() {
  RoomScript* room = RoomScript::InstanceIfAny();
  DataManager* dm = DataManager::InstanceIfAny();
  if (!room || !dm) return;
  // With 80 coins and a bonus of 37, the screen shows 80, + 37 and 117, and 117 goes to the
  // balance.
  const int total = getCoin + timeBonus;
  if (ui::Text* t = room->resultScoreText.Get()) t->text = std::to_string(getCoin);
  if (ui::Text* t = room->resultTimeBonusText.Get()) t->text = "+ " + std::to_string(timeBonus);
  if (ui::Text* t = room->resultGetCoinText.Get()) t->text = std::to_string(total);
  dm->AddCoin(total);
  getCoin = 0;  // paid: a return from the result screen adds nothing more
}

// The game must sit on the camera's own object, because TapHider, Catch and FinishGame look for
// MoveCamera there.
void RegisterHideAndSeekGame() {
  RegisterMinigame(kHideAndSeekGame, [](GameObject& camera) -> Minigame& {
    return camera.AddComponent<HideAndSeekGame>();
  });
}

}  // namespace nimlet
