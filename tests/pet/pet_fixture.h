// Shared fixture of the nimlet behaviour tests: the game-state fixture in the main scene
// with a record, a MainScript that does not run its scene start, and nimlets whose
// FollowObj is stepped by hand (rolls given, not drawn).
#pragma once

#include "core/game_state_fixture.h"
#include "pet/follow_obj.h"
#include "scenes/main/main_script.h"
#include "pet/nimlet_animator.h"
#include "pet/pet_room_links.h"
#include "platform/anim/animator.h"

namespace pet_test {

// FollowObj with its state machine bound without a frame.
class SteppedFollow : public nimlet::FollowObj {
 public:
  void Bind() { animator = gameObject().GetComponent<platform::Animator>(); }
  platform::Animator& anim() { return *animator; }
};

class PetTest : public gamestate_test::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    platform::Animator::Install();
    dm = &CreateDataManager();
    LoadScene("Main");
    platform::GameObject& holder = platform::GameObject::Create("MainScript");
    holder.SetActive(false);  // found by Instance, but its scene start never runs
    ms = &holder.AddComponent<nimlet::MainScript>();
  }
  void TearDown() override {
    nimlet::PetRoomLinks::Get() = nimlet::PetRoomLinks();
    GameStateTest::TearDown();
  }

  // A nimlet at pos; `mine` makes it MainScript.myNimlet, else the visitor.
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
  nimlet::MainScript* ms = nullptr;
};

}  // namespace pet_test
