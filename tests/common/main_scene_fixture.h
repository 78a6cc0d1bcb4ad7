// Shared fixture of the tests that play the whole "Main" scene headless: the shell
// fixture's engine, store, clock and scenes, plus the save of an awake nimlet past the
// tutorial and the load of the room with its script and data manager at hand.
//
// Contract: call StoreAwakeNimlet before LoadMain (the save is read on load); ms and dm
// are the scene's own and live until the next load or TearDown.
#pragma once

#include <cstdint>

#include "common/game_fixture.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "scenes/main/main_script.h"

namespace nimlet_test {

class MainSceneTest : public shelltest::ShellTest {
 protected:
  // 2026-12-23 06:00 UTC = 15:00 local.
  static inline const int64_t kAfternoon = platform::WallClock::FromCivil(2026, 12, 23, 6, 0, 0);

  // Past `tutorial` steps of the tutorial, awake with `sleepPoint` rest, and slept, fed
  // and petted at `now` (tests move a time back for a hungry or lonely nimlet).
  static void StoreAwakeNimlet(int64_t now, int tutorial, int sleepPoint) {
    SetInt(nimlet::DataManager::COMPLETE_TUTORIAL_NUMBER, tutorial);
    SetInt(nimlet::DataManager::SLEEP_POINT, sleepPoint);
    SetInt(nimlet::DataManager::IS_SLEEP, 0);
    nimlet::PrefsEx::SetLong(nimlet::DataManager::LAST_BED_TIME, now);
    nimlet::PrefsEx::SetLong(nimlet::DataManager::LAST_MEAL_TIME, now);
    nimlet::PrefsEx::SetLong(nimlet::DataManager::LAST_PETTING_TIME, now);
  }

  // Loads "Main" and runs `frames` (the camera intro takes 1.2 s); the room must have its
  // script, its data manager and the nimlet.
  void LoadMain(int frames = 120) {
    Load("Main", frames);
    ms = nimlet::MainScript::InstanceIfAny();
    dm = nimlet::DataManager::InstanceIfAny();
    ASSERT_NE(ms, nullptr);
    ASSERT_NE(dm, nullptr);
    ASSERT_NE(ms->myNimlet.Get(), nullptr);
  }

  nimlet::MainScript* ms = nullptr;
  nimlet::DataManager* dm = nullptr;
};

}  // namespace nimlet_test
