// The rules of naming a new nimlet: which names the god accepts, the names he proposes,
// his lines, and the start of the new generation once a name is decided.
//
// Contract:
// - CheckName counts UTF-16 code units (8 at most), refuses '"', '\'' and '|', and also
//   ',' (the generation record separates its fields with it), with the symbol line.
// - RandomName takes a line of the name list (the draw passed in) in the player's
//   language: the written name in English, its reading in Japanese, the Chinese name in
//   Chinese; an empty first field gives one of five fallback names of that language.
// - StartNewGeneration changes the record and stores every key at once: the counters +1,
//   the nimlet reset to a newborn of kind 0 with the name, the needs' references
//   cleared; it sends the naming events. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/localization.h"

namespace nimlet {

class DataManager;

enum class NameCheck { Empty, TooLong, BadSymbol, Accepted };

// What the god says about a name, and where the story goes on.
struct NameReply {
  TextQuad line;
  int nextRow = 0;       // the row the talk continues at
  int continuation = 0;  // the continuation number of the line
};

struct NamingRules {
  static constexpr int kMaxNameUnits = 8;
  static int Utf16Units(std::string_view utf8);
  static NameCheck CheckName(std::string_view name);
  // The god's line on a typed name (ConfirmName).
  static NameReply ConfirmReply(NameCheck check, const std::string& name);
  // His proposal of a name (GodSelectName).
  static NameReply ProposalReply(const std::string& name);
  // His words once the name is decided (DecideName): row 83 for a later generation.
  static NameReply DecidedReply(const std::string& name, bool laterGeneration);
  // The three choices of the second choice box.
  static TextQuad AnotherGodNameText();
  static TextQuad AnotherOwnNameText();
  static TextQuad DecideText(const std::string& name);
  // A proposal: line `draw` of the list in the language, else fallback `fallbackDraw`
  // (0 .. 4) in that language.
  static std::string RandomName(const std::vector<std::string>& nameList, int draw, int fallbackDraw,
                                const std::string& language);
  // "2026年12月23日": the birthday as the record keeps it, in every language.
  static std::string BirthdayText(int year, int month, int day);
};

// DecideName's changes of the record for the name (steps of the growth time, points,
// counters, the newborn's values, sleep and needs, the analytics events).
void StartNewGeneration(DataManager& dm, const std::string& name);

}  // namespace nimlet
