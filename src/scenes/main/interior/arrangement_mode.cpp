// The arrangement mode: entering and leaving it, the interior drawer's slides and tabs,
// its cards, and the reset.
#include "scenes/main/interior/arrangement_mode.h"

#include "core/data_manager.h"
#include "core/interior_rules.h"
#include "core/shop_rules.h"
#include "online/ad_manager.h"
#include "pet/follow_obj.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/interior/interior_cards.h"
#include "scenes/main/interior/interior_room.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"
#include "services/orders.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/ui_operations.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;

namespace {


// Stops the object's running tween first, so that an earlier slide cannot go on pulling it towards
// the old target. With zero seconds or less the object is placed at once, and an empty handle is
// ignored.
void Slide(const platform::ObjectHandle& h, glm::vec2 to, float seconds) {
  GameObject* o = h.Get();
  if (!o) return;
  platform::Tween::Stop(*o);
  if (seconds <= 0) {
    o->transform().SetLocalPosition({to.x, to.y, 0});
    return;
  }
  platform::TweenArgs args;
  args.x = to.x;
  args.y = to.y;
  args.isLocal = true;
  args.time = seconds;
  args.easeType = "easeOutQuint";
  platform::Tween::MoveTo(*o, args);
}

void HideAdBanner() {
  if (AdManager* ad = AdManager::InstanceIfAny())
    ad->HideBanner();
  else
    HideBanner();
}

// An empty result means exactly one argument was given; otherwise the text of what comes back as
// the error message.
std::string ArgError(const std::vector<std::string>& args, const char* what) {
  return args.size() == 1 ? std::string() : std::string(what);
}

}  // namespace

// The mode has no flag of its own: it is on exactly while rearrangePanel is active. Activating or
// hiding that panel in RearrangeInterior is therefore what switches the mode.
bool ArrangementMode::isRearranging() const {
  UIManager* u = UIManager::InstanceIfAny();
  GameObject* p = u ? u->rearrangePanel.Get() : nullptr;
  return p && p->activeSelf();
}

void ArrangementMode::Start() {
  // The callbacks below hold this handle and look it up at each call, so one that runs after the
  // component is gone does nothing or reports an error.
  platform::Ref<ArrangementMode> self = this;
  SystemManager::AddBackHandler("Main", gameObject(), BackOrder::Arrangement, [self] {
    ArrangementMode* a = self.Get();
    return a && a->BackArrangement();
  });
  if (UIManager* u = UIManager::InstanceIfAny())
    u->closeInteriorPanel = [self] {
      if (ArrangementMode* a = self.Get()) a->OpenInteriorPanel(false);
    };
  // Turns a member function taking a bool into a script operation. Only the text "0" means false;
  // "1" or any other single argument means true.
  auto flag = [self](void (ArrangementMode::*op)(bool)) {
    return [self, op](const std::vector<std::string>& args) -> std::string {
      if (std::string e = ArgError(args, "takes 1 or 0"); !e.empty()) return e;
      ArrangementMode* a = self.Get();
      if (!a) return "no arrangement mode";
      (a->*op)(args[0] != "0");
      return {};
    };
  };
  AddUiOperation(gameObject(), "RearrangeInterior", flag(&ArrangementMode::RearrangeInterior));
  AddUiOperation(gameObject(), "OpenInteriorPanel", flag(&ArrangementMode::OpenInteriorPanel));
  AddUiOperation(gameObject(), "ChangeInteriorPanel", [self](const std::vector<std::string>& args) -> std::string {
    if (std::string e = ArgError(args, "takes a tab number 1 to 6"); !e.empty()) return e;
    ArrangementMode* a = self.Get();
    if (!a) return "no arrangement mode";
    // A tab chosen outside the mode would leave currentInteriorPanelNo set. If it were 1, the next
    // entry's ChangeInteriorPanel(1) would return early and make no cards.
    if (!a->isRearranging()) return "the arrangement mode is off";
    a->ChangeInteriorPanel(std::atoi(args[0].c_str()));
    return {};
  });
  RegisterMethod("ResetInterior", [this] { ResetInterior(); });
  AddUiMethods(*this);
}

