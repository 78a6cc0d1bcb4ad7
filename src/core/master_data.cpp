// Reading the master data tables: one field binding list per record type, applied to the
// parsed CSV so every table shares the same checks and problem lines.
#include "core/master_data.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <variant>

#include "core/csv_reader.h"
#include "core/game_tables.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace nimlet {

// Turns CSV tables into typed records and keeps one shared set of them. Each record type has a
// binding list pairing column names with member pointers; ParseTable fills rows from it, LoadTable
// reads the file first, and LoadFrom does this for each table. MasterData::Get holds the result,
// logs the problems and installs the lookup that GameTables uses, which points into those tables.
// Reset therefore removes the lookup before freeing them.
const std::string& PickTableText(std::string_view lang, const std::string& ja, const std::string& en,
                                 const std::string& tw, const std::string& cn) {
  if (lang == "EN") return en;
  if (lang == "TW") return tw;
  if (lang == "CN") return cn;
  return ja;
}

template <class Param>
const Param& MasterTable<Param>::Row(int i) const {
  if (i >= 0 && static_cast<size_t>(i) < param.size()) return param[static_cast<size_t>(i)];
  // Static because a reference to it is returned; a plain local would be gone before the caller
  // reads it. Each Param type has its own.
  static const Param empty{};
  platform::LogError("master data: row " + std::to_string(i) + " is outside a table of " +
                     std::to_string(param.size()) + " rows");
  return empty;
}

// Row is defined here and not in the header, so other source files link against these
// instantiations. A new record type needs its own line.
template struct MasterTable<NimletParam>;
template struct MasterTable<FoodParam>;
template struct MasterTable<ShopParam>;
template struct MasterTable<AchieveParam>;
template struct MasterTable<StoryParam>;
template struct MasterTable<TextParam>;

namespace {

// Which alternative the variant holds tells ParseTable whether to convert the cell to a number or
// copy it as text.
template <class Param>
struct Field {
  std::string name;
  std::variant<int Param::*, std::string Param::*> member;
};

template <class Param>
using Fields = std::vector<Field<Param>>;

// #m makes the member's own name the expected column name, so renaming a member also changes the
// header the CSV must have. The member's type selects the variant alternative.
#define NIMLET_INT(T, m) Field<T>{#m, &T::m}
#define NIMLET_STR(T, m) Field<T>{#m, &T::m}

// The order here sets only the order NimletDataFields reports; parsing finds columns by name. A
// member left out of the list would keep its default value and its column would be ignored.
const Fields<NimletParam>& NimletBinding() {
  using T = NimletParam;
  static const Fields<T> f = {
      NIMLET_INT(T, number),    NIMLET_STR(T, nameJa),    NIMLET_STR(T, nameEn),    NIMLET_STR(T, nameTw),
      NIMLET_STR(T, nameCn),    NIMLET_STR(T, captionJa), NIMLET_STR(T, captionEn), NIMLET_STR(T, captionTw),
      NIMLET_STR(T, captionCn), NIMLET_STR(T, wingColor), NIMLET_INT(T, likeFood),  NIMLET_INT(T, disLikeFood),
      NIMLET_STR(T, hintJa),    NIMLET_STR(T, hintEn),
  };
  return f;
}

const Fields<FoodParam>& FoodBinding() {
  using T = FoodParam;
  static const Fields<T> f = {
      NIMLET_INT(T, ID),     NIMLET_STR(T, nameJa), NIMLET_STR(T, nameEn),   NIMLET_STR(T, nameTw),
      NIMLET_STR(T, nameCn), NIMLET_INT(T, category), NIMLET_STR(T, model),
  };
  return f;
}

const Fields<ShopParam>& ShopBinding() {
  using T = ShopParam;
  static const Fields<T> f = {
      NIMLET_INT(T, level),  NIMLET_STR(T, path),  NIMLET_STR(T, nameJa), NIMLET_STR(T, nameEn),
      NIMLET_STR(T, nameTw), NIMLET_STR(T, nameCn), NIMLET_INT(T, price), NIMLET_INT(T, stock),
  };
  return f;
}

const Fields<AchieveParam>& AchieveBinding() {
  using T = AchieveParam;
  static const Fields<T> f = {
      NIMLET_INT(T, ID),        NIMLET_STR(T, nameJa),    NIMLET_STR(T, nameEn),    NIMLET_STR(T, nameTw),
      NIMLET_STR(T, nameCn),    NIMLET_STR(T, captionJa), NIMLET_STR(T, captionEn), NIMLET_STR(T, captionTw),
      NIMLET_STR(T, captionCn), NIMLET_STR(T, hintJa),    NIMLET_STR(T, hintEn),    NIMLET_STR(T, hintTw),
      NIMLET_STR(T, hintCn),
  };
  return f;
}

const Fields<StoryParam>& StoryBinding() {
  using T = StoryParam;
  static const Fields<T> f = {
      NIMLET_INT(T, ID),     NIMLET_STR(T, character), NIMLET_STR(T, method), NIMLET_STR(T, textJa),
      NIMLET_STR(T, textEn), NIMLET_STR(T, textTw),    NIMLET_STR(T, textCn),
  };
  return f;
}

const Fields<TextParam>& TextBinding() {
  using T = TextParam;
  static const Fields<T> f = {
      NIMLET_STR(T, id), NIMLET_STR(T, box), NIMLET_STR(T, JP), NIMLET_STR(T, EN), NIMLET_STR(T, TW), NIMLET_STR(T, CN),
  };
  return f;
}

#undef NIMLET_INT
#undef NIMLET_STR

template <class Param>
std::vector<std::string> NamesOf(const Fields<Param>& fields) {
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.name);
  return names;
}

