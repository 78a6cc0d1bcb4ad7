// The room scenes' shared frame: room, title, music and the way back.
#include "services/room_scene.h"

#include "core/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "services/localization_components.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Material;
using platform::Mesh;
using platform::MeshRenderer;
using platform::Transform;

namespace {

// Starts the scene's music once the scene is running.
class SceneMusic : public platform::Component {
 public:
  // Must be filled in before Start runs; BuildRoomScene does so in the statement that adds the
  // component.
  std::string clip;
  void Start() override {
    if (SoundManager* sound = SoundManager::InstanceIfAny()) sound->PlayBGM(clip);
  }
};

// Each call makes its own material, so surfaces that share a texture can still differ in tiling
// and tint.
std::shared_ptr<Material> Cardboard(const char* texture, glm::vec2 tiling, glm::vec4 tint) {
  auto m = Material::Create(tint, platform::LoadTexture(texture));
  m->mainTextureScale = tiling;
  return m;
}

// The position is the centre of the box, relative to parent, so callers offset a part by half its
// size to line up a face.
void Part(const char* name, glm::vec3 size, glm::vec3 position, std::shared_ptr<Material> material, Transform* parent) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetParent(parent, false);
  o.transform().SetLocalPosition(position);
  o.AddComponent<MeshRenderer>(Mesh::Box(size), std::move(material));
}

// An open cardboard box: floor and three walls.
void BuildCardboardRoom(const RoomSceneLook& look) {
  // The inner space runs from z = -3.6 to 3.0, which makes depth 6.6 and midZ -0.3. No wall closes
  // the front, because the main camera looks in from z = -5.7.
  const float halfWidth = 3.5f, back = 3.0f, front = -3.6f, height = 2.6f, wall = 0.12f;
  const float depth = back - front, midZ = (back + front) / 2;
  auto floor = Cardboard("Texture/cardboard_floor", {3.5f, 3.3f}, look.floorTint);
  auto walls = Cardboard("Texture/cardboard_wall", {3.0f, 1.1f}, glm::vec4(1));
  // Slightly darker than the back wall, so the corners stay visible.
  auto sides = Cardboard("Texture/cardboard_wall", {3.0f, 1.1f}, {0.96f, 0.93f, 0.90f, 1});
  GameObject& room = GameObject::Create("CardboardRoom");
  Transform* r = &room.transform();
  // A slab 0.1 thick centred at y = -0.05 has its top at exactly y = 0, where the walls begin.
  Part("Floor", {halfWidth * 2, 0.1f, depth}, {0, -0.05f, midZ}, floor, r);
  // Walls are pushed outwards by half their thickness, so the inner faces stay at x = -3.5, x =
  // 3.5 and z = 3.0. The back wall is 7.24 wide, two thicknesses more than the floor, to cover the
  // ends of the side walls.
  Part("WallBack", {halfWidth * 2 + wall * 2, height, wall}, {0, height / 2, back + wall / 2}, walls, r);
  Part("WallLeft", {wall, height, depth}, {-halfWidth - wall / 2, height / 2, midZ}, sides, r);
  Part("WallRight", {wall, height, depth}, {halfWidth + wall / 2, height / 2, midZ}, sides, r);
}

// Called only when look.keyLight is set; a scene that brings its own sun would otherwise be lit by
// two.
void KeyLight() {
  GameObject& sun = GameObject::Create("Directional Light");
  sun.transform().SetEulerAngles({50, -35, 0});
  auto& light = sun.AddComponent<platform::Light>();
  light.type = platform::LightType::Directional;
  light.color = {1.0f, 0.95f, 0.86f};
  light.intensity = 0.6f;
}

