// Mersenne twister behind Random; seeded from the system until Seed() is called.
#include "platform/core/random.h"

#include <random>

namespace platform {
namespace {

std::mt19937_64& Engine() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(Engine());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Map 53 random bits onto [0, 1] inclusive of both ends.
  double unit = static_cast<double>(Engine()() >> 11) / static_cast<double>((1ull << 53) - 1);
  return static_cast<float>(min + (max - min) * unit);
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace platform
