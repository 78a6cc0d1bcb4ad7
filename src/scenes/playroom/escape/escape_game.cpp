// The escape game: its start, the steering taps, the chase camera, the danger marks, the
// dash, the pickups and the end with its pay-out. The panel and the templates are built
// in escape_panel.cpp and escape_models.cpp.
#include "scenes/playroom/escape/escape_game.h"

#include <string>

#include "core/analytics_hook.h"
#include "core/data_manager.h"
#include "core/hide_and_seek_rules.h"
#include "core/localization.h"
#include "pet/character_clamp_position.h"
#include "pet/nimlet_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "scenes/playroom/escape/escape_actors.h"
#include "scenes/playroom/escape/escape_texts.h"
#include "scenes/playroom/room_script.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/ui_operations.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::ObjectHandle;
using platform::PrefsStore;
namespace ui = platform::ui;

namespace {

// Runs one chase round from set-up to pay-out. StartGame clears the last round, spawns the runner,
// the rangers and the pickups, and leaves isPlayingGame false; until that flag turns true, taps
// and the dash do nothing. During the run Update turns floor taps into a target for the runner,
// while LateUpdate moves the camera and then the danger marks. Coins add up in getCoin and reach
// the player's purse only in FinishGame, which also stores a new best. A retry goes through
// StartGame again, so whatever FinishGame changes has to be reset there.
constexpr int kHunterLayer = 13;




// Recurses through the whole hierarchy, because setting the layer on the root alone leaves the
// children on their old one.
void SetLayerWithChildren(GameObject& o, int layer) {
  o.SetLayer(layer);
  for (platform::Transform* c : o.transform().children()) SetLayerWithChildren(c->gameObject(), layer);
}

// The chase is seen from half a metre: the bodies run smaller than the room's, keep
// to the game's floor, and cover ground in step with their size.
constexpr float kStride = 0.7f;

// Call it once per body: the size is multiplied onto the current scale, so a second call would
// shrink or grow it again. Root motion follows the scale relative to 0.5: with agility 1, scale
// 0.5 gives 0.7 and scale 1 gives 1.4. A higher agility divides the step down.
void FitToFloor(GameObject& body, float scale, float agility) {
  body.transform().SetLocalScale(body.transform().localScale() * kEscapeBodySize);
  if (auto* clamp = body.GetComponent<CharacterClampPosition>())
    clamp->clampDist = EscapeFloorHalf(scale);
  if (auto* animator = body.GetComponent<platform::Animator>()) animator->SetRootMotionScale(kStride * scale / 0.5f / agility);
}

}  // namespace

void EscapeGame::Awake() {
  RegisterMethod("UseDashItem", [this] { UseDashItem(); });
  AddUiMethods(*this);
  touchableLayer = platform::Layers::Mask({"Floor"});
  // Shared by the camera's wall ray and the free-spot test for coins and drinks, so a layer added
  // here changes both. Floor stays out, or a drink's test sphere, which rests on the ground, could
  // count the floor as an obstacle.
  camAvoidLayer = platform::Layers::Mask({"Default", "Ignore Raycast", "Interior"});
}

void EscapeGame::OnEnable() {
  // Frame rate and layer collisions are global settings, so they are applied on the first enable
  // and not repeated.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  platform::Time::SetTargetFrameRate(30);
  // Drinks sit on the Coin layer too, so this one pair covers them as well as the coins.
  platform::Physics::IgnoreLayerCollision(platform::Layers::NameToLayer("Hunter"), platform::Layers::NameToLayer("Coin"));
  if (RoomScript* room = RoomScript::InstanceIfAny()) SetActive(room->pausePopUp, false);
}

EscaperScript* EscapeGame::runner() const {
  GameObject* o = myNimlet.Get();
  return o ? o->GetComponent<EscaperScript>() : nullptr;
}

// Bodies are destroyed, but the marks and the pointer are only hidden, since the next round uses
// the same objects. On the first start the body handles are still empty and those steps do
// nothing.
void EscapeGame::ClearStage() {
  if (GameObject* o = myNimlet.Get()) GameObject::Destroy(*o);
  // Emptied at once, so runner() gives null until the new body is stored.
  myNimlet = ObjectHandle();
  for (ObjectHandle& h : hunters) {
    if (GameObject* o = h.Get()) GameObject::Destroy(*o);
    h = ObjectHandle();
  }
  // Pickups are children of coinBox, so emptying the box removes them without a list; the box
  // itself stays for the next round.
  if (GameObject* box = coinBox.Get())
    for (platform::Transform* c : box->transform().children()) GameObject::Destroy(c->gameObject());
  for (const ObjectHandle& m : dangerMark) SetActive(m, false);
  SetActive(pointer, false);
}

