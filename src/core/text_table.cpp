// Texts by id: the row lookup, the language pick and the slot filling.

#include <cctype>
#include <unordered_map>

#include "core/master_data.h"
#include "core/text_table.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace nimlet {

namespace {

// The text table, read on first use. It is kept apart from MasterData::Get() so that
// reading a text never installs the game-state lookup of the other tables.
struct LoadedTexts {
  TextData table;
  // The values point at rows inside table, so table.param must not change once the index is built.
  std::unordered_map<std::string, const TextParam*> index;
};

// Loaded once and kept until the program ends, which is why callers may hold pointers to rows. If
// the file cannot be read, the reason is logged, the table stays empty and every text then shows
// its id.
const LoadedTexts& Texts() {
  static const LoadedTexts loaded = [] {
    LoadedTexts t;
    std::string text, reason;
    std::vector<std::string> problems;
    if (ReadTextFile(platform::AssetPath("data") / kTextDataFile, &text, &reason))
      t.table = ParseTextData(text, kTextDataFile, &problems);
    else
      problems.push_back(reason);
    for (const std::string& p : problems) platform::LogError("text table: " + p);
    // emplace keeps the first entry, so of two rows with the same id the earlier one is used.
    for (const TextParam& row : t.table.param) t.index.emplace(row.id, &row);
    return t;
  }();
  return loaded;
}

const TextParam* FindRow(std::string_view id) {
  const auto& index = Texts().index;
  auto it = index.find(std::string(id));
  return it == index.end() ? nullptr : it->second;
}

const std::string* ValueOf(const TextSlots& slots, std::string_view key) {
  for (const TextSlot& s : slots)
    if (s.key == key) return &s.value;
  return nullptr;
}

// The missing row is tested before the empty cell, since an unknown id also arrives with an empty
// cell and should be logged as unknown, not as untranslated.
std::string Filled(const TextParam* row, std::string_view id, const std::string& cell, std::string_view lang,
                   const TextSlots& slots) {
  if (!row) {
    platform::LogError("text: no text \"" + std::string(id) + "\" in " + kTextDataFile);
    return std::string(id);
  }
  if (cell.empty()) {
    platform::LogError("text: \"" + std::string(id) + "\" has no " + std::string(lang) + " text");
    return std::string(id);
  }
  std::vector<std::string> missing;
  std::string out = FillSlots(cell, slots, &missing);
  for (const std::string& m : missing)
    platform::LogError("text: \"" + std::string(id) + "\" is shown without a value for {" + m + "}");
  return out;
}

}  // namespace

// Only the first letters count, in either case: "Acorn" gives "an", "Nugget" and "Unicorn" give
// "a". The casts to unsigned char are needed because tolower is undefined for negative values,
// which bytes of non-English text can have.
std::string EnglishArticle(std::string_view word) {
  if (word.empty()) return "a";
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
  // "Unicorn" sounds like "you": a consonant.
  const bool you = c == 'u' && word.size() >= 3 && std::tolower(static_cast<unsigned char>(word[1])) == 'n' &&
                   std::tolower(static_cast<unsigned char>(word[2])) == 'i';
  return std::string_view("aeiou").find(c) != std::string_view::npos && !you ? "an" : "a";
}

std::string EnglishOrdinalSuffix(std::string_view number) {
  const size_t n = number.size();
  const char last = n ? number[n - 1] : '0';
  // The tens digit is tested before the last one: "21" gives "st", but "11" and "112" give "th".
  if (n >= 2 && number[n - 2] == '1') return "th";  // 11th, 12th, 13th
  return last == '1' ? "st" : last == '2' ? "nd" : last == '3' ? "rd" : "th";
}

