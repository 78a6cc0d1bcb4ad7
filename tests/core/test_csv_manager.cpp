// CSVManager: the kept instance, the name list, shop texts by column and the day stamp.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/test_save_dir.h"
#include "core/csv_manager.h"
#include "core/data_manager.h"
#include "core/game_tables.h"
#include "core/master_data.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/wall_clock.h"
#include "platform/services/content_provider.h"
#include "platform/services/device.h"
#include "platform/services/http_client.h"
#include "platform/services/prefs_store.h"

namespace {

using nimlet::CSVManager;
using nimlet::DataManager;

// Answers every request with a fixed result, as a server would.
class FixedReply : public platform::ContentProvider {
 public:
  // Returned for every request whatever its address; the fixture keeps a shared pointer to the
  // provider, so a test can change this between requests.
  platform::HttpResult reply;
  // Lets a test prove how many requests were really made.
  int requests = 0;
  platform::HttpResult Fetch(std::string_view) override {
    ++requests;
    return reply;
  }
};

// Builds a result whose ok flag follows the status: 200 to 299 succeed, 503 fails with the error
// "HTTP 503", and status 0 stands for no answer at all.
platform::HttpResult Reply(int status, std::string body) {
  platform::HttpResult r;
  r.status = status;
  r.ok = status >= 200 && status < 300;
  r.body = std::move(body);
  if (!r.ok) r.error = "HTTP " + std::to_string(status);
  return r;
}

class CsvManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Shutdown();
    dir_ = nimlet_test::OpenTestSaveDir("nimlet-csv");
    // Kept before a test points the asset root at its own folder, so TearDown can put it back for
    // the tests that follow.
    shippedAssets_ = platform::AssetRoot();
    platform::WallClock::Set(platform::WallClock::FromCivil(2026, 3, 14, 1, 0, 0), 540);
    platform::SetDeviceLanguageOverride(platform::DeviceLanguage::Japanese);
    platform::SetLogSink([this](platform::LogLevel level, const std::string& line) {
      (level == platform::LogLevel::Error ? errors : logs).push_back(line);
    });
    reply_ = std::make_shared<FixedReply>();
    // Requests are answered by reply_ inside the process, so no test here depends on a network.
    platform::HttpClient::Instance().SetEmbeddedProvider(reply_);
  }

  void TearDown() override {
    platform::Engine::Shutdown();
    // The client holds this test's provider, so it is destroyed rather than handed on to the next
    // test.
    platform::HttpClient::DestroyInstance();
    platform::PrefsStore::Close();
    platform::SetLogSink({});
    platform::SetAssetRoot(shippedAssets_);
    nimlet::MasterData::Reset();
    nimlet::GameTables::Reset();
    platform::SetDeviceLanguageOverride(std::nullopt);
    platform::WallClock::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // An asset root whose data folder holds only a name list with this text.
  void UseNameList(const std::string& text) {
    // The file is written in binary mode so that line ends and a leading byte order mark arrive
    // exactly as given. The stream is a temporary, closed before the asset root is switched to the
    // folder.
    std::filesystem::create_directories(dir_ / "assets/data");
    std::ofstream(dir_ / "assets/data/Name.csv", std::ios::binary) << text;
    platform::SetAssetRoot(dir_ / "assets");
  }

  static CSVManager& CreateCsvManager(const std::string& name = "CSVManager") {
    // The name list is already read when this returns, so UseNameList has to be called before it.
    return platform::GameObject::Create(name).AddComponent<CSVManager>();
  }

  // Runs GetTime to its end: frames, with the HTTP results handed over each frame.
  void RunGetTime(CSVManager& csv) {
    // Each round polls before it runs the frame, so an HTTP result handed over by Poll can be
    // picked up by the coroutine in that same frame. Ten rounds are the limit; a longer GetTime
    // would be cut off.
    csv.StartCoroutine(csv.GetTime());
    for (int i = 0; i < 10; ++i) {
      platform::HttpClient::Instance().Poll();
      platform::Engine::RunFrame(1.0 / 60);
    }
  }

  int Count(const std::vector<std::string>& lines, const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }

  std::filesystem::path dir_, shippedAssets_;
  std::shared_ptr<FixedReply> reply_;
  // Only lines of level Error go to errors; all other levels go to logs, so a test must search the
  // right list.
  std::vector<std::string> logs, errors;
};

