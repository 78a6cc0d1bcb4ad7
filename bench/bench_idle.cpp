// Idle CPU of the main room, normal and with battery saving: the "Main" scene with its
// nimlet and fifteen pieces of furniture (a clock, an aquarium, dolls), nobody touching it, run headless for one game second at the frame rate the
// scene asks for (Time::targetFrameRate, 60 or 30). The counter cpu_per_second is the
// process CPU that one second of the room costs; the target is that battery saving costs
// at most half of the normal mode. Pacing sleeps are not CPU, so none are run here.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "room_bench_save.h"
#include "common/headless_engine.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_default.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/services/prefs_store.h"
#include "scenes/main/main_scene.h"
#include "services/rotate_item.h"

namespace {
using bench_room::SharedAudio;
using bench_room::StoreFurniture;
using namespace nimlet;
using platform::PrefsStore;

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class IdleRoom {
 public:
  explicit IdleRoom(bool batterySaving) {
    dir_ = std::filesystem::temp_directory_path() / ("nimlet-bench-idle-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    platform::SetLogSink([](platform::LogLevel, const std::string&) {});
    platform::Engine::Shutdown();
    platform::SceneManager::ResetForTests();
    platform::SetDataDir(dir_);
    PrefsStore::Open(dir_ / "prefs.sqlite");
    nimlet_test::StartHeadlessEngine(11);
    platform::SetDefaultAudio(&SharedAudio());
    RegisterMainScene();
    RegisterItemComponents();
    const int64_t now = platform::WallClock::FromCivil(2026, 12, 23, 6, 0, 0);
    platform::WallClock::Set(now, 540);
    PrefsStore::SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
    PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, 5);
    PrefsStore::SetInt(DataManager::SLEEP_POINT, 90);
    PrefsEx::SetLong(DataManager::LAST_BED_TIME, now);
    PrefsEx::SetLong(DataManager::LAST_MEAL_TIME, now);
    PrefsEx::SetLong(DataManager::LAST_PETTING_TIME, now);
    PrefsEx::SetBool(DataManager::SETTING_BATTERY_SAVING_MODE, batterySaving);
    StoreFurniture();
    platform::SceneManager::LoadSceneNow("Main");
    GameSecond();  // the camera intro and the greeting settle
    GameSecond();
  }
  ~IdleRoom() {
    nimlet_test::StopHeadlessEngine();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // One second of the room at the frame rate the scene set for itself.
  static int GameSecond() {
    const int fps = platform::Time::targetFrameRate() > 0 ? platform::Time::targetFrameRate() : 60;
    for (int i = 0; i < fps; ++i) platform::Engine::RunFrame(1.0 / fps);
    return fps;
  }

 private:
  std::filesystem::path dir_;
};

void BM_IdleMainRoom(benchmark::State& state) {
  const bool saving = state.range(0) != 0;
  IdleRoom room(saving);
  double cpu = 0;
  int seconds = 0, fps = 0;
  for (auto _ : state) {
    const double before = ProcessCpuSeconds();
    fps = IdleRoom::GameSecond();
    cpu += ProcessCpuSeconds() - before;
    ++seconds;
  }
  state.counters["fps"] = fps;
  state.counters["cpu_per_second"] = seconds ? cpu / seconds : 0;
  state.SetLabel(saving ? "battery saving" : "normal");
}
BENCHMARK(BM_IdleMainRoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
