// The Sandbox scene builder: the room, then the parts other modules add.
#include "sandbox/sandbox.h"

#include "platform/core/scene_manager.h"

void RegisterSandboxScene() {
  platform::SceneManager::Register("Sandbox", [] {
    BuildSandboxRoom();
    // The build defines these when the part's file exists (see CMakeLists.txt): a
    // weak symbol would not do, since nothing would pull an unreferenced object
    // file out of a static library.
#if NIMLET_SANDBOX_PHYSICS
    BuildSandboxPhysics();
#endif
#if NIMLET_SANDBOX_UI
    BuildSandboxUi();
#endif
  });
}
