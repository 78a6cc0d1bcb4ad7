// Shared fixture of the game-state tests: a fresh engine and an empty store file per test,
// a fixed wall clock (2026-03-14 10:00 local, UTC+9), a seeded generator, a small kind and
// achievement table, and the log lines and analytics events of the test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/test_save_dir.h"
#include "core/analytics_hook.h"
#include "core/data_manager.h"
#include "core/game_tables.h"
#include "core/master_data.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/wall_clock.h"
#include "platform/services/device.h"
#include "platform/services/prefs_store.h"

namespace gamestate_test {

// Fields stand in the order of the analytics sender's arguments (c, l, a, v), so a test can list
// expected events as brace lists and compare whole vectors, which checks number and order of
// events too.
struct SentEvent {
  std::string category, label, action;
  int32_t value;
  bool operator==(const SentEvent&) const = default;
};

// Turns whole seconds into wall-clock ticks, the unit of Now() and of the stored stamps.
inline int64_t Seconds(int64_t s) { return s * platform::kTicksPerSecond; }

// Kinds 0..3 have names; achievements 1..4 have texts (the rest of each table is empty).
inline nimlet::GameTableLookup TestTables() {
  nimlet::GameTableLookup t;
  t.kindName = [](int kind) -> std::optional<nimlet::TextQuad> {
    static const nimlet::TextQuad names[] = {{"たまご", "Egg", "蛋", "蛋"},
                                             {"ひよこ", "Chick", "小雞", "小鸡"},
                                             {"はね", "Wing", "翅膀", "翅膀"},
                                             {"ほし", "Star", "星", "星"}};
    // The bounds are checked before the array is indexed: kind 3 gives the last name, while -1 and
    // 4 give no entry instead of reading outside the array.
    if (kind < 0 || kind > 3) return std::nullopt;
    return names[kind];
  };
  t.achievement = [](int no) -> std::optional<nimlet::AchievementText> {
    // Texts are built from the number, so achievement 3 has the English title "Title3" and caption
    // "Caption3"; a mixed-up number or language shows in the compared text.
    if (no < 1 || no > 4) return std::nullopt;
    const std::string n = std::to_string(no);
    return nimlet::AchievementText{{"称号" + n, "Title" + n, "稱號" + n, "称号" + n},
                                   {"説明" + n, "Caption" + n, "說明" + n, "说明" + n}};
  };
  return t;
}

class GameStateTest : public ::testing::Test {
 protected:
  // 2026-03-14 01:00 UTC = 10:00 local.
  static inline const int64_t kStart = platform::WallClock::FromCivil(2026, 3, 14, 1, 0, 0);
  static constexpr int kOffsetMinutes = 540;

  void SetUp() override {
    // The engine goes down before the data folder and the store change, so objects left from an
    // earlier test don't run against the new ones.
    platform::Engine::Shutdown();
    dir_ = nimlet_test::OpenTestSaveDir("nimlet-state");
    platform::WallClock::Set(kStart, kOffsetMinutes);
    platform::Random::Seed(7);
    platform::SetDeviceLanguageOverride(platform::DeviceLanguage::Japanese);
    nimlet::GameTables::Install(TestTables());
    // The sink captures this fixture, so TearDown must take it out before the fixture is
    // destroyed. Every line goes to logs, and those above or beside Debug go to warnings as well.
    platform::SetLogSink([this](platform::LogLevel level, const std::string& line) {
      logs.push_back(line);
      if (level != platform::LogLevel::Debug) warnings.push_back(line);
    });
    nimlet::SetAnalyticsSender([this](const std::string& c, const std::string& l, const std::string& a, int32_t v) {
      events.push_back({c, l, a, v});
    });
    // The loaders are empty: a scene change takes place by name, but a test has to create the
    // objects it needs itself.
    platform::SceneManager::Register("Main", [] {});
    platform::SceneManager::Register("Farm", [] {});
  }

  void TearDown() override {
    // Shutdown runs while the store, the log sink and the sender are still in place, so objects
    // that use them on their way out still find them.
    platform::Engine::Shutdown();
    platform::PrefsStore::Close();
    platform::SetLogSink({});
    nimlet::SetAnalyticsSender({});
    nimlet::MasterData::Reset();
    nimlet::GameTables::Reset();
    platform::SetDeviceLanguageOverride(std::nullopt);
    platform::WallClock::Reset();
    // The overload with an error code keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The component belongs to its game object, so the reference is good only until that object is
  // destroyed or the engine shuts down. SetUp must have opened the store first.
  static nimlet::DataManager& CreateDataManager() {
    return platform::GameObject::Create("DataManager").AddComponent<nimlet::DataManager>();
  }
  static void LoadScene(const std::string& name) { platform::SceneManager::LoadSceneNow(name); }
  // With the default step 60 frames make one second, so Frames(30) advances the engine by 0.5 s.
  static void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) platform::Engine::RunFrame(dt);
  }
  static int64_t Now() { return platform::WallClock::UtcTicks(); }
  static void SetStamp(const char* key, int64_t ticks) { platform::PrefsStore::SetString(key, std::to_string(ticks)); }
  // Reads back the decimal text that SetStamp writes; std::stoll throws if the stored text doesn't
  // begin with a number.
  static int64_t Stamp(const char* key) { return std::stoll(platform::PrefsStore::GetString(key)); }

  int CountLogs(const std::string& part) const {
    int n = 0;
    // Adds 0 or 1 per line, so a line that holds the text twice still counts once.
    for (const std::string& l : logs) n += l.find(part) != std::string::npos;
    return n;
  }

  std::filesystem::path dir_;
  std::vector<std::string> logs;
  std::vector<std::string> warnings;
  std::vector<SentEvent> events;
};

}  // namespace gamestate_test
