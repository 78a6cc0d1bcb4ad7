// UIManager's part for the settings panel: opening and stepping back, the About layout,
// battery saving, and the texts the panel shows.
#include <string>

#include "core/data_manager.h"
#include "core/localization.h"
#include "core/prefs_ex.h"
#include "core/text_table.h"
#include "online/ad_manager.h"
#include "platform/core/game_object.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/main/menu/ui_manager.h"
#include "services/system_manager.h"

namespace nimlet {

using platform::GameObject;
namespace ui = platform::ui;

namespace {

// BuildSettingPanel fills the Btn_Language slots from a list of its own, so a code's position here
// must match its position there, or OpenSetting marks the wrong button.
constexpr const char* kLanguageCodes[4] = {"EN", "JP", "TW", "CN"};
// Where the top bar comes down from (canvas y runs down: above the screen).
constexpr float kTopBarFromY = -412;
const glm::vec4 kActiveOutline{0xE1 / 255.0f, 0x21 / 255.0f, 0x3E / 255.0f, 0x7F / 255.0f};


// Gives null both when the handle no longer resolves and when no child has that name, so callers
// need one test for the two cases.
GameObject* Child(const platform::ObjectHandle& h, const char* name) {
  GameObject* o = h.Get();
  platform::Transform* t = o ? o->transform().Find(name) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

// Reads the stored setting instead of taking it as an argument, so a change has to be written
// before this is called.
void ShowBatterySaving(const platform::ObjectHandle& button) {
  const bool on = PrefsEx::GetBool(DataManager::SETTING_BATTERY_SAVING_MODE);
  if (GameObject* b = button.Get())
    if (auto* image = b->GetComponent<ui::Image>()) image->color = {1, 1, 1, on ? 1.0f : 0.3f};
  if (GameObject* t = Child(button, "Text"))
    if (auto* text = t->GetComponent<ui::Text>()) text->text = UIManager::BatterySavingText(CurrentLanguage(), on);
}

}  // namespace

// The login day count is joined to the code with a dot: code "AB12" on day 7 becomes "AB12.7".
// Languages other than JP get the English line.
std::string UIManager::ReferenceCodeLine(const std::string& language, const std::string& code, int loginDays) {
  return TextIn(language == "JP" ? "JP" : "EN", "SETTING_REFERENCE_CODE", {{"code", code + "." + std::to_string(loginDays)}});
}

// An unknown code gives 0, the EN slot, so the result is a valid index into Btn_Language whatever
// the input.
int UIManager::LanguageButtonIndex(const std::string& language) {
  for (int i = 0; i < 4; ++i)
    if (language == kLanguageCodes[i]) return i;
  return 0;
}

std::string UIManager::BatterySavingText(const std::string& language, bool on) {
  return TextIn(language, on ? "SETTING_BATTERY_SAVING_ON" : "SETTING_BATTERY_SAVING_OFF");
}

// False steps back one level and does not simply close: from About it returns to the settings
// layout, and from there a second call hides the panel and shows the main one.
void UIManager::OpenSetting(bool _open) {
  if (!_open) {
    GameObject* about = layoutAbout.Get();
    if (about && about->activeSelf()) {
      SetActive(layoutSetting, true);
      SetActive(layoutAbout, false);
    } else {
      SetActive(mainPanel, true);
      SetActive(SettingPanel, false);
    }
    return;
  }
  if (settingBackdrop.Get()) StartCoroutine(SystemManager::FadeBlack(settingBackdrop, 0.3f, 0.58f, true));
  SetActive(mainPanel, false);
  SetActive(SettingPanel, true);
  SetActive(layoutSetting, true);
  SetActive(layoutAbout, false);
  // The bar rests at y -318 and starts from -412, so it drops 94 canvas units in 0.2 seconds.
  if (GameObject* bar = Child(SettingPanel, "TopBar")) {
    platform::TweenArgs drop;
    drop.y = kTopBarFromY;
    drop.time = 0.2f;
    drop.easeType = "linear";
    drop.isLocal = true;
    platform::Tween::MoveFrom(*bar, drop);
  }
  if (GameObject* contents = Child(SettingPanel, "Contents")) SystemManager::PopUpPanel(*contents, true);

  const std::string language = CurrentLanguage();
  if (GameObject* o = myCodeText.Get())
    if (auto* text = o->GetComponent<ui::Text>())
      text->text = ReferenceCodeLine(language, platform::PrefsStore::GetString(DataManager::MY_CODE),
                                     platform::PrefsStore::GetInt(DataManager::LOGIN_DAYS));
  if (GameObject* b = Btn_Language[LanguageButtonIndex(language)].Get()) {
    if (auto* image = b->GetComponent<ui::Image>()) {
      // The active sprite has its fill colour drawn in, so the tint goes to plain white to leave
      // that colour as it is.
      image->color = glm::vec4(1);
      if (activeBtnLanguage) image->sprite = activeBtnLanguage;
    }
    if (platform::Transform* t = b->transform().Find("Text"))
      if (auto* outline = t->gameObject().GetComponent<ui::Outline>()) outline->effectColor = kActiveOutline;
  }
  ShowBatterySaving(Btn_BatterySaving);
  if (AdManager* ad = AdManager::InstanceIfAny())
    ad->HideBanner();
  else
    HideBanner();
}

// Only swaps the two layouts inside the open panel; the way back is OpenSetting(false), which
// looks at whether layoutAbout is active.
void UIManager::OpenAbout() {
  SetActive(layoutSetting, false);
  SetActive(layoutAbout, true);
  // The legal notice for sales is a Japanese requirement.
  SetActive(btnTrade, CurrentLanguage() == "JP");
}

void UIManager::ChangeBatterySavingMode() {
  const bool on = !PrefsEx::GetBool(DataManager::SETTING_BATTERY_SAVING_MODE);
  // Stored before the button is redrawn, because ShowBatterySaving reads the setting back.
  PrefsEx::SetBool(DataManager::SETTING_BATTERY_SAVING_MODE, on);
  ShowBatterySaving(Btn_BatterySaving);
  SystemManager::ApplyFrameRate(on);
}

// False means the panel was missing or hidden and nothing changed; true means one step back was
// taken, which from About leaves the panel still open.
bool UIManager::BackSettingPanel() {
  GameObject* panel = SettingPanel.Get();
  if (!panel || !panel->activeSelf()) return false;
  OpenSetting(false);
  return true;
}

}  // namespace nimlet
