// Preferences store: kinds and defaults, exact round trips, persistence, a kill -9 in the
// middle of writes, and damaged files moved aside.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/prefs_store.h"

namespace {

namespace fs = std::filesystem;
using platform::PrefsStore;

// Exercises PrefsStore on a real SQLite file in a fresh temporary directory per test. Tests write
// through the static store, close and reopen it to force the values through the file, and read
// them back. Others harm the file, fill the disk or kill a writing child process, and then check
// what the next Open keeps, moves aside or reports. The store and the log sink are shared by the
// process, so the fixture collects error messages while a test runs and detaches everything
// afterwards, closing the store before its directory is removed.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "nimlet-prefs-XXXXXX").string();
    // mkdtemp creates the directory and replaces the X letters in place, so it needs a writable
    // string, which then holds the real name.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    file_ = dir_ / "prefs.sqlite";
    // Captures the fixture, so TearDown has to remove it before the object is gone.
    platform::SetLogSink([this](platform::LogLevel level, const std::string& msg) {
      if (level == platform::LogLevel::Error) errors_.push_back(msg);
    });
  }
  void TearDown() override {
    PrefsStore::Close();
    platform::SetLogSink({});
    fs::remove_all(dir_);
  }
  // Makes later reads come from the file and not from values the store still holds in memory.
  void Reopen() {
    PrefsStore::Close();
    ASSERT_TRUE(PrefsStore::Open(file_));
  }
  // Finds files the store moved aside by the ".corrupt-" part of their name.
  std::vector<fs::path> CorruptFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
    return out;
  }
  static std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteAll(const fs::path& p, const std::string& bytes) {
    // Truncating means that an empty string leaves a file of 0 bytes, which one test depends on.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // PRAGMA integrity_check on the file, from a connection of our own.
  static std::string IntegrityCheck(const fs::path& p) {
    sqlite3* db = nullptr;
    // Stays as the result when the file cannot be opened, so comparing with "ok" fails with a
    // readable reason.
    std::string result = "cannot open";
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      // A sound database gives a single row "ok"; otherwise the first row describes the first
      // problem. The text is copied into result before finalize frees it.
      if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
          sqlite3_step(stmt) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      else
        result = sqlite3_errmsg(db);
      sqlite3_finalize(stmt);
    }
    // SQLite wants a handle closed even after a failed open, and accepts null.
    sqlite3_close(db);
    return result;
  }

  fs::path dir_;
  fs::path file_;
  std::vector<std::string> errors_;
};

TEST_F(PrefsTest, MissingKeysReadDefaultsAndEachKindReadsBack) {
  ASSERT_TRUE(PrefsStore::Open(file_));
  EXPECT_EQ(PrefsStore::GetInt("none"), 0);
  EXPECT_EQ(PrefsStore::GetFloat("none"), 0.0f);
  EXPECT_EQ(PrefsStore::GetString("none"), "");
  // The given default comes back for a missing key, and reading does not create the key, as HasKey
  // shows below.
  EXPECT_EQ(PrefsStore::GetInt("none", 7), 7);
  EXPECT_EQ(PrefsStore::GetFloat("none", 2.5f), 2.5f);
  EXPECT_EQ(PrefsStore::GetString("none", "dflt"), "dflt");
  EXPECT_FALSE(PrefsStore::HasKey("none"));

  PrefsStore::SetInt("i", -12);
  PrefsStore::SetFloat("f", 1.5f);
  PrefsStore::SetString("s", "hello");
  EXPECT_EQ(PrefsStore::GetInt("i"), -12);
  EXPECT_EQ(PrefsStore::GetFloat("f"), 1.5f);
  EXPECT_EQ(PrefsStore::GetString("s"), "hello");
  EXPECT_TRUE(PrefsStore::HasKey("i") && PrefsStore::HasKey("f") && PrefsStore::HasKey("s"));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefsTest, ReadingAnotherKindGivesTheDefaultAndSettingReplacesTheKind) {
  ASSERT_TRUE(PrefsStore::Open(file_));
  PrefsStore::SetInt("k", 5);
  // Kinds are not converted: the stored 5 is an int, so reading it as a float gives the default
  // and not 5.0.
  EXPECT_EQ(PrefsStore::GetFloat("k", -1.0f), -1.0f);
  EXPECT_EQ(PrefsStore::GetString("k", "d"), "d");
  PrefsStore::SetString("k", "5");
  // The text "5" is not parsed as a number either.
  EXPECT_EQ(PrefsStore::GetInt("k", 9), 9);
  EXPECT_EQ(PrefsStore::GetString("k"), "5");
  Reopen();
  EXPECT_EQ(PrefsStore::GetInt("k", 9), 9);
  EXPECT_EQ(PrefsStore::GetString("k"), "5");
  // Setting another kind replaces the row under the same key; it does not add a second one.
  ASSERT_EQ(PrefsStore::Entries().size(), 1u);
  EXPECT_EQ(PrefsStore::Entries()[0].kind(), platform::PrefKind::String);
}

