// The preferences store on SQLite: a write-through table behind an in-memory copy.
//
// One row per key: (key, kind, value) in a STRICT table whose CHECK ties the kind to the
// SQLite type of the value, so a row can never claim to be a float and hold text. The
// value column has no affinity: a REAL stays REAL (a REAL-affinity column would store
// whole floats as integers and lose -0.0). application_id and user_version mark the
// file as ours; anything else found at the path is moved aside, never overwritten.
// Checkpoints run on a thread of their own (Checkpointer), so no Set waits for the disk.
#include "platform/services/prefs_store.h"

#include <sqlite3.h>

#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace platform {
namespace {

constexpr int32_t kApplicationId = 0x4E4D5046;  // "NMPF"
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;
constexpr int kCheckpointPages = 500;  // log size (pages) that asks for a checkpoint
// Under a stream of writes the background checkpoint never catches up, and only a
// caught-up log starts over from its beginning; past this size the writer checkpoints
// in line, as SQLite would by itself.
constexpr int kForceCheckpointPages = 1500;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT NOT NULL PRIMARY KEY,"
    " kind INTEGER NOT NULL,"
    " value ANY NOT NULL,"
    " CHECK ((kind = 0 AND typeof(value) = 'integer') OR"
    "        (kind = 1 AND typeof(value) = 'real') OR"
    "        (kind = 2 AND typeof(value) = 'text'))"
    ") STRICT, WITHOUT ROWID;";

enum class OpenResult { Ok, NotAStore, Unusable };

// Copies the write-ahead log back into the main file on a thread of its own. A
// checkpoint syncs the disk and can take tens of milliseconds; left to SQLite's automatic
// checkpoint it would run inside whichever Set crossed the limit and stall that frame.
// The main connection's commits then only append to the log (no sync with NORMAL).
class Checkpointer {
 public:
  ~Checkpointer() { Stop(); }

  // Takes over checkpointing of mainDb's file. Without a connection of its own it leaves
  // SQLite's automatic checkpoint in place.
  void Start(const std::filesystem::path& file, sqlite3* mainDb) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      LogWarning("preferences store: no background checkpoint connection (" + std::string(sqlite3_errmsg(db_)) + ")");
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    stop_ = due_ = false;
    sqlite3_wal_hook(mainDb, &Checkpointer::OnCommit, this);  // replaces the automatic checkpoint
    thread_ = std::thread([this] { Run(); });
  }

  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(db_);
    db_ = nullptr;
  }

  // Held while a background checkpoint runs; Save() takes it so the two never collide.
  std::mutex& running() { return running_; }

 private:
  static int OnCommit(void* self, sqlite3* db, const char*, int pages) {
    auto* c = static_cast<Checkpointer*>(self);
    // Past the hard limit the writer waits for a running background checkpoint and then
    // folds the log itself: with no write in between it catches up, so the log starts
    // over and stays bounded however busy the machine is.
    if (pages >= kForceCheckpointPages) {
      std::lock_guard<std::mutex> exclusive(c->running_);
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= kCheckpointPages) {
      bool wake = false;
      {
        std::lock_guard<std::mutex> lock(c->mutex_);
        wake = !c->due_;
        c->due_ = true;
      }
      if (wake) c->wake_.notify_one();
    }
    return SQLITE_OK;
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || due_; });
      if (stop_) return;
      due_ = false;
      lock.unlock();
      {
        std::lock_guard<std::mutex> busy(running_);
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
          LogError(std::string("preferences store: background checkpoint failed: ") + sqlite3_errmsg(db_));
      }
      lock.lock();
    }
  }

  sqlite3* db_ = nullptr;  // used by the thread only, between Start and Stop
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool due_ = false;
  std::mutex running_;
};

struct Store {
  Checkpointer checkpointer;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  std::filesystem::path file;
  std::map<std::string, PrefValue, std::less<>> cache;
  bool warnedMemoryOnly = false;
  // Set once a write has failed for good; from then on nothing changes (see the header).
  std::string writeFailure;
};

Store& S() {
  static Store store;
  return store;
}

std::string Describe(const std::filesystem::path& file) { return "preferences store " + file.string(); }

