// A wall clock's hand: at scene start it turns to the local hour (30 degrees an hour) or
// minute (6 degrees a minute) about its vertical axis, and stays there.
// Main thread only.
#pragma once

#include "platform/core/component.h"

namespace nimlet {

class ClockHandRotate : public platform::Component {
 public:
  bool isHour = true;
  int Value = 0;
  void Start() override;
};

}  // namespace nimlet
