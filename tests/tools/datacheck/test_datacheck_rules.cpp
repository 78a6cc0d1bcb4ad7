// The content checker: text measures, and each rule catching the fault it is for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "common/test_save_dir.h"
#include "core/data_check.h"
#include "platform/core/paths.h"

namespace {

using datacheck::CheckDataFolder;
using datacheck::CheckOptions;

// A full-width character takes 2 units and a half-width one 1, so 20 kana fill a line exactly and
// the 21st starts a second. A line break in the text starts a new line, and an empty text still
// counts as one line.
TEST(DatacheckMeasures, LinesWrapAtFortyHalfWidthUnits) {
  struct Case {
    const char* text;
    int lines;
  };
  const Case cases[] = {
      {"", 1},
      {"short", 1},
      {"one\ntwo\nthree", 3},
      {"あいうえおかきくけこさしすせそたちつてと", 1},              // 20 full-width = 40 units
      {"あいうえおかきくけこさしすせそたちつてとな", 2},            // 21
      {"あいうえおかきくけこさしすせそたちつて。", 1},             // punctuation stays on the line
      {"<color=#FFC01DFF>あいうえおかきくけこさしすせそたちつてと</color>", 1},  // tags take no room
      {"The quick brown fox jumps over the lazy dog again and again", 2},
      {"Supercalifragilisticexpialidocious-and-then-some-more-letters", 2},  // one long word is cut
  };
  for (const Case& c : cases) EXPECT_EQ(datacheck::WrappedLines(c.text), c.lines) << c.text;
}

// The tags found before a fault are still returned, and the error text is what tells good from
// bad. In the last case both opening tags are listed, then the closing tag in the wrong order ends
// the scan. A "<" that starts no tag, as in "<3", is plain text and no fault.
TEST(DatacheckMeasures, RichTextTagsMustBeWellFormedAndBalanced) {
  struct Case {
    const char* text;
    std::vector<std::string> tags;
    bool ok;
  };
  const Case cases[] = {
      {"plain <3 text", {}, true},
      {"<size=24>BOX</size>", {"<size=24>", "</size>"}, true},
      {"<color=yellow>a</color><color=#FFC01DFF>b</color>", {"<color=yellow>", "</color>", "<color=#FFC01DFF>", "</color>"}, true},
      {"<size=24>open", {"<size=24>"}, false},
      {"close</color>", {}, false},
      {"<size=big>x</size>", {}, false},
      {"<color=#12>x</color>", {}, false},
      {"<size=24><color=red>x</size></color>", {"<size=24>", "<color=red>"}, false},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that each case starts with an empty error; a message left from
    // an earlier case would make a good one look bad.
    std::string error;
    EXPECT_EQ(datacheck::RichTextTags(c.text, &error), c.tags) << c.text;
    EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
  }
}

// Width depends on the form of a character, not only on its script: half-width katakana takes 1
// unit where hiragana takes 2, and the full-width exclamation mark takes 2. Accented Latin letters
// and curly quotes count as 1.
TEST(DatacheckMeasures, WidthsOfCharacterClasses) {
  EXPECT_EQ(datacheck::CharWidth(U'a'), 1);
  EXPECT_EQ(datacheck::CharWidth(U'é'), 1);
  EXPECT_EQ(datacheck::CharWidth(U'“'), 1);
  EXPECT_EQ(datacheck::CharWidth(U'ｱ'), 1);
  EXPECT_EQ(datacheck::CharWidth(U'あ'), 2);
  EXPECT_EQ(datacheck::CharWidth(U'龍'), 2);
  EXPECT_EQ(datacheck::CharWidth(U'！'), 2);
  std::vector<char32_t> cps;
  EXPECT_TRUE(datacheck::DecodeUtf8("aあ🌸", &cps));
  EXPECT_EQ(cps, (std::vector<char32_t>{U'a', U'あ', U'🌸'}));
  // Malformed UTF-8 has to make the decoder return false instead of giving a partial result; a
  // sequence cut short after its lead byte is one such case.
  for (const char* bad : {"\xC3", "\xE3\x81", "\xC0\xAF", "\xED\xA0\x80", "\xFF"})
    EXPECT_FALSE(datacheck::DecodeUtf8(bad, &cps)) << bad;
}

// A copy of the shipped tables in a temporary folder, edited per case.
class DatacheckRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = nimlet_test::FreshTestDir("nimlet-datacheck");
    // remove deletes an empty folder only and throws on one with files in it, so the copy below
    // starts without leftovers.
    std::filesystem::remove(dir_);
    std::filesystem::copy(platform::AssetPath("data"), dir_, std::filesystem::copy_options::recursive);
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a folder that cannot be deleted does not
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Binary mode keeps line ends and bytes as they are, so the search texts match exactly. A file
  // that cannot be opened reads as empty text, which Edit then reports as a text it did not find.
  std::string Read(const std::string& file) {
    std::ifstream in(dir_ / file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream is a temporary, closed at the end of the statement, so the whole text is in the
  // file before a check reads it.
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc) << text;
  }
  // Replaces the first occurrence of from in file.
  void Edit(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = Read(file);
    size_t at = text.find(from);
    // Guards the cases against changes in the shipped tables. If the text to replace is gone, the
    // failure names it here, where the file would otherwise stay as it was. The assertion leaves
    // only Edit; the calling test runs on.
    ASSERT_NE(at, std::string::npos) << from;
    Write(file, text.replace(at, from.size(), to));
  }

