// Tutorial progress, "COMPLETE_TUTORIAL_NUMBER": 0 nothing done, 1 the first nimlet named,
// 2 first meal, 3 farm tutorial done, 4 main tutorial done (back key and achievements
// on), 5 and 6 the two play-room tutorials. It only ever grows.
//
// Contract: reads and writes the store at once. Main thread only.
#pragma once

namespace nimlet {

// The stored progress (absent counts as 0).
int TutorialProgress();
// Raises the progress to stage when it is lower; true when it changed.
bool RaiseTutorialProgress(int stage);

}  // namespace nimlet
