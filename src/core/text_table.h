// The texts that code shows, by id, from the text table (assets/data/TextData.csv):
// buttons, panels, messages, refusals and the lines the god and Satoko say from code.
//
// Contract:
// - A row holds an id, the box the text is shown in ("WxL": L lines of W half-width
//   units, checked by datacheck) and one cell per language (JP, EN, TW, CN).
// - GameText(id, slots) picks the cell of the stored language ("JP", "TW", "CN"; anything
//   else English, as for every text built in code) and fills its named slots.
// - Slots: "{name}" is replaced by the slot's value. "{count|# day|# days}" picks the
//   first form when the value is 1 and the second otherwise, "#" standing for the value;
//   languages without plurals simply write "{count}". "{a:kind}" is the value with its
//   English article ("a Nugget", "an Acorn"); "{o:number}" the English ordinal ("2nd").
// - An id missing from the table, a slot without a value or an empty cell is logged as
//   an error and shows the id (or the slot) as it stands: never a crash, never a blank.
// - The table is read with the other master data tables (MasterData::Get()). Main thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/localization.h"

namespace nimlet {

// One named value for a slot of a text.
struct TextSlot {
  std::string_view key;
  std::string value;
  TextSlot(std::string_view k, std::string v) : key(k), value(std::move(v)) {}
  TextSlot(std::string_view k, int v) : key(k), value(std::to_string(v)) {}
  TextSlot(std::string_view k, long long v) : key(k), value(std::to_string(v)) {}
};
using TextSlots = std::vector<TextSlot>;

// The text of id in the stored language, slots filled. (Not "Text": that is the
// interface's label type, which most scene files use unqualified.)
std::string GameText(std::string_view id, const TextSlots& slots = {});
// The text of id in a given language code, with the same choice as GameText().
std::string TextIn(std::string_view lang, std::string_view id, const TextSlots& slots = {});
// All four languages of id, each with its slots filled (for widgets that keep a quad).
TextQuad TextAll(std::string_view id, const TextSlots& slots = {});

// Marks a text id kept in a table of code (a tab, a card) so the checker finds it.
constexpr const char* TextId(const char* id) { return id; }

// "a" or "an" before an English word.
std::string EnglishArticle(std::string_view word);

// "st", "nd", "rd" or "th" after a number written in digits.
std::string EnglishOrdinalSuffix(std::string_view number);

// Fills the slots of one cell. Unknown slots stay as written and are named in *missing.
std::string FillSlots(std::string_view pattern, const TextSlots& slots, std::vector<std::string>* missing = nullptr);

// The slot names a cell uses, in order ("{count|# day|# days}" gives "count"); error set
// when a brace is not closed or a slot has no name.
std::vector<std::string> SlotNames(std::string_view pattern, std::string* error);

}  // namespace nimlet
