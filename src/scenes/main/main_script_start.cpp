// MainScript: the scene start of the main room and its small recurring events (light
// switch, hearts, the god, the present, the daily greeting and the visitor).
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "core/data_manager.h"
#include "core/item_rules.h"
#include "core/localization.h"
#include "core/master_data.h"
#include "core/prefs_ex.h"
#include "core/text_table.h"
#include "core/visitor_rules.h"
#include "online/ad_manager.h"
#include "pet/follow_obj.h"
#include "pet/nimlet_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/wall_clock.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/main/feeding/food_info.h"
#include "scenes/main/items/item_info.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"
#include "scenes/main/room_size.h"
#include "scenes/main/touch_manager.h"
#include "services/asset_bundle_manager.h"
#include "services/interior_info.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/weather_manager.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::PrefsStore;

namespace {

void PlayBGM(const std::string& clip) {
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlayBGM(clip);
}

// Gives null both for a handle whose object is gone and for an object without the component, so
// callers need a single test.
FollowObj* FollowOf(const platform::ObjectHandle& h) {
  GameObject* o = h.Get();
  return o ? o->GetComponent<FollowObj>() : nullptr;
}

// The kind's English name, or the newborn's for a number outside the table.
std::string KindNameEn(int kind) {
  const auto& kinds = MasterData::Get().nimletData;
  // The negative test must come first: cast to size_t, -1 would become a huge number.
  if (kind < 0 || static_cast<size_t>(kind) >= kinds.size()) kind = 0;
  return kinds.size() ? kinds.Row(kind).nameEn : std::string("Baby");
}

// Dims an interface object by name (a CanvasGroup is added when missing) and optionally
// makes its button inert.
void Dim(const char* name, float alpha, bool disable) {
  GameObject* o = GameObject::Find(name);
  if (!o) return;
  auto* group = o->GetComponent<platform::ui::CanvasGroup>();
  if (!group) group = &o->AddComponent<platform::ui::CanvasGroup>();
  group->alpha = alpha;
  // Only ever switches interaction off. Passing false leaves the button as it was; it does not
  // enable it again.
  if (disable) group->interactable = false;
}

}  // namespace

// ---- rules ----

StartMessage MainScript::StartMessageFor(int hungry, int rest, int localHour, bool morningShown, bool nightShown) {
  // The order of the tests is the priority. Starvation comes first and rest only chooses its
  // variant: at maxHungryTime, rest 5 gives Hungry and rest 0 gives Weak. Exhaustion comes next,
  // and the greetings by hour apply only to a nimlet that is neither.
  if (hungry >= maxHungryTime) return rest > 0 ? StartMessage::Hungry : StartMessage::Weak;
  if (rest <= 0) return StartMessage::Sleepless;
  // Both ends count, so 5:00 to 7:59 is morning. At 6 with the greeting already shown, the night
  // test fails too and the result is None.
  if (localHour >= 5 && localHour <= 7 && !morningShown) return StartMessage::Morning;
  if (localHour >= 1 && localHour <= 3 && !nightShown) return StartMessage::Night;
  return StartMessage::None;
}

// ---- scene start ----

glm::vec3 MainScript::RoomNimletScale(float growthScale) const {
  const GameObject* model = nimletModel.Get();
  // The template's own scale is a factor here, so setting a nimlet's size from RoomDrawnScale
  // alone would lose it. Without a template the factor is 1.
  return (model ? model->transform().localScale() : glm::vec3(1)) * RoomDrawnScale(growthScale);
}

