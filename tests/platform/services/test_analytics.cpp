// Local analytics: one valid JSON line per event, whatever the names hold; write
// failures logged, not thrown; the collector receives the same line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/wall_clock.h"
#include "platform/services/analytics.h"
#include "services_test_support.h"

using namespace platform;
using services_test::TempDir;

namespace {

// Sends events through LocalAnalytics and reads back what it left behind. A fixed clock goes in at
// construction, and the events land in a file of JSON lines, either under the data directory or at
// a path given to SetFile. The tests split that file with Lines, then parse it, or compare it with
// the body a loopback server received. The data directory and the log sink belong to the whole
// process, so a test that changes one puts it back.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TimeSource FixedTime() {
  // Ticks are 100 ns, so 456 * 10'000 adds 456 ms; the first test reads it back as .456 in the
  // time text.
  int64_t t = WallClock::FromCivil(2026, 12, 23, 1, 2, 3) + 456 * 10'000;
  // The nine-hour offset must not leak into the output: the expected time ends in Z and still says
  // 01:02:03.
  return [t] { return ClockReading{t, 9 * 60}; };
}

TEST(Analytics, EachEventIsOneJsonLineInTheDataDir) {
  TempDir dir;
  std::filesystem::path oldDataDir = DataDir();
  SetDataDir(dir.path() / "data");
  LocalAnalytics analytics(FixedTime());
  analytics.SendEvent("Master_LevelUp", "LV.3", 1);
  // Nicknames are player input: quotes, new lines and broken UTF-8 must not break lines.
  analytics.SendEvent("Nimlet_NimletName", "Mo\"chi\n\xff\xfe", 1);
  analytics.SendEvent("Game_GetCoin", "120pt", -7);
  SetDataDir(oldDataDir);

  std::vector<std::string> lines = Lines(dir.path() / "data" / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  std::vector<nlohmann::json> events;
  for (const auto& line : lines) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    events.push_back(j);
  }
  EXPECT_EQ(events[0]["time"], "2026-12-23T01:02:03.456Z");
  EXPECT_EQ(events[0]["name"], "Master_LevelUp");
  EXPECT_EQ(events[0]["parameter"], "LV.3");
  EXPECT_EQ(events[0]["value"], 1);
  // Seven bytes up to the new line survive; the eighth, 0xEF, starts the UTF-8 replacement
  // character EF BF BD that takes the place of the bad 0xFF.
  EXPECT_EQ(events[1]["parameter"].get<std::string>().substr(0, 8), "Mo\"chi\n\xef");
  EXPECT_EQ(events[2]["value"], -7);
}

TEST(Analytics, UnwritableFileIsLoggedOnceAndNeverThrows) {
  TempDir dir;
  LocalAnalytics analytics(FixedTime());
  analytics.SetFile(dir.path());  // a folder cannot be appended to
  int errors = 0;
  SetLogSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error && line.find("analytics") != std::string::npos) ++errors;
  });
  analytics.SendEvent("a", "b", 1);
  // Fails like the first send but must add no second error.
  analytics.SendEvent("a", "b", 2);
  SetLogSink({});
  EXPECT_EQ(errors, 1);
}

TEST(Analytics, CollectorReceivesTheSameLine) {
  services_test::LoopbackServer server;
  std::mutex mutex;
  std::vector<std::string> received;
  server.server().Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    received.push_back(req.body);
    res.status = 204;
  });
  server.Start();

  TempDir dir;
  HttpClient http;
  LocalAnalytics analytics(FixedTime(), &http);
  analytics.SetFile(dir.path() / "analytics.jsonl");
  EXPECT_FALSE(analytics.SetCollector("ftp://127.0.0.1/events"));
  ASSERT_TRUE(analytics.SetCollector(server.Url("events")));
  analytics.SendEvent("Shop_SellItem1", "chair_wood", 1);
  EXPECT_TRUE(services_test::PollUntil(http, [&] { return http.PendingCount() == 0; }));

  // The handler fills received on a server thread, so reading it takes the same lock.
  std::lock_guard lock(mutex);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], Lines(dir.path() / "analytics.jsonl").at(0));
}

}  // namespace
