// SafeAreaPadding: keeps an interface rectangle inside the screen's safe area (clear of
// notches and rounded corners). Whenever the screen's shape changes (or on the first
// frame) its anchors become the safe area divided by the screen size.
// Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace nimlet {

class SafeAreaPadding : public platform::Component {
 public:
  void Update() override;

 private:
  // The desktop has no orientation sensor; the window's size stands in for it.
  glm::ivec2 lastScreen_{0};
};

}  // namespace nimlet
