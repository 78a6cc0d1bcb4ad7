// The room scenes of the shell: "Main", "Room", "Shop" and "Farm", each with its common
// start (BuildSceneCommon), a cardboard room, its name as a title in four languages,
// its music and a way back to "Main" (a "Btn_Back" button and the back key). "Main"
// has "Btn_Room", "Btn_Shop" and "Btn_Farm" to reach the others.
//
// Contract:
// - RegisterShellScenes() registers the four builders with platform::SceneManager; the
//   program calls it once at start-up (tests after each Engine::Shutdown).
// - The modules that fill a scene add to it with AddSceneContent(scene, builder):
//   content builders run, in the order they were added, after the shell's part of the
//   builder. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace nimlet {

void RegisterShellScenes();

void AddSceneContent(const std::string& sceneName, std::function<void()> builder);

// The music a shell scene starts with: "BGM_sleep" in "Main" while the nimlet sleeps.
std::string SceneMusicOf(const std::string& sceneName);

}  // namespace nimlet
