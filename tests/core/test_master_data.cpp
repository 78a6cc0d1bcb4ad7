// Loading the tables: the shipped files, faults that keep row positions, language choice.
#include <gtest/gtest.h>

#include "core/master_data.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace {

using nimlet::MasterData;

// Checks that the tables become rows which can be addressed by position, even when their text is
// damaged. LoadFrom reads a whole folder and gathers faults in a report, while the Parse functions
// take the text and a file name and append to a list of problems. The tests compare both sides,
// the rows that survive and the problems that are named. Row, Name and Hint are then checked for
// what they return on a bad index or an unknown language.
TEST(MasterData, ShippedTablesLoadWithoutProblems) {
  nimlet::MasterDataReport report;
  MasterData data = MasterData::LoadFrom(platform::AssetPath("data"), &report);
  // Adds one failure per problem without stopping, so a single run shows all faults of the shipped
  // files.
  for (const auto& p : report.problems) ADD_FAILURE() << p;
  EXPECT_EQ(data.nimletData.size(), 70u);
  EXPECT_EQ(data.foodData.size(), 15u);
  EXPECT_EQ(data.achieveData.size(), 38u);
  for (const char* category : nimlet::kShopCategories) {
    const nimlet::ShopData* shop = data.ShopTable(category);
    // These two checks must end the test on failure, because the lines after them read through the
    // pointer and into row 0.
    ASSERT_NE(shop, nullptr) << category;
    ASSERT_GT(shop->size(), 1u) << category;
    // Row 0 of each shop table has no path, so code that walks a shop must not treat it as an
    // entry with a model.
    EXPECT_TRUE(shop->param[0].path.empty()) << category;
  }
  EXPECT_EQ(data.ShopTable("sofa"), nullptr);
  // Values the other modules rely on.
  EXPECT_EQ(data.foodData.param[0].nameEn, "French fries");
  EXPECT_EQ(data.foodData.param[0].model, "frenchfries");
  EXPECT_EQ(data.foodData.param[12].category, nimlet::FoodParam::kSweets);
  EXPECT_EQ(data.nimletData.param[45].likeFood, nimlet::NimletParam::kLikeCoins);
  EXPECT_TRUE(data.nimletData.param[53].nameEn.empty());
}

TEST(MasterData, FaultyRowsKeepTheirPositions) {
  // Row 1 has a bad number and row 2 a missing field: both stay rows 1 and 2, so kind 3
  // is still kind 3.
  const std::string text =
      "number,nameJa,nameEn,nameTw,nameCn,captionJa,captionEn,captionTw,captionCn,wingColor,likeFood,disLikeFood,hintJa,hintEn\n"
      "0,a,A,a,a,,,,,,1,2,,\n"
      "1,b,B,b,b,,,,,,x,2,,\n"
      "2,c,C,c,c,,,,,,1\n"
      "3,d,D,d,d,,,,,,4,5,,\n";
  std::vector<std::string> problems;
  nimlet::NimletData data = nimlet::ParseNimletData(text, "NimletData.csv", &problems);
  ASSERT_EQ(data.size(), 4u);
  EXPECT_EQ(data.param[1].nameEn, "B");
  // The unreadable "x" becomes 0 and the rest of the row is kept.
  EXPECT_EQ(data.param[1].likeFood, 0);
  // Row 2 stops after 11 of the 14 columns. likeFood is the eleventh, so it is still read.
  EXPECT_EQ(data.param[2].likeFood, 1);
  EXPECT_EQ(data.param[3].nameEn, "D");
  EXPECT_EQ(data.param[3].disLikeFood, 5);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "NimletData.csv:3: likeFood is not a whole number: \"x\"");
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(problems[1].rfind("NimletData.csv:4: has 11 fields", 0), 0u) << problems[1];
}

