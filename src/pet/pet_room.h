// PetRoom: the room a nimlet lives in, as the nimlet's controllers see it: the room's
// own nimlet and its visitor, the furniture, the hunger the nimlet reacts to, and what
// the room does when the nimlet gives hearts, eats, drinks or has its first meal. A
// scene whose nimlets follow FollowObj has one controller derived from it (the main
// room's MainScript); elsewhere Current() is null and the controllers skip what needs a
// room.
//
// Contract: Current() finds the live one (cached); handles read empty once their object
// is gone. hungryTime is whole seconds since the reference meal. The operations do
// nothing unless the room overrides them. Main thread only.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class GameObject;
}

namespace nimlet {

class PetRoom : public platform::Component {
 public:
  static constexpr int maxHungryTime = 24000;  // seconds: starving, hunger level 10
  static constexpr int unHappyBorder = 43200;  // seconds without food: unhappy

  // The live room of the current scene, or null.
  static PetRoom* Current();

  // The nimlet of the current generation, and today's visitor of an earlier one.
  platform::ObjectHandle myNimlet;
  platform::ObjectHandle myPreviousNimlet;
  // The furniture slots, and the category ("bed", "chair", ...) of each piece built.
  std::vector<platform::ObjectHandle> myInterior;
  std::unordered_map<platform::ObjectHandle, std::string> interiorCategory;
  // True from the choice of a new kind until the evolution has been staged.
  bool isEvolutionTime = false;
  int hungryTime = 0;

  // Hunger level 0 .. 10 of a time in seconds.
  static int HungryLevel(int seconds);
  int CalcHungryCount() const { return HungryLevel(hungryTime); }
  bool CheckCanEat() const { return CalcHungryCount() > 0; }

  // Half extents of the walkable floor; by default 6 × "MY_ROOM_SCALE" on both axes.
  virtual glm::vec2 FloorArea() const { return DefaultFloorArea(); }
  static glm::vec2 DefaultFloorArea();
  // value hearts over the world position of pos, flying to the point gauge; a number
  // label in textColor when value >= 2.
  virtual void CreateHeart(int /*value*/, const platform::GameObject& /*pos*/, glm::vec4 /*textColor*/) {}
  // The nimlet reached a food piece and eats it (the meal's points and needs).
  virtual void EatFood(platform::GameObject& /*food*/) {}
  // Whether an item is a drink the nimlet takes itself, and its use when it does.
  virtual bool IsDrinkItem(platform::GameObject& /*item*/) { return false; }
  virtual void UseItem(platform::GameObject& /*item*/) {}
  // The meal that leaves the nimlet one level from full: the full-stomach bonus shows.
  virtual void ShowFullStomachBonus() {}
  // The first meal of the tutorial: the menu and the food drawer make way.
  virtual void FirstMealMenu() {}
};

}  // namespace nimlet