void EscapeGame::StartGame() {
  RoomScript* room = RoomScript::InstanceIfAny();
  DataManager* dm = DataManager::InstanceIfAny();
  NimletManager* nm = NimletManager::InstanceIfAny();
  if (!room || !dm || !nm) {
    platform::LogError("EscapeGame: the play room is not complete");
    return;
  }
  // Comes before everything below: BuildTemplates makes coinBox, the pointer and the models, and
  // BuildPanel fills the marks and the room's score and panel handles that the following steps
  // switch.
  if (!built_) {
    BuildTemplates();
    BuildPanel(*room);
    built_ = true;
  }
  ClearStage();  // a retry: the last run's bodies and pickups go first
  paused_ = false;
  finished_ = false;

  if (platform::Audio* audio = SoundManager::audio()) audio->SetMusicVolume(SoundManager::BgmSetting() * 0.1f);
  for (const ObjectHandle* h : {&room->angleSlider, &room->roomPanel, &room->gameTicketUnit, &room->starUnit})
    SetActive(*h, false);
  SetActive(escapeUi_, true);
  SetActive(room->escapePanel, false);
  for (const ObjectHandle* h : {&room->scoreUnit, &room->bestScoreUnit}) SetActive(*h, true);
  getCoin = 0;
  room->instantMyCoin = dm->myCoin;
  PlayEffect(SoundManager::SE_countdown);
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->StopBGM();
  // Read before the bodies, the camera span and the pickups, which all take their size or range
  // from it.
  scale = dm->myNimletScale;

  std::string name;
  // An awake, grown nimlet without a code name also lands in the god branch, which speaks a line
  // instead of showing the explanation.
  if (!EscapeRunnerIsGod(dm->isSleeping, dm->myNimletAge) && !dm->myNimletCodeName.empty()) {
    name = dm->myNimletCodeName;
    StartCoroutine(ExplainSequence());
  } else {
    const int line = platform::Random::Range(0, kGodLineCount);
    if (TextManager* tm = TextManager::InstanceIfAny()) {
      tm->DirectDeisplayText(TextManager::kGod, StringTranslationText(escape_texts::GodLine(line)));
      // The box would cover the dash and take the steering taps: his line goes two
      // seconds into the run, unless a tap closed it before.
      platform::Ref<TextManager> talk = tm;
      Invoke(
          [talk] {
            // The text manager may be gone when the delay ends, so it is looked up again through
            // the Ref.
            if (TextManager* t = talk.Get()) t->CloseBox();
          },
          4.0);
    }
    dm->GetAchievement(16);
    name = "god";
  }

  platform::Ref<EscapeGame> self = this;
  if (GameObject* model = escaperModel.Get()) {
    GameObject& body = nm->CreateEscapeGameNimlet(name, *model, scale);
    body.SetLayer(platform::Layers::NameToLayer("Nimlet"));
    FitToFloor(body, scale, kRunnerAgility);
    auto& r = body.AddComponent<EscaperScript>();
    r.game = self;
    // A body that already carries a sweat effect keeps it; otherwise one is made as its child, so
    // it is destroyed together with the body.
    if (platform::Transform* sweat = body.transform().Find("sweatParticle")) r.sweatParticle = sweat->gameObject().handle();
    else if (GameObject* made = MakeSweat(body)) r.sweatParticle = made->handle();
    SetActive(r.sweatParticle, false);
    myNimlet = body.handle();
  }
  if (GameObject* model = hunterModel.Get()) {
    for (int i = 0; i < kHunterCount; ++i) {
      GameObject& body = nm->CreateEscapeGameNimlet(kRangerNames[static_cast<size_t>(i)], *model, scale);
      SetLayerWithChildren(body, kHunterLayer);
      FitToFloor(body, scale, 1);
      auto& h = body.AddComponent<HunterScript>();
      h.game = self;
      // Mark i belongs to hunter i. PlaceMarks relies on the same index in both arrays.
      h.myMark = dangerMark[static_cast<size_t>(i)];
      hunters[static_cast<size_t>(i)] = body.handle();
    }
  }

  isPlayingGame = false;
  // Also undoes the close-up that FinishGame leaves behind (height 0.2, distance -0.3).
  camHeight = camDist = ChaseCameraSpan(scale);
  if (GameObject* r = myNimlet.Get()) {
    const glm::vec3 p = r->transform().position();
    // Starts two units straight above the runner; LateUpdate then brings the camera to its place
    // behind it.
    transform().SetPosition({p.x, 2, p.z});
    transform().LookAt(p + glm::vec3(0, 0.1f, 0));
  }

  for (int i = 0; i < kStartCoins; ++i) CreateCoin();
  for (int i = 0; i < kStartCoin5s; ++i) CreateCoin5();
  for (int i = 0; i < kStartDrinks; ++i) CreateDrink();
  InitCoinCount();
  // One dash per round. The button is shown again because using the dash hid it.
  dashCount = 1;
  SetActive(btnDash, true);
}

