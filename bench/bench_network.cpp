// Worst frame of the title, the main room and the play room while the content server
// misbehaves: down (nothing listens), silent (it takes the connection and never
// answers), 404 for every path, a 200 of garbage for every path (random bytes, the
// pictures with a PNG or JPEG signature in front so the decoder has to look), and
// bytes that are not HTTP at all. Each scene runs ten seconds of real time at 60
// frames a second, headless, with the real HTTP client pointed at the server; the
// counter worst_frame_ms is the longest frame (the pacing sleep left out).
// Target: no frame above 50 ms in any case.
//
// NIMLET_BENCH_SERVER=URL adds the three scenes against that server, e.g. the content
// server of tools/ over an empty folder (404 for every picture and page) or a folder of
// garbage files: nimlet-server --port 0 --root DIR.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/headless_engine.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "online/ad_manager.h"
#include "online/web_view_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/paths.h"
#include "platform/services/http_client.h"
#include "room_bench_save.h"
#include "scenes/main/main_scene.h"
#include "scenes/playroom/playroom_scene.h"
#include "scenes/title/title_scene.h"

namespace {
using namespace nimlet;
using platform::PrefsStore;
using Clock = std::chrono::steady_clock;

enum class Fault { Down, Silent, NotFound, Garbage, NotHttp };

std::string Random(std::size_t n, std::mt19937& rng) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

// What the server answers to one request line.
std::string Answer(Fault fault, const std::string& request, std::mt19937& rng) {
  const std::string path = request.substr(0, request.find("\r\n"));
  auto http = [](const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  };
  switch (fault) {
    case Fault::NotFound:
      return http("404 Not Found", "not found\n");
    case Fault::NotHttp:
      return Random(2048, rng);
    case Fault::Garbage: {
      std::string body;
      if (path.find(".png") != std::string::npos) body = std::string("\x89PNG\r\n\x1a\n", 8);
      if (path.find(".jpg") != std::string::npos) body = std::string("\xff\xd8\xff\xe0", 4);
      return http("200 OK", body + Random(body.empty() ? 4096 : 1 << 20, rng));
    }
    default:
      return {};
  }
}

// A loopback server with one misbehaviour. Down: the port was bound and let go, so a
// connection is refused. Silent: the kernel accepts and nobody reads.
class FaultyServer {
 public:
  explicit FaultyServer(Fault fault) : fault_(fault) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (fault == Fault::Down) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    ::listen(fd_, 64);
    if (fault != Fault::Silent) thread_ = std::thread([this] { Serve(); });
  }
  ~FaultyServer() {
    stop_ = true;
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int answered() const { return answered_; }

 private:
  void Serve() {
    std::mt19937 rng(7);
    while (!stop_) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buffer[4096];
      const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
      const std::string reply = Answer(fault_, std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), rng);
      for (std::size_t sent = 0; sent < reply.size();) {
        const ssize_t k = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (k <= 0) break;
        sent += static_cast<std::size_t>(k);
      }
      ::close(c);
      ++answered_;
    }
  }

  Fault fault_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

// Past the tutorial, a fed and rested nimlet of age 5 with an earlier generation, at
// 15:00 local.
void StoreSave() {
  const int64_t now = platform::WallClock::FromCivil(2026, 12, 23, 6, 0, 0);
  platform::WallClock::Set(now, 540);
  PrefsStore::SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
  PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, 5);
  PrefsStore::SetInt(DataManager::MY_NIMLET_NO, 5);
  PrefsStore::SetInt(DataManager::SLEEP_POINT, 90);
  PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, 2);
  PrefsStore::SetString(DataManager::ARRAY_NIMLET_GENERATION,
                        "|1,3,Momo,2026/01/01,10,0.8,10,10,10,60,100|2,5,Nana,2026/10/01,5,0.6,0,0,0,50,100");
  PrefsEx::SetLong(DataManager::LAST_BED_TIME, now);
  PrefsEx::SetLong(DataManager::LAST_MEAL_TIME, now);
  PrefsEx::SetLong(DataManager::LAST_PETTING_TIME, now);
}

struct Frames {
  double first = 0;  // the scene's first frame: every Start, the requests going out
  double worst = 0;  // the longest of the others
};

