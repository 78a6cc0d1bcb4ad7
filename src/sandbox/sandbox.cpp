// The Sandbox scene builder: the room, its physics toys, its interface.
#include "sandbox/sandbox.h"

#include "platform/core/scene_manager.h"

void RegisterSandboxScene() {
  platform::SceneManager::Register("Sandbox", [] {
    BuildSandboxRoom();
    BuildSandboxPhysics();
    BuildSandboxUi();
  });
}
