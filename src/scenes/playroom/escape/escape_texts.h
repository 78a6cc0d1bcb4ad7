// Every text of the escape game a player reads, in its four languages (from the text
// table), in one place.
//
// Contract: plain values; the caller picks the language (StringTranslationText or the
// room's Say). Main thread (the first call reads the text table).
#pragma once

#include "core/escape_rules.h"
#include "core/localization.h"

namespace nimlet::escape_texts {

// The god's line when he runs in the nimlet's place; n in 0 .. kGodLineCount - 1
// (anything else gives line 0).
const TextQuad& GodLine(int n);

// The explanation shown at the start: its title and its three rows.
const TextQuad& ExplainTitle();
const TextQuad& ExplainSteer();
const TextQuad& ExplainCoins();
const TextQuad& ExplainRangers();

// The dash button's label and the best result's label.
const TextQuad& DashLabel();
const TextQuad& BestLabel();

}  // namespace nimlet::escape_texts