// The steps depend on their order: the nimlet must exist before it can be put to sleep or placed,
// and the needs must be read before the greeting is chosen from them.
void MainScript::SceneStart() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;

  // 1. The nimlet.
  if (!myNimlet) {
    if (NimletManager* nm = NimletManager::Instance(); nm && nimletModel) {
      myNimlet = nm->CreateNimlet(KindNameEn(dm->myNimletNo), *nimletModel.Get(), RoomDrawnScale(dm->myNimletScale));
    }
  }

  // 2. Room size.
  if (GameObject* room = RoomBox.Get()) {
    float scale = PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE);
    // A stored scale of zero or less would collapse the room, so it is drawn at normal size.
    if (scale <= 0) scale = 1;
    room->transform().SetLocalScale(glm::vec3(scale));
  }

  // 3. Furniture.
  AssetBundleManager* abm = AssetBundleManager::InstanceIfAny();
  // Registered before GetInteriorArray below, so that the handler is in place when the saved
  // furniture is requested.
  AssetBundleManager::SetInteriorBuiltHandler(
      [this](GameObject& piece, const std::string& category, const std::string& assetName) {
        // SwitchLight looks the category up by this handle when it searches for a bed.
        interiorCategory[piece.handle()] = category;
        UpdateSetInteriorValue(assetName, true);
        if (auto* info = piece.GetComponent<InteriorInfo>()) {
          info->myCategory = category;
          info->myAssetName = assetName;
          info->HoldStill();
        }
      });
  if (PrefsStore::HasKey(DataManager::ARRAY_INTERIOR_SETTING) && abm) {
    platform::Transform* parent = InteriorBox ? &InteriorBox->transform() : nullptr;
    // The room has 15 slots: a longer save loads its first 15 and no more.
    myInterior = abm->GetInteriorArray(DataManager::ARRAY_INTERIOR_SETTING, parent, maxInteriorValue);
    // A shorter save is filled up with empty handles, so myInterior has all 15 slots whichever
    // branch is taken.
    myInterior.resize(maxInteriorValue);
  } else {
    myInterior.assign(maxInteriorValue, platform::ObjectHandle());
    // 14 bars separate 15 empty fields, one for each slot.
    PrefsStore::SetString(DataManager::ARRAY_INTERIOR_SETTING, std::string(maxInteriorValue - 1, '|'));
  }

  // 4. Papers.
  ApplyPapers();

  // 5. Tutorial.
  StartCoroutine(TutorialPreparation());

  // 6. Needs.
  StartNeeds();
  // Rest and hunger are noted here for the greeting in step 13, after StartNeeds has worked out
  // hungryTime from its reference and before the later steps refresh the needs again.
  const int restAtStart = dm->sleepPoint;
  const int hungryAtStart = hungryTime;

  // 7. Sleep or day.
  if (dm->isSleeping) {
    ApplyWeather();
    SetNimletSleep(true);
    // OnLeaveScene and OnQuit write this position. Without the key the nimlet stays where it was
    // created.
    if (PrefsStore::HasKey(DataManager::MY_NIMLET_SLEEP_POS) && myNimlet)
      myNimlet->transform().SetPosition(PrefsEx::GetVector3(DataManager::MY_NIMLET_SLEEP_POS));
    PlayBGM(SoundManager::BGM_sleep);
  } else {
    PlayBGM(SoundManager::BGM_main);
    ApplyWeather();
    // The range leaves out its upper end, so on average one start in six by day begins with the
    // nimlet chasing.
    if (platform::Random::Range(0, 6) == 0)
      if (FollowObj* f = FollowOf(myNimlet)) f->isChasing = true;
  }

  // 8. A baby stays where it was left.
  if (dm->myNimletAge == 0 && PrefsStore::HasKey(DataManager::MY_NIMLET_SLEEP_POS) && myNimlet)
    myNimlet->transform().SetPosition(PrefsEx::GetVector3(DataManager::MY_NIMLET_SLEEP_POS));

  // 9. Gauges and status.
  UpdateSleepSlot();
  UpdateHungrySlot();
  UpdateLonelyData();
  dm->maxMyPoint = DataManager::MaxPointForAge(dm->myNimletAge);
  UpdateInfo();

  // 10. New goods mark.
  if (GameObject* mark = newShopItem.Get()) mark->SetActive(false);

  // 11. Camera intro.
  if (platform::Camera* cam = platform::Camera::main()) {
    // The tween outlives this function, so it holds a handle and looks the camera up at each step
    // instead of keeping a pointer that could dangle.
    platform::ObjectHandle camObj = cam->gameObject();
    platform::TweenArgs args;
    args.time = 1.2f;
    args.easeType = "easeOutQuad";
    // Only the depth is animated: the camera moves from z -40 to -24 in 1.2 s, and x and y are set
    // to 0 on the way.
    platform::Tween::ValueTo(gameObject(), -40.0f, -24.0f, args, [camObj](float v) {
      if (GameObject* c = camObj.Get()) c->transform().SetLocalPosition({0, 0, v});
    });
  }

  // 12. Certificates.
  dm->ShowAchivement();

  // 13, 14.
  ShowStartMessage(hungryAtStart, restAtStart);
  CreatePreviousNimlet();
  // 15: the banner belongs to the advertising manager, which shows it in this scene
  // once the tutorial is past stage 3.
}

