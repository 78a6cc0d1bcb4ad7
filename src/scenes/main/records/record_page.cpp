// The record page of one generation and calling an earlier nimlet back.
#include "scenes/main/records/record_page.h"

#include <algorithm>
#include <optional>

#include "core/data_manager.h"
#include "core/generation_exchange.h"
#include "core/localization.h"
#include "core/master_data.h"
#include "core/prefs_ex.h"
#include "core/record_page_rules.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "scenes/main/main_script.h"
#include "scenes/main/pocket_book/model_stage.h"
#include "scenes/main/pocket_book/pocket_book.h"
#include "scenes/main/room_effects.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "core/text_table.h"

namespace nimlet {

using platform::GameObject;
namespace ui = platform::ui;

namespace {

// An empty handle is skipped here, so ShowGeneration can fill a page that lacks some of its texts
// without a check at each call.
void SetText(platform::Ref<ui::Text>& t, const std::string& s) {
  if (ui::Text* x = t.Get()) x->text = s;
}

// Only ids 0 to 14 that also have a row in the table are looked up; -1 or 15 gives NoFoodText,
// even when the table is longer.
std::string FoodName(int id) {
  const MasterData& md = MasterData::Get();
  if (id < 0 || id > 14 || id >= static_cast<int>(md.foodData.size())) return RecordPageRules::NoFoodText();
  return md.foodData.Row(id).Name(CurrentLanguage());
}

// The model view sits under an anchor at its centre (the normal place or the pop-up's).
void PlaceModel(GameObject& view, GameObject* anchor, glm::vec2 local) {
  // Without an anchor the view keeps its parent, its place and any running slide.
  if (!anchor) return;
  // A slide still running from a page turn would go on moving the view after it is placed, so it
  // ends before the parent changes.
  platform::Tween::Stop(view);
  view.transform().SetParent(&anchor->transform(), false);
  view.transform().SetLocalPosition({local.x, local.y, 0});
}

}  // namespace

// Gathers one GenerationRecord, from the live data or from storage, and then fills every part of
// the page from it. A generation without a record goes through the same steps with a default
// record, and `readable` decides where the unknown text stands instead of a value.
void RecordPage::ShowGeneration(int generation, int flip) {
  DataManager* dm = DataManager::InstanceIfAny();
  if (!dm) return;
  // ExchangeNimlet later calls back whichever generation is set here.
  shownGeneration = generation;
  const bool current = generation == dm->nowNimletGeneration;

  GenerationRecord r;
  std::string kindName, codeName;
  bool readable = true;
  if (current) {
    r = GenerationExchange::CurrentRecord(*dm);
    kindName = dm->myNimletName;
  } else if (std::optional<GenerationRecord> stored = dm->ReadGenerationRecord(generation)) {
    r = *stored;
    // The page's number replaces the one held in the stored record.
    r.generation = generation;
    const MasterData& md = MasterData::Get();
    // A kind outside the table leaves kindName empty, and the page still opens.
    if (r.kind >= 0 && r.kind < static_cast<int>(md.nimletData.size()))
      kindName = md.nimletData.Row(r.kind).Name(CurrentLanguage());
  } else {
    // Nothing was ever written for it: the page says so and offers no call.
    readable = false;
    r.generation = generation;
  }

  // The two buttons share one place: the living nimlet shows btnNow, an earlier one with a record
  // shows btnCall, and one without a record shows neither.
  if (GameObject* b = btnNow.Get()) b->SetActive(current);
  if (GameObject* b = btnCall.Get()) b->SetActive(!current && readable);

  if (ModelStage* stage = displaying_MyNimlet.Get()) {
    if (readable)
      stage->Show(r.kind, true, nullptr);
    else
      stage->Clear();
    GameObject& view = stage->gameObject();
    // Back to the page's own anchor first, since the question may have borrowed the view; this
    // also ends the slide of a quick earlier page turn.
    PlaceModel(view, nimletPos_normal.Get(), {0, 0});
    if ((flip == 1 || flip == -1) && !PrefsEx::GetBool(DataManager::SETTING_BATTERY_SAVING_MODE)) {
      // The model starts 100 units to the side, right for +1 and left for -1, and settles at the
      // anchor in half a second. With flip 0 or battery saving on it simply stands there.
      view.transform().SetLocalPosition({kSlide * static_cast<float>(flip), 0, 0});
      platform::TweenArgs args;
      args.x = 0;
      args.time = 0.5f;
      args.easeType = "easeOutBack";
      args.isLocal = true;
      platform::Tween::MoveTo(view, args);
    }
  }

  if (ui::Image* size = sizeImage.Get()) size->transform().SetLocalScale(glm::vec3(std::clamp(r.scale, 0.1f, 2.0f)));
  if (ui::Image* heart = feelingImage.Get()) {
    // Love of 0 or less turns the heart light blue; above 0 it is white.
    heart->color = r.love <= 0 ? glm::vec4(0, 0xCA / 255.0f, 1, 1) : glm::vec4(1);
    if (auto* pulse = heart->gameObject().GetComponent<FeelingHeartScale>()) {
      // A heart drawn at love ÷ 100; kept within sight for very low or very high love.
      pulse->scale = std::clamp(r.love / 100, 0.25f, 1.9f);
      // ScaleTween reads scale, so it runs after the new value is set: love 50 pulses from 0.5,
      // love 10 from 0.25, love 250 from 1.9.
      pulse->ScaleTween();
    }
  }

  // For a readable record this is empty, so one whose kind is outside the table shows blank likes
  // and dislikes, not the unknown text.
  const std::string none = readable ? "" : GameText("UNKNOWN_SHORT");
  SetText(nimletGenerationText, RecordPageRules::GenerationText(generation));
  SetText(nimletBirthDayText, readable ? r.birthday : none);
  SetText(nimletNicknameText, readable ? r.nickname : none);
  SetText(nimletNimletText, readable ? kindName : none);
  SetText(nimletAgeText, readable ? RecordPageRules::AgeText(r.age) : none);
  const MasterData& md = MasterData::Get();
  if (readable && r.kind >= 0 && r.kind < static_cast<int>(md.nimletData.size())) {
    SetText(nimletLikeText, FoodName(md.nimletData.Row(r.kind).likeFood));
    SetText(nimletUnLikeText, FoodName(md.nimletData.Row(r.kind).disLikeFood));
  } else {
    SetText(nimletLikeText, none);
    SetText(nimletUnLikeText, none);
  }
  SetText(nimletSizeText, readable ? RecordPageRules::SizeText(r.scale) : none);
  const RecordPageRules::Feeling feeling = RecordPageRules::FeelingOf(r.love);
  const std::string f = RecordPageRules::GetFeeling(r.love);
  const size_t slash = f.find('/');
  // Shows the part after the slash. Without a slash find gives npos, npos + 1 wraps to 0, and the
  // whole string is shown.
  SetText(nimletFeelingText, readable ? f.substr(slash + 1) : none);
  SetText(nimletFeelingLevelText, readable ? std::to_string(feeling.step) + "/" + std::to_string(RecordPageRules::kFeelingSteps) : none);
  ChangeFoodUI(r.sweets, r.snack, r.vegetable);
  if (PocketBook* book = PocketBook::InstanceIfAny()) book->CheckAchievementVideoState();
}

// RecordPageRules works out shares, labels and positions; this only applies them. The vegetable
// bar is switched on or off and never resized, because it shows wherever the other two leave it
// uncovered.
void RecordPage::ChangeFoodUI(int _sweets, int _snack, int _vegetable) {
  const RecordPageRules::FoodBars bars = RecordPageRules::ChangeFoodUI(_sweets, _snack, _vegetable);
  if (ui::Image* v = vegetableBar.Get()) v->gameObject().SetActive(bars.showVegetable);
  if (ui::Image* s = snackBar.Get()) s->fillAmount = bars.snackShare;
  if (ui::Image* s = sweetsBar.Get()) s->fillAmount = bars.sweetsShare;
  auto label = [](platform::Ref<ui::Text>& t, const std::string& text, float x) {
    ui::Text* l = t.Get();
    if (!l) return;
    l->text = text;
    // The parent moves, not the text, which stays centred on it.
    if (platform::Transform* parent = l->transform().parent())
      parent->SetLocalPosition({x, -RecordPageRules::kLabelY, 0});  // up is negative on the canvas
  };
  label(snackPerText, bars.snackLabel, bars.snackX);
  label(sweetsPerText, bars.sweetsLabel, bars.sweetsX);
  label(vegetablePerText, bars.vegetableLabel, bars.vegetableX);
}

// The page and the question share one model view, so opening moves it to the pop-up's anchor and
// closing brings it back. The pop-up's parent is the dark layer: it is switched on before the
// pop-up opens, as nothing under an inactive parent shows, and off after the pop-up closes.
void RecordPage::OpenConfirmChangeNimletPopUp(bool _open) {
  GameObject* popUp = confirmChangeNimletPopUp.Get();
  if (!popUp) return;
  GameObject* parent = popUp->transform().parent() ? &popUp->transform().parent()->gameObject() : nullptr;
  ModelStage* stage = displaying_MyNimlet.Get();
  if (_open) {
    if (stage) PlaceModel(stage->gameObject(), nimletPos_confirm.Get(), {0, -30});
    // The name comes from the page's own text, so the question names the nimlet being shown.
    const ui::Text* name = nimletNicknameText.Get();
    SetText(confirmChangeNimletText, RecordPageRules::CallQuestion(name ? name->text : ""));
    if (parent) parent->SetActive(true);
    SystemManager::PopUpPanel(*popUp, true);
  } else {
    if (stage) PlaceModel(stage->gameObject(), nimletPos_normal.Get(), {0, 0});
    SystemManager::PopUpPanel(*popUp, false);
    if (parent) parent->SetActive(false);
  }
}

bool RecordPage::isConfirmOpen() const {
  const GameObject* popUp = confirmChangeNimletPopUp.Get();
  // Tests the whole hierarchy: the card may be active itself while its layer is off.
  return popUp && popUp->activeInHierarchy();
}

void RecordPage::ExchangeNimlet() {
  DataManager* dm = DataManager::InstanceIfAny();
  if (!dm || !GenerationExchange::Exchange(*dm, shownGeneration)) {
    // A refused exchange plays a sound and closes the question; the scene and the room's needs
    // stay as they are.
    if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_duck[2]);
    OpenConfirmChangeNimletPopUp(false);
    return;
  }
  // The room's needs start afresh with the nimlet called back.
  if (MainScript* ms = MainScript::InstanceIfAny()) {
    ms->hungryTime = 0;
    ms->lonelyPoint = 0;
    // Both values are saved before the scene changes, so the stored needs match the zeroed ones.
    ms->SaveHungryData();
    ms->SaveLonelyData();
  }
  if (SystemManager* s = SystemManager::Instance()) s->ChangeScean("Main");
}

void RecordPage::ClearModel() {
  if (ModelStage* stage = displaying_MyNimlet.Get()) stage->Clear();
}

}  // namespace nimlet
