// The title scene: its start-up, the start button's rule, the language panel and the
// scene's objects.
#include "scenes/title/title_script.h"

#include "core/csv_manager.h"
#include "core/data_manager.h"
#include "core/localization.h"
#include "core/text_table.h"
#include "online/web_image_texture.h"
#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "scenes/title/version_manager.h"
#include "services/orders.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/title_widgets.h"

namespace nimlet {

using platform::GameObject;
using namespace platform::ui;

std::string TitleScript::NextSceneFor(int tutorialStage) { return tutorialStage <= 0 ? "Room" : "Main"; }

void TitleScript::Start() {
  if (SoundManager* sound = SoundManager::InstanceIfAny()) sound->PlayBGM(SoundManager::BGM_title);
  if (ColorCover) StartCoroutine(SystemManager::FadeImage(ColorCover, 1.5f, 0, false));
  if (GameObject* logoObject = logo.Get()) {
    platform::TweenArgs drop;
    drop.y = logoObject->transform().localPosition().y - 600;  // canvas y runs down: 600 above
    drop.time = 2;
    drop.delay = 0.5f;
    drop.easeType = "easeOutBounce";
    drop.isLocal = true;
    platform::Tween::MoveFrom(*logoObject, drop);
  }
  if (CSVManager* csv = CSVManager::Instance()) csv->StartCoroutine(csv->GetTime());
  // The back key closes the language panel before it asks about quitting.
  platform::Ref<TitleScript> self(this);
  SystemManager::AddBackHandler("Title", gameObject(), BackOrder::LanguagePanel, [self] {
    TitleScript* t = self.Get();
    GameObject* panel = t ? t->languagePanel.Get() : nullptr;
    if (!panel || !panel->activeSelf()) return false;
    t->OpenLanguagePanel(false);
    return true;
  });
}

void TitleScript::TransitNextScean() {
  if (SoundManager* sound = SoundManager::InstanceIfAny()) sound->PlaySE(SoundManager::SE_duck[2]);
  std::string next = NextSceneFor(TutorialStage());
  if (next == "Main")
    if (DataManager* data = DataManager::Instance(); data && data->latestNimletGeneration > 1) data->GetAchievement(4);
  if (SystemManager* system = SystemManager::Instance()) system->ChangeScean(next);
}

void TitleScript::OpenLanguagePanel(bool isOpen) {
  if (GameObject* panel = languagePanel.Get()) SystemManager::PopUpPanel(*panel, isOpen);
}

// ---- scene objects ----

namespace {

// The smart banner takes a strip across the top of the title: 64 canvas units high on
// a window of 375 pixels or more, 80 on one of 300. What sits at the top starts below
// it, always: the banner comes up a moment after the scene (or never), and a button
// jumping away under a finger is worse than a gap.
constexpr float kBannerStripBottom = 80;
// Room between the strip and what comes below it.
constexpr float kBelowBannerGap = 8;

constexpr glm::vec2 kLanguageButtonSize{230, 70};
// Centre of the top-right language button, from the top right corner.
constexpr glm::vec2 kLanguageButtonAt{-140, kBannerStripBottom + kBelowBannerGap + kLanguageButtonSize.y / 2};

GameObject& BuildLogo(platform::Transform& parent) {
  GameObject& logo = CreateUiObject("logo", &parent);
  auto& rect = *logo.GetComponent<RectTransform>();
  rect.SetAnchors({0.5f, 0}, {0.5f, 0});
  rect.sizeDelta = {760, 250};
  // Low enough for the letters to clear the banner strip, high enough for the ribbon to
  // clear the nimlet's ears as it bobs.
  rect.SetAnchoredPosition({0, 166});
  // Each letter its own colour, like a toy block logo.
  Text& name = MakeLabel("logoText", logo.transform(), {0.5f, 0.5f}, {0, -26}, {760, 170},
                         "<color=#FF8A3D>N</color><color=#FFC233>i</color><color=#6CCB5F>m</color>"
                         "<color=#4FB3F0>l</color><color=#B07CF0>e</color><color=#FF6F91>t</color>",
                         150, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
  name.fontStyle = FontStyle::Bold;
  name.bestFit = false;
  name.horizontalOverflow = HorizontalWrapMode::Overflow;
  auto& outline = name.gameObject().AddComponent<Outline>();
  outline.effectColor = {1, 1, 1, 1};
  outline.effectDistance = {5, 5};
  outline.useGraphicAlpha = true;
  Image& ribbon = MakePanel("logoRibbon", logo.transform(), {0.5f, 1}, {0, -34}, {520, 60},
                            {0.55f, 0.36f, 0.2f, 0.92f}, 30, 4, {1, 1, 1, 1});
  Text& subtitle = MakeLabel("logoSubtitle", ribbon.transform(), {0.5f, 0.5f}, {0, -1}, {490, 48},
                             GameText("TITLE_RAISE_YOUR_LITTLE_NIMLET"),
                             30, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
  subtitle.fontStyle = FontStyle::Bold;
  return logo;
}

void BuildLanguagePanel(GameObject& canvas, TitleScript& title) {
  auto ref = platform::Ref<TitleScript>(title);
  GameObject& shade = CreateUiObject("languagePanel", &canvas.transform());
  shade.GetComponent<RectTransform>()->Stretch();
  shade.AddComponent<Image>(nullptr, glm::vec4(0, 0, 0, 0.45f));
  Image& panel = MakePanel("languagePanelBody", shade.transform(), {0.5f, 0.5f}, {0, 0}, {560, 560},
                           {1, 0.98f, 0.93f, 1}, 34, 6, {0.36f, 0.62f, 0.93f, 1});
  Text& heading = MakeLabel("languageHeading", panel.transform(), {0.5f, 0}, {0, 50}, {500, 56},
                            GameText("TITLE_CHOOSE_A_LANGUAGE"), 36,
                            {0.3f, 0.25f, 0.2f, 1}, TextAnchor::MiddleCenter);
  heading.fontStyle = FontStyle::Bold;
  struct Choice {
    const char* code;
    const char* label;
  };
  const Choice choices[] = {{"JP", LanguageName("JP")}, {"EN", LanguageName("EN")}, {"TW", LanguageName("TW")},
                            {"CN", LanguageName("CN")}};
  float y = 130;
  for (const Choice& c : choices) {
    GameButtonStyle style;
    style.size = {400, 76};
    style.fill = CurrentLanguage() == c.code ? glm::vec4(0.98f, 0.62f, 0.24f, 1) : glm::vec4(0.36f, 0.62f, 0.93f, 1);
    style.icon = CurrentLanguage() == c.code ? "check_circle" : "language";
    style.fontSize = 32;
    std::string code = c.code;
    // Each language's name in its own face.
    MakeGameButton(std::string("Btn_Lang_") + c.code, panel.transform(), {0.5f, 0}, {0, y},
                                    {c.label, c.label, c.label, c.label}, style, [ref, code] {
                                      if (SoundManager* sound = SoundManager::InstanceIfAny())
                                        sound->PlaySE(SoundManager::SE_duck[2]);
                                      if (TitleScript* t = ref.Get()) t->OpenLanguagePanel(false);
                                      if (SystemManager* system = SystemManager::Instance()) system->ChangeLanguage(code);
                                    }, code);
    y += 90;
  }
  GameButtonStyle close;
  close.size = {76, 76};
  close.fill = {0.9f, 0.4f, 0.4f, 1};
  close.icon = "close";
  MakeGameButton("Btn_LanguageClose", panel.transform(), {1, 0}, {-20, 20}, {"", "", "", ""}, close, [ref] {
    if (TitleScript* t = ref.Get()) t->OpenLanguagePanel(false);
  });
  shade.SetActive(false);
  title.languagePanel = shade;
}

}  // namespace

void BuildTitleScene(GameObject& canvas) {
  BuildRoomBackdrop({1, 0.84f, 0.62f, 1}, false);
  platform::Transform& root = canvas.transform();
  GameObject& scriptObject = CreateUiObject("TitleScript", &root);
  scriptObject.GetComponent<RectTransform>()->Stretch();
  auto& title = scriptObject.AddComponent<TitleScript>();
  auto ref = platform::Ref<TitleScript>(title);

  title.logo = BuildLogo(scriptObject.transform());

  GameButtonStyle start;
  start.size = {340, 104};
  start.fontSize = 44;
  start.icon = "play_arrow";
  MakeGameButton("Btn_Start", scriptObject.transform(), {0.5f, 1}, {0, -190},
                 TextAll("PLAY_START"), start, [ref] {
                   if (TitleScript* t = ref.Get()) t->TransitNextScean();
                 });
  GameButtonStyle language;
  language.size = kLanguageButtonSize;
  language.fill = {0.36f, 0.62f, 0.93f, 1};
  language.icon = "language";
  language.fontSize = 28;
  MakeGameButton("Btn_Language", scriptObject.transform(), {1, 0}, kLanguageButtonAt,
                 TextAll("TITLE_LANGUAGE"), language, [ref] {
                   if (TitleScript* t = ref.Get()) t->OpenLanguagePanel(true);
                 });

  // Version label and the (normally hidden) update button.
  auto& version = scriptObject.AddComponent<VersionManager>();
  Text& versionLabel = MakeLabel("versionText", scriptObject.transform(), {1, 1}, {-110, -26}, {200, 36}, "", 24,
                                 {0.4f, 0.3f, 0.22f, 1}, TextAnchor::MiddleRight);
  version.versionText = versionLabel;
  GameButtonStyle update;
  update.size = {230, 70};
  update.fill = {0.3f, 0.75f, 0.4f, 1};
  update.icon = "refresh";
  update.fontSize = 26;
  Button& updateButton = MakeGameButton("btnUpdate", scriptObject.transform(), {0, 1}, {140, -56},
                                        TextAll("TITLE_UPDATE"), update,
                                        [ref = platform::Ref<VersionManager>(version)] {
                                          if (VersionManager* v = ref.Get()) v->OpenStorePage();
                                        });
  version.btnUpdate = updateButton.gameObject();
  updateButton.gameObject().SetActive(false);

  // The news banner of the content server, bottom right over the version label (the
  // update button takes the bottom left); invisible until its picture
  // is in, and a tap asks before opening its page.
  GameObject& banner = CreateUiObject("TitleNewsBanner", &scriptObject.transform());
  auto& bannerRect = *banner.GetComponent<RectTransform>();
  bannerRect.SetAnchors({1, 1}, {1, 1});
  bannerRect.pivot = {1, 1};
  bannerRect.sizeDelta = {360, 120};
  bannerRect.SetAnchoredPosition({-24, -56});
  banner.AddComponent<RawImage>();
  auto& news = banner.AddComponent<WebImageTexture_RawImage>();
  banner.AddComponent<Button>().onClick.AddListener([ref = platform::Ref<WebImageTexture_RawImage>(news)] {
    if (WebImageTexture_RawImage* n = ref.Get()) n->MoveURL();
  });

  BuildLanguagePanel(canvas, title);

  // The colour cover the title fades in from, over everything but the scene cover.
  GameObject& coverCanvas = CreateCanvas("ColorCoverCanvas", CanvasOrder::TitleCover);
  GameObject& cover = CreateUiObject("ColorCover", &coverCanvas.transform());
  cover.GetComponent<RectTransform>()->Stretch();
  auto& coverImage = cover.AddComponent<Image>(nullptr, glm::vec4(1, 0.96f, 0.9f, 1));
  coverImage.raycastTarget = false;
  title.ColorCover = coverImage;
}

}  // namespace nimlet