void ArrangementMode::OpenInteriorPanel(bool open) {
  UIManager* u = UIManager::InstanceIfAny();
  if (!u) return;
  const float t = UIManager::SlideTime(UIManager::kDrawerTime);
  if (open) {
    // Opening an open drawer does nothing, so the sound and the banner call come once per opening.
    // The cards rely on this when they ask for the drawer at the end of every drag. Closing has no
    // such check and simply slides to the closed position again.
    if (u->isOpenInteriorPanel) return;
    PlayEffect(SoundManager::SE_heart);
    Slide(u->DragRearrangePanel, UIManager::kDrawerOpen, t);
    Slide(u->itemTabBox, {0, kTabsOpenY}, t);
    u->isOpenInteriorPanel = true;
    HideAdBanner();
  } else {
    Slide(u->DragRearrangePanel, UIManager::kDrawerClosed, t);
    Slide(u->itemTabBox, {0, kTabsClosedY}, t);
    u->isOpenInteriorPanel = false;
  }
}

// Switches the animator and FollowObj of both the current and the previous nimlet. Entering and
// leaving the mode must call it in pairs, or the nimlets stay frozen in the normal room.
void ArrangementMode::SetNimletsStill(bool still) {
  MainScript* ms = MainScript::InstanceIfAny();
  if (!ms) return;
  for (const platform::ObjectHandle& h : {ms->myNimlet, ms->myPreviousNimlet}) {
    GameObject* n = h.Get();
    if (!n) continue;
    if (auto* a = n->GetComponentInChildren<platform::Animator>(true)) a->SetEnabled(!still);
    if (auto* f = n->GetComponent<FollowObj>()) f->SetEnabled(!still);
  }
}

void ArrangementMode::RearrangeInterior(bool open) {
  UIManager* u = UIManager::InstanceIfAny();
  // A request for the state the mode is already in is dropped, so music, camera and cards are not
  // started over.
  if (!u || open == isRearranging()) return;
  SoundManager* sound = SoundManager::InstanceIfAny();
  CameraManager* cm = CameraManager::InstanceIfAny();
  if (open) {
    if (sound) sound->PlayBGM(SoundManager::BGM_shop);
    if (cm) cm->MoveHome();
    // Zero seconds puts the drawers and the info box in place at once, as mainPanel is hidden just
    // below. Slide only moves objects, so the open flags have to be reset by hand.
    Slide(u->DragFoodPanel, UIManager::kDrawerClosed, 0);
    Slide(u->DragItemPanel, UIManager::kDrawerClosed, 0);
    Slide(u->infoBox, UIManager::kInfoBoxHome, 0);
    u->isOpenFoodPanel = u->isOpenItemPanel = false;
    if (GameObject* m = u->mainPanel.Get()) m->SetActive(false);
    if (GameObject* r = u->rearrangePanel.Get()) r->SetActive(true);
    OpenInteriorPanel(true);
    // This builds the first cards because currentInteriorPanelNo is 0 outside the mode; with 1
    // still stored the call would return early.
    ChangeInteriorPanel(1);
    SetNimletsStill(true);
    interior_room::ShowCount();
  } else {
    DestroyCards();
    DataManager* dm = DataManager::InstanceIfAny();
    if (sound) sound->PlayBGM(dm && dm->isSleeping ? SoundManager::BGM_sleep : SoundManager::BGM_main);
    if (cm) cm->MoveHome();
    // Closes the drawer directly instead of through OpenInteriorPanel(false), whose timed slide
    // would still be under way when rearrangePanel is hidden.
    Slide(u->DragRearrangePanel, UIManager::kDrawerClosed, 0);
    Slide(u->itemTabBox, {0, kTabsClosedY}, 0);
    u->isOpenInteriorPanel = false;
    if (GameObject* m = u->mainPanel.Get()) m->SetActive(true);
    if (GameObject* r = u->rearrangePanel.Get()) r->SetActive(false);
    SetNimletsStill(false);
    // Back to 0, so that the next entry sees tab 1 as a change and builds its cards again.
    u->currentInteriorPanelNo = 0;
  }
}

// The destroyed cards remain children of the box until the frame ends, so code that counts
// children right afterwards has to skip those pending destruction, as InstantiateCard does.
void ArrangementMode::DestroyCards() {
  UIManager* u = UIManager::InstanceIfAny();
  GameObject* box = u ? u->contentBox_Interior.Get() : nullptr;
  if (!box) return;
  for (platform::Transform* c : box->transform().children()) GameObject::Destroy(c->gameObject());
}

