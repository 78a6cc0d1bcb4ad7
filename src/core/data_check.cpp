// Content rules of the master data tables.
//
// [SECTION] text measures   (UTF-8, widths, wrapping, rich-text tags, script sets)
// [SECTION] text checks     (one text field: glyphs, size, tags, script)
// [SECTION] table checks    (kinds, foods, shop, achievements, story, name list)
#include "core/data_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>

#include "core/csv_reader.h"
#include "core/master_data.h"
#include "core/text_table.h"

namespace datacheck {

using nimlet::CsvTable;

// ============================================================================
// [SECTION] text measures
// ============================================================================

bool DecodeUtf8(std::string_view text, std::vector<char32_t>* out) {
  // When the result is false, out holds the characters decoded before the fault, so a caller that
  // needs the whole text has to test the result. An empty text succeeds with no characters.
  out->clear();
  size_t i = 0;
  while (i < text.size()) {
    // The lead byte gives the sequence length and the first payload bits. For C3 A9, extra is 1
    // and cp starts at 3; the second byte then makes (3 << 6) | 0x29 = 0xE9. A stray continuation
    // byte (80 to BF) or a lead byte from F8 up fits no branch and is refused.
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) { cp = c; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else return false;
    // i + extra is the index of the sequence's last byte. Testing it here keeps the loop below
    // from reading past the end when a text is cut in the middle of a character.
    if (extra > 0 && i + static_cast<size_t>(extra) >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
      return false;
    out->push_back(cp);
    i += 1 + extra;
  }
  return true;
}

// Width in half-width units, so "あA" measures 3. The FF61 and 2000 ranges lie above 0x1100 and
// need their own tests, or they would count 2.
int CharWidth(char32_t c) {
  if (c >= 0xFF61 && c <= 0xFFDC) return 1;  // half-width katakana and hangul
  if (c < 0x1100) return 1;                  // ASCII, Latin, Greek, Cyrillic
  if (c >= 0x2000 && c <= 0x206F) return 1;  // general punctuation: curly quotes, dashes, ellipsis
  return 2;
}

namespace {

// Splits off rich-text tags; calls onTag for each and onChar for everything else.
template <class TagFn, class CharFn>
bool WalkRichText(std::string_view text, TagFn onTag, CharFn onChar) {
  // Walks bytes, not characters: onChar gets a byte index. That is enough for UTF-8, where '<' and
  // '>' never occur inside a multi-byte character. A '<' with no '>' after it, or with another
  // name behind it, goes to onChar as plain text.
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t end = text.find('>', i);
      std::string_view inner = end == std::string_view::npos ? std::string_view() : text.substr(i + 1, end - i - 1);
      bool isTag = false;
      // The name must fill the tag or be followed by '=', so "<size=30>" and "<size>" are tags
      // while "<sizes>" stays plain text.
      for (std::string_view name : {"color", "size", "/color", "/size"})
        if (inner == name || (inner.substr(0, name.size()) == name && inner.size() > name.size() &&
                              inner[name.size()] == '='))
          isTag = true;
      if (isTag) {
        // onTag sees the tag with its angle brackets and may end the walk by returning false,
        // which the caller gets back as the result.
        if (!onTag(text.substr(i, end - i + 1))) return false;
        i = end + 1;
        continue;
      }
    }
    onChar(i);
    ++i;
  }
  return true;
}

// Removes the four known tags, which take no room on screen, and keeps the other bytes in order,
// so valid UTF-8 stays valid.
std::string StripTags(std::string_view text) {
  std::string out;
  WalkRichText(text, [](std::string_view) { return true; }, [&](size_t i) { out.push_back(text[i]); });
  return out;
}

// Digits and ASCII punctuation count as word characters too, so "end." or "10%" is wrapped as one
// piece.
bool IsWordChar(char32_t c) { return c < 0x1100 && c != ' ' && c != '\n'; }

}  // namespace

// Greedy line wrap over tokens, in the units of CharWidth. An empty text takes 1 line. Text that
// is not valid UTF-8 gives 99, which fails a realistic line limit instead of passing as short.
int WrappedLines(std::string_view text, int widthUnits) {
  std::vector<char32_t> cps;
  if (!DecodeUtf8(StripTags(text), &cps)) return 99;
  int lines = 1;
  int used = 0;
  size_t i = 0;
  while (i < cps.size()) {
    char32_t c = cps[i];
    if (c == '\n') {
      ++lines;
      used = 0;
      ++i;
      continue;
    }
    if (c == ' ' || c == 0x3000) {  // a space is a break opportunity; dropped at a line start
      // The space may push used past the width; that alone starts no line, so trailing spaces cost
      // nothing. The next token then sees the overrun and wraps.
      if (used > 0) used += CharWidth(c);
      ++i;
      continue;
    }
    // A word of Latin letters stays together; each CJK character is its own token.
    size_t j = i;
    int w = 0;
    // w becomes the width of one unbreakable token and j the index just behind it. The token is
    // measured whole before it is placed, because the wrap decision needs its full width.
    if (IsWordChar(c)) {
      while (j < cps.size() && IsWordChar(cps[j])) w += CharWidth(cps[j++]);
    } else {
      w = CharWidth(cps[j++]);
      // Closing punctuation may not start a line: keep it with the character before.
      while (j < cps.size() && std::u32string_view(U"、。，．！？」』）…ー").find(cps[j]) != std::u32string_view::npos)
        w += CharWidth(cps[j++]);
    }
    // With used at 0 the token is already at a line start, and another break would only add an
    // empty line.
    if (used + w > widthUnits && used > 0) {
      ++lines;
      used = 0;
    }
    // With a width of 40, a token of 95 units adds two lines (95, 55, 15) and leaves 15 units used
    // on the last one. A token of exactly 40 is not cut.
    while (w > widthUnits) {  // a token longer than a line is cut
      ++lines;
      w -= widthUnits;
    }
    used += w;
    i = j;
  }
  return lines;
}

