// The "Farm" scene: five plots in a fenced garden that grow food in real time, the
// harvest by pulling a ripe flower, the two growth boosts and the farm's camera.
//
// Contract: RegisterFarmScene() registers the scene's builder with
// platform::SceneManager (replacing any earlier "Farm"); the program calls it once at
// start-up, tests after each Engine::Shutdown. Main thread only.
#pragma once

namespace nimlet {

void RegisterFarmScene();

}  // namespace nimlet
