// Flow rules of the story table: starts, run ends, the commands each talk needs, the
// wand, and text that no talk can reach.
#include "story/story_rules.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "story/story_commands.h"

namespace datacheck {

namespace {

constexpr int kCalendarDays = 30;

// Remark of calendar day d: a direct line, then rows 3d + 199 on.
int RemarkContinuation(int day) { return 3 * day + 198; }

// Commands a talk must run for the game to go on from it, in this order.
struct Need {
  int start;
  std::vector<std::string> commands;
  std::string why;
};

const std::vector<Need>& Needs() {
  static const std::vector<Need> needs = [] {
    std::vector<Need> n = {
        {1, {"CamToGod"}, "the flight to the god starts the god's talk"},
        {18, {"GodBGM", "CamToFlower"}, "the god joins the camera rig before both move to the flowerpot"},
        {44, {"CamToBox"}, "the flight to the box starts the naming"},
        {160, {"CamToBox"}, "the flight to the box starts the naming"},
        {52, {"ShowSelectNameBox"}, "the first choice of a name"},
        {54, {"ShowKeyBoard"}, "an empty name goes back to the keyboard"},
        {56, {"ShowKeyBoard"}, "a name of one's own is typed"},
        {57, {"ShowKeyBoard"}, "a rejected name goes back to the keyboard"},
        {59, {"ShowSelectNameBox2nd"}, "a proposed or typed name waits for a decision"},
        {61, {"TransitMain"}, "the first nimlet moves into its room"},
        {83, {"TransitMain"}, "the new nimlet moves into the room"},
        {64, {"TutorialFeeding"}, "the wand shows the menu, which is hidden while the god talks"},
        {69, {"WandToFarm"}, "the farm button is the way on after the first meal"},
        {70, {"WandToFarm"}, "the farm button is the way on after the first meal"},
        {75, {"TutorialHarvest"}, "the pointing hand shows how to harvest"},
        {81, {"TransitMainTutorialFinish"}, "the farm tutorial ends and the player returns to the room"},
        {85, {"FinishTutorial"}, "the main tutorial ends and the god leaves"},
        {100, {"VanishGod"}, "the god leaves and the hidden menu comes back"},
        {120, {"FinishGrowAdult"}, "the god leaves and the hidden menu comes back"},
        {180, {"FinishRoomTutorial"}, "the first play-room tutorial is done"},
        {190, {"FinishRoomTutorial2"}, "the second play-room tutorial is done"},
        {200, {"DisplayGetPanel"}, "the daily bonus is granted"},
    };
    for (int day = 1; day <= kCalendarDays; ++day)
      n.push_back({RemarkContinuation(day) + 1, {"FinishLoginTalk"}, "the buttons out of the login scene appear"});
    return n;
  }();
  return needs;
}

// Commands that must stand on the empty row that ends their talk: they start another
// talk seconds later or change the scene (either cuts a talk still on screen), or they
// wait for the player's answer, which the god gives as a direct line that is dropped
// while a row is still being typed.
const std::set<std::string>& EndRowCommands() {
  static const std::set<std::string> commands = {
      "CamToGod", "CamToBox", "TransitMain", "TransitMainTutorialFinish", "TransitFarm",
      "ShowSelectNameBox", "ShowSelectNameBox2nd", "ShowKeyBoard",
  };
  return commands;
}

// The god's wand: taken into the camera, needed by pointing commands, and lost in the air
// when it is taken twice or when the god leaves while it is out.
const std::set<std::string> kTakesWand = {"TutorialFeeding", "WandToFarm", "WandToInfoBox", "WandToGame"};
const std::set<std::string> kNeedsWand = {"WandToBtnMenu", "WandToBtnFood", "WandToHelp", "WandToShop"};
const std::set<std::string> kReturnsWand = {"WandToGod", "WandToGod2", "WandToGod3"};
const std::set<std::string> kGodLeaves = {"VanishGod", "FinishTutorial", "FinishGrowAdult"};

// Starts whose talk may run on into another start: the first meal leads straight into
// the farm talk that a later start at stage 2 shows alone, and the typing prompt after a
// rejected name is the second row of the "name it yourself" talk.
const std::set<std::pair<int, int>> kSharedTails = {{69, 70}, {56, 57}};

}  // namespace

const std::vector<int>& StoryContinuationRows() {
  static const std::vector<int> rows = [] {
    std::vector<int> r = {53, 56, 58, 60, 82, 149, 199};
    for (int day = 1; day <= kCalendarDays; ++day) r.push_back(RemarkContinuation(day));
    std::sort(r.begin(), r.end());
    return r;
  }();
  return rows;
}

const std::vector<StoryStart>& StoryStarts() {
  static const std::vector<StoryStart> starts = [] {
    std::map<int, std::string> s = {
        {1, "the opening in the play room"},
        {18, "Speak18"},
        {41, "Speak41 (first nimlet)"},
        {44, "Speak44 (first nimlet)"},
        {52, "Speak52"},
        {56, "SelfSelectName"},
        {64, "the main room below tutorial stage 2"},
        {69, "the first meal"},
        {70, "the main room at tutorial stage 2"},
        {75, "the farm during the tutorial"},
        {81, "the fifth harvest of the farm tutorial"},
        {85, "the main room at tutorial stage 3"},
        {100, "the first nimlet's first birthday"},
        {120, "the first nimlet at age 10"},
        {160, "Speak44 (later nimlet)"},
        {180, "the play room below tutorial stage 5"},
        {190, "the play room at stage 5 with a visitor"},
    };
    const std::map<int, std::string> continued = {
        {53, "the empty-name line"},
        {56, "the too-long or bad-symbol line"},
        {58, "the god's proposal or the name check"},
        {60, "the first nimlet's name"},
        {82, "a later nimlet's name"},
        {149, "the certificate present"},
        {199, "the login greeting"},
    };
    for (int row : StoryContinuationRows()) {
      auto it = continued.find(row);
      std::string what = it != continued.end()
                             ? it->second
                             : "the remark of day " + std::to_string((row - 198) / 3);
      what = "continuation " + std::to_string(row) + " (" + what + ")";
      auto [pos, fresh] = s.emplace(row + 1, what);
      if (!fresh) pos->second += " and " + what;
    }
    std::vector<StoryStart> out;
    for (auto& [row, what] : s) out.push_back({row, what});
    return out;
  }();
  return starts;
}

const std::vector<std::string>& StorySpeakers() {
  static const std::vector<std::string> speakers = {"神にむれっと", "サトコ", "tutorial", "？？？？"};
  return speakers;
}

bool IsStoryCommand(const std::string& name) {
  for (const nimlet::StoryCommandName& c : nimlet::kStoryCommands)
    if (name == c.name) return true;
  return false;
}

std::vector<std::string> CheckStoryFlow(const nimlet::StoryData& story) {
  std::vector<std::string> problems;
  auto add = [&](int row, const std::string& what) {
    problems.push_back("row " + std::to_string(row) + ": " + what);
  };
  const int size = static_cast<int>(story.size());
  auto hasText = [&](int row) { return row >= 0 && row < size && !story.param[row].textJa.empty(); };
  auto anyText = [&](const nimlet::StoryParam& p) {
    return !p.textJa.empty() || !p.textEn.empty() || !p.textTw.empty() || !p.textCn.empty();
  };

  const auto& speakers = StorySpeakers();
  for (int row = 0; row < size; ++row) {
    const nimlet::StoryParam& p = story.param[row];
    if (anyText(p) && std::find(speakers.begin(), speakers.end(), p.character) == speakers.end())
      add(row, "speaker \"" + p.character + "\" is none of the dialogue box's speakers");
    if (!anyText(p) && !p.character.empty())
      add(row, "has the speaker \"" + p.character + "\" but no text (a lost line?)");
    if (!p.method.empty() && EndRowCommands().count(p.method) && hasText(row))
      add(row, p.method + " must stand on the empty row that ends its talk");
    if (!p.method.empty() && !IsStoryCommand(p.method))
      add(row, "story command \"" + p.method + "\" is registered by no scene (story/story_commands.h)");
  }

  for (int row : StoryContinuationRows())
    if (row >= size) add(row, "continuation row is missing");

  // Follow each talk; remember which rows some talk shows.
  std::set<int> startRows;
  for (const StoryStart& s : StoryStarts()) startRows.insert(s.row);
  std::map<int, std::vector<int>> runs;  // start -> rows read, end row included
  std::set<int> reached;
  for (const StoryStart& s : StoryStarts()) {
    if (!hasText(s.row)) {
      add(s.row, "shown first by " + s.what + ", is missing or has no text");
      continue;
    }
    std::vector<int>& run = runs[s.row];
    int row = s.row;
    for (; row < size && hasText(row); ++row) {
      run.push_back(row);
      if (row != s.row && startRows.count(row) && !kSharedTails.count({s.row, row}))
        add(s.row, "the talk of " + s.what + " runs on into row " + std::to_string(row) +
                       ", where another talk starts");
    }
    if (row >= size) {
      add(s.row, "the talk of " + s.what + " never reaches a row with empty text");
      continue;
    }
    run.push_back(row);
    reached.insert(run.begin(), run.end());
  }

  for (int row = 0; row < size; ++row)
    if (anyText(story.param[row]) && !reached.count(row)) add(row, "has text, but no talk reaches it");

  for (const Need& need : Needs()) {
    auto it = runs.find(need.start);
    if (it == runs.end()) continue;  // already reported as missing
    size_t next = 0;
    for (int row : it->second)
      if (next < need.commands.size() && story.param[row].method == need.commands[next]) ++next;
    if (next < need.commands.size())
      add(need.start, "the talk from here never runs " + need.commands[next] + " (" + need.why + ")");
  }

  for (const auto& [start, run] : runs) {
    bool wandOut = false;
    for (int row : run) {
      const std::string& m = story.param[row].method;
      if (kTakesWand.count(m)) {
        // The hand is looked up under the god's arm; once it is in the camera it is not
        // there, so a second take loses it.
        if (wandOut) add(row, m + " takes the wand while it is already out (return it with WandToGod2 first)");
        wandOut = true;
      } else if (kReturnsWand.count(m)) wandOut = false;
      else if (kNeedsWand.count(m) && !wandOut)
        add(row, m + " needs the wand, but the talk from row " + std::to_string(start) + " has not taken it");
      else if (kGodLeaves.count(m) && wandOut)
        add(row, m + " sends the god away while his wand is still out (return it with WandToGod2 first)");
    }
  }
  return problems;
}

}  // namespace datacheck