// Returns the tags as written and in order of appearance, so two lists are equal only if names,
// values and order agree. error is written only on a fault, so callers pass in an empty string.
// Tags read before the fault are still returned.
std::vector<std::string> RichTextTags(std::string_view text, std::string* error) {
  std::vector<std::string> tags;
  std::vector<std::string> open;
  bool ok = WalkRichText(
      text,
      [&](std::string_view tag) {
        if (tag.back() != '>') {
          *error = "a rich-text tag is not closed with '>'";
          return false;
        }
        std::string t(tag);
        // The name ends at the first '=' or '>': "<size=30>" gives "size" and "</size>" gives
        // "/size".
        std::string name = t.substr(1, t.find_first_of("=>") - 1);
        if (name[0] == '/') {
          // Tags must nest: a closing tag has to match the one opened last. In
          // "<color=red><size=30>x</color>" the "</color>" is a fault, because size is still open.
          if (open.empty() || open.back() != name.substr(1)) {
            *error = "\"" + t + "\" closes a tag that is not open";
            return false;
          }
          open.pop_back();
        } else {
          // Skips '<', the name and '=', and leaves out the final '>'. For "<size=30>" that is 2
          // characters from index 6, "30". For "<color>" the start is the end of the text, so the
          // value is empty and refused below.
          std::string value = t.substr(name.size() + 2, t.size() - name.size() - 3);
          bool valid = !value.empty();
          if (name == "size")
            valid = valid && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
          // A '#' colour needs 6 or 8 hex digits after the sign. A value without '#', such as
          // "red", only has to be non-empty.
          if (name == "color" && valid && value[0] == '#')
            valid = (value.size() == 7 || value.size() == 9) &&
                    std::all_of(value.begin() + 1, value.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
          if (!valid) {
            *error = "\"" + t + "\" has no valid value";
            return false;
          }
          open.push_back(name);
        }
        tags.push_back(t);
        return true;
      },
      [](size_t) {});
  // Testing ok first keeps the message of an earlier fault, which would otherwise be replaced
  // whenever that fault left a tag open.
  if (ok && !open.empty()) *error = "<" + open.back() + "> is never closed";
  return tags;
}

// The command names a story row's method may hold. CheckStory compares them exactly, including
// case, so a command missing here is reported as unknown. The list is built on the first call and
// shared after that.
const std::vector<std::string>& KnownStoryCommands() {
  static const std::vector<std::string> commands = {
      // opening and birth story
      "CamToGod", "Speak18", "DuckSound", "GodBGM", "CamToFlower", "DisplayTapMark", "Speak41", "Speak44",
      "BabySound", "CamToBox", "ThrowSound", "Speak52", "TransitMain",
      // naming
      "ShowSelectNameBox", "GodSelectName", "SelfSelectName", "ShowKeyBoard", "ShowSelectNameBox2nd", "DecideName",
      // main-scene and farm tutorial
      "WandToBtnMenu", "WandToBtnFood", "WandToFarm", "WandToInfoBox", "WandToHelp", "WandToGame", "WandToShop",
      "TutorialFeeding", "WandToGod", "WandToGod2", "WandToGod3", "DragFoodDemo", "TransitFarm", "TutorialHarvest",
      "TransitMainTutorialFinish", "FinishTutorial", "VanishGod", "WalkRun",
      // play-room tutorial, growth, login bonus
      "ScaleGameBtn", "ScaleOperationBtn", "ResetOperationBtn", "FinishRoomTutorial", "FinishRoomTutorial2",
      "FinishGrowAdult", "DisplayGetPanel", "FinishLoginTalk",
  };
  return commands;
}

namespace {

// Characters that exist only in one of the two Chinese scripts (the other script writes
// them differently). Only unambiguous pairs: characters both scripts use are left out.
constexpr std::string_view kTraditionalOnly =
    "這個們說東車來時會對後裡為麼樣還過開關門問間見視覺讓認識語話請謝讀寫書買賣錢銀點無愛親歡樂電腦網題學"
    "習體長頭臉髮氣飛風鳥魚龍龜馬貓蟲蝦蟬蝸獸豬園場機隻條張邊從應該變歲誕寶貝殼齊實際樹葉藥戰閃燈鐘圓滾綿"
    "飄噴嚐穩澆傳燙幣額獨堅發彈驚倉頰沒鑽詞處溫輸贏憶轉確響聞衝牆蘿蔔傘掛鬧豎優陰顆當掃雙壯夢國達滿環團義"
    "禮繪順糰員現經畫帶將夠雞鴨鵝蘋檸韓聲營養餵餓飯飲麵饅餅盤線紅綠藍黃織聽廳廚櫃燒熱壞難戲劇遊戶爺媽鬥殺"
    "藝術醫師務幫據擔擁滅縣鄉區島灣陽層樓廣萬億數剛凍動卻嚇圖墊態彎撐撲撿擺敗決漢灘爾獵狀種紙結紋縮總腳計"
    "評試證購趕農進運遠鋼錯鏡鑑閉雖靈預鷹鼴籃糧儀";
// Used for the Traditional Chinese column, as kTraditionalOnly is for the Simplified one. The
// order of characters has no meaning, since the lists are only searched for single characters. A
// character valid in both scripts must not be added, or correct texts would be reported.
constexpr std::string_view kSimplifiedOnly =
    "这个们说东车来时会对为么样还过开关门问间见视觉让认识语话请谢读写书买卖钱银点无爱亲欢乐电脑网题学习体"
    "长头脸发气飞风鸟鱼龙龟马猫虫虾蝉蜗兽猪园场机条张边从应该变岁诞宝贝壳齐实际树药战闪灯钟圆滚绵飘喷尝稳"
    "浇传烫币额独坚弹惊仓颊没钻词处温输赢忆转确响闻冲墙萝伞挂闹竖优阴颗当扫双壮梦国达满环团义礼绘顺员现经"
    "画带将够鸡鸭鹅苹柠韩声营养饿饭饮馒饼盘线红绿蓝黄织听厅厨柜烧热坏难戏剧户爷妈杀艺术医师务帮据担拥灭县"
    "乡区岛湾阳层楼广万亿数刚冻动却吓图垫态弯撑扑捡摆败决汉滩尔猎状种纸结纹缩总脚计评试证购赶农进运远钢错"
    "镜鉴闭虽灵预鹰鼹篮粮仪";

// Japanese forms that neither Chinese script writes (歳 for 歲 / 岁, 気 for 氣 / 气 ...):
// a Chinese text holding one was copied from the Japanese.
constexpr std::string_view kJapaneseOnly =
    "歳気楽変図売読様済沢浜円拡険験絵薬単営労戦歩黒悪関帰検県剣覚価駅塩囲払仏乗亀伝転鉄辺込働畑峠匂枠広発対"
    "効弾権勧歯恵継続緑縄齢脳悩覧隣壊懐庁巣桜晩経軽鶏児娯拝抜髪";

bool IsKana(char32_t c) { return c >= 0x3041 && c <= 0x30FA; }  // ・ and ー are Chinese punctuation too

// One element per character lets find(c) test a decoded code point against a whole list. Checker
// converts its three lists once, in its constructor, and not per text.
std::u32string ToU32(std::string_view s) {
  std::vector<char32_t> v;
  DecodeUtf8(s, &v);
  return std::u32string(v.begin(), v.end());
}

// ============================================================================
// [SECTION] text checks
// ============================================================================

enum class Lang { Ja, En, Tw, Cn };

// Japanese and English share the JP face, so English texts have their glyphs looked up there.
Face FaceOf(Lang lang) {
  switch (lang) {
    case Lang::Tw: return Face::TC;
    case Lang::Cn: return Face::SC;
    default: return Face::JP;
  }
}

const char* FaceName(Face f) {
  switch (f) {
    case Face::JP: return "JP";
    case Face::TC: return "TC";
    case Face::SC: return "SC";
  }
  return "?";
}

// Pads to at least four hex digits: 0x41 becomes "U+0041" and 0x1F600 becomes "U+1F600". Reports
// use this form because a character without a glyph may not be readable in the message.
std::string Hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// State shared by one run over a data folder: the options, the script lists, the glossary and the
// growing list of problems. The table checks below are free functions that take it by reference
// and add to it. A problem is recorded and the check goes on, so one run reports as much as it
// can.
class Checker {
 public:
  explicit Checker(const CheckOptions& options) : options_(options) {
    traditionalOnly_ = ToU32(kTraditionalOnly);
    simplifiedOnly_ = ToU32(kSimplifiedOnly);
    japaneseOnly_ = ToU32(kJapaneseOnly);
  }

  // Public because the nimlet::Parse... functions are handed a pointer to this same list, which
  // puts their messages in sequence with those of the checks.
  std::vector<std::string> problems;

  // One glossary term: its name per language and the spellings a text may not use.
  struct Term {
    // The arrays are indexed by the value of Lang: 0 Ja, 1 En, 2 Tw, 3 Cn. LoadGlossary fills them
    // in that order and Glossary() reads them the same way.
    std::string term;
    std::string name[4];
    std::vector<std::string> avoid[4];
  };
  std::vector<Term> glossary;

  // Gives "Glossary.csv:12: term is empty". The overload without a line is for problems of a whole
  // file, such as a wrong number of rows.
  void Add(const std::string& file, int line, const std::string& what) {
    problems.push_back(file + ":" + std::to_string(line) + ": " + what);
  }
  void Add(const std::string& file, const std::string& what) { problems.push_back(file + ": " + what); }

  // One text field. maxLines 0 means no size rule.
  void Text(const std::string& file, int line, const std::string& field, const std::string& text, Lang lang,
            int maxLines, bool required) {
    // The tests below use front() and back(), which need at least one character, so an empty field
    // ends here whether it was required or not.
    if (text.empty()) {
      if (required) Add(file, line, field + " is empty");
      return;
    }
    std::vector<char32_t> cps;
    // The later checks work on code points, so a field that cannot be decoded gets this one
    // message and no follow-up ones.
    if (!DecodeUtf8(text, &cps)) {
      Add(file, line, field + " is not valid UTF-8");
      return;
    }
    if (text.find("\\n") != std::string::npos)
      Add(file, line, field + " holds a literal \\n; write a real line break inside the quoted field");
    if (text.front() == ' ' || text.back() == ' ' || text.back() == '\n')
      Add(file, line, field + " starts or ends with white space");
    std::string tagError;
    RichTextTags(text, &tagError);
    if (!tagError.empty()) Add(file, line, field + ": " + tagError);
    if (maxLines > 0) {
      int lines = WrappedLines(text);
      if (lines > maxLines)
        Add(file, line, field + " takes " + std::to_string(lines) + " lines of 40 half-width units (at most " +
                            std::to_string(maxLines) + ")");
    }
    if (options_.glyphs) {
      Face face = FaceOf(lang);
      // The set reports each missing character once per field, in code point order, however often
      // it occurs. Line breaks are left out because they are not drawn.
      std::set<char32_t> missing;
      for (char32_t c : cps)
        if (c != '\n' && !options_.glyphs(face, c)) missing.insert(c);
      for (char32_t c : missing)
        Add(file, line, field + ": " + Hex(c) + " has no glyph in the " + FaceName(face) + " face");
    }
    // Each Chinese text is tested against the other script's list. For Japanese and English the
    // pointer stays null and both script tests are skipped.
    const std::u32string* foreign = lang == Lang::Tw ? &simplifiedOnly_ : lang == Lang::Cn ? &traditionalOnly_ : nullptr;
    if (foreign) {
      std::string found, japanese;
      for (char32_t c : cps) {
        // Characters are collected for one message per field. One that occurs twice is listed
        // twice.
        if (foreign->find(c) != std::u32string::npos) found += std::string(TextOf(c));
        if (IsKana(c) || japaneseOnly_.find(c) != std::u32string::npos) japanese += std::string(TextOf(c));
      }
      if (!found.empty())
        Add(file, line, field + (lang == Lang::Tw ? " uses simplified characters: " : " uses traditional characters: ") +
                            found);
      if (!japanese.empty()) Add(file, line, field + " uses Japanese forms in a Chinese text: " + japanese);
    }
    Glossary(file, line, field, text, lang);
  }

  // A name of the glossary spelt otherwise. An avoided spelling inside the right name
  // ("Book" in "Pocket Book") is no fault.
  void Glossary(const std::string& file, int line, const std::string& field, const std::string& text, Lang lang) {
    // The numeric value of lang picks the column in Term, so Lang and the arrays must keep the
    // same order.
    const int l = static_cast<int>(lang);
    for (const Term& t : glossary) {
      const std::string& right = t.name[l];
      for (const std::string& wrong : t.avoid[l]) {
        // Goes on to later occurrences while the earlier ones turn out to be harmless. wrong is
        // never empty here, because SplitBars drops empty parts; find would match an empty string
        // at any position.
        for (size_t at = text.find(wrong); at != std::string::npos; at = text.find(wrong, at + 1)) {
          // A spelling in plain ASCII must stand as a whole word, so "Book" is not found in
          // "Bookshelf". Other spellings match anywhere, since Japanese and Chinese put no spaces
          // between words.
          if (IsAsciiWord(wrong) && !AtWordBounds(text, at, wrong.size())) continue;
          // Compares spans. In "My Pocket Book" the right name starts at 3 and ends at 14; "Book"
          // covers 10 to 14 and lies inside it, so it is let through. Each occurrence of the right
          // name is tried, as the text may hold several.
          bool insideRight = false;
          for (size_t r = text.find(right); !right.empty() && r != std::string::npos; r = text.find(right, r + 1))
            if (r <= at && at + wrong.size() <= r + right.size()) insideRight = true;
          if (insideRight) continue;
          Add(file, line, field + " calls the " + t.term + " \"" + wrong + "\"; the glossary name is \"" + right + "\"");
          // One report per avoided spelling and field is enough; the search goes on with the next
          // spelling.
          break;
        }
      }
    }
  }

  // Tests the bytes, not the letters: spaces and punctuation pass as well, so a spelling of
  // several English words is also held to word bounds.
  static bool IsAsciiWord(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  }
  // The start and the end of the text count as bounds, as does a neighbour that is neither letter
  // nor digit. "Book" therefore matches in "Book's" but not in "Books".
  static bool AtWordBounds(const std::string& text, size_t at, size_t n) {
    auto letter = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; };
    return (at == 0 || !letter(text[at - 1])) && (at + n >= text.size() || !letter(text[at + n]));
  }

  // The four languages of one text: each checked, and the tags of every translation
  // equal to those of the Japanese text.
  void Quad(const std::string& file, int line, const std::string& base, const std::string& ja, const std::string& en,
            const std::string& tw, const std::string& cn, int maxLines, bool required) {
    // The suffix makes the column name used in messages, so base "name" reports as nameJa, nameEn,
    // nameTw and nameCn.
    Text(file, line, base + "Ja", ja, Lang::Ja, maxLines, required);
    Text(file, line, base + "En", en, Lang::En, maxLines, required);
    Text(file, line, base + "Tw", tw, Lang::Tw, maxLines, required);
    Text(file, line, base + "Cn", cn, Lang::Cn, maxLines, required);
    std::string e;
    // Tag faults land in e and e2 and are not reported again, because Text() has already done so
    // for each language. The comparison is exact: a translation with the same tags in another
    // order or with another colour value is reported. Empty translations are passed over.
    const auto tagsJa = RichTextTags(ja, &e);
    const std::pair<const char*, const std::string*> others[] = {{"En", &en}, {"Tw", &tw}, {"Cn", &cn}};
    for (const auto& [suffix, text] : others) {
      std::string e2;
      if (!text->empty() && RichTextTags(*text, &e2) != tagsJa)
        Add(file, line, base + suffix + " does not keep the colour and size tags of " + base + "Ja");
    }
  }

  // The reverse of DecodeUtf8 for one code point, used to show found characters in messages.
  static std::string TextOf(char32_t c) {
    std::string s;
    if (c < 0x80) s.push_back(static_cast<char>(c));
    else if (c < 0x800) { s.push_back(static_cast<char>(0xC0 | (c >> 6))); s.push_back(static_cast<char>(0x80 | (c & 0x3F))); }
    else if (c < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: U+3042 becomes E3 81 82.
      s.push_back(static_cast<char>(0xE0 | (c >> 12)));
      s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      s.push_back(static_cast<char>(0xF0 | (c >> 18)));
      s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return s;
  }

  const CheckOptions& options() const { return options_; }

 private:
  // A reference, not a copy: the options passed to the constructor must outlive the checker.
  // CheckDataFolder meets this by keeping its checker local.
  const CheckOptions& options_;
  std::u32string traditionalOnly_, simplifiedOnly_, japaneseOnly_;
};

// ============================================================================
// [SECTION] table checks
// ============================================================================

// Reads one table file: its CSV (for line numbers and the header) and the records the
// game would load. Problems of reading go to the checker.
struct Loaded {
  // False means that the file could not be read. The checks then return early and do not report
  // its rows as missing one by one.
  bool present = false;
  CsvTable csv;
  // In the order of csv.Rows(). The checks look up a parsed record by its index here, so record k
  // of the parsed data has to come from CSV row k.
  std::vector<int> lines;  // line of each row
  // Gives 0 for a row the CSV does not have, so a message can still be made when the two row
  // counts differ.
  int Line(size_t row) const { return row < lines.size() ? lines[row] : 0; }
};

// text is handed back because the caller passes the same content to the game's own parser. The
// file is thus read once and parsed twice: here for lines and header, there for typed records.
Loaded ReadTable(Checker& c, const std::filesystem::path& dir, const std::string& file,
                 const std::vector<std::string>& fields, bool required, std::string* text) {
  Loaded t;
  std::string reason;
  if (!nimlet::ReadTextFile(dir / file, text, &reason)) {
    // An optional table that is absent gives no message; the caller sees present == false and
    // stops.
    if (required) c.Add(file, reason);
    return t;
  }
  t.present = true;
  t.csv = CsvTable::Parse(*text);
  for (const auto& r : t.csv.Rows()) t.lines.push_back(r.line);
  std::set<std::string> seen;
  for (const std::string& h : t.csv.Header()) {
    if (std::find(fields.begin(), fields.end(), h) == fields.end())
      c.Add(file, t.csv.HeaderLine(), "the header names an unknown field \"" + h + "\"");
    if (!seen.insert(h).second) c.Add(file, t.csv.HeaderLine(), "the header names \"" + h + "\" twice");
  }
  return t;
}

// "King" passes; "king", "King2" and "Snow King" do not. The test for empty comes first because
// s[0] is read next.
bool IsCodeName(const std::string& s) {
  return !s.empty() && s[0] >= 'A' && s[0] <= 'Z' &&
         std::all_of(s.begin(), s.end(), [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); });
}

// Wants "body #" somewhere and exactly six hex digits after each '#'. In "body #FFAA00; wing
// #112233" the first '#' is at 5, its digits run from 6 to 11, and the ';' at 12 ends the number.
bool IsColourNote(const std::string& s) {
  if (s.find("body #") == std::string::npos) return false;
  for (size_t i = s.find('#'); i != std::string::npos; i = s.find('#', i + 1)) {
    if (i + 7 > s.size()) return false;
    for (size_t k = i + 1; k < i + 7; ++k)
      if (!std::isxdigit(static_cast<unsigned char>(s[k]))) return false;
    // A seventh hex digit directly behind the six makes the note invalid, so "body #FF00AA1" is
    // refused and not read as a shorter colour.
    if (i + 7 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 7]))) return false;
  }
  return true;
}