  // Default options leave the glyph function, the source folder and the demand for a story unset,
  // so a test turns on just the extra check it needs.
  std::vector<std::string> Check(CheckOptions options = {}) { return CheckDataFolder(dir_, options); }

  // Looks for a part of a message, so a case needs to give only the words that identify its fault,
  // and the order of the problems does not matter.
  static bool Has(const std::vector<std::string>& problems, const std::string& part) {
    for (const auto& p : problems)
      if (p.find(part) != std::string::npos) return true;
    return false;
  }
  static std::string Joined(const std::vector<std::string>& problems) {
    std::string s;
    for (const auto& p : problems) s += p + "\n";
    return s;
  }

  std::filesystem::path dir_;
};

// This is the baseline for the tests below: with no problems in the untouched copy, a report after
// an edit comes from that edit.
TEST_F(DatacheckRulesTest, ShippedTablesPassWithoutGlyphs) {
  auto problems = Check();
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(DatacheckRulesTest, EachFaultIsReported) {
  struct Case {
    const char* name;
    const char* file;
    std::string from, to;
    const char* expected;
  };
  // Only the first match is edited, so the search texts carry commas or a line break to hit the
  // right cell: "\n3," finds the row whose ID is 3 and not a 3 in some other column. The new value
  // breaks one rule, as "Mochimochi" does with 10 characters where 8 are allowed, or moving
  // bed_moon from level 45 to 44, which leaves level 45 without new goods.
  const Case cases[] = {
      {"a required code name", "NimletData.csv", ",Momotaro,", ",Momo,", "code name \"Momotaro\""},
      {"a code name that is no word", "NimletData.csv", ",Nugget,", ",Nug get,", "is not a code name"},
      {"an unreached kind with a name", "NimletData.csv", "\n60,,,", "\n60,,Extra,", "kind 60 is not reached"},
      {"simplified in traditional", "NimletData.csv", "圓滾仔", "圆滚仔", "uses simplified characters: 圆滚"},
      {"traditional in simplified", "NimletData.csv", "小圆滚", "小圓滚", "uses traditional characters: 圓"},
      {"a caption too long", "NimletData.csv", "Rolling is faster than walking.",
       "Rolling is faster than walking or hopping or skipping or jumping or swimming or flying or any other way of getting about.",
       "captionEn takes 5 lines"},
      {"a literal backslash n", "NimletData.csv", "Rolling is faster", "Rolling\\nis faster", "literal \\n"},
      {"a number that is no number", "FoodData.csv", "\n3,", "\nthree,", "ID is not a whole number"},
      {"a food in the wrong category", "FoodData.csv", "Jelly,果凍,果冻,3", "Jelly,果凍,果冻,2", "category 2"},
      {"a missing field", "FoodData.csv", "ID,nameJa,nameEn,nameTw,nameCn,category,model", "ID,nameJa,nameEn,nameTw,nameCn,model",
       "no field \"category\""},
      {"a code name shown to players", "FoodData.csv", "Hot dog,熱狗,热狗,1,hotdog", "hotdog,熱狗,热狗,1,hotdog",
       "nameEn \"hotdog\" is the model's code name"},
      {"a model that is no code name", "FoodData.csv", ",1,hotdog", ",1,Hot dog", "model \"Hot dog\" is not a model name"},
      {"an unknown field", "FoodData.csv", "ID,nameJa,", "ID,extra,nameJa,", "unknown field \"extra\""},
      {"a shop row 0 with a good", "ShopData_Bed.csv", "\n0,,,,,,0,0\n", "\n0,bed_ghost,a,b,c,d,0,0\n",
       "row 0 holds no good"},
      {"a good without a name", "ShopData_Bed.csv", "二段ベッド,Bunk Bed", ",Bunk Bed", "nameJa is empty"},
      {"an asset name of another category", "ShopData_Bed.csv", "bed_futon", "chair_futon", "is not an asset name"},
      {"a paper owned twice", "ShopData_Wall.csv", "Brick Wall,磚牆,砖墙,1200,1", "Brick Wall,磚牆,砖墙,1200,2",
       "stock must be 1"},
      {"a missing figure", "ShopData_Other.csv", "other_doll_ranger_gold", "other_doll_ranger_white",
       "\"other_doll_ranger_gold\" is missing"},
      {"a level with no new goods", "ShopData_Bed.csv", "\n45,bed_moon", "\n44,bed_moon", "no new goods at level 45"},
      {"an achievement without a hint", "AchieveData.csv", "ショップで なにか 買ってみよう", "", "hintJa is empty"},
      {"tags lost in a translation", "AchieveData.csv", "ぱちんっ！,Pop!", "<color=yellow>ぱちんっ！</color>,Pop!",
       "nameEn does not keep the colour and size tags"},
      {"a name too long", "Name.csv", "Mochi,もち", "Mochimochi,もち", "longer than the 8 characters"},
      {"a name with a bar", "Name.csv", "Kinako,", "Kin|ako,", "may not have"},
      {"a name twice", "Name.csv", "Dango,", "Mochi,", "suggested twice"},
      // the text table
      {"an empty cell", "TextData.csv", "Super\nEnergy Drink", "", "LOGIN_DRINK_CARD EN is empty"},
      {"traditional in a simplified text", "TextData.csv", "Super Energy Drink,超能量飲料,超能量饮料\n", "Super Energy Drink,超能量飲料,超能量飲料\n", "ITEM_DRINK_EX CN uses traditional characters: 飲"},
      {"a Japanese form in a traditional text", "TextData.csv", "{age}歲", "{age}歳", "RECORD_AGE TW uses Japanese forms in a Chinese text: 歳"},
      {"a text too long for its box", "TextData.csv", "Day {day}", "The day of the calendar: {day}", "LOGIN_DAY EN takes 4 lines in its box 12x1"},
      {"a box that is no box", "TextData.csv", "LOGIN_DAY,12x1", "LOGIN_DAY,wide", "LOGIN_DAY: box \"wide\" is not"},
      {"an unclosed tag", "TextData.csv", "<color=yellow>All certificates collected!</color>", "<color=yellow>All certificates collected!",
       "CERTIFICATES_COMPLETE EN: <color> is never closed"},
      {"a slot lost in a translation", "TextData.csv", "Day {day}", "Day", "LOGIN_DAY EN does not have the slots"},
      {"a slot not closed", "TextData.csv", "Day {day}", "Day {day", "LOGIN_DAY EN: a '{' is never closed"},
      {"an id twice", "TextData.csv", "\nITEM_DRINK,", "\nITEM_DRINK_EX,", "id \"ITEM_DRINK_EX\" is used twice"},
      // the glossary, in the text table and in the content tables
      {"the god under another name", "TextData.csv", "Ask God Nimlet for a name", "Ask the Elder for a name",
       "NAMING_GOD_SELECT EN calls the god \"Elder\"; the glossary name is \"God Nimlet\""},
      {"the nimlet under another name", "AchieveData.csv", "妮姆神代替小妮姆", "妮姆神代替小小莫",
       "captionTw calls the nimlet \"小莫\""},
      {"a game under another name", "StoryData.csv", "「おにごっこ」と「かくれんぼ」", "「脱出ゲーム」と「かくれんぼ」",
       "textJa calls the escape game \"脱出ゲーム\"; the glossary name is \"おにごっこ\""},
      {"a glossary without a name", "Glossary.csv", "\nSatoko,サトコ,Satoko,聰子,聪子", "\nSatoko,サトコ,Satoko,,聪子", "Glossary.csv:4: TW is empty"},
  };
  for (const Case& c : cases) {
    // Called by hand so that each case edits a new copy. Without it the faults would pile up, and
    // a case could pass on a message caused by an earlier edit.
    SetUp();
    Edit(c.file, c.from, c.to);
    auto problems = Check();
    // One edit may break more than one rule, so the expected message has to be among the problems
    // but need not be the only one. The full list is printed on failure.
    EXPECT_TRUE(Has(problems, c.expected)) << c.name << "\n" << Joined(problems);
    TearDown();
  }
  // Field values out of range, by column.
  SetUp();
  // Changes the two numbers after the colours from 4 and 6 to 21 and 15. Both are wrong in the
  // same row and both must be reported, so the check may not stop at the first bad field.
  Edit("NimletData.csv", "body #F4C27A; wing #FFF1D6,4,6,", "body #F4C27A; wing #FFF1D6,21,15,");
  auto problems = Check();
  EXPECT_TRUE(Has(problems, "NimletData.csv:3: likeFood 21")) << Joined(problems);
  EXPECT_TRUE(Has(problems, "NimletData.csv:3: disLikeFood 15")) << Joined(problems);
}

TEST_F(DatacheckRulesTest, EveryTextIdTheCodeAsksForIsInTheTable) {
  // A small source folder: calls of each form, a text id inside a ternary and one that
  // is no call at all.
  const std::filesystem::path src = dir_ / "src";
  // The folder lies inside the temporary copy, so TearDown removes it too.
  std::filesystem::create_directories(src / "scenes");
  std::ofstream(src / "scenes" / "panel.cpp") << "#include \"core/text_table.h\"\n"
                                                 "void A() { label = GameText(\"LOGIN_DAY\", {{\"day\", 3}}); }\n"
                                                 "void B() { label = nimlet::GameText(big ? \"SHOP_BUY\" : \"NO_SUCH_BUTTON\"); }\n"
                                                 "const char* kTab = TextId(\"MISSING_TAB\");\n"
                                                 "void C() { TextIn(\"EN\", \"FARM_OWNED\", {{\"count\", 1}}); }\n"
                                                 "void D() { widget.GameText(\"NOT_A_TEXT_CALL\"); ui::Text(\"A_LABEL\"); Log(\"UPPER_CASE_LOG\"); }\n";
  const auto uses = datacheck::TextIdsInSource(src);
  std::vector<std::string> ids;
  for (const auto& u : uses) ids.push_back(u.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"LOGIN_DAY", "SHOP_BUY", "NO_SUCH_BUTTON", "FARM_OWNED", "MISSING_TAB"}));
  CheckOptions options;
  options.sourceDir = src;
  auto problems = Check(options);
  EXPECT_TRUE(Has(problems, "scenes/panel.cpp:3: the code asks for the text \"NO_SUCH_BUTTON\"")) << Joined(problems);
  EXPECT_TRUE(Has(problems, "scenes/panel.cpp:4: the code asks for the text \"MISSING_TAB\"")) << Joined(problems);
  // Exactly two problems show that the other three ids are in the shipped table and that nothing
  // in function D was taken for a text id.
  EXPECT_EQ(problems.size(), 2u) << Joined(problems);
}

