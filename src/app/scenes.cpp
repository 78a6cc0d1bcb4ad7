// The scene list of the program.
#include "app/scenes.h"

#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "sandbox/sandbox.h"

namespace app {

void RegisterScenes() {
  using platform::SceneManager;
  SceneManager::Register(kStartupScene, [] {
    // The title is the game's front door; until it is part of the build the engine's
    // sandbox stands in, so a plain start still opens a working scene.
    const char* next = SceneManager::IsRegistered("Title") ? "Title" : "Sandbox";
    if (!SceneManager::IsRegistered("Title")) platform::Log("Title scene not built yet; opening the sandbox");
    SceneManager::LoadScene(next);
  });
  RegisterSandboxScene();
}

}  // namespace app