// Works with a null problems list too: faults then go unreported, but the rows come out the same.
template <class Param>
MasterTable<Param> ParseTable(std::string_view text, const std::string& file, const Fields<Param>& fields,
                              std::vector<std::string>* problems) {
  auto problem = [&](int line, const std::string& what) {
    if (problems) problems->push_back(file + ":" + std::to_string(line) + ": " + what);
  };
  MasterTable<Param> table;
  CsvTable csv = CsvTable::Parse(text);
  // A parse error does not end the work: the header and the rows read before it are still used
  // below.
  if (!csv.Ok()) {
    if (problems) problems->push_back(file + ": " + csv.Error() + " (rows after it are not read)");
  }
  if (csv.Header().empty()) {
    // Reported only when parsing succeeded, since a parse error has already added its own line.
    if (csv.Ok()) problem(1, "the file is empty (no header line)");
    return table;
  }
  // Column of each bound field; a missing column is one problem, not one per row.
  std::vector<int> columns;
  columns.reserve(fields.size());
  for (const auto& f : fields) {
    int c = csv.Column(f.name);
    if (c < 0) problem(csv.HeaderLine(), "the header has no field \"" + f.name + "\"");
    // The -1 of a missing column is stored as well, so that columns[k] keeps matching fields[k].
    columns.push_back(c);
  }
  table.param.reserve(csv.Rows().size());
  for (const CsvRecord& row : csv.Rows()) {
    Param p{};
    // A row of the wrong length is reported but still read. With a 7-column header and 5 fields,
    // columns 5 and 6 keep their defaults and the rest are filled.
    if (row.fields.size() != csv.Header().size())
      problem(row.line, "has " + std::to_string(row.fields.size()) + " fields, the header " +
                            std::to_string(csv.Header().size()));
    for (size_t k = 0; k < fields.size(); ++k) {
      int c = columns[k];
      if (c < 0 || static_cast<size_t>(c) >= row.fields.size()) continue;
      const std::string& value = row.fields[static_cast<size_t>(c)];
      if (auto ip = std::get_if<int Param::*>(&fields[k].member)) {
        // On failure the member is not touched and keeps the 0 from Param's initialiser.
        if (auto v = ParseInt32(value))
          p.*(*ip) = *v;
        else
          problem(row.line, fields[k].name + " is not a whole number: \"" + value + "\"");
      } else {
        p.*(std::get<std::string Param::*>(fields[k].member)) = value;
      }
    }
    table.param.push_back(std::move(p));
  }
  return table;
}

