// The main room: its objects, interface and controllers.
#include "room/main_scene.h"

#include <string>

#include "core/data_manager.h"
#include "core/localization.h"
#include "pet/main_script.h"
#include "pet/nimlet_manager.h"
#include "pet/pet_room_links.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "room/bubble.h"
#include "room/camera_manager.h"
#include "room/heart.h"
#include "room/room_effects.h"
#include "room/touch_manager.h"
#include "shell/asset_bundle_manager.h"
#include "shell/scene_common.h"
#include "shell/sound_manager.h"
#include "shell/system_manager.h"
#include "shell/weather_manager.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Material;
using platform::Mesh;
using platform::MeshRenderer;
using platform::Transform;
namespace ui = platform::ui;

namespace {

// Puts the whole main room together in code, with BuildMainScene as the entry point. It makes the
// room box, lights and camera rig, then the controllers and their models, and only then the
// interface, which needs MainScript and TouchManager to exist. Small components defined here copy
// the state of DataManager, WeatherManager and MainScript into lights and widgets each frame.
// Hooks set on PetRoomLinks and DataManager let code outside the scene reach it. They hold handles
// or references that are checked on each call.
constexpr float kHalf = 6;       // floor half extent at room scale 1
constexpr float kWallHeight = 3.2f;
const glm::vec4 kInk{0.36f, 0.25f, 0.16f, 1};

GameObject& Child(const std::string& name, Transform* parent) {
  // The false argument keeps the local transform as it is instead of the world position. A null
  // parent leaves the object at the top level.
  GameObject& o = GameObject::Create(name);
  o.transform().SetParent(parent, false);
  return o;
}

// A visible box only. Callers that need it solid add a collider of the same size.
GameObject& Box(const std::string& name, glm::vec3 size, glm::vec3 pos, std::shared_ptr<Material> m, Transform* parent) {
  GameObject& o = Child(name, parent);
  o.transform().SetLocalPosition(pos);
  o.AddComponent<MeshRenderer>(Mesh::Box(size, 4), std::move(m));
  return o;
}

// Keeps the room's sun light in step with the clock and the light switch.
class RoomSunLight : public platform::Component {
 public:
  void Update() override {
    auto* light = gameObject().GetComponent<platform::Light>();
    DataManager* dm = DataManager::InstanceIfAny();
    WeatherManager* w = WeatherManager::InstanceIfAny();
    if (!light) return;
    // Sleep wins over the clock: a sleeping nimlet gives dim blue light at noon as well.
    const bool sleeping = dm && dm->isSleeping;
    // Without a WeatherManager a fixed time is used, so the light still gets a colour.
    const int now = w ? w->now : 600;
    if (sleeping) {
      light->color = {0.55f, 0.7f, 1.0f};
      light->intensity = 0.15f;
    } else if (now >= WeatherManager::morning && now < WeatherManager::night) {
      // Daylight runs from morning up to, but not including, night. At exactly night the warmer
      // light below takes over.
      light->color = {1.0f, 0.96f, 0.88f};
      light->intensity = 0.65f;
    } else {
      light->color = {1.0f, 0.78f, 0.5f};
      light->intensity = 0.45f;
    }
  }
};

// The ceiling lamp the light switch turns off: dark while the nimlet sleeps.
class RoomLamp : public platform::Component {
 public:
  float onIntensity = 0.35f;
  void Update() override {
    auto* light = gameObject().GetComponent<platform::Light>();
    DataManager* dm = DataManager::InstanceIfAny();
    // Written every frame, so a brightness set straight on the light does not last. Change
    // onIntensity instead.
    if (light) light->intensity = dm && dm->isSleeping ? 0.0f : onIntensity;
  }
};

// Copies what MainScript holds for the status box into its widgets.
class StatusBoxView : public platform::Component {
 public:
  struct TextBind {
    platform::Ref<ui::Text> widget;
    // A pointer to a member, not to a value: it is applied to whichever MainScript is alive in
    // that frame, so a binding never points into a dead one.
    StatusText MainScript::*field;
  };
  struct GaugeBind {
    platform::Ref<ui::Image> widget;
    StatusGauge MainScript::*field;
  };
  std::vector<TextBind> texts;
  std::vector<GaugeBind> gauges;
  // Without a MainScript the widgets keep what they last showed. A widget that is gone is skipped,
  // and its binding stays in the list.
  void LateUpdate() override {
    MainScript* ms = MainScript::InstanceIfAny();
    if (!ms) return;
    for (auto& t : texts)
      if (ui::Text* w = t.widget.Get()) w->text = (ms->*t.field).text;
    for (auto& g : gauges)
      if (ui::Image* w = g.widget.Get()) w->fillAmount = (ms->*g.field).fillAmount;
  }
};

// Returns null for an object without a RectTransform; the callers here pass objects from
// CreateUiObject.
ui::RectTransform* Rect(GameObject& o) { return o.GetComponent<ui::RectTransform>(); }

GameObject& UiBox(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  GameObject& o = ui::CreateUiObject(name, parent);
  auto* rt = Rect(o);
  rt->anchorMin = rt->anchorMax = anchor;
  // The pivot equals the anchor, so pos is the gap between matching corners or edges. With y
  // downwards, anchor {1, 0} and pos {-24, 24} put the box's top right corner 24 in from the right
  // and 24 down. Code that later places an object by its centre has to reset the pivot.
  rt->pivot = anchor;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  return o;
}

ui::Text& UiText(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, float fontSize,
                 ui::TextAnchor align = ui::TextAnchor::MiddleLeft) {
  GameObject& o = UiBox(name, parent, anchor, pos, size);
  auto& t = o.AddComponent<ui::Text>("", fontSize, kInk);
  t.alignment = align;
  t.raycastTarget = false;
  return t;
}

// Makes a rounded background and a filled bar of the same size on top, and returns only the bar.
// StatusBoxView drives its fillAmount.
ui::Image& Gauge(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec4 color) {
  GameObject& back = UiBox(name + "Back", parent, {0, 0}, pos, {190, 22});
  ui::PanelStyle style;
  style.radius = 11;
  auto& bg = back.AddComponent<ui::Image>(ui::PanelSprite(style), glm::vec4(0.85f, 0.78f, 0.68f, 1));
  bg.type = ui::ImageType::Sliced;
  bg.raycastTarget = false;
  GameObject& fill = UiBox(name, &back.transform(), {0, 0}, {0, 0}, {190, 22});
  auto& image = fill.AddComponent<ui::Image>(nullptr, color);
  image.type = ui::ImageType::Filled;
  // The bar is cut along its width: a fillAmount of 0.5 shows 95 of the 190.
  image.fillMethod = ui::FillMethod::Horizontal;
  image.raycastTarget = false;
  return image;
}

// The disc is the part that takes the press, as the glyph on it takes no hits. The corner radius
// of 48 is half of 96, which makes the square a circle.
GameObject& RoundButton(const std::string& name, Transform* parent, const char* icon, glm::vec2 anchor, glm::vec2 pos,
                        glm::vec4 color, std::function<void()> onClick) {
  GameObject& b = UiBox(name, parent, anchor, pos, {96, 96});
  ui::PanelStyle style;
  style.radius = 48;
  style.borderWidth = 4;
  style.borderColor = {1, 1, 1, 1};
  b.AddComponent<ui::Image>(ui::PanelSprite(style), color);
  b.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
  // BuildInterface looks this child up by the name Image to swap the sleep button's icon, so the
  // name must stay.
  GameObject& glyph = UiBox("Image", &b.transform(), {0.5f, 0.5f}, {0, 0}, {56, 56});
  glyph.AddComponent<ui::Image>(ui::IconSprite(icon, 96)).raycastTarget = false;
  return b;
}

void GoTo(const std::string& scene) {
  // Does nothing when there is no SystemManager.
  if (SystemManager* s = SystemManager::Instance()) s->ChangeScean(scene);
}

// ---- the room ----

struct Room {
  GameObject* roomBox = nullptr;
  // Shared with MainScript, which gets these same materials as wallpaperMat and floorpaperMat. A
  // change made to one there shows on the built room at once.
  std::shared_ptr<Material> wall, floor;
  std::shared_ptr<platform::Texture> cardboard;
};

// Everything hangs under RoomBox, so scaling that one object resizes floor, walls, flaps and their
// colliders together.
Room BuildRoom() {
  Room r;
  r.cardboard = platform::LoadTexture("Texture/cardboard_floor");
  auto wallTex = platform::LoadTexture("Texture/cardboard_wall");
  r.floor = Material::Create(glm::vec4(1), r.cardboard);
  r.floor->mainTextureScale = {4, 4};
  r.wall = Material::Create(glm::vec4(1), wallTex);
  r.wall->mainTextureScale = {4, 1.2f};
  GameObject& box = GameObject::Create("RoomBox");
  r.roomBox = &box;
  Transform* t = &box.transform();
  // 0.2 thick and centred at -0.1, so the upper face lies exactly at y 0.
  GameObject& floor = Box("Floor", {kHalf * 2, 0.2f, kHalf * 2}, {0, -0.1f, 0}, r.floor, t);
  floor.SetTag("Floor");
  floor.SetLayer(platform::Layers::NameToLayer("Floor"));
  floor.AddComponent<platform::BoxCollider>().SetSize({kHalf * 2, 0.2f, kHalf * 2});
  const float w = 0.25f;
  struct WallDef {
    const char* name;
    glm::vec3 size, pos;
  };
  // Each wall's centre is half a thickness outside the floor, so its inner face meets the edge: 6
  // + 0.125 is the centre and the faces are at 6 and 6.25. Front and back are two thicknesses
  // longer, 12.5 against 12, and so close the corners.
  const WallDef walls[] = {
      {"WallBack", {kHalf * 2 + 2 * w, kWallHeight, w}, {0, kWallHeight / 2, kHalf + w / 2}},
      {"WallFront", {kHalf * 2 + 2 * w, kWallHeight, w}, {0, kWallHeight / 2, -kHalf - w / 2}},
      {"WallLeft", {w, kWallHeight, kHalf * 2}, {-kHalf - w / 2, kWallHeight / 2, 0}},
      {"WallRight", {w, kWallHeight, kHalf * 2}, {kHalf + w / 2, kWallHeight / 2, 0}},
  };
  for (const WallDef& d : walls) {
    GameObject& wall = Box(d.name, d.size, d.pos, r.wall, t);
    // Uses the same size as the mesh, so bodies stop at the visible face.
    wall.AddComponent<platform::BoxCollider>().SetSize(d.size);
    // The close-up camera stands outside the box: walls keep bodies in but never take a touch.
    wall.SetLayer(platform::Layers::NameToLayer("Ignore Raycast"));
    // The box's flaps: faint when the camera backs far out, gone close up.
    glm::vec3 flapSize = d.size;
    flapSize.y = 6;
    // Each flap has a material of its own, while the walls share r.wall. New wallpaper set on the
    // wall material therefore leaves the flaps alone.
    auto flapMat = Material::Create({0.82f, 0.66f, 0.46f, 1}, wallTex);
    flapMat->blend = platform::BlendMode::AlphaBlend;
    flapMat->twoSided = true;
    // The wall's centre is at 1.6, so the flap's centre is at 1.6 + 1.6 + 3 = 6.2. With a height
    // of 6 it reaches from 3.2, the wall's top, to 9.2.
    GameObject& flap = Box(std::string(d.name) + "Flap", flapSize, d.pos + glm::vec3(0, kWallHeight / 2 + 3, 0), flapMat, t);
    flap.AddComponent<WallTransparent>();
  }
  box.AddComponent<Grid>();
  return r;
}

// Both lights get a component that sets their intensity each frame, so the values given here hold
// only until its first Update.
void BuildLights() {
  GameObject& sun = GameObject::Create("Directional Light");
  sun.transform().SetEulerAngles({55, -30, 0});
  auto& light = sun.AddComponent<platform::Light>();
  light.type = platform::LightType::Directional;
  sun.AddComponent<RoomSunLight>();
  GameObject& lamp = GameObject::Create("roomLight");
  lamp.transform().SetPosition({0, 7, 0});
  auto& point = lamp.AddComponent<platform::Light>();
  point.type = platform::LightType::Point;
  point.range = 16;
  point.intensity = 0.35f;
  point.color = {1.0f, 0.9f, 0.75f};
  // The lamp's starting brightness is also its level while the nimlet is awake, so the number is
  // given in one place.
  lamp.AddComponent<RoomLamp>().onIntensity = point.intensity;
}

GameObject& BuildGodModel() {
  // The nimlet body dressed as the god, bobbing on his cloud while he is on screen.
  GameObject& god = NimletManager::BuildGodModel();
  god.AddComponent<GodFloatSky>().floatValue = 0.05f;
  return god;
}

// Builds the bubble that serves as the model for BubbleCreator. It is left inactive, so the model
// itself is not seen in the room.
GameObject& BuildBubbleModel() {
  GameObject& b = GameObject::Create("bubbleModel");
  b.SetTag("Bubble");
  auto m = Material::Create({0.75f, 0.9f, 1.0f, 0.35f});
  m->blend = platform::BlendMode::AlphaBlend;
  m->emissionColor = {0.1f, 0.12f, 0.18f};
  b.AddComponent<MeshRenderer>(Mesh::Sphere(0.5f), m);
  auto& col = b.AddComponent<platform::SphereCollider>();
  col.SetRadius(0.5f);
  // A trigger reports overlaps without pushing bodies away, and the kinematic body below is not
  // moved by gravity or hits.
  col.SetTrigger(true);
  b.AddComponent<platform::Rigidbody>().SetKinematic(true);
  b.AddComponent<BubbleScript>();
  b.SetActive(false);
  return b;
}

GameObject& BuildPresent() {
  GameObject& p = GameObject::Create("presentObj");
  p.SetTag("Present");
  auto paper = Material::Create({0.95f, 0.45f, 0.5f, 1});
  auto ribbon = Material::Create({1, 0.9f, 0.4f, 1});
  p.AddComponent<MeshRenderer>(Mesh::RoundedBox({1.2f, 1.0f, 1.2f}, 0.1f), paper);
  // Slightly larger than the 1.2 by 1.0 paper, so it stands out by 0.025 on each side. With equal
  // sizes the two faces would lie in one plane and flicker.
  Box("Ribbon", {1.25f, 1.05f, 0.25f}, {0, 0, 0}, ribbon, &p.transform());
  p.AddComponent<platform::BoxCollider>().SetSize({1.2f, 1.0f, 1.2f});
  p.AddComponent<PresentFloatSky>();
  // The path is an object of its own, not a child of the present, so the nodes do not travel with
  // what moves along them.
  GameObject& path = GameObject::Create("Path1");
  auto& tp = path.AddComponent<platform::TweenPath>();
  tp.pathName = "Path1";
  // Starts and ends at x -14 and 14, well outside the walls at 6, and stays at heights of 7 to 8,
  // above the wall tops at 3.2.
  tp.nodes = {{-14, 7, 4}, {-6, 8, -2}, {0, 7, 3}, {6, 8, -2}, {14, 7, 4}};
  // Starts hidden; MainScript holds it as presentObj.
  p.SetActive(false);
  return p;
}

// ---- the interface ----

void BuildInterface(const SceneCommon& common, MainScript& ms) {
  // Later children of the canvas are drawn over earlier ones, so the order of the blocks matters:
  // menu, touch marks, hearts, certificate and at last the novel panel.
  Transform* canvas = &common.canvas->transform();
  GameObject& menu = ui::CreateUiObject("MainMenuPanel", canvas);
  // The status box, buttons and sleep hint are all children of this panel, so switching it off
  // hides them together.
  Rect(menu)->Stretch();

  // Status box.
  GameObject& status = UiBox("statusBox", &menu.transform(), {0, 0}, {16, 16}, {420, 170});
  ui::PanelStyle style;
  style.radius = 22;
  style.borderWidth = 3;
  style.borderColor = {0.62f, 0.46f, 0.3f, 1};
  status.AddComponent<ui::Image>(ui::PanelSprite(style), glm::vec4(1, 0.97f, 0.9f, 0.94f)).type = ui::ImageType::Sliced;
  auto& view = status.AddComponent<StatusBoxView>();
  Transform* s = &status.transform();
  // Makes a text and binds it to a MainScript field in one step. The first four numbers are place
  // and size inside the status box.
  auto text = [&](const char* name, StatusText MainScript::*field, glm::vec2 pos, glm::vec2 size, float fs,
                  ui::TextAnchor align = ui::TextAnchor::MiddleLeft) {
    view.texts.push_back({platform::Ref<ui::Text>(&UiText(name, s, {0, 0}, pos, size, fs, align)), field});
  };
  text("nimletNameText", &MainScript::nimletNameText, {18, 10}, {270, 40}, 28);
  text("nimletAgeText", &MainScript::nimletAgeText, {290, 10}, {110, 40}, 22, ui::TextAnchor::MiddleRight);
  // A fixed label, so it has no binding.
  UiText("LvLabel", s, {0, 0}, {18, 54}, {40, 30}, 20).text = "Lv";
  text("myLevelText", &MainScript::myLevelText, {52, 54}, {50, 30}, 24);
  text("pointText", &MainScript::pointText, {250, 54}, {70, 30}, 20, ui::TextAnchor::MiddleRight);
  text("maxPointText", &MainScript::maxPointText, {322, 54}, {80, 30}, 20);
  view.gauges.push_back({platform::Ref<ui::Image>(&Gauge("myPointSlot", s, {104, 58}, {0.98f, 0.5f, 0.62f, 1})),
                         &MainScript::myPointSlot});
  GameObject& goal = UiBox("heartGoalObj", s, {0, 0}, {86, 52}, {34, 34});
  goal.AddComponent<ui::Image>(ui::IconSprite("favorite", 64), glm::vec4(0.95f, 0.3f, 0.45f, 1)).raycastTarget = false;
  // Builds one line of the status box: icon, gauge and number. The y given is the gauge's top; the
  // taller icon and text start 4 and 6 higher, so that their middles fall at y + 11 and y + 10,
  // next to the gauge's y + 11.
  auto row = [&](const char* icon, const char* gauge, StatusGauge MainScript::*g, const char* label,
                 StatusText MainScript::*t, float y, glm::vec4 c) {
    GameObject& i = UiBox(std::string(gauge) + "Icon", s, {0, 0}, {18, y - 4}, {30, 30});
    i.AddComponent<ui::Image>(ui::IconSprite(icon, 64), kInk).raycastTarget = false;
    view.gauges.push_back({platform::Ref<ui::Image>(&Gauge(gauge, s, {56, y}, c)), g});
    text(label, t, {256, y - 6}, {100, 32}, 20);
  };
  row("restaurant", "hungrySlot", &MainScript::hungrySlot, "hungryText", &MainScript::hungryText, 98,
      {0.98f, 0.7f, 0.3f, 1});
  row("nights_stay", "sleepSlot", &MainScript::sleepSlot, "sleepText", &MainScript::sleepText, 134, {0.45f, 0.6f, 0.95f, 1});

  // Scene buttons and the light switch.
  GameObject& farm = RoundButton("Btn_Farm", &menu.transform(), "local_florist", {1, 0}, {-24, 24},
                                 {0.55f, 0.76f, 0.46f, 1}, [] { GoTo("Farm"); });
  RoundButton("Btn_Shop", &menu.transform(), "store", {1, 0}, {-136, 24}, {0.42f, 0.63f, 0.87f, 1}, [] { GoTo("Shop"); });
  // The button is found again by its name, so that name must be the same in both lines and belong
  // to no other object in the scene.
  GameObject& shopMark = UiBox("newShopItem", &GameObject::Find("Btn_Shop")->transform(), {1, 0}, {4, -4}, {26, 26});
  shopMark.AddComponent<ui::Image>(ui::PanelSprite({13, 0, {1, 1, 1, 1}}), glm::vec4(0.95f, 0.25f, 0.25f, 1));
  ms.newShopItem = shopMark;
  RoundButton("Btn_Room", &menu.transform(), "sports_esports", {1, 0}, {-248, 24}, {0.93f, 0.45f, 0.42f, 1},
              [] { GoTo("Room"); });
  GameObject& badge = UiBox("harvestBadge", &farm.transform(), {1, 0}, {6, -6}, {34, 34});
  badge.AddComponent<ui::Image>(ui::PanelSprite({17, 0, {1, 1, 1, 1}}), glm::vec4(0.95f, 0.3f, 0.25f, 1));
  auto& badgeText = UiText("harvestBadgeText", &badge.transform(), {0.5f, 0.5f}, {0, 0}, {34, 34}, 20,
                           ui::TextAnchor::MiddleCenter);
  badgeText.color = {1, 1, 1, 1};
  // Hidden until the harvestBadge hook below reports a count above 0.
  badge.SetActive(false);

  // The click holds a plain pointer, so MainScript has to live as long as the button does.
  MainScript* msp = &ms;
  GameObject& sleep = RoundButton("Btn_Sleep", &menu.transform(), "wb_sunny", {1, 1}, {-24, -24},
                                  {0.98f, 0.82f, 0.35f, 1}, [msp] { msp->SwitchLight(); });
  // The glyph that RoundButton made, kept for swapping its sprite.
  platform::Ref<ui::Image> icon = sleep.transform().Find("Image")->gameObject().GetComponent<ui::Image>();
  GameObject& hint = UiBox("TurnLightText", &menu.transform(), {1, 1}, {-130, -44}, {260, 50});
  auto& hintText = hint.AddComponent<ui::Text>(
      StringTranslationText("でんきを けしてね", "Turn off the light", "請關燈", "请关灯"), 24, kInk);
  hintText.alignment = ui::TextAnchor::MiddleRight;
  hintText.raycastTarget = false;
  hint.AddComponent<TurnLightText>();
  // The hint and the bulb follow the sleep state: lit while awake, a moon while asleep.
  class LightIcon : public platform::Component {
   public:
    platform::Ref<ui::Image> icon;
    platform::ObjectHandle hint;
    // While shown is false the icon is set whatever the sleep state, so a scene entered with the
    // nimlet asleep gets the moon on the first Update.
    bool shown = false, asleep = false;
    void Update() override {
      DataManager* dm = DataManager::InstanceIfAny();
      MainScript* ms = MainScript::InstanceIfAny();
      if (!dm) return;
      // The sprite is asked for only on the first run or when the sleep state has changed, not
      // every frame.
      if (ui::Image* i = icon.Get(); i && (!shown || asleep != dm->isSleeping)) {
        i->sprite = ui::IconSprite(dm->isSleeping ? "nights_stay" : "wb_sunny", 96);
        shown = true;
        asleep = dm->isSleeping;
      }
      // The hint needs an awake nimlet that is sleepy. This component sits on the button and not
      // on the hint, because an inactive object gets no Update and could not switch itself on
      // again.
      if (GameObject* h = hint.Get()) h->SetActive(!dm->isSleeping && ms && ms->IsSleepy());
    }
  };
  auto& li = sleep.AddComponent<LightIcon>();
  li.icon = icon;
  li.hint = hint;

  // Marks of the touch handler.
  GameObject& hand = UiBox("handMark", canvas, {0, 0}, {0, 0}, {64, 64});
  hand.AddComponent<ui::Image>(ui::IconSprite("pets", 96), glm::vec4(1)).raycastTarget = false;
  // UiBox set the pivot to the corner. With the centre instead, a position set later is where the
  // middle of the mark goes.
  Rect(hand)->pivot = {0.5f, 0.5f};
  GameObject& hold = UiBox("holdMark", canvas, {0, 0}, {0, 0}, {72, 72});
  hold.AddComponent<ui::Image>(ui::IconSprite("refresh", 96), glm::vec4(1, 1, 1, 0.9f)).raycastTarget = false;
  Rect(hold)->pivot = {0.5f, 0.5f};
  // Works only because BuildMainScene adds the TouchManager before it calls this function;
  // otherwise the marks stay unassigned.
  if (TouchManager* tm = TouchManager::InstanceIfAny()) {
    tm->handMark = hand;
    tm->holdMark = hold;
  }

  // Hearts fly over everything but the dialogue.
  GameObject& heartBox = ui::CreateUiObject("HeartBox", canvas);
  Rect(heartBox)->Stretch();
  // The heart and the text templates are its children and both stay inactive. MainScript gets all
  // three.
  ms.HeartBox = heartBox;
  GameObject& heart = UiBox("Heart_prefab", &heartBox.transform(), {0, 0}, {0, 0}, {30, 30});
  Rect(heart)->pivot = {0.5f, 0.5f};
  heart.AddComponent<ui::Image>(ui::IconSprite("favorite", 64), glm::vec4(1, 0.42f, 0.58f, 1)).raycastTarget = false;
  heart.AddComponent<HeartScript>();
  heart.SetActive(false);
  ms.Heart_prefab = heart;
  GameObject& label = UiBox("HeartText_prefab", &heartBox.transform(), {0, 0}, {0, 0}, {160, 60});
  Rect(label)->pivot = {0.5f, 0.5f};
  auto& lt = label.AddComponent<ui::Text>("", 44, glm::vec4(1));
  lt.alignment = ui::TextAnchor::MiddleCenter;
  lt.fontStyle = ui::FontStyle::Bold;
  lt.raycastTarget = false;
  label.AddComponent<ui::Outline>().effectColor = {0.5f, 0.2f, 0.3f, 0.8f};
  label.SetActive(false);
  ms.HeartText_prefab = label;

  // Certificate pop-up.
  GameObject& cert = ui::CreateUiObject("certificatePanel", canvas);
  Rect(cert)->Stretch();
  // Unlike the marks above, this dark sheet keeps its raycast target, so touches do not reach the
  // menu or the room behind it.
  cert.AddComponent<ui::Image>(nullptr, glm::vec4(0, 0, 0, 0.55f));
  GameObject& paper = UiBox("certificatePaper", &cert.transform(), {0.5f, 0.5f}, {0, 0}, {760, 560});
  ui::PanelStyle certStyle;
  certStyle.radius = 18;
  certStyle.borderWidth = 10;
  certStyle.borderColor = {0.8f, 0.62f, 0.2f, 1};
  paper.AddComponent<ui::Image>(ui::PanelSprite(certStyle), glm::vec4(1, 0.98f, 0.92f, 1)).type = ui::ImageType::Sliced;
  // Title and body stay empty until the certificatePanel hook fills them.
  auto& title = UiText("certificateTitle", &paper.transform(), {0.5f, 0}, {0, 50}, {680, 70}, 34, ui::TextAnchor::MiddleCenter);
  title.fontStyle = ui::FontStyle::Bold;
  auto& body = UiText("certificateBody", &paper.transform(), {0.5f, 0}, {0, 150}, {660, 260}, 28, ui::TextAnchor::MiddleCenter);
  // Handles are captured instead of plain references, because the hooks below are kept by
  // DataManager, which outlives this scene's objects.
  platform::ObjectHandle certHandle = cert, menuHandle = menu;
  // Undoes what the certificatePanel hook does: the panel goes away, the menu comes back and the
  // music starts again. Sleep music is picked only when a DataManager exists and says the nimlet
  // sleeps.
  RoundButton("Btn_CloseCertificate", &paper.transform(), "close", {0.5f, 1}, {0, -24}, {0.8f, 0.62f, 0.2f, 1},
              [certHandle, menuHandle] {
                if (GameObject* c = certHandle.Get()) SystemManager::PopUpPanel(*c, false);
                if (GameObject* m = menuHandle.Get()) m->SetActive(true);
                if (SoundManager* s = SoundManager::InstanceIfAny())
                  s->PlayBGM(DataManager::InstanceIfAny() && DataManager::InstanceIfAny()->isSleeping
                                 ? SoundManager::BGM_sleep
                                 : SoundManager::BGM_main);
              });
  cert.SetActive(false);

  // Hooks of the long-lived record into this scene.
  if (DataManager* dm = DataManager::Instance()) {
    platform::Ref<ui::Text> titleRef = &title, bodyRef = &body;
    // Fills in the texts before the panel pops up, so no old certificate is seen. The music is
    // stopped for the jingle and stays off until the close button restarts it. The number passed
    // in is not used.
    dm->certificatePanel.Set(cert, [certHandle, menuHandle, titleRef, bodyRef](int, const std::string& t,
                                                                               const std::string& b) {
      if (ui::Text* x = titleRef.Get()) x->text = t;
      if (ui::Text* x = bodyRef.Get()) x->text = b;
      if (GameObject* c = certHandle.Get()) SystemManager::PopUpPanel(*c, true);
      if (SoundManager* s = SoundManager::InstanceIfAny()) {
        s->StopBGM();
        s->PlaySE(SoundManager::SE_acheivement);
      }
      if (GameObject* m = menuHandle.Get()) m->SetActive(false);
    });
    dm->mainMenuVisible.Set(menu, [menuHandle] {
      GameObject* m = menuHandle.Get();
      // The whole parent chain counts, so the answer is also false when something above the menu
      // is switched off. While a certificate is open it is false, because the menu is hidden then.
      return m && m->activeInHierarchy();
    });
    platform::ObjectHandle badgeHandle = badge;
    platform::Ref<ui::Text> badgeRef = &badgeText;
    // A count of 0 hides the badge, and 3 shows it with the text 3.
    dm->harvestBadge.Set(badge, [badgeHandle, badgeRef](int ready) {
      if (GameObject* b = badgeHandle.Get()) b->SetActive(ready > 0);
      if (ui::Text* t = badgeRef.Get()) t->text = std::to_string(ready);
    });
  }
  // Stays the last call so that the dialogue is drawn above everything made before it.
  TextManager::CreateNovelPanel(*canvas);
}

}  // namespace

