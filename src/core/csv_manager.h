// CSVManager: the suggested-name list, text access to the shop tables by column, and
// today's day stamp from the time service (which decides the daily login bonus).
//
// Contract:
// - A long-lived SingletonComponent: the first instance keeps its object across scene
//   changes, loads the master data tables and the name list; any later instance
//   destroys itself. Main thread only.
// - Text resources "CSV/<name>" are the files assets/data/<name>.csv.
// - GetText never reads outside a table: an unknown category, a row outside the table
//   or an unknown column gives empty text (the first two with an error log).
// - GetTime asks "info/time" through platform::HttpClient. A failed request gives no
//   login bonus this run. A reply that is not a real yyyyMMdd date within a day of the
//   local date (after trimming white space) is not trusted: the local date stands in
//   for it, and a short escaped excerpt of the reply is logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/singleton_component.h"

namespace platform {
struct HttpResult;
}

namespace nimlet {

class CSVManager : public platform::SingletonComponent<CSVManager> {
 public:
  // Column numbers of GetText.
  static constexpr int ASSETNAME = 0;
  static constexpr int NAME_JA = 1;
  static constexpr int NAME_EN = 2;
  static constexpr int NAME_TW = 3;
  static constexpr int NAME_CN = 4;
  static constexpr int PRICE = 5;
  static constexpr int STOCK = 6;
  static constexpr int LEVEL = 7;

  // Non-empty lines of the name list "CSV/Name"; a name is a line's text before its
  // first "," (FirstNameField).
  std::vector<std::string> nameList;
  // True while the kept instance lives.
  static inline bool created = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Row id's field of the shop table of category ("table", "chair", "bed", "other",
  // "wall", "floor") for a column constant above, numbers in decimal.
  std::string GetText(const std::string& category, int id, int column) const;

  // Timed sequence, started when the title scene starts: clears DataManager.isLoginBonus,
  // asks the time service, and on a valid reply sets DataManager.LoginTime and, when the
  // stored "TIME_LOGIN_BONUS" is smaller, isLoginBonus.
  platform::Task GetTime();

  // The day stamp of a reply, or nothing when the request failed or the body is not a
  // positive decimal 32-bit number.
  static std::optional<int32_t> ParseDayStamp(const platform::HttpResult& reply);
  // Today's date on the local clock as yyyyMMdd.
  static int32_t LocalDayStamp();
  // True when stamp is a real calendar date yyyyMMdd no more than one day from the
  // local date localStamp (time zones put the server's day up to a day either way).
  static bool IsPlausibleDayStamp(int32_t stamp, int32_t localStamp);
  // At most maxBytes of text for a log line, with control and non-ASCII bytes as \xNN.
  static std::string EscapedExcerpt(std::string_view text, size_t maxBytes = 40);
  // A name-list line's suggestion: its text before the first ",".
  static std::string FirstNameField(std::string_view line);
  // The text resource of a resource key ("CSV_NAME" -> "CSV/Name"); empty when unknown.
  static std::string ResourcePathOfKey(std::string_view key);

 private:
  // Appends the non-empty lines of the key's text resource to list.
  void GetResourceList(const std::string& key, std::vector<std::string>& list);

  static inline uint64_t keptSerial_ = 0;
};

// Developers' consistency report of one shop table against CSVManager::GetText: one
// debug line per row, nothing changed. DataManager::CheckText calls it.
void CheckShopText(const std::string& category);

// Reads a text resource "CSV/<name>" (assets/data/<name>.csv); nothing for any other
// form of path (no folders, no "..").
std::optional<std::string> LoadCsvResource(std::string_view resourcePath);

}  // namespace nimlet
