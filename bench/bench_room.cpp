// Frame cost of a busy main room, headless: the whole "Main" scene with two nimlets, 20
// pieces of food, 15 pieces of furniture, 30 soap bubbles and 650 hearts in flight
// (target: at most 2 ms of CPU per frame). The lighter variants take one load away each,
// to show where the time goes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "room_bench_save.h"
#include "common/headless_engine.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "pet/follow_obj.h"
#include "pet/nimlet_manager.h"
#include "services/interior_info.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_default.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/services/device.h"
#include "platform/services/dialog.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/main/bubble.h"
#include "scenes/main/heart.h"
#include "scenes/main/main_scene.h"
#include "scenes/main/main_script.h"

namespace {
using bench_room::SharedAudio;
using bench_room::StoreFurniture;
using namespace nimlet;
using platform::GameObject;
using platform::PrefsStore;

constexpr int kFoods = 20, kBubbles = 30, kHearts = 650;

struct Load {
  bool visitor = true, food = true, furniture = true, bubbles = true, hearts = true;
};

// A fed, rested nimlet of age 5 past the tutorial at 15:00 local.
void StoreSave(bool furniture) {
  const int64_t now = platform::WallClock::FromCivil(2026, 12, 23, 6, 0, 0);
  platform::WallClock::Set(now, 540);
  PrefsStore::SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
  PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, 5);
  PrefsStore::SetInt(DataManager::MY_NIMLET_NO, 15);
  PrefsStore::SetInt(DataManager::MY_LEVEL, 5);
  PrefsStore::SetFloat(DataManager::MY_NIMLET_SCALE, 1.0f);
  PrefsStore::SetInt(DataManager::SLEEP_POINT, 90);
  PrefsStore::SetInt(DataManager::IS_SLEEP, 0);
  PrefsEx::SetLong(DataManager::LAST_BED_TIME, now);
  PrefsEx::SetLong(DataManager::LAST_MEAL_TIME, now);
  PrefsEx::SetLong(DataManager::LAST_PETTING_TIME, now);
  if (furniture) StoreFurniture();
}

