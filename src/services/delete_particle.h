// DeleteParticle: destroys its object once the particle effect on it has finished.
// Main thread only.
#pragma once

#include "platform/core/component.h"

namespace nimlet {

class DeleteParticle : public platform::Component {
 public:
  void LateUpdate() override;
};

}  // namespace nimlet
