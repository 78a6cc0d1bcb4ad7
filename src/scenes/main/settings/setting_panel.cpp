// Builds the settings panel and binds its buttons.
#include "scenes/main/settings/setting_panel.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/data_manager.h"
#include "core/localization.h"
#include "core/text_table.h"
#include "online/web_view_manager.h"
#include "platform/core/game_object.h"
#include "platform/services/clipboard.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/ui.h"
#include "scenes/main/menu/ui_manager.h"
#include "services/orders.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/ui_operations.h"
#include "services/volume_changer.h"
#include "services/widgets.h"

namespace nimlet {

using platform::GameObject;
using platform::Transform;
namespace ui = platform::ui;

namespace {

const glm::vec4 kBarColor{0.6f, 0.62f, 0.66f, 1};
const glm::vec4 kLinkColor{0.42f, 0.63f, 0.87f, 1};
const glm::vec4 kCloseColor{0.75f, 0.7f, 0.66f, 1};
const glm::vec4 kInactiveLanguage{0.8f, 0.78f, 0.75f, 1};
const glm::vec4 kLanguageActiveFill{0.96f, 0.55f, 0.62f, 1};
const glm::vec4 kBatteryFill{0.5f, 0.75f, 0.4f, 1};

// The position in this list is the index into UIManager::Btn_Language, and LanguageButtonIndex
// looks codes up in the same order; change both lists together.
constexpr const char* kLanguages[4] = {"EN", "JP", "TW", "CN"};

// Stays silent when there is no SoundManager, so the click handlers can call it without a check.
void PlaySelect() {
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_select);
}

// Returns the text component so that callers can go on to set the font style or the language.
ui::Text& Label(GameObject& o, float size, const std::string& text, glm::vec4 color = kUiInk,
                ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
  ui::Text& t = AddFitLabel(o, size, color, align, 12);
  t.text = text;
  return t;
}

// A pill with a glyph and a label: the panel's buttons.
GameObject& Pill(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size, const char* icon,
                 const std::string& label, glm::vec4 color, std::function<void()> onClick) {
  GameObject& b = CentredBox(name, parent, pos, size);
  // A corner radius of half the height makes the ends full half circles.
  RoundedPanel(b, color, size.y / 2, 4);
  b.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
  // The glyph and label are laid out from the pill's height. For a 220 by 70 pill the glyph is
  // 39.2 wide and centred at -71.5, and textLeft becomes 66.5. The label is then 135.5 wide and
  // centred at 24.25, so it runs from -43.5 to 92, which leaves 18 free at the right end. Without
  // an icon textLeft stays 18 and the label sits in the middle.
  const float glyph = size.y * 0.56f;
  float textLeft = 18;
  if (icon) {
    GameObject& g = CentredBox("Image", &b.transform(), {-size.x / 2 + size.y * 0.55f, 0}, {glyph, glyph});
    // The glyph takes no pointer hits, which leaves the pill's own panel as the target.
    g.AddComponent<ui::Image>(ui::IconSprite(icon, 96)).raycastTarget = false;
    textLeft = size.y * 0.95f;
  }
  // The name "Text" matters: ShowBatterySaving finds the battery button's label by it.
  GameObject& l = CentredBox("Text", &b.transform(), {(textLeft - 18) / 2, 0}, {size.x - textLeft - 18, size.y - 16});
  ui::Text& t = Label(l, size.y * 0.4f, label, glm::vec4(1));
  t.fontStyle = ui::FontStyle::Bold;
  l.AddComponent<ui::Outline>().effectColor = {0.25f, 0.15f, 0.1f, 0.6f};
  return b;
}

// A round button with only a glyph.
GameObject& RoundButton(const std::string& name, Transform* parent, glm::vec2 pos, const char* icon, glm::vec4 color,
                        std::function<void()> onClick) {
  GameObject& b = CentredBox(name, parent, pos, {76, 76});
  // Radius 38 is half of the 76 box, so the panel comes out as a circle.
  RoundedPanel(b, color, 38, 4);
  b.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
  GameObject& g = CentredBox("Image", &b.transform(), {0, 0}, {44, 44});
  g.AddComponent<ui::Image>(ui::IconSprite(icon, 96)).raycastTarget = false;
  return b;
}

// A volume slider (0 .. 10) with its glyph and name, tied to the setting by VolumeChanger.
GameObject& VolumeRow(const std::string& name, Transform* parent, float y, const char* icon, const std::string& label,
                      bool isBGM) {
  GameObject& g = CentredBox(name + "Icon", parent, {-440, y}, {44, 44});
  g.AddComponent<ui::Image>(ui::IconSprite(icon, 96), kUiInk).raycastTarget = false;
  // The three parts of a row stand side by side: the icon ends at x -418, the label runs from -405
  // to -195, and the track from -150 to 490.
  Label(CentredBox(name + "Label", parent, {-300, y}, {210, 50}), 26, label, kUiInk, ui::TextAnchor::MiddleLeft)
      .fontStyle = ui::FontStyle::Bold;

  GameObject& track = CentredBox(name, parent, {170, y}, {640, 26});
  RoundedPanel(track, glm::vec4(0.88f, 0.82f, 0.74f, 1), 13);
  // Fill and handle each get a stretched area as large as the track to move in; the slider is
  // handed both rects below. None of these parts takes pointer hits, so the track itself receives
  // the press.
  GameObject& fillArea = ui::CreateUiObject("fillArea", &track.transform());
  RectOf(fillArea).Stretch();
  GameObject& fill = ui::CreateUiObject("fill", &fillArea.transform());
  RectOf(fill).sizeDelta = {0, 0};
  RoundedPanel(fill, glm::vec4(0.96f, 0.55f, 0.38f, 1), 13).raycastTarget = false;
  GameObject& handleArea = ui::CreateUiObject("handleArea", &track.transform());
  RectOf(handleArea).Stretch();
  GameObject& handle = ui::CreateUiObject("handle", &handleArea.transform());
  RectOf(handle).sizeDelta = {48, 48};
  RoundedPanel(handle, glm::vec4(1), 24, 4, glm::vec4(0.96f, 0.55f, 0.38f, 1)).raycastTarget = false;

  auto& slider = track.AddComponent<ui::Slider>();
  slider.fillRect = RectOf(fill);
  slider.handleRect = RectOf(handle);
  auto& changer = track.AddComponent<VolumeChanger>();
  // The same flag picks the stored value read below, so the slider starts from the setting that
  // its changer is tied to.
  changer.isBGM = isBGM;
  // The range before the value (VolumeChanger sets it too, but only once the panel is
  // first shown): the default 10 when nothing is stored yet.
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  // Set without notifying, so that building the row is not taken for a change made by the player.
  slider.SetValueWithoutNotify(static_cast<float>(isBGM ? SoundManager::BgmSetting() : SoundManager::SeSetting()));
  return track;
}

// Returns the music and the effect sliders.
std::pair<platform::ObjectHandle, platform::ObjectHandle> BuildSettingLayout(GameObject& layout, UIManager& u) {
  // The click handlers keep this Ref and test it when they run, so a click after the manager is
  // gone does nothing.
  platform::Ref<UIManager> ur = &u;
  Transform* l = &layout.transform();

  // The reference code the player quotes to support; copied, not retyped.
  GameObject& codeBox = CentredBox("myCodeBox", l, {-110, -205}, {760, 70});
  RoundedPanel(codeBox, glm::vec4(1, 1, 1, 0.9f), 18, 2, kPaperBorder).raycastTarget = false;
  GameObject& code = CentredBox("myCodeText", &codeBox.transform(), {0, 0}, {730, 60});
  // Left empty here: OpenSetting writes the line on each opening, so the day count is current.
  Label(code, 26, "", kUiInk, ui::TextAnchor::MiddleLeft);
  u.myCodeText = code;
  Pill("Btn_CopyMyCode", l, {410, -205}, {220, 70}, "e14d", GameText("SETTING_COPY"), kLinkColor,
       [] {
         PlaySelect();
         // Copies the bare stored code, without the dot and day count that ReferenceCodeLine adds
         // to the text on screen.
         platform::Clipboard::SetText(platform::PrefsStore::GetString(DataManager::MY_CODE));
       });

  // Languages: each name in its own face.
  Label(CentredBox("languageLabel", l, {-410, -105}, {200, 56}), 26, GameText("SETTING_LANGUAGE"), kUiInk,
        ui::TextAnchor::MiddleLeft)
      .fontStyle = ui::FontStyle::Bold;
  // Made once and kept on the manager; OpenSetting puts it on the button of the current language.
  // Its radius 35 is half the buttons' height of 70.
  u.activeBtnLanguage = ui::PanelSprite({35, 4, kLanguageActiveFill, glm::vec4(1), 2});
  for (int i = 0; i < 4; ++i) {
    const std::string codeName = kLanguages[i];
    // Centres fall at -175, 25, 225 and 425; with a width of 184 that leaves 16 between
    // neighbours. The child named "Text" below is looked up by OpenSetting to colour its outline.
    GameObject& b = CentredBox(std::string("Btn_Language_") + codeName, l, {-175 + i * 200.0f, -105}, {184, 70});
    RoundedPanel(b, kInactiveLanguage, 35, 4);
    // The code is captured by value, since the loop's string is gone long before a click comes.
    b.AddComponent<ui::Button>().onClick.AddListener([codeName] {
      if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_duck[2]);
      if (SystemManager* s = SystemManager::Instance()) s->ChangeLanguage(codeName);
    });
    GameObject& t = CentredBox("Text", &b.transform(), {0, 0}, {164, 56});
    ui::Text& text = Label(t, 28, LanguageName(kLanguages[i]), glm::vec4(1));
    text.fontStyle = ui::FontStyle::Bold;
    // Tied to the button's own language and not the current one, so that each name keeps its face
    // whichever language the game runs in.
    text.language = codeName;
    t.AddComponent<ui::Outline>().effectColor = {0.3f, 0.25f, 0.2f, 0.5f};
    u.Btn_Language[i] = b;
  }

