// The farm's story commands: the harvest lesson's pointing hand, which shows how a ripe
// flower is pulled, flower after flower. The scene adds this component beside the
// dialogue box's TextMethod, so the story table's names reach it.
//
// Contract: TutorialHarvest shows FarmScript::hand_point and starts the demonstration at
// flower 0; each round places the hand 1.5 units below the flower's place on screen,
// grows it from 1.2 times its size and pulls it 150 canvas units down, then moves on to
// the next flower (0, 1, 2, 3, 4, 0, ...). The loop ends once the hand is hidden (the
// first harvest hides it). Main thread only.
#pragma once

#include "platform/core/component.h"

namespace nimlet {

class FarmStoryCommands : public platform::Component {
 public:
  void Awake() override;

  void TutorialHarvest();
  void DragFlowerDemo(int _no);
  // The flower the demonstration points at next.
  int demoNo() const { return _demoNo; }
  // The flower after no in the demonstration's round.
  static int NextDemoFlower(int no) { return no >= 4 ? 0 : no + 1; }

 private:
  int _demoNo = 0;
};

}  // namespace nimlet