// The order of the steps carries the dependencies: the room first, as its parts go to MainScript,
// then TouchManager and MainScript, then the interface that is wired to both, and last the hooks.
void BuildMainScene() {
  SceneCommon common = BuildSceneCommon("Main");
  Room room = BuildRoom();
  BuildLights();

  // Camera rig: the rig carries yaw and pitch, the camera only its distance.
  GameObject& rig = GameObject::Create("CamParent");
  rig.transform().SetPosition({0, 1.5f, 0});
  // The rig looks down by 40 degrees, with the camera 40 behind it on its own z axis. That puts
  // the camera about 40 * sin 40 = 25.7 above the rig and 30.6 back from it.
  rig.transform().SetEulerAngles({40, 0, 0});
  GameObject& camObj = common.camera->gameObject();
  camObj.transform().SetParent(&rig.transform(), false);
  camObj.transform().SetLocalPosition({0, 0, -40});
  // glm takes w first, so this is the identity: the camera adds no turn of its own to the rig's.
  camObj.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  common.camera->farClipPlane = 200;
  auto& cm = camObj.AddComponent<CameraManager>();
  GameObject& sparkle = Child("touchParticle", nullptr);
  auto& ps = sparkle.AddComponent<platform::ParticleSystem>();
  // The burst does not start by itself; the object goes to CameraManager as touchParticle.
  ps.playOnAwake = false;
  ps.shape = platform::ParticleShape::Sphere;
  ps.shapeRadius = 0.05f;
  ps.startLifetime = {0.4f, 0.8f};
  ps.startSpeed = {0.3f, 0.8f};
  ps.startSize = {0.04f, 0.09f};
  ps.startColor = {1, 0.9f, 0.5f, 1};
  ps.blend = platform::BlendMode::Additive;
  // Each spark shrinks from full size to nothing over its life.
  ps.sizeOverLifetime = {1, 0};
  cm.touchParticle = sparkle;

  GameObject& controllers = GameObject::Create("MainScript");
  // Has to be added before BuildInterface, which looks it up to hand over the touch marks.
  auto& tm = controllers.AddComponent<TouchManager>();
  controllers.AddComponent<AssetBundleManager>();
  controllers.AddComponent<BubbleCreator>();
  GameObject& nmObj = GameObject::Create("NimletManager");
  auto& nm = nmObj.AddComponent<NimletManager>();
  GameObject& nimletBox = GameObject::Create("NimletBox");
  nm.nimletBox = nimletBox;
  (void)tm;

  auto& ms = controllers.AddComponent<MainScript>();
  // MainScript gets the room box and the very materials on it, not copies, so it can repaper the
  // room.
  ms.RoomBox = *room.roomBox;
  ms.wallpaperMat = room.wall;
  ms.floorpaperMat = room.floor;
  ms.cardboardTex = room.cardboard;
  ms.InteriorBox = GameObject::Create("InteriorBox");  // furniture keeps its size when the room grows
  // Like InteriorBox, these boxes stand outside RoomBox, so their contents are not scaled with the
  // room.
  ms.FoodBox = GameObject::Create("FoodBox");
  ms.bubbleBox = GameObject::Create("bubbleBox");
  ms.nimletModel = NimletManager::BuildNimletModel();
  ms.godModel = BuildGodModel();
  ms.presentObj = BuildPresent();
  // BubbleCreator was added above without a model; this fills it in.
  controllers.GetComponent<BubbleCreator>()->bubbleModel = BuildBubbleModel();

  BuildInterface(common, ms);

  // The room's services for the nimlet's controllers.
  PetRoomLinks& links = PetRoomLinks::Get();
  platform::Ref<TouchManager> tmRef = &tm;
  // Gives the half extents of the floor along x and z. Without a TouchManager it answers 6, the
  // floor's half extent at scale 1.
  links.floorArea.Set(controllers, [tmRef] {
    TouchManager* t = tmRef.Get();
    return t ? glm::vec2(t->maxAreaX, t->maxAreaZ) : glm::vec2(6);
  });

  // The room's size change from the record.
  if (DataManager* dm = DataManager::Instance()) {
    platform::ObjectHandle roomHandle = *room.roomBox;
    // Called with the new scale of the room. The music pauses for a sound, the touch area changes
    // at once, and the box itself grows or shrinks over three seconds.
    dm->roomScaleView.Set(controllers, [roomHandle, tmRef](float scale) {
      if (SoundManager* s = SoundManager::InstanceIfAny()) {
        s->PauseBGM();
        s->PlaySE(SoundManager::SE_twinkle);
      }
      // The floor's half extent is 6 at scale 1, so a scale of 1.5 gives 9. The 6 must stay equal
      // to kHalf, or touches would stop short of the walls or go past them.
      if (TouchManager* t = tmRef.Get()) t->maxAreaX = t->maxAreaZ = scale * 6;
      GameObject* r = roomHandle.Get();
      if (!r) return;
      // The same factor on all three axes, so the walls gain height along with the floor's width.
      platform::TweenArgs args = platform::TweenArgs::Vec(glm::vec3(scale));
      args.time = 3;
      args.easeType = "easeInOutQuad";
      // DataManager learns of the new size only when the tween has ended. It is looked up again
      // then, as the tween takes time and the record may be gone.
      args.onComplete = [] {
        if (DataManager* d = DataManager::InstanceIfAny()) d->FinishChangeRoomScale();
      };
      platform::Tween::ScaleTo(*r, args);
    });
  }
}

}  // namespace nimlet
