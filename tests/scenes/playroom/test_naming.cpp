// Naming the newborn by a typed name, in the play room: each refusal gets the god's line
// and leads back to the keyboard; an accepted name leads to the choice with "decide",
// and deciding stores it exactly.
#include <gtest/gtest.h>

#include <string>

#include "core/localization.h"
#include "core/naming_rules.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/services/prefs_store.h"
#include "scenes/playroom/naming_box.h"
#include "story/text_manager.h"
#include "playroom_fixture.h"

namespace {

using nimlet::DataManager;
using nimlet::NameCheck;
using nimlet::NamingBox;
using nimlet::NamingRules;
using nimlet::TextManager;

class NamingTest : public playroom_test::PlayroomTest {
 protected:
  void SetUp() override {
    PlayroomTest::SetUp();
    SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 0);
    platform::PrefsStore::SetString("SETTING_LANGUAGE", "EN");
    LoadRoom();
    naming = platform::FindObjectOfType<NamingBox>();
    ASSERT_NE(naming, nullptr);
    talk = naming->gameObject().GetComponent<TextManager>();
    ASSERT_NE(talk, nullptr);
  }

  static bool Shown(const platform::ObjectHandle& o) { return o.Get() && o->activeInHierarchy(); }

  // Taps the talk on until the keyboard or the choice box shows (or a limit is hit).
  void TalkUntilAChoice() {
    for (int i = 0; i < 40 && !Shown(naming->keyboardPanel) && !Shown(naming->selectNameBox); ++i) {
      talk->NextText();
      Frames(20);
    }
  }

  std::string Line() const { return talk->NovelText.Get() ? talk->NovelText->text : ""; }

  // Types the name into the keyboard's field and presses OK.
  void TypeAndConfirm(const std::string& name) {
    ASSERT_TRUE(Shown(naming->keyboardPanel));
    platform::Input::InjectText(name);
    Frames(2);
    ASSERT_TRUE(Tap("Btn_NameOK"));
    Frames(240);  // the god's line types itself out
  }

  NamingBox* naming = nullptr;
  TextManager* talk = nullptr;
};

TEST_F(NamingTest, RefusedNamesReturnToTheKeyboardAndAnEightUnitJapaneseNameIsStoredExactly) {
  naming->SelfSelectName();
  TalkUntilAChoice();
  ASSERT_TRUE(Shown(naming->keyboardPanel)) << "choosing one's own name opens the keyboard";

  const struct {
    const char* typed;
    NameCheck check;
  } refused[] = {{"", NameCheck::Empty}, {"123456789", NameCheck::TooLong}, {"ab|c", NameCheck::BadSymbol},
                 {"a,b", NameCheck::BadSymbol}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.typed);
    TypeAndConfirm(c.typed);
    EXPECT_FALSE(Shown(naming->keyboardPanel));
    EXPECT_EQ(Line(), nimlet::StringTranslationText(NamingRules::ConfirmReply(c.check, c.typed).line));
    TalkUntilAChoice();
    EXPECT_TRUE(Shown(naming->keyboardPanel)) << "a refused name is typed again";
    EXPECT_FALSE(Shown(naming->selectNameBox));
  }

  const std::string eight = "もふもふもこもこ";  // 8 UTF-16 units, 24 bytes
  TypeAndConfirm(eight);
  EXPECT_EQ(Line(), nimlet::StringTranslationText(NamingRules::ConfirmReply(NameCheck::Accepted, eight).line));
  TalkUntilAChoice();
  ASSERT_TRUE(Shown(naming->selectNameBox));
  ASSERT_TRUE(Shown(naming->decideButton)) << "an accepted name may be decided";
  ASSERT_TRUE(Tap("Btn_Decide"));
  EXPECT_EQ(platform::PrefsStore::GetString(DataManager::MY_NIMLET_NICKNAME), eight);
  EXPECT_EQ(platform::PrefsStore::GetInt(DataManager::LATEST_NIMLET_GENERATION), 1);
}

}  // namespace
