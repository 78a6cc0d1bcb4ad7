// The farm's field as a small garden: grass and hills, a picket fence, trees and bushes,
// a stone path, a sign and a watering can, clouds, two butterflies, the sun that follows
// the clock, and the five soil beds the plots stand on (farm_plots.h).
//
// Contract: call in the scene being built. Positions in metres. Main thread only.
#pragma once

namespace nimlet {

// The scenery (static, merged into few draws) under one root "Garden", the sun
// "sunLight" and the butterflies.
void BuildGarden();

}  // namespace nimlet
