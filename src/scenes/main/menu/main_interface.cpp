// Builds the main room's interface and binds its buttons to UIManager.
#include "scenes/main/menu/main_interface.h"

#include <functional>
#include <string>
#include <vector>

#include "core/data_manager.h"
#include "core/localization.h"
#include "core/text_table.h"
#include "online/web_view_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/main/feeding/food_drawer.h"
#include "scenes/main/growth.h"
#include "scenes/main/heart.h"
#include "scenes/main/interior/arrangement_mode.h"
#include "scenes/main/items/item_drawer.h"
#include "scenes/main/level_up_panel.h"
#include "scenes/main/main_script.h"
#include "scenes/main/main_story_commands.h"
#include "scenes/main/menu/ui_manager.h"
#include "scenes/main/pocket_book/pocket_book.h"
#include "scenes/main/pocket_book/pocket_book_view.h"
#include "scenes/main/room_effects.h"
#include "scenes/main/settings/setting_panel.h"
#include "scenes/main/touch_manager.h"
#include "services/orders.h"
#include "services/scene_common.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/widgets.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Transform;
namespace ui = platform::ui;

namespace {


// Button colours.
const glm::vec4 kMenuColor{0.96f, 0.55f, 0.38f, 1};
const glm::vec4 kSettingColor{0.6f, 0.62f, 0.66f, 1};
const glm::vec4 kBirthColor{0.98f, 0.6f, 0.72f, 1};
const glm::vec4 kFoodColor{0.98f, 0.7f, 0.3f, 1};
const glm::vec4 kItemColor{0.45f, 0.75f, 0.85f, 1};
const glm::vec4 kBookColor{0.72f, 0.55f, 0.88f, 1};
const glm::vec4 kSleepColor{0.45f, 0.55f, 0.9f, 1};
const glm::vec4 kRearrangeColor{0.55f, 0.76f, 0.46f, 1};
const glm::vec4 kLightColor{0.98f, 0.82f, 0.35f, 1};
const glm::vec4 kOkColor{0.5f, 0.75f, 0.4f, 1};
const glm::vec4 kNoColor{0.75f, 0.7f, 0.66f, 1};

// A zero-size point at a corner or edge of parent: the origin of the slides beneath it.
GameObject& AnchorPoint(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos) {
  // Because the box has no size, children centred on it are placed directly by their offset from
  // that corner or edge, whatever the size of the canvas.
  return UiBox(name, parent, anchor, pos, {0, 0});
}

ui::Text& UiText(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, float fontSize,
                 ui::TextAnchor align = ui::TextAnchor::MiddleLeft) {
  return AddLabel(UiBox(name, parent, anchor, pos, size), fontSize, kUiInk, align);
}

ui::Text& CenteredText(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size, float fontSize,
                       const std::string& text) {
  ui::Text& t = AddFitLabel(CentredBox(name, parent, pos, size), fontSize, kUiInk);
  t.text = text;
  return t;
}

// Builds a track and a fill of the same 190 by 22 and returns the fill, since that is the image
// whose fillAmount StatusBoxView writes. At 0.5 it covers 95 units from the left. Neither image is
// a raycast target, so the gauge takes no touches.
ui::Image& Gauge(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec4 color) {
  GameObject& back = UiBox(name + "Back", parent, {0, 0}, pos, {190, 22});
  RoundedPanel(back, glm::vec4(0.85f, 0.78f, 0.68f, 1), 11).raycastTarget = false;
  GameObject& fill = UiBox(name, &back.transform(), {0, 0}, {0, 0}, {190, 22});
  auto& image = fill.AddComponent<ui::Image>(nullptr, color);
  image.type = ui::ImageType::Filled;
  image.fillMethod = ui::FillMethod::Horizontal;
  image.raycastTarget = false;
  return image;
}

ui::Image& Paper(GameObject& o, float radius = 22, float border = 3, glm::vec4 fill = kPaper) {
  return RoundedPanel(o, fill, radius, border, kPaperBorder);
}

// A game button: rounded coloured panel with a white rim, a Material Icons glyph and a
// short label under it. The glyph is the child "Image", the label the child "Label".
GameObject& GameButton(const std::string& name, Transform* parent, const char* icon, const std::string& label,
                       glm::vec4 color, std::function<void()> onClick, float size = 100) {
  // Each button is born at the centre of its parent; callers move it afterwards with SetLocal. All
  // inner measures follow size: at 100 the corner radius is 28, the glyph is 50 wide and sits 12
  // above the centre, and the label box is 88 by 26, centred 30 below it, so its lower edge at 43
  // stays inside the panel's 50.
  GameObject& b = CentredBox(name, parent, {0, 0}, {size, size});
  RoundedPanel(b, color, size * 0.28f, 4);
  b.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
  const float glyph = size * 0.5f;
  // BuildMenuFan finds this child by the name "Image" to swap the pictures of the light and menu
  // buttons, and uses the result without a null check. Renaming it here would break that lookup.
  GameObject& g = CentredBox("Image", &b.transform(), {0, -size * 0.12f}, {glyph, glyph});
  // The glyph is no raycast target, so a tap on it lands on the panel that carries the Button.
  g.AddComponent<ui::Image>(ui::IconSprite(icon, 96)).raycastTarget = false;
  GameObject& l = CentredBox("Label", &b.transform(), {0, size * 0.3f}, {size - 12, size * 0.26f});
  ui::Text& t = AddFitLabel(l, size * 0.19f, glm::vec4(1), ui::TextAnchor::MiddleCenter, 11);
  t.text = label;
  t.fontStyle = ui::FontStyle::Bold;
  t.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  l.AddComponent<ui::Outline>().effectColor = {0.25f, 0.15f, 0.1f, 0.6f};
  return b;
}

// A wide button of a pop-up: coloured pill with a glyph and a label beside it.
GameObject& PillButton(const std::string& name, Transform* parent, glm::vec2 pos, const char* icon,
                       const std::string& label, glm::vec4 color, std::function<void()> onClick) {
  // The size is fixed, unlike GameButton's. A radius of 38 is half the height of 76, which makes
  // the ends full half circles. The glyph spans x from -92 to -48 and the label from -48 to 92, so
  // they meet without overlapping and leave 18 units free at each end.
  GameObject& b = CentredBox(name, parent, pos, {220, 76});
  RoundedPanel(b, color, 38, 4);
  b.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
  GameObject& g = CentredBox("Image", &b.transform(), {-70, 0}, {44, 44});
  g.AddComponent<ui::Image>(ui::IconSprite(icon, 96)).raycastTarget = false;
  GameObject& l = CentredBox("Label", &b.transform(), {22, 0}, {140, 56});
  ui::Text& t = AddFitLabel(l, 28, glm::vec4(1));
  t.text = label;
  t.fontStyle = ui::FontStyle::Bold;
  l.AddComponent<ui::Outline>().effectColor = {0.25f, 0.15f, 0.1f, 0.6f};
  return b;
}

void SetLocal(GameObject& o, glm::vec2 p) { o.transform().SetLocalPosition({p.x, p.y, 0}); }

void GoTo(const std::string& scene) {
  if (SystemManager* s = SystemManager::Instance()) s->ChangeScean(scene);
}

// Copies what MainScript holds for the status box into its widgets.
class StatusBoxView : public platform::Component {
 public:
  // The field is a pointer to a member rather than to a value, so it is applied to whichever
  // MainScript exists in that frame and nothing dangles if the instance goes away. The widget is
  // held by a reference that is tested before each use.
  struct TextBind {
    platform::Ref<ui::Text> widget;
    StatusText MainScript::*field;
  };
  struct GaugeBind {
    platform::Ref<ui::Image> widget;
    StatusGauge MainScript::*field;
  };
  std::vector<TextBind> texts;
  std::vector<GaugeBind> gauges;
  // Copies in one direction only, each frame: text and fill come from MainScript, so whatever else
  // is written into a bound widget is overwritten here. Running in LateUpdate lets values changed
  // during the same frame's Update show at once. Without a MainScript the widgets keep their last
  // contents.
  void LateUpdate() override {
    MainScript* ms = MainScript::InstanceIfAny();
    if (!ms) return;
    for (auto& t : texts)
      if (ui::Text* w = t.widget.Get()) w->text = (ms->*t.field).text;
    for (auto& g : gauges)
      if (ui::Image* w = g.widget.Get()) w->fillAmount = (ms->*g.field).fillAmount;
  }
};

// The light button's picture and the "turn off the light" hint follow the sleep state;
// the hint stands aside while the fan is open.
class LightState : public platform::Component {
 public:
  platform::ObjectHandle hint;
  // shown stays false until the picture has been set once, which forces a first ChangeLightImage
  // even when the nimlet starts awake and asleep already matches. After that, asleep holds the
  // state last drawn, so the picture is changed only when the sleep state flips.
  bool shown = false, asleep = false;
  void Update() override {
    DataManager* dm = DataManager::InstanceIfAny();
    MainScript* ms = MainScript::InstanceIfAny();
    UIManager* u = UIManager::InstanceIfAny();
    if (!dm) return;
    // Without a UIManager neither flag is touched, so the change is not lost: the test succeeds
    // again in the first frame that has one.
    if (u && (!shown || asleep != dm->isSleeping)) {
      u->ChangeLightImage();
      shown = true;
      asleep = dm->isSleeping;
    }
    if (GameObject* h = hint.Get())
      h->SetActive(!dm->isSleeping && ms && ms->IsSleepy() && !(u && u->isOpenMenu));
  }
};

// ---- pieces ----

void BuildStatusBox(Transform* menu, UIManager& u) {
  // The box hangs from a zero-size point at the menu's top left corner, so kInfoBoxHome is an
  // offset from that corner to the centre of the box. Positions inside the box are measured from
  // its own top left, with y growing downwards.
  GameObject& anchor = AnchorPoint("InfoAnchor", menu, {0, 0}, {0, 0});
  GameObject& status = CentredBox("statusBox", &anchor.transform(), UIManager::kInfoBoxHome, {420, 170});
  Paper(status).color.a = 0.94f;
  u.infoBox = status;
  auto& view = status.AddComponent<StatusBoxView>();
  Transform* s = &status.transform();
  // Creates a label and its binding in one step, so a text made through this helper is refreshed
  // by StatusBoxView without further code. The plain "Lv" label below is made with UiText directly
  // because it never changes.
  auto text = [&](const char* name, StatusText MainScript::*field, glm::vec2 pos, glm::vec2 size, float fs,
                  ui::TextAnchor align = ui::TextAnchor::MiddleLeft) {
    view.texts.push_back({platform::Ref<ui::Text>(&UiText(name, s, {0, 0}, pos, size, fs, align)), field});
  };
  text("nimletNameText", &MainScript::nimletNameText, {18, 10}, {270, 40}, 28);
  text("nimletAgeText", &MainScript::nimletAgeText, {290, 10}, {110, 40}, 22, ui::TextAnchor::MiddleRight);
  UiText("LvLabel", s, {0, 0}, {18, 54}, {40, 30}, 20).text = "Lv";
  text("myLevelText", &MainScript::myLevelText, {52, 54}, {50, 30}, 24);
  // The points are right-aligned and end at x = 320, while the maximum is left-aligned from 322.
  // The two numbers therefore grow away from each other and stay side by side whatever their
  // number of digits.
  text("pointText", &MainScript::pointText, {250, 54}, {70, 30}, 20, ui::TextAnchor::MiddleRight);
  text("maxPointText", &MainScript::maxPointText, {322, 54}, {80, 30}, 20);
  view.gauges.push_back({platform::Ref<ui::Image>(&Gauge("myPointSlot", s, {104, 58}, {0.98f, 0.5f, 0.62f, 1})),
                         &MainScript::myPointSlot});
  // The heart sits on the left end of the points gauge: its centre is (86 + 17, 52 + 17) = (103,
  // 69), and the gauge starts at x = 104 with its middle at 58 + 11 = 69. It is built after the
  // gauge so that it draws over it.
  GameObject& goal = UiBox("heartGoalObj", s, {0, 0}, {86, 52}, {34, 34});
  goal.AddComponent<ui::Image>(ui::IconSprite("favorite", 64), glm::vec4(0.95f, 0.3f, 0.45f, 1)).raycastTarget = false;
  u.heartGoalObj = goal;
  // One line of the box: icon, gauge and text, with both bindings. The argument y is the top of
  // the gauge, and the other two are shifted to share its middle line. For y = 98 the gauge's
  // middle is 98 + 11 = 109 and the icon's is 94 + 15 = 109. The rows at 98 and 134 stand 36
  // apart, which leaves room for icons 30 high.
  auto row = [&](const char* icon, const char* gauge, StatusGauge MainScript::*g, const char* label,
                 StatusText MainScript::*t, float y, glm::vec4 c) {
    GameObject& i = UiBox(std::string(gauge) + "Icon", s, {0, 0}, {18, y - 4}, {30, 30});
    i.AddComponent<ui::Image>(ui::IconSprite(icon, 64), kUiInk).raycastTarget = false;
    view.gauges.push_back({platform::Ref<ui::Image>(&Gauge(gauge, s, {56, y}, c)), g});
    text(label, t, {256, y - 6}, {100, 32}, 20);
  };
  row("restaurant", "hungrySlot", &MainScript::hungrySlot, "hungryText", &MainScript::hungryText, 98,
      {0.98f, 0.7f, 0.3f, 1});
  row("nights_stay", "sleepSlot", &MainScript::sleepSlot, "sleepText", &MainScript::sleepText, 134,
      {0.45f, 0.6f, 0.95f, 1});
}

// Below the strip the banner advertisement takes at the top right.
constexpr float kSceneButtonsY = 172;

// Returns the harvest badge so that BuildMainInterface can bind it to the record's count of ready
// crops. The anchor is the top right corner, so x runs negative to the left: buttons 96 wide at
// -72, -184 and -296 stand 112 apart, which leaves gaps of 16 between them and 24 to the screen's
// edge.
GameObject& BuildSceneButtons(Transform* menu, MainScript& ms, UIManager& u) {
  GameObject& anchor = AnchorPoint("SceneButtons", menu, {1, 0}, {0, 0});
  Transform* a = &anchor.transform();
  GameObject& farm = GameButton("Btn_Farm", a, "local_florist", GameText("MENU_FARM"),
                                {0.55f, 0.76f, 0.46f, 1}, [] { GoTo("Farm"); }, 96);
  SetLocal(farm, {-72, kSceneButtonsY});
  GameObject& shop = GameButton("Btn_Shop", a, "store", GameText("MENU_SHOP"),
                                {0.42f, 0.63f, 0.87f, 1}, [] { GoTo("Shop"); }, 96);
  SetLocal(shop, {-184, kSceneButtonsY});
  GameObject& room = GameButton("Btn_Room", a, "sports_esports", GameText("MENU_PLAY"),
                                {0.93f, 0.45f, 0.42f, 1}, [] { GoTo("Room"); }, 96);
  SetLocal(room, {-296, kSceneButtonsY});
  u.Btn_Farm = farm;
  u.Btn_Shop = shop;
  u.Btn_Room = room;
  GameObject& shopMark = UiBox("newShopItem", &shop.transform(), {1, 0}, {4, -4}, {26, 26});
  shopMark.AddComponent<ui::Image>(ui::PanelSprite({13, 0, {1, 1, 1, 1}}), glm::vec4(0.95f, 0.25f, 0.25f, 1));
  // This mark is handed to MainScript, while the buttons themselves go to UIManager.
  ms.newShopItem = shopMark;
  GameObject& badge = UiBox("harvestBadge", &farm.transform(), {1, 0}, {6, -6}, {34, 34});
  badge.AddComponent<ui::Image>(ui::PanelSprite({17, 0, {1, 1, 1, 1}}), glm::vec4(0.95f, 0.3f, 0.25f, 1));
  auto& badgeText = UiText("harvestBadgeText", &badge.transform(), {0.5f, 0.5f}, {0, 0}, {34, 34}, 20,
                           ui::TextAnchor::MiddleCenter);
  badgeText.color = {1, 1, 1, 1};
  // The badge starts hidden because no count is known yet; the harvestBadge hook set in
  // BuildMainInterface turns it on when something is ready.
  badge.SetActive(false);
  return badge;
}

// The drawers hang above the top edge and slide down into view.
void BuildDrawers(Transform* menu, UIManager& u) {
  // The anchor is a strip of no height along the menu's top edge. Because it stretches from the
  // left side to the right, the drawers below can take their width from it on any screen shape.
  GameObject& anchor = ui::CreateUiObject("DrawerAnchor", menu);
  auto* ar = &RectOf(anchor);
  ar->SetAnchors({0, 0}, {1, 0});
  ar->pivot = {0.5f, 0};
  ar->sizeDelta = {0, 0};
  ar->SetAnchoredPosition({0, 0});
  auto drawer = [&](const char* name) -> GameObject& {
    GameObject& d = ui::CreateUiObject(name, &anchor.transform());
    auto* r = &RectOf(d);
    // The drawer stretches with the strip, and a width delta of -24 leaves 12 units free on each
    // side: on a canvas 1280 wide it is 1256. With the pivot on its lower edge, a y of 0 puts the
    // whole drawer above the screen, and a y equal to its height shows all of it.
    r->SetAnchors({0, 0}, {1, 0});
    r->pivot = {0.5f, 1};
    r->sizeDelta = {-24, UIManager::kDrawerHeight};
    r->SetAnchoredPosition(UIManager::kDrawerClosed);
    Paper(d, 26, 4);
    return d;
  };
  GameObject& food = drawer("DragFoodPanel");
  GameObject& item = drawer("DragItemPanel");
  u.DragFoodPanel = food;
  u.DragItemPanel = item;
  BuildFoodDrawer(food);
  // The two lines are children of the food drawer, so they can be looked up only after
  // BuildFoodDrawer has run. If one is absent, its handle in UIManager simply stays empty.
  if (GameObject* l = food.transform().Find("dropLine") ? &food.transform().Find("dropLine")->gameObject() : nullptr)
    u.dropLine = *l;
  if (GameObject* l = food.transform().Find("closeLine") ? &food.transform().Find("closeLine")->gameObject() : nullptr)
    u.closeLine = *l;
  BuildItemDrawer(item);
}

void BuildMenuFan(Transform* menu, MainScript& ms, UIManager& u) {
  // All the fan's buttons share this point, 84 units in from the lower right corner. Opening and
  // closing therefore only has to change local positions, starting from kFanClosedX, where every
  // button but the light is stacked.
  GameObject& fan = AnchorPoint("MenuFan", menu, {1, 1}, {-84, -84});
  Transform* f = &fan.transform();
  UIManager* up = &u;
  platform::Ref<UIManager> ur = up;
  // Turns a UIManager method without arguments into a button callback. The reference is looked up
  // at each click, so a click after the manager has gone does nothing instead of using a dead
  // object.
  auto call = [ur](void (UIManager::*op)()) {
    return [ur, op] {
      if (UIManager* x = ur.Get()) (x->*op)();
    };
  };
  // The light button comes out from behind the sleep button, so it is built first.
  MainScript* msp = &ms;
  GameObject& light = GameButton("Btn_Light", f, "wb_sunny", GameText("MENU_LIGHT"), kLightColor,
                                 [msp] { msp->SwitchLight(); }, 96);
  // Slot 4 belongs to the sleep button, the fifth entry of defs below. The light button waits at
  // that x, and as an earlier sibling it is covered by the sleep button once the fan is open.
  SetLocal(light, {UIManager::kFanSlides[4].x, 0});
  light.SetActive(false);
  u.Btn_Light = light;
  // ChangeLightImage works on this child image with the two sprites stored next, so the panel and
  // label of the button stay as they are.
  u.btnLightImage = light.transform().Find("Image")->gameObject().GetComponent<ui::Image>();
  u.lightOn = ui::IconSprite("wb_sunny", 96);
  u.lightOff = ui::IconSprite("nights_stay", 96);

  GameObject& setting = GameButton("Btn_Menu_Setting", f, "settings", GameText("MENU_SETTINGS"),
                                   kSettingColor, [ur] {
                                     if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_select);
                                     if (UIManager* x = ur.Get()) x->OpenSetting(true);
                                   });
  // Closed, the whole fan stands where the menu button covers it.
  SetLocal(setting, {UIManager::kFanClosedX, 0});
  u.Btn_Menu_Setting = setting;
  // Everything that differs between the fan's buttons. The first member says which UIManager
  // handle receives the finished button, so the loop below can fill six different fields with the
  // same statement.
  struct Def {
    platform::ObjectHandle UIManager::*field;
    const char* icon;
    std::string label;
    glm::vec4 color;
    std::function<void()> onClick;
  };
  // The order is tied to UIManager::kFanSlides: entry i takes the name at index i there, and the
  // light button relies on sleep being index 4. Moving a row here without moving its slide would
  // give a button another one's name.
  const Def defs[6] = {
      {&UIManager::Btn_Menu_Birth, "eb41", GameText("MENU_BIRTH"), kBirthColor,
       [ur] {
         if (UIManager* x = ur.Get()) x->OpenConfirmNewNimletPanel(true);
       }},
      {&UIManager::Btn_Menu_Food, "restaurant", GameText("MENU_FOOD"), kFoodColor,
       call(&UIManager::OpenFoodPanel)},
      {&UIManager::Btn_Menu_Item, "redeem", GameText("SHOP_TAB_ITEMS"), kItemColor,
       call(&UIManager::OpenItemPanel)},
      {&UIManager::Btn_Menu_Pocketbook, "ea19", GameText("MENU_BOOK"), kBookColor,
       [] {
         if (PocketBook* b = PocketBook::InstanceIfAny()) b->OpenPocketBook();
       }},
      {&UIManager::Btn_Menu_Sleep, "nights_stay", GameText("MENU_SLEEP"), kSleepColor,
       call(&UIManager::OpenLight)},
      {&UIManager::Btn_Menu_Rearrange, "brush", GameText("MENU_DECOR"), kRearrangeColor,
       [] {
         if (ArrangementMode* a = ArrangementMode::InstanceIfAny()) a->RearrangeInterior(true);
       }},
  };
  for (int i = 0; i < 6; ++i) {
    GameObject& b = GameButton(UIManager::kFanSlides[i].name, f, defs[i].icon, defs[i].label, defs[i].color,
                               defs[i].onClick);
    SetLocal(b, {UIManager::kFanClosedX, 0});
    u.*(defs[i].field) = b;
  }
  // The birth button is built like the others but starts inactive; its place in the fan stays
  // reserved.
  if (GameObject* birth = u.Btn_Menu_Birth.Get()) birth->SetActive(false);

