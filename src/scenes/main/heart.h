// HeartScript: a heart of the interface that flies from where it was made to the point
// gauge (UIManager::heartGoalObj) and adds one point when it arrives.
//
// Contract: on an interface element (canvas units) made by MainScript::CreateHeart;
// destroys itself 0.5 s after arriving. Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/singleton_component.h"

namespace nimlet {

class HeartScript : public platform::Component {
 public:
  void Start() override;
  void DeleteHeart();

  // Flight seconds for a heart of local scale x: the small hearts of a large gift spread
  // out over [0.5, 10], the others take [1, 2.5].
  static float FlightTime(float scaleX);
  // Whether the arrival of a heart of local scale x plays the gauge sound.
  static bool PlaysSound(float scaleX, int shownPoints);
  float flightTime() const { return rand; }

 private:
  float rand = 1;
};

}  // namespace nimlet
