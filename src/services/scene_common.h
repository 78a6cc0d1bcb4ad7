// What every game scene starts with: the long-lived managers, the scene's
// SystemManager (with its cover), SoundManager, WeatherManager where the scene has a
// room, the main camera and the UI canvas root.
//
// Contract:
// - Call BuildSceneCommon(name) first in every game scene builder ("Title", "Login",
//   "Main", "Room", "Shop", "Farm"), in the scene being built. Starting at any scene
//   works: DataManager and CSVManager are made by whichever scene comes first and kept
//   across scene loads; the copy each later scene makes runs the day check and destroys
//   itself (their own rule). AdManager and DebugManager join them once their modules
//   exist (see AddLongLivedManager).
// - Objects made here (names are what scripts and tests find): "Main Camera" (tag
//   "MainCamera"), "Canvas" (the interface root, sorting order 0), "SystemManager"
//   (with "TransitionCanvas"/"Transition", the full-screen cover, above everything),
//   "SoundManager", and "WeatherManager" in "Main", "Room" and "Farm"; in "Room" also
//   the sun "sunLight" and the lamp "roomLight" it switches.
// - The returned pointers live with the scene. Main thread only.
#pragma once

#include <functional>
#include <span>
#include <string>

namespace platform {
class GameObject;
class Camera;
}  // namespace platform

namespace nimlet {

class SystemManager;
class SoundManager;
class WeatherManager;

struct SceneCommon {
  platform::GameObject* canvas = nullptr;  // interface root: add panels under it
  platform::Camera* camera = nullptr;      // the main camera
  SystemManager* system = nullptr;
  SoundManager* sound = nullptr;
  WeatherManager* weather = nullptr;       // null in scenes without a room
};

SceneCommon BuildSceneCommon(const std::string& sceneName);

// True for the scenes that follow the local clock (ambient light, sky).
bool SceneHasWeather(const std::string& sceneName);

// A manager that lives across scene loads and is made by whichever scene comes first:
// maker runs in every scene build (after DataManager and CSVManager) and must create
// the manager when missing (or a copy that destroys itself). AdManager and DebugManager
// register here from their modules; registering the same name again replaces it.
void AddLongLivedManager(const std::string& name, std::function<void()> maker);

// Puts the named children of canvas on top of the others, in the order given (bottom
// to top: a list of services/orders.h). A listed name the canvas lacks is logged.
void ArrangeCanvasLayers(platform::GameObject& canvas, std::span<const char* const> bottomToTop);

}  // namespace nimlet
