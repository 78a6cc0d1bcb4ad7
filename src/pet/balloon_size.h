// BalloonSize: the sleep bubble's growth (swells to 3 × the nimlet's scale, then breathes
// between that and 1) and, in the main room, its turn with the nimlet's nose.
//
// Contract: on the bubble object; reads DataManager.myNimletScale at Start. Main thread only.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace nimlet {

class BalloonSize : public platform::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  void FollowNose();
  platform::ObjectHandle myNimletNose;
};

}  // namespace nimlet
