// The objects of the "Login" scene: header, calendar strip, reward panel, buttons, the
// dialogue box, and the sparkle shown when the reward is handed over.
#include "scenes/login/login_scene.h"

#include "core/data_manager.h"
#include "core/localization.h"
#include "core/login_bonus.h"
#include "core/text_table.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/tween/tween.h"
#include "scenes/login/login_script.h"
#include "services/orders.h"
#include "services/scene_common.h"
#include "services/title_widgets.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Tween;
using platform::TweenArgs;
using namespace platform::ui;

namespace {

// The login story's commands: they act on this scene's LoginScript, so the scene adds
// them beside the dialogue box's own.
class LoginStoryCommands : public platform::Component {
 public:
  // Both commands look LoginScript up when they are called, not when they are registered, so a
  // command that runs while no LoginScript exists simply does nothing.
  void Awake() override {
    // Pops the reward panel in with its sounds and sparkle and grants today's bonus.
    RegisterMethod("DisplayGetPanel", [] {
      if (LoginScript* login = LoginScript::InstanceIfAny()) login->DisplayGetPanel();
    });
    // Ends the login talk: shows BtnOK and the two bobbing arrows.
    RegisterMethod("FinishLoginTalk", [] {
      if (LoginScript* login = LoginScript::InstanceIfAny()) login->FinishLoginTalk();
    });
  }
};

// A burst of stars from the middle of its parent; removes itself when done.
class TwinkleBurst : public platform::Component {
 public:
  // Read once, in OnEnable, so a different number has to be set before the object becomes active.
  int count = 14;
  // The whole burst is set off by activation. DisplayGetPanel copies the inactive template and
  // activates the copy, so each copy plays one burst and then removes itself, leaving the template
  // for the next time.
  void OnEnable() override {
    for (int i = 0; i < count; ++i) {
      GameObject& star = CreateUiObject("twinkleStar", &transform());
      auto& rect = *star.GetComponent<RectTransform>();
      float size = platform::Random::Range(26.0f, 52.0f);
      rect.sizeDelta = {size, size};
      auto& image = star.AddComponent<Image>(IconSprite("star", 64), glm::vec4(1, 0.88f, 0.3f, 1));
      image.raycastTarget = false;
      // Each star gets its own slice of the circle plus a random shift of up to 0.6 of a slice, so
      // the ring looks uneven but neighbours never swap places. With 14 stars a slice is about
      // 25.7 degrees, so star 3 flies off somewhere between 77 and 93 degrees.
      float angle = 6.2831853f * (static_cast<float>(i) + platform::Random::Range(0.0f, 0.6f)) / count;
      float reach = platform::Random::Range(160.0f, 300.0f);
      TweenArgs fly;
      fly.x = std::cos(angle) * reach;
      fly.y = std::sin(angle) * reach;
      fly.time = 0.9f;
      fly.isLocal = true;
      fly.easeType = "easeOutCubic";
      Tween::MoveTo(star, fly);
      // The fade callback runs on later frames, so it holds a Ref and checks it instead of keeping
      // a plain pointer to the image. The alias is declared at the end of the class, which works
      // because member bodies see the complete class.
      Ref fade(&image);
      TweenArgs fadeArgs;
      // The fade lasts 0.2 s longer than the flight, so the stars dim out at rest. The 1.3 s
      // before the burst is destroyed must stay longer than this, or the stars would vanish half
      // faded.
      fadeArgs.time = 1.1f;
      fadeArgs.easeType = "easeInQuad";
      Tween::ValueTo(star, 1.0f, 0.0f, fadeArgs, [fade](float a) {
        if (Image* img = fade.Get()) img->color.a = a;
      });
    }
    GameObject::Destroy(gameObject(), 1.3);
  }
  using Ref = platform::Ref<Image>;
};

// The red and blue cards share this frame and differ only in fill, so LoginScript can swap one
// sprite for the other without the card changing shape.
SpritePtr Card(glm::vec4 fill) {
  PanelStyle style;
  style.radius = 20;
  style.borderWidth = 5;
  style.borderColor = {1, 1, 1, 1};
  style.fill = fill;
  return PanelSprite(style);
}

GameButtonStyle OkStyle() {
  GameButtonStyle style;
  style.size = {220, 84};
  style.fill = {0.3f, 0.75f, 0.4f, 1};
  style.icon = "home";
  return style;
}

}  // namespace