platform::Task MainScript::TutorialPreparation() {
  const int stage = PrefsStore::GetInt(DataManager::COMPLETE_TUTORIAL_NUMBER);
  if (stage < 3) {
    startFoodID = 8;
    const int line = stage < 2 ? 64 : 70;
    // Faded but still enabled, unlike the menu buttons below, which are also made inert.
    if (stage < 2) Dim("Btn_Farm", 0.3f, false);
    if (TextManager* tm = TextManager::InstanceIfAny()) tm->DisplayText(line);
    CreateGod();
    for (const char* name : {"Btn_Menu_Rearrange", "Btn_Menu_Pocketbook", "Btn_Menu_Item", "Btn_Menu_Setting"})
      Dim(name, 0.5f, true);
    // The button itself stays opaque and only stops reacting; the next call fades its image alone.
    Dim("Btn_Menu_Sleep", 1.0f, true);
    Dim("Btn_Menu_Sleep/Image", 0.5f, false);
  } else if (stage == 3) {
    if (TextManager* tm = TextManager::InstanceIfAny()) tm->DisplayText(85);
    CreateGod();
  } else {
    startFoodID = platform::Random::Range(0, 15);
  }
  DataManager* dm = DataManager::InstanceIfAny();
  // Applies at whichever tutorial stage, as long as the first generation is still a baby. Both
  // buttons are faded without being disabled.
  if (dm && dm->latestNimletGeneration <= 1 && dm->myNimletAge == 0) {
    Dim("Btn_Room", 0.3f, false);
    Dim("Btn_Shop", 0.3f, false);
  }
  // The set-up above is complete before this single wait.
  co_await platform::NextFrame();
}

void MainScript::ApplyWeather() {
  if (WeatherManager* w = WeatherManager::InstanceIfAny()) {
    // The time is read before the weather is changed. SwitchLight and CancelLightOn give
    // isSleeping its new value before they come here, and that order should be kept.
    w->GetTime();
    w->ChangeWeather();
  }
}

void MainScript::SetNimletSleep(bool asleep) {
  // A visitor shares the sleep flag with the current nimlet, but only the current one is sent into
  // the sleep animation. Waking clears the flag on both and leaves the animator alone.
  for (const platform::ObjectHandle& h : {myNimlet, myPreviousNimlet}) {
    GameObject* o = h.Get();
    if (!o) continue;
    if (FollowObj* f = o->GetComponent<FollowObj>()) f->isSleep = asleep;
    if (asleep && h == myNimlet)
      if (auto* anim = o->GetComponentInChildren<platform::Animator>()) {
        anim->SetBool("Sleep", true);  // so the state it jumps to does not wake at once
        anim->SetTrigger("SleepStart");
      }
  }
}