// With required false a missing file is passed over in silence, but faults inside a file that does
// exist are still reported.
template <class Param>
MasterTable<Param> LoadTable(const std::filesystem::path& dir, const std::string& file, const Fields<Param>& fields,
                             bool required, std::vector<std::string>* problems) {
  std::string text, reason;
  if (!ReadTextFile(dir / file, &text, &reason)) {
    if (required && problems) problems->push_back(file + ": " + reason);
    return {};
  }
  return ParseTable(text, file, fields, problems);
}

// Returns the pointer by reference so that Get can fill it and Reset can empty it.
std::unique_ptr<MasterData>& Loaded() {
  static std::unique_ptr<MasterData> data;
  return data;
}

}  // namespace

NimletData ParseNimletData(std::string_view text, const std::string& file, std::vector<std::string>* problems) {
  return ParseTable(text, file, NimletBinding(), problems);
}
FoodData ParseFoodData(std::string_view text, const std::string& file, std::vector<std::string>* problems) {
  return ParseTable(text, file, FoodBinding(), problems);
}
ShopData ParseShopData(std::string_view text, const std::string& file, std::vector<std::string>* problems) {
  return ParseTable(text, file, ShopBinding(), problems);
}
AchieveData ParseAchieveData(std::string_view text, const std::string& file, std::vector<std::string>* problems) {
  return ParseTable(text, file, AchieveBinding(), problems);
}
StoryData ParseStoryData(std::string_view text, const std::string& file, std::vector<std::string>* problems) {
  return ParseTable(text, file, StoryBinding(), problems);
}

TextData ParseTextData(std::string_view text, const std::string& file, std::vector<std::string>* problems) {
  return ParseTable(text, file, TextBinding(), problems);
}

const std::vector<std::string>& NimletDataFields() {
  // Built once on the first call, so the returned reference stays valid for the rest of the run.
  static const auto names = NamesOf(NimletBinding());
  return names;
}
const std::vector<std::string>& FoodDataFields() {
  static const auto names = NamesOf(FoodBinding());
  return names;
}
const std::vector<std::string>& ShopDataFields() {
  static const auto names = NamesOf(ShopBinding());
  return names;
}
const std::vector<std::string>& AchieveDataFields() {
  static const auto names = NamesOf(AchieveBinding());
  return names;
}
const std::vector<std::string>& StoryDataFields() {
  static const auto names = NamesOf(StoryBinding());
  return names;
}

const std::vector<std::string>& TextDataFields() {
  static const auto names = NamesOf(TextBinding());
  return names;
}

std::string ShopDataFile(std::string_view category) {
  if (category == "table") return "ShopData_Table.csv";
  if (category == "chair") return "ShopData_Chair.csv";
  if (category == "bed") return "ShopData_Bed.csv";
  if (category == "other") return "ShopData_Other.csv";
  if (category == "wall") return "ShopData_Wall.csv";
  if (category == "floor") return "ShopData_Floor.csv";
  return {};
}

const ShopData* MasterData::ShopTable(std::string_view category) const {
  // Casting const away lets both overloads share one chain of names. The other overload only takes
  // addresses, and the result becomes const again on return.
  return const_cast<MasterData*>(this)->ShopTable(category);
}

ShopData* MasterData::ShopTable(std::string_view category) {
  if (category == "table") return &shopData_Table;
  if (category == "chair") return &shopData_Chair;
  if (category == "bed") return &shopData_Bed;
  if (category == "other") return &shopData_Other;
  if (category == "wall") return &shopData_Wall;
  if (category == "floor") return &shopData_Floor;
  return nullptr;
}