  // The label is empty because ShowBatterySaving writes the on or off text when the panel opens
  // and after each change.
  GameObject& battery = Pill("Btn_BatterySaving", l, {-80, -5}, {560, 72}, "e1a5", "", kBatteryFill, [ur] {
    PlaySelect();
    if (UIManager* x = ur.Get()) x->ChangeBatterySavingMode();
  });
  // Tinted white: the sprite carries the colour, the alpha says on or off.
  battery.GetComponent<ui::Image>()->sprite = ui::PanelSprite({36, 4, kBatteryFill, glm::vec4(1), 2});
  u.Btn_BatterySaving = battery;

  GameObject& bgm = VolumeRow("Slider_BGM", l, 105, "music_note", GameText("SETTING_MUSIC"), true);
  GameObject& se = VolumeRow("Slider_SE", l, 195, "volume_up", GameText("SETTING_SOUNDS"), false);
  // Handles and not references, because the SetVolume operation keeps them and has to notice when
  // a slider is gone.
  return {bgm.handle(), se.handle()};
}

void BuildAboutLayout(GameObject& layout, UIManager& u) {
  Transform* l = &layout.transform();
  // Turns a WebViewManager method into a click handler. The manager is looked up at the click and
  // not here, so it need not exist while the panel is being built.
  auto web = [](void (WebViewManager::*op)()) {
    return [op] {
      PlaySelect();
      if (WebViewManager* m = WebViewManager::Instance()) (m->*op)();
    };
  };
  // Rows stand 95 apart, from -195 to 185, which leaves 21 between pills 74 high. The order of the
  // calls below is not the order on screen; the y values decide that.
  const glm::vec2 size{600, 74};
  Pill("Btn_Help", l, {0, -195}, size, "help", GameText("SETTING_HELP"), kLinkColor,
       web(&WebViewManager::OpenHelp));
  Pill("Btn_Credit", l, {0, -100}, size, "star", GameText("SETTING_CREDITS"), kLinkColor,
       web(&WebViewManager::OpenCredit));
  u.btnPrivacyPolicy = Pill("btnPrivacyPolicy", l, {0, -5}, size, "lock",
                            GameText("SETTING_PRIVACY_POLICY"), kLinkColor,
                            web(&WebViewManager::OpenPrivacyPolicy));
  // Last: it shows in Japanese only, and leaves no gap between the others.
  u.btnTrade = Pill("btnTrade", l, {0, 185}, size, "e873", GameText("SETTING_TRADE_NOTICE"), kLinkColor,
                    web(&WebViewManager::OpenTrade));
  Pill("Btn_MakerSite", l, {0, 90}, size, "home", GameText("SETTING_OFFICIAL_SITE"),
       kLinkColor, web(&WebViewManager::OpenMakerSite));
}

