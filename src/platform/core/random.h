// The engine's one random generator. Seedable so tests and --seed runs repeat exactly.
// Main thread only.
#pragma once

#include <cstdint>

namespace platform {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Integers: min inclusive, max exclusive; returns min when max <= min.
  static int Range(int min, int max);
  // Floats: both ends inclusive.
  static float Range(float min, float max);
  // A float in [0, 1].
  static float Value();
};

}  // namespace platform
