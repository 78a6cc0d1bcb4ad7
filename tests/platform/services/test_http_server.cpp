// The nimlet-server program, driven through the HTTP client as the game drives it: day
// stamp by time zone, static files, traversal refused, and its command line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/core/wall_clock.h"
#include "platform/services/content_provider.h"
#include "platform/services/http_client.h"
#include "services_test_support.h"

// Starts the real nimlet-server as a child process and talks to it with HttpClient. ServerProcess
// owns the process and the read ends of its output pipes: Start reads the chosen port from the
// first line of stdout, points the client at it, and the requests follow. Fetch polls until the
// answer is in. The command line tests skip the client and look at the exit status and the first
// error line instead.
extern char** environ;

using namespace platform;
using services_test::PollUntil;
using services_test::TempDir;

namespace {

// One nimlet-server process, ended by its pid when the test is over.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> args) {
    // Must come before the pointers are collected below, because inserting moves the strings.
    // posix_spawn takes this as a path and does not search PATH.
    args.insert(args.begin(), NIMLET_SERVER_BIN);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // The argument list has to end with a null pointer.
    argv.push_back(nullptr);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Puts the write ends in place of the child's stdout and stderr; the child does not need the
    // read ends and closes them.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    // On failure pid_ stays at -1, which makes Wait and the destructor leave it alone.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copies of the write ends, or reading would not see the end of
    // output when the child exits.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~ServerProcess() {
    // After Wait has collected the process its pid may belong to another one, so exited_ keeps the
    // signal from going there.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      // Collects the ended child, so no zombie stays behind and its port is free again.
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }

  // First line of stdout (the port), or "" when none came within the limit.
  std::string FirstLine() { return ReadLine(out_); }
  // Also works after the program has exited, because the pipe keeps unread bytes.
  std::string FirstErrorLine() { return ReadLine(err_); }

  // Exit status once the program ended by itself, or -1.
  int Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  static std::string ReadLine(int fd) {
    std::string line;
    // Five seconds for the whole line, with waits of at most 100 ms, so a silent server fails the
    // test and does not hang it.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      // Reads one byte at a time so that nothing after the new line is taken. End of output
      // returns what was read so far.
      if (read(fd, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  bool exited_ = false;
};

class NimletServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path() / "root";
    dir_.Write("root/CSV/Version_Android.csv", "1.2.3");
    dir_.Write("root/TitleBtn/img1.png", services_test::TinyPng());
    dir_.Write("secret.txt", "outside the root");
    std::filesystem::create_directory_symlink(dir_.path(), root_ / "escape");
  }

  // Starts a server on a free port and points the client at it.
  std::unique_ptr<ServerProcess> Start(std::vector<std::string> extra = {}) {
    // Port 0 lets the system pick a free port, so parallel runs do not collide; the server prints
    // the one it got.
    std::vector<std::string> args{"--port", "0", "--root", root_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    auto server = std::make_unique<ServerProcess>(args);
    std::string port = server->FirstLine();
    EXPECT_FALSE(port.empty()) << "no port printed";
    EXPECT_TRUE(client_.SetServerBase("http://127.0.0.1:" + port + "/"));
    return server;
  }

  HttpResult Fetch(HttpRequest req) {
    EXPECT_TRUE(PollUntil(client_, [&] { return req.Done(); }));
    return req.Result();
  }

  TempDir dir_;
  std::filesystem::path root_;
  HttpClient client_;
};

int64_t UtcNow() {
  using namespace std::chrono;
  // Microseconds times 10 gives 100 ns ticks, counted from the same origin as WallClock once the
  // epoch offset is added.
  return kUnixEpochTicks + duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() * 10;
}

TEST_F(NimletServerTest, DayStampFollowsTheConfiguredZone) {
  // +14 and -12 are a day apart for most of the day, so the zone must really apply.
  for (auto [hours, minutes] : {std::pair{"14", 14 * 60}, std::pair{"-12", -12 * 60}, std::pair{"5.5", 330}}) {
    SCOPED_TRACE(hours);
    auto server = Start({"--utc-offset", hours});
    // Taken before and after the request, so the test still holds if local midnight passes in
    // between.
    int32_t before = DayStamp(UtcNow(), minutes);
    HttpResult r = Fetch(client_.GetText("info/time"));
    int32_t after = DayStamp(UtcNow(), minutes);
    ASSERT_TRUE(r.ok) << r.error;
    int32_t stamp = std::stoi(r.body);
    EXPECT_TRUE(stamp == before || stamp == after) << stamp;
  }
}

TEST_F(NimletServerTest, ServesFilesAndRefusesWhatLeavesTheRoot) {
  auto server = Start();
  HttpResult version = Fetch(client_.GetText("CSV/Version_Android.csv"));
  EXPECT_TRUE(version.ok) << version.error;
  EXPECT_EQ(version.body, "1.2.3");

  HttpResult picture = Fetch(client_.GetPicture("TitleBtn/img1.png"));
  EXPECT_TRUE(picture.ok) << picture.error;
  EXPECT_EQ(picture.contentType, "image/png");
  EXPECT_EQ(picture.body, services_test::TinyPng());

  EXPECT_EQ(Fetch(client_.GetText("TitleBtn/img9.png")).status, 404);

  // Sent as absolute addresses so the client's own path check does not stop them first.
  std::string base = client_.ServerBase();
  // Decoded, these are "..", the symlink, a climb from a subfolder and an absolute path, so the
  // server has to check after decoding.
  for (const char* path : {"%2e%2e/secret.txt", "escape/secret.txt", "TitleBtn/%2e%2e/%2e%2e/secret.txt",
                           "%2fetc%2fpasswd"}) {
    SCOPED_TRACE(path);
    HttpResult r = Fetch(client_.GetText(base + path));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.body.find("outside the root"), std::string::npos);
    // Either code is a refusal; a 404 would not do, as it could mean that the path was looked up.
    EXPECT_TRUE(r.status == 403 || r.status == 400) << r.status;
  }
}

TEST(NimletServerCommandLine, UnknownOptionIsOneLineAndStatusTwo) {
  // An unknown option, a port that is not a number, an offset beyond any time zone and a missing
  // folder.
  for (std::vector<std::string> args : {std::vector<std::string>{"--colour", "blue"}, {"--port", "seventy"},
                                        {"--utc-offset", "30"}, {"--root", "/no/such/folder"}}) {
    ServerProcess server(args);
    EXPECT_EQ(server.Wait(), 2) << args[0];
    std::string line = server.FirstErrorLine();
    EXPECT_EQ(line.rfind("nimlet-server: ", 0), 0u) << line;
  }
}

}  // namespace