// Errors that say the bytes are not a database of any kind we can read.
bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         rc == SQLITE_IOERR_SHORT_READ;
}

OpenResult Classify(int rc) { return IsDamage(rc) ? OpenResult::NotAStore : OpenResult::Unusable; }

void Finalize(Store& s) {
  sqlite3_finalize(s.upsert);
  sqlite3_finalize(s.remove);
  sqlite3_finalize(s.removeAll);
  s.upsert = s.remove = s.removeAll = nullptr;
}

void CloseDb(Store& s) {
  Finalize(s);
  if (s.db) sqlite3_close(s.db);
  s.db = nullptr;
}

// Runs a statement that returns at most one row; gives its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    if (out) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      *out = text ? reinterpret_cast<const char*>(text) : "";
    }
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    if (out) out->clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

int QueryInt(sqlite3* db, const char* sql, int64_t* out) {
  std::string text;
  int rc = QueryText(db, sql, &text);
  if (rc == SQLITE_OK) *out = text.empty() ? 0 : std::strtoll(text.c_str(), nullptr, 10);
  return rc;
}

// True when the table has exactly our three columns.
bool HasOurColumns(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &stmt, nullptr) != SQLITE_OK)
    return false;
  std::vector<std::string> names;
  while (sqlite3_step(stmt) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  return names == std::vector<std::string>{"key", "kind", "value"};
}

// A row that breaks the schema's rules: the key and why, for the log and the quarantine.
struct BadRow {
  std::string key;
  std::string why;
};

