// RoomScript: the scene's starts, the star and ticket display, starting and paying a
// game, the add-ticket panel and the back key. Drop items are in room_drops.cpp.
#include "scenes/playroom/room_script.h"

#include <string>

#include "core/data_manager.h"
#include "core/localization.h"
#include "core/play_allowance.h"
#include "core/prefs_ex.h"
#include "core/text_table.h"
#include "online/ad_manager.h"
#include "pet/nimlet_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "scenes/playroom/minigame.h"
#include "scenes/playroom/move_camera.h"
#include "services/orders.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/ui_operations.h"
#include "services/weather_manager.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::ObjectHandle;
using platform::PrefsStore;
namespace ui = platform::ui;

namespace {




// A missing object counts as hidden.
bool IsShown(const ObjectHandle& h) {
  GameObject* o = h.Get();
  return o && o->activeSelf();
}

void SetButtonEnabled(const ObjectHandle& h, bool on) {
  GameObject* o = h.Get();
  if (!o) return;
  for (ui::Button* b : o->GetComponentsInChildren<ui::Button>(true)) b->interactable = on;
}

// A slide of an interface element's anchored y (canvas units), ease-out-back.
platform::TweenId SlideY(const ObjectHandle& h, float y, float time, std::function<void()> done = {}) {
  GameObject* o = h.Get();
  auto* rect = o ? o->GetComponent<ui::RectTransform>() : nullptr;
  // Without an object or a rect no tween starts, the id is 0 and the completion callback is not
  // run.
  if (!rect) return 0;
  platform::TweenArgs a;
  a.time = time;
  a.easeType = "easeOutBack";
  a.onComplete = std::move(done);
  // The x read here is written back with every step, so a change of x during the slide is
  // overwritten.
  const glm::vec2 from = rect->anchoredPosition();
  platform::Ref<ui::RectTransform> r = rect;
  return platform::Tween::ValueTo(*o, from.y, y, a, [r, from](float v) {
    if (ui::RectTransform* t = r.Get()) t->SetAnchoredPosition({from.x, v});
  });
}

// Moves at once and keeps x; OpenAddTicketPanel uses it to set where a slide begins.
void PlaceY(const ObjectHandle& h, float y) {
  GameObject* o = h.Get();
  if (auto* rect = o ? o->GetComponent<ui::RectTransform>() : nullptr) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

void ShowStory(int entry) {
  if (TextManager* tm = TextManager::InstanceIfAny()) tm->DisplayText(entry);
}

// The whole argument has to be a number: "12" gives 12, while "12a" stops after two characters and
// is refused. Empty or out-of-range text makes stoi throw, which also ends as nullopt.
std::optional<int> ParseInt(const std::string& arg) {
  try {
    size_t used = 0;
    const int v = std::stoi(arg, &used);
    if (used == arg.size()) return v;
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace

// The game is kept as a Ref to its component, so a destroyed one reads as null. The cast crosses
// from Component to Minigame, which needs the dynamic form; a null pointer passes through it
// unchanged.
Minigame* RoomScript::runningGame() const { return dynamic_cast<Minigame*>(runningGame_.Get()); }

// These are the operations without an argument. Those that take a number are added by
// BindOperations, which Start calls.
void RoomScript::Awake() {
  RegisterMethod("AddStar", [this] { AddStar(); });
  RegisterMethod("WatchMovie", [this] { WatchMovie(); });
  RegisterMethod("AddGameTicketReward", [this] { AddGameTicketReward(); });
  RegisterMethod("UpdatePresentValueText", [this] { UpdatePresentValueText(); });
  RegisterMethod("UpdateGameCount", [this] { UpdateGameCount(); });
  RegisterMethod("ReturnMain", [this] { ReturnMain(); });
  RegisterMethod("SkipCoinCount", [this] { SkipCoinCount(); });
  RegisterMethod("PauseGame", [this] { PauseGame(); });
  RegisterMethod("ResumeGame", [this] { ResumeGame(); });
  RegisterMethod("RetryGame", [this] { RetryGame(); });
  RegisterMethod("RetireGame", [this] { RetireGame(); });
  RegisterMethod("ReturnRoom", [this] { ReturnRoom(); });
}

void RoomScript::BindOperations() {
  AddUiMethods(*this);
  platform::Ref<RoomScript> self = this;
  // The operations of the scene's controls that take their argument: PlayGame 1,
  // OpenSelecetGame 0 / 1, ... (a flag left out opens).
  auto withNumber = [this, self](const std::string& name, bool needed, std::function<void(RoomScript&, int)> run) {
    // The stored function can be called after the room has gone, so it captures a Ref and answers
    // with an error text instead of using a dead pointer.
    AddUiOperation(gameObject(), name, [self, name, needed, run](const std::vector<std::string>& args) -> std::string {
      RoomScript* r = self.Get();
      if (!r) return "the play room is gone";
      if (args.size() > 1) return name + " takes one number";
      // No argument and an unreadable one both leave n empty, so the next test looks at args to
      // tell them apart. For OpenSelecetGame, "0" closes, no argument gives 1 and opens, and "x"
      // is an error.
      const std::optional<int> n = args.empty() ? std::nullopt : ParseInt(args[0]);
      if (!args.empty() && !n) return name + ": '" + args[0] + "' is not a number";
      if (needed && !n) return name + " expects a number";
      run(*r, n.value_or(1));
      return {};
    });
  };
  withNumber("PlayGame", true, [](RoomScript& r, int n) { r.PlayGame(n); });
  withNumber("OpenSelecetGame", false, [](RoomScript& r, int n) { r.OpenSelecetGame(n != 0); });
  withNumber("OpenAddTicketPanel", false, [](RoomScript& r, int n) { r.OpenAddTicketPanel(n != 0); });
  withNumber("OpenOparetionPanel", false, [](RoomScript& r, int n) { r.OpenOparetionPanel(n != 0); });
}

void RoomScript::Start() {
  BindOperations();
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlayBGM(SoundManager::BGM_main);
  if (GameObject* b = box.Get()) {
    const float roomScale = PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE);
    // The factor multiplies the scale the box already has: a box at 2 with no usable setting
    // becomes 2 * 0.7 = 1.4. A stored value of zero or less would make the room vanish or flip, so
    // it counts as unset.
    b->transform().SetLocalScale(b->transform().localScale() * (roomScale > 0 ? roomScale : 0.7f));
  }
  platform::Ref<RoomScript> self = this;
  // BackKey's result is passed on, and false is returned when the room is gone.
  SystemManager::AddBackHandler("Room", gameObject(), BackOrder::GameSelection, [self] {
    RoomScript* r = self.Get();
    return r && r->BackKey();
  });
  // The handles to the god and the visitor are emptied as the scene is left, so later lookups
  // through them find nothing.
  SystemManager::AddSceneLeaveHandler("Room", gameObject(), [self] {
    if (RoomScript* r = self.Get()) {
      r->god = ObjectHandle();
      r->myPreviousNimlet = ObjectHandle();
    }
  });
  // This is the other half of WatchMovie: that method only asks for the video, and the ticket is
  // granted when this handler is called.
  if (AdManager* ad = AdManager::InstanceIfAny())
    ad->SetRewardHandler(RewardType::RewardType_GameTicket, gameObject(), [self] {
      if (RoomScript* r = self.Get()) r->AddGameTicketReward();
    });

  // The order of the tests matters: a player without tutorial progress gets the prologue even if
  // the birth flag is set. The flag is looked at only from tutorial number 1 on.
  if (!PrefsStore::HasKey(DataManager::COMPLETE_TUTORIAL_NUMBER) ||
      PrefsStore::GetInt(DataManager::COMPLETE_TUTORIAL_NUMBER) == 0) {
    StartPrologue();
  } else if (PrefsEx::GetBool(DataManager::NEW_NIMLET_BIRTH_TIME)) {
    StartBirth();
  } else {
    StartOrdinary();
  }
}

// ---- the three starts ----

void RoomScript::PrepareStage(bool showFlowerPot) {
  // Shared by the prologue and the birth, which differ here only in whether the flower pot shows.
  SetActive(flowerPot, showFlowerPot);
  if (mudMat) mudMat->color = glm::vec4(1);
  // Hiding roomPanel also affects the back key: BackKey takes a hidden panel for a game or story
  // in progress and swallows the press.
  for (const ObjectHandle* h : {&angleSlider, &roomPanel, &escapePanel, &hideAndSeekPanel, &top_bar}) SetActive(*h, false);
  SetActive(presentText.owner(), false);
  // The story's stage has no drop items: special visitors wait for the ordinary room.
  SetActive(dropItemBox, false);
  // The story places the camera itself, so the player's drags are ignored.
  isStopCam = true;
}

void RoomScript::StartPrologue() {
  SetActive(prologueBox, true);
  SetActive(box, false);
  SetActive(box_cloth, false);
  PrepareStage(false);
  ShowStory(1);
  // Without a model the prologue still runs, and the god handle stays empty.
  if (GameObject* model = god_model.Get()) {
    GameObject& g = GameObject::Instantiate(*model, glm::vec3(3.4f, 1.6f, 4.7f),
                                            glm::quat(glm::radians(glm::vec3(0, 180, 0))));
    g.SetName("god");
    // Seen from across the room, the god stands tall enough to be met.
    g.transform().SetLocalScale(g.transform().localScale() * RoomScript::kPrologueGodScale);
    g.SetActive(true);
    god = g.handle();
  }
  if (GameObject* rig = camParent.Get()) {
    rig->transform().SetLocalPosition({10, 6, -10});
    rig->transform().SetLocalEulerAngles({0, 316, 0});
    // The story moves the rig from here on: physics no longer pushes it.
    if (auto* body = rig->GetComponent<platform::Rigidbody>()) GameObject::Destroy(*body);
  }
  if (MoveCamera* cam = roomCamera.Get()) cam->cameraAngle = 2;
  if (WeatherManager* w = WeatherManager::InstanceIfAny()) {
    w->TimeHour = 20;
    w->TimeMinute = 0;
    w->ChangeWeather();
  }
  platform::Time::SetTargetFrameRate(30);
}

void RoomScript::StartBirth() {
  isNewNimletBirthTime = true;
  canSpray = true;
  // The flag is cleared as soon as the birth begins, so the next visit to the room takes the
  // ordinary start.
  PrefsEx::SetBool(DataManager::NEW_NIMLET_BIRTH_TIME, false);
  SetActive(prologueBox, true);
  SetActive(box, true);
  // Inside the room the floor replaces the prologue's cloud.
  if (GameObject* stage = prologueBox.Get())
    if (platform::Transform* cloud = stage->transform().Find("Cloud")) cloud->gameObject().SetActive(false);
  PrepareStage(true);
  if (TextManager* tm = TextManager::InstanceIfAny())
    tm->DirectDeisplayText(TextManager::kGod,
                           GameText("BIRTH_NEW_SEEDS"));
  GameObject* rig = camParent.Get();
  // The god is made as a child of the camera rig, so the position and angles below are relative to
  // it. He follows when the rig is moved further down, and without a rig he is not made.
  if (GameObject* model = god_model.Get(); model && rig) {
    GameObject& g = GameObject::Instantiate(*model, &rig->transform());
    g.SetName("god");
    g.transform().SetLocalPosition({-0.47f, -0.4f, 0.5f});
    g.transform().SetLocalEulerAngles({0, 135, 0});
    // Beside the camera, the god is kept small enough to leave the flower in view.
    g.transform().SetLocalScale(g.transform().localScale() * RoomScript::kBirthGodScale);
    g.SetActive(true);
    god = g.handle();
  }
  if (rig) {
    rig->transform().SetLocalPosition({9.2f, 3.98f, 9});
    rig->transform().SetLocalEulerAngles({0, 90, 0});
  }
  if (MoveCamera* cam = roomCamera.Get()) cam->cameraAngle = 10;
  SetActive(tapMark, true);
}

void RoomScript::StartOrdinary() {
  CreateLooseCoins();
  CreatePreviousNimlet();
  const int tutorial = PrefsStore::GetInt(DataManager::COMPLETE_TUTORIAL_NUMBER);
  // Tutorial numbers 1 to 4 show entry 180. Number 5 shows entry 190, but only with a visitor in
  // the room, which is why the visitor is created before this test. Higher numbers show no story.
  if (tutorial < 5)
    ShowStory(180);
  else if (tutorial == 5 && myPreviousNimlet.Get())
    ShowStory(190);
  for (const ObjectHandle* h : {&prologueBox, &flowerPot, &escapePanel, &hideAndSeekPanel, &nimletCountUnit, &scoreUnit,
                                &countDownUnit, &bestScoreUnit})
    SetActive(*h, false);
  for (const ObjectHandle* h : {&box, &angleSlider, &roomPanel, &gameTicketUnit, &starUnit}) SetActive(*h, true);
  // Fills the star and ticket display now instead of leaving it empty until the first timed
  // refresh.
  UpdateGameCount();
  ShowMyCoin();
}

void RoomScript::ShowMyCoin() {
  DataManager* dm = DataManager::InstanceIfAny();
  if (ui::Text* t = myCoinText.Get(); t && dm) t->text = std::to_string(dm->myCoin);
}

// ---- stars and tickets ----

void RoomScript::Update() {
  timer += platform::Time::deltaTime();
  if (timer >= 1) {
    // Taking 1 away instead of setting zero keeps the remainder: a timer at 1.02 goes on from
    // 0.02, so the refreshes do not drift. After a very long frame the surplus is worked off by
    // one refresh per frame.
    timer -= 1;
    UpdateGameCount();
  }
}

// Stars are not stored as a number. What is kept is fullGameTime, and the count, the seconds left
// and the countdown text are worked out from it and the current time. Methods that read playValue
// for a decision call this first.
void RoomScript::UpdateGameCount() {
  DataManager* dm = DataManager::InstanceIfAny();
  if (!dm) return;
  const int64_t now = platform::WallClock::UtcTicks();
  const PlayAllowance a = DataManager::CalcPlayAllowance(dm->fullGameTime, now);
  timeToFull = static_cast<int>(a.timeToFull);
  playValue = a.playValue;
  if (ui::Text* t = gameCountText.Get()) t->text = a.countdownText;
  // The stars light from the first one up: a playValue of 2 shows images 0 and 1 and hides image
  // 2.
  for (int i = 0; i < 3; ++i)
    if (ui::Image* star = gameCountStar[i].Get()) star->gameObject().SetActive(i < playValue);
  // Tickets are item 2; the size test covers a list too short to hold it, which counts as none.
  const int tickets = dm->itemValue.size() > 2 ? dm->itemValue[2] : 0;
  if (ui::Text* t = gameTicketText.Get()) t->text = "x" + std::to_string(tickets);
  AdManager* ad = AdManager::InstanceIfAny();
  // This only switches the button on. PlayGame and AddGameTicketReward switch it off.
  if (OffersTicketAdvertisement(playValue, ad && ad->isLoadedReward, dm->lastWatchMovieAdTime, now))
    SetActive(btnAddTicket, true);
}

void RoomScript::AddStar() {
  DataManager* dm = DataManager::InstanceIfAny();
  if (!dm) return;
  PlayEffect(SoundManager::SE_coin);
  // Adding a star changes the stored time, not a counter. It is saved at once, and the refresh
  // then turns the new time into stars.
  dm->fullGameTime = FullGameTimeAfterAddedStar(dm->fullGameTime);
  PrefsEx::SetLong(DataManager::FULL_GAME_TIME, dm->fullGameTime);
  UpdateGameCount();
}

void RoomScript::UseStar() {
  DataManager* dm = DataManager::InstanceIfAny();
  if (!dm) return;
  PlayEffect(SoundManager::SE_get);
  // Spending depends on the present moment as well as the stored time, so the clock is passed in.
  dm->fullGameTime = FullGameTimeAfterStar(dm->fullGameTime, platform::WallClock::UtcTicks());
  PrefsEx::SetLong(DataManager::FULL_GAME_TIME, dm->fullGameTime);
  UpdateGameCount();  // the spent star goes out with the refresh
}

// Call this once per game. The flag is cleared after a star is spent, so a second call for the
// same game would take a ticket as well.
void RoomScript::PayForGame() {
  if (isUseStar) {
    UseStar();
    isUseStar = false;
  } else if (DataManager* dm = DataManager::InstanceIfAny()) {
    dm->AddGameTicket(-1);
  }
  UpdateGameCount();
}

// ---- starting a game ----

void RoomScript::OpenSelecetGame(bool open) {
  // The flag is kept beside the panel's own state because OpenAddTicketPanel and BackKey decide by
  // it.
  SetActive(selectGamePanel, open);
  isOpenSelectGamePanel = open;
  ui::Image* black = BlackBackGround.Get();
  if (open) {
    if (black) StartCoroutine(SystemManager::FadeBlack(BlackBackGround, 0.3f, 0.58f, true));
  } else if (black) {
    // Closing removes the dark background at once, without a fade.
    black->gameObject().SetActive(false);
  }
}

void RoomScript::RefuseGame() {
  // While the advertisement button is showing, a refusal opens the panel where a ticket can be
  // earned. Otherwise the star and ticket displays shake to show what is lacking. Callers refresh
  // the counts first, so the button is up to date.
  if (IsShown(btnAddTicket)) {
    OpenAddTicketPanel(true);
    return;
  }
  for (const ObjectHandle* unit : {&starUnit, &gameTicketUnit}) {
    if (GameObject* o = unit->Get()) {
      platform::TweenArgs a;
      a.y = 1.1f;
      a.time = 1;
      platform::Tween::ShakeScale(*o, a);
    }
  }
  PlayEffect(SoundManager::SE_duck[0]);
}

void RoomScript::PlayGame(int game) {
  DataManager* dm = DataManager::InstanceIfAny();
  const int tickets = dm && dm->itemValue.size() > 2 ? dm->itemValue[2] : 0;
  UpdateGameCount();
  // The checks come before any change of state: a refusal, an unknown number or a game that is not
  // available leaves gameNo and the panels as they were.
  if (ChoosePayment(playValue, tickets) == PlayPayment::Refused) {
    RefuseGame();
    return;
  }
  if (game != kEscapeGame && game != kHideAndSeekGame) {
    platform::LogError("PlayGame: there is no game " + std::to_string(game));
    return;
  }
  if (!FindMinigame(game)) {
    // The games join the room as they are built; until then nothing is spent.
    platform::Log("PlayGame: game " + std::to_string(game) + " is not in this build yet");
    PlayEffect(SoundManager::SE_duck[0]);
    return;
  }
  if (runningGame()) return;  // one start animation at a time
  // From here on gameNo is no longer 0, which makes OpenAddTicketPanel move the result pop-up
  // aside as well.
  gameNo = game;
  SetActive(roomPanel, false);
  SetActive(btnAddTicket, false);
  running_.push_back(StartCoroutine(StartUseAnimation(game)));
}

// Plays the spending of a star or ticket on the screen, then hands over to MoveGameScene. The real
// payment is made later by PayForGame.
platform::Task RoomScript::StartUseAnimation(int game) {
  SetButtonEnabled(selectGamePanel, false);
  if (game == kHideAndSeekGame) {
    SetActive(escapeGameFrame, false);
    SlideY(hideAndSeekGameFrame, 0, 0.8f);
    if (GameObject* s = angleSlider.Get())
      if (auto* changer = s->GetComponent<CamAngleChanger>()) changer->ResetAngle();
  } else {
    SlideY(escapeGameFrame, 0, 0.8f);
    SetActive(hideAndSeekGameFrame, false);
  }
  platform::Log("StartUseAnimation");
  // The icon that flies off is the ticket when no star is left, else the last lit star: a
  // playValue of 3 picks index 2. The clamp keeps the index within the three images.
  platform::Ref<ui::Image> icon = playValue == 0 ? ticketIcon : gameCountStar[std::clamp(playValue, 1, 3) - 1];
  // Only a note for PayForGame; the star itself is still there until the game ends or is retired.
  if (playValue > 0) isUseStar = true;
  PlayEffect(SoundManager::SE_coin);
  ui::Image* image = icon.Get();
  // With no icon to animate the game starts straight away, without the one-second wait.
  if (!image) {
    MoveGameScene(game, icon);
    co_return;
  }
  StartCoroutine(SystemManager::FadeImage(icon, 1, 0, false));
  platform::TweenArgs grow = platform::TweenArgs::Vec(glm::vec3(3));
  grow.time = 1;
  grow.easeType = "easeOutCubic";
  platform::Tween::ScaleTo(image->gameObject(), grow);
  // The fade switches the icon off as it ends, which would hold a tween's completion.
  co_await platform::Wait(1.0);
  MoveGameScene(game, icon);
}

void RoomScript::MoveGameScene(int game, platform::Ref<ui::Image> icon) {
  SetActive(dropItemBox, false);
  const MinigameFactory* factory = FindMinigame(game);
  MoveCamera* cam = roomCamera.Get();
  // The total before the game is remembered as the starting point of the count-up on the result
  // screen.
  if (DataManager* dm = DataManager::InstanceIfAny()) instantMyCoin = dm->myCoin;
  Minigame* m = runningGame();  // a retry plays the same component again
  // The first round creates the game on the camera's object. The reference stored here is what
  // runningGame returns afterwards, so a retry skips this step.
  if (!m && factory && cam) {
    m = &(*factory)(cam->gameObject());
    runningGame_ = platform::Ref<platform::Component>(dynamic_cast<platform::Component*>(m));
  }
  if (m && cam) {
    // Set before StartGame, so the room camera is already on or off as the game needs when it
    // begins.
    cam->SetEnabled(m->UsesRoomCamera());
    m->StartGame();
  }
  OpenSelecetGame(false);
  if (ui::Image* i = icon.Get()) {
    // The tween is stopped before the scale is reset, as a late step could otherwise enlarge the
    // icon again. Size, color and visibility are all restored because the animation changed each
    // of them.
    platform::Tween::Stop(i->gameObject());
    i->gameObject().transform().SetLocalScale(glm::vec3(1));
    i->color = glm::vec4(1);
    i->gameObject().SetActive(true);
  }
  // The icon was just switched on whatever the count; this refresh hides it again if it is a star
  // beyond playValue.
  UpdateGameCount();
}

// ---- the add-ticket panel ----

void RoomScript::OpenAddTicketPanel(bool display) {
  GameObject* panel = addTicketPanel.Get();
  if (!panel) return;
  ui::Image* black = BlackBackGround.Get();
  if (display) {
    // The panel is put at 700 before it is shown, so each opening slides in from there to 0.
    PlaceY(addTicketPanel, 700);
    panel->SetActive(true);
    SlideY(addTicketPanel, 0, 0.6f);
    // A background that is already dark, as behind the result or the game selection, is not faded
    // in a second time.
    if (black && !black->gameObject().activeSelf())
      StartCoroutine(SystemManager::FadeBlack(BlackBackGround, 0.3f, 0.58f, true));
    // Whatever is open beneath moves to -700 to make way; closing the panel brings it back to 0.
    if (gameNo != 0) SlideY(resultPopUp, -700, 0.6f);
    if (isOpenSelectGamePanel) SlideY(selectGamePanel, -700, 0.6f);
  } else {
    // The callback runs when the slide is over, so it gets its own copy of the handle and does not
    // need the room script. Until then the panel still counts as shown.
    const ObjectHandle h = addTicketPanel;
    SlideY(addTicketPanel, 700, 0.6f, [h] { SetActive(h, false); });
    // The background is cleared only when neither a game's result nor the game selection still
    // needs it.
    if (gameNo == 0 && !isOpenSelectGamePanel && black)
      StartCoroutine(SystemManager::FadeBlack(BlackBackGround, 0.3f, 0.58f, false));
    if (gameNo != 0) SlideY(resultPopUp, 0, 0.6f);
    if (isOpenSelectGamePanel) SlideY(selectGamePanel, 0, 0.6f);
  }
}

void RoomScript::WatchMovie() {
  AdManager* ad = AdManager::InstanceIfAny();
  if (!ad) {
    platform::Log("WatchMovie: no advertising in this scene");
    return;
  }
  ad->ShowRewardVideo(RewardType::RewardType_GameTicket);
}

void RoomScript::AddGameTicketReward() {
  DataManager* dm = DataManager::InstanceIfAny();
  if (!dm) return;
  dm->AddGameTicket(1);
  OpenAddTicketPanel(false);
  // The time is set before the refresh below, which uses it to decide whether to offer the
  // advertisement again.
  dm->lastWatchMovieAdTime = platform::WallClock::UtcTicks();
  PrefsEx::SetLong(DataManager::LAST_MOVIE_TIME_FOR_GAME, dm->lastWatchMovieAdTime);
  SetActive(btnAddTicket, false);
  UpdateGameCount();
}

void RoomScript::OpenOparetionPanel(bool open) { SetActive(operationPanel, open); }

void RoomScript::ReturnMain() {
  if (SystemManager* s = SystemManager::Instance()) s->ChangeScean("Main");
}

// ---- the back key ----

bool RoomScript::BackKey() {
  // Returning true means the press is used up. This test comes first, so no panel or game reacts
  // to the key below tutorial number 4.
  if (PrefsStore::GetInt(DataManager::COMPLETE_TUTORIAL_NUMBER) < 4) return true;  // the story holds the room
  // With the room panel hidden the key switches a running game between pause and play. If no game
  // is being played, the press is swallowed without effect.
  if (!IsShown(roomPanel)) {
    if (Minigame* m = runningGame(); m && m->IsPlaying()) {
      if (m->IsPaused())
        ResumeGame();
      else
        PauseGame();
    }
    return true;
  }
  // One press closes one thing: the game selection first, then the add-ticket panel on the next
  // press.
  if (isOpenSelectGamePanel) {
    OpenSelecetGame(false);
    return true;
  }
  if (IsShown(addTicketPanel)) {
    OpenAddTicketPanel(false);
    return true;
  }
  return false;  // the scene's last resort: back to "Main"
}

}  // namespace nimlet
