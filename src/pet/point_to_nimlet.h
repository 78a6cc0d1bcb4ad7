// PointToNimlet: the hide-and-seek compass arrow. It shows and looks at targetNimlet
// while there is one, and hides once the room camera has locked on that nimlet.
//
// Contract: on the arrow object (its MeshRenderer is shown and hidden). The scene sets
// cameraTarget, which answers the room camera's current target; without it the arrow
// never counts the nimlet as found. Main thread only.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace nimlet {

class PointToNimlet : public platform::Component {
 public:
  platform::ObjectHandle targetNimlet;
  std::function<platform::ObjectHandle()> cameraTarget;

  void Update() override;
};

}  // namespace nimlet