void CheckNimlets(Checker& c, const std::filesystem::path& dir) {
  const std::string file = nimlet::kNimletDataFile;
  std::string text;
  Loaded t = ReadTable(c, dir, file, nimlet::NimletDataFields(), true, &text);
  if (!t.present) return;
  // The parser gets the checker's own problem list, so its findings stand before those of the
  // rules below.
  nimlet::NimletData data = nimlet::ParseNimletData(text, file, &c.problems);
  if (data.size() != 70) c.Add(file, "has " + std::to_string(data.size()) + " kinds; the game has 70 (0 to 69)");
  std::set<std::string> codeNames;
  for (size_t k = 0; k < data.size(); ++k) {
    const nimlet::NimletParam& p = data.param[k];
    const int line = t.Line(k);
    // Kinds 0 to 52 can be grown and need complete texts. Kinds 53 to 69 may leave texts empty,
    // and their nameEn has to be, but their numbers and foods are checked all the same.
    const bool reached = k <= 52;
    if (p.number != static_cast<int>(k))
      c.Add(file, line, "number " + std::to_string(p.number) + " differs from its row " + std::to_string(k));
    c.Quad(file, line, "name", p.nameJa, p.nameEn, p.nameTw, p.nameCn, 1, reached);
    c.Quad(file, line, "caption", p.captionJa, p.captionEn, p.captionTw, p.captionCn, 3, reached);
    c.Text(file, line, "hintJa", p.hintJa, Lang::Ja, 3, reached);
    c.Text(file, line, "hintEn", p.hintEn, Lang::En, 3, reached);
    // kLikeCoins is the one value outside the food range that is allowed, and only as a liking;
    // disLikeFood has no such exception.
    if (!(p.likeFood >= 0 && p.likeFood <= 14) && p.likeFood != nimlet::NimletParam::kLikeCoins)
      c.Add(file, line, "likeFood " + std::to_string(p.likeFood) + " is neither a food (0 to 14) nor coins (20)");
    if (p.disLikeFood < 0 || p.disLikeFood > 14)
      c.Add(file, line, "disLikeFood " + std::to_string(p.disLikeFood) + " is not a food (0 to 14)");
    if (reached) {
      if (p.likeFood == p.disLikeFood) c.Add(file, line, "likes and dislikes the same food");
      if (!IsCodeName(p.nameEn))
        c.Add(file, line, "nameEn \"" + p.nameEn + "\" is not a code name (one word of letters, capitalised)");
      else if (!codeNames.insert(p.nameEn).second)
        c.Add(file, line, "nameEn \"" + p.nameEn + "\" is used by another kind");
      if (!IsColourNote(p.wingColor))
        c.Add(file, line, "wingColor \"" + p.wingColor + "\" is not a colour note (\"body #RRGGBB; wing #RRGGBB ...\")");
    } else if (!p.nameEn.empty()) {
      c.Add(file, line, "kind " + std::to_string(k) + " is not reached by the growth rules; its nameEn must be empty");
    }
  }
  // codeNames holds just the well-formed names of reached kinds. A required name that is misspelt
  // or sits on a kind above 52 is therefore reported as absent here too.
  for (const char* required : {"Butterfly", "Cicada", "Turtle", "Snail", "King", "Momotaro"})
    if (!codeNames.count(required)) c.Add(file, std::string("no kind 0 to 52 has the code name \"") + required + "\"");
}