TEST_F(PrefsTest, ValuesSurviveCloseAndOpenExactly) {
  // Values that a detour through short decimal text or a plain comparison would spoil: negative
  // zero, the smallest denormal, the limits and both infinities. 16777217 is 2^24 + 1, which a
  // float cannot hold, so the literal is already 16777216.
  const std::vector<float> floats = {0.1f,
                                     -0.0f,
                                     3.0f,
                                     1e-38f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     16777217.0f,
                                     -123.456f};
  const std::vector<int32_t> ints = {0, -1, 1, INT32_MIN, INT32_MAX};
  // Quotes and SQL text must be stored as they are, and the long value checks that there is no
  // small length limit. The "|" signs must not act as separators.
  const std::vector<std::string> strings = {"",
                                            "it's \"quoted\"",
                                            "x'); DROP TABLE prefs; --",
                                            "ねこ 🐱 貓",
                                            "a|b||d",
                                            std::string(100000, 'z')};
  // The empty string is a key like the others.
  const std::vector<std::string> keys = {"", "key with spaces", "k'\"; --", "キー"};

  ASSERT_TRUE(PrefsStore::Open(file_));
  for (size_t i = 0; i < floats.size(); ++i) PrefsStore::SetFloat("f" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < ints.size(); ++i) PrefsStore::SetInt("i" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < strings.size(); ++i) PrefsStore::SetString("s" + std::to_string(i), strings[i]);
  // Starting at 100 keeps each value apart from 0, the default for a missing key.
  for (size_t i = 0; i < keys.size(); ++i) PrefsStore::SetInt(keys[i], static_cast<int>(i) + 100);
  Reopen();
  // Compares bits because == would accept 0.0 for -0.0. The odd defaults 42 and "?" make a lost
  // key show up in these loops.
  for (size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(std::bit_cast<uint32_t>(PrefsStore::GetFloat("f" + std::to_string(i), 42.0f)),
              std::bit_cast<uint32_t>(floats[i]))
        << "float " << floats[i];
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(PrefsStore::GetInt("i" + std::to_string(i), 42), ints[i]);
  for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(PrefsStore::GetString("s" + std::to_string(i), "?"), strings[i]);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(PrefsStore::GetInt(keys[i]), static_cast<int>(i) + 100) << keys[i];
  EXPECT_EQ(IntegrityCheck(file_), "ok");
}

TEST_F(PrefsTest, NanIsRefusedAndTheOldValueStays) {
  ASSERT_TRUE(PrefsStore::Open(file_));
  PrefsStore::SetFloat("f", 2.0f);
  // The write is ignored and not stored as some other number; reopening shows that the file was
  // spared as well.
  PrefsStore::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(PrefsStore::GetFloat("f"), 2.0f);
  Reopen();
  EXPECT_EQ(PrefsStore::GetFloat("f"), 2.0f);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
  ASSERT_TRUE(PrefsStore::Open(file_));
  PrefsStore::SetInt("a", 1);
  PrefsStore::SetInt("b", 2);
  PrefsStore::SetString("c", "3");
  PrefsStore::DeleteKey("a");
  // Deleting a missing key does nothing and must not disturb the rest.
  PrefsStore::DeleteKey("not there");
  EXPECT_FALSE(PrefsStore::HasKey("a"));
  Reopen();
  EXPECT_FALSE(PrefsStore::HasKey("a"));
  EXPECT_EQ(PrefsStore::GetInt("b"), 2);
  PrefsStore::DeleteAll();
  EXPECT_TRUE(PrefsStore::Entries().empty());
  Reopen();
  EXPECT_TRUE(PrefsStore::Entries().empty());
  PrefsStore::SetInt("a", 4);  // the store still takes writes after DeleteAll
  Reopen();
  EXPECT_EQ(PrefsStore::GetInt("a"), 4);
}

TEST_F(PrefsTest, DumpIsOneJsonObjectWithNumbersAndStrings) {
  ASSERT_TRUE(PrefsStore::Open(file_));
  PrefsStore::SetInt("COIN", 120);
  PrefsStore::SetFloat("LOVE", 0.1f);
  PrefsStore::SetFloat("WHOLE", 3.0f);
  PrefsStore::SetString("NAME", "Mo\"fu\\\n");
  PrefsStore::SetString("BROKEN", std::string("\xff\xfe", 2));  // not UTF-8: must not throw
  nlohmann::json j = nlohmann::json::parse(PrefsStore::DumpJson());
  ASSERT_TRUE(j.is_object());
  // One member per key, including the one whose text is not valid UTF-8.
  EXPECT_EQ(j.size(), 5u);
  EXPECT_TRUE(j["COIN"].is_number_integer());
  EXPECT_EQ(j["COIN"].get<int>(), 120);
  EXPECT_TRUE(j["LOVE"].is_number_float());
  EXPECT_EQ(j["LOVE"].get<double>(), 0.1);  // shortest text of 0.1f, not 0.10000000149...
  // The short decimal still leads back to the same float, so nothing is lost by printing 0.1.
  EXPECT_EQ(static_cast<float>(j["LOVE"].get<double>()), 0.1f);
  // Must be written as 3.0; a bare 3 would parse as an integer and lose the kind.
  EXPECT_TRUE(j["WHOLE"].is_number_float());
  EXPECT_EQ(j["NAME"].get<std::string>(), "Mo\"fu\\\n");
  EXPECT_TRUE(j["BROKEN"].is_string());
}

// A child process writes in a loop and reports each value after its Set returned; it is
// killed at some moment. Every reported value must be in the store, and the file intact.
TEST_F(PrefsTest, KillNineLosesNothingCommitted) {
  PrefsStore::Close();  // SQLite connections must not cross fork()
  // All rounds use the same file, so later ones start from a store that was already killed once;
  // the round number in the keys keeps their rows apart.
  for (int round = 0; round < 3; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      platform::SetLogSink({});
      // The child leaves with _exit so that it does not run the test teardown, which would delete
      // the directory the parent is still using.
      if (!PrefsStore::Open(file_)) _exit(2);
      for (int32_t i = 0;; ++i) {
        std::string n = std::to_string(round) + "_" + std::to_string(i);
        PrefsStore::SetInt("int_" + n, i);
        PrefsStore::SetFloat("float_" + n, static_cast<float>(i) + 0.25f);
        PrefsStore::SetString("str_" + n, "value '" + n + "'");
        // Written last in each pass, so a stored "last" of i means that the three values of pass i
        // went in before it.
        PrefsStore::SetInt("last", i);
        // Reporting after the writes have returned is the point of the test: a number in the pipe
        // is a promise that its values are in the store.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
      }
    }
    // The parent's own write end has to go, or the second read loop would not see the end of the
    // pipe after the kill.
    close(fds[1]);
    // Gives 40, 190 and 340 passes, so the kill falls at different stages of the file's growth.
    const int32_t killAfter = 40 + round * 150;
    int32_t reported = -1, value = 0;
    while (reported < killAfter && read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    kill(pid, SIGKILL);
    while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;  // what got out before the kill
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The child loops without end, so any normal exit means that an open or a pipe write failed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << WEXITSTATUS(status);
    ASSERT_GE(reported, killAfter);

    // Runs before the store opens the file, so it judges what the kill left and not what Open may
    // have mended.
    EXPECT_EQ(IntegrityCheck(file_), "ok");
    ASSERT_TRUE(PrefsStore::Open(file_));
    EXPECT_TRUE(CorruptFiles().empty());
    // May be larger than reported: the child can have stored pass 41 and been killed before
    // telling the parent.
    EXPECT_GE(PrefsStore::GetInt("last", -1), reported);
    for (int32_t i = 0; i <= reported; ++i) {
      std::string n = std::to_string(round) + "_" + std::to_string(i);
      ASSERT_EQ(PrefsStore::GetInt("int_" + n, -1), i) << n;
      ASSERT_EQ(PrefsStore::GetFloat("float_" + n), static_cast<float>(i) + 0.25f) << n;
      ASSERT_EQ(PrefsStore::GetString("str_" + n), "value '" + n + "'") << n;
    }
    PrefsStore::Close();
  }
}

// Checkpoints run on a thread of their own; the log must still be folded back into the
// file as writes go on, or it would grow without end.
TEST_F(PrefsTest, WriteAheadLogStaysBoundedUnderManyWrites) {
  ASSERT_TRUE(PrefsStore::Open(file_));
  // SQLite keeps its write-ahead log beside the database under this name.
  const fs::path wal = file_.string() + "-wal";
  uintmax_t largest = 0;
  for (int i = 0; i < 4000; ++i) {
    // Only 50 keys are rewritten, so the data stays small and a growing log can only come from
    // missing checkpoints.
    PrefsStore::SetInt("key_" + std::to_string(i % 50), i);
    if (i % 500 == 0 && fs::exists(wal)) largest = std::max(largest, fs::file_size(wal));
  }
  // 8u << 20 is 8 MiB. The size is sampled at every 500th write, while the store is still busy.
  EXPECT_LT(largest, 8u << 20) << "log of " << largest << " bytes";
  Reopen();
  // The last 50 writes are 3950 to 3999 and 3950 is a multiple of 50, so key_7 ends with 3957.
  for (int k = 0; k < 50; ++k) EXPECT_EQ(PrefsStore::GetInt("key_" + std::to_string(k)), 3950 + k);
  EXPECT_EQ(IntegrityCheck(file_), "ok");
}

// One way to spoil a store file, with a name for the test output.
struct DamageCase {
  const char* name;
  // Turns a good store file (already closed) into a damaged one.
  void (*damage)(const fs::path& file);
};

// 400 values of 200 bytes make about 80,000 bytes, so the file has enough pages for the overwrite
// case to land in the table. Closing matters, since the damage must not race with an open
// connection.
void MakeStoreWithRows(const fs::path& file) {
  ASSERT_TRUE(PrefsStore::Open(file));
  for (int i = 0; i < 400; ++i) PrefsStore::SetString("key_" + std::to_string(i), std::string(200, 'a' + i % 26));
  PrefsStore::Close();
}

// From plain noise to a valid database that is not ours. Cutting to 60 bytes ends inside SQLite's
// 100-byte header, while cutting to half leaves the header whole and loses pages.
const DamageCase kDamage[] = {
    {"garbage",
     [](const fs::path& f) {
       // A fixed pattern instead of random bytes, so each run meets the same file.
       std::ofstream out(f, std::ios::binary | std::ios::trunc);
       for (int i = 0; i < 5000; ++i) out.put(static_cast<char>((i * 7919) & 0xff));
     }},
    {"truncated to half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
    {"truncated inside the header", [](const fs::path& f) { fs::resize_file(f, 60); }},
    {"pages overwritten",
     [](const fs::path& f) {
       // Opened for reading and writing so that the rest of the file is kept; output mode alone
       // would empty it.
       std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
       io.seekp(4096 * 3);  // whole leaf pages of the table
       for (int i = 0; i < 4096 * 3; ++i) io.put('\x5a');
     }},
    {"another schema",
     [](const fs::path& f) {
       // The result is a sound SQLite file, so an integrity check alone would not catch it; the
       // store also has to check for its own table.
       fs::remove(f);
       sqlite3* db = nullptr;
       sqlite3_open(f.c_str(), &db);
       sqlite3_exec(db, "CREATE TABLE other (a, b); INSERT INTO other VALUES (1, 2);", nullptr, nullptr, nullptr);
       sqlite3_close(db);
     }},
};

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty directory, so the count of moved files belongs to this case
    // alone.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    errors_.clear();
    MakeStoreWithRows(file_);
    c.damage(file_);
    // Taken before Open, to prove below that the moved file is the damaged one byte for byte,
    // still there for rescue.
    const std::string damagedBytes = ReadAll(file_);

    EXPECT_TRUE(PrefsStore::Open(file_));
    auto aside = CorruptFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), damagedBytes);
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_.back().find("moved it to"), std::string::npos) << errors_.back();

    // The fresh store is empty, takes writes and keeps them.
    EXPECT_TRUE(PrefsStore::Entries().empty());
    PrefsStore::SetInt("after", 1);
    Reopen();
    EXPECT_EQ(PrefsStore::GetInt("after"), 1);
    // Reopening the fresh store must not move anything a second time.
    EXPECT_EQ(CorruptFiles().size(), 1u);
    PrefsStore::Close();
  }
}