// Selecting the current tab again returns early and keeps its cards. Any other number dims the
// other tabs, drops the old cards and builds new ones from the owned goods.
void ArrangementMode::ChangeInteriorPanel(int no) {
  UIManager* u = UIManager::InstanceIfAny();
  if (!u || no == u->currentInteriorPanelNo) return;
  u->currentInteriorPanelNo = no;
  // Tabs are numbered from 1 here, so element 0 of itemTab is not touched.
  for (int i = 1; i <= 6; ++i)
    if (GameObject* tab = u->itemTab[i].Get())
      if (auto* g = tab->GetComponent<ui::CanvasGroup>()) g->alpha = i == no ? 1 : 0.3f;
  DestroyCards();
  GameObject* box = u->contentBox_Interior.Get();
  const shop::ShopTab* tab = shop::TabOf(no);
  DataManager* dm = DataManager::InstanceIfAny();
  // Null when the number has no tab or there is no DataManager. No cards are made then, and the
  // drawer shows dontHaveText as it does for an empty tab.
  const PrefsDictionary* owned = tab && dm ? shop::OwnedOf(*dm, no) : nullptr;
  int made = 0;
  if (box && owned) {
    // Goods with a count of 0 get no card. made counts only cards that were really created, since
    // InstantiateCard returns null for an empty name or an unknown category.
    for (const auto& [assetName, count] : *owned)
      if (count > 0 && InstantiateCard(tab->category, assetName, count, *box)) ++made;
  }
  interior_cards::LayOut(*u, made);
  GameObject* none = u->dontHaveText.Get();
  if (!none) return;
  none->SetActive(made == 0);
  if (made == 0) {
    none->transform().SetLocalScale(glm::vec3(0.6f));
    platform::TweenArgs args = platform::TweenArgs::Vec(glm::vec3(1));
    args.time = 0.3f;
    args.easeType = "easeOutBack";
    platform::Tween::ScaleTo(*none, args);
  }
}

// Picks the card type by category. Furniture cards receive the owned count; wallpaper and floor
// cards do not, because papers are not used up.
GameObject* ArrangementMode::InstantiateCard(const std::string& _category, const std::string& _assetName, int _value,
                                             GameObject& _contentBox) {
  if (_assetName.empty()) return nullptr;
  // Cards of the tab before are still there until the frame ends.
  int index = 0;
  // The index is the number of live cards before this one. With four old cards awaiting
  // destruction and two new ones made, the next card gets index 2, not 6.
  for (platform::Transform* c : _contentBox.transform().children())
    if (!c->gameObject().destroyPending()) ++index;
  if (IsFurnitureCategory(_category))
    return &interior_cards::FurnitureCard(_category, _assetName, _value, _contentBox, index);
  if (_category == "wall" || _category == "floor")
    return &interior_cards::PaperCard(_category, _assetName, _contentBox, index);
  platform::LogError("InstantiateCard: unknown category \"" + _category + "\"");
  return nullptr;
}

// Clears the saved arrangement and also the placed counts in memory, which the furniture cards
// read, before the Main scene is loaded again.
void ArrangementMode::ResetInterior() {
  ResetInteriorSave();
  if (MainScript* ms = MainScript::InstanceIfAny()) ms->DictSetInterior.clear();
  if (SystemManager* s = SystemManager::Instance()) s->ChangeScean("Main");
}

void ArrangementMode::OpenResetConfirm(bool open) {
  GameObject* p = ResetInteriorPanel.Get();
  if (!p) return;
  PlayEffect(SoundManager::SE_select);
  if (open) p->transform().SetAsLastSibling();
  p->SetActive(open);
}

// Each press undoes one layer: the reset question, then the drawer, then the mode. With the
// question and the drawer both open it takes three presses to leave. Outside the mode it returns
// false, so the press does not count as handled here.
bool ArrangementMode::BackArrangement() {
  if (!isRearranging()) return false;
  UIManager* u = UIManager::InstanceIfAny();
  GameObject* question = ResetInteriorPanel.Get();
  if (question && question->activeSelf())
    OpenResetConfirm(false);
  else if (u && u->isOpenInteriorPanel)
    OpenInteriorPanel(false);
  else
    RearrangeInterior(false);
  return true;
}

}  // namespace nimlet
