// CarriedPiece: the carry state of a piece the finger brings into the room (a food, a
// drink). While the touch handler holds it, it floats: no gravity, no speed, colliders
// off; let go, it wakes and falls.
//
// Contract: a member of the piece's component, called from its Awake and Update with
// the piece's own object and body (null when it has none). Main thread only.
#pragma once

namespace platform {
class GameObject;
class Rigidbody;
}  // namespace platform

namespace nimlet {

class CarriedPiece {
 public:
  // Makes the piece carried or free; does nothing when it already is.
  void Set(platform::GameObject& piece, platform::Rigidbody* body, bool carried);
  // One frame: carried while the touch handler's object is the piece.
  void Follow(platform::GameObject& piece, platform::Rigidbody* body);

 private:
  int state_ = -1;  // unknown, 0 free, 1 carried
};

}  // namespace nimlet