TEST_F(PrefsTest, EmptyFileIsSaidAndKeptAndAnUnopenablePathIsLeftAlone) {
  std::vector<std::string> warnings;
  // Replaces the fixture's sink, because an empty file is expected to be a warning and not an
  // error.
  platform::SetLogSink([&](platform::LogLevel level, const std::string& msg) {
    if (level == platform::LogLevel::Warning) warnings.push_back(msg);
  });
  WriteAll(file_, "");
  // A log left beside an empty file may hold the only remaining data, so it must be kept too and
  // not replayed into or deleted by the new store.
  WriteAll(file_.string() + "-wal", "whatever the log held");
  EXPECT_TRUE(PrefsStore::Open(file_));
  EXPECT_TRUE(CorruptFiles().empty());
  std::vector<fs::path> kept;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().filename().string().find(".empty-") != std::string::npos) kept.push_back(e.path());
  ASSERT_EQ(kept.size(), 2u);  // the file and its log, side by side
  // One message covers both files.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("empty file (0 bytes)"), std::string::npos) << warnings[0];
  PrefsStore::SetInt("k", 1);
  Reopen();
  EXPECT_EQ(PrefsStore::GetInt("k"), 1);
  PrefsStore::Close();
  // Removes the sink that refers to the local list before the next part logs its failure.
  platform::SetLogSink({});

  // A folder where the file should be: nothing is moved or deleted, the game runs on
  // in memory.
  fs::path folder = dir_ / "folder.sqlite";
  fs::create_directories(folder / "inside");
  // Open reports failure, yet the store still takes and returns values, as the set and get below
  // show.
  EXPECT_FALSE(PrefsStore::Open(folder));
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_TRUE(CorruptFiles().empty());
  PrefsStore::SetInt("k", 3);
  EXPECT_EQ(PrefsStore::GetInt("k"), 3);
}

