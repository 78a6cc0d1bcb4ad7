// The rules of stroking the nimlet: a stroke is counted in steps (the finger moved far
// enough in one frame); enough steps make one heart, which takes a loneliness point and
// gives 0.1 love; the stroke that takes the last point counts one completed petting,
// with its achievements at the 1st, 10th, 100th and 300th.
//
// Contract: StrokeStep changes the record (love, "ACHIEVEMENT_PETTING_COUNT", the
// achievements) and the counters passed in, and says what the scene shows. Main thread.
#pragma once

namespace nimlet {

class DataManager;

// Steps since the last heart, and the loneliness points still to take (0 .. 20).
struct StrokeState {
  int pettingDist = 0;
  int lonelyPoint = 0;
};

// What one stroke step did.
struct StrokeResult {
  bool petted = false;    // enough steps: the petting sound, whatever came of it
  int hearts = 0;         // hearts to release from the nimlet
  bool exhausted = false; // nothing left to give: the hand dims
  int achievement = 0;    // an achievement this stroke earned, 0: none
};

struct StrokeRules {
  // Steps per heart by loneliness: 8 above 20, 10 from 11, 12 below.
  static int StepsPerHeart(int lonelyPoint) { return lonelyPoint > 20 ? 8 : (lonelyPoint >= 11 ? 10 : 12); }
  // The achievement earned by a completed petting, from the count read before it; 0: none.
  static int PettingAchievement(int countBefore);
};

// One stroke step on the room's nimlet. dm may be null (no record: nothing is given).
StrokeResult StrokeStep(StrokeState& state, DataManager* dm);

}  // namespace nimlet