TEST_F(DatacheckRulesTest, TextsWrittenInTheCodeAreFoundOutsideDeveloperLogs) {
  const std::filesystem::path src = dir_ / "src";
  std::filesystem::create_directories(src / "scenes");
  std::filesystem::create_directories(src / "debug");
  std::ofstream(src / "scenes" / "panel.cpp") << "// 日本語のコメントは構わない\n"
                                                 "void A() { label.text = \"こんにちは\"; }\n"
                                                 "void B() {\n  platform::Log(\"ログ\" +\n    std::string(\"続き\"));\n}\n"
                                                 "void C() { label.text = \"Lv\"; /* 注 */ }\n"
                                                 "void D() { SetText(x, \"你好\"); }\n";
  // The same kind of literal that is reported under scenes is passed over here, because of the
  // debug folder alone.
  std::ofstream(src / "debug" / "panel.cpp") << "void E() { Button(\"デバッグ\"); }\n";
  // The whole list is compared, so an extra find fails the test just as a missed one does.
  EXPECT_EQ(datacheck::CjkLiteralsInSource(src),
            (std::vector<std::string>{"scenes/panel.cpp:2: \"こんにちは\"", "scenes/panel.cpp:8: \"你好\""}));
}

TEST_F(DatacheckRulesTest, GlyphsAreAskedOfTheFaceOfTheLanguage) {
  // A fake font in which the TC face lacks 滾 and the JP face lacks the cherry blossom.
  std::vector<std::pair<datacheck::Face, char32_t>> asked;
  CheckOptions options;
  // Answers true when the face has the character. Every pair but two gets true, so a glyph problem
  // can come only from the traditional face with 滾 or the Japanese face with the blossom.
  options.glyphs = [&](datacheck::Face face, char32_t c) {
    if (c == U'滾' || c == U'🌸') asked.emplace_back(face, c);
    return !(face == datacheck::Face::TC && c == U'滾') && !(face == datacheck::Face::JP && c == U'🌸');
  };
  // The blossom goes into an English caption and the report names the JP face, so English text is
  // checked against the Japanese face. The other character needs no edit, as a shipped traditional
  // name already has it.
  Edit("NimletData.csv", "Rolling is faster", "Rolling 🌸 is faster");
  auto problems = Check(options);
  EXPECT_TRUE(Has(problems, "captionEn: U+1F338 has no glyph in the JP face")) << Joined(problems);
  EXPECT_TRUE(Has(problems, "nameTw: U+6EFE has no glyph in the TC face")) << Joined(problems);
  // The text table is asked of the same faces.
  Edit("TextData.csv", "第{day}天,第{day}天", "第{day}滾,第{day}天");
  problems = Check(options);
  EXPECT_TRUE(Has(problems, "LOGIN_DAY TW: U+6EFE has no glyph in the TC face")) << Joined(problems);
  // The fake font lacks nothing in the simplified face, so a report there would mean that a text
  // was asked of the wrong face.
  EXPECT_FALSE(Has(problems, "in the SC face")) << Joined(problems);
}

