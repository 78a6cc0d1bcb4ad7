// FoodInfo: a food piece lying in (or carried into) the main room. It floats while the
// finger carries it and falls once let go; the nimlet eats it on contact (AddPoint);
// it watches the pieces stacked on it for the stacking challenge.
//
// Contract:
// - On the root of a food object made by the food drawer (tag "Food", layer "Food",
//   child of MainScript::FoodBox, named "Food_<foodId>"), with a Rigidbody and colliders.
// - AddPoint is the meal: hearts, category count, hunger, stored stock, room count.
// Main thread only.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "scenes/main/carried_piece.h"

namespace nimlet {

class FoodInfo : public platform::Component {
 public:
  int foodId = 0;
  int foodPoint = 0;
  int foodCategory = 0;
  platform::ObjectHandle upperFood;
  bool isGround = false;
  bool isWall = false;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnCollisionStay(const platform::Collision& collision) override;

  // Eats the food (once; a second call does nothing).
  void AddPoint();
  bool isTouched() const { return isTouched_; }
  float stackTimer() const { return timer; }

  // Counts the pieces of this stack, this one included: follows upperFood while each
  // link is a food of the same id that does not lean on the floor; stops at the first
  // link that fails.
  int StackHeight() const;
  // One frame of the stack timer with a qualifying stack; grants the achievement once
  // the stack stood kStackSeconds and clears upperFood.
  void JudgeStack(float deltaSeconds);

 private:
  // Lets the nimlet the food touches eat it; true when other is a nimlet.
  bool MeetNimlet(platform::GameObject& other);
  bool isTouched_ = false;
  unsigned floorLayer = 0;
  float timer = 0;
  CarriedPiece carry_;
};

}  // namespace nimlet
