// Floating while carried, falling once let go: the pieces pulled out of the drawers.
#include "scenes/main/carried_piece.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "scenes/main/touch_manager.h"

namespace nimlet {

void CarriedPiece::Set(platform::GameObject& piece, platform::Rigidbody* body, bool carried) {
  const int state = carried ? 1 : 0;
  // state_ starts at -1, so the first call takes effect either way; later calls act only on a
  // change.
  if (state == state_) return;
  state_ = state;
  if (body) {
    body->SetUseGravity(!carried);
    if (carried) {
      body->SetVelocity(glm::vec3(0));
      body->SetAngularVelocity(glm::vec3(0));
    } else {
      body->WakeUp();
    }
  }
  // With its colliders off, a carried piece can't push things or be hit by rays.
  for (platform::Collider* c : piece.GetComponentsInChildren<platform::Collider>()) c->SetEnabled(!carried);
}

void CarriedPiece::Follow(platform::GameObject& piece, platform::Rigidbody* body) {
  TouchManager* tm = TouchManager::InstanceIfAny();
  const bool wasCarried = state_ == 1;
  const bool carried = tm && tm->touchObj.Get() == &piece;
  Set(piece, body, carried);
  // The throw is taken only in the frame the finger lets go, after Set has restored gravity and
  // woken the body.
  if (wasCarried && !carried && body && tm)
    if (const auto v = tm->TakeThrow(piece)) body->SetVelocity(*v);
}

}  // namespace nimlet