void MainScript::ApplyPapers() {
  AssetBundleManager* abm = AssetBundleManager::InstanceIfAny();
  auto paper = [&](const char* key, const char* category, const std::shared_ptr<platform::Material>& mat) {
    if (!mat) return;
    // The texture change is tried only when a paper is saved and the bundle manager exists. If
    // either is missing or the change fails, cardboard is put on, so no earlier paper remains on
    // the material.
    const bool set = PrefsStore::HasKey(key) && abm &&
                     abm->ChangeMaterialFromResource(category, PrefsStore::GetString(key), *mat);
    if (!set) mat->mainTexture = cardboardTex;
  };
  paper(DataManager::WALL_TEXTURE, "wall", wallpaperMat);
  paper(DataManager::FLOOR_TEXTURE, "floor", floorpaperMat);
}

void MainScript::UpdateSetInteriorValue(const std::string& assetName, bool add) {
  if (add) {
    // A name not seen before starts at 0 and becomes 1.
    ++DictSetInterior[assetName];
    return;
  }
  auto it = DictSetInterior.find(assetName);
  if (it == DictSetInterior.end()) return;
  // Entries are removed at zero, so a name in the map means at least one piece is placed. With two
  // chairs, the first removal leaves 1 and the second erases the entry.
  if (--it->second <= 0) DictSetInterior.erase(it);
}

// ---- greeting and visitor ----

void MainScript::ShowStartMessage(int hungry, int rest) {
  const platform::CivilTime local = platform::WallClock::Local();
  const StartMessage kind = StartMessageFor(hungry, rest, local.hour, PrefsEx::GetBool(DataManager::FLAG_MORNING_MESSAGE),
                                            PrefsEx::GetBool(DataManager::FLAG_NIGHT_MESSAGE));
  std::string speaker, text;
  switch (kind) {
    case StartMessage::None:
      // Returns rather than breaks, so that no empty message reaches the dialogue box.
      return;
    case StartMessage::Hungry:
      speaker = TextManager::kSatoko;
      text = GameText("MAIN_HE_LOOKS_HUNGRY_WE");
      break;
    case StartMessage::Weak:
      speaker = TextManager::kGod;
      text = GameText("MAIN_HE_LOOKS_VERY_WEAK");
      break;
    case StartMessage::Sleepless:
      speaker = TextManager::kSatoko;
      text = GameText("MAIN_HE_LOOKS_LIKE_HE");
      break;
    case StartMessage::Morning: {
      // Set as soon as the greeting is chosen, which stops a later visit to the room from
      // repeating it while the flag stands.
      PrefsEx::SetBool(DataManager::FLAG_MORNING_MESSAGE, true);
      speaker = TextManager::kGod;
      static const TextQuad kMorning[3] = {
          TextAll("MAIN_GOOD_MORNING_LET_S"),
          TextAll("MAIN_YOU_WOKE_UP_EARLY"),
          TextAll("MAIN_GOOD_MORNING_LET_S_2"),
      };
      // The upper bound is left out, so the index is 0 to 2. Adding a line means raising both the
      // array size and this bound.
      text = StringTranslationText(kMorning[platform::Random::Range(0, 3)]);
      break;
    }
    case StartMessage::Night: {
      // Separate from the morning flag, so a player can get the night greeting and, hours later,
      // the morning one.
      PrefsEx::SetBool(DataManager::FLAG_NIGHT_MESSAGE, true);
      speaker = TextManager::kGod;
      static const TextQuad kNight[3] = {
          TextAll("MAIN_YOU_WORK_HARD_UNTIL"),
          TextAll("MAIN_IT_S_ALREADY_SO"),
          TextAll("MAIN_THANKS_FOR_YOUR_GOOD"),
      };
      text = StringTranslationText(kNight[platform::Random::Range(0, 3)]);
      break;
    }
  }
  if (TextManager* tm = TextManager::InstanceIfAny()) tm->DirectDeisplayText(speaker, text);
}

