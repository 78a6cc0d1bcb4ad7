// Names of the 32 object layers. Physics masks and camera culling use the numbers;
// game code and prefab data use the names.
#pragma once

#include <string>

namespace platform {

constexpr int kLayerDefault = 0;
constexpr int kLayerUI = 5;

class Layers {
 public:
  // -1 for an unknown name.
  static int NameToLayer(const std::string& name);
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, std::string name);
  // Bit mask of the named layers; unknown names are ignored.
  static unsigned Mask(std::initializer_list<const char*> names);
};

}  // namespace platform