  // Built after the other buttons so that it is drawn over them and receives the touches while the
  // fan is closed. At 112 it also reaches 6 units beyond each side of the buttons of 100 stacked
  // behind it, which hides them completely.
  GameObject& menuBtn = GameButton("Btn_Menu", f, "menu", GameText("MENU_MENU"), kMenuColor,
                                   call(&UIManager::OpenMenu), 112);
  SetLocal(menuBtn, {UIManager::kFanClosedX, 0});
  u.Btn_Menu = menuBtn;
  u.btnMenuImage = menuBtn.transform().Find("Image")->gameObject().GetComponent<ui::Image>();
  u.openMenuImage = ui::IconSprite("menu", 96);
  u.cleseMenuImage = ui::IconSprite("close", 96);

  // "Turn off the light": beside the menu button while the fan is closed.
  GameObject& hint = UiBox("TurnLightText", menu, {1, 1}, {-160, -60}, {300, 50});
  // With the pivot on the right edge the text grows to the left: the box spans x from -460 to -160
  // measured from the right side of the screen, so a longer translation moves away from the menu
  // button.
  RectOf(hint).pivot = {1, 0.5f};
  auto& hintText = hint.AddComponent<ui::Text>(
      GameText("MENU_TURN_OFF_THE_LIGHT"), 24, kUiInk);
  hintText.alignment = ui::TextAnchor::MiddleRight;
  hintText.fontStyle = ui::FontStyle::Bold;
  hintText.raycastTarget = false;
  hint.AddComponent<ui::Outline>().effectColor = {1, 1, 1, 0.8f};
  hint.AddComponent<TurnLightText>();
  // LightState sits on the fan rather than on the hint because it switches the hint on and off. On
  // the hint itself it would stop being updated as soon as it had hidden it.
  fan.AddComponent<LightState>().hint = hint;
}