TEST_F(CsvManagerTest, NameListKeepsNonEmptyLinesOfAnyLineEnd) {
  // The text mixes a byte order mark, CRLF and LF ends and blank lines. Three lines survive, whole
  // and without the mark; a line that starts with a comma isn't blank and is kept.
  UseNameList("\xEF\xBB\xBFMomo,extra\r\n\r\n,Empty first field\nPipi\n\n");
  CSVManager& csv = CreateCsvManager();
  EXPECT_EQ(csv.nameList, (std::vector<std::string>{"Momo,extra", ",Empty first field", "Pipi"}));
  EXPECT_EQ(CSVManager::FirstNameField(csv.nameList[0]), "Momo");
  // The first field is the text before the first comma, so a line that begins with one gives an
  // empty name.
  EXPECT_EQ(CSVManager::FirstNameField(csv.nameList[1]), "");
  EXPECT_EQ(CSVManager::FirstNameField(csv.nameList[2]), "Pipi");
  EXPECT_EQ(Count(logs, "【テキスト取得】[CSV_NAME]  リソースフォルダからテキストデータを取得しました"), 1);
}

TEST_F(CsvManagerTest, MissingOrEmptyNameListLeavesTheListEmpty) {
  // The empty string stands for a file without content and the null pointer for a missing data
  // folder; both must end in an empty list and exactly one error.
  for (const char* text : std::initializer_list<const char*>{"", nullptr}) {
    if (text) UseNameList(text);
    else platform::SetAssetRoot(dir_ / "no-assets");
    errors.clear();
    CSVManager& csv = CreateCsvManager();
    EXPECT_TRUE(csv.nameList.empty());
    EXPECT_EQ(Count(errors, "テキストがありません"), 1);
    // Without the shutdown the manager of the first round would still be the kept instance, and
    // the second would destroy itself instead of reading its list.
    platform::Engine::Shutdown();
  }
}

TEST_F(CsvManagerTest, FirstInstanceIsKeptAndLaterOnesDestroyThemselves) {
  CSVManager& first = CreateCsvManager("first");
  EXPECT_TRUE(CSVManager::created);
  EXPECT_EQ(first.gameObject().sceneId(), -1);  // kept across scene loads
  const size_t names = first.nameList.size();
  CSVManager& second = CreateCsvManager("second");
  // The later instance is only marked for destruction here and its object still exists, so it can
  // be inspected until the next frame runs. Its empty list shows that it gave way before reading
  // any names.
  EXPECT_TRUE(second.gameObject().destroyPending());
  EXPECT_TRUE(second.nameList.empty());
  platform::Engine::RunFrame(1.0 / 60);
  EXPECT_EQ(CSVManager::Instance(), &first);
  EXPECT_EQ(first.nameList.size(), names);
  EXPECT_GE(names, 100u);  // the shipped list
}

TEST_F(CsvManagerTest, StartReportsTheNetwork) {
  CreateCsvManager();
  // The report comes with the component's first frame, not with its creation.
  platform::Engine::RunFrame(1.0 / 60);
  EXPECT_EQ(Count(logs, "ネットワーク接続可"), 1);  // the embedded provider is always there
}

