// The rules of stroking: steps, hearts, love and the petting count.
#include "core/stroke_rules.h"

#include "core/data_manager.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

// The cases match the count before this petting exactly, so 9 means the 10th. As the count grows
// by one each time, no milestone is passed over.
int StrokeRules::PettingAchievement(int countBefore) {
  switch (countBefore) {
    case 0: return 2;
    case 9: return 9;
    case 99: return 10;
    case 299: return 11;
    default: return 0;
  }
}

StrokeResult StrokeStep(StrokeState& state, DataManager* dm) {
  StrokeResult r;
  ++state.pettingDist;
  // The threshold follows the points still left and so changes on the way: at 11 points a heart
  // takes 10 steps, at 10 points it takes 12.
  if (state.pettingDist < StrokeRules::StepsPerHeart(state.lonelyPoint)) return r;
  state.pettingDist = 0;
  r.petted = true;
  if (state.lonelyPoint <= 0) {
    r.exhausted = true;
    return r;
  }
  state.lonelyPoint -= 1;
  r.hearts = 1;
  if (!dm) return r;
  dm->AddLovePoint(0.1f);
  // Reached only on the step from 1 to 0; later strokes leave above as exhausted, so a petting
  // counts once.
  if (state.lonelyPoint == 0) {
    const int before = platform::PrefsStore::GetInt(DataManager::ACHIEVEMENT_PETTING_COUNT);
    platform::PrefsStore::SetInt(DataManager::ACHIEVEMENT_PETTING_COUNT, before + 1);
    r.achievement = StrokeRules::PettingAchievement(before);
    if (r.achievement) dm->GetAchievement(r.achievement);
  }
  return r;
}

}  // namespace nimlet