// A story table that satisfies every entry and continuation: all rows have text except
// the continuation rows and one closing row after each run.
std::string ValidStory(int rows, const std::map<int, std::string>& override = {}) {
  // Rows without text end a run or stand as continuation rows. The tests rely on these numbers: 58
  // is a continuation whose next row is 59, and 99 closes the run before entry row 100.
  std::set<int> closing = {0, 17, 40, 43, 51, 53, 58, 60, 68, 74, 80, 82, 84, 99, 119, 149, 159, 179, 189, 199, 290};
  // Adds one row for each rank, three apart: rank 1 gives 201 and rank 30 gives 288. With 290
  // closing the table, the last remark is the single row 289.
  for (int rank = 1; rank <= 30; ++rank) closing.insert(3 * rank + 198);
  std::string table = "ID,character,method,textJa,textEn,textTw,textCn\n";
  for (int i = 0; i < rows; ++i) {
    // Both forms fill the five fields after the character: method, then the Japanese, English,
    // traditional and simplified texts. The row number in the Japanese text tells the rows apart.
    std::string row = closing.count(i) ? ",,,,," : ",,行" + std::to_string(i) + ",line,行,行";
    // An override replaces everything after the character name, so it must begin with a comma and
    // carry all five fields. It also wins over a closing row.
    if (auto it = override.find(i); it != override.end()) row = it->second;
    table += std::to_string(i) + ",神にむれっと" + row + "\n";
  }
  return table;
}