// A row that breaks our rules costs that row only: every other value stays, the bad
// ones are named by key and set aside, and the file is not moved.
TEST_F(PrefsTest, MalformedRowsAreSetAsideByKeyAndEveryGoodRowIsKept) {
  // For each key, the statement that spoils its row and the words the log must contain.
  // 1099511627776 is 2^40, beyond a 32-bit int.
  struct Case {
    const char* key;
    const char* sql;  // makes the row bad, bypassing the table's checks
    const char* logged;
  } cases[] = {
      {"MY_COIN", "UPDATE prefs SET kind = 7 WHERE key = 'MY_COIN'", "unknown kind 7"},
      {"NICK", "UPDATE prefs SET kind = 0 WHERE key = 'NICK'", "kind 0 holds a value of type text"},
      {"SCALE", "UPDATE prefs SET value = 'x' WHERE key = 'SCALE'", "kind 1 holds a value of type text"},
      {"WIDE", "UPDATE prefs SET value = 1099511627776 WHERE key = 'WIDE'", "1099511627776 does not fit in 32 bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    errors_.clear();
    ASSERT_TRUE(PrefsStore::Open(file_));
    PrefsStore::SetInt("MY_COIN", 120);
    PrefsStore::SetString("NICK", "momo");
    PrefsStore::SetFloat("SCALE", 0.7f);
    PrefsStore::SetInt("WIDE", 5);
    PrefsStore::SetString("DICT_MY_TABLE", "|desk:1");
    // The store lets go of the file before another connection edits it.
    PrefsStore::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    std::string sql = std::string("PRAGMA ignore_check_constraints = 1;") + c.sql;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    ASSERT_TRUE(PrefsStore::Open(file_));
    EXPECT_TRUE(CorruptFiles().empty());
    EXPECT_FALSE(PrefsStore::HasKey(c.key));
    // Five rows were written and one was spoiled, so four remain.
    EXPECT_EQ(PrefsStore::Entries().size(), 4u);
    EXPECT_EQ(PrefsStore::GetString("DICT_MY_TABLE"), "|desk:1");
    // Exactly one message, for the one bad row; good rows cause none.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(std::string("\"") + c.key + "\""), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(c.logged), std::string::npos) << errors_[0];
    // Set aside once: the next start is quiet, and the file is sound.
    PrefsStore::Close();
    errors_.clear();
    ASSERT_TRUE(PrefsStore::Open(file_));
    EXPECT_TRUE(errors_.empty());
    // The good rows are still there at the second start, so setting a row aside did not cost the
    // others.
    EXPECT_EQ(PrefsStore::Entries().size(), 4u);
    PrefsStore::Close();
    EXPECT_EQ(IntegrityCheck(file_), "ok");
  }
}

TEST_F(PrefsTest, AReadOnlyFileIsRefusedAtOpenAndLeftAsItWas) {
  ASSERT_TRUE(PrefsStore::Open(file_));
  PrefsStore::SetInt("MY_COIN", 9);
  PrefsStore::Close();
  const std::string bytes = ReadAll(file_);
  fs::permissions(file_, fs::perms::owner_read);
  // Root may write whatever the permission bits say, so the refusal could not be seen. TearDown
  // can still delete the file, as that depends on the directory.
  if (access(file_.c_str(), W_OK) == 0) GTEST_SKIP() << "running as root: permissions do not hold";
  EXPECT_FALSE(PrefsStore::Open(file_));
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_.back().find("read-only"), std::string::npos) << errors_.back();
  // A refused open must not write to the file or move it aside.
  EXPECT_EQ(ReadAll(file_), bytes);
  EXPECT_TRUE(CorruptFiles().empty());
  // Gives the owner write access again, as it was before the test.
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
}

