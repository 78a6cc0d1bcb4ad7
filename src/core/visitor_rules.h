// Today's visitor: once there are two generations, an earlier nimlet visits the rooms for
// three hours a day. The schedule (local day, start hour, generation) is drawn once a day
// and stored, so every scene and every start that day agrees on it.
//
// Contract: TodaysVisitor reads and, on a new day or a damaged value, draws and stores the
// schedule ("PREVIOUS_NIMLET_DATE" as "day,startHour", "PREVIOUS_NIMLET_GENERATION"; a new
// draw also resets "GET_DROP_ITEM_VALUE"). Draws use the engine generator. Main thread.
#pragma once

#include <optional>

namespace nimlet {

class DataManager;

struct VisitorSchedule {
  int day = 0;         // local day of month the schedule was drawn
  int startHour = 0;   // 0 .. 23
  int generation = 0;  // 1 .. latest generation - 1
  bool present = false;  // within the window at the local hour of the call
};

struct VisitorRules {
  // The window: present while startHour <= hour <= startHour + 2.
  static bool VisitorPresent(int startHour, int localHour) {
    return startHour <= localHour && localHour <= startHour + 2;
  }
};

// Today's schedule; nullopt while there is no earlier generation.
std::optional<VisitorSchedule> TodaysVisitor(const DataManager& dm);

}  // namespace nimlet
