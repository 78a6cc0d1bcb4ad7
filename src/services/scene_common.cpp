// The common start of every game scene.
#include "services/scene_common.h"

#include <map>

#include "core/csv_manager.h"
#include "core/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "services/localization_language.h"
#include "services/orders.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/weather_manager.h"

namespace nimlet {

using platform::GameObject;

namespace {

// Assembles the objects a scene begins with and hands back pointers to them; BuildSceneCommon
// drives the helpers in a fixed order. A map shared by the whole program links AddLongLivedManager
// to the builds: a maker runs from the next build after its registration. The map is created on
// first use, so registering works even during static initialisation.
std::map<std::string, std::function<void()>>& LongLivedMakers() {
  static std::map<std::string, std::function<void()>> makers;
  return makers;
}

// Radius 0 gives square corners, so a stretched cover leaves no gaps in the corners of the screen.
platform::ui::SpritePtr CoverPicture(glm::vec4 color) {
  platform::ui::PanelStyle style;
  style.radius = 0;
  style.fill = color;
  return platform::ui::PanelSprite(style);
}

void CreateLongLivedManagers() {
  // Each scene makes its copy, as every scene of the game holds these managers: the
  // first one is kept, a later one runs the day check and destroys itself.
  GameObject::Create("DataManager").AddComponent<DataManager>();
  GameObject::Create("CSVManager").AddComponent<CSVManager>();
  // The map sorts by name, so makers run in alphabetical order whatever the order of registration;
  // one maker must not count on another having been registered earlier. An empty maker is skipped.
  for (auto& [name, maker] : LongLivedMakers())
    if (maker) maker();
}

platform::Camera& CreateMainCamera() {
  GameObject& camera = GameObject::Create("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 2.45f, -5.7f});
  camera.transform().LookAt({0, 0.8f, 0.9f});
  auto& cam = camera.AddComponent<platform::Camera>();
  cam.fieldOfView = 47;
  cam.nearClipPlane = 0.1f;
  cam.farClipPlane = 60;
  // Every layer except UI, which keeps the model copies of the preview stages out of the main
  // view.
  cam.cullingMask = ~(1u << platform::kLayerUI);
  return cam;
}

SystemManager& CreateSystemManager() {
  // The cover sits on its own canvas above every other interface.
  GameObject& coverCanvas = platform::ui::CreateCanvas("TransitionCanvas", CanvasOrder::SceneCover);
  auto& group = coverCanvas.AddComponent<platform::ui::CanvasGroup>();
  // Opaque from the start, so the new scene begins hidden behind the cover.
  group.alpha = 1;
  GameObject& cover = platform::ui::CreateUiObject("Transition", &coverCanvas.transform());
  cover.GetComponent<platform::ui::RectTransform>()->Stretch();
  auto& pictures = cover.AddComponent<TransitionControll>();
  pictures.white = CoverPicture({1, 1, 1, 1});
  pictures.red = CoverPicture({0.93f, 0.45f, 0.42f, 1});
  pictures.blue = CoverPicture({0.42f, 0.63f, 0.87f, 1});
  pictures.green = CoverPicture({0.55f, 0.76f, 0.46f, 1});
  // White is what the cover shows until another of the four pictures is assigned.
  auto& image = cover.AddComponent<platform::ui::Image>(pictures.white);

  // Made inactive so the cover is assigned before Awake runs.
  GameObject& object = GameObject::Create("SystemManager");
  object.SetActive(false);
  auto& system = object.AddComponent<SystemManager>();
  system.Transition = platform::Ref<platform::ui::Image>(&image);
  object.SetActive(true);
  return system;
}

// Needs the WeatherManager to exist already, since both lights are handed to it as handles. The
// sun starts on and the lamp off, which is the daytime state.
void CreateRoomLights(WeatherManager& weather) {
  GameObject& sun = GameObject::Create("sunLight");
  auto& sunLight = sun.AddComponent<platform::Light>();
  sunLight.type = platform::LightType::Directional;
  sunLight.color = {1.0f, 0.95f, 0.85f};
  sunLight.intensity = 0.5f;
  sun.transform().SetEulerAngles({50, -35, 0});
  weather.sunLight = sun.handle();

  GameObject& lamp = GameObject::Create("roomLight");
  lamp.transform().SetPosition({0, 2.3f, 0.5f});
  auto& lampLight = lamp.AddComponent<platform::Light>();
  lampLight.type = platform::LightType::Point;
  lampLight.color = {1.0f, 0.82f, 0.6f};
  lampLight.intensity = 1.2f;
  lampLight.range = 7;
  lamp.SetActive(false);
  weather.roomLight = lamp.handle();
}

}  // namespace

// An exact, case-sensitive match. For other names BuildSceneCommon leaves weather null, so code
// shared between scenes must check it.
bool SceneHasWeather(const std::string& sceneName) {
  return sceneName == "Main" || sceneName == "Room" || sceneName == "Farm";
}

// Only stores the maker; nothing is created until a scene is built. Registering an empty function
// under a name switches that manager's creation off.
void AddLongLivedManager(const std::string& name, std::function<void()> maker) {
  LongLivedMakers()[name] = std::move(maker);
}

// The long-lived managers come first, so the scene objects made after them can look them up. The
// text face is set before the canvas exists, so labels added later start with the right one.
SceneCommon BuildSceneCommon(const std::string& sceneName) {
  SceneCommon out;
  CreateLongLivedManagers();
  ApplyStoredTextLanguage();

  out.camera = &CreateMainCamera();
  out.canvas = &platform::ui::CreateCanvas("Canvas", CanvasOrder::Scene);
  out.system = &CreateSystemManager();
  out.sound = &GameObject::Create("SoundManager").AddComponent<SoundManager>();
  if (SceneHasWeather(sceneName)) {
    out.weather = &GameObject::Create("WeatherManager").AddComponent<WeatherManager>();
    if (sceneName == "Room") CreateRoomLights(*out.weather);
  }
  return out;
}

// Moves each named layer to the end in turn, so the last name ends up on top. With children X, B,
// A and the list A, B, the result is X, A, B; unlisted children keep their order underneath.
void ArrangeCanvasLayers(GameObject& canvas, std::span<const char* const> bottomToTop) {
  platform::Transform& root = canvas.transform();
  for (const char* name : bottomToTop) {
    platform::Transform* layer = nullptr;
    // Looks at direct children only and stops at the first match, so of two children with the same
    // name just the first is moved. A missing name does not stop the rest from being arranged.
    for (int i = 0; i < root.childCount() && !layer; ++i)
      if (root.GetChild(i)->gameObject().name() == name) layer = root.GetChild(i);
    if (layer)
      layer->SetAsLastSibling();
    else
      platform::LogError(std::string("canvas layer missing: ") + name);
  }
}

}  // namespace nimlet