// Reads every row into the cache. A row that breaks the schema's rules (a kind we do not
// know, a value of the wrong type, an integer wider than 32 bits) is left out and
// reported by key; every good row is kept.
int LoadRows(Store& s, std::vector<BadRow>* bad) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(s.db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  static constexpr const char* kTypeNames[] = {"", "integer", "real", "text", "blob", "null"};
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    int64_t kind = sqlite3_column_int64(stmt, 1);
    int type = sqlite3_column_type(stmt, 2);
    if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) {
      bad->push_back({key, "its kind is not a number"});
    } else if (kind == 0 && type == SQLITE_INTEGER) {
      int64_t v = sqlite3_column_int64(stmt, 2);
      if (v < INT32_MIN || v > INT32_MAX) {
        bad->push_back({key, "integer " + std::to_string(v) + " does not fit in 32 bits"});
        continue;
      }
      s.cache.insert_or_assign(std::move(key), PrefValue(static_cast<int32_t>(v)));
    } else if (kind == 1 && type == SQLITE_FLOAT) {
      s.cache.insert_or_assign(std::move(key), PrefValue(static_cast<float>(sqlite3_column_double(stmt, 2))));
    } else if (kind == 2 && type == SQLITE_TEXT) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      s.cache.insert_or_assign(std::move(key),
                               PrefValue(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)))));
    } else if (kind < 0 || kind > 2) {
      bad->push_back({key, "unknown kind " + std::to_string(kind)});
    } else {
      bad->push_back({key, "kind " + std::to_string(kind) + " holds a value of type " +
                               kTypeNames[type >= 1 && type <= 5 ? type : 0]});
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Moves bad rows out of the table into prefs_quarantine, so they are kept for a look
// by hand but never read again. Failing that, they stay where they are and are skipped
// at every start.
void Quarantine(Store& s, const std::filesystem::path& file, const std::vector<BadRow>& bad) {
  for (const BadRow& row : bad)
    LogError(Describe(file) + ": the saved value \"" + row.key + "\" is unreadable (" + row.why +
             "); it is set aside and reads as missing");
  int rc = sqlite3_exec(s.db,
                        "BEGIN IMMEDIATE;"
                        "CREATE TABLE IF NOT EXISTS prefs_quarantine (key ANY, kind ANY, value ANY, found TEXT);",
                        nullptr, nullptr, nullptr);
  sqlite3_stmt* move = nullptr;
  sqlite3_stmt* remove = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(s.db,
                            "INSERT INTO prefs_quarantine SELECT key, kind, value, datetime('now') FROM prefs "
                            "WHERE key = ?1",
                            -1, &move, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr);
  for (size_t i = 0; rc == SQLITE_OK && i < bad.size(); ++i) {
    for (sqlite3_stmt* stmt : {move, remove}) {
      sqlite3_bind_text(stmt, 1, bad[i].key.data(), static_cast<int>(bad[i].key.size()), SQLITE_STATIC);
      rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(s.db);
      sqlite3_reset(stmt);
      if (rc != SQLITE_OK) break;
    }
  }
  sqlite3_finalize(move);
  sqlite3_finalize(remove);
  if (rc == SQLITE_OK) rc = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    LogError(Describe(file) + ": can not set the unreadable values aside (" + sqlite3_errmsg(s.db) +
             "); they stay in the file and are skipped");
    sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

// True when every line of a quick check speaks of a row breaking a constraint (which
// LoadRows finds and sets aside), not of damage to the file's structure.
bool OnlyRowProblems(const std::string& check) {
  size_t at = 0;
  while (at <= check.size()) {
    size_t end = check.find("; ", at);
    std::string line = check.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind("CHECK constraint failed in prefs", 0) != 0 && line.rfind("NULL value in prefs.", 0) != 0 &&
        !(line.rfind("non-", 0) == 0 && line.find(" value in prefs.") != std::string::npos))
      return false;
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return true;
}

OpenResult TryOpen(Store& s, const std::filesystem::path& file, std::string* why) {
  auto fail = [&](OpenResult result, const std::string& what) {
    *why = what;
    CloseDb(s);
    s.cache.clear();
    return result;
  };
  auto sqlFail = [&](int rc, const std::string& what) {
    return fail(Classify(rc), what + ": " + (s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc)));
  };

  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

  int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(OpenResult::Unusable, std::string("can not open: ") + sqlite3_errstr(rc));
  sqlite3_extended_result_codes(s.db, 1);
  sqlite3_busy_timeout(s.db, kBusyTimeoutMs);
  // SQLite opens a file it may not write read-only without a word; every Set would then
  // fail. Better said at once, while nothing has been played.
  if (sqlite3_db_readonly(s.db, "main") == 1) return fail(OpenResult::Unusable, "the file is read-only");

  int64_t appId = 0, version = 0, objects = 0;
  if ((rc = QueryInt(s.db, "PRAGMA application_id", &appId)) != SQLITE_OK) return sqlFail(rc, "application id");
  if ((rc = QueryInt(s.db, "PRAGMA user_version", &version)) != SQLITE_OK) return sqlFail(rc, "user version");
  if ((rc = QueryInt(s.db, "SELECT count(*) FROM sqlite_schema", &objects)) != SQLITE_OK) return sqlFail(rc, "schema");

  // Only a file we recognise (or an empty one) is switched to WAL and written.
  const bool fresh = appId == 0 && version == 0 && objects == 0;
  if (!fresh && appId != kApplicationId)
    return fail(OpenResult::NotAStore, "the file belongs to something else (application id " + std::to_string(appId) + ")");
  if (!fresh && (version != kSchemaVersion || !HasOurColumns(s.db)))
    return fail(OpenResult::NotAStore, "unknown layout (version " + std::to_string(version) + ")");

  std::string mode;
  if ((rc = QueryText(s.db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return sqlFail(rc, "journal mode");
  if (mode != "wal") return fail(OpenResult::Unusable, "journal mode stays " + mode);
  if ((rc = sqlite3_exec(s.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return sqlFail(rc, "synchronous");

  if (fresh) {
    std::string create = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                         "PRAGMA application_id=" + std::to_string(kApplicationId) +
                         ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
    if ((rc = sqlite3_exec(s.db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
      return sqlFail(rc, "creating the table");
  }

  std::string check;
  if ((rc = QueryText(s.db, "SELECT group_concat(quick_check, '; ') FROM (SELECT * FROM pragma_quick_check(5))",
                      &check)) != SQLITE_OK)
    return sqlFail(rc, "quick check");
  // Only damage SQLite itself reports moves the file aside; a row that merely breaks
  // our rules is set aside on its own below, and every other row is kept.
  if (check != "ok" && !OnlyRowProblems(check)) return fail(OpenResult::NotAStore, "quick check: " + check);

  s.cache.clear();
  std::vector<BadRow> bad;
  if ((rc = LoadRows(s, &bad)) != SQLITE_OK) return sqlFail(rc, "reading");
  if (!bad.empty()) Quarantine(s, file, bad);

  const char* upsertSql =
      "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
  if ((rc = sqlite3_prepare_v3(s.db, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v3(s.db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &s.remove,
                               nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v3(s.db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &s.removeAll, nullptr)) !=
          SQLITE_OK)
    return sqlFail(rc, "preparing statements");
  return OpenResult::Ok;
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Renames the file (and its write-ahead log, under the name SQLite would look for next to
// the renamed file) to "<file>.<label>-<UTC stamp>", so nothing is lost and the next open
// starts fresh.
bool MoveAside(const std::filesystem::path& file, const char* label, std::string* target_out) {
  std::string base = file.string() + "." + label + "-" + UtcStamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  std::filesystem::rename(file, target, ec);
  if (ec) {
    LogError(Describe(file) + ": can not move the damaged file aside: " + ec.message());
    return false;
  }
  std::filesystem::path wal = file.string() + "-wal";
  if (std::filesystem::exists(wal, ec)) std::filesystem::rename(wal, target + "-wal", ec);
  std::filesystem::remove(file.string() + "-shm", ec);
  *target_out = target;
  return true;
}

void WarnMemoryOnly(Store& s) {
  if (s.warnedMemoryOnly) return;
  s.warnedMemoryOnly = true;
  LogWarning("preferences store is not open: values are kept in memory only and will not persist");
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (auto* fa = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

// A write that fails is tried again a few times (a busy file, a disk that a cleaner
// is freeing); a file that became read-only will not heal, so it is not retried.
constexpr int kWriteAttempts = 4;
constexpr int kRetryPauseMs = 25;

bool Retryable(int rc) { return (rc & 0xff) != SQLITE_READONLY && (rc & 0xff) != SQLITE_MISUSE; }

// Runs one prepared write; false, with the store marked failed, when it could not be done.
bool Step(Store& s, sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
  int rc = SQLITE_OK;
  for (int attempt = 1;; ++attempt) {
    rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);  // keeps the bindings for the next attempt
    if (rc == SQLITE_DONE || attempt == kWriteAttempts || !Retryable(rc)) break;
    LogWarning(Describe(s.file) + ": " + std::string(what) + " of \"" + std::string(key) + "\" failed (" +
               sqlite3_errmsg(s.db) + "), trying again");
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryPauseMs * attempt));
  }
  sqlite3_clear_bindings(stmt);
  if (rc == SQLITE_DONE) return true;
  s.writeFailure = Describe(s.file) + ": " + std::string(what) + " of \"" + std::string(key) +
                   "\" failed: " + sqlite3_errmsg(s.db);
  LogError(s.writeFailure + "; no further changes are accepted");
  return false;
}

// After a failed write nothing more is changed, so memory never runs ahead of the file.
bool RefuseAfterFailure(Store& s, std::string_view key) {
  if (s.writeFailure.empty()) return false;
  Log("preferences store: \"" + std::string(key) + "\" not changed, the store can not be written");
  return true;
}

void Write(std::string_view key, PrefValue value) {
  Store& s = S();
  if (RefuseAfterFailure(s, key)) return;
  auto it = s.cache.find(key);
  if (it != s.cache.end() && SameValue(it->second, value)) return;  // nothing to commit
  std::optional<PrefValue> before;
  if (it == s.cache.end()) it = s.cache.emplace(std::string(key), value).first;
  else before = std::exchange(it->second, value);
  if (!s.db) return WarnMemoryOnly(s);

  sqlite3_stmt* stmt = s.upsert;
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
  if (auto* i = std::get_if<int32_t>(&value)) sqlite3_bind_int(stmt, 3, *i);
  else if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
  else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  if (Step(s, stmt, "writing", key)) return;
  // Reads keep showing what the file holds.
  if (before) it->second = std::move(*before);
  else s.cache.erase(it);
}

template <class T>
const T* Find(std::string_view key) {
  Store& s = S();
  auto it = s.cache.find(key);
  return it == s.cache.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool PrefsStore::Open(const std::filesystem::path& file) {
  Close();
  Store& s = S();
  s.cache.clear();
  s.file.clear();
  s.warnedMemoryOnly = false;
  s.writeFailure.clear();
  std::error_code ec;
  // SQLite takes an empty file for a new database without a word; an empty save where a
  // save should be is worth saying, and what was there (with any log) is kept.
  if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec) {
    std::string kept;
    if (MoveAside(file, "empty", &kept))
      LogWarning(Describe(file) + " was an empty file (0 bytes); kept it as " + kept + " and started a fresh store");
  }
  std::string why;
  OpenResult result = TryOpen(s, file, &why);
  if (result == OpenResult::NotAStore) {
    LogError(Describe(file) + ": " + why);
    std::string kept;
    if (MoveAside(file, "corrupt", &kept)) {
      LogError(Describe(file) + " was damaged or not a store; moved it to " + kept + " and started a fresh store");
      result = TryOpen(s, file, &why);
    }
  }
  if (result != OpenResult::Ok) {
    LogError(Describe(file) + " can not be used (" + why + "); running in memory only");
    s.warnedMemoryOnly = true;
    return false;
  }
  s.file = file;
  s.checkpointer.Start(file, s.db);
  return true;
}

bool PrefsStore::Open() { return Open(DataDir() / kDefaultFileName); }

void PrefsStore::Close() {
  Store& s = S();
  if (!s.db) return;
  s.checkpointer.Stop();
  Save();
  CloseDb(s);
  s.file.clear();
}

bool PrefsStore::IsOpen() { return S().db != nullptr; }
const std::filesystem::path& PrefsStore::FilePath() { return S().file; }

void PrefsStore::SetInt(std::string_view key, int32_t value) { Write(key, value); }

void PrefsStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    LogWarning("preferences store: NaN is not stored (key \"" + std::string(key) + "\")");
    return;
  }
  Write(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) {
  const int32_t* v = Find<int32_t>(key);
  return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) { return S().cache.find(key) != S().cache.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  Store& s = S();
  if (RefuseAfterFailure(s, key)) return;
  auto it = s.cache.find(key);
  if (it == s.cache.end()) return;
  if (!s.db) {
    s.cache.erase(it);
    return WarnMemoryOnly(s);
  }
  sqlite3_bind_text(s.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (Step(s, s.remove, "deleting", key)) s.cache.erase(it);
}

void PrefsStore::DeleteAll() {
  Store& s = S();
  if (RefuseAfterFailure(s, "*")) return;
  if (!s.db) {
    s.cache.clear();
    return WarnMemoryOnly(s);
  }
  if (Step(s, s.removeAll, "deleting", "*")) s.cache.clear();
}

bool PrefsStore::WriteFailed() { return !S().writeFailure.empty(); }
const std::string& PrefsStore::WriteFailure() { return S().writeFailure; }

void PrefsStore::Save() {
  Store& s = S();
  if (!s.db) return;
  std::lock_guard<std::mutex> exclusive(s.checkpointer.running());
  int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  // Another reader of the file can block the truncation; a plain checkpoint still syncs.
  if (rc == SQLITE_BUSY) rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) LogError(Describe(s.file) + ": save failed: " + sqlite3_errmsg(s.db));
}

std::vector<PrefEntry> PrefsStore::Entries() {
  std::vector<PrefEntry> out;
  out.reserve(S().cache.size());
  for (const auto& [key, value] : S().cache) out.push_back({key, value});
  return out;
}

std::string PrefsStore::DumpJson() {
  nlohmann::json root = nlohmann::json::object();
  for (const auto& [key, value] : S().cache) {
    if (auto* i = std::get_if<int32_t>(&value)) {
      root[key] = *i;
    } else if (auto* f = std::get_if<float>(&value)) {
      if (!std::isfinite(*f)) {
        root[key] = nullptr;
        continue;
      }
      // Through the float's shortest text, so 0.1f prints as 0.1 and reads back exactly.
      char buf[32];
      auto end = std::to_chars(buf, buf + sizeof buf, *f).ptr;
      double shortest = 0;
      std::from_chars(buf, end, shortest);
      root[key] = shortest;
    } else {
      root[key] = std::get<std::string>(value);
    }
  }
  return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
