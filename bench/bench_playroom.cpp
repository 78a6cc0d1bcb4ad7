// Frame cost of the play room, headless: the whole "Room" scene with today's visitor, 30
// drop items on the floor and a finger dragging the camera round and round (target: at
// most 2 ms of CPU per frame). The still variant leaves the camera alone. The escape
// variant runs the chase: the runner, five rangers, 120 coins, 5 five-coin pieces and 8
// drinks (target: at most 2 ms of CPU per frame too).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "room_bench_save.h"
#include "common/headless_engine.h"
#include "core/data_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_default.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/scene_manager.h"
#include "platform/core/screen.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input.h"
#include "platform/services/prefs_store.h"
#include "scenes/playroom/escape/escape_actors.h"
#include "scenes/playroom/escape/escape_game.h"
#include "scenes/playroom/minigame.h"
#include "scenes/playroom/playroom_scene.h"
#include "scenes/playroom/room_script.h"

namespace {
using bench_room::SharedAudio;
using namespace nimlet;
using platform::GameObject;
using platform::PrefsStore;

constexpr int kDrops = 30;

// Past the tutorial, three generations, and today's visitor due at 15:00 local.
void StoreSave() {
  platform::WallClock::Set(platform::WallClock::FromCivil(2026, 12, 23, 6, 0, 0), 540);
  PrefsStore::SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
  PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, 3);
  PrefsStore::SetInt(DataManager::MY_NIMLET_NO, 5);
  PrefsStore::SetString(DataManager::ARRAY_NIMLET_GENERATION,
                        "|1,3,Momo,2026/01/01,10,0.8,10,10,10,60,100|2,3,Kuri,2026/06/01,10,0.7,1,1,1,50,100|"
                        "3,5,Nana,2026/10/01,3,0.6,0,0,0,50,100");
}

class Playroom {
 public:
  Playroom() {
    dir_ = std::filesystem::temp_directory_path() / ("nimlet-bench-playroom-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    platform::SetLogSink([](platform::LogLevel, const std::string&) {});
    platform::Engine::Shutdown();
    platform::SceneManager::ResetForTests();
    platform::SetDataDir(dir_);
    PrefsStore::Open(dir_ / "prefs.sqlite");
    nimlet_test::StartHeadlessEngine(11);
    platform::Animator::Install();
    platform::SetDefaultAudio(&SharedAudio());
    RegisterPlayroomScene();
    StoreSave();
    platform::SceneManager::LoadSceneNow("Room");
    Frames(60);
    room_ = RoomScript::InstanceIfAny();
    if (!room_ || !room_->myPreviousNimlet) return;
    ok_ = true;
    TopUp();
    Frames(30);
  }
  ~Playroom() {
    nimlet_test::StopHeadlessEngine();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  bool ok() const { return ok_; }
  RoomScript* room() const { return room_; }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) platform::Engine::RunFrame(1.0 / 60);
  }
  int Drops() const {
    int n = 0;
    if (GameObject* b = room_->dropItemBox.Get())
      for (platform::Transform* c : b->transform().children()) n += !c->gameObject().destroyPending();
    return n;
  }
  // Coins and ten-coin pieces over the floor up to the count.
  void TopUp() {
    for (int n = Drops(), i = 0; n < kDrops; ++n, ++i)
      if (GameObject* item = room_->CreateDropItem(i % 2 ? "coin" : "10coin", 0))
        item->transform().SetLocalPosition({-5 + (n % 6) * 2.0f, 0.01f, -5 + (n / 6) * 2.0f});
  }

 private:
  std::filesystem::path dir_;
  RoomScript* room_ = nullptr;
  bool ok_ = false;
};

void RunPlayroom(benchmark::State& state, bool moving) {
  Playroom room;
  if (!room.ok()) {
    state.SkipWithError("the play room did not start with its visitor");
    return;
  }
  // A finger held down away from the interface, circling: the rig turns and slides.
  const glm::vec2 centre = platform::Screen::CanvasToScreen({667, 420});
  if (moving) platform::Input::InjectPointerDown(0, centre);
  GameObject* rig = GameObject::Find("camParent");
  const glm::vec3 start = rig ? rig->transform().position() : glm::vec3(0);
  const float yaw = rig ? rig->transform().eulerAngles().y : 0;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    if (moving) {
      const float a = frame * 0.03f;
      platform::Input::InjectPointerMove(0, centre + glm::vec2(std::cos(a) * 160, std::sin(a) * 120));
    }
    platform::Engine::RunFrame(1.0 / 60);
  }
  if (moving) platform::Input::InjectPointerUp(0, centre);
  state.counters["drops"] = room.Drops();
  // The rig really moved and turned (metres and degrees).
  if (rig) {
    state.counters["moved"] = glm::distance(rig->transform().position(), start);
    state.counters["turned"] = std::abs(rig->transform().eulerAngles().y - yaw);
  }
}

// The chase running: taps turn the runner now and then; a catch starts the game again
// outside the timing.
void BM_EscapeGame(benchmark::State& state) {
  Playroom room;
  DataManager* dm = DataManager::InstanceIfAny();
  if (!room.ok() || !dm) {
    state.SkipWithError("the play room did not start");
    return;
  }
  dm->fullGameTime = platform::WallClock::UtcTicks() - 10 * platform::kTicksPerSecond;
  room.room()->PlayGame(kEscapeGame);
  Playroom::Frames(60 * 4);
  auto* game = dynamic_cast<EscapeGame*>(room.room()->runningGame());
  if (!game || !game->isPlayingGame) {
    state.SkipWithError("the escape game did not start");
    return;
  }
  int frame = 0, restarts = 0;
  for (auto _ : state) {
    if (!game->isPlayingGame) {
      state.PauseTiming();
      ++restarts;
      game->StartGame();
      Playroom::Frames(60 * 4);
      state.ResumeTiming();
    }
    if (++frame % 45 == 0)
      if (EscaperScript* r = game->runner()) {
        const float a = frame * 0.05f;
        game->SteerTo(r->transform().position() + glm::vec3(std::cos(a) * 2, 0, std::sin(a) * 2));
      }
    platform::Engine::RunFrame(1.0 / 30);
  }
  int pickups = 0;
  if (GameObject* box = game->coinBox.Get())
    for (platform::Transform* c : box->transform().children()) pickups += !c->gameObject().destroyPending();
  state.counters["pickups"] = pickups;
  state.counters["restarts"] = restarts;
}

void BM_PlayroomMoving(benchmark::State& state) { RunPlayroom(state, true); }
void BM_PlayroomStill(benchmark::State& state) { RunPlayroom(state, false); }

BENCHMARK(BM_PlayroomMoving)->Unit(benchmark::kMillisecond)->Iterations(1200);
BENCHMARK(BM_PlayroomStill)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_EscapeGame)->Unit(benchmark::kMillisecond)->Iterations(900);

}  // namespace
