// Flow rules of the story table: the rows the game's code starts talks at, what each of
// those talks must do for the game to go on, and where commands may stand.
//
// Contract:
// - StoryStarts() lists every row the dialogue box shows first: the rows code starts a run
//   at, and row N + 1 for every continuation number N (a direct line followed by story
//   rows). Continuation numbers themselves are listed by StoryContinuationRows().
// - CheckStoryFlow returns one problem line per fault ("row 61: ..."); none means every
//   talk starts where code expects it, ends at an empty-text row, runs the commands the
//   game needs from it, and no row holds text the game can never show.
// - A run is followed row by row from its start to the first row with empty textJa (the
//   runner stops there after that row's command), the way the dialogue box reads it.
// Pure functions, any thread.
#pragma once

#include <string>
#include <vector>

#include "core/master_data.h"

namespace datacheck {

struct StoryStart {
  int row = 0;
  std::string what;  // who starts it, for messages
};

// Rows shown first by a run, in ascending order (a row may be listed once).
const std::vector<StoryStart>& StoryStarts();

// Continuation numbers: code shows a direct line, then row N + 1.
const std::vector<int>& StoryContinuationRows();

// The speakers the dialogue box knows: the god, the girl, tutorial instructions and the
// unnamed voice.
const std::vector<std::string>& StorySpeakers();

std::vector<std::string> CheckStoryFlow(const nimlet::StoryData& story);

// Whether some scene registers a story command of that name.
bool IsStoryCommand(const std::string& name);

}  // namespace datacheck