void MainScript::CreatePreviousNimlet() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  const std::optional<VisitorSchedule> visitor = TodaysVisitor(*dm);
  // A visitor can be scheduled for today without being present, and then nobody is created.
  if (!visitor || !visitor->present) return;
  const int generation = visitor->generation;
  std::optional<GenerationRecord> record = dm->ReadGenerationRecord(generation);
  if (!record) return;
  // Two nimlets of the same kind are not shown together, so the visit is dropped, not moved to
  // another generation.
  if (record->kind == dm->myNimletNo) {
    platform::Log("現在と名前がかぶった");
    return;
  }
  NimletManager* nm = NimletManager::Instance();
  if (!nm || !nimletModel) return;
  // Drawn at the scale stored in its own generation record. Keeping the handle lets SetNimletSleep
  // reach the visitor when the light is switched.
  myPreviousNimlet = nm->CreateNimlet(KindNameEn(record->kind), *nimletModel.Get(), RoomDrawnScale(record->scale));
}

// ---- light switch ----

void MainScript::SwitchLight() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  if (dm->isSleeping) {
    PlayEffect(SoundManager::SE_switch);
    dm->isSleeping = false;
    ApplyWeather();
    SetNimletSleep(false);
    PlayBGM(SoundManager::BGM_main);
  } else {
    CheckPresentBtnActive();
    PlayEffect(SoundManager::SE_switch);
    // Set before it is known whether the nimlet will sleep, so the weather is applied for a dark
    // room even when the switch is about to be refused.
    dm->isSleeping = true;
    ApplyWeather();
    // With rest 80 at 14:00 the nimlet refuses; with rest 80 at 21:00, or rest 69 at 14:00, it
    // goes to sleep.
    if (RefusesSleep(dm->sleepPoint, platform::WallClock::Local().hour)) {
      // The flag goes back at once, but the weather is not applied again until CancelLightOn runs
      // half a second later, so the room is briefly dark.
      dm->isSleeping = false;
      // Invoke by name finds only registered methods.
      if (!HasMethod("CancelLightOn")) RegisterMethod("CancelLightOn", [this] { CancelLightOn(); });
      // Drops a call still waiting from an earlier press, so repeated presses end in one refusal
      // message.
      CancelInvoke("CancelLightOn");
      Invoke("CancelLightOn", 0.5);
      return;  // nothing saved
    }
    if (FollowObj* f = FollowOf(myNimlet)) {
      // The old target is cleared first; otherwise a nimlet without a bed would keep the one it
      // had by day.
      f->TargetObj = platform::ObjectHandle();
      f->TargetPos = glm::vec3(0);
      for (const platform::ObjectHandle& piece : myInterior) {
        GameObject* o = piece.Get();
        auto it = interiorCategory.find(piece);
        // The first bed in slot order wins. The object is tested as well because the category map
        // can still hold the handle of a piece that is gone.
        if (o && it != interiorCategory.end() && it->second == "bed") {
          f->TargetObj = piece;
          platform::Log("ベッドあり");
          break;
        }
      }
    }
    SetNimletSleep(true);
    // Going to bed fully exhausted costs 10 love and lifts rest to 10. IsSleepy is then false, so
    // switching the light off and on again does not cost love a second time at that rest.
    if (dm->sleepPoint <= 0) {
      dm->AddLovePoint(-10);
      dm->sleepPoint = 10;
      PrefsStore::SetInt(DataManager::SLEEP_POINT, dm->sleepPoint);
    }
    PlayBGM(SoundManager::BGM_sleep);
  }
  // Reset by an accepted switch in either direction; the refusal above has already returned and
  // leaves the count alone.
  dm->sleepLessTime = 0;
  dm->SaveSleepData(dm->isSleeping);
  UpdateSleepSlot();
}

void MainScript::CancelLightOn() {
  PlayEffect(SoundManager::SE_duck[0]);
  // Cleared again because half a second has passed since SwitchLight did so. It must be false
  // before ApplyWeather relights the room.
  if (DataManager* dm = DataManager::InstanceIfAny()) dm->isSleeping = false;
  ApplyWeather();
  if (TextManager* tm = TextManager::InstanceIfAny())
    tm->DirectDeisplayText(TextManager::kSatoko, GameText("MAIN_IT_SEEMS_HE_IS"));
}