// A full-screen dark layer holding one pop-up card, both inactive until opened.
GameObject& PopUpCard(const std::string& parentName, const std::string& name, Transform* canvas, glm::vec2 size) {
  // The stretched dark layer is the parent and the card its child. Only the layer is switched off
  // here; the card is hidden through it. The card is what callers get and store, so code that
  // needs the layer must go through the card's parent.
  GameObject& parent = ui::CreateUiObject(parentName, canvas);
  RectOf(parent).Stretch();
  parent.AddComponent<ui::Image>(nullptr, glm::vec4(0, 0, 0, 0.55f));
  GameObject& card = CentredBox(name, &parent.transform(), {0, 0}, size);
  Paper(card, 26, 6);
  parent.SetActive(false);
  return card;
}

void BuildPresentPanel(Transform* canvas, UIManager& u) {
  // The callbacks of this panel hold this checked reference, not the manager itself, so a tap that
  // arrives after UIManager is gone has no effect.
  platform::Ref<UIManager> ur = &u;
  GameObject& panel = ui::CreateUiObject("PresentPanel", canvas);
  RectOf(panel).Stretch();
  // The dark backdrop is the first child, so the two pop-ups draw over it. It is separate from the
  // panel, and its image is stored, so that its colour can be changed without touching the
  // pop-ups.
  GameObject& backdrop = ui::CreateUiObject("presentBackdrop", &panel.transform());
  RectOf(backdrop).Stretch();
  auto& dark = backdrop.AddComponent<ui::Image>(nullptr, glm::vec4(0, 0, 0, 0.58f));
  u.PresentPanel = panel;
  u.presentBackdrop = dark;

  // The choice: coins or bubbles, then the video.
  GameObject& confirm = CentredBox("PresentComfirmPopUp", &panel.transform(), {0, 0}, {640, 500});
  Paper(confirm, 26, 6);
  u.PresentComfirmPopUp = confirm;
  Transform* c = &confirm.transform();
  GameObject& ribbon = CentredBox("PresentTitle", c, {0, -205}, {300, 64});
  RoundedPanel(ribbon, glm::vec4(0.95f, 0.45f, 0.5f, 1), 32);
  ui::Text& title = CenteredText("Text", &ribbon.transform(), {0, 0}, {280, 56}, 32,
                                 GameText("MENU_PRESENT"));
  title.color = {1, 1, 1, 1};
  title.fontStyle = ui::FontStyle::Bold;
  CenteredText("PresentMessage", c, {0, -120}, {580, 80}, 26,
               GameText("MENU_WATCH_A_VIDEO_TO"));
  // Builds one reward card. The number no goes both to SelectPresent and to PresentRewardText, so
  // the text on a card and the reward it selects cannot drift apart: 0 for coins, 1 for bubbles.
  // The CanvasGroup gives the panel, glyph and label one common alpha.
  auto choice = [&](const char* name, float x, const char* icon, glm::vec4 color, int no) -> GameObject& {
    GameObject& b = CentredBox(name, c, {x, 20}, {200, 160});
    RoundedPanel(b, color, 24, 5);
    b.AddComponent<ui::CanvasGroup>();
    b.AddComponent<ui::Button>().onClick.AddListener([ur, no] {
      if (UIManager* x = ur.Get()) x->SelectPresent(no);
    });
    GameObject& g = CentredBox("Image", &b.transform(), {0, -22}, {84, 84});
    g.AddComponent<ui::Image>(ui::IconSprite(icon, 96)).raycastTarget = false;
    ui::Text& t = CenteredText("Label", &b.transform(), {0, 50}, {184, 40}, 24, UIManager::PresentRewardText(no));
    t.color = {1, 1, 1, 1};
    t.fontStyle = ui::FontStyle::Bold;
    t.gameObject().AddComponent<ui::Outline>().effectColor = {0.25f, 0.15f, 0.1f, 0.6f};
    return b;
  };
  u.Image_CoinBtn = choice("Image_CoinBtn", -120, "e263", {0.96f, 0.72f, 0.25f, 1}, 0);
  u.Image_BubbleBtn = choice("Image_BubbleBtn", 120, "e6dd", {0.45f, 0.72f, 0.92f, 1}, 1);
  // Tapping a card only selects; the video starts from this button, which passes no number, so the
  // choice has to be kept by UIManager between the two taps.
  PillButton("Btn_WatchVideo", c, {0, 175}, "videocam", GameText("MENU_WATCH"), kOkColor, [ur] {
    if (UIManager* x = ur.Get()) x->WatchVideoPresent();
  });
  GameObject& close = GameButton("Btn_ClosePresent", c, "close", GameText("MENU_CLOSE"), kNoColor,
                                 [ur] {
                                   if (UIManager* x = ur.Get()) x->OpenPresentPanel(false);
                                 },
                                 80);
  // The card is 640 by 500, so its corner is at (320, -250). A button of 80 centred at (300, -230)
  // reaches x = 340 and y = -270 and overlaps the corner by 20 units on both sides.
  SetLocal(close, {300, -230});

  // Thanks after the reward.
  GameObject& done = CentredBox("PresentCompletePopUp", &panel.transform(), {0, 0}, {640, 420});
  Paper(done, 26, 6);
  u.PresentCompletePopUp = done;
  GameObject& doneIcon = CentredBox("Image", &done.transform(), {0, -130}, {96, 96});
  doneIcon.AddComponent<ui::Image>(ui::IconSprite("card_giftcard", 96), glm::vec4(0.95f, 0.45f, 0.5f, 1))
      .raycastTarget = false;
  // The text is left empty because the reward is not known yet; UIManager keeps the widget and can
  // fill it when the video has been watched.
  ui::Text& doneText = CenteredText("PresentCompleteText", &done.transform(), {0, 10}, {580, 160}, 30, "");
  u.PresentCompleteText = doneText;
  PillButton("Btn_PresentOK", &done.transform(), {0, 145}, "check", GameText("BUTTON_OK"), kOkColor, [ur] {
    if (UIManager* x = ur.Get()) x->OpenPresentPanel(false);
  });
  // The thanks card is switched off separately from the whole panel, so that activating the panel
  // alone shows the choice and not both cards on top of each other.
  done.SetActive(false);
  panel.SetActive(false);
}