MasterData MasterData::LoadFrom(const std::filesystem::path& dir, MasterDataReport* report, bool requireStory) {
  std::vector<std::string>* problems = report ? &report->problems : nullptr;
  MasterData data;
  data.nimletData = LoadTable(dir, kNimletDataFile, NimletBinding(), true, problems);
  data.foodData = LoadTable(dir, kFoodDataFile, FoodBinding(), true, problems);
  data.achieveData = LoadTable(dir, kAchieveDataFile, AchieveBinding(), true, problems);
  data.storyData = LoadTable(dir, kStoryDataFile, StoryBinding(), requireStory, problems);
  data.textData = LoadTable(dir, kTextDataFile, TextBinding(), true, problems);
  // The pointer is dereferenced unchecked, so each name in kShopCategories needs a branch in both
  // ShopTable and ShopDataFile. Add a new category to all three.
  for (const char* category : kShopCategories)
    *data.ShopTable(category) = LoadTable(dir, ShopDataFile(category), ShopBinding(), true, problems);
  return data;
}

const MasterData& MasterData::Get() {
  auto& data = Loaded();
  if (!data) {
    MasterDataReport report;
    // The tables live on the heap, so their address stays fixed while the installed lookup points
    // at them.
    data = std::make_unique<MasterData>(LoadFrom(platform::AssetPath("data"), &report));
    for (const std::string& p : report.problems) platform::LogError("master data: " + p);
    // Must follow the assignment above: the lookup keeps the address it is given, so it needs the
    // stored object and not a temporary one.
    InstallGameTables(*data);
  }
  return *data;
}

void MasterData::Reset() {
  // Skipped when Get has loaded nothing, so a lookup installed directly through InstallGameTables
  // stays in place. References obtained from Get are invalid after the next line.
  if (Loaded()) GameTables::Reset();
  Loaded().reset();
}

void InstallGameTables(const MasterData& data) {
  GameTableLookup lookup;
  // Both counts are taken once, at installation, while the lambdas below compare with the current
  // table size at each call.
  lookup.kindCount = static_cast<int>(data.nimletData.size());
  lookup.achievementRows = static_cast<int>(data.achieveData.size());
  // The lambdas capture this pointer by value, so the tables are not copied and the lookup stays
  // valid after this function returns.
  const MasterData* tables = &data;
  lookup.kindName = [tables](int kind) -> std::optional<TextQuad> {
    // The sign is tested before the cast, because a negative kind would turn into a huge size_t. A
    // number outside the table gives nullopt and, unlike Row, logs no error.
    if (kind < 0 || static_cast<size_t>(kind) >= tables->nimletData.size()) return std::nullopt;
    const NimletParam& p = tables->nimletData.param[static_cast<size_t>(kind)];
    // Filled by position, so the order must stay ja, en, tw, cn; a swap would compile and show the
    // wrong language.
    return TextQuad{p.nameJa, p.nameEn, p.nameTw, p.nameCn};
  };
  lookup.achievement = [tables](int no) -> std::optional<AchievementText> {
    if (no < 0 || static_cast<size_t>(no) >= tables->achieveData.size()) return std::nullopt;
    const AchieveParam& p = tables->achieveData.param[static_cast<size_t>(no)];
    return AchievementText{TextQuad{p.nameJa, p.nameEn, p.nameTw, p.nameCn},
                           TextQuad{p.captionJa, p.captionEn, p.captionTw, p.captionCn}};
  };
  GameTables::Install(std::move(lookup));
}

bool ReadTextFile(const std::filesystem::path& file, std::string* text, std::string* reason) {
  std::error_code ec;
  // The error_code overload returns false where the other would throw. A directory fails this test
  // too and gets the same reason text.
  if (!std::filesystem::is_regular_file(file, ec)) {
    if (reason) *reason = "file not found: " + file.string();
    return false;
  }
  // Binary mode keeps the bytes as stored, with no line-end translation on platforms that do it.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (reason) *reason = "file cannot be read: " + file.string();
    return false;
  }
  std::ostringstream out;
  // For an empty file this sets the stream's failbit, but str() still gives an empty text and the
  // function returns true.
  out << in.rdbuf();
  *text = out.str();
  return true;
}

}  // namespace nimlet