void CheckFoods(Checker& c, const std::filesystem::path& dir) {
  const std::string file = nimlet::kFoodDataFile;
  std::string text;
  Loaded t = ReadTable(c, dir, file, nimlet::FoodDataFields(), true, &text);
  if (!t.present) return;
  nimlet::FoodData data = nimlet::ParseFoodData(text, file, &c.problems);
  if (data.size() != 15) c.Add(file, "has " + std::to_string(data.size()) + " foods; the game has 15 (0 to 14)");
  // Model name to category, filled row by row and read after the loop for the foods with a fixed
  // category. If a model is used twice, the later row's category stays.
  std::map<std::string, int> categoryOf;
  for (size_t i = 0; i < data.size(); ++i) {
    const nimlet::FoodParam& p = data.param[i];
    const int line = t.Line(i);
    if (p.ID != static_cast<int>(i)) c.Add(file, line, "ID " + std::to_string(p.ID) + " differs from its row");
    // Foods come in blocks of five: rows 0 to 4 are category 1, 5 to 9 category 2, 10 to 14
    // category 3. Row 7 gives 7 / 5 + 1 = 2, and the message works back to the range 5 to 9.
    const int expected = static_cast<int>(i) / 5 + 1;
    if (i < 15 && p.category != expected)
      c.Add(file, line, "category " + std::to_string(p.category) + "; foods " + std::to_string(expected * 5 - 5) +
                            " to " + std::to_string(expected * 5 - 1) + " are category " + std::to_string(expected));
    c.Quad(file, line, "name", p.nameJa, p.nameEn, p.nameTw, p.nameCn, 1, true);
    const bool modelName = !p.model.empty() && std::all_of(p.model.begin(), p.model.end(), [](char ch) {
      return ch >= 'a' && ch <= 'z';
    });
    if (!modelName) c.Add(file, line, "model \"" + p.model + "\" is not a model name (lower-case letters)");
    if (categoryOf.count(p.model)) c.Add(file, line, "model \"" + p.model + "\" is used by another food");
    categoryOf[p.model] = p.category;
    // An English name equal to the lower-case model name is taken as one that was never written
    // for players.
    if (!p.nameEn.empty() && p.nameEn == p.model && !(p.nameEn[0] >= 'A' && p.nameEn[0] <= 'Z'))
      c.Add(file, line, "nameEn \"" + p.nameEn + "\" is the model's code name, not a name for players");
  }
  // These foods must exist under exactly these model names and in these categories, whatever their
  // display names are.
  const std::pair<const char*, int> named[] = {{"frenchfries", 1}, {"jelly", 3}, {"candy", 3}, {"macaron", 3}};
  for (const auto& [name, category] : named) {
    auto it = categoryOf.find(name);
    if (it == categoryOf.end()) c.Add(file, std::string("no food is named \"") + name + "\"");
    else if (it->second != category)
      c.Add(file, std::string("\"") + name + "\" must be category " + std::to_string(category));
  }
}