void BuildPopUps(Transform* canvas, UIManager& u) {
  platform::Ref<UIManager> ur = &u;
  // Both pop-ups share one layout: the refusing button at x = -130, the accepting one at 130. With
  // pills 220 wide they span -240 to -20 and 20 to 240, a gap of 40 in the middle of a card 640
  // wide. Refusing closes through the same method that opens, called with false.
  GameObject& review = PopUpCard("RequestReviewPanel", "RequestReviewPopUp", canvas, {640, 400});
  u.RequestReviewPopUp = review;
  GameObject& star = CentredBox("Image", &review.transform(), {0, -120}, {90, 90});
  star.AddComponent<ui::Image>(ui::IconSprite("star", 96), glm::vec4(0.98f, 0.75f, 0.2f, 1)).raycastTarget = false;
  CenteredText("ReviewText", &review.transform(), {0, 0}, {580, 120}, 28,
               GameText("MENU_THANK_YOU_FOR_PLAYING"));
  PillButton("Btn_ReviewLater", &review.transform(), {-130, 130}, "close", GameText("MENU_LATER"),
             kNoColor, [ur] {
               if (UIManager* x = ur.Get()) x->OpenRequestReviewPanel(false);
             });
  PillButton("Btn_ReviewOK", &review.transform(), {130, 130}, "star", GameText("MENU_REVIEW"), kOkColor,
             [ur] {
               if (UIManager* x = ur.Get()) x->AcceptReview();
             });

  GameObject& birth = PopUpCard("ConfirmNewNimletPanel", "ConfirmNewNimletPopUp", canvas, {640, 400});
  u.ConfirmNewNimletPopUp = birth;
  GameObject& egg = CentredBox("Image", &birth.transform(), {0, -120}, {90, 90});
  egg.AddComponent<ui::Image>(ui::IconSprite("eb41", 96), kBirthColor).raycastTarget = false;
  CenteredText("ConfirmNewNimletText", &birth.transform(), {0, 0}, {580, 120}, 28,
               GameText("MENU_WELCOME_A_NEW_BABY"));
  PillButton("Btn_NewNimletNo", &birth.transform(), {-130, 130}, "close", GameText("MENU_NO"), kNoColor,
             [ur] {
               if (UIManager* x = ur.Get()) x->OpenConfirmNewNimletPanel(false);
             });
  PillButton("Btn_NewNimletYes", &birth.transform(), {130, 130}, "check", GameText("MENU_YES"), kOkColor,
             [ur] {
               if (UIManager* x = ur.Get()) x->StartNewNimlet();
             });
}

}  // namespace

