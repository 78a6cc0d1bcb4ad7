// Generations on the record: writing the current nimlet's record and calling an earlier
// generation back as the current nimlet.
//
// Contract: operate on the live DataManager and write every key they change at once.
// Main thread only.
#pragma once

#include "core/generation_record.h"

namespace nimlet {

class DataManager;

namespace GenerationExchange {

// The current nimlet as a record: generation "NOW_NIMLET_GENERATION" (the field when the
// key is missing; at least 1), the rest from the record's fields.
GenerationRecord CurrentRecord(const DataManager& dm);
// Writes CurrentRecord at its generation's element of "ARRAY_NIMLET_GENERATION".
void StoreCurrent(const DataManager& dm);

// The level points after calling back a nimlet of this age: at or above the cap
// (300 + 40 × age up to age 9, 700 from 10) they become cap - 10.
int CapLevelPoints(int point, int age);

// Loads generation's record as the current nimlet: generation, kind, nickname, birthday,
// age, scale, food, love and sleep points, kind names, capped level points; hunger and
// loneliness start afresh (meal and petting times now) and the nimlet is awake. The
// generation is the element's number whatever field 0 says. False, changing nothing,
// when there is no record of it.
bool LoadGeneration(DataManager& dm, int generation);

// Calling back: the current nimlet's record is stored first, then generation is
// loaded. False, changing nothing, when generation has no record or is out of range.
bool Exchange(DataManager& dm, int generation);

}  // namespace GenerationExchange

}  // namespace nimlet
