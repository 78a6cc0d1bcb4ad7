// FarmScript: the food choice, the scene's opening, the boosts and the video button.
#include "scenes/farm/farm_script.h"

#include <string>

#include "core/data_manager.h"
#include "core/farm_rules.h"
#include "core/localization.h"
#include "core/prefs_ex.h"
#include "online/ad_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "scenes/farm/flower_script.h"
#include "services/orders.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/ui_operations.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::PrefsStore;

namespace {



// Integer division drops the part second, so two calls within one second can return the same
// number. The video cool-down is kept in these whole seconds, while planting times are kept in
// ticks; the two must not be mixed.
int64_t NowSeconds() { return platform::WallClock::UtcTicks() / platform::kTicksPerSecond; }

// A flag argument of a script operation: 1 / 0, true / false.
bool ParseFlag(const std::string& word, bool& out) {
  // The comma expression stores the flag in out and then returns true. The result says only
  // whether the word was understood, so "0" returns true with out set to false, and an unknown
  // word returns false and leaves out as it was.
  if (word == "1" || word == "true") return out = true, true;
  if (word == "0" || word == "false") return out = false, true;
  return false;
}

// Floats the god up and down around where he was put.
class GodFloat : public platform::Component {
 public:
  float amplitude = 0.3f;
  // The tween runs for two seconds each way between the height where the object was placed and
  // amplitude above it. CreateGod places it at 0.5 and sets 0.3, so it swings between 0.5 and 0.8.
  void Start() override {
    platform::TweenArgs args;
    args.y = amplitude;
    args.time = 2;
    args.easeType = "easeInOutQuad";
    args.loopType = platform::LoopType::PingPong;
    platform::Tween::MoveBy(gameObject(), args);
  }
};

}  // namespace

// An absent key is passed on as an empty optional, which keeps "never stored" apart from "stored
// but damaged". MendedFoods returns the list to use and describes each repair in problems.
void FarmScript::Awake() {
  const bool stored = PrefsStore::HasKey(DataManager::ARRAY_FOOD_ID);
  std::optional<std::vector<int32_t>> foods;
  if (stored) foods = PrefsEx::GetIntArray(DataManager::ARRAY_FOOD_ID);
  std::vector<std::string> problems;
  foodID = farm::MendedFoods(foods, &problems);
  for (const std::string& p : problems)
    platform::LogError(std::string(DataManager::ARRAY_FOOD_ID) + ": " + p + "; a new food was chosen");
  // The list is written back only when it was absent or had to be repaired; an intact list is left
  // untouched in the store.
  if (!stored || !problems.empty()) PrefsEx::SetIntArray(DataManager::ARRAY_FOOD_ID, foodID);
  // Before any plot reads its planting time.
  MendPlantTimes();
}