// Creates UIManager first, then builds each part and stores its handles there, in MainScript or in
// the component that needs them. TouchManager and Growth must already exist: they are only looked
// up, and without them their marks or callback are skipped silently. The stacking order of the
// canvas is settled at the very end. The returned reference belongs to the "UIManager" object, not
// to the caller.
UIManager& BuildMainInterface(const SceneCommon& common, MainScript& ms) {
  Transform* canvas = &common.canvas->transform();
  GameObject& managerObj = GameObject::Create("UIManager");
  UIManager& u = managerObj.AddComponent<UIManager>();
  platform::Ref<UIManager> ur = &u;

  // Status box, scene buttons, bonus, drawers and fan all hang under this one panel, so switching
  // it off hides them together. MainStoryCommands does the reverse through mainPanel when talk
  // ends. What must outlive a hidden menu, such as the pointing hand and the pop-ups, is attached
  // to the canvas instead.
  GameObject& menu = ui::CreateUiObject("MainMenuPanel", canvas);
  RectOf(menu).Stretch();
  u.mainPanel = menu;
  Transform* m = &menu.transform();
  BuildStatusBox(m, u);
  GameObject& badge = BuildSceneButtons(m, ms, u);
  // The label is fetched by the name BuildSceneButtons gave it and is used without a null check,
  // so the two names must stay the same.
  ui::Text* badgeText = badge.transform().Find("harvestBadgeText")->gameObject().GetComponent<ui::Text>();

  // The bonus after a full meal: shown by the nimlet's controller, one tap for the bonus.
  GameObject& bonusAnchor = AnchorPoint("BonusAnchor", m, {0, 0.5f}, {0, 0});
  GameObject& bonus = GameButton("BtnFullStomachBonus", &bonusAnchor.transform(), "star",
                                 GameText("MENU_BONUS"), {0.95f, 0.45f, 0.5f, 1}, [ur] {
                                   if (UIManager* x = ur.Get()) x->GetFullStomachBonus();
                                 });
  SetLocal(bonus, {80, 40});
  bonus.SetActive(false);
  u.BtnFullStomachBonus = bonus;

  // The drawers come before the fan, so the fan's buttons are later siblings and stay on top where
  // an open drawer reaches them.
  BuildDrawers(m, u);
  BuildMenuFan(m, ms, u);
  BuildArrangementMode(*canvas, u);

  // Marks of the touch handler and the tutorial's pointing hand.
  GameObject& hand = UiBox("handMark", canvas, {0, 0}, {0, 0}, {64, 64});
  hand.AddComponent<ui::Image>(ui::IconSprite("pets", 96), glm::vec4(1)).raycastTarget = false;
  // The pivot moves to the middle so that setting the mark's position puts its centre, not its top
  // left corner, on that point. The hold mark, the pointing hand and the hearts do the same.
  RectOf(hand).pivot = {0.5f, 0.5f};
  GameObject& hold = UiBox("holdMark", canvas, {0, 0}, {0, 0}, {72, 72});
  hold.AddComponent<ui::Image>(ui::IconSprite("refresh", 96), glm::vec4(1, 1, 1, 0.9f)).raycastTarget = false;
  RectOf(hold).pivot = {0.5f, 0.5f};
  if (TouchManager* tm = TouchManager::InstanceIfAny()) {
    tm->handMark = hand;
    tm->holdMark = hold;
  }
  GameObject& pointing = UiBox("hand_point", canvas, {0, 0}, {0, 0}, {80, 80});
  // Warm orange: it reads over the white dialogue box as over the room.
  pointing.AddComponent<ui::Image>(ui::IconSprite("e913", 96), glm::vec4(1.0f, 0.6f, 0.22f, 1)).raycastTarget = false;
  RectOf(pointing).pivot = {0.5f, 0.5f};
  // Hidden until DragFoodDemo shows it. Hiding it again is also what ends that demonstration,
  // because its loop checks whether the hand is active before each new round.
  pointing.SetActive(false);
  u.hand_point = pointing;

  // Hearts fly over everything but the dialogue.
  GameObject& heartBox = ui::CreateUiObject("HeartBox", canvas);
  RectOf(heartBox).Stretch();
  ms.HeartBox = heartBox;
  GameObject& heart = UiBox("Heart_prefab", &heartBox.transform(), {0, 0}, {0, 0}, {30, 30});
  RectOf(heart).pivot = {0.5f, 0.5f};
  heart.AddComponent<ui::Image>(ui::IconSprite("favorite", 64), glm::vec4(1, 0.42f, 0.58f, 1)).raycastTarget = false;
  heart.AddComponent<HeartScript>();
  // The heart and the text below stay inactive under HeartBox; MainScript receives handles to both
  // and to the box.
  heart.SetActive(false);
  ms.Heart_prefab = heart;
  GameObject& label = UiBox("HeartText_prefab", &heartBox.transform(), {0, 0}, {0, 0}, {160, 60});
  RectOf(label).pivot = {0.5f, 0.5f};
  auto& lt = label.AddComponent<ui::Text>("", 44, glm::vec4(1));
  lt.alignment = ui::TextAnchor::MiddleCenter;
  lt.fontStyle = ui::FontStyle::Bold;
  lt.raycastTarget = false;
  label.AddComponent<ui::Outline>().effectColor = {0.5f, 0.2f, 0.3f, 0.8f};
  label.SetActive(false);
  ms.HeartText_prefab = label;

  BuildPresentPanel(canvas, u);
  BuildPopUps(canvas, u);
  BuildSettingPanel(*canvas, u);
  // The web page is opened through a callback, so UIManager needs no knowledge of WebViewManager.
  u.openReviewPage = [] {
    if (WebViewManager* w = WebViewManager::Instance()) w->OpenReview(false);
  };
  u.levelupPanel = BuildLevelUpPanel(canvas);
  // A grown nimlet's level-up asks for a review through the pop-up of this interface.
  if (Growth* g = Growth::InstanceIfAny()) {
    platform::Ref<UIManager> ur = &u;
    g->openRequestReviewPanel = [ur] {
      if (UIManager* m = ur.Get()) m->OpenRequestReviewPanel(true);
    };
  }

  // The pocket book; the certificate pop-up draws over it.
  PocketBook& book = BuildPocketBook(*canvas);

  // Certificate pop-up.
  GameObject& cert = ui::CreateUiObject("certificatePanel", canvas);
  // The dark layer covers the whole canvas, and the certificate paper is its only direct child, so
  // switching this one object shows or hides everything.
  RectOf(cert).Stretch();
  cert.AddComponent<ui::Image>(nullptr, glm::vec4(0, 0, 0, 0.55f));
  GameObject& paper = UiBox("certificatePaper", &cert.transform(), {0.5f, 0.5f}, {0, 0}, {760, 560});
  RoundedPanel(paper, glm::vec4(1, 0.98f, 0.92f, 1), 18, 10, {0.8f, 0.62f, 0.2f, 1});
  auto& title = UiText("acheivement_subtitle", &paper.transform(), {0.5f, 0}, {0, 50}, {680, 70}, 34, ui::TextAnchor::MiddleCenter);
  title.fontStyle = ui::FontStyle::Bold;
  auto& body = UiText("acheivement_text", &paper.transform(), {0.5f, 0}, {0, 150}, {660, 260}, 28, ui::TextAnchor::MiddleCenter);
  platform::ObjectHandle certHandle = cert, menuHandle = menu;
  GameObject& closeCert = GameButton("Btn_CloseCertificate", &paper.transform(), "close",
                                     GameText("MENU_CLOSE"), {0.8f, 0.62f, 0.2f, 1},
                                     [] { CloseAchevementPanel(); }, 96);
  // The paper is 560 high, so its lower edge is 280 below the centre. The button spans 172 to 268
  // and stays just inside it.
  SetLocal(closeCert, {0, 220});
  cert.SetActive(false);
  u.acheivementPanel = cert;
  // The pocket book gets the same panel and text widgets as the record's hook below. Either can
  // fill the certificate, and whoever opens it must set both texts, since the previous ones
  // remain.
  book.acheivementPanel = cert;
  book.acheivement_subtitle = &title;
  book.acheivement_text = &body;

  // Hooks of the long-lived record into this scene.
  if (DataManager* dm = DataManager::Instance()) {
    platform::Ref<ui::Text> titleRef = &title, bodyRef = &body;
    // The record can outlive this scene, so the callback captures handles and references and tests
    // each of them; after the scene has gone it changes no widget. The texts are set before the
    // panel pops up, so the old certificate never shows. The music stops before the fanfare, and
    // the menu is hidden behind the certificate.
    dm->certificatePanel.Set(cert, [certHandle, menuHandle, titleRef, bodyRef](int, const std::string& t,
                                                                               const std::string& b) {
      if (ui::Text* x = titleRef.Get()) x->text = t;
      if (ui::Text* x = bodyRef.Get()) x->text = b;
      if (GameObject* c = certHandle.Get()) SystemManager::PopUpPanel(*c, true);
      if (SoundManager* s = SoundManager::InstanceIfAny()) {
        s->StopBGM();
        s->PlaySE(SoundManager::SE_acheivement);
      }
      if (GameObject* mm = menuHandle.Get()) mm->SetActive(false);
    });
    platform::ObjectHandle badgeHandle = badge;
    platform::Ref<ui::Text> badgeRef = badgeText;
    // Called with the number of ready crops: 3 shows the badge with "3", while 0 hides it. The
    // text is written in both cases, so it is already right whenever the badge appears.
    dm->harvestBadge.Set(badge, [badgeHandle, badgeRef](int ready) {
      if (GameObject* b = badgeHandle.Get()) b->SetActive(ready > 0);
      if (ui::Text* t = badgeRef.Get()) t->text = std::to_string(ready);
    });
  }

  // The commands must sit on the same object as TextManager, because their LateUpdate looks for it
  // among the components of its own object to notice when a story ends.
  TextManager::CreateNovelPanel(*canvas).gameObject().AddComponent<MainStoryCommands>();
  // This has to come last: it sorts the layers of the canvas into the listed order, bottom to top,
  // so every panel must already be there. For panels placed directly on the canvas, that list and
  // not the order of building above decides what covers what.
  ArrangeCanvasLayers(*common.canvas, MainCanvasLayers::kBottomToTop);
  return u;
}

}  // namespace nimlet
