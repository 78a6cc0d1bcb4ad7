// Scenes by name. A scene is a builder function that makes its objects; loading a
// scene destroys every object of the previous one except those kept with
// GameObject::DontDestroyOnLoad, then runs the builder. LoadScene() takes effect at the
// end of the current frame; LoadSceneNow() at once (start-up, tests). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

using SceneBuilder = std::function<void()>;

class SceneManager {
 public:
  static void Register(const std::string& name, SceneBuilder builder);
  static bool IsRegistered(const std::string& name);
  static std::vector<std::string> RegisteredNames();

  // False (with an error log) for a name nobody registered.
  static bool LoadScene(const std::string& name);
  static bool LoadSceneNow(const std::string& name);
  static bool HasPendingLoad();
  // Called by the frame loop at the end of a frame.
  static void ProcessPendingLoad();

  static const std::string& ActiveSceneName();
  static int ActiveSceneId();

  // Unloading listeners run before the old objects go (the name is the old scene's);
  // loaded listeners after the builder ran (the new scene's name). Engine modules use
  // them to make and drop per-scene state such as the physics world.
  static int AddUnloadingListener(std::function<void(const std::string&)> listener);
  static int AddLoadedListener(std::function<void(const std::string&)> listener);
  static void RemoveListener(int id);

  // Forgets every registration and listener (tests).
  static void ResetForTests();
};

}  // namespace platform