// Sets the scene up once, after Awake has settled the food list and the planting times. Each
// service is looked up and skipped when it is absent, so the farm also opens without sound, story
// text or advertising.
void FarmScript::Start() {
  // 1. The camera moves in toward the field.
  if (platform::Camera* cam = platform::Camera::main()) {
    // The tween's callback keeps a handle instead of the raw pointer, because the camera object
    // may be destroyed during the second the move takes; Get() is then null and the step is
    // skipped.
    platform::ObjectHandle camera = cam->gameObject();
    platform::TweenArgs args;
    args.time = 1;
    args.easeType = "easeOutQuad";
    platform::Tween::ValueTo(gameObject(), kCameraFrom, kCameraTo, args, [camera](float z) {
      if (GameObject* c = camera.Get()) c->transform().SetLocalPosition({0, 0, z});
    });
  }
  // 2. The first baby may not go to the play room or the shop yet.
  DataManager* dm = DataManager::InstanceIfAny();
  if (dm && dm->nowNimletGeneration == 1 && dm->myNimletAge == 0) {
    for (const platform::ObjectHandle& b : {Btn_Room, Btn_Shop})
      if (GameObject* o = b.Get()) {
        // A canvas group that is already on the button is reused, and one is added only when there
        // is none. Its alpha dims the button together with everything drawn inside it.
        auto* group = o->GetComponent<platform::ui::CanvasGroup>();
        if (!group) group = &o->AddComponent<platform::ui::CanvasGroup>();
        group->alpha = 0.3f;
      }
  }
  // 3. The music.
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlayBGM(SoundManager::BGM_main);
  // 4. The panel, or the tutorial.
  if (TutorialStage() > 2) {
    // Stages above 2 are past the tutorial. HarvestFood in Farm_TouchManager counts tutorial
    // harvests while the stage is 2 or less, so the two tests must keep the same boundary.
    SetActive(farmPanel, true);
    SetActive(fertilizerBtn, true);
    if (AdManager* ad = AdManager::InstanceIfAny()) ad->ShowSmartBanner();
  } else {
    SetActive(farmPanel, false);
    SetActive(fertilizerBtn, false);
    if (TextManager* tm = TextManager::InstanceIfAny()) tm->DisplayText(kWelcomeStory);
    CreateGod();
  }

  // The callbacks below are kept by services and can be called later, so they hold a Ref and look
  // the script up at each call instead of capturing this.
  platform::Ref<FarmScript> self = this;
  if (AdManager* ad = AdManager::InstanceIfAny()) {
    ad->SetRewardHandler(RewardType::RewardType_Flower, gameObject(), [self] {
      if (FarmScript* f = self.Get()) f->PromoteHarvestTimeByVideo();
    });
    ad->SetVideoButtonRefresh(gameObject(), [self] {
      if (FarmScript* f = self.Get()) f->CheckFlowerVideoState();
    });
  }
  // The handler returns true only when it found the dialog open and closed it. With the dialog
  // hidden, or the script gone, it returns false and changes nothing.
  SystemManager::AddBackHandler("Farm", gameObject(), BackOrder::FertilizerPanel, [self] {
    FarmScript* f = self.Get();
    GameObject* panel = f ? f->FertilizerPanel.Get() : nullptr;
    if (!panel || !panel->activeSelf()) return false;
    f->OpenFertilizerPanel(false);
    return true;
  });
  SystemManager::AddSceneLeaveHandler("Farm", gameObject(), [self] {
    if (FarmScript* f = self.Get()) f->god = {};
  });
  RegisterOperations();
  // Sets the button's state at once; otherwise it would keep the state it was laid out with until
  // Update's first one-second tick.
  CheckFlowerVideoState();
}

// Subtracting 1 instead of clearing the timer keeps the remainder, so the checks stay one second
// apart on average: 1.02 leaves 0.02. After a 3.5 second frame the timer holds 2.5, and the next
// two frames each run a check to catch up.
void FarmScript::Update() {
  timer += platform::Time::deltaTime();
  if (timer < 1) return;
  timer -= 1;
  MendPlantTimes();
  CheckFlowerVideoState();
}

// Makes a fresh copy of the model and leaves the model itself unchanged. A god from an earlier
// call is destroyed first, so the handle never loses track of a second one. Without a model
// nothing happens and the old god stays.
void FarmScript::CreateGod() {
  GameObject* model = god_model.Get();
  if (!model) return;
  if (GameObject* old = god.Get()) GameObject::Destroy(*old);
  GameObject& g = GameObject::Instantiate(*model);
  g.SetName("god");
  g.transform().SetPosition(kGodPosition);
  g.transform().SetEulerAngles({0, 180, 0});
  g.transform().SetLocalScale(glm::vec3(1));
  g.AddComponent<GodFloat>().amplitude = kGodFloat;
  g.SetActive(true);
  god = g;
}

// ---- the growth regulator ----

void FarmScript::OpenFertilizerPanel(bool _open) {
  // The button that opens the dialog is shown exactly while the dialog is not. This is set before
  // the panel is looked up, so it also happens when the panel's handle is empty.
  SetActive(fertilizerBtn, !_open);
  GameObject* panel = FertilizerPanel.Get();
  if (!panel) return;
  if (!_open) {
    panel->SetActive(false);
    return;
  }
  panel->SetActive(true);
  if (platform::Transform* dark = panel->transform().Find("Background"))
    if (auto* image = dark->gameObject().GetComponent<platform::ui::Image>())
      StartCoroutine(SystemManager::FadeBlack(image, 0.3f, 0.58f, true));
  if (platform::Transform* popUp = panel->transform().Find("PopUp")) SystemManager::PopUpPanel(popUp->gameObject(), true);
  DataManager* dm = DataManager::InstanceIfAny();
  // Element 3 of the item list is the regulator stock. A missing record or a list of fewer than
  // four elements counts as 0, which shows a zero count and disables the use button.
  const int n = dm && dm->itemValue.size() > 3 ? dm->itemValue[3] : 0;
  if (platform::ui::Text* t = fertilizerValueText_PopUp.Get()) t->text = farm::FertilizerCountText(n, CurrentLanguage());
  if (GameObject* use = useBtn.Get())
    if (auto* button = use->GetComponent<platform::ui::Button>()) button->interactable = n > 0;
}

