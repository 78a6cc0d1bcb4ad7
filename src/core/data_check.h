// Content rules of the master data tables: what every shipped table must satisfy beyond
// being readable (field counts, ranges, required rows and texts, fonts, text size).
//
// Contract:
// - CheckDataFolder reads the tables from a folder the way the game does and returns one
//   problem line per fault ("NimletData.csv:12: nameEn ..."); no problems means the
//   content is fit to ship. The story table is checked when its file exists (or always,
//   with requireStory).
// - Glyph coverage is asked of a GlyphSource so the rules need no font library; the
//   datacheck program answers it with the CJK font faces.
// Pure functions apart from reading the folder; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace datacheck {

// The font face a text is drawn with: Japanese and English texts use the JP face,
// traditional Chinese the TC face, simplified Chinese the SC face.
enum class Face { JP, TC, SC };

// Answers whether a face has a glyph for a code point.
using GlyphSource = std::function<bool(Face, char32_t)>;

struct CheckOptions {
  bool requireStory = false;
  GlyphSource glyphs;  // empty: glyph coverage is not checked
  // Source folder scanned for the text ids the code asks for (the calls GameText, TextAll,
  // TextIn, TextId calls); empty: the ids are not checked against the code.
  std::filesystem::path sourceDir;
};

// Besides the content tables: the text table (TextData.csv: every cell filled, each text
// fits its box "WxL" with its slots at their longest, the same slots and tags in every
// language) and the glossary (Glossary.csv: one name per language for the god, the
// nimlet, each game and panel, and the spellings no text may use instead), applied to
// every text of every table.
std::vector<std::string> CheckDataFolder(const std::filesystem::path& dir, const CheckOptions& options);

// Text ids the code asks for, with file and line ("scenes/main/growth.cpp:82").
struct TextIdUse {
  std::string id;
  std::string where;
};
std::vector<TextIdUse> TextIdsInSource(const std::filesystem::path& sourceDir);

// Japanese and Chinese string literals of the code outside developer logs and the few
// places listed in data_check.cpp, one line each ("scenes/x.cpp:12: \"...\"").
std::vector<std::string> CjkLiteralsInSource(const std::filesystem::path& sourceDir);

// ---- text measures, shared with the tests ----

// Decodes UTF-8; false for malformed bytes.
bool DecodeUtf8(std::string_view text, std::vector<char32_t>* out);

// Width in half-width units: ASCII, Latin and general punctuation 1, everything else
// (kana, CJK, full-width forms) 2, half-width katakana 1.
int CharWidth(char32_t c);

// Lines a text takes in a box 40 half-width units wide: "\n" breaks, long lines wrap at
// spaces (or anywhere in CJK text). Colour and size tags take no room.
int WrappedLines(std::string_view text, int widthUnits = 40);

// The rich-text tags of a text in order ("<color=#FFC01DFF>", "</color>", "<size=24>",
// "</size>"); error set when a tag is malformed or tags are not balanced.
std::vector<std::string> RichTextTags(std::string_view text, std::string* error);

// Story commands the dialogue runner can call by name from a table row.
const std::vector<std::string>& KnownStoryCommands();

}  // namespace datacheck
