// The dialogue box: typing, speakers, runs, direct lines, continuation and commands,
// on a small story table of its own.
#include <gtest/gtest.h>

#include "common/game_fixture.h"
#include "core/master_data.h"
#include "services/sound_manager.h"
#include "story/text_manager.h"
#include "story/text_method.h"

namespace {

using nimlet::StoryData;
using nimlet::StoryParam;
using nimlet::TextManager;
using nimlet::TextMethod;

// An empty en falls back to ja, and the two Chinese texts are copies of ja. A row with an empty ja
// and no en is therefore empty in all four languages, which is what ends a run.
StoryParam Row(std::string character, std::string method, std::string ja, std::string en = "") {
  StoryParam p;
  p.character = std::move(character);
  p.method = std::move(method);
  p.textJa = std::move(ja);
  // Reads p.textJa and not ja, which has been moved from two lines above.
  p.textEn = en.empty() ? p.textJa : std::move(en);
  p.textTw = p.textCn = p.textJa;
  return p;
}

// Each test gets a fresh panel, table and sound manager. Tests drive the box through DisplayText,
// NextText or DirectDeisplayText, let frames pass with Frames or TypeOut, and then read the public
// fields of the panel.
class TextManagerTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The tests name rows by their index here, and the Jump command holds the number 10. New rows
    // belong at the end; one put in the middle shifts the later starting points.
    table.param = {
        Row("", "", "unused"),                                   // 0
        Row("サトコ", "", "こんにちは", "Hello"),                 // 1
        Row("神にむれっと", "", "わしじゃ", "It is me"),           // 2
        Row("", "", ""),                                         // 3 end of run
        Row("tutorial", "", "ボタンをおしてね", "Press the button"),  // 4
        Row("", "", ""),                                         // 5
        Row("？？？？", "NoSuchCommand", "だれ？"),               // 6
        Row("", "", ""),                                         // 7
        Row("サトコ", "Jump", "ここは見えない"),                   // 8 command sends the run to 10
        Row("", "", ""),                                         // 9
        Row("神にむれっと", "", "とんだぞ"),                       // 10
        Row("", "", ""),                                         // 11
    };
    GameObject& canvas = platform::ui::CreateCanvas("Canvas");
    sound = &platform::GameObject::Create("SoundManager").AddComponent<nimlet::SoundManager>();
    text = &TextManager::CreateNovelPanel(canvas.transform());
    text->storyTable = &table;
    // The command changes textNo while the box is about to read its row, which lets a test tell
    // whether the row is chosen before or after the command runs. The count shows that it ran
    // once.
    text->gameObject().GetComponent<TextMethod>()->RegisterMethod("Jump", [this] {
      ++jumps;
      text->textNo = 10;
    });
    Frames();
  }
  using GameObject = platform::GameObject;

  // Frames until the line is typed out (or limit frames).
  int TypeOut(int limit = 600) {
    // The count goes back to the caller so that typing time can be measured. A line that never
    // finishes stops at the limit, and the caller's next check on the text or state then fails.
    int frames = 0;
    while (text->IsShowingText && frames < limit) {
      Frames();
      ++frames;
    }
    return frames;
  }
  // A null handle counts as not active, so a false result does not prove that the object exists.
  // Only the object's own flag is read, not the state of its parents.
  bool Active(platform::ObjectHandle h) const { return h && h->activeSelf(); }
  std::string Shown() const { return text->NovelText->text; }
  std::string Background() const { return text->NovelBackground->sprite->name; }

  StoryData table;
  TextManager* text = nullptr;
  nimlet::SoundManager* sound = nullptr;
  int jumps = 0;
};