// The stock is tested again here although the dialog disables its button at 0, because the script
// operation "UseFertilizerTicket" reaches this method without opening the dialog.
void FarmScript::UseFertilizerTicket() {
  DataManager* dm = DataManager::InstanceIfAny();
  if (!dm || dm->itemValue.size() <= 3 || dm->itemValue[3] <= 0) {
    PlayEffect(SoundManager::SE_duck[0]);
    return;
  }
  // One regulator is taken from the stock before the plots are changed. PromoteHarvestTime then
  // also closes the dialog, so the count shown in it needs no refresh; the next opening reads the
  // stock again.
  dm->AddFertilizer(-1);
  PromoteHarvestTime();
}

// ---- the advertisement ----

void FarmScript::ShowVideoFlower() {
  AdManager* ad = AdManager::InstanceIfAny();
  if (!ad) {
    platform::Log("はたけ: no advertising service; the video boost is not offered");
    return;
  }
  // The button is not interactive while cooling down; a script or a stale press is
  // answered the same way.
  if (!farm::FlowerVideoStateAt(PrefsStore::HasKey(DataManager::LAST_MOVIE_TIME_FOR_FLOWER)
                                    ? std::optional<int64_t>(PrefsEx::GetLong(DataManager::LAST_MOVIE_TIME_FOR_FLOWER))
                                    : std::nullopt,
                                NowSeconds(), ad->isLoadedReward)
           .usable) {
    // Refusal has the same sound as an empty regulator stock, and no video is started.
    PlayEffect(SoundManager::SE_duck[0]);
    return;
  }
  // The reward type is set before the video starts. It is the type under which Start registered
  // the handler that calls PromoteHarvestTimeByVideo.
  ad->rewardType = RewardType::RewardType_Flower;
  ad->ShowVideo();
}

// The cool-down stamp is written here, when the reward arrives, and not in ShowVideoFlower, so
// starting a video does not by itself begin the wait. The last call shows the new state without
// waiting for the next tick.
void FarmScript::PromoteHarvestTimeByVideo() {
  PromoteHarvestTime();
  PrefsEx::SetLong(DataManager::LAST_MOVIE_TIME_FOR_FLOWER, NowSeconds());
  CheckFlowerVideoState();
}

// Works out the button's state afresh from the stored stamp, the clock and whether a video is
// loaded, so it can be called at any moment: from Start, every second, after a reward and by the
// advertising service.
void FarmScript::CheckFlowerVideoState() {
  AdManager* ad = AdManager::InstanceIfAny();
  std::optional<int64_t> last;
  if (PrefsStore::HasKey(DataManager::LAST_MOVIE_TIME_FOR_FLOWER)) {
    last = PrefsEx::GetLong(DataManager::LAST_MOVIE_TIME_FOR_FLOWER);
    // A stamp ahead of the clock (set back) would hold the button for as long as the
    // clock lags: the cool-down starts again from now instead.
    if (*last > NowSeconds()) {
      // For example, a stamp of 5000 read when the clock says 4000 is stored again as 4000. The
      // next check no longer finds it ahead, so this happens once per setback and not every
      // second.
      platform::Log("はたけ: the flower video's time lies ahead of the clock; the cool-down starts from now");
      last = NowSeconds();
      PrefsEx::SetLong(DataManager::LAST_MOVIE_TIME_FOR_FLOWER, *last);
    }
  }
  // With no stamp, last stays empty, which means no video has been rewarded yet. A missing
  // advertising service is treated like a video that has not loaded.
  const farm::FlowerVideoState state = farm::FlowerVideoStateAt(last, NowSeconds(), ad && ad->isLoadedReward);
  if (!state.usable)
    if (platform::ui::Text* t = videoTimerText.Get()) t->text = state.timerText;
  if (platform::ui::Button* b = videoBtn.Get()) b->interactable = state.usable;
  SetActive(videoTimeCover, !state.usable);
}

// ---- ripening ----