// Follows the convention of the operations below: an empty string means success, any other text is
// the reason for refusing.
std::string NoArguments(const std::vector<std::string>& args) { return args.empty() ? "" : "takes no arguments"; }

// The operations take the same paths as the buttons, but check their arguments first and return a
// reason instead of acting on bad ones. They hold Refs and handles, resolved anew at each call.
void RegisterOperations(GameObject& owner, UIManager& u, platform::ObjectHandle bgm, platform::ObjectHandle se) {
  platform::Ref<UIManager> ur = &u;
  AddUiOperation(owner, "OpenSetting", [ur](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1) return "wants 1 (open) or 0 (step back)";
    const std::string& a = args[0];
    if (a != "1" && a != "0" && a != "true" && a != "false") return "wants 1 or 0, not " + a;
    // Zero steps back a single level, so with About open a script needs two calls to close the
    // panel.
    if (UIManager* x = ur.Get()) x->OpenSetting(a == "1" || a == "true");
    return "";
  });
  AddUiOperation(owner, "OpenAbout", [ur](const std::vector<std::string>& args) {
    if (std::string why = NoArguments(args); !why.empty()) return why;
    if (UIManager* x = ur.Get()) x->OpenAbout();
    return std::string();
  });
  AddUiOperation(owner, "ChangeBatterySavingMode", [ur](const std::vector<std::string>& args) {
    if (std::string why = NoArguments(args); !why.empty()) return why;
    if (UIManager* x = ur.Get()) x->ChangeBatterySavingMode();
    return std::string();
  });
  AddUiOperation(owner, "ChangeLanguage", [](const std::vector<std::string>& args) -> std::string {
    // The match is exact, so "jp" is refused. Codes are checked here because LanguageButtonIndex
    // would quietly treat an unknown one as EN.
    if (args.size() != 1 || !(args[0] == "EN" || args[0] == "JP" || args[0] == "TW" || args[0] == "CN"))
      return "wants EN, JP, TW or CN";
    if (SystemManager* s = SystemManager::Instance()) s->ChangeLanguage(args[0]);
    return "";
  });
  AddUiOperation(owner, "SetVolume", [bgm, se](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 2 || (args[0] != "bgm" && args[0] != "se")) return "wants bgm|se and a value 0 .. 10";
    char* end = nullptr;
    const float v = std::strtof(args[1].c_str(), &end);
    // The whole argument must be a number: "5x" stops before the end and is refused. An empty
    // string needs its own test, because strtof then leaves end on the terminator, just as after a
    // good number. The range is written as a negated "inside" test so that "nan", which strtof
    // accepts, fails too.
    if (args[1].empty() || *end != '\0' || !(v >= 0 && v <= 10)) return "wants a value 0 .. 10, not " + args[1];
    GameObject* o = (args[0] == "bgm" ? bgm : se).Get();
    auto* slider = o ? o->GetComponent<ui::Slider>() : nullptr;
    if (!slider) return "no slider";
    // The notifying call, unlike the one used when the row was built, so a scripted change is
    // passed on to the slider's listeners.
    slider->SetValue(v);
    return "";
  });
  AddUiOperation(owner, "CopyMyCode", [](const std::vector<std::string>& args) {
    if (std::string why = NoArguments(args); !why.empty()) return why;
    platform::Clipboard::SetText(platform::PrefsStore::GetString(DataManager::MY_CODE));
    return std::string();
  });
  const std::pair<const char*, void (WebViewManager::*)()> links[] = {
      {"OpenHelp", &WebViewManager::OpenHelp},
      {"OpenCredit", &WebViewManager::OpenCredit},
      {"OpenPrivacyPolicy", &WebViewManager::OpenPrivacyPolicy},
      {"OpenTrade", &WebViewManager::OpenTrade},
  };
  // The method pointer is copied into each closure, because the table is local and ends with this
  // function.
  for (const auto& [name, op] : links)
    AddUiOperation(owner, name, [op](const std::vector<std::string>& args) {
      if (std::string why = NoArguments(args); !why.empty()) return why;
      if (WebViewManager* m = WebViewManager::Instance()) (m->*op)();
      return std::string();
    });
}

}  // namespace

