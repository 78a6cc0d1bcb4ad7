// CSVManager: name list, shop text access and the day stamp request.
#include "core/csv_manager.h"

#include <charconv>

#include "core/data_manager.h"
#include "core/master_data.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/wall_clock.h"
#include "platform/services/device.h"
#include "platform/services/http_client.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

namespace {

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view TrimSpace(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<std::string> LoadCsvResource(std::string_view resourcePath) {
  constexpr std::string_view prefix = "CSV/";
  // This test also guards the next line: a path shorter than the prefix fails here, before substr
  // could be asked to start past its end.
  if (resourcePath.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view name = resourcePath.substr(prefix.size());
  // One plain file name: the resource keys are fixed, but keep data paths inside assets.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return std::nullopt;
  std::string text;
  if (!ReadTextFile(platform::AssetPath("data/" + std::string(name) + ".csv"), &text)) return std::nullopt;
  return text;
}

// Matches keys exactly; GetResourceList takes the empty result for an unknown key as a missing
// resource.
std::string CSVManager::ResourcePathOfKey(std::string_view key) {
  if (key == "CSV_NAME") return "CSV/Name";
  if (key == "CSV_ROOM_INTERIOR") return "CSV/Room_Interior";
  if (key == "CSV_SHOP_TABLE") return "CSV/Shop_Table";
  if (key == "CSV_SHOP_CHAIR") return "CSV/Shop_Chair";
  if (key == "CSV_SHOP_BED") return "CSV/Shop_Bed";
  if (key == "CSV_SHOP_OTHER") return "CSV/Shop_Other";
  if (key == "CSV_SHOP_WALL") return "CSV/Shop_Wall";
  if (key == "CSV_SHOP_FLOOR") return "CSV/Shop_Floor";
  return {};
}

// Without a comma, find gives npos and substr returns the whole line, so a plain name needs no
// separator.
std::string CSVManager::FirstNameField(std::string_view line) { return std::string(line.substr(0, line.find(','))); }

// The serial tells the kept instance from later ones. A duplicate leaves before touching the
// shared fields or loading anything, so the kept instance's state stays as it was.
void CSVManager::Awake() {
  if (created && keptSerial_ != serial()) {
    platform::GameObject::Destroy(gameObject());
    return;
  }
  created = true;
  keptSerial_ = serial();
  // Applied to the root object, since this component may sit on a child and the whole hierarchy
  // has to stay.
  platform::GameObject::DontDestroyOnLoad(transform().root().gameObject());
  MasterData::Get();  // read the tables now rather than in the middle of a scene
  GetResourceList("CSV_NAME", nameList);
}

void CSVManager::Start() {
  if (keptSerial_ != serial()) return;
  platform::Log(platform::NetworkReachable() ? "ネットワーク接続可" : "ネットワーク接続されていない");
}

// Only the kept instance clears the shared fields. If a duplicate cleared them on its way out, the
// next instance to wake would take itself for the first.
void CSVManager::OnDestroy() {
  if (keptSerial_ == serial()) {
    created = false;
    keptSerial_ = 0;
  }
}

// Appends without clearing, so a second call with the same list would double its entries. On a
// missing or empty resource the list is left unchanged.
void CSVManager::GetResourceList(const std::string& key, std::vector<std::string>& list) {
  const std::string path = ResourcePathOfKey(key);
  std::optional<std::string> text = path.empty() ? std::nullopt : LoadCsvResource(path);
  if (!text || text->empty()) {
    platform::LogError("テキストがありません");
    return;
  }
  std::string_view body = *text;
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first name.
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  size_t start = 0;
  // With <=, a text ending in a newline gets one last pass over an empty line, which is skipped;
  // start then moves past the size and ends the loop. A last line without a newline is still
  // added.
  while (start <= body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view line = body.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CR LF -> LF
    if (!line.empty()) list.emplace_back(line);
    start = end + 1;
  }
  platform::Log("【テキスト取得】[" + key + "]  リソースフォルダからテキストデータを取得しました\n" + std::string(body));
}

std::string CSVManager::GetText(const std::string& category, int id, int column) const {
  const ShopData* table = MasterData::Get().ShopTable(category);
  if (!table) {
    platform::LogError("リストが存在しません");
    return {};
  }
  if (id < 0 || static_cast<size_t>(id) >= table->size()) {
    platform::LogError("GetText: " + category + " has no row " + std::to_string(id));
    return {};
  }
  const ShopParam& row = table->param[static_cast<size_t>(id)];
  switch (column) {
    case ASSETNAME: return row.path;
    case NAME_JA: return row.nameJa;
    case NAME_EN: return row.nameEn;
    case NAME_TW: return row.nameTw;
    case NAME_CN: return row.nameCn;
    case PRICE: return std::to_string(row.price);
    case STOCK: return std::to_string(row.stock);
    case LEVEL: return std::to_string(row.level);
    default: return {};
  }
}

std::optional<int32_t> CSVManager::ParseDayStamp(const platform::HttpResult& reply) {
  if (!reply.ok) return std::nullopt;
  std::string_view body = TrimSpace(reply.body);
  // Ten digits are the most a positive 32-bit number can have (2147483647), so longer bodies are
  // refused before parsing.
  if (body.empty() || body.size() > 10) return std::nullopt;
  // from_chars alone would accept a leading minus and stop quietly at the first other character;
  // here every byte must be a digit.
  for (char c : body)
    if (c < '0' || c > '9') return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // Ten digits can still overflow: 9999999999 sets ec and is refused. A body of "0" parses but
  // fails the value test.
  if (ec != std::errc() || end != body.data() + body.size() || value <= 0) return std::nullopt;
  return value;
}

int32_t CSVManager::LocalDayStamp() {
  platform::CivilTime t = platform::WallClock::Local();
  // 7 March 2026 becomes 20260307, so stamps compare as numbers in date order.
  return t.year * 10000 + t.month * 100 + t.day;
}

// Compares day counts rather than stamps, because neighbouring dates can be far apart as numbers:
// 20260228 and 20260301 differ by 73 but are one day apart.
bool CSVManager::IsPlausibleDayStamp(int32_t stamp, int32_t localStamp) {
  auto daysOf = [](int32_t yyyymmdd) -> std::optional<int64_t> {
    const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const int64_t ticks = platform::WallClock::FromCivil(year, month, day, 0, 0, 0);
    // The range test above lets day 31 through for every month; a date whose day does not survive
    // the trip to ticks and back is refused here.
    if (platform::WallClock::ToCivil(ticks).day != day) return std::nullopt;  // 20260231
    return ticks / platform::kTicksPerDay;
  };
  std::optional<int64_t> server = daysOf(stamp), local = daysOf(localStamp);
  // If either stamp is not a real date, the answer is false, a bad local date included.
  return server && local && *server >= *local - 1 && *server <= *local + 1;
}

// maxBytes counts input bytes, and an escaped byte takes four characters, so the default of 40
// gives at most 163 characters with the dots.
std::string CSVManager::EscapedExcerpt(std::string_view text, size_t maxBytes) {
  std::string out;
  for (size_t i = 0; i < text.size() && i < maxBytes; ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and c >> 4 would index before the
    // start of kHex.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, so a "\x" in the output can only come from an escaped byte.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (text.size() > maxBytes) out += "...";
  return out;
}

platform::Task CSVManager::GetTime() {
  // Cleared before the request goes out, so a failed request leaves no bonus flag from an earlier
  // run.
  if (DataManager* data = DataManager::Instance()) data->isLoginBonus = false;
  platform::HttpRequest request = platform::HttpClient::Instance().GetText("info/time");
  // The lambda refers to request, which lives in the coroutine's frame and so stays valid while
  // this run is suspended; reply below points into it as well.
  co_await platform::WaitUntil([&request] { return request.Done(); });
  const platform::HttpResult& reply = request.Result();
  if (!reply.ok) {
    // No bonus this run; the player is not told.
    platform::Log("時刻サーバーに接続できませんでした: " + EscapedExcerpt(reply.error, 120));
    co_return;
  }
  std::optional<int32_t> stamp = ParseDayStamp(reply);
  const int32_t localStamp = LocalDayStamp();
  // The empty case is tested first, so *stamp is read only when it holds a value. After this block
  // stamp is always set.
  if (!stamp || !IsPlausibleDayStamp(*stamp, localStamp)) {
    // A garbage answer must not raise the bonus flag for good (a stamp of 2147483647
    // would be "later" than every real day); the device's own date is the sound guess.
    platform::LogWarning("the time service's reply is not today's date (\"" + EscapedExcerpt(reply.body) +
                         "\"); using the local date " + std::to_string(localStamp));
    stamp = localStamp;
  }
  // Looked up again instead of kept from the start, since the instance may have changed or gone
  // during the wait.
  DataManager* data = DataManager::Instance();
  if (!data) co_return;
  data->LoginTime = *stamp;
  // Strictly smaller: with 20260307 already stored, a stamp of 20260307 gives no second bonus that
  // day. The stored value is only read here, not updated.
  if (platform::PrefsStore::GetInt(DataManager::TIME_LOGIN_BONUS) < *stamp) {
    data->isLoginBonus = true;
    platform::Log("現在日時は" + std::to_string(*stamp));
  }
}

void CheckShopText(const std::string& category) {
  const ShopData* table = MasterData::Get().ShopTable(category);
  if (!table) {
    platform::LogError("リストが存在しません");
    return;
  }
  CSVManager* csv = CSVManager::InstanceIfAny();
  for (size_t i = 0; i < table->size(); ++i) {
    const ShopParam& p = table->param[i];
    const int row = static_cast<int>(i);
    std::string line = "[" + category + "] " + std::to_string(i) + ": " + p.path + " / " + p.nameJa + " / " +
                       p.nameEn + " / " + p.nameTw + " / " + p.nameCn + " / price " + std::to_string(p.price) +
                       " / stock " + std::to_string(p.stock) + " / LV " + std::to_string(p.level);
    if (csv) {
      // Indexed by column number below, so the order must match the constants ASSETNAME (0) to
      // LEVEL (7); a new or moved column has to change in both places.
      const std::string expected[] = {p.path,   p.nameJa, p.nameEn, p.nameTw, p.nameCn, std::to_string(p.price),
                                      std::to_string(p.stock), std::to_string(p.level)};
      std::string differences;
      // Collects the number of each differing column, so mismatches in NAME_EN and PRICE end the
      // line with "GetText differs in column 2 5".
      for (int column = CSVManager::ASSETNAME; column <= CSVManager::LEVEL; ++column)
        if (csv->GetText(category, row, column) != expected[column]) differences += " " + std::to_string(column);
      line += differences.empty() ? "  OK" : "  GetText differs in column" + differences;
    } else {
      line += "  (no CSVManager to compare with)";
    }
    platform::Log(line);
  }
}

}  // namespace nimlet