void FarmScript::PromoteHarvestTime() {
  // Both boosts end here. Each plot is changed in two places: the running flower gets a new goal
  // time, and the record gets a planting time that makes the plot ripe. Changing only the first
  // would lose the boost when InitFlower next computes the goal from the record.
  PlayEffect(SoundManager::SE_twinkle);
  DataManager* dm = DataManager::InstanceIfAny();
  const int64_t now = platform::WallClock::UtcTicks();
  for (int p = 0; p < farm::kPlots; ++p) {
    if (FlowerScript* f = Plot(p)) f->SetGoalTime(now + farm::kBoostFinishSeconds * platform::kTicksPerSecond);
    if (dm) {
      // A record that is too short is extended before it is indexed. The filler value does not
      // last, since the loop goes on to overwrite the element of every plot.
      if (dm->plantTime.size() < static_cast<size_t>(farm::kPlots)) dm->plantTime.resize(farm::kPlots, now);
      dm->plantTime[p] = farm::RipePlantTicks(p, now);
    }
  }
  // All plots are stored with one write after the loop, so the store does not pass through a
  // half-boosted list.
  if (dm) PrefsEx::SetLongArray(DataManager::ARRAY_PLANT_TIME, dm->plantTime);
  // The video boost comes this way too, so the dialog is closed and its button shown again
  // whichever boost was used.
  SetActive(FertilizerPanel, false);
  SetActive(fertilizerBtn, true);
}

// Only picks a food; nothing is remembered here. The caller puts the result in foodID and stores
// it, as HarvestFood does.
int FarmScript::IntGetFoodID(int _slotNo) { return farm::ChooseFood(_slotNo); }

// Returns null for a slot number outside the array, for an empty handle and for an object without
// a FlowerScript, so callers need just one test.
FlowerScript* FarmScript::Plot(int slotNo) const {
  if (slotNo < 0 || slotNo >= static_cast<int>(flower.size())) return nullptr;
  GameObject* o = flower[slotNo].Get();
  return o ? o->GetComponent<FlowerScript>() : nullptr;
}

// Runs from Awake and then every second, so a clock set back during play is caught as well. A list
// shorter than the number of plots is checked as far as it goes and is not extended.
bool FarmScript::MendPlantTimes() {
  DataManager* dm = DataManager::InstanceIfAny();
  if (!dm) return false;
  const int64_t now = platform::WallClock::UtcTicks();
  bool mended = false;
  for (int p = 0; p < farm::kPlots && static_cast<size_t>(p) < dm->plantTime.size(); ++p) {
    const int64_t fixed = farm::MendedPlantTicks(dm->plantTime[p], now);
    if (fixed == dm->plantTime[p]) continue;
    platform::Log("はたけ " + std::to_string(p) + ": planted after now (the clock was set back); counted as planted now");
    // The record must be corrected before InitFlower is called, because InitFlower reads the
    // planting time from it. From Awake this can reach a plot whose Start has not run; InitFlower
    // tests its handles, and Start calls it again.
    dm->plantTime[p] = fixed;
    mended = true;
    if (FlowerScript* f = Plot(p)) f->InitFlower();
  }
  if (mended) PrefsEx::SetLongArray(DataManager::ARRAY_PLANT_TIME, dm->plantTime);
  return mended;
}

// ---- scripts ----

void FarmScript::RegisterOperations() {
  // An operation answers with an empty string when its arguments were accepted and with a message
  // when they were not. If the script is already gone it does nothing and still answers with the
  // empty string.
  platform::Ref<FarmScript> self = this;
  AddUiOperation(gameObject(), "OpenFertilizerPanel", [self](const std::vector<std::string>& args) {
    bool open = false;
    if (args.size() != 1 || !ParseFlag(args[0], open)) return std::string("one argument expected: 1 (open) or 0 (close)");
    if (FarmScript* f = self.Get()) f->OpenFertilizerPanel(open);
    return std::string();
  });
  // Turns a method without parameters into an operation, so the argument check is written once.
  // The method pointer is copied into the returned function, which may therefore outlive this
  // call.
  auto plain = [self](void (FarmScript::*op)()) {
    return [self, op](const std::vector<std::string>& args) {
      if (!args.empty()) return std::string("takes no arguments");
      if (FarmScript* f = self.Get()) (f->*op)();
      return std::string();
    };
  };
  AddUiOperation(gameObject(), "UseFertilizerTicket", plain(&FarmScript::UseFertilizerTicket));
  AddUiOperation(gameObject(), "ShowVideoFlower", plain(&FarmScript::ShowVideoFlower));
}

}  // namespace nimlet