void CheckShops(Checker& c, const std::filesystem::path& dir) {
  // These three gather over the loop of categories: a path must be unique across the shop tables
  // together, and the levels are judged for the shop as a whole after the loop.
  std::set<std::string> allPaths;
  std::set<int> levels;
  int maxLevel = 0;
  for (const char* category : nimlet::kShopCategories) {
    const std::string file = nimlet::ShopDataFile(category);
    std::string text;
    Loaded t = ReadTable(c, dir, file, nimlet::ShopDataFields(), true, &text);
    if (!t.present) continue;
    nimlet::ShopData data = nimlet::ParseShopData(text, file, &c.problems);
    const bool paper = std::string_view(category) == "wall" || std::string_view(category) == "floor";
    // Counted without row 0, which holds no good. A table of wall or floor papers therefore needs
    // at least 9 rows and the others at least 13.
    const size_t minGoods = paper ? 8 : 12;
    // The size is tested before 1 is taken from it, since an unsigned 0 - 1 would print as a huge
    // number for an empty table.
    if (data.size() < minGoods + 1)
      c.Add(file, "has " + std::to_string(data.size() ? data.size() - 1 : 0) + " goods; at least " +
                      std::to_string(minGoods) + " are wanted");
    if (!data.param.empty() && (!data.param[0].path.empty() || data.param[0].level != 0))
      c.Add(file, t.Line(0), "row 0 holds no good: its path must be empty and its level 0");
    // A path has to name its own category: in the wall table "wall_brick" passes, while
    // "floor_brick" and a bare "wall_" do not.
    const std::string prefix = std::string(category) + "_";
    std::set<std::string> paths;
    for (size_t i = 1; i < data.size(); ++i) {
      const nimlet::ShopParam& p = data.param[i];
      const int line = t.Line(i);
      const bool validPath = p.path.size() > prefix.size() && p.path.compare(0, prefix.size(), prefix) == 0 &&
                             std::all_of(p.path.begin(), p.path.end(), [](char ch) {
                               return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
                             });
      if (!validPath)
        c.Add(file, line, "path \"" + p.path + "\" is not an asset name \"" + prefix + "...\" (a-z, 0-9, _)");
      if (!allPaths.insert(p.path).second) c.Add(file, line, "path \"" + p.path + "\" is used twice");
      // Paths of this category alone, for the list of required goods below; allPaths would also
      // accept one that stands in another table.
      paths.insert(p.path);
      if (p.level < 0 || p.level > 99) c.Add(file, line, "level " + std::to_string(p.level) + " is outside 0 to 99");
      if (p.price < 0 || p.price > 99999) c.Add(file, line, "price " + std::to_string(p.price) + " is outside 0 to 99999");
      if (p.stock < 1) c.Add(file, line, "stock " + std::to_string(p.stock) + " lets nobody own it");
      if (paper && p.stock != 1) c.Add(file, line, "a paper is owned at most once: its stock must be 1");
      c.Quad(file, line, "name", p.nameJa, p.nameEn, p.nameTw, p.nameCn, 1, true);
      const bool figure = p.path.rfind("other_doll_ranger_", 0) == 0;
      if (!figure && p.level > 0) levels.insert(p.level);  // figures wait for certificates, not levels
      maxLevel = std::max(maxLevel, p.level);
    }
    // These goods are looked up by exact path, so renaming one in the table is reported as a
    // missing good.
    if (std::string_view(category) == "other") {
      for (const char* name : {"other_picturebook_urashima", "other_picturebook_kinta", "other_picturebook_momo",
                               "other_doll_ranger_red", "other_doll_ranger_blue", "other_doll_ranger_yellow",
                               "other_doll_ranger_green", "other_doll_ranger_pink", "other_doll_ranger_black",
                               "other_doll_ranger_silver", "other_doll_ranger_gold"})
        if (!paths.count(name)) c.Add(file, std::string("the good \"") + name + "\" is missing");
    }
  }
  if (maxLevel < 45) c.Add("ShopData_*.csv", "the highest level is " + std::to_string(maxLevel) + "; goods should keep coming up to about 50");
  // Collects the levels without a new good into one message: with goods at 1, 2 and 4 it reads "no
  // new goods at level 3". A shop table that could not be read adds no levels, so its absence can
  // show up here as well.
  std::string gaps;
  for (int level = 1; level <= maxLevel; ++level)
    if (!levels.count(level)) gaps += " " + std::to_string(level);
  if (!gaps.empty()) c.Add("ShopData_*.csv", "no new goods at level" + gaps);
}

void CheckAchievements(Checker& c, const std::filesystem::path& dir) {
  const std::string file = nimlet::kAchieveDataFile;
  std::string text;
  Loaded t = ReadTable(c, dir, file, nimlet::AchieveDataFields(), true, &text);
  if (!t.present) return;
  nimlet::AchieveData data = nimlet::ParseAchieveData(text, file, &c.problems);
  if (data.size() != 38)
    c.Add(file, "has " + std::to_string(data.size()) + " rows; the game has a placeholder row 0 and achievements 1 to 37");
  for (size_t i = 0; i < data.size(); ++i) {
    const nimlet::AchieveParam& p = data.param[i];
    const int line = t.Line(i);
    // Row 0 is a placeholder and may leave its texts empty; those it does have are still checked.
    const bool real = i >= 1;
    if (p.ID != static_cast<int>(i)) c.Add(file, line, "ID " + std::to_string(p.ID) + " differs from its row");
    c.Quad(file, line, "name", p.nameJa, p.nameEn, p.nameTw, p.nameCn, 1, real);
    c.Quad(file, line, "caption", p.captionJa, p.captionEn, p.captionTw, p.captionCn, 3, real);
    c.Quad(file, line, "hint", p.hintJa, p.hintEn, p.hintTw, p.hintCn, 3, real);
  }
}