// Holds the panel for two seconds, then fades it over one: alpha is 1 - t, so half a second into
// the fade it is 0.5. The last frame can carry t past 1, hence the floor at 0.
platform::Task EscapeGame::ExplainSequence() {
  GameObject* panel = explainPanel.Get();
  if (!panel) co_return;
  panel->SetActive(true);
  // The last fade left alpha near 0, so it is set back before the panel can be seen again.
  if (ui::CanvasGroup* g = explainGroup.Get()) g->alpha = 1;
  co_await platform::Wait(2.0);
  double t = 0;
  while (t < 1) {
    co_await platform::NextFrame();
    t += platform::Time::deltaTime();
    // The group is fetched anew each frame, since it may have been destroyed while the coroutine
    // waited.
    if (ui::CanvasGroup* g = explainGroup.Get()) g->alpha = static_cast<float>(std::max(0.0, 1 - t));
  }
  SetActive(explainPanel, false);
}

void EscapeGame::ShowPlayPanel() {
  // FinishGame subtracts this to log how long the run lasted.
  runStart_ = platform::Time::time();
  if (RoomScript* room = RoomScript::InstanceIfAny()) SetActive(room->escapePanel, true);
}

// ---- steering and the camera ----

void EscapeGame::Update() {
  // Taps that land on the interface are dropped here, so pressing the dash or pause does not also
  // steer.
  if (!isPlayingGame || paused_ || !platform::Input::pointerDown() || SystemManager::IsHitUI()) return;
  auto* cam = gameObject().GetComponent<platform::Camera>();
  if (!cam) return;
  const platform::Ray ray = cam->ScreenPointToRay(platform::Input::pointerPosition());
  platform::RaycastHit hit;
  // The mask holds only the Floor layer, so furniture does not stop the ray: a tap on a toy steers
  // to the floor behind it.
  if (platform::Physics::Raycast(ray.origin, ray.direction, &hit, 100, touchableLayer, platform::QueryTriggers::Ignore) &&
      hit.gameObject && hit.gameObject->CompareTag("Floor"))
    SteerTo(hit.point);
}

void EscapeGame::SteerTo(const glm::vec3& floorPoint) {
  EscaperScript* r = runner();
  if (!r || !isPlayingGame) return;
  const glm::vec3 target = SteeringTarget(r->transform().position(), floorPoint, pointerRange);
  r->TargetPos = target;
  r->moveSpeed = RunnerMoveSpeed(r->isSpeedUp);
  if (GameObject* p = pointer.Get()) {
    // Height 1 matches the pointer template, whose ring hangs 0.99 below its root and so lies 0.01
    // above the floor.
    p->transform().SetPosition({target.x, 1, target.z});
    p->SetActive(true);
  }
}

void EscapeGame::LateUpdate() {
  // The camera goes first, because the marks are projected through it; the other way round they
  // would trail by a frame. Neither step checks isPlayingGame, which lets the camera move on after
  // the end.
  MoveCameraAfterRunner(platform::Time::deltaTime());
  PlaceMarks();
}

void EscapeGame::MoveCameraAfterRunner(float dt) {
  GameObject* r = myNimlet.Get();
  if (!r) return;
  const glm::vec3 pos = r->transform().position();
  glm::vec3 forward = r->transform().forward();
  forward.y = 0;
  // Flattened to the ground, a body facing straight up or down has no direction left, and
  // normalizing a zero vector would give NaN; +z stands in.
  forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
  const glm::vec3 behind = pos - forward * camDist;
  std::optional<glm::vec3> wall;
  const glm::vec3 toBehind = behind - pos;
  const float len = glm::length(toBehind);
  platform::RaycastHit hit;
  // The ray runs from the runner to the wanted camera spot and no further, so walls beyond it do
  // not count. The length check also guards the division by len.
  if (len > 1e-4f && platform::Physics::Raycast(pos, toBehind / len, &hit, len, camAvoidLayer, platform::QueryTriggers::Ignore))
    wall = hit.point;
  nextLoc = ChaseCameraGoal(pos, forward, camDist, camHeight, wall);
  transform().SetPosition(ChaseCameraStep(transform().position(), nextLoc, dt));
  transform().LookAt(pos + glm::vec3(0, 0.1f, 0));
}