void MainScript::CheckPresentBtnActive() {
  GameObject* present = presentObj.Get();
  DataManager* dm = DataManager::InstanceIfAny();
  // A present already on show is left alone, so its movement is not started a second time.
  if (!present || present->activeSelf() || !dm) return;
  // Due, and an advertisement to pay it with is ready.
  if (!AdManager::IsPassedTimeToGetPresent()) return;
  if (AdManager* ad = AdManager::InstanceIfAny(); !ad || !ad->isLoadedReward) return;
  // Activated before StartMove is called on it.
  present->SetActive(true);
  // Stops at the first component that accepts the call, so the movement is started once.
  for (const auto& c : present->components())
    if (c && c->CallMethod("StartMove")) break;
}

// ---- hearts and the god ----

void MainScript::CreateHeart(int value, const GameObject& pos, glm::vec4 textColor) {
  GameObject* heartTemplate = Heart_prefab.Get();
  GameObject* box = HeartBox.Get();
  platform::Camera* cam = platform::Camera::main();
  // Zero and negative values create nothing, and neither does a missing template, container or
  // camera.
  if (!heartTemplate || !box || !cam || value <= 0) return;
  // Screen point of the object, into canvas units, raised a little above it.
  const glm::vec3 canvas = cam->WorldToCanvasPoint(pos.transform().position());
  // Canvas y grows downwards, so subtracting raises the heart: an object at y 300 gets its hearts
  // at 260.
  const glm::vec3 at(canvas.x, canvas.y - kHeartRaise, 0);
  const float scale = HeartScale(value);
  // One heart for each point, all starting at the same spot. The scale shrinks as the number
  // grows: 5 hearts are drawn at 1.5, 50 at 1 and 200 at 0.5.
  for (int i = 0; i < value; ++i) {
    GameObject& heart = GameObject::Instantiate(*heartTemplate, &box->transform());
    heart.transform().SetPosition(at);
    heart.transform().SetLocalScale(glm::vec3(scale));
    heart.SetActive(true);
  }
  GameObject* labelTemplate = HeartText_prefab.Get();
  if (value < 2 || !labelTemplate) return;
  GameObject& label = GameObject::Instantiate(*labelTemplate, &box->transform());
  label.transform().SetPosition(at);
  // Starts at nothing so that the tween below makes it pop up.
  label.transform().SetLocalScale(glm::vec3(0));
  if (auto* text = label.GetComponentInChildren<platform::ui::Text>(true)) {
    text->text = std::to_string(value);
    text->color = textColor;
  }
  label.SetActive(true);
  platform::TweenArgs grow = platform::TweenArgs::Vec({1, 1, 1});
  grow.time = 0.8f;
  grow.easeType = "easeOutBack";
  // The callback runs 0.8 s later, when the label may already be gone with its scene, so it keeps
  // a handle and checks it.
  platform::ObjectHandle h = label;
  grow.onComplete = [h] {
    GameObject* o = h.Get();
    if (!o) return;
    platform::TweenArgs shrink = platform::TweenArgs::Vec({0, 0, 0});
    shrink.time = 0.8f;
    shrink.easeType = "easeInExpo";
    platform::Tween::ScaleTo(*o, shrink);
  };
  platform::Tween::ScaleTo(label, grow);
  // Growing and shrinking take 0.8 s each, 1.6 s together, so the label has vanished before it is
  // destroyed at 2 s. Longer tweens need a longer delay here.
  GameObject::Destroy(label, 2.0);
}

