// Today's visitor: the stored schedule, or a new one for a new day.
#include "core/visitor_rules.h"

#include <sstream>
#include <string>

#include "core/data_manager.h"
#include "platform/core/random.h"
#include "platform/core/wall_clock.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

using platform::PrefsStore;

// Works out which earlier generation visits today and whether it is in the rooms right now. Stored
// text is kept only if its day and hour and the stored generation all pass the checks; otherwise a
// new schedule is written along with a cleared item value. With a latest generation below 2,
// nothing is read or written.
std::optional<VisitorSchedule> TodaysVisitor(const DataManager& dm) {
  if (dm.latestNimletGeneration < 2) return std::nullopt;
  const platform::CivilTime local = platform::WallClock::Local();
  VisitorSchedule v;
  v.day = local.day;
  // Stands only while no schedule has been stored: the first visit then starts in the current
  // hour, so the visitor is present at once.
  v.startHour = local.hour;
  bool keep = false;
  if (PrefsStore::HasKey(DataManager::PREVIOUS_NIMLET_DATE)) {
    // "day,startHour"; damaged text draws a new schedule.
    const std::string stored = PrefsStore::GetString(DataManager::PREVIOUS_NIMLET_DATE);
    int day = -1, hour = -1;
    char comma = 0;
    std::istringstream in(stored);
    v.generation = PrefsStore::GetInt(DataManager::PREVIOUS_NIMLET_GENERATION);
    if ((in >> day >> comma >> hour) && comma == ',' && day == local.day && hour >= 0 && hour <= 23 &&
        v.generation >= 1 && v.generation < dm.latestNimletGeneration) {
      v.startHour = hour;
      keep = true;
    } else {
      v.startHour = platform::Random::Range(0, 23);
    }
  }
  if (!keep) {
    PrefsStore::SetString(DataManager::PREVIOUS_NIMLET_DATE,
                          std::to_string(local.day) + "," + std::to_string(v.startHour));
    v.generation = platform::Random::Range(1, dm.latestNimletGeneration);
    PrefsStore::SetInt(DataManager::PREVIOUS_NIMLET_GENERATION, v.generation);
    PrefsStore::SetInt(DataManager::GET_DROP_ITEM_VALUE, 0);
  }
  // The window does not wrap past midnight: a start of 22 covers 22 and 23 only.
  v.present = VisitorRules::VisitorPresent(v.startHour, local.hour);
  return v;
}

}  // namespace nimlet