TEST_F(DatacheckRulesTest, StoryRulesApplyOnceTheTableExists) {
  // The copy of the shipped tables holds the real story; this test brings its own.
  std::filesystem::remove(dir_ / "StoryData.csv");
  // A missing story table is a problem only when the caller asks for one; the same folder gives no
  // story message with default options.
  CheckOptions strict;
  strict.requireStory = true;
  EXPECT_TRUE(Has(Check(strict), "StoryData.csv: file not found"));
  EXPECT_FALSE(Has(Check(), "StoryData.csv"));

  // 291 rows are numbered 0 to 290, so the table ends exactly on its last closing row.
  Write("StoryData.csv", ValidStory(291));
  auto problems = Check(strict);
  EXPECT_FALSE(Has(problems, "StoryData.csv")) << Joined(problems);

  Write("StoryData.csv", ValidStory(291, {{5, ",FlyToTheMoon,行,line,行,行"},
                                          {6, ",DragFlowerDemo,行,line,行,行"},
                                          {7, ",CamToGod,行,line,行,行"},
                                          {12, ",,行,line,,行"},
                                          {100, ",,,,,"},
                                          {59, ",,,,,"}}));
  problems = Check();
  EXPECT_TRUE(Has(problems, "StoryData.csv:7: method \"FlyToTheMoon\" is no story command")) << Joined(problems);
  // This message differs from the one for FlyToTheMoon: the name is refused as a command callable
  // from a row, not as an unknown command. CamToGod below is accepted.
  EXPECT_TRUE(Has(problems, "method \"DragFlowerDemo\" is no story command callable from a row")) << Joined(problems);
  EXPECT_FALSE(Has(problems, "CamToGod")) << Joined(problems);
  EXPECT_TRUE(Has(problems, "StoryData.csv:14: text is empty in some languages only")) << Joined(problems);
  EXPECT_TRUE(Has(problems, "entry row 100 is missing or has no text")) << Joined(problems);
  EXPECT_TRUE(Has(problems, "row 59, shown after continuation 58, is missing or has no text")) << Joined(problems);
  // Six rows were changed and five are faults: two methods, one row with a text missing, and the
  // emptied rows 100 and 59. The count shows that a fault is reported once and that the rest of
  // the table stays free of messages.
  EXPECT_EQ(problems.size(), 5u) << Joined(problems);

  // Without its last closing row the login remark of day 30 never ends; cut shorter, the
  // continuation rows are missing.
  problems = (Write("StoryData.csv", ValidStory(290)), Check());
  // With 290 rows the table stops at row 289, which has text and no empty row after it, so its run
  // has no end.
  EXPECT_TRUE(Has(problems, "the run from row 289 never reaches a row with empty text")) << Joined(problems);
  problems = (Write("StoryData.csv", ValidStory(230)), Check());
  // With 230 rows the last one is 229, so row 288 of rank 30 does not exist.
  EXPECT_TRUE(Has(problems, "continuation row 288 is missing")) << Joined(problems);
}

}  // namespace