// The disk fills during play (a file size limit stands in for it, in a child process):
// the failing write is retried, then reported; nothing after it is taken, and every
// value written before it is in the file.
TEST_F(PrefsTest, AFailedWriteStopsTheStoreAndLosesNothingItAccepted) {
  PrefsStore::Close();  // SQLite connections must not cross fork()
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    platform::SetLogSink({});
    // The default action of this signal would kill the child before the store could see the failed
    // write.
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    if (!PrefsStore::Open(file_)) _exit(2);
    // Stored before the limit is set, so it must still read 1 at the end whatever happens later.
    PrefsStore::SetInt("MY_COIN", 1);
    // 262144 bytes for any one file, against up to 200 * 20000 = 4,000,000 bytes of values, so a
    // write has to fail along the way.
    rlimit limit{256 * 1024, 256 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    int32_t accepted = -1;
    for (int32_t i = 0; i < 200 && !PrefsStore::WriteFailed(); ++i) {
      PrefsStore::SetString("s" + std::to_string(i), std::string(20000, 'a' + i % 26));
      // Counts a value only when the store is still healthy after the write, so accepted + 1 is
      // the one that failed.
      if (!PrefsStore::WriteFailed()) accepted = i;
    }
    // Refused: the store no longer changes, and reads show what the file holds.
    PrefsStore::SetInt("MY_COIN", 2);
    PrefsStore::DeleteKey("s0");
    // Sent as plain numbers because the child's test checks would not reach the parent.
    int32_t report[] = {accepted, PrefsStore::WriteFailed(), PrefsStore::GetInt("MY_COIN"),
                        PrefsStore::HasKey("s" + std::to_string(accepted + 1)), PrefsStore::HasKey("s0")};
    if (write(fds[1], report, sizeof report) != sizeof report) _exit(4);
    _exit(0);
  }
  close(fds[1]);
  int32_t report[5] = {};
  // One read is enough: the 20 bytes were written in one piece, and pipes keep small writes whole.
  // If the child died early, the read returns 0 and fails here.
  ASSERT_EQ(read(fds[0], report, sizeof report), static_cast<ssize_t>(sizeof report));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const int32_t accepted = report[0];
  EXPECT_GT(accepted, 0);
  // 199 would mean that all 200 writes went through and the limit was not met.
  EXPECT_LT(accepted, 199);
  EXPECT_EQ(report[1], 1);  // failed
  EXPECT_EQ(report[2], 1);  // the coin write after the failure was refused
  EXPECT_EQ(report[3], 0);  // the failed value is not kept in memory
  EXPECT_EQ(report[4], 1);  // nor a delete after it

  // The size limit belonged to the child, so the parent opens the file without it and checks what
  // really reached the disk.
  ASSERT_TRUE(PrefsStore::Open(file_));
  EXPECT_FALSE(PrefsStore::WriteFailed());
  EXPECT_EQ(PrefsStore::GetInt("MY_COIN"), 1);
  // The failure must not take back earlier values: each accepted one is there at its full 20000
  // bytes, s0 included.
  for (int32_t i = 0; i <= accepted; ++i)
    ASSERT_EQ(PrefsStore::GetString("s" + std::to_string(i)).size(), 20000u) << i;
  EXPECT_FALSE(PrefsStore::HasKey("s" + std::to_string(accepted + 1)));
  PrefsStore::Close();
  EXPECT_EQ(IntegrityCheck(file_), "ok");
}

}  // namespace