// Rows at which code starts a run, and rows after which a direct line continues.
constexpr int kStoryEntries[] = {1, 18, 41, 44, 52, 56, 69, 75, 81, 85, 100, 120, 160, 180, 190};

// After row r the story goes on at r + 1, so CheckStory wants r to exist and r + 1 to have text.
std::vector<int> StoryContinuations() {
  std::vector<int> rows = {53, 56, 58, 60, 82, 149, 199};
  // Each rank has a block of three rows: rank 1 gives 201 and rank 30 gives 288, so the lines
  // shown next are 202 to 289.
  for (int rank = 1; rank <= 30; ++rank) rows.push_back(3 * rank + 198);
  return rows;
}

void CheckStory(Checker& c, const std::filesystem::path& dir) {
  const std::string file = nimlet::kStoryDataFile;
  std::string text;
  // Whether a missing story table is a problem is up to the options; without requireStory the
  // check ends quietly.
  Loaded t = ReadTable(c, dir, file, nimlet::StoryDataFields(), c.options().requireStory, &text);
  if (!t.present) return;
  nimlet::StoryData data = nimlet::ParseStoryData(text, file, &c.problems);
  const auto& commands = KnownStoryCommands();
  // Goes by the Japanese text alone and gives false for a row outside the table, so callers may
  // ask about any number.
  auto hasText = [&](int row) { return row >= 0 && static_cast<size_t>(row) < data.size() && !data.param[row].textJa.empty(); };
  for (size_t i = 0; i < data.size(); ++i) {
    const nimlet::StoryParam& p = data.param[i];
    const int line = t.Line(i);
    if (p.ID != static_cast<int>(i)) c.Add(file, line, "ID " + std::to_string(p.ID) + " differs from its row");
    if (!p.method.empty() && std::find(commands.begin(), commands.end(), p.method) == commands.end())
      c.Add(file, line, "method \"" + p.method + "\" is no story command" +
                            (p.method == "DragFlowerDemo" ? " callable from a row (it needs a flower; use TutorialHarvest)" : ""));
    // Counts the languages that have text. 0 is a valid row that ends a run and 4 is a complete
    // line; 1 to 3 are reported.
    const int filled = !p.textJa.empty() + !p.textEn.empty() + !p.textTw.empty() + !p.textCn.empty();
    if (filled != 0 && filled != 4)
      c.Add(file, line, "text is empty in some languages only; the run would end early there");
    // Not required, because an empty row is how a run ends; the count above has already dealt with
    // rows that are filled in part.
    c.Quad(file, line, "text", p.textJa, p.textEn, p.textTw, p.textCn, 3, false);
  }
  // Row and wording of each place where a run may begin, gathered from both lists so that the walk
  // below treats them alike.
  std::vector<std::pair<int, std::string>> starts;
  for (int row : kStoryEntries) {
    if (!hasText(row)) c.Add(file, "entry row " + std::to_string(row) + " is missing or has no text");
    starts.emplace_back(row, "entry row " + std::to_string(row));
  }
  for (int row : StoryContinuations()) {
    // The continuation row itself only has to exist; its text may be empty. For 53, row 53 must be
    // there and row 54 must have text.
    if (static_cast<size_t>(row) >= data.size())
      c.Add(file, "continuation row " + std::to_string(row) + " is missing");
    if (!hasText(row + 1))
      c.Add(file, "row " + std::to_string(row + 1) + ", shown after continuation " + std::to_string(row) +
                      ", is missing or has no text");
    starts.emplace_back(row + 1, "row " + std::to_string(row + 1));
  }
  for (const auto& [start, what] : starts) {
    // Starts without text were reported above and have no run to follow.
    if (!hasText(start)) continue;
    int row = start;
    while (static_cast<size_t>(row) < data.size() && !data.param[row].textJa.empty()) ++row;
    // Running off the table means that no empty row followed the last line of the run, for
    // instance when the table ends with a spoken line.
    if (static_cast<size_t>(row) >= data.size())
      c.Add(file, "the run from " + what + " never reaches a row with empty text (the runner needs one to stop)");
  }
}

// Code points from 0x10000 up take two UTF-16 units (a surrogate pair). The name limit is measured
// in these units, so four such characters already fill the 8.
size_t Utf16Units(const std::vector<char32_t>& cps) {
  size_t n = 0;
  for (char32_t c : cps) n += c >= 0x10000 ? 2 : 1;
  return n;
}

// Reads the list line by line without the CSV parser: the name is whatever stands before the first
// comma, and quotes have no special meaning but are reported as forbidden characters.
void CheckNameList(Checker& c, const std::filesystem::path& dir) {
  const std::string file = nimlet::kNameListFile;
  std::string text, reason;
  if (!nimlet::ReadTextFile(dir / file, &text, &reason)) {
    c.Add(file, reason);
    return;
  }
  std::set<std::string> seen;
  int line = 0, names = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line end runs to the end of the text; start then moves past the size
    // and the loop stops.
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines are skipped, so the numbers in messages match the file.
    ++line;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty()) continue;
    ++names;
    // Without a comma, find gives npos and substr takes the whole line.
    const std::string name = l.substr(0, l.find(','));
    std::vector<char32_t> cps;
    if (name.empty()) { c.Add(file, line, "the first field is empty (the god would fall back to a built-in name)"); continue; }
    if (!DecodeUtf8(name, &cps)) { c.Add(file, line, "is not valid UTF-8"); continue; }
    if (Utf16Units(cps) > 8) c.Add(file, line, "\"" + name + "\" is longer than the 8 characters a name may have");
    if (name.find_first_of("\"'|") != std::string::npos)
      c.Add(file, line, "\"" + name + "\" holds a character a name may not have (\" ' |)");
    if (!seen.insert(name).second) c.Add(file, line, "\"" + name + "\" is suggested twice");
    // Names are tested against the three faces, not just one, so a character missing in two of
    // them gives two messages.
    if (c.options().glyphs)
      for (Face face : {Face::JP, Face::TC, Face::SC})  // a name shows in every language
        for (char32_t ch : cps)
          if (!c.options().glyphs(face, ch))
            c.Add(file, line, "\"" + name + "\": " + Hex(ch) + " has no glyph in the " + FaceName(face) + " face");
  }
  // Counts each non-blank line, including those reported above as faulty or repeated.
  if (names < 100) c.Add(file, "has " + std::to_string(names) + " names; at least 100 are wanted");
}

// ---- glossary and text table ----

constexpr const char* kGlossaryFile = "Glossary.csv";
// In the order of Lang, so one index picks the column, the Lang value and the entry in Term.
const char* const kLangColumns[4] = {"JP", "EN", "TW", "CN"};