TEST_F(CsvManagerTest, GetTextReadsShopColumnsAsText) {
  CSVManager& csv = CreateCsvManager();
  // Expected values come from the loaded table instead of fixed numbers, so a changed price
  // doesn't break the test; at(3) throws if the row is missing.
  const nimlet::ShopParam& bed3 = nimlet::MasterData::Get().shopData_Bed.param.at(3);
  EXPECT_EQ(csv.GetText("bed", 3, CSVManager::PRICE), std::to_string(bed3.price));
  // Column 5 is the number behind PRICE, which ties the constant to its position.
  EXPECT_EQ(csv.GetText("bed", 3, 5), std::to_string(bed3.price));
  EXPECT_EQ(csv.GetText("bed", 3, CSVManager::ASSETNAME), bed3.path);
  EXPECT_EQ(csv.GetText("bed", 3, CSVManager::NAME_TW), bed3.nameTw);
  EXPECT_EQ(csv.GetText("bed", 3, CSVManager::STOCK), std::to_string(bed3.stock));
  EXPECT_EQ(csv.GetText("bed", 3, CSVManager::LEVEL), std::to_string(bed3.level));
  EXPECT_EQ(csv.GetText("other", 0, CSVManager::ASSETNAME), "");  // the row that holds no good
  // A column outside the range gives empty text without an error, unlike an unknown list or row,
  // which the next test covers.
  EXPECT_EQ(csv.GetText("bed", 3, 9), "");
  EXPECT_EQ(csv.GetText("bed", 3, -1), "");
  EXPECT_TRUE(errors.empty());
}

TEST_F(CsvManagerTest, GetTextOutsideTheTablesIsEmptyWithAnError) {
  CSVManager& csv = CreateCsvManager();
  EXPECT_EQ(csv.GetText("sofa", 1, CSVManager::PRICE), "");
  EXPECT_EQ(Count(errors, "リストが存在しません"), 1);
  // The row count is the first index past the end. With the unknown list before it and row -1
  // after it, that makes the three errors expected at the end.
  const int rows = static_cast<int>(nimlet::MasterData::Get().shopData_Bed.size());
  EXPECT_EQ(csv.GetText("bed", rows, CSVManager::PRICE), "");
  EXPECT_EQ(csv.GetText("bed", -1, CSVManager::PRICE), "");
  EXPECT_EQ(errors.size(), 3u);
}

TEST_F(CsvManagerTest, CheckShopTextWritesOneLinePerRow) {
  CreateCsvManager();
  // Creating the manager writes log lines of its own, so they are dropped before the rows are
  // counted.
  logs.clear();
  nimlet::CheckShopText("wall");
  const size_t rows = nimlet::MasterData::Get().shopData_Wall.size();
  EXPECT_EQ(static_cast<size_t>(Count(logs, "[wall] ")), rows);
  EXPECT_EQ(static_cast<size_t>(Count(logs, "  OK")), rows);
}

