// Layer name table. The first five follow the usual engine defaults; the game's own
// layers sit from 8 on ("Hunter" must be 13: the escape game's chasers are made there).
#include "platform/core/layers.h"

#include <array>

namespace platform {
namespace {

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Floor";
    n[9] = "Nimlet";
    n[10] = "Camera";
    n[11] = "Interior";
    n[12] = "Food";
    n[13] = "Hunter";
    n[14] = "Coin";
    return n;
  }();
  return names;
}

}  // namespace

int Layers::NameToLayer(const std::string& name) {
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < 32 ? Names()[layer] : none;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) Names()[layer] = std::move(name);
}

unsigned Layers::Mask(std::initializer_list<const char*> names) {
  unsigned mask = 0;
  for (const char* n : names)
    if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << static_cast<unsigned>(layer);
  return mask;
}

}  // namespace platform