// Splits at '|' and drops empty parts: "a||b" gives a and b, and an empty cell gives nothing.
std::vector<std::string> SplitBars(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size() && !s.empty()) {
    size_t bar = s.find('|', start);
    std::string part = s.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (!part.empty()) out.push_back(part);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

// Reads the glossary into the checker; its own faults are problems of its file.
void LoadGlossary(Checker& c, const std::filesystem::path& dir) {
  // Unlike the other tables, the glossary is read straight from its CSV rows by column name.
  const std::string file = kGlossaryFile;
  std::string text;
  const std::vector<std::string> fields = {"term", "JP", "EN", "TW", "CN", "avoidJP", "avoidEN", "avoidTW", "avoidCN"};
  Loaded t = ReadTable(c, dir, file, fields, true, &text);
  if (!t.present) return;
  // ReadTable reports unknown and repeated header names; this adds the missing ones.
  for (const std::string& f : fields)
    if (t.csv.Column(f) < 0) c.Add(file, t.csv.HeaderLine(), "the header has no field \"" + f + "\"");
  std::set<std::string> terms;
  for (const auto& row : t.csv.Rows()) {
    // A missing column or a row that is too short reads as an empty string, which the checks below
    // then report where a value is needed.
    auto field = [&](const std::string& name) {
      int col = t.csv.Column(name);
      return col >= 0 && static_cast<size_t>(col) < row.fields.size() ? row.fields[static_cast<size_t>(col)] : std::string();
    };
    Checker::Term term;
    term.term = field("term");
    if (term.term.empty()) c.Add(file, row.line, "term is empty");
    if (!terms.insert(term.term).second) c.Add(file, row.line, "the term \"" + term.term + "\" is listed twice");
    for (int l = 0; l < 4; ++l) {
      term.name[l] = field(kLangColumns[l]);
      if (term.name[l].empty()) c.Add(file, row.line, std::string(kLangColumns[l]) + " is empty");
      term.avoid[l] = SplitBars(field(std::string("avoid") + kLangColumns[l]));
      for (const std::string& a : term.avoid[l])
        if (a == term.name[l]) c.Add(file, row.line, "\"" + a + "\" is both the name and a spelling to avoid");
    }
    // The term is kept even when it has faults, so its usable names still serve the text checks.
    c.glossary.push_back(std::move(term));
  }
}

// Needs two or more characters and starts with a capital: "OK" and "SHOP_2" pass, "A" and "2ND" do
// not. TextIdsInSource also uses it to tell ids from other literals.
bool IsTextId(std::string_view s) {
  if (s.size() < 2 || !(s[0] >= 'A' && s[0] <= 'Z')) return false;
  return std::all_of(s.begin(), s.end(), [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'; });
}

// Worst-case values of a slot for measuring a text against its box: numbers at their
// widest, names at the 8 characters a name may have.
std::string SampleOf(const std::string& slot, Lang lang) {
  static const std::set<std::string> numbers = {"count", "day", "days", "level", "age", "number", "held", "left",
                                                "min", "sec", "stock", "month", "height", "seconds", "coins", "year",
                                                "points", "gen", "rank"};
  // coins and year are in the set as well, so they have to be answered before the general case,
  // which would make them three digits wide.
  if (slot == "coins") return "99999";
  if (slot == "year") return "2026";
  if (numbers.count(slot)) return "999";
  // A slot that is not known as a number is measured as a name. Outside English that is full-width
  // text, two units per character, so 8 characters take 16.
  return lang == Lang::En ? "Wwwwwwwwwwww" : "ああああああああ";
}

void CheckTexts(Checker& c, const std::filesystem::path& dir) {
  const std::string file = nimlet::kTextDataFile;
  std::string text;
  Loaded t = ReadTable(c, dir, file, nimlet::TextDataFields(), true, &text);
  if (!t.present) return;
  nimlet::TextData data = nimlet::ParseTextData(text, file, &c.problems);
  std::set<std::string> ids;
  for (size_t i = 0; i < data.size(); ++i) {
    const nimlet::TextParam& p = data.param[i];
    const int line = t.Line(i);
    if (!IsTextId(p.id)) c.Add(file, line, "id \"" + p.id + "\" is not a text id (A-Z, 0-9, _)");
    if (!ids.insert(p.id).second) c.Add(file, line, "id \"" + p.id + "\" is used twice");
    int width = 0, lines = 0;
    char x = 0;
    // The %c is there to catch trailing text: "20x2" converts two values and passes, "20x2a"
    // converts three and is refused.
    if (std::sscanf(p.box.c_str(), "%dx%d%c", &width, &lines, &x) != 2 || width < 4 || width > 200 || lines < 1 ||
        lines > 10)
      c.Add(file, line, p.id + ": box \"" + p.box + "\" is not \"WxL\" (width 4 to 200 half-width units, 1 to 10 lines)");
    const std::string* cells[4] = {&p.JP, &p.EN, &p.TW, &p.CN};
    std::string e;
    const auto tagsJa = RichTextTags(p.JP, &e);
    std::string slotError;
    // A fault in the Japanese slots is not reported here, because the loop below reads the same
    // cell again as language 0.
    const auto slotsJa = nimlet::SlotNames(p.JP, &slotError);
    // As sets, so a translation may reorder or repeat slots as its grammar needs but may not add
    // or lose one.
    std::set<std::string> slotSetJa(slotsJa.begin(), slotsJa.end());
    for (int l = 0; l < 4; ++l) {
      const Lang lang = static_cast<Lang>(l);
      const std::string field = p.id + " " + kLangColumns[l];
      const std::string& cell = *cells[l];
      // The line limit is 0 because the raw cell still holds slot names; the size is measured
      // below, with the slots filled in.
      c.Text(file, line, field, cell, lang, 0, true);
      if (cell.empty()) continue;
      std::string e2;
      if (l > 0 && RichTextTags(cell, &e2) != tagsJa)
        c.Add(file, line, field + " does not keep the colour and size tags of " + p.id + " JP");
      std::string error;
      const auto slots = nimlet::SlotNames(cell, &error);
      if (!error.empty()) {
        c.Add(file, line, field + ": " + error);
        // With a malformed slot, comparing or filling the slots would only lead to follow-up
        // messages.
        continue;
      }
      if (std::set<std::string>(slots.begin(), slots.end()) != slotSetJa)
        c.Add(file, line, field + " does not have the slots of " + p.id + " JP");
      // Both stay 0 if the box could not be read at all, and then there is nothing to measure
      // against.
      if (width > 0 && lines > 0) {
        nimlet::TextSlots samples;
        for (const std::string& s : slots) samples.emplace_back(s, SampleOf(s, lang));
        const std::string filled = nimlet::FillSlots(cell, samples);
        const int taken = WrappedLines(filled, width);
        if (taken > lines)
          c.Add(file, line, field + " takes " + std::to_string(taken) + " lines in its box " + p.box +
                                " (with its slots at their longest)");
      }
    }
  }
  // Without a source folder only the data is checked. With one, ids used in the code are compared
  // with the table, and Japanese or Chinese literals in the code are reported.
  if (!c.options().sourceDir.empty()) {
    for (const TextIdUse& use : TextIdsInSource(c.options().sourceDir))
      if (!ids.count(use.id)) c.Add(use.where, "the code asks for the text \"" + use.id + "\", which " + file + " does not have");
    for (const std::string& at : CjkLiteralsInSource(c.options().sourceDir))
      c.problems.push_back(at + " is a text written in the code; give it an id in " + file);
  }
}

// The C++ sources under dir, sorted, so reports come in a stable order.
std::vector<std::filesystem::path> SourceFilesUnder(const std::filesystem::path& dir) {
  // The error_code forms do not throw for a folder that cannot be opened: the list is then empty.
  // A failing step ends the walk with the files found so far.
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const auto ext = it->path().extension();
    if (it->is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<TextIdUse> TextIdsInSource(const std::filesystem::path& sourceDir) {
  std::vector<TextIdUse> uses;
  std::error_code ec;
  const std::vector<std::filesystem::path> files = SourceFilesUnder(sourceDir);
  for (const auto& path : files) {
    std::string text;
    if (!nimlet::ReadTextFile(path, &text)) continue;
    // generic_string writes '/' on each platform, so reports look the same everywhere.
    const std::string where = std::filesystem::relative(path, sourceDir, ec).generic_string();
    for (const char* call : {"GameText(", "TextAll(", "TextIn(", "TextId("}) {
      const size_t n = std::strlen(call);
      for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
        // Refuses matches inside a longer name ("MyGameText(") and member calls by '.' or '->'. A
        // qualified call such as "nimlet::GameText(" has ':' before it and is taken.
        if (at > 0) {
          const char before = text[at - 1];
          if (std::isalnum(static_cast<unsigned char>(before)) || before == '_' || before == '.' || before == '>')
            continue;
        }
        // The literals of the call's arguments up to its slots ('{') or its end.
        int depth = 0;
        // depth counts parentheses opened within the arguments; a ')' at depth 0 closes the call
        // itself. In GameText(Pick(a) ? "ID_ONE" : "ID_TWO") both ids are found.
        for (size_t i = at + n; i < text.size(); ++i) {
          const char ch = text[i];
          if (ch == '(') ++depth;
          else if (ch == ')' && depth-- == 0) break;
          else if (ch == '{' || ch == ';') break;
          else if (ch == '"') {
            const size_t end = text.find('"', i + 1);
            if (end == std::string::npos) break;
            const std::string literal = text.substr(i + 1, end - i - 1);
            // The language codes have the form of a text id and would be reported as missing from
            // the table if they were not left out.
            const bool language = literal == "JP" || literal == "EN" || literal == "TW" || literal == "CN";
            if (IsTextId(literal) && !language) {
              // Counts line breaks up to the literal, not up to the call, so an id on a later line
              // of a long call is located exactly.
              const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(i), '\n'));
              uses.push_back({literal, where + ":" + std::to_string(line)});
            }
            // Jumps to the closing quote; otherwise the loop would take it for the start of
            // another literal.
            i = end;
          }
        }
      }
    }
  }
  return uses;
}

namespace {

// Where Japanese and Chinese may stand in the code, outside the text table, and why.
// Developer logs (the literals of platform::Log, LogError and LogWarning calls) are the
// other place; they are for developers and stay in the code as they are.
struct SourceException {
  // Relative to the source folder. A folder matches as a prefix, a file only by its whole path, so
  // a file that moves needs its entry changed.
  const char* path;  // a folder ends with '/'
  // For readers of the list; the scan uses only path.
  const char* why;
};
constexpr SourceException kSourceExceptions[] = {
    {"platform/", "the engine layer holds no game texts (its sandbox dialogs and kinsoku table)"},
    {"debug/", "the developers' options panel"},
    {"sandbox/", "the engine's example scene"},
    {"core/data_check.cpp", "the character lists of the script checks"},
    {"core/localization.cpp", "the four languages by their own names"},
    {"core/naming_rules.cpp", "the birthday as the generation record stores it"},
    {"core/prefs_ex.cpp", "a developer log line kept in a constant"},
    {"core/data_manager.cpp", "a developer log line handed to the array reader"},
    {"story/text_manager.h", "the speaker keys of the story table's character column"},
    {"story/story_rules.cpp", "the same speaker keys"},
};

// Covers CJK punctuation and kana, the common ideographs and the full-width forms. One such
// character is enough. Bytes that are not valid UTF-8 count as no text.
bool HasCjk(std::string_view literal) {
  std::vector<char32_t> cps;
  if (!DecodeUtf8(literal, &cps)) return false;
  for (char32_t c : cps)
    if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF60)) return true;
  return false;
}

}  // namespace