// `seconds` of the scene at 60 frames a second, loaded before the clock starts (a load
// happens behind the scene-change cover); an empty server is the embedded content.
Frames RunScene(const std::string& scene, const std::string& server, double seconds) {
  const auto dir = std::filesystem::temp_directory_path() / ("nimlet-bench-network-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  platform::SetLogSink([](platform::LogLevel, const std::string&) {});
  platform::Engine::Shutdown();
  platform::SceneManager::ResetForTests();
  platform::SetDataDir(dir);
  PrefsStore::Open(dir / "prefs.sqlite");
  nimlet_test::StartHeadlessEngine(11);
  platform::Animator::Install();
  platform::SetDefaultAudio(&bench_room::SharedAudio());
  platform::HttpClient::GlobalInit();
  platform::HttpClient::Instance().SetServerBase(server);
  RegisterTitleScene();
  RegisterMainScene();
  RegisterPlayroomScene();
  InstallAdManager();
  InstallWebViewManager();
  StoreSave();

  const auto frame = std::chrono::microseconds(16667);
  Frames out;
  platform::SceneManager::LoadSceneNow(scene);
  const Clock::time_point end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (int n = 0; Clock::now() < end; ++n) {
    const Clock::time_point start = Clock::now();
    platform::Engine::RunFrame(1.0 / 60);
    const Clock::duration spent = Clock::now() - start;
    const double ms = std::chrono::duration<double, std::milli>(spent).count();
    (n == 0 ? out.first : out.worst) = std::max(n == 0 ? out.first : out.worst, ms);
    if (spent < frame) std::this_thread::sleep_for(frame - spent);
  }
  // The client's worker lets go of its connections before the next case.
  platform::HttpClient::DestroyInstance();
  nimlet_test::StopHeadlessEngine();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return out;
}

void Report(benchmark::State& state, const Frames& f) {
  state.counters["first_frame_ms"] = f.first;
  state.counters["worst_frame_ms"] = f.worst;
  // Kept as a counter rather than an error, which would hide the times.
  state.counters["over_50ms"] = std::max(f.first, f.worst) > 50 ? 1 : 0;
}

void BM_WorstFrame(benchmark::State& state, const char* scene, Fault fault) {
  FaultyServer server(fault);
  Frames f;
  for (auto _ : state) f = RunScene(scene, server.Url(), 10);
  state.counters["answered"] = server.answered();
  Report(state, f);
}

// The same scenes on the embedded offline content, to compare with.
void BM_WorstFrameOffline(benchmark::State& state, const char* scene) {
  Frames f;
  for (auto _ : state) f = RunScene(scene, "", 10);
  Report(state, f);
}

void BM_WorstFrameAt(benchmark::State& state, const char* scene, const std::string& url) {
  Frames f;
  for (auto _ : state) f = RunScene(scene, url, 10);
  Report(state, f);
}

[[maybe_unused]] const bool kServerCases = [] {
  const char* url = std::getenv("NIMLET_BENCH_SERVER");
  if (!url || !*url) return false;
  for (const char* scene : {"Title", "Main", "Room"})
    benchmark::RegisterBenchmark((std::string("BM_WorstFrameAt/") + scene).c_str(), BM_WorstFrameAt, scene,
                                 std::string(url))
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
  return true;
}();

#define NETWORK_CASE(scene, fault)                                                            \
  BENCHMARK_CAPTURE(BM_WorstFrame, scene##_##fault, #scene, Fault::fault)->Iterations(1)->UseRealTime() \
      ->Unit(benchmark::kSecond)

BENCHMARK_CAPTURE(BM_WorstFrameOffline, Title, "Title")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WorstFrameOffline, Main, "Main")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WorstFrameOffline, Room, "Room")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
NETWORK_CASE(Title, Down);
NETWORK_CASE(Title, Silent);
NETWORK_CASE(Title, NotFound);
NETWORK_CASE(Title, Garbage);
NETWORK_CASE(Title, NotHttp);
NETWORK_CASE(Main, Down);
NETWORK_CASE(Main, Silent);
NETWORK_CASE(Main, NotFound);
NETWORK_CASE(Main, Garbage);
NETWORK_CASE(Main, NotHttp);
NETWORK_CASE(Room, Down);
NETWORK_CASE(Room, Silent);
NETWORK_CASE(Room, NotFound);
NETWORK_CASE(Room, Garbage);
NETWORK_CASE(Room, NotHttp);

}  // namespace
