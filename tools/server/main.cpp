// nimlet-server: the game's content server for real HTTP runs and tests. Serves today's
// day stamp at /info/time and a content folder as static files.
//
//   nimlet-server --port N --root DIR [--utc-offset HOURS] [--bind ADDR]
//
// --port 0 picks a free port; the port in use is always the first line on stdout.
#include <httplib.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/wall_clock.h"
#include "platform/services/content_provider.h"

namespace {

constexpr const char* kUsage =
    "usage: nimlet-server [--port N] [--root DIR] [--utc-offset HOURS] [--bind ADDR]\n"
    "  --port N            port to listen on; 0 picks a free one (default 8080)\n"
    "  --root DIR          folder served as static files (default the game's assets/content)\n"
    "  --utc-offset HOURS  time zone of the day stamp, -14 to 14 (default the machine's zone)\n"
    "  --bind ADDR         address to listen on (default 127.0.0.1)\n"
    "The port in use is printed as the first line on stdout.\n";

struct Options {
  int port = 8080;
  std::filesystem::path root = NIMLET_DEFAULT_CONTENT_ROOT;
  std::optional<int> offsetMinutes;
  std::string bind = "127.0.0.1";
};

[[noreturn]] void Die(const std::string& message, int status = 2) {
  std::fprintf(stderr, "nimlet-server: %s\n", message.c_str());
  std::exit(status);
}

std::optional<double> ParseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Die(arg + " needs a value (see --help)");
      return argv[++i];
    };
    if (arg == "--port") {
      std::string text = value();
      auto n = ParseNumber(text);
      if (!n || *n != std::floor(*n) || *n < 0 || *n > 65535) Die("--port wants 0 to 65535, not \"" + text + "\"");
      o.port = static_cast<int>(*n);
    } else if (arg == "--root") {
      o.root = value();
    } else if (arg == "--utc-offset") {
      std::string text = value();
      auto h = ParseNumber(text);
      if (!h || *h < -14 || *h > 14) Die("--utc-offset wants hours from -14 to 14, not \"" + text + "\"");
      o.offsetMinutes = static_cast<int>(std::lround(*h * 60));
    } else if (arg == "--bind") {
      o.bind = value();
    } else {
      Die("unknown option " + arg + " (see --help)");
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(o.root, ec)) Die("--root " + o.root.string() + " is not a folder");
  return o;
}

int64_t UtcTicksNow() {
  using namespace std::chrono;
  auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  return platform::kUnixEpochTicks + since * 10;
}

int LocalOffsetMinutesNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ParseOptions(argc, argv);

  // Signals are taken by one thread with sigwait, so the server stops cleanly; blocked
  // before the server starts its worker threads, which inherit the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  httplib::Server server;
  // Idle keep-alive connections each hold one of the server's few threads.
  server.set_keep_alive_timeout(2);
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
  });

  server.Get("/info/time", [&](const httplib::Request&, httplib::Response& res) {
    int offset = options.offsetMinutes ? *options.offsetMinutes : LocalOffsetMinutesNow();
    res.set_header("Cache-Control", "no-store");
    res.set_content(std::to_string(platform::DayStamp(UtcTicksNow(), offset)), "text/plain; charset=utf-8");
  });

  // httplib has already percent-decoded the path; the check refuses what could leave root.
  server.Get(R"(/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
    std::string why;
    auto file = platform::ResolveContentPath(options.root, req.matches[1].str(), &why);
    if (!file) {
      res.status = 403;
      res.set_content("refused: " + why + "\n", "text/plain; charset=utf-8");
      return;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) {
      res.status = 404;
      res.set_content("not found\n", "text/plain; charset=utf-8");
      return;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream bytes;
    if (in.is_open()) bytes << in.rdbuf();
    if (!in.is_open() || in.bad()) {
      res.status = 500;
      res.set_content("cannot read the file\n", "text/plain; charset=utf-8");
      return;
    }
    res.set_content(std::move(bytes).str(), platform::ContentTypeFor(*file).c_str());
  });

  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port(options.bind.c_str());
    if (port < 0) Die("cannot listen on " + options.bind, 1);
  } else if (!server.bind_to_port(options.bind.c_str(), port)) {
    Die("cannot listen on " + options.bind + ":" + std::to_string(port), 1);
  }
  std::printf("%d\n", port);
  std::fflush(stdout);
  std::fprintf(stderr, "nimlet-server: serving %s on http://%s:%d/\n", options.root.string().c_str(),
               options.bind.c_str(), port);

  // On a stop signal leave at once: httplib's own stop waits for its worker threads,
  // which may sit in idle keep-alive connections for seconds, and nothing needs saving.
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
  });
  stopper.detach();
  server.listen_after_bind();
  Die("the server stopped listening", 1);
}