void EscapeGame::PlaceMarks() {
  auto* cam = gameObject().GetComponent<platform::Camera>();
  for (size_t i = 0; i < dangerMark.size(); ++i) {
    GameObject* mark = dangerMark[i].Get();
    GameObject* hunter = hunters[i].Get();
    // A hidden mark is left alone; this method places marks or hides them but does not show them.
    if (!mark || !mark->activeSelf()) continue;
    if (!cam || !hunter) {
      mark->SetActive(false);
      continue;
    }
    // Over the ranger's head; a ranger behind the camera shows its mark at the screen's
    // lower edge, on its side, so the player still knows where it comes from.
    const glm::vec3 head = hunter->transform().position() + glm::vec3(0, 1.2f * hunter->transform().localScale().y, 0);
    glm::vec3 c = cam->WorldToCanvasPoint(head);
    // Behind the camera the projection comes out mirrored, so x is flipped back: 300 becomes 1034.
    if (c.z <= 0) c = {1334 - c.x, 700, 1};
    // A mark is 76 wide, so a margin of 40 keeps its half width of 38 on the canvas.
    c.x = std::clamp(c.x, 40.0f, 1294.0f);
    c.y = std::clamp(c.y, 40.0f, 710.0f);
    if (auto* rect = mark->GetComponent<ui::RectTransform>()) rect->SetAnchoredPosition({c.x, c.y});
  }
}

// ---- coins, drinks and the dash ----

glm::vec3 EscapeGame::RandomFloorPoint(float height) const {
  // x and z are drawn separately, so the area is a square. At scale 0.5 each runs from -3 to 3,
  // times kFloorSpread.
  const float span = 6 * scale * kFloorSpread;
  return {platform::Random::Range(-span, span), height, platform::Random::Range(-span, span)};
}

GameObject* EscapeGame::CreatePickup(const ObjectHandle& model, const std::string& name, glm::vec3 local) {
  GameObject* m = model.Get();
  GameObject* box = coinBox.Get();
  if (!m || !box) return nullptr;
  GameObject& o = GameObject::Instantiate(*m, &box->transform());
  o.SetName(name);
  o.transform().SetLocalPosition(local);
  // Templates are inactive and so are their copies; the copy is switched on once it has its name
  // and place.
  o.SetActive(true);
  if (auto* coin = o.GetComponent<CoinScript>()) coin->game = platform::Ref<EscapeGame>(this);
  return &o;
}

GameObject* EscapeGame::CreateCoin() {
  // A pickup drawn inside a toy would never be reached: draw again (a few times).
  glm::vec3 p = RandomFloorPoint(0.2f);
  // After ten redraws the last point is taken even if it is blocked, so the loop ends in a crowded
  // room. The point is local to coinBox but tested in world space, which agrees only while the box
  // stays unmoved at the origin.
  for (int tries = 0; tries < 10 && !platform::Physics::OverlapSphere(p, 0.15f, camAvoidLayer, platform::QueryTriggers::Ignore).empty(); ++tries)
    p = RandomFloorPoint(0.2f);
  return CreatePickup(coin_model, "coin", p);
}

GameObject* EscapeGame::CreateCoin5() {
  // This range does not follow the body scale: x spans 6 and z spans 4, shifted toward +z, both
  // times kFloorSpread.
  return CreatePickup(coin5_model, "coin",
                      {platform::Random::Range(-3.0f, 3.0f) * kFloorSpread, 0.2f,
                       platform::Random::Range(-1.0f, 3.0f) * kFloorSpread});
}

GameObject* EscapeGame::CreateDrink() {
  glm::vec3 p = RandomFloorPoint(0);
  // The sphere is lifted by its own radius, so it tests the space just above the floor where the
  // drink will stand.
  for (int tries = 0; tries < 10 &&
                      !platform::Physics::OverlapSphere(p + glm::vec3(0, 0.15f, 0), 0.15f, camAvoidLayer, platform::QueryTriggers::Ignore).empty();
       ++tries)
    p = RandomFloorPoint(0);
  return CreatePickup(drink_model, "drink", p);
}