class Room {
 public:
  explicit Room(const Load& load) : load_(load) {
    dir_ = std::filesystem::temp_directory_path() / ("nimlet-bench-room-" + std::to_string(::getpid()));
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
    RegisterInteriorInfo();
    StoreSave(load.furniture);
    platform::SceneManager::LoadSceneNow("Main");
    Frames(120);  // the camera intro
    ms_ = MainScript::InstanceIfAny();
    dm_ = DataManager::InstanceIfAny();
    if (!ms_ || !dm_ || !ms_->myNimlet) return;
    ok_ = true;
    dm_->maxMyPoint = 1e9f;  // the gauge never fills: no level-up panel in the measure
    if (load.visitor)
      if (NimletManager* nm = NimletManager::InstanceIfAny(); nm && ms_->nimletModel)
        ms_->myPreviousNimlet = nm->CreateNimlet("Panda", *ms_->nimletModel.Get(), 0.9f).handle();
    TopUp();
    Frames(30);
  }
  ~Room() {
    nimlet_test::StopHeadlessEngine();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  bool ok() const { return ok_; }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) platform::Engine::RunFrame(1.0 / 60);
  }

  // Keeps the counts: eaten food, popped bubbles and arrived hearts come back.
  void TopUp() {
    if (load_.food) TopUpFood();
    if (load_.bubbles) TopUpBubbles();
    if (load_.hearts) TopUpHearts();
    dm_->myPoint = dm_->tempMyPoint = 0;
  }

  int Count(const platform::ObjectHandle& box) {
    int n = 0;
    if (GameObject* b = box.Get())
      for (platform::Transform* c : b->transform().children()) n += !c->gameObject().destroyPending();
    return n;
  }

 private:
  void TopUpFood() {
    GameObject* box = ms_->FoodBox.Get();
    if (!box) return;
    if (!foodMat_) foodMat_ = platform::Material::Create({1.0f, 0.7f, 0.3f, 1});
    for (int n = Count(ms_->FoodBox); n < kFoods; ++n) {
      GameObject& f = GameObject::Create("food");
      f.transform().SetParent(&box->transform(), false);
      f.SetTag("Food");
      f.transform().SetPosition({platform::Random::Range(-5.0f, 5.0f), 0.3f, platform::Random::Range(-5.0f, 5.0f)});
      f.AddComponent<platform::MeshRenderer>(platform::Mesh::Sphere(0.2f), foodMat_);
      f.AddComponent<platform::SphereCollider>().SetRadius(0.2f);
      f.AddComponent<platform::Rigidbody>();
    }
  }
  void TopUpBubbles() {
    BubbleCreator* bc = BubbleCreator::InstanceIfAny();
    GameObject* model = bc ? bc->bubbleModel.Get() : nullptr;
    GameObject* box = ms_->bubbleBox.Get();
    if (!model || !box) return;
    for (int n = Count(ms_->bubbleBox); n < kBubbles; ++n) {
      glm::vec3 p(platform::Random::Range(-5.0f, 5.0f), platform::Random::Range(1.0f, 4.0f),
                  platform::Random::Range(-5.0f, 5.0f));
      GameObject& b = GameObject::Instantiate(*model, p, glm::quat(1, 0, 0, 0), &box->transform());
      b.SetActive(true);
      b.transform().SetLocalScale(glm::vec3(platform::Random::Range(0.5f, 0.8f)));
      if (auto* s = b.GetComponent<BubbleScript>()) {
        s->isShooted = true;
        s->power = {platform::Random::Range(-1.0f, 1.0f), platform::Random::Range(-0.2f, 1.0f),
                    platform::Random::Range(-1.0f, 1.0f)};
      }
    }
  }
  void TopUpHearts() {
    int live = 0;
    if (GameObject* box = ms_->HeartBox.Get())
      for (platform::Transform* c : box->transform().children())
        live += !c->gameObject().destroyPending() && c->gameObject().GetComponent<HeartScript>() != nullptr;
    if (live < kHearts - 50) ms_->CreateHeart(kHearts - live, *ms_->myNimlet.Get(), glm::vec4(1));
  }

  Load load_;
  std::filesystem::path dir_;
  MainScript* ms_ = nullptr;
  DataManager* dm_ = nullptr;
  std::shared_ptr<platform::Material> foodMat_;
  bool ok_ = false;
};

void RunRoom(benchmark::State& state, const Load& load) {
  Room room(load);
  if (!room.ok()) {
    state.SkipWithError("the main scene did not start");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 15 == 0) {
      state.PauseTiming();
      room.TopUp();
      state.ResumeTiming();
    }
    platform::Engine::RunFrame(1.0 / 60);
  }
  state.counters["hearts"] = room.Count(MainScript::Instance()->HeartBox);
  state.counters["bubbles"] = room.Count(MainScript::Instance()->bubbleBox);
  state.counters["food"] = room.Count(MainScript::Instance()->FoodBox);
}

void BM_MainRoomBusy(benchmark::State& state) { RunRoom(state, {}); }
void BM_MainRoomQuiet(benchmark::State& state) { RunRoom(state, {true, false, false, false, false}); }
void BM_MainRoomNoHearts(benchmark::State& state) { RunRoom(state, {true, true, true, true, false}); }
void BM_MainRoomNoBubbles(benchmark::State& state) { RunRoom(state, {true, true, true, false, true}); }
void BM_MainRoomNoFurniture(benchmark::State& state) { RunRoom(state, {true, true, false, true, true}); }
void BM_MainRoomNoFood(benchmark::State& state) { RunRoom(state, {true, false, true, true, true}); }

BENCHMARK(BM_MainRoomBusy)->Unit(benchmark::kMillisecond)->Iterations(1200);
BENCHMARK(BM_MainRoomQuiet)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_MainRoomNoHearts)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_MainRoomNoBubbles)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_MainRoomNoFurniture)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_MainRoomNoFood)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