// Stops at the first error and returns the names found so far. On success *error is left
// untouched, so the caller must clear it beforehand to tell the two apart.
std::vector<std::string> SlotNames(std::string_view pattern, std::string* error) {
  std::vector<std::string> names;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '}') {
      if (error) *error = "a '}' closes no slot";
      return names;
    }
    if (pattern[i] != '{') continue;
    const size_t end = pattern.find('}', i);
    if (end == std::string_view::npos) {
      if (error) *error = "a '{' is never closed";
      return names;
    }
    std::string_view inner = pattern.substr(i + 1, end - i - 1);
    std::string_view name = inner.substr(0, inner.find('|'));
    if (name.substr(0, 2) == "a:" || name.substr(0, 2) == "o:") name.remove_prefix(2);
    // Catches "{}", "{|x}" and "{a:}", and also a second '{' before the closing brace.
    if (name.empty() || inner.find('{') != std::string_view::npos) {
      if (error) *error = "a slot has no name";
      return names;
    }
    names.emplace_back(name);
    i = end;
  }
  return names;
}

// Copies the plain text up to each slot, then the slot's value, and goes on after the closing
// brace. Inserted values are not scanned again, so a brace inside a value is shown as it is.
std::string FillSlots(std::string_view pattern, const TextSlots& slots, std::vector<std::string>* missing) {
  std::string out;
  out.reserve(pattern.size() + 16);
  size_t i = 0;
  while (i < pattern.size()) {
    const size_t open = pattern.find('{', i);
    const size_t end = open == std::string_view::npos ? open : pattern.find('}', open);
    // With no further complete slot the rest is copied unchanged, including a '{' that is never
    // closed.
    if (end == std::string_view::npos) {
      out.append(pattern.substr(i));
      break;
    }
    out.append(pattern.substr(i, open - i));
    std::string_view inner = pattern.substr(open + 1, end - open - 1);
    const size_t bar = inner.find('|');
    std::string_view key = inner.substr(0, bar);
    // The prefix is cut off before the lookup, so "{a:kind}" and "{kind}" share the value "kind".
    // With a prefix, plural forms after a '|' are ignored.
    const bool article = key.substr(0, 2) == "a:", ordinal = key.substr(0, 2) == "o:";
    if (article || ordinal) key.remove_prefix(2);
    const std::string* value = ValueOf(slots, key);
    if (!value) {
      if (missing) missing->emplace_back(key);
      out.append(pattern.substr(open, end - open + 1));
    } else if (article) {
      out += EnglishArticle(*value) + " " + *value;
    } else if (ordinal) {
      out += *value + EnglishOrdinalSuffix(*value);
    } else if (bar == std::string_view::npos) {
      out += *value;
    } else {
      // "{count|one|other}": English-style plurals, "#" is the number itself.
      std::string_view forms = inner.substr(bar + 1);
      const size_t second = forms.find('|');
      // For "{count|# day|# days}", the value 1 gives "1 day" and 3 gives "3 days". With a single
      // form there is nothing to choose, and it serves every value.
      std::string_view form = *value == "1" || second == std::string_view::npos ? forms.substr(0, second)
                                                                                 : forms.substr(second + 1);
      for (char c : form) {
        if (c == '#') out += *value;
        else out.push_back(c);
      }
    }
    i = end + 1;
  }
  return out;
}

std::string GameText(std::string_view id, const TextSlots& slots) { return TextIn(CurrentLanguage(), id, slots); }

std::string TextIn(std::string_view lang, std::string_view id, const TextSlots& slots) {
  const TextParam* row = FindRow(id);
  static const std::string none;
  const std::string& cell = !row ? none : lang == "JP" ? row->JP : lang == "TW" ? row->TW : lang == "CN" ? row->CN : row->EN;
  // Any other language code is passed on as EN, so that a log about an empty cell names the column
  // that was really read.
  return Filled(row, id, cell, lang == "JP" || lang == "TW" || lang == "CN" ? lang : std::string_view("EN"), slots);
}

// The four cells are filled separately, so one empty language shows the id while the others keep
// their text, and an unknown id is logged four times.
TextQuad TextAll(std::string_view id, const TextSlots& slots) {
  const TextParam* row = FindRow(id);
  static const TextParam none;
  const TextParam& r = row ? *row : none;
  return TextQuad{Filled(row, id, r.JP, "JP", slots), Filled(row, id, r.EN, "EN", slots),
                  Filled(row, id, r.TW, "TW", slots), Filled(row, id, r.CN, "CN", slots)};
}

}  // namespace nimlet
