// The "Farm" scene's registration: its builder is the scene's one public entry.
#pragma once

namespace nimlet {

void RegisterFarmScene();

}  // namespace nimlet
