// Shared fixture of the play room tests: the game fixture's engine, store, clock
// (2026-03-14 10:00 local) and scenes, the animator, a save past the tutorial, and the
// room's controller at hand after LoadRoom.
#pragma once

#include "core/data_manager.h"
#include "platform/anim/animator.h"
#include "scenes/playroom/move_camera.h"
#include "scenes/playroom/playroom_scene.h"
#include "scenes/playroom/room_script.h"
#include "common/game_fixture.h"

namespace playroom_test {

class PlayroomTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::Animator::Install();
    SetInt(nimlet::DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
  }

  void LoadRoom(int frames = 60) {
    Load("Room", frames);
    room = nimlet::RoomScript::InstanceIfAny();
    dm = nimlet::DataManager::InstanceIfAny();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(dm, nullptr);
  }

  // Objects of that name under the drop-item container.
  std::vector<platform::GameObject*> Drops(const std::string& name) const {
    std::vector<platform::GameObject*> out;
    platform::GameObject* box = room->dropItemBox.Get();
    if (!box) return out;
    for (platform::Transform* c : box->transform().children())
      if (c->gameObject().name() == name && !c->gameObject().destroyPending()) out.push_back(&c->gameObject());
    return out;
  }

  int Tickets() const { return dm->itemValue[2]; }
  static int64_t Now() { return platform::WallClock::UtcTicks(); }
  static int64_t Secs(int64_t s) { return s * platform::kTicksPerSecond; }

  nimlet::RoomScript* room = nullptr;
  nimlet::DataManager* dm = nullptr;
};

}  // namespace playroom_test
