// Reading and writing one generation record.
#include "core/generation_record.h"

#include "core/prefs_ex.h"

namespace nimlet {

// Characters are dropped, not replaced: "A,b|c" becomes "Abc", so a nickname read back can differ
// from the one set.
std::string RecordText(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ',' && c != '|') out += c;
  return out;
}

// The order here is the index order ParseGenerationRecord reads, from 0 for the generation to 10
// for the sleep point. Both have to change together, or saved records read into the wrong fields.
std::string FormatGenerationRecord(const GenerationRecord& r) {
  return std::to_string(r.generation) + "," + std::to_string(r.kind) + "," + RecordText(r.nickname) + "," +
         RecordText(r.birthday) + "," +
         std::to_string(r.age) + "," + PrefsEx::FormatFloat(r.scale) + "," + std::to_string(r.snack) + "," +
         std::to_string(r.vegetable) + "," + std::to_string(r.sweets) + "," + PrefsEx::FormatFloat(r.love) + "," +
         std::to_string(r.sleepPoint);
}

// Starts from a default record and overwrites only what reads as valid, so damaged text still
// gives a complete record. Trouble is listed in problems and does not stop the reading.
ParsedGenerationRecord ParseGenerationRecord(std::string_view text, int generation, int kindCount) {
  ParsedGenerationRecord out;
  GenerationRecord& r = out.record;
  r.generation = generation;
  std::vector<std::string_view> f = PrefsEx::Split(text, ',');
  if (f.size() < kGenerationRecordFields)
    out.problems.push_back(std::to_string(f.size()) + " of " + std::to_string(kGenerationRecordFields) +
                           " fields; the rest read as defaults");
  else if (f.size() > kGenerationRecordFields)
    out.problems.push_back(std::to_string(f.size()) + " fields; the extra ones are dropped");

  auto intField = [&](size_t i, int& into) {
    // A missing field keeps its default without a line of its own; the field count above has
    // already reported it.
    if (i >= f.size()) return;
    if (auto v = PrefsEx::ParseInt(f[i]))
      into = *v;
    else
      out.problems.push_back("field " + std::to_string(i) + " \"" + std::string(f[i]) + "\" is not a number");
  };
  auto floatField = [&](size_t i, float& into) {
    if (i >= f.size()) return;
    if (auto v = PrefsEx::ParseFloat(f[i]))
      into = *v;
    else
      out.problems.push_back("field " + std::to_string(i) + " \"" + std::string(f[i]) + "\" is not a number");
  };
  // A readable field 0 replaces the number passed in, so the result can name another generation.
  // LoadGeneration compares the two.
  intField(0, r.generation);
  intField(1, r.kind);
  if (f.size() > 2) r.nickname = std::string(f[2]);
  if (f.size() > 3) r.birthday = std::string(f[3]);
  intField(4, r.age);
  floatField(5, r.scale);
  intField(6, r.snack);
  intField(7, r.vegetable);
  intField(8, r.sweets);
  floatField(9, r.love);
  intField(10, r.sleepPoint);
  // Checked after parsing, so it sees the kind actually read. With a kindCount of 70, kind 69
  // stays and 70 becomes 0.
  if (r.kind < 0 || r.kind >= kindCount) {
    out.problems.push_back("kind " + std::to_string(r.kind) + " is not in the kind table; read as kind 0");
    r.kind = 0;
  }
  return out;
}

}  // namespace nimlet
