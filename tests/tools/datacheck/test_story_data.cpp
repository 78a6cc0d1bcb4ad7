// The shipped story table, read through the master-data loader: the talks start where the
// game's code starts them, with the speaker and command the moment needs, end at an empty
// row, and the flow rules hold (and catch the faults they are for).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/csv_reader.h"
#include "core/master_data.h"
#include "platform/core/paths.h"
#include "story/story_rules.h"

namespace {

using nimlet::StoryData;

const std::string kGod = "神にむれっと";
const std::string kGirl = "サトコ";
const std::string kTutorial = "tutorial";
const std::string kVoice = "？？？？";

struct Shipped {
  StoryData story;
  std::vector<std::string> problems;  // the loader's, for the story table only
};

const Shipped& Load() {
  static const Shipped shipped = [] {
    Shipped s;
    nimlet::MasterDataReport report;
    nimlet::MasterData data = nimlet::MasterData::LoadFrom(platform::AssetPath("data"), &report, /*requireStory=*/true);
    s.story = data.storyData;
    for (const std::string& p : report.problems)
      if (p.rfind(nimlet::kStoryDataFile, 0) == 0) s.problems.push_back(p);
    return s;
  }();
  return shipped;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

TEST(ShippedStory, LoadsWithTheLoadersHeaderAndRowNumbers) {
  const Shipped& s = Load();
  EXPECT_TRUE(s.problems.empty()) << Joined(s.problems);

  std::string text;
  ASSERT_TRUE(nimlet::ReadTextFile(platform::AssetPath("data") / nimlet::kStoryDataFile, &text));
  nimlet::CsvTable csv = nimlet::CsvTable::Parse(text);
  ASSERT_TRUE(csv.Ok()) << csv.Error();
  EXPECT_EQ(csv.Header(), nimlet::StoryDataFields());

  // Row 0 is never shown (textNo 0 means "no talk"); the last calendar day ends at 291.
  ASSERT_GE(s.story.size(), 292u);
  EXPECT_TRUE(s.story.param[0].textJa.empty());
  for (size_t i = 0; i < s.story.size(); ++i) EXPECT_EQ(s.story.param[i].ID, static_cast<int>(i)) << "row " << i;
}

// Each talk the code starts: who opens it, the command on its first row, the empty row
// that ends it and the command that row runs.
struct Talk {
  int start;
  std::string speaker;
  std::string firstCommand;
  int endRow;
  std::string endCommand;
};

const std::vector<Talk> kTalks = {
    {1, kVoice, "", 17, "CamToGod"},       // voice in the dark; the camera flies to the god
    {18, kGirl, "", 40, ""},               // Speak18: the god shows himself, then the flowerpot
    {41, kGirl, "", 43, ""},               // Speak41: the sprout
    {44, kGirl, "", 51, "CamToBox"},       // Speak44: the first birth, off to the box
    {52, kGod, "", 53, "ShowSelectNameBox"},
    {54, kTutorial, "", 55, "ShowKeyBoard"},   // after the empty-name line
    {56, kGod, "", 58, "ShowKeyBoard"},        // SelfSelectName
    {57, kTutorial, "", 58, "ShowKeyBoard"},   // after the too-long / bad-symbol line
    {59, kGod, "", 60, "ShowSelectNameBox2nd"},
    {61, kGirl, "", 63, "TransitMain"},        // first nimlet named
    {64, kGod, "", 68, ""},                    // main room, stage 1: feeding
    {69, kGod, "", 74, ""},                    // first meal, on into the farm talk
    {70, kGod, "", 74, ""},                    // main room, stage 2
    {75, kGod, "", 80, ""},                    // farm tutorial
    {81, kGod, "", 82, "TransitMainTutorialFinish"},
    {83, kGod, "", 84, "TransitMain"},         // later nimlet named
    {85, kGod, "", 98, "FinishTutorial"},      // main room, stage 3: the tour
    {100, kGod, "", 109, "VanishGod"},         // first birthday
    {120, kGod, "", 128, "FinishGrowAdult"},   // the next generation
    {150, kGod, "", 152, ""},                  // after a certificate present
    {160, kGirl, "", 165, "CamToBox"},         // Speak44 for a later nimlet
    {180, kGirl, "", 187, "FinishRoomTutorial"},
    {190, kGirl, "", 195, "FinishRoomTutorial2"},
    {200, kGod, "DisplayGetPanel", 201, ""},   // login talk
};

TEST(ShippedStory, EachTalkStartsAndEndsWhereTheGameExpects) {
  const StoryData& story = Load().story;
  for (const Talk& t : kTalks) {
    SCOPED_TRACE("talk from row " + std::to_string(t.start));
    ASSERT_LT(t.endRow, static_cast<int>(story.size()));
    const nimlet::StoryParam& first = story.param[t.start];
    EXPECT_EQ(first.character, t.speaker);
    EXPECT_EQ(first.method, t.firstCommand);
    for (int row = t.start; row < t.endRow; ++row)
      EXPECT_FALSE(story.param[row].textJa.empty()) << "the talk stops early at row " << row;
    const nimlet::StoryParam& end = story.param[t.endRow];
    EXPECT_TRUE(end.textJa.empty() && end.textEn.empty() && end.textTw.empty() && end.textCn.empty());
    EXPECT_EQ(end.method, t.endCommand);
  }
}

TEST(ShippedStory, EveryCalendarDayHasItsTwoRowRemark) {
  const StoryData& story = Load().story;
  for (int day = 1; day <= 30; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    const int continuation = 3 * day + 198;
    ASSERT_LT(continuation + 3, static_cast<int>(story.size()));
    EXPECT_TRUE(story.param[continuation].textJa.empty()) << "the row before the remark must end a talk";
    for (int row : {continuation + 1, continuation + 2}) {
      EXPECT_EQ(story.param[row].character, kGod) << "row " << row;
      EXPECT_FALSE(story.param[row].textJa.empty()) << "row " << row;
    }
    EXPECT_TRUE(story.param[continuation + 3].textJa.empty());
    EXPECT_EQ(story.param[continuation + 3].method, "FinishLoginTalk");
  }
}

TEST(ShippedStory, FlowRulesHold) {
  const auto problems = datacheck::CheckStoryFlow(Load().story);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Faults the flow rules are for, each made in a copy of the shipped table.
TEST(StoryFlowRules, CatchBrokenTalks) {
  using Edit = std::function<void(StoryData&)>;
  auto setText = [](StoryData& s, int row, const std::string& who) {
    s.param[row].character = who;
    s.param[row].textJa = s.param[row].textEn = s.param[row].textTw = s.param[row].textCn = "x";
  };
  const struct {
    const char* name;
    Edit edit;
    std::string expected;
  } cases[] = {
      {"no scene change after naming", [](StoryData& s) { s.param[63].method.clear(); },
       "row 61: the talk from here never runs TransitMain"},
      {"camera flight on a text row",
       [](StoryData& s) { s.param[16].method = "CamToGod"; s.param[17].method.clear(); },
       "row 16: CamToGod must stand on the empty row that ends its talk"},
      {"wand not returned before the god leaves", [](StoryData& s) { s.param[93].method.clear(); },
       "row 98: FinishTutorial sends the god away while his wand is still out"},
      {"wand taken twice", [](StoryData& s) { s.param[88].method.clear(); },
       "row 89: WandToGame takes the wand while it is already out"},
      {"pointing without the wand",
       [](StoryData& s) { s.param[86].method.clear(); s.param[89].method.clear(); },
       "row 90: WandToShop needs the wand"},
      {"login talk runs into day 1's remark", [&](StoryData& s) { setText(s, 201, kGod); },
       "talk of continuation 199 (the login greeting) runs on into row 202"},
      {"day 10's remark one row early",
       [](StoryData& s) {
         s.param[228] = s.param[229];
         s.param[229] = s.param[230];
         s.param[230] = {};
       },
       "talk of continuation 225 (the remark of day 9) runs on into row 229"},
      {"line lost in the padding", [&](StoryData& s) { setText(s, 110, kGod); },
       "row 110: has text, but no talk reaches it"},
      {"speaker typo", [](StoryData& s) { s.param[64].character = "神にむれっと "; },
       "row 64: speaker \"神にむれっと \" is none"},
      {"empty entry row", [](StoryData& s) { s.param[70] = {}; },
       "row 70: shown first by the main room at tutorial stage 2, is missing or has no text"},
      {"table cut short", [](StoryData& s) { s.param.resize(250); },
       "row 288: continuation row is missing"},
      {"a command no scene registers", [](StoryData& s) { s.param[102].method = "WalkRunFast"; },
       "row 102: story command \"WalkRunFast\" is registered by no scene"},
  };
  for (const auto& c : cases) {
    StoryData story = Load().story;
    c.edit(story);
    const auto problems = datacheck::CheckStoryFlow(story);
    EXPECT_TRUE(Has(problems, c.expected)) << c.name << "; got:\n" << Joined(problems);
  }
}

}  // namespace
