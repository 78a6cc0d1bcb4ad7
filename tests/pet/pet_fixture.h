// Shared fixture of the nimlet behaviour tests: the game-state fixture with a record, a
// room of the test's own (PetRoom) that counts what the nimlet asks of it, and nimlets
// whose FollowObj is stepped by hand (rolls given, not drawn).
#pragma once

#include <functional>

#include "core/game_state_fixture.h"
#include "pet/follow_obj.h"
#include "pet/nimlet_animator.h"
#include "pet/pet_room.h"
#include "platform/anim/animator.h"

namespace pet_test {

// FollowObj with its state machine bound without a frame.
class SteppedFollow : public nimlet::FollowObj {
 public:
  void Bind() { animator = gameObject().GetComponent<platform::Animator>(); }
  platform::Animator& anim() { return *animator; }
};

// The room the nimlets of a test live in: what they ask of it goes to the test.
class TestRoom : public nimlet::PetRoom {
 public:
  std::function<void(platform::GameObject&)> eat, use;
  std::function<bool(platform::GameObject&)> isDrink;
  std::function<void()> firstMeal;
  void EatFood(platform::GameObject& food) override {
    if (eat) eat(food);
  }
  bool IsDrinkItem(platform::GameObject& item) override { return isDrink && isDrink(item); }
  void UseItem(platform::GameObject& item) override {
    if (use) use(item);
  }
  void FirstMealMenu() override {
    if (firstMeal) firstMeal();
  }
};

class PetTest : public gamestate_test::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    platform::Animator::Install();
    dm = &CreateDataManager();
    LoadScene("Main");
    ms = &platform::GameObject::Create("Room").AddComponent<TestRoom>();
  }

  // A nimlet at pos; `mine` makes it the room's myNimlet, else the visitor.
  SteppedFollow& MakeNimlet(bool mine, glm::vec3 pos = glm::vec3(0, 0, 0), float scale = 1) {
    platform::GameObject& o = platform::GameObject::Create(mine ? "Mine" : "Visitor");
    o.SetTag("Nimlet");
    o.transform().SetPosition(pos);
    o.transform().SetLocalScale(glm::vec3(scale));
    o.AddComponent<platform::Animator>().SetController(nimlet::NimletAnimatorController());
    auto& f = o.AddComponent<SteppedFollow>();
    f.SetEnabled(false);
    f.Bind();
    (mine ? ms->myNimlet : ms->myPreviousNimlet) = o.handle();
    return f;
  }
  platform::GameObject& MakeThing(const char* tag, glm::vec3 pos) {
    platform::GameObject& o = platform::GameObject::Create(tag);
    o.SetTag(tag);
    o.transform().SetPosition(pos);
    return o;
  }

  nimlet::DataManager* dm = nullptr;
  TestRoom* ms = nullptr;  // the room, named as the main room's controller is
};

}  // namespace pet_test
