// One generation's record, element `generation` of "ARRAY_NIMLET_GENERATION": eleven
// fields joined by "," (generation, kind, nickname, birthday, age, scale, snack,
// vegetable and sweets points, love, sleep point).
//
// Contract: pure functions, any thread. The record has no escaping, so a "," or "|" in a
// nickname or birthday would shift the fields: the writer leaves them out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nimlet {

struct GenerationRecord {
  int generation = 0;
  int kind = 0;
  std::string nickname;
  std::string birthday;
  int age = 0;
  float scale = 0.5f;
  int snack = 0;
  int vegetable = 0;
  int sweets = 0;
  float love = 50;
  int sleepPoint = 100;
};

constexpr int kGenerationRecordFields = 11;

// The text with every "," and "|" left out.
std::string RecordText(std::string_view text);
std::string FormatGenerationRecord(const GenerationRecord& record);

struct ParsedGenerationRecord {
  GenerationRecord record;
  // One line per field that was missing, not a number, or a kind outside the table;
  // empty when the text was sound.
  std::vector<std::string> problems;
};

// Missing fields (a record of fewer than eleven fields) and fields that are not numbers
// read as the defaults of a newborn: generation = the given number, kind 0, age 0,
// scale 0.5, points 0, love 50, sleep 100. A kind outside 0 .. kindCount-1 reads as 0.
ParsedGenerationRecord ParseGenerationRecord(std::string_view text, int generation, int kindCount);

}  // namespace nimlet