void EscapeGame::AddCollected(int coins) {
  getCoin += coins;
  UpdateCoinCount();
}

void EscapeGame::UseDashItem() {
  EscaperScript* r = runner();
  // Only once the runner runs: a boost before the start would set it off early.
  if (dashCount <= 0 || !r || !isPlayingGame) return;
  PlayEffect(SoundManager::SE_throw);
  // Added to the time left, not set, so a dash during another boost prolongs it.
  r->SpeedUpTime += kBoostSeconds;
  --dashCount;
  SetActive(btnDash, false);
}

void EscapeGame::InitCoinCount() {
  RoomScript* room = RoomScript::InstanceIfAny();
  DataManager* dm = DataManager::InstanceIfAny();
  if (room && dm)
    if (ui::Text* t = room->myCoinText.Get()) t->text = std::to_string(dm->myCoin);
  if (ui::Text* t = bestCoinText.Get()) t->text = std::to_string(PrefsStore::GetInt(DataManager::MY_BEST_ESCAPE_COIN));
  if (ui::Text* t = getCoinText.Get()) t->text = std::to_string(getCoin);
}

void EscapeGame::UpdateCoinCount() {
  ShowCoinCount(getCoinText.Get(), getCoin);
}

// ---- the end ----

void EscapeGame::FinishGame() {
  // Two touches in one frame (a chaser and the runner both report) end it once.
  if (finished_) return;
  // Set before anything else, so a second report cannot pay out or log again.
  finished_ = true;
  platform::Log("逃走ゲーム終了 " + std::to_string(getCoin) + "枚 " +
                std::to_string(static_cast<int>(platform::Time::time() - runStart_)) + "秒");
  isPlayingGame = false;
  if (EscaperScript* r = runner()) {
    r->TargetPos = glm::vec3(0);
    r->moveSpeed = 0;
    r->isTumble = true;
  }
  SetActive(pointer, false);
  camHeight = 0.2f;
  // The sign puts the camera in front: pos - forward * -0.3 is 0.3 ahead of the runner, looking
  // back at its face. LateUpdate carries out the move.
  camDist = -0.3f;

  // Read before the new record is written; the result screen falls back to it when there is no new
  // best.
  const int best = PrefsStore::GetInt(DataManager::MY_BEST_ESCAPE_COIN);
  const std::optional<int> newBest = NewBestEscape(getCoin, best);
  if (newBest) PrefsStore::SetInt(DataManager::MY_BEST_ESCAPE_COIN, *newBest);
  DataManager* dm = DataManager::InstanceIfAny();
  if (dm)
    if (std::optional<int> certificate = EscapeCertificate(getCoin)) dm->GetAchievement(*certificate);
  SendAnalyticsEvent("Game", std::to_string(getCoin) + "pt", "GetCoin",
                     EscapeAnalyticsValue(dm ? dm->myNimletScale : 0.5f));

  RoomScript* room = RoomScript::InstanceIfAny();
  if (!room) return;
  // Nothing to dash or pause on the result screen.
  SetActive(room->escapePanel, false);
  for (const ObjectHandle& m : dangerMark) SetActive(m, false);
  room->ShowResultScreen(4);
  const int total = EscapePayout(getCoin);
  // The score line shows the bare coins, while the total from EscapePayout is what the purse
  // receives below.
  if (ui::Text* t = room->resultScoreText.Get()) t->text = std::to_string(getCoin);
  if (ui::Text* t = room->resultParticipationText.Get()) t->text = "+ " + std::to_string(kParticipationBonus);
  if (ui::Text* t = room->resultGetCoinText.Get()) t->text = std::to_string(total);
  if (ui::Text* t = room->resultBestCoinText.Get()) {
    t->text = StringTranslationText(escape_texts::BestLabel()) + " " + std::to_string(newBest.value_or(best));
    t->gameObject().SetActive(true);
  }
  if (dm) dm->AddCoin(total);
}

void RegisterEscapeGame() {
  // The component has to sit on the camera's own object, since steering and marks look for a
  // Camera there and the chase moves that transform.
  RegisterMinigame(kEscapeGame, [](GameObject& camera) -> Minigame& { return camera.AddComponent<EscapeGame>(); });
}

}  // namespace nimlet