TEST(CsvManagerDayStamp, OnlyPositiveDecimalRepliesAreStamps) {
  struct Case {
    int status;
    const char* body;
    std::optional<int32_t> stamp;
  };
  // Space around the number is accepted but not inside it. 2147483648 is one more than a 32-bit
  // signed integer can hold, so it must be refused and not wrap round. A well-formed body with
  // status 500 is no stamp either.
  const Case cases[] = {
      {200, "20260314", 20260314}, {200, " 20260314\r\n", 20260314}, {200, "1", 1},
      {200, "", std::nullopt},     {200, "<html>busy</html>", std::nullopt}, {200, "2026-03-14", std::nullopt},
      {200, "-5", std::nullopt},   {200, "0", std::nullopt},       {200, "99999999999", std::nullopt},
      {200, "2147483648", std::nullopt}, {200, "12 34", std::nullopt}, {500, "20260314", std::nullopt},
      {0, "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CSVManager::ParseDayStamp(Reply(c.status, c.body)), c.stamp) << c.body;
}

TEST(CsvManagerDayStamp, OnlyRealDatesWithinADayOfTheLocalDateArePlausible) {
  struct Case {
    int32_t stamp, local;
    bool plausible;
  } cases[] = {
      {20260314, 20260314, true},  {20260313, 20260314, true},  {20260315, 20260314, true},
      {20260316, 20260314, false}, {20270101, 20261231, true},  {20261231, 20270101, true},
      {20240229, 20240301, true},  {20260229, 20260301, false}, {20260300, 20260301, false},
      {2147483647, 20260314, false}, {1, 20260314, false},      {99991231, 99991231, true},
  };
  // Distance is counted in calendar days, not by subtracting the stamps: 20270101 and 20261231
  // differ by 8870 as numbers but are neighbours. 20260229 is refused because 2026 has no 29
  // February, while 20240229 is the day before 1 March 2024.
  for (const Case& c : cases)
    EXPECT_EQ(CSVManager::IsPlausibleDayStamp(c.stamp, c.local), c.plausible) << c.stamp << " on " << c.local;
}

TEST(CsvManagerDayStamp, EscapedExcerptIsShortAndPrintable) {
  EXPECT_EQ(CSVManager::EscapedExcerpt("ok 1"), "ok 1");
  // The length 5 is given because a plain C string would end at the zero byte. The backslash is
  // escaped too, so an escape in the output can't be confused with text from the reply.
  EXPECT_EQ(CSVManager::EscapedExcerpt(std::string("a\x00\n\\\xe3", 5)), "a\\x00\\x0a\\x5c\\xe3");
  // The limit counts characters of the input; the three dots come on top, which makes 43
  // characters here.
  EXPECT_EQ(CSVManager::EscapedExcerpt(std::string(100, 'x'), 40), std::string(40, 'x') + "...");
}

TEST_F(CsvManagerTest, BonusIsDueOnlyForALargerStamp) {
  struct Case {
    const char* name;
    platform::HttpResult reply;
    int storedStamp;
    bool bonus;
    int loginTime;
  };
  const Case cases[] = {
      {"a later day", Reply(200, "20260314"), 20260313, true, 20260314},
      {"the same day", Reply(200, "20260314"), 20260314, false, 20260314},
      {"the server already on the next day", Reply(200, "20260315"), 20260314, true, 20260315},
      // Answers that are no date near today: the local date (2026-03-14) stands in.
      {"a stamp two weeks back", Reply(200, "20260301"), 20260314, false, 20260314},
      {"the largest 32-bit number", Reply(200, "2147483647"), 20260314, false, 20260314},
      {"a date that does not exist", Reply(200, "20260231"), 20260313, true, 20260314},
      {"month 13", Reply(200, "20261301"), 20260313, true, 20260314},
      {"a reply that is no number", Reply(200, "maintenance"), 0, true, 20260314},
      {"raw bytes", Reply(200, std::string("\x01\xff\x1b[2J", 6)), 20260314, false, 20260314},
      {"a server error", Reply(503, "20260315"), 0, false, 0},
      {"no answer", Reply(0, ""), 0, false, 0},
  };
  for (const Case& c : cases) {
    // The stored stamp is what the reply is measured against: a bonus is due for 20260314 over
    // 20260313, but not over 20260314. It is written before the managers are created.
    platform::PrefsStore::SetInt(DataManager::TIME_LOGIN_BONUS, c.storedStamp);
    DataManager& data = platform::GameObject::Create("DataManager").AddComponent<DataManager>();
    CSVManager& csv = CreateCsvManager();
    data.isLoginBonus = true;  // left over from an earlier title start
    reply_->reply = c.reply;
    RunGetTime(csv);
    // The flag was set to true beforehand, so a false here proves that GetTime cleared it, also
    // when the server failed.
    EXPECT_EQ(data.isLoginBonus, c.bonus) << c.name;
    // A failed request leaves the login time at 0, whereas a successful answer with an unusable
    // body falls back to the local date, 20260314.
    EXPECT_EQ(data.LoginTime, c.loginTime) << c.name;
    EXPECT_EQ(Count(logs, "現在日時は"), c.bonus ? 1 : 0) << c.name;
    // Whatever came back, the log holds printable text only.
    for (const std::string& line : logs)
      for (char ch : line) EXPECT_TRUE(ch != '\x1b' && ch != '\x01') << c.name;
    logs.clear();
    // Each case needs new managers, since a kept CSVManager would make the next one destroy
    // itself. The HTTP client and its provider live on, so the request count runs through all
    // cases.
    platform::Engine::Shutdown();
  }
  // Eleven cases with one request each: a failed or unusable answer isn't asked for again.
  EXPECT_EQ(reply_->requests, 11);
}

}  // namespace
