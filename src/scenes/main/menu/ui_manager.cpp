// UIManager: menu fan, light button, drawers, present panel and pop-ups of the main room.
#include "scenes/main/menu/ui_manager.h"

#include <string>

#include "core/analytics_hook.h"
#include "core/data_manager.h"
#include "core/generation_exchange.h"
#include "core/localization.h"
#include "core/prefs_ex.h"
#include "core/text_table.h"
#include "online/ad_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "scenes/main/items/drag_item.h"
#include "scenes/main/main_script.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/ui_operations.h"
#include "story/text_manager.h"
#include "story/text_method.h"

namespace nimlet {

using platform::GameObject;
namespace ui = platform::ui;

namespace {


// The tutorial's wand still points at the menu: the god's wand exists and the tutorial
// is at most at stage 1.
bool WandTutorial() {
  MainScript* ms = MainScript::InstanceIfAny();
  // Stage 1 still counts and stage 2 does not. Without a MainScript or a god's wand the answer is
  // false, so the menu and drawer code then sends no wand commands.
  return ms && ms->god_wand.Get() && TutorialStage() <= 1;
}

// Does nothing when the scene has no TextManager, so callers need no check of their own.
void RunStoryCommand(const char* name) {
  if (TextManager* tm = TextManager::InstanceIfAny()) tm->RunCommand(name);
}

// Goes through the AdManager when one exists, otherwise through the free function HideBanner.
// Called whenever a drawer, the present panel or a pop-up opens.
void HideAdBanner() {
  if (AdManager* ad = AdManager::InstanceIfAny())
    ad->HideBanner();
  else
    HideBanner();
}

// Adds a CanvasGroup the first time an object needs one and reuses it afterwards, so repeated
// calls don't pile up components.
void SetAlpha(const platform::ObjectHandle& h, float alpha) {
  GameObject* o = h.Get();
  if (!o) return;
  auto* g = o->GetComponent<ui::CanvasGroup>();
  if (!g) g = &o->AddComponent<ui::CanvasGroup>();
  g->alpha = alpha;
}

// The full-screen parent a pop-up sits in.
GameObject* PopUpParent(GameObject& popUp) {
  // An object at the root of the scene has no parent and gives nullptr, so callers test the result
  // before switching it on or off.
  platform::Transform* p = popUp.transform().parent();
  return p ? &p->gameObject() : nullptr;
}



}  // namespace

float UIManager::SlideTime(float duration) {
  return PrefsEx::GetBool(DataManager::SETTING_BATTERY_SAVING_MODE) ? 0.0f : duration;
}

void UIManager::RegisterPresentReward() {
  AdManager* ad = AdManager::InstanceIfAny();
  if (!ad) return;
  // The handler holds a Ref instead of a bare this: a reward that arrives after the component is
  // gone finds an empty Ref and does nothing.
  platform::Ref<UIManager> self = this;
  ad->SetRewardHandler(RewardType::RewardType_Present, gameObject(), [self] {
    if (UIManager* u = self.Get()) u->AddPresentReward();
  });
}

void UIManager::Start() {
  RegisterPresentReward();
  platform::Ref<UIManager> self = this;
  // Turns a member operation into a back-key handler. The handler answers true only when the
  // component still exists and the operation closed something.
  auto back = [self](bool (UIManager::*op)()) {
    return [self, op] {
      UIManager* u = self.Get();
      return u && (u->*op)();
    };
  };
  // The food drawer has no handler of its own; BackMenu closes it together with the fan.
  SystemManager::AddBackHandler("Main", gameObject(), BackOrder::ItemPanel, back(&UIManager::BackItemPanel));
  SystemManager::AddBackHandler("Main", gameObject(), BackOrder::PresentPanel, back(&UIManager::BackPresentPanel));
  SystemManager::AddBackHandler("Main", gameObject(), BackOrder::Menu, back(&UIManager::BackMenu));

  // Named, so story commands, delayed calls and scripts reach them.
  RegisterMethod("OpenMenu", [this] { OpenMenu(); });
  RegisterMethod("OpenLight", [this] { OpenLight(); });
  RegisterMethod("OpenFoodPanel", [this] { OpenFoodPanel(); });
  RegisterMethod("OpenItemPanel", [this] { OpenItemPanel(); });
  RegisterMethod("ChangeLightImage", [this] { ChangeLightImage(); });
  RegisterMethod("GetFullStomachBonus", [this] { GetFullStomachBonus(); });
  RegisterMethod("ShowFullStomachBonus", [this] { ShowFullStomachBonus(); });
  // The registered callables take no argument, so the two directions of OpenPresentPanel get a
  // name each.
  RegisterMethod("OpenPresentPanel", [this] { OpenPresentPanel(true); });
  RegisterMethod("ClosePresentPanel", [this] { OpenPresentPanel(false); });
  RegisterMethod("AddPresentReward", [this] { AddPresentReward(); });
  RegisterMethod("OpenRequestReviewPanel", [this] { OpenRequestReviewPanel(true); });
  RegisterMethod("OpenConfirmNewNimletPanel", [this] { OpenConfirmNewNimletPanel(true); });
  AddUiMethods(*this);
}

// Shared by the fan, the light button, the drawers and the status box. It moves x and y in local
// space, and an empty handle makes it a no-op, in which case done is dropped as well.
void UIManager::SlideTo(platform::ObjectHandle& target, glm::vec2 local, float time, const char* ease,
                        std::function<void()> done) {
  GameObject* o = target.Get();
  if (!o) return;
  platform::TweenArgs args;
  args.x = local.x;
  args.y = local.y;
  args.isLocal = true;
  args.time = time;
  args.easeType = ease;
  if (done) args.onComplete = std::move(done);
  if (time <= 0) {
    // At once: this frame, not the next tween step (the replacing tween ends on it too).
    glm::vec3 p = o->transform().localPosition();
    // z is read back and kept, since the target has only x and y.
    o->transform().SetLocalPosition({local.x, local.y, p.z});
  }
  // Runs for a zero time too: a slide still under way must be replaced, or it would pull the
  // object away from the place just set.
  platform::Tween::MoveTo(*o, std::move(args));
}

// ---- menu and light ----

void UIManager::OpenMenu() {
  // The method is a toggle: isOpenMenu keeps its old value until the flip near the end, so both
  // branches below test the state before the press.
  const bool wand = WandTutorial();
  if (isOpenMenu) {
    if (wand) RunStoryCommand("WandToBtnMenu");
    PlayEffect(SoundManager::SE_heart);
    const float t = SlideTime(kFanTime);
    // Setting moves only vertically and keeps its x; the other six move only horizontally and keep
    // their y.
    if (GameObject* s = Btn_Menu_Setting.Get()) SlideTo(Btn_Menu_Setting, {s->transform().localPosition().x, 0}, t, "easeOutQuad");
    for (platform::ObjectHandle* b : {&Btn_Menu_Birth, &Btn_Menu_Food, &Btn_Menu_Item, &Btn_Menu_Pocketbook,
                                      &Btn_Menu_Sleep, &Btn_Menu_Rearrange})
      if (GameObject* o = b->Get()) SlideTo(*b, {kFanClosedX, o->transform().localPosition().y}, t, "easeOutQuad");
    // The light button must not stay out above a closed fan. OpenLight is a toggle too, hence the
    // flag test.
    if (isOpenLight) OpenLight();
  } else {
    if (wand) RunStoryCommand("WandToBtnFood");
    // Opening the menu also makes sure the room has its nimlet. If no method of that name can be
    // called, only a log line is written and the fan opens all the same.
    if (MainScript* ms = MainScript::InstanceIfAny(); ms && !ms->myNimlet.Get()) {
      if (!ms->CallMethod("CreateMyNimlet")) platform::Log("the room's nimlet is made at the scene start");
    }
    PlayEffect(SoundManager::SE_heart);
    if (GameObject* s = Btn_Menu_Setting.Get())
      SlideTo(Btn_Menu_Setting, {s->transform().localPosition().x, kSettingOpenY}, SlideTime(kSettingOpenTime),
              "easeOutBack");
    DataManager* dm = DataManager::InstanceIfAny();
    // The comparison is strict: at age 9 the birth button stays hidden, at age 10 it shows.
    // Without a game record it stays hidden.
    const bool birth = dm && dm->IntLatestNimletAge() > kBirthAge;
    // The order must match kFanSlides, because one index picks both the button and its target. For
    // example, index 5 is Rearrange, which goes to -150 in 0.2 s, while index 0, Birth, goes to
    // -750 in 0.9 s.
    platform::ObjectHandle* fan[6] = {&Btn_Menu_Birth, &Btn_Menu_Food, &Btn_Menu_Item, &Btn_Menu_Pocketbook,
                                      &Btn_Menu_Sleep, &Btn_Menu_Rearrange};
    for (int i = 0; i < 6; ++i) {
      GameObject* o = fan[i]->Get();
      if (!o) continue;
      if (i == 0) {
        o->SetActive(birth);
        if (!birth) continue;
      }
      SlideTo(*fan[i], {kFanSlides[i].x, o->transform().localPosition().y}, SlideTime(kFanSlides[i].time),
              "easeOutBack");
    }
  }
  SystemManager::Vibrate(VibrateTypes::MediumImpact);
  // Everything after this line uses the new state: the glyph, the dialogue box and the
  // onMenuChanged hook.
  isOpenMenu = !isOpenMenu;
  if (ui::Image* img = btnMenuImage.Get()) img->sprite = isOpenMenu ? cleseMenuImage : openMenuImage;
  // The open fan runs along the bottom, where the dialogue box sits: the box rises over
  // it while it is open, so every button stays in reach while talk goes on.
  if (TextManager* tm = TextManager::InstanceIfAny()) tm->RaiseBox(isOpenMenu);
  if (onMenuChanged) onMenuChanged(isOpenMenu);
}

void UIManager::OpenLight() {
  PlayEffect(SoundManager::SE_heart);
  GameObject* light = Btn_Light.Get();
  // With no button to move, the flag still flips, so the toggle keeps its rhythm for callers that
  // test isOpenLight.
  if (!light) {
    isOpenLight = !isOpenLight;
    return;
  }
  const float x = light->transform().localPosition().x;
  if (isOpenLight) {
    // A handle is captured, not the pointer, because the button may be destroyed before the slide
    // ends. It is switched off only on completion, so it stays visible on its way back.
    platform::ObjectHandle h = *light;
    SlideTo(Btn_Light, {x, 0}, kLightTime, "easeOutQuint", [h] {
      if (GameObject* l = h.Get()) l->SetActive(false);
    });
    isOpenLight = false;
  } else {
    // Switched on and given its current glyph before the slide starts, so it never comes out with
    // a stale picture.
    light->SetActive(true);
    ChangeLightImage();
    SlideTo(Btn_Light, {x, kLightOutY}, kLightTime, "easeOutBack");
    isOpenLight = true;
  }
}

void UIManager::ChangeLightImage() {
  ui::Image* img = btnLightImage.Get();
  if (!img) return;
  DataManager* dm = DataManager::InstanceIfAny();
  // Reads as (dm && dm->isSleeping) ? lightOff : lightOn, so without a game record the glyph is
  // lightOn.
  img->sprite = dm && dm->isSleeping ? lightOff : lightOn;
}

// ---- drawers ----

void UIManager::OpenFoodPanel() {
  // A toggle. The timing is uneven on purpose of the calls below: on closing, the drawers jump
  // shut and the status box slides home; on opening, the box jumps away and the drawer slides in.
  const float t = SlideTime(kDrawerTime);
  if (isOpenFoodPanel) {
    if (GameObject* h = hand_point.Get(); h && h->activeSelf()) h->SetActive(false);
    SlideTo(DragFoodPanel, kDrawerClosed, 0, "easeOutQuint");
    SlideTo(DragItemPanel, kDrawerClosed, 0, "easeOutQuint");
    SlideTo(infoBox, kInfoBoxHome, t, "easeOutQuint");
    isOpenFoodPanel = false;
    isOpenItemPanel = false;
    return;
  }
  if (WandTutorial()) RunStoryCommand("WandToGod");
  PlayEffect(SoundManager::SE_heart);
  SlideTo(DragFoodPanel, kDrawerOpen, t, "easeOutQuint");
  // Becomes the last of its siblings, so the drawer opened most recently comes after the other one
  // in their order.
  if (GameObject* p = DragFoodPanel.Get()) p->transform().SetAsLastSibling();
  // The two drawers exclude each other: opening one shuts the other at once and clears its flag,
  // so these two methods never leave both flags set.
  SlideTo(DragItemPanel, kDrawerClosed, 0, "easeOutQuint");
  SlideTo(infoBox, kInfoBoxAway, 0, "easeOutQuint");
  isOpenFoodPanel = true;
  isOpenItemPanel = false;
  HideAdBanner();
}

// Mirrors OpenFoodPanel, but without the pointing hand and the wand command, which belong to the
// food drawer alone.
void UIManager::OpenItemPanel() {
  const float t = SlideTime(kDrawerTime);
  if (isOpenItemPanel) {
    SlideTo(DragItemPanel, kDrawerClosed, 0, "easeOutQuint");
    SlideTo(DragFoodPanel, kDrawerClosed, 0, "easeOutQuint");
    SlideTo(infoBox, kInfoBoxHome, t, "easeOutQuint");
    isOpenFoodPanel = false;
    isOpenItemPanel = false;
    return;
  }
  PlayEffect(SoundManager::SE_heart);
  SlideTo(DragItemPanel, kDrawerOpen, t, "easeOutQuint");
  if (GameObject* p = DragItemPanel.Get()) p->transform().SetAsLastSibling();
  SlideTo(DragFoodPanel, kDrawerClosed, 0, "easeOutQuint");
  SlideTo(infoBox, kInfoBoxAway, 0, "easeOutQuint");
  isOpenItemPanel = true;
  isOpenFoodPanel = false;
  HideAdBanner();
}

// ---- present ----

void UIManager::OpenPresentPanel(bool _open) {
  GameObject* panel = PresentPanel.Get();
  // Closing hides only the panel. The two pop-ups inside keep their state until the next opening
  // resets them.
  if (!_open) {
    if (panel) panel->SetActive(false);
    return;
  }
  if (panel) panel->SetActive(true);
  if (presentBackdrop.Get()) StartCoroutine(SystemManager::FadeBlack(presentBackdrop, 0.3f, 0.58f, true));
  // Back to the question page, so the message of an earlier reward does not show again.
  if (GameObject* c = PresentComfirmPopUp.Get()) c->SetActive(true);
  if (GameObject* c = PresentCompletePopUp.Get()) c->SetActive(false);
  ShowPresentChoice();
  HideAdBanner();
}

void UIManager::ShowPresentChoice() {
  MainScript* ms = MainScript::InstanceIfAny();
  // Without a MainScript the coins look selected. AddPresentReward uses -1 in the same case, so
  // nothing is granted then.
  const int no = ms ? ms->presentNo : 0;
  SetAlpha(Image_CoinBtn, no == 0 ? 1.0f : 0.3f);
  SetAlpha(Image_BubbleBtn, no == 1 ? 1.0f : 0.3f);
}

void UIManager::SelectPresent(int no) {
  // The choice lives in MainScript, not here; ShowPresentChoice and later AddPresentReward read it
  // from there.
  if (MainScript* ms = MainScript::InstanceIfAny()) ms->presentNo = no;
  ShowPresentChoice();
  PlayEffect(SoundManager::SE_switch);
}

void UIManager::WatchVideoPresent() {
  RegisterPresentReward();  // the advertising service may have come after this scene started
  // Nothing is granted here. The reward comes through the handler set by RegisterPresentReward,
  // which calls AddPresentReward.
  if (AdManager* ad = AdManager::Instance()) ad->ShowRewardVideo(RewardType::RewardType_Present);
}

std::string UIManager::PresentRewardText(int presentNo) {
  switch (presentNo) {
    case 1: return GameText("MENU_5_BUBBLES");
    case 0: return GameText("MENU_100_COINS");
    default: return "";
  }
}

std::string UIManager::PresentCompleteMessage(const std::string& rewardText) {
  return GameText("MENU_PRESENT_ADDED", {{"reward", rewardText}});
}

void UIManager::AddPresentReward() {
  MainScript* ms = MainScript::InstanceIfAny();
  DataManager* dm = DataManager::InstanceIfAny();
  const int no = ms ? ms->presentNo : -1;
  if (no == 1 && dm) {
    // An array too short for the slot is extended with zeros first: with 4 elements it grows to 7,
    // and slot 6 then goes from 0 to 5.
    if (dm->itemValue.size() <= static_cast<size_t>(kBubbleSlot)) dm->itemValue.resize(kBubbleSlot + 1, 0);
    dm->itemValue[kBubbleSlot] += 5;
    PrefsEx::SetIntArray(DataManager::ARRAY_ITEM_VALUE, dm->itemValue);
    // The bubble card shows the new count at once, drawer open or not.
    if (GameObject* card = itemCard_Bubble.Get())
      if (auto* drag = card->GetComponent<DragItem>()) {
        // The card keeps its own count, so it has to be set along with the record before its text
        // is refreshed.
        drag->hasValue = dm->itemValue[kBubbleSlot];
        drag->UpdateValueText();
      }
  } else if (no == 0 && dm) {
    dm->AddCoin(100);
  }
  const std::string reward = PresentRewardText(no);
  // The time of the reward is kept as UTC ticks in decimal text.
  platform::PrefsStore::SetString(DataManager::LAST_MOVIE_TIME_FOR_PRESENT,
                                  std::to_string(platform::WallClock::UtcTicks()));
  if (ms)
    if (GameObject* p = ms->presentObj.Get()) p->SetActive(false);
  // Switched on again, because the panel may have been closed by the time the reward arrives.
  if (GameObject* p = PresentPanel.Get()) p->SetActive(true);
  if (GameObject* c = PresentComfirmPopUp.Get()) c->SetActive(false);
  if (GameObject* c = PresentCompletePopUp.Get()) c->SetActive(true);
  if (ui::Text* t = PresentCompleteText.Get()) t->text = PresentCompleteMessage(reward);
}

// ---- pop-ups ----

void UIManager::OpenRequestReviewPanel(bool open) {
  GameObject* popUp = RequestReviewPopUp.Get();
  if (open) {
    // AcceptReview sets this flag, so a user who has accepted is not asked again.
    if (PrefsEx::GetBool(DataManager::IS_REVIEW_USER)) return;
    if (!popUp) return;
    if (GameObject* parent = PopUpParent(*popUp)) parent->SetActive(true);
    SystemManager::PopUpPanel(*popUp, true);
    HideAdBanner();
    return;
  }
  if (popUp) {
    popUp->transform().SetLocalScale(glm::vec3(1));
    if (GameObject* parent = PopUpParent(*popUp)) parent->SetActive(false);
  }
  // Closing counts as declining: the "NO" event goes out here, which is why AcceptReview hides the
  // pop-up itself instead of calling this method with false.
  if (DataManager* dm = DataManager::InstanceIfAny()) dm->GetAchievement(4);
  SendAnalyticsEvent("Master", "NO", "ReviewRequest", 1);
}

void UIManager::AcceptReview() {
  PrefsEx::SetBool(DataManager::IS_REVIEW_USER, true);
  SendAnalyticsEvent("Master", "OK", "ReviewRequest", 1);
  if (GameObject* popUp = RequestReviewPopUp.Get()) {
    popUp->transform().SetLocalScale(glm::vec3(1));
    if (GameObject* parent = PopUpParent(*popUp)) parent->SetActive(false);
  }
  // The hook may be empty; the flag and the event are already recorded by then.
  if (openReviewPage) openReviewPage();
}

void UIManager::OpenConfirmNewNimletPanel(bool open) {
  GameObject* popUp = ConfirmNewNimletPopUp.Get();
  if (!popUp) return;
  GameObject* parent = PopUpParent(*popUp);
  if (open) {
    if (parent) parent->SetActive(true);
    SystemManager::PopUpPanel(*popUp, true);
    HideAdBanner();
  } else {
    // Hiding is done through the parent. The scale is set back to 1 directly, with no closing
    // animation.
    popUp->transform().SetLocalScale(glm::vec3(1));
    if (parent) parent->SetActive(false);
  }
}

void UIManager::SetNowNimletData() {
  DataManager* dm = DataManager::InstanceIfAny();
  if (!dm) {
    platform::LogError("SetNowNimletData: no game record");
    return;
  }
  GenerationExchange::StoreCurrent(*dm);
}

void UIManager::StartNewNimlet() {
  // The current nimlet's generation is stored first, before the birth flag is set and the scene is
  // left.
  SetNowNimletData();
  PrefsEx::SetBool(DataManager::NEW_NIMLET_BIRTH_TIME, true);
  if (SystemManager* s = SystemManager::Instance()) s->ChangeScean("Room");
}

void UIManager::GetFullStomachBonus() {
  // Hidden before the advertisement is requested, so the same button cannot be pressed a second
  // time.
  if (GameObject* b = BtnFullStomachBonus.Get()) b->SetActive(false);
  if (AdManager* ad = AdManager::Instance()) ad->ShowInters();
}

void UIManager::ShowFullStomachBonus() {
  if (GameObject* b = BtnFullStomachBonus.Get()) {
    b->SetActive(true);
    // Starts at 0.6 and grows to full size in 0.3 s. The time does not pass through SlideTime, so
    // battery saving does not shorten it.
    b->transform().SetLocalScale(glm::vec3(0.6f));
    platform::TweenArgs args = platform::TweenArgs::Vec(glm::vec3(1));
    args.time = 0.3f;
    args.easeType = "easeOutBack";
    platform::Tween::ScaleTo(*b, args);
  }
}

void UIManager::FirstMealMenu() {
  if (GameObject* h = hand_point.Get()) h->SetActive(false);
  // Both calls are toggles; without the flag tests they would open what is meant to be closed.
  if (isOpenMenu) OpenMenu();
  if (isOpenFoodPanel) OpenFoodPanel();
}

// ---- the back key ----

bool UIManager::BackItemPanel() {
  if (!isOpenItemPanel) return false;
  OpenItemPanel();
  return true;
}

bool UIManager::BackPresentPanel() {
  GameObject* p = PresentPanel.Get();
  // The panel has no open flag of its own; whether the object is active is the state.
  if (!p || !p->activeSelf()) return false;
  OpenPresentPanel(false);
  return true;
}

bool UIManager::BackMenu() {
  if (!isOpenMenu) return false;
  if (isOpenFoodPanel) OpenFoodPanel();
  // Closed before the fan, so that OpenMenu finds isOpenLight already false and does not toggle
  // the button again.
  if (isOpenLight) OpenLight();
  OpenMenu();
  return true;
}

void UIManager::CloseForRoomTouch() {
  if (isOpenFoodPanel)
    OpenFoodPanel();
  else if (isOpenItemPanel)
    OpenItemPanel();
  // isOpenInteriorPanel is only read here; the closing itself is left to the hook.
  if (isOpenInteriorPanel && closeInteriorPanel) closeInteriorPanel();
  if (isOpenMenu) OpenMenu();
  // OpenMenu has already closed the light button if the fan was open, so this acts only when the
  // button was out with the fan closed.
  if (isOpenLight) OpenLight();
}

}  // namespace nimlet
