// The game's fixed content: kinds, foods, shop goods per category, achievements and story
// lines, read from the CSV tables under assets/data/.
//
// Contract:
// - Each table is a list of records, `param`, whose position is the number by which the
//   game refers to an entry (kind number, food number, shop row, achievement number,
//   story line). Every file's first line names the fields exactly as the record members
//   are named; column order is free, unknown columns are ignored.
// - Loading never throws and never drops a row: a missing file leaves its table empty,
//   a malformed row or field is kept with empty text / 0 in the bad fields, so the
//   positions of the other rows stay right. Every fault becomes one problem line
//   ("NimletData.csv:12: likeFood is not a number: x") in the load report.
// - MasterData::Get() loads the tables once, on first use, from AssetPath("data"), logs
//   the problems as errors, installs the game-state lookup (GameTables) and then stays
//   read-only for the whole run. Main thread for
//   the first call; afterwards the tables may be read from any thread.
// - Row(i) accessors return an empty record (and log an error) for a position outside
//   the table, so a bad number from elsewhere cannot read out of bounds.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nimlet {

// Language codes stored in "SETTING_LANGUAGE".
// Table texts: "EN", "TW", "CN" pick their column, anything else the Japanese one.
const std::string& PickTableText(std::string_view lang, const std::string& ja, const std::string& en,
                                 const std::string& tw, const std::string& cn);

// Kind table row (row = kind number, 0 to 69; 0 is the newborn).
struct NimletParam {
  int number = 0;
  std::string nameJa, nameEn, nameTw, nameCn;  // nameEn doubles as the code name of the looks
  std::string captionJa, captionEn, captionTw, captionCn;
  std::string wingColor;  // colour note of the kind's looks; no rule reads it
  int likeFood = 0;       // food number, or kLikeCoins
  int disLikeFood = 0;
  std::string hintJa, hintEn;  // evolution hint; only English has its own

  static constexpr int kLikeCoins = 20;

  const std::string& Name(std::string_view lang) const { return PickTableText(lang, nameJa, nameEn, nameTw, nameCn); }
  const std::string& Caption(std::string_view lang) const {
    return PickTableText(lang, captionJa, captionEn, captionTw, captionCn);
  }
  // "EN" shows the English hint, every other language the Japanese one.
  const std::string& Hint(std::string_view lang) const { return lang == "EN" ? hintEn : hintJa; }
};

// Food table row (row = food number, 0 to 14).
struct FoodParam {
  int ID = 0;
  std::string nameJa, nameEn, nameTw, nameCn;  // the food's name shown to players
  int category = 0;                            // 1 snack, 2 vegetable, 3 sweets
  std::string model;                           // code name of its model, "Prefab/Food/<model>"

  static constexpr int kSnack = 1, kVegetable = 2, kSweets = 3;

  const std::string& Name(std::string_view lang) const { return PickTableText(lang, nameJa, nameEn, nameTw, nameCn); }
};

// Shop table row; row 0 of every shop table holds no good, goods start at row 1.
struct ShopParam {
  int level = 0;     // player level from which the good is offered
  std::string path;  // asset name; also the key of owned goods
  std::string nameJa, nameEn, nameTw, nameCn;
  int price = 0;  // coins; 0 is a gift
  int stock = 0;  // most pieces a player may own

  const std::string& Name(std::string_view lang) const { return PickTableText(lang, nameJa, nameEn, nameTw, nameCn); }
};

// Achievement table row (row = achievement number; row 0 is a placeholder).
struct AchieveParam {
  int ID = 0;
  std::string nameJa, nameEn, nameTw, nameCn;          // certificate title
  std::string captionJa, captionEn, captionTw, captionCn;  // the accomplishment
  std::string hintJa, hintEn, hintTw, hintCn;

  const std::string& Name(std::string_view lang) const { return PickTableText(lang, nameJa, nameEn, nameTw, nameCn); }
  const std::string& Caption(std::string_view lang) const {
    return PickTableText(lang, captionJa, captionEn, captionTw, captionCn);
  }
  const std::string& Hint(std::string_view lang) const { return PickTableText(lang, hintJa, hintEn, hintTw, hintCn); }
};

