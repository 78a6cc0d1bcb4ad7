// The persistent preferences store: 32-bit integers, 32-bit floats and strings by key,
// kept in one SQLite file (normally DataDir() / "prefs.sqlite").
//
// Contract:
// - Every Set is written through at once (one autocommit transaction, WAL mode,
//   synchronous=NORMAL): a killed process loses nothing that a Set had returned from.
//   Save() runs a checkpoint, which also makes the values survive a power loss or an
//   OS crash; call it when going to the background and on quit.
// - Reads come from an in-memory copy. A missing key, or a key that holds another kind,
//   reads as the default given (0, 0.0f, "" unless told otherwise).
// - Setting a key with another kind replaces its value and kind.
// - Floats round-trip bit for bit (NaN is refused with a warning: SQLite stores NaN as
//   NULL). Keys and strings are any text; they are always bound, never spliced into SQL.
// - A file that is not a store of ours (garbage, another schema, a truncated or damaged
//   file) is renamed to "<file>.corrupt-<UTC timestamp>" with an error log, and a fresh
//   store is started in its place. A file that can not be opened at all (permissions,
//   a full disk) is left alone and the store runs in memory only, with an error log.
// - A row that breaks the schema's rules (unknown kind, wrong type, an integer wider
//   than 32 bits) is logged by key, moved to the table prefs_quarantine and reads as
//   missing; every other row is kept. Only damage SQLite itself reports moves the file
//   aside. An empty (0-byte) file is kept as "<file>.empty-<UTC timestamp>", with a
//   warning, and a fresh store starts. A read-only file is not used (Open fails).
// - A write that fails is tried again a few times; if it still fails, WriteFailed()
//   turns true, the failed value is not kept in memory either, and from then on every
//   Set and Delete is refused, so what is read always matches the file. The program
//   must tell the player and stop (WriteFailure() says what failed).
// - Before Open() the store works in memory only (with one warning): nothing persists.
// Static API, main thread only (a helper thread of its own folds the log into the file).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

enum class PrefKind { Int, Float, String };

// The variant's index matches PrefKind.
using PrefValue = std::variant<int32_t, float, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
  PrefKind kind() const { return static_cast<PrefKind>(value.index()); }
};

class PrefsStore {
 public:
  // Opens (or creates) the store file and loads it; closes a store opened before.
  // False when the file could not be used; the store then runs in memory only.
  static bool Open(const std::filesystem::path& file);
  // Opens DataDir() / kDefaultFileName.
  static bool Open();
  // Checkpoints and closes the file; the values stay readable in memory until the next
  // Open(), which reloads from its file.
  static void Close();
  static bool IsOpen();
  // The open file; empty when running in memory only.
  static const std::filesystem::path& FilePath();

  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // True once a write could not be done; cleared by the next Open().
  static bool WriteFailed();
  // One line naming the file, the key and SQLite's reason; empty while all is well.
  static const std::string& WriteFailure();

  // Flush: checkpoints the write-ahead log into the main file and syncs it.
  static void Save();

  // Every entry, sorted by key.
  static std::vector<PrefEntry> Entries();
  // The whole store as one JSON object: integers and floats as numbers (a float in the
  // shortest form that reads back to the same float), strings as strings. Infinite
  // floats have no JSON form and are written as null.
  static std::string DumpJson();

  static constexpr const char* kDefaultFileName = "prefs.sqlite";
};

}  // namespace platform
