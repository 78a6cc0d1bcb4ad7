// The pocket book's rules: pages of each tab, the certificate rows and encyclopedia
// slots a page shows, rarity stars, the hint cool-downs and the texts built from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_manager.h"
#include "core/pocket_book_rules.h"
#include "core/record_page_rules.h"
#include "core/text_table.h"
#include "game_state_fixture.h"

namespace nimlet {
namespace {

namespace rules = PocketBookRules;
using platform::PrefsStore;

// Checks the pocket book's arithmetic and wording: page counts and turns, what each page holds,
// star ratings, hint waits and the texts of its tabs. Page numbers start at 1, and the functions
// for a page's content return rows or kinds in slot order. Counts, times and the state of the ad
// are passed in as arguments, so the edges can be tried without waiting. The text tests depend on
// the stored language as well, so they run on the game-state fixture and set it before they ask
// for a text.
TEST(PocketBookPages, CountClampAndTurnAtBothEnds) {
  // The count rounds up: 37 rows at 10 a page need 4 pages, 40 still fit into 4, and 41 need a
  // fifth.
  EXPECT_EQ(rules::PageCount(37, 10), 4);
  EXPECT_EQ(rules::PageCount(40, 10), 4);
  EXPECT_EQ(rules::PageCount(41, 10), 5);
  EXPECT_EQ(rules::PageCount(0, 10), 0);
  EXPECT_EQ(rules::ClampPage(0, 3), 1);
  EXPECT_EQ(rules::ClampPage(-4, 3), 1);
  EXPECT_EQ(rules::ClampPage(7, 3), 3);
  EXPECT_EQ(rules::ClampPage(1, 0), 1) << "a tab without pages still shows page 1";
  EXPECT_EQ(rules::TurnPage(3, 3, true), 3) << "forward on the last page";
  EXPECT_EQ(rules::TurnPage(1, 3, false), 1) << "back on the first page";
  EXPECT_EQ(rules::TurnPage(2, 3, true), 3);
  EXPECT_EQ(rules::TurnPage(2, 3, false), 1);
}

TEST(PocketBookPages, CertificateRowsOfFirstPartlyFilledAndLastPage) {
  // 38 rows: row 0 is no certificate, 1 .. 37 are.
  EXPECT_EQ(rules::CertificatesOnPage(1, 38), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(rules::CertificatesOnPage(4, 38), (std::vector<int>{31, 32, 33, 34, 35, 36, 37, 0, 0, 0}))
      << "page 4 hides its last three rows";
  // Page 5 lies past the last row, so all ten slots are 0. That value can mean an empty slot
  // because row 0 is no certificate.
  EXPECT_EQ(rules::CertificatesOnPage(5, 38), std::vector<int>(10, 0));
  EXPECT_EQ(rules::KindsOnPage(1), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Six kinds a page: page 9 starts at (9 - 1) * 6 = 48.
  EXPECT_EQ(rules::KindsOnPage(9), (std::vector<int>{48, 49, 50, 51, 52, 53}));
}

TEST(PocketBookCounts, HeldKnownAndStars) {
  EXPECT_EQ(rules::CountHeld(std::vector<int32_t>{0, 2, 1, 2, 3, 0}), 3) << "held means 2 or more";
  std::vector<int32_t> known(70, 0);
  // Marks the even kinds 0 to 50, so the gaps between them must not end the count.
  for (int k = 0; k < 26; ++k) known[static_cast<size_t>(k) * 2] = 1;
  EXPECT_EQ(rules::CountKnown(known), 26);
  // The percentages here fit a total of 53 with the fraction cut off: 26 of 53 is 49.06 and gives
  // 49, and 3 of 53 is 5.66 and gives 5.
  EXPECT_EQ(rules::KnownPercentage(known), 49) << "26 known kinds";
  EXPECT_EQ(rules::KnownPercentage(std::vector<int32_t>(70, 1)), 100) << "kinds past the encyclopedia do not count";
  EXPECT_EQ(rules::KnownPercentage(std::vector<int32_t>(3, 1)), 5) << "a short array";
  struct Case {
    int kind, stars;
  };
  // Stars go by ranges of kinds and do not rise with the number. The cases sit on both sides of
  // the steps, such as 4 and 5, 12 and 13, 44 and 45, or 52 and 53.
  for (Case c : {Case{0, 1}, {1, 2}, {4, 2}, {5, 4}, {6, 4}, {7, 3}, {12, 3}, {13, 2}, {24, 2}, {25, 4}, {36, 4},
                 {42, 3}, {44, 2}, {45, 5}, {48, 5}, {49, 4}, {52, 4}, {53, 3}, {69, 3}})
    EXPECT_EQ(rules::RarityStars(c.kind), c.stars) << "kind " << c.kind;
  // No earlier form is an empty result and not 0, because 0 is itself a kind and the earlier form
  // of 4.
  EXPECT_FALSE(rules::EarlierForm(0));
  EXPECT_EQ(rules::EarlierForm(4), 0);
  EXPECT_EQ(rules::EarlierForm(14), 1);
  EXPECT_EQ(rules::EarlierForm(44), 4);
  EXPECT_FALSE(rules::EarlierForm(45));
}

TEST(PocketBookHints, TheKindHintWaitsAnHourAndCountsDown) {
  const int64_t last = 1'000'000;
  struct Case {
    int64_t after;
    bool loaded;
    bool available;
    const char* text;
  };
  // The labels fit 3601 minus the seconds passed, shown as minutes and seconds without hours. At 0
  // seconds that is 3601, which reads "00:01"; at 2 seconds it is 3599, which reads "59:59". The
  // hint opens at exactly 3600.
  for (Case c : {Case{0, true, false, "00:01"}, {1, true, false, "00:00"}, {2, true, false, "59:59"},
                 {3599, true, false, "00:02"}, {3600, true, true, nullptr}, {3600, false, false, "AD_NONE"},
                 {10, false, false, "AD_NONE"}}) {
    // A missing ad goes before the countdown: after 10 seconds without one the label is the
    // AD_NONE text and not the time left.
    const rules::HintButton b = rules::NimletHintButton(last + c.after, last, c.loaded);
    EXPECT_EQ(b.available, c.available) << c.after;
        // Labels come from the text table; a wait is digits.
    const std::string expected = !c.text ? GameText("HINT_BUTTON") : std::string(c.text) == "AD_NONE" ? GameText("AD_NONE") : c.text;
    EXPECT_EQ(b.text, expected) << c.after;
  }
}

TEST(PocketBookHints, TheCertificateHintWaitsFiveMinutesOnceOneWasWatched) {
  EXPECT_TRUE(rules::AchievementHintAvailable(100, std::nullopt, false)) << "never watched: open even without an ad";
  // Watched at 100, the hint opens again at 400, the 300th second included, and from then on it
  // needs a loaded ad as well.
  EXPECT_FALSE(rules::AchievementHintAvailable(399, 100, true));
  EXPECT_TRUE(rules::AchievementHintAvailable(400, 100, true));
  EXPECT_FALSE(rules::AchievementHintAvailable(400, 100, false));
}

class PocketBookTexts : public gamestate_test::GameStateTest {
 protected:
  // Sets the language that the text functions read. It stays in force until the next call, so each
  // group of checks has to set it first.
  static void Lang(const char* lang) { PrefsStore::SetString(DataManager::SETTING_LANGUAGE, lang); }
};

TEST_F(PocketBookTexts, ProgressTowardTheNextPresent) {
  Lang("EN");
  // Near the end the goal is the full set of 37 and not 35, so 34 asks for 3 more.
  EXPECT_EQ(rules::CertificateProgressText(34), "You hold 34 certificates. <color=yellow>3 more</color> and you get a special item!");
  EXPECT_EQ(rules::CertificateProgressText(36), "You hold 36 certificates. <color=yellow>1 more</color> and you get a special item!");
  // Lower down the goal is the next multiple of five, so 1 asks for 4, and the noun turns
  // singular.
  EXPECT_EQ(rules::CertificateProgressText(1), "You hold 1 certificate. <color=yellow>4 more</color> and you get a special item!");
  EXPECT_EQ(rules::CertificateProgressText(37), "<color=yellow>All certificates collected!</color>");
  Lang("JP");
  // A count that is already a multiple of five looks to the next one, so 5 asks for 5 more.
  EXPECT_EQ(rules::CertificateProgressText(5), "現在5つ獲得<color=yellow>あと5つ</color>で特別アイテムゲット！");
}

TEST_F(PocketBookTexts, TheGodGivesAPresentEveryFifthCertificateAndForTheSet) {
  Lang("EN");
  EXPECT_EQ(rules::PresentMessage(10), "Congratulations on getting\n10 certificates! Here is a\n“Mofu-Ranger figure” for you!");
  EXPECT_EQ(rules::PresentMessage(37), "Congratulations on collecting\nevery certificate! Here is a\n“Mofu-Ranger figure” for you!");
  EXPECT_EQ(rules::PresentMessage(11), "");
  // 0 is a multiple of five as well, but it earns nothing. The empty string means no present.
  EXPECT_EQ(rules::PresentMessage(0), "");
}

TEST_F(PocketBookTexts, FeelingStepsAtTheirBounds) {
  Lang("JP");
  EXPECT_EQ(RecordPageRules::GetFeeling(-30), "1/こどく") << "-30 does not exceed -30";
  EXPECT_EQ(RecordPageRules::GetFeeling(-29.9f), "2/ぜつぼう");
  // A step starts just above its bound, so 175 still belongs to step 27 and 175.5 to step 28.
  EXPECT_EQ(RecordPageRules::GetFeeling(175), "27/かんしゃ");
  EXPECT_EQ(RecordPageRules::GetFeeling(175.5f), "28/最愛");
  EXPECT_EQ(RecordPageRules::GetFeeling(0), "4/むなしい");
  Lang("EN");
  EXPECT_EQ(RecordPageRules::GetFeeling(50.5f), "15/OK");
}

TEST_F(PocketBookTexts, FoodBarsSizeAndAge) {
  // With nothing eaten the total is 0, and the shares have to read 0% without a division by it.
  const RecordPageRules::FoodBars none = RecordPageRules::ChangeFoodUI(0, 0, 0);
  EXPECT_FALSE(none.showVegetable);
  EXPECT_EQ(none.snackLabel, "0%");
  EXPECT_EQ(none.sweetsLabel, "0%");
  EXPECT_EQ(none.vegetableLabel, "0%");
  const RecordPageRules::FoodBars b = RecordPageRules::ChangeFoodUI(1, 1, 1);  // sweets, snack, vegetable
  EXPECT_TRUE(b.showVegetable);
  EXPECT_EQ(b.snackLabel, "33%");
  // The positions fit a bar 360 wide with its centre at 0 and each label in the middle of its
  // part. A third is 120 wide, so the snack part runs from -180 to -60 with its label at -120.
  EXPECT_FLOAT_EQ(b.snackX, 60 - 180.0f);
  EXPECT_FLOAT_EQ(b.sweetsX, 180 - 60.0f);
  EXPECT_FLOAT_EQ(b.vegetableX, 0);
  const RecordPageRules::FoodBars snacks = RecordPageRules::ChangeFoodUI(0, 9, 1);
  EXPECT_EQ(snacks.snackLabel, "90%");
  // Nine of ten parts snack reach from -180 to 144, so the middle of the vegetable part would be
  // 162; the label stops at 110.
  EXPECT_FLOAT_EQ(snacks.vegetableX, 110) << "the middle label keeps inside the bar";
  EXPECT_EQ(RecordPageRules::ChangeFoodUI(-5, 2, 0).sweetsLabel, "0%") << "a damaged negative count";
  Lang("EN");
  // The size is the scale times 6, with one decimal: 0.71 gives 4.26, shown as 4.3.
  EXPECT_EQ(RecordPageRules::SizeText(0.5f), "3.0 cm");
  EXPECT_EQ(RecordPageRules::SizeText(0.6f), "3.6 cm") << "0.6f is a hair above 0.6";
  EXPECT_EQ(RecordPageRules::SizeText(0.71f), "4.3 cm") << "rounded up";
  EXPECT_EQ(RecordPageRules::AgeText(4), "Age 4");
  Lang("CN");
  EXPECT_EQ(RecordPageRules::GenerationText(3), "第3代");
}

}  // namespace
}  // namespace nimlet