// Builds everything once and leaves it hidden. OpenSetting later finds "TopBar" and "Contents" by
// name and reaches the rest through the handles stored on the manager, so a renamed part loses its
// opening effect without any error.
void BuildSettingPanel(Transform& canvas, UIManager& u) {
  platform::Ref<UIManager> ur = &u;
  GameObject& panel = ui::CreateUiObject("SettingPanel", &canvas);
  RectOf(panel).Stretch();
  u.SettingPanel = panel;
  GameObject& backdrop = ui::CreateUiObject("settingBackdrop", &panel.transform());
  RectOf(backdrop).Stretch();
  // Alpha 0.58 is the same value that OpenSetting passes to FadeBlack; change the two together.
  u.settingBackdrop = backdrop.AddComponent<ui::Image>(nullptr, glm::vec4(0, 0, 0, 0.58f));
  Transform* p = &panel.transform();

  GameObject& bar = CentredBox("TopBar", p, {0, -318}, {1200, 92});
  RoundedPanel(bar, kBarColor, 30, 4);
  ui::Text& title = Label(CentredBox("Title", &bar.transform(), {0, 0}, {600, 70}), 40,
                          GameText("MENU_SETTINGS"), glm::vec4(1));
  title.fontStyle = ui::FontStyle::Bold;
  title.gameObject().AddComponent<ui::Outline>().effectColor = {0.25f, 0.2f, 0.2f, 0.6f};
  // Also serves as the way back from About, since OpenSetting(false) goes one level at a time.
  RoundButton("Btn_CloseSetting", &bar.transform(), {-548, 0}, "arrow_back", kCloseColor, [ur] {
    if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_cancel);
    if (UIManager* x = ur.Get()) x->OpenSetting(false);
  });
  Pill("Btn_About", &bar.transform(), {470, 0}, {220, 70}, "info", GameText("SETTING_ABOUT"),
       kLinkColor, [ur] {
         PlaySelect();
         if (UIManager* x = ur.Get()) x->OpenAbout();
       });

  // The box runs from y -227 to 343 and the bar above ends at -272, so 45 units stay free between
  // them.
  GameObject& contents = CentredBox("Contents", p, {0, 58}, {1100, 570});
  RoundedPanel(contents, kPaper, 26, 5, kPaperBorder);
  GameObject& setting = ui::CreateUiObject("layoutSetting", &contents.transform());
  RectOf(setting).Stretch();
  GameObject& about = ui::CreateUiObject("layoutAbout", &contents.transform());
  RectOf(about).Stretch();
  u.layoutSetting = setting;
  u.layoutAbout = about;
  // Has to come before RegisterOperations, which needs the two slider handles for SetVolume.
  auto [bgm, se] = BuildSettingLayout(setting, u);
  BuildAboutLayout(about, u);
  // OpenSetting(false) decides by this layout's active flag, so it must start out hidden.
  about.SetActive(false);

  SystemManager::AddBackHandler("Main", panel, BackOrder::SettingsPanel, [ur] {
    UIManager* x = ur.Get();
    // Reports false when the manager is gone or the panel is not showing, so a back press counts
    // as handled only if a step was really taken.
    return x && x->BackSettingPanel();
  });
  RegisterOperations(panel, u, bgm, se);
  // Hidden last, after the handles, handlers and operations are in place; the panel first shows
  // through OpenSetting(true).
  panel.SetActive(false);
}

}  // namespace nimlet