// Story table row (row = line number of the dialogue runner).
struct StoryParam {
  int ID = 0;
  std::string character;  // speaker
  std::string method;     // story command run when the row is reached; may be empty
  std::string textJa, textEn, textTw, textCn;

  const std::string& Text(std::string_view lang) const { return PickTableText(lang, textJa, textEn, textTw, textCn); }
};

// Text table row: a text that code shows, by id (core/text_table.h). The box is where it
// is shown, "WxL" (L lines of W half-width units).
struct TextParam {
  std::string id;
  std::string box;
  std::string JP, EN, TW, CN;
};

template <class Param>
struct MasterTable {
  std::vector<Param> param;

  size_t size() const { return param.size(); }
  // The row, or an empty record with an error log when i is outside the table.
  const Param& Row(int i) const;
};

using NimletData = MasterTable<NimletParam>;
using FoodData = MasterTable<FoodParam>;
using ShopData = MasterTable<ShopParam>;
using AchieveData = MasterTable<AchieveParam>;
using StoryData = MasterTable<StoryParam>;
using TextData = MasterTable<TextParam>;

// File names under the data folder.
inline constexpr const char* kNimletDataFile = "NimletData.csv";
inline constexpr const char* kFoodDataFile = "FoodData.csv";
inline constexpr const char* kAchieveDataFile = "AchieveData.csv";
inline constexpr const char* kStoryDataFile = "StoryData.csv";
inline constexpr const char* kNameListFile = "Name.csv";
inline constexpr const char* kTextDataFile = "TextData.csv";
// The six shop categories in the order the game examines them, and their files.
inline constexpr const char* kShopCategories[] = {"table", "chair", "bed", "other", "wall", "floor"};
// "table" -> "ShopData_Table.csv"; empty for an unknown category.
std::string ShopDataFile(std::string_view category);

struct MasterDataReport {
  std::vector<std::string> problems;  // one line per fault, "File.csv:line: what"
  bool ok() const { return problems.empty(); }
};

class MasterData {
 public:
  NimletData nimletData;
  FoodData foodData;
  AchieveData achieveData;
  StoryData storyData;
  TextData textData;
  ShopData shopData_Table;
  ShopData shopData_Chair;
  ShopData shopData_Bed;
  ShopData shopData_Other;
  ShopData shopData_Wall;
  ShopData shopData_Floor;

  // The shop table of a category ("table" ... "floor"), or nullptr.
  const ShopData* ShopTable(std::string_view category) const;
  ShopData* ShopTable(std::string_view category);

  // Reads every table from dir. A missing story table is no fault (it may ship later)
  // unless requireStory is set.
  static MasterData LoadFrom(const std::filesystem::path& dir, MasterDataReport* report = nullptr,
                             bool requireStory = false);

  // The game's tables, loaded from AssetPath("data") on the first call.
  static const MasterData& Get();
  // Drops the loaded tables (and the game-state lookup into them) so the next Get()
  // reads the files again (tests, tools).
  static void Reset();
};

// Hands the kind and achievement sizes and texts to the game state (GameTables). Get()
// does it after loading; data must outlive the installed lookup.
void InstallGameTables(const MasterData& data);

// Parsers of one table from CSV text; file names the source in problem lines.
NimletData ParseNimletData(std::string_view text, const std::string& file, std::vector<std::string>* problems);
FoodData ParseFoodData(std::string_view text, const std::string& file, std::vector<std::string>* problems);
ShopData ParseShopData(std::string_view text, const std::string& file, std::vector<std::string>* problems);
AchieveData ParseAchieveData(std::string_view text, const std::string& file, std::vector<std::string>* problems);
StoryData ParseStoryData(std::string_view text, const std::string& file, std::vector<std::string>* problems);
TextData ParseTextData(std::string_view text, const std::string& file, std::vector<std::string>* problems);

// The field names of each table, in the order the shipped files use.
const std::vector<std::string>& NimletDataFields();
const std::vector<std::string>& FoodDataFields();
const std::vector<std::string>& ShopDataFields();
const std::vector<std::string>& AchieveDataFields();
const std::vector<std::string>& StoryDataFields();
const std::vector<std::string>& TextDataFields();

// Reads a whole file; false (and a reason) when it cannot be read.
bool ReadTextFile(const std::filesystem::path& file, std::string* text, std::string* reason = nullptr);

}  // namespace nimlet