// Builds the scene from back to front and hands each object to a LoginScript field.
// LoginScript::Start fills the labels, calendar and reward panel through those fields, so they
// must all be set before it runs. A field left empty is mostly skipped there without any message.
void BuildLoginScene(GameObject& canvas) {
  BuildRoomBackdrop({1, 0.97f, 0.9f, 1}, true);
  platform::Transform& root = canvas.transform();

  GameObject& scriptObject = CreateUiObject("LoginScript", &root);
  scriptObject.GetComponent<RectTransform>()->Stretch();
  auto& login = scriptObject.AddComponent<LoginScript>();
  // The sprites have to be set first: the coin icon, the reward card and the reward picture below
  // copy them from these fields, and CreateCard takes them from here later.
  login.redCard = Card({0.95f, 0.38f, 0.45f, 1});
  login.blueCard = Card({0.36f, 0.62f, 0.93f, 1});
  login.itemImage_Coin = EmojiSprite("🪙", 96);
  login.itemImage_CoinBox = EmojiSprite("💰", 96);
  login.itemImage_Drink = EmojiSprite("🧃", 96);

  // Header: title ribbon, day counter and coins.
  Image& ribbon = MakePanel("LoginTitleRibbon", scriptObject.transform(), {0.5f, 0}, {0, 58}, {520, 76},
                            {0.98f, 0.62f, 0.24f, 1}, 38, 5, {1, 1, 1, 1});
  Text& title = MakeLabel("LoginTitleText", ribbon.transform(), {0.5f, 0.5f}, {0, -2}, {480, 60},
                          GameText("LOGIN_DAILY_BONUS"), 38,
                          {1, 1, 1, 1}, TextAnchor::MiddleCenter);
  title.fontStyle = FontStyle::Bold;
  title.gameObject().AddComponent<Outline>().effectColor = {0.6f, 0.3f, 0, 0.5f};

  Image& dayPill = MakePanel("DaysPill", scriptObject.transform(), {0, 0}, {150, 58}, {230, 60},
                             {1, 1, 1, 0.92f}, 30, 4, {0.98f, 0.62f, 0.24f, 1});
  // Left empty here; LoginScript::Start writes today's label into it.
  login.daysText = MakeLabel("daysText", dayPill.transform(), {0.5f, 0.5f}, {0, -1}, {200, 48}, "", 30,
                             {0.45f, 0.28f, 0.12f, 1}, TextAnchor::MiddleCenter);
  Image& coinPill = MakePanel("CoinPill", scriptObject.transform(), {1, 0}, {-160, 58}, {250, 60},
                              {1, 1, 1, 0.92f}, 30, 4, {0.98f, 0.75f, 0.2f, 1});
  GameObject& coinIcon = CreateUiObject("coinIcon", &coinPill.transform());
  auto& coinIconRect = *coinIcon.GetComponent<RectTransform>();
  coinIconRect.SetAnchors({0, 0.5f}, {0, 0.5f});
  coinIconRect.sizeDelta = {44, 44};
  coinIconRect.SetAnchoredPosition({34, 0});
  coinIcon.AddComponent<Image>(login.itemImage_Coin).raycastTarget = false;
  // Shifted 22 to the right to clear the icon. In the 250 wide pill the icon covers 12 to 56 from
  // the left edge, and this label covers 62 to 232.
  login.coinText = MakeLabel("coinText", coinPill.transform(), {0.5f, 0.5f}, {22, -1}, {170, 48}, "", 30,
                             {0.45f, 0.28f, 0.12f, 1}, TextAnchor::MiddleCenter);

  // Calendar strip: a masked viewport with the cards' content box inside.
  GameObject& viewport = CreateUiObject("CalendarView", &scriptObject.transform());
  auto& viewRect = *viewport.GetComponent<RectTransform>();
  // Anchored to both sides with a width delta of 0, so the strip's window is as wide as its
  // parent. It is 230 high and centred at 245, which puts it between 130 and 360 from the top.
  viewRect.SetAnchors({0, 0}, {1, 0});
  viewRect.sizeDelta = {0, 230};
  viewRect.SetAnchoredPosition({0, 245});
  viewport.AddComponent<Image>(nullptr, glm::vec4(1, 1, 1, 0.35f));  // takes the drags
  viewport.AddComponent<RectMask>();
  GameObject& content = CreateUiObject("contentBox", &viewport.transform());
  auto& contentRect = *content.GetComponent<RectTransform>();
  // 150 and 16 must equal kCardWidth and kCardGap in login_script.cpp and the defaults of
  // ScrollRectTransformController. If one changes alone, the cards no longer fit the width and the
  // limits worked out for the strip.
  contentRect.sizeDelta = {LoginStripWidth(LoginScript::kCards, 150, 16), 200};
  content.AddComponent<ScrollRectTransformController>();
  login.contentBox = content;
  auto& scroll = viewport.AddComponent<ScrollRect>();
  scroll.content = platform::Ref<RectTransform>(&contentRect);
  scroll.vertical = false;
  // The scroll view sets no limits of its own here; ScrollRectTransformController::LateUpdate
  // keeps the strip within its ends.
  scroll.movementType = MovementType::Unrestricted;

  // Makes an arrow level with the middle of the strip. It ignores touches so that drags starting
  // on it still reach the strip, and it stays hidden until FinishLoginTalk shows it.
  auto arrow = [&](const std::string& name, const char* icon, float x, glm::vec2 anchor) {
    GameObject& a = CreateUiObject(name, &scriptObject.transform());
    auto& r = *a.GetComponent<RectTransform>();
    r.SetAnchors(anchor, anchor);
    r.sizeDelta = {64, 64};
    r.SetAnchoredPosition({x, 245});
    a.AddComponent<Image>(IconSprite(icon, 96), glm::vec4(0.98f, 0.55f, 0.2f, 1)).raycastTarget = false;
    a.SetActive(false);
    return platform::ObjectHandle(a);
  };
  login.leftArrow = arrow("leftArrow", "chevron_left", 36, {0, 0});
  login.rightArrow = arrow("rightArrow", "chevron_right", -36, {1, 0});

  // The dialogue box.
  TextManager::CreateNovelPanel(scriptObject.transform()).gameObject().AddComponent<LoginStoryCommands>();

  // Reward panel and BtnOK on a canvas above the dialogue, so they take taps while it talks.
  GameObject& top = CreateCanvas("LoginPanelCanvas", CanvasOrder::LoginPanel);
  // The button sits on a different canvas from LoginScript, so the tap goes through a Ref and does
  // nothing once the script is gone.
  GameObject& okButton = MakeGameButton("BtnOK", top.transform(), {1, 1}, {-170, -300},
                                        TextAll("BUTTON_OK"), OkStyle(),
                                        [ref = platform::Ref<LoginScript>(login)] {
                                          if (LoginScript* l = ref.Get()) l->GoMain();
                                        })
                               .gameObject();
  // Shown by FinishLoginTalk, or already by DisplayGetPanel when the language is not JP.
  okButton.SetActive(false);
  login.BtnOK = okButton;

  // GetPanel is the full-screen shade and the panel body is its child, so switching this one
  // object shows or hides both and also blocks or frees the taps around the panel.
  GameObject& shade = CreateUiObject("GetPanel", &top.transform());
  shade.GetComponent<RectTransform>()->Stretch();
  shade.AddComponent<Image>(nullptr, glm::vec4(0, 0, 0, 0.45f));  // takes the taps around the panel
  login.GetPanel = shade;
  Image& panel = MakePanel("GetPanelBody", shade.transform(), {0.5f, 0.5f}, {0, -30}, {560, 470},
                           {1, 0.98f, 0.93f, 1}, 34, 6, {0.98f, 0.62f, 0.24f, 1});
  Text& heading = MakeLabel("GetPanelHeading", panel.transform(), {0.5f, 0}, {0, 48}, {500, 54},
                            GameText("LOGIN_TODAY_S_REWARD"), 36,
                            {0.5f, 0.3f, 0.12f, 1}, TextAnchor::MiddleCenter);
  heading.fontStyle = FontStyle::Bold;
  GameObject& card = CreateUiObject("GetPanelCard", &panel.transform());
  auto& cardRect = *card.GetComponent<RectTransform>();
  cardRect.sizeDelta = {200, 220};
  cardRect.SetAnchoredPosition({0, -10});
  // Blue is only the starting value; PrepareGetPanel puts the red card here when today is a
  // multiple of five.
  auto& cardImage = card.AddComponent<Image>(login.blueCard);
  cardImage.type = ImageType::Sliced;
  cardImage.raycastTarget = false;
  login.GetPanelCard = cardImage;
  login.GetPanelDaysText = MakeLabel("GetPanelDaysText", card.transform(), {0.5f, 0}, {0, 30}, {190, 44}, "", 32,
                                     {1, 1, 1, 1}, TextAnchor::MiddleCenter);
  login.GetPanelDaysText->fontStyle = FontStyle::Bold;
  GameObject& item = CreateUiObject("GetPanelItemImage", &card.transform());
  auto& itemRect = *item.GetComponent<RectTransform>();
  itemRect.sizeDelta = {110, 110};
  itemRect.SetAnchoredPosition({0, 20});
  auto& itemImage = item.AddComponent<Image>(login.itemImage_Coin);
  itemImage.preserveAspect = true;
  itemImage.raycastTarget = false;
  login.GetPanelItemImage = itemImage;
  Text& name = MakeLabel("GetPanelItemNameText", panel.transform(), {0.5f, 1}, {0, -130}, {500, 50}, "", 34,
                         {0.5f, 0.3f, 0.12f, 1}, TextAnchor::MiddleCenter);
  name.fontStyle = FontStyle::Bold;
  login.GetPanelItemNameText = name;
  GameButtonStyle closeStyle;
  closeStyle.size = {240, 76};
  closeStyle.fill = {0.36f, 0.62f, 0.93f, 1};
  closeStyle.icon = "check";
  closeStyle.fontSize = 30;
  MakeGameButton("Btn_GetPanelClose", panel.transform(), {0.5f, 1}, {0, -55},
                 TextAll("LOGIN_RECEIVE"), closeStyle,
                 [ref = platform::Ref<LoginScript>(login)] {
                   if (LoginScript* l = ref.Get()) l->CloseGetPanel();
                 });
  GameObject& twinkle = CreateUiObject("particle_twinkle", &top.transform());
  // Must come before TwinkleBurst is added. On an active object OnEnable would play the burst at
  // once and destroy the template.
  twinkle.SetActive(false);
  twinkle.AddComponent<TwinkleBurst>();
  login.particle_twinkle = twinkle;
  // Hidden until the story command DisplayGetPanel opens it. LoginScript fills in the texts and
  // pictures while it is still hidden.
  shade.SetActive(false);
}

// Only registers the builder; the objects are made when the scene manager runs it. If
// BuildSceneCommon yields no canvas, the login objects are left out.
void RegisterLoginScene() {
  platform::SceneManager::Register("Login", [] {
    SceneCommon common = BuildSceneCommon("Login");
    if (common.canvas) BuildLoginScene(*common.canvas);
  });
}

}  // namespace nimlet