void MainScript::CreateGod() {
  HideBanner();
  GameObject* model = godModel.Get();
  platform::Camera* cam = platform::Camera::main();
  // Checked before the main panel is hidden, so the menu does not disappear when no god can be
  // shown.
  if (!model || !cam) return;
  if (UIManager* u = UIManager::InstanceIfAny())
    if (GameObject* menu = u->mainPanel.Get()) menu->SetActive(false);
  // A god still standing is replaced, which keeps the field pointing at the only one created here.
  if (god) GameObject::Destroy(*god.Get());
  // As a child of the camera the god keeps its place in the view while the intro moves the camera;
  // the position and angles below are relative to it.
  GameObject& g = GameObject::Instantiate(*model, &cam->transform());
  g.SetName("god");
  g.transform().SetLocalPosition({0.3f, 0.1f, 1.5f});
  g.transform().SetLocalEulerAngles({28, 220, 6});
  g.transform().SetLocalScale(glm::vec3(0.1f));
  g.SetActive(true);
  god = g;
}

// Also runs whenever the app loses the foreground, so it must be repeatable and leave the scene
// usable. The listener set in Awake calls ApplyPapers on return to undo the cardboard.
void MainScript::OnQuit() {
  if (wallpaperMat) wallpaperMat->mainTexture = cardboardTex;
  if (floorpaperMat) floorpaperMat->mainTexture = cardboardTex;
  DataManager* dm = DataManager::InstanceIfAny();
  if (dm && myNimlet && (dm->isSleeping || dm->myNimletAge == 0)) {
    PrefsEx::SetVector3(DataManager::MY_NIMLET_SLEEP_POS, myNimlet->transform().position());
    // Written out at once, since the app may not get another chance after it goes to the
    // background.
    PrefsStore::Save();
  }
}

void MainScript::ResizeRoom(float scale) {
  SoundManager* sound = SoundManager::InstanceIfAny();
  if (sound) {
    sound->PauseBGM();
    sound->PlaySE(SoundManager::SE_twinkle);
  }
  // The walkable limits take their final value immediately, while the box needs 3 s to follow.
  // Scale 1 gives 6 and scale 1.5 gives 9.
  if (TouchManager* t = TouchManager::InstanceIfAny()) t->maxAreaX = t->maxAreaZ = scale * 6;
  GameObject* room = RoomBox.Get();
  if (!room) return;
  platform::TweenArgs args = platform::TweenArgs::Vec(glm::vec3(scale));
  args.time = 3;
  args.easeType = "easeInOutQuad";
  // The music paused for the change comes back when the box has its new size.
  args.onComplete = [] {
    // Looked up when the tween ends, not captured at the start. The sleep flag is read then too,
    // so a light switched during the 3 s still gets the matching music.
    SoundManager* s = SoundManager::InstanceIfAny();
    DataManager* d = DataManager::InstanceIfAny();
    if (s) s->PlayBGM(d && d->isSleeping ? SoundManager::BGM_sleep : SoundManager::BGM_main);
  };
  platform::Tween::ScaleTo(*room, args);
}

// ---- what the nimlet asks of the room ----

glm::vec2 MainScript::FloorArea() const {
  TouchManager* t = TouchManager::InstanceIfAny();
  // The fallback of 6 is the limit ResizeRoom sets for a room of scale 1.
  return t ? glm::vec2(t->maxAreaX, t->maxAreaZ) : glm::vec2(6);
}

void MainScript::EatFood(GameObject& food) {
  if (FoodInfo* info = food.GetComponent<FoodInfo>()) info->AddPoint();
}

bool MainScript::IsDrinkItem(GameObject& item) {
  ItemInfo* info = item.GetComponent<ItemInfo>();
  // An object without ItemInfo is not a drink; the test also keeps itemId from being read through
  // null.
  return info && IsDrink(info->itemId);
}

void MainScript::UseItem(GameObject& item) {
  // The effect belongs to the item's own component; an object without one is ignored, as in
  // EatFood.
  if (ItemInfo* info = item.GetComponent<ItemInfo>()) info->AddPoint();
}

void MainScript::ShowFullStomachBonus() {
  if (UIManager* u = UIManager::InstanceIfAny()) u->ShowFullStomachBonus();
}

void MainScript::FirstMealMenu() {
  if (UIManager* u = UIManager::InstanceIfAny()) u->FirstMealMenu();
}

}  // namespace nimlet