// Follows one run from row 1: the line types out, a tap shows row 2, and a tap on the empty row 3
// closes the panel and sets textNo and startNo back to 0.
TEST_F(TextManagerTest, RunTypesEachRowShowsSpeakerAndClosesAtEmptyRow) {
  // The later sound checks compare with this count, so effects that were already playing do not
  // matter.
  int before = audio().PlayingEffectCount();
  text->DisplayText(1);
  EXPECT_TRUE(text->NovelPanel->activeInHierarchy());
  EXPECT_EQ(audio().PlayingEffectCount(), before) << "the first row of a run plays no message sound";
  EXPECT_EQ(text->nextName, "サトコ");
  EXPECT_TRUE(Active(text->NovelName_satoko));
  EXPECT_FALSE(Active(text->NovelName_god));
  EXPECT_EQ(Background(), "Satoko_BG");
  EXPECT_FLOAT_EQ(text->BoxY(), -270);
  EXPECT_EQ(Shown(), "");
  Frames(3);  // 0.05 s > 0.04 s: one character
  EXPECT_EQ(Shown(), "こ");
  EXPECT_FALSE(Active(text->NovelArrow));
  TypeOut();
  EXPECT_EQ(Shown(), "こんにちは");
  EXPECT_TRUE(Active(text->NovelArrow));
  // textNo moves on when a line is complete, not when it is first shown: it goes from 1 to 2 here,
  // and the next tap reads row 2.
  EXPECT_EQ(text->textNo, 2);

  text->NextText();
  EXPECT_GT(audio().PlayingEffectCount(), before) << "later rows play SE_sendMessage";
  EXPECT_EQ(text->nextName, "神にむれっと");
  EXPECT_TRUE(Active(text->NovelName_god));
  EXPECT_FALSE(Active(text->NovelName_satoko));
  EXPECT_EQ(Background(), "God_BG");
  TypeOut();
  EXPECT_EQ(text->textNo, 3);

  text->NextText();  // row 3 has no text: the run ends
  EXPECT_FALSE(text->NovelPanel->activeSelf());
  EXPECT_EQ(text->textNo, 0);
  EXPECT_EQ(text->startNo, 0);
}

TEST_F(TextManagerTest, TapWhileTypingCompletesTheLineNextFrameWithoutAdvancing) {
  text->DisplayText(1);
  Frames(3);
  // A tap during typing only asks for the rest of the line. textNo is still 1 right after it; the
  // next frame shows the whole text and moves textNo to 2.
  text->NextText();
  EXPECT_EQ(text->textNo, 1);
  Frames();
  EXPECT_EQ(Shown(), "こんにちは");
  EXPECT_FALSE(text->IsShowingText);
  EXPECT_EQ(text->textNo, 2);
}

TEST_F(TextManagerTest, TutorialLineShowsWholeInTheMiddleWithoutArrow) {
  text->DisplayText(4);
  EXPECT_FLOAT_EQ(text->BoxY(), 0);
  EXPECT_FALSE(Active(text->NovelName_god));
  EXPECT_FALSE(Active(text->NovelName_satoko));
  EXPECT_EQ(Background(), "Other_BG");
  // At 60 frames a second 0.04 s is 2.4 frames, so a single interval is over by the third frame.
  // Typing the eight characters one at a time would take far longer.
  EXPECT_LE(TypeOut(), 3) << "one character interval";
  EXPECT_EQ(Shown(), "ボタンをおしてね");
  EXPECT_FALSE(Active(text->NovelArrow));
}

// Raised over a layer along the bottom, the box stands at least at the middle; lowered,
// it goes back to where the tutorial stage put it, also when the stage moved meanwhile.
TEST_F(TextManagerTest, ARaisedBoxStandsAtLeastAtTheMiddleAndGoesBackWhereItWas) {
  struct Step {
    int stage;  // TextPos argument; -1: none
    bool raised;
    float y;
  };
  // The steps share one box, so their order counts. Stage 2 arrives while the box is raised, and
  // lowering it then leaves it at 0, the place of that stage, instead of the -270 it had before.
  // Stages 1 and 6 bring it back to -270.
  for (const Step& s : {Step{0, false, -270}, Step{-1, true, 0}, Step{-1, false, -270}, Step{-1, true, 0},
                        Step{2, true, 0}, Step{-1, false, 0}, Step{1, false, -270}, Step{6, false, -270}}) {
    SCOPED_TRACE(std::to_string(s.stage) + (s.raised ? " raised" : " lowered"));
    if (s.stage >= 0) text->TextPos(s.stage);
    text->RaiseBox(s.raised);
    EXPECT_FLOAT_EQ(text->BoxY(), s.y);
  }
}

TEST_F(TextManagerTest, TypingSpeedPerLanguage) {
  struct Case {
    const char* lang;
    float speed;
    int minFrames;  // for 40 characters at 60 frames a second
  };
  // The minimum is above the plain time because characters appear on whole frames. At 0.04 s each
  // one waits 3 frames, so 40 take 120 and not 96; at 0.01 s the limit is one character a frame,
  // giving 40 and not 24.
  for (const Case& c : {Case{"EN", 0.01f, 40}, Case{"JP", 0.04f, 120}, Case{"TW", 0.04f, 120}, Case{"CN", 0.04f, 120}}) {
    SCOPED_TRACE(c.lang);
    EXPECT_FLOAT_EQ(TextManager::TextSpeedFor(c.lang), c.speed);
    platform::PrefsStore::SetString(nimlet::DataManager::SETTING_LANGUAGE, c.lang);
    // Cleared so that the check below can pass only if Start sets the speed again from the stored
    // language.
    text->textSpeed = 0;
    text->Start();
    EXPECT_FLOAT_EQ(text->textSpeed, c.speed);
    text->DirectDeisplayText("", std::string(40, 'a'));
    int frames = TypeOut();
    EXPECT_GE(frames, c.minFrames);
    EXPECT_GE(frames / 60.0, 40 * c.speed);
    EXPECT_EQ(Shown(), std::string(40, 'a'));
  }
  // Traditional Chinese switches the box's face and fit.
  EXPECT_EQ(text->NovelText->language, "TW");
  EXPECT_FLOAT_EQ(text->NovelText->maxSize, 34);
  EXPECT_FLOAT_EQ(text->NovelText->lineSpacing, 0.84f);
}