std::vector<std::string> CjkLiteralsInSource(const std::filesystem::path& sourceDir) {
  std::vector<std::string> found;
  std::error_code ec;
  const std::vector<std::filesystem::path> files = SourceFilesUnder(sourceDir);
  for (const auto& path : files) {
    const std::string rel = std::filesystem::relative(path, sourceDir, ec).generic_string();
    bool excepted = false;
    for (const SourceException& e : kSourceExceptions) {
      const std::string_view p = e.path;
      if (p.back() == '/' ? rel.rfind(p, 0) == 0 : rel == p) excepted = true;
    }
    std::string text;
    if (excepted || !nimlet::ReadTextFile(path, &text)) continue;
    // Marks how far back to look for a log call. It moves past each ';', '{' and '}' met outside
    // literals and comments.
    size_t statement = 0;  // where the current statement began
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
      const char ch = text[i];
      if (ch == '\n') ++line;
      else if (ch == '/' && i + 1 < text.size() && text[i + 1] == '/') {
        while (i < text.size() && text[i] != '\n') ++i;
        // The inner loop stopped on the line break, and the for loop steps over it, so it has to
        // be counted here.
        ++line;
      } else if (ch == '/' && i + 1 < text.size() && text[i + 1] == '*') {
        // Comments are skipped so that Japanese or Chinese in them is not reported; their line
        // breaks still count, or later line numbers would be too low.
        const size_t end = text.find("*/", i + 2);
        line += static_cast<int>(std::count(text.begin() + static_cast<long>(i),
                                            text.begin() + static_cast<long>(end == std::string::npos ? text.size() : end), '\n'));
        // Rests on the closing '/', which the for loop then steps past. An unclosed comment runs
        // to the end of the file.
        i = end == std::string::npos ? text.size() : end + 1;
      } else if (ch == ';' || ch == '{' || ch == '}') {
        statement = i + 1;
      } else if (ch == '\'' ) {
        while (++i < text.size() && text[i] != '\'') if (text[i] == '\\') ++i;
      } else if (ch == '"') {
        // The scan to the closing quote steps over escaped characters, so \" does not end the
        // literal, and a ';' or '{' inside it does not start a new statement.
        const size_t start = i;
        while (++i < text.size() && text[i] != '"') if (text[i] == '\\') ++i;
        const std::string_view literal(text.data() + start + 1, i - start - 1);
        if (!HasCjk(literal)) continue;
        const std::string_view head(text.data() + statement, start - statement);
        // Looks at the code from the start of the statement to the literal, so a literal counts as
        // a log text even as a later argument or on a following line of the call.
        const bool log = head.find("Log(") != std::string_view::npos || head.find("LogError(") != std::string_view::npos ||
                         head.find("LogWarning(") != std::string_view::npos;
        // Shows at most 60 bytes, which is 20 characters of three bytes each.
        if (!log) found.push_back(rel + ":" + std::to_string(line) + ": \"" + std::string(literal.substr(0, 60)) + "\"");
      }
    }
  }
  return found;
}

std::vector<std::string> CheckDataFolder(const std::filesystem::path& dir, const CheckOptions& options) {
  Checker c(options);
  // The glossary comes first because Text() compares each field with it; loaded later, the tables
  // before it would pass without that check. The order of the other calls only sets the order of
  // the report.
  LoadGlossary(c, dir);
  CheckTexts(c, dir);
  CheckNimlets(c, dir);
  CheckFoods(c, dir);
  CheckShops(c, dir);
  CheckAchievements(c, dir);
  CheckStory(c, dir);
  CheckNameList(c, dir);
  // A member of a local object is not moved on return by itself, so without std::move the whole
  // list would be copied.
  return std::move(c.problems);
}

}  // namespace datacheck
