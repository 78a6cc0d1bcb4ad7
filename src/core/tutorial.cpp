// Tutorial progress: read, and raised, never lowered.
#include "core/tutorial.h"

#include "core/data_manager.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

int TutorialProgress() { return platform::PrefsStore::GetInt(DataManager::COMPLETE_TUTORIAL_NUMBER); }

bool RaiseTutorialProgress(int stage) {
  if (TutorialProgress() >= stage) return false;
  platform::PrefsStore::SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, stage);
  return true;
}

}  // namespace nimlet