TEST(MasterData, ColumnsAreFoundByNameAndAMissingOneIsReportedOnce) {
  // Reordered columns read the same; an absent "category" is one problem, not one per row.
  std::vector<std::string> problems;
  nimlet::FoodData data = nimlet::ParseFoodData("model,nameEn,ID,nameJa,nameTw,nameCn\njelly,Jelly,0,ゼリー,果凍,果冻\ncandy,Candy,1,キャンディ,糖果,糖果\n",
                                                "FoodData.csv", &problems);
  ASSERT_EQ(data.size(), 2u);
  // ID is the third column here and nameTw the fifth, so the right values show that the header
  // decides.
  EXPECT_EQ(data.param[1].ID, 1);
  EXPECT_EQ(data.param[1].nameTw, "糖果");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("\"category\""), std::string::npos);
}

TEST(MasterData, UnreadableTextKeepsTheRowsBeforeTheFault) {
  std::vector<std::string> problems;
  nimlet::StoryData data = nimlet::ParseStoryData(
      "ID,character,method,textJa,textEn,textTw,textCn\n0,,,,,,\n1,サトコ,,\"open,,,\n", "StoryData.csv", &problems);
  EXPECT_EQ(data.size(), 1u);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("line 3"), std::string::npos) << problems[0];
}

TEST(MasterData, MissingFolderLeavesEmptyTablesAndSaysWhy) {
  nimlet::MasterDataReport report;
  MasterData data = MasterData::LoadFrom("/nonexistent-nimlet-data", &report);
  EXPECT_EQ(data.nimletData.size(), 0u);
  // Kinds, foods, achievements, texts and six shop tables; the story table may ship later.
  EXPECT_EQ(report.problems.size(), 10u);
  nimlet::MasterDataReport strict;
  // With requireStory set, the absent story table counts as an eleventh problem.
  MasterData::LoadFrom("/nonexistent-nimlet-data", &strict, /*requireStory=*/true);
  EXPECT_EQ(strict.problems.size(), 11u);
}

TEST(MasterData, RowOutsideTheTableIsAnEmptyRecord) {
  std::vector<std::string> errors;
  platform::SetLogSink([&](platform::LogLevel level, const std::string& line) {
    if (level == platform::LogLevel::Error) errors.push_back(line);
  });
  nimlet::FoodData foods;
  foods.param.resize(2);
  foods.param[1].nameEn = "cracker";
  EXPECT_EQ(foods.Row(1).nameEn, "cracker");
  // Index 2 is one past the end and -1 is before the start. Each gives an empty record and logs
  // one error, while the valid read of row 1 logs none.
  EXPECT_EQ(foods.Row(2).nameEn, "");
  EXPECT_EQ(foods.Row(-1).nameEn, "");
  // Removes the sink before the list it refers to goes out of scope.
  platform::SetLogSink({});
  EXPECT_EQ(errors.size(), 2u);
}

TEST(MasterData, TableTextsFallBackToJapaneseAndHintsHaveTwoLanguages) {
  nimlet::NimletParam kind;
  kind.nameJa = "カメむれ";
  kind.nameEn = "Turtle";
  kind.nameTw = "烏龜仔";
  kind.nameCn = "小乌龟";
  kind.hintJa = "ひんと";
  kind.hintEn = "hint";
  const std::pair<const char*, const char*> names[] = {
      {"JP", "カメむれ"}, {"EN", "Turtle"}, {"TW", "烏龜仔"}, {"CN", "小乌龟"}, {"FR", "カメむれ"}, {"", "カメむれ"}};
  for (const auto& [lang, name] : names) EXPECT_EQ(kind.Name(lang), name) << lang;
  EXPECT_EQ(kind.Hint("EN"), "hint");
  // TW and CN have names of their own but no hint column, so they get the Japanese hint.
  for (const char* lang : {"JP", "TW", "CN", "FR"}) EXPECT_EQ(kind.Hint(lang), "ひんと") << lang;
}

}  // namespace
