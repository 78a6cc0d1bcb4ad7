// LoadingRotation: spins a loading indicator about the view axis, -360 degrees a second.
// Main thread only.
#pragma once

#include "platform/core/component.h"

namespace nimlet {

class LoadingRotation : public platform::Component {
 public:
  static constexpr float kDegreesPerSecond = -360.0f;
  void Update() override;
};

}  // namespace nimlet