// A direct line comes from no table row, so textNo stays 0. While it types, a second one is
// dropped, and an empty text changes neither the name nor the panel.
TEST_F(TextManagerTest, DirectLineDroppedWhileTypingAndContinuationRule) {
  text->DirectDeisplayText("神にむれっと", "ひとこと");
  EXPECT_EQ(text->textNo, 0);
  text->DirectDeisplayText("サトコ", "べつの");  // dropped: a line is typing
  EXPECT_EQ(text->nextText, "ひとこと");
  EXPECT_TRUE(text->NovelPanel->activeSelf());
  text->DirectDeisplayText("サトコ", "");  // empty: ignored entirely
  EXPECT_EQ(text->nextName, "神にむれっと");

  // Continuation: startNo = textNo = N right after the line -> next tap shows N + 1.
  text->startNo = text->textNo = 1;
  // With startNo and textNo at 1, finishing the direct line counts as finishing row 1: textNo
  // becomes 2 and the tap shows row 2. With both at 0 the finished line leaves textNo at 0.
  TypeOut();
  EXPECT_EQ(text->textNo, 2);
  text->NextText();
  EXPECT_EQ(text->nextText, "わしじゃ");

  // With textNo left at 0 the next tap after a direct line closes the box.
  text->DisplayText(3);
  // Starting at the empty row 3 ends the run at once, which closes the box and clears the row
  // numbers set by the part above.
  ASSERT_FALSE(text->NovelPanel->activeSelf());
  text->DirectDeisplayText("", "おわり");
  TypeOut();
  EXPECT_EQ(text->textNo, 0);
  text->NextText();
  EXPECT_FALSE(text->NovelPanel->activeSelf());
}

TEST_F(TextManagerTest, CommandsRunBeforeTheRowAndUnknownOnesAreLogged) {
  text->DisplayText(6);
  EXPECT_EQ(CountLogs("NoSuchCommand"), 1);
  EXPECT_EQ(text->nextMethod, "NoSuchCommand");
  EXPECT_EQ(text->nextText, "だれ？") << "the row is shown normally";
  EXPECT_EQ(Background(), "Other_BG");

  // Row 6 is still typing at this point. DisplayText starts the new run all the same, unlike a
  // direct line, which would be dropped.
  text->DisplayText(8);
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(text->nextText, "とんだぞ") << "the row read is the one the command left";
  EXPECT_EQ(text->nextName, "神にむれっと");
}

TEST_F(TextManagerTest, TappingTheBoxAdvances) {
  text->DisplayText(1);
  // The line has to be complete before the tap, since a tap during typing would only finish it and
  // leave row 1 on show.
  TypeOut();
  ASSERT_TRUE(Tap("NovelBox"));
  EXPECT_EQ(text->nextText, "わしじゃ");
}

// Lengths count visible characters only, so the tags in the line add nothing to its five letters.
// A prefix of 2 takes "a" and "b", keeps the opening tag between them and adds the closing one, so
// a half-typed line is still well-formed rich text.
TEST(TextManagerText, VisiblePrefixNeverCutsATagAndClosesOpenOnes) {
  const std::string line = "a<color=#FF0000>bc</color>d<size=40>e</size>";
  EXPECT_EQ(TextManager::VisibleLength(line), 5);
  EXPECT_EQ(TextManager::VisiblePrefix(line, 0), "");
  EXPECT_EQ(TextManager::VisiblePrefix(line, 2), "a<color=#FF0000>b</color>");
  EXPECT_EQ(TextManager::VisiblePrefix(line, 3), "a<color=#FF0000>bc</color>");
  EXPECT_EQ(TextManager::VisiblePrefix(line, 5), line);
  // Three characters before the tag and four inside it make 7; the count is of characters, not of
  // UTF-8 bytes.
  EXPECT_EQ(TextManager::VisibleLength("お世話<b>ボーナス</b>"), 7);
  EXPECT_EQ(TextManager::VisiblePrefix("a<notatag>b", 3), "a<n") << "unknown tags are ordinary text";
}

}  // namespace
