// The hide-and-seek compass arrow.
#include "pet/point_to_nimlet.h"

#include "platform/core/game_object.h"
#include "platform/render/render.h"

namespace nimlet {

void PointToNimlet::Update() {
  if (platform::GameObject* target = targetNimlet.Get()) {
    if (auto* r = gameObject().GetComponent<platform::MeshRenderer>()) r->SetEnabled(true);
    transform().LookAt(target->transform().position());
  } else {
    // A handle whose object is gone is dropped before hiding.
    targetNimlet = platform::ObjectHandle();
    gameObject().SetActive(false);
    return;
  }
  // Runs after aiming, and deactivates the object itself: whoever sets a new targetNimlet must
  // activate the arrow again too.
  if (cameraTarget && cameraTarget() == targetNimlet) {
    targetNimlet = platform::ObjectHandle();
    gameObject().SetActive(false);
  }
}

}  // namespace nimlet