void Title(GameObject& canvas, const RoomSceneLook& look) {
  GameObject& title = platform::ui::CreateUiObject("sceneTitleText", &canvas.transform());
  auto* rt = title.GetComponent<platform::ui::RectTransform>();
  // Anchor and pivot name the same point, so the offset of 24 is the gap between the canvas edge
  // and the title's edge.
  rt->anchorMin = rt->anchorMax = {0.5f, 0};
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {520, 70};
  rt->SetAnchoredPosition({0, 24});
  auto& text = title.AddComponent<platform::ui::Text>(look.title.ja, 44, glm::vec4(0.36f, 0.25f, 0.16f, 1));
  text.alignment = platform::ui::TextAnchor::MiddleCenter;
  text.fontStyle = platform::ui::FontStyle::Bold;
  // The title is wider than its words, so it lets presses through to whatever lies behind it.
  text.raycastTarget = false;
  // A cream edge keeps the brown title readable over a night sky as over a wall.
  auto& edge = title.AddComponent<platform::ui::Outline>();
  edge.effectColor = {1.0f, 0.96f, 0.88f, 0.9f};
  edge.effectDistance = {2, 2};
  // The label is created in Japanese and LocalizeText swaps it at Start. The font sizes are left
  // at 0, which keeps the size of 44 in every language.
  auto& localize = title.AddComponent<LocalizeText>();
  localize.englishText = look.title.en;
  localize.tiwaniseText = look.title.tw;
  localize.chineseText = look.title.cn;
}

// The anchor doubles as the pivot, so position is the gap between matching corners: anchor {0, 0}
// with {24, 24} leaves 24 units on both sides. The caller gets the button back and may add to it.
GameObject& RoundButton(GameObject& canvas, const std::string& name, const char* icon, glm::vec2 anchor,
                        glm::vec2 position, glm::vec4 color, std::function<void()> onClick) {
  GameObject& button = platform::ui::CreateUiObject(name, &canvas.transform());
  auto* rt = button.GetComponent<platform::ui::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = anchor;
  rt->sizeDelta = {96, 96};
  rt->SetAnchoredPosition(position);
  platform::ui::PanelStyle style;
  // Half of the 96 unit side, which turns the square panel into a circle.
  style.radius = 48;
  style.borderWidth = 4;
  style.borderColor = {1, 1, 1, 1};
  button.AddComponent<platform::ui::Image>(platform::ui::PanelSprite(style), color);
  button.AddComponent<platform::ui::Button>().onClick.AddListener(std::move(onClick));

  GameObject& glyph = platform::ui::CreateUiObject("Icon", &button.transform());
  auto* grt = glyph.GetComponent<platform::ui::RectTransform>();
  grt->sizeDelta = {56, 56};
  auto& image = glyph.AddComponent<platform::ui::Image>(platform::ui::IconSprite(icon, 96));
  // The icon lies over the middle of the button; as a target it would take presses meant for the
  // button's own image.
  image.raycastTarget = false;
  return button;
}

// Looks the SystemManager up at the moment of the press, so the button's callback holds no pointer
// to it; without one the press does nothing.
void GoTo(const std::string& scene) {
  if (SystemManager* system = SystemManager::Instance()) system->ChangeScean(scene);
}

}  // namespace

SceneCommon BuildRoomScene(const RoomSceneLook& look) {
  const std::string name = look.name;
  // Has to come first: the title and the button need its canvas, and the music component is
  // attached to its sound object.
  SceneCommon common = BuildSceneCommon(name);
  BuildCardboardRoom(look);
  if (look.keyLight) KeyLight();
  Title(*common.canvas, look);
  RoundButton(*common.canvas, "Btn_Back", "arrow_back", {0, 0}, {24, 24}, {0.80f, 0.62f, 0.42f, 1},
              [] { GoTo("Main"); });
  // The clip is chosen while the scene is being built, but playing waits for SceneMusic's Start.
  common.sound->gameObject().AddComponent<SceneMusic>().clip = SceneMusicOf(name);
  return common;
}

// Sleep is looked at only for "Main" and only at the time of the call, so a nimlet falling asleep
// later does not change the result already given. Without a DataManager, "Main" gets the ordinary
// music.
std::string SceneMusicOf(const std::string& sceneName) {
  if (sceneName == "Shop") return SoundManager::BGM_shop;
  if (sceneName == "Main") {
    DataManager* data = DataManager::InstanceIfAny();
    if (data && data->isSleeping) return SoundManager::BGM_sleep;
  }
  return SoundManager::BGM_main;
}

}  // namespace nimlet
