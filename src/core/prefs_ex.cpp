// Text codecs of the saved game on top of the preferences store.
#include "core/prefs_ex.h"

#include <charconv>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

using platform::PrefsStore;

namespace {

// Stores lists, dictionaries, vectors and room layouts as delimited text in the preferences store
// and reads them back. Numbers are joined by ",", strings and room slots by "|", and dictionary
// entries are written as "|name:value". Reading cuts the text with Split and converts the pieces
// through ParseNumber. Damaged number lists, longs and dictionaries are mended, written back and
// logged, so the same damage is not met again at the next read; room layouts are mended only in
// the result. There is no escaping, so names and strings must not contain the separators.
constexpr const char* kNotAnArray = "配列になってません";

// Keeps log lines short when a long value (the generation records) is damaged.
std::string Clip(std::string_view text) {
  constexpr size_t kMax = 80;
  if (text.size() <= kMax) return std::string(text);
  return std::string(text.substr(0, kMax)) + "...";
}

// Callers write the mended value to the store themselves; this only logs the text before and
// after, both clipped.
void LogMended(std::string_view key, std::string_view was, std::string_view now) {
  platform::LogWarning("saved value " + std::string(key) + " was damaged (\"" + Clip(was) + "\"); mended to \"" +
                       Clip(now) + "\"");
}

// Floats take the shortest-form path, because std::to_string would print six fixed decimals and
// lose small values: 0.0000001f would become "0.000000".
template <class T>
std::string FormatNumber(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    return PrefsEx::FormatFloat(value);
  } else {
    return std::to_string(value);
  }
}

// Puts separators only between elements, so Split returns the same number of pieces: {1, 2, 3}
// gives "1,2,3". Strings are copied as they are.
template <class T>
std::string Join(std::span<const T> values, char separator) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += separator;
    if constexpr (std::is_same_v<T, std::string>) {
      out += values[i];
    } else {
      out += FormatNumber(values[i]);
    }
  }
  return out;
}

// Accepts text only if the whole of it is one number that fits T. For int32_t, "12" gives 12,
// while "12a", " 12" and "2147483648" give nullopt.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  // from_chars does not accept a leading plus sign, so one is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  T value{};
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) {
    r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  } else {
    r = std::from_chars(text.data(), text.data() + text.size(), value);
  }
  // The end pointer check rejects trailing characters, since from_chars by itself succeeds on
  // "12a" and stops at the "a".
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

template <class T>
void WriteNumberArray(std::string_view key, std::span<const T> values) {
  // An empty list is refused and the old value stays in the store. Its text would be empty, which
  // Split reads back as one empty piece, not as no elements.
  if (values.empty()) {
    platform::LogError(kNotAnArray);
    return;
  }
  PrefsStore::SetString(key, Join(values, ','));
}

// Pieces that are not numbers read as 0; the mended list is written back.
template <class T>
std::vector<T> ReadNumberArray(std::string_view key) {
  // A missing key gives an empty list and creates nothing in the store.
  if (!PrefsStore::HasKey(key)) return {};
  const std::string text = PrefsStore::GetString(key);
  std::vector<T> out;
  bool mended = false;
  // The pieces are views into text, which must therefore outlive the loop. The stored "5,x,7"
  // becomes {5, 0, 7} and is written back as "5,0,7"; the bad piece keeps its place so later
  // indices do not shift.
  for (std::string_view piece : PrefsEx::Split(text, ',')) {
    std::optional<T> v = ParseNumber<T>(piece);
    mended |= !v.has_value();
    out.push_back(v.value_or(T{}));
  }
  if (mended) {
    std::string fixed = Join(std::span<const T>(out), ',');
    PrefsStore::SetString(key, fixed);
    LogMended(key, text, fixed);
  }
  return out;
}

// Replaces one element inside the stored text. The other pieces are copied as they stand, without
// being parsed, so damage in them is left for the next full read to mend. A missing key is ignored
// without a log line.
template <class T>
void ExchangeNumber(std::string_view key, int index, T value) {
  if (!PrefsStore::HasKey(key)) return;
  const std::string text = PrefsStore::GetString(key);
  std::vector<std::string_view> pieces = PrefsEx::Split(text, ',');
  // Writing past the end does not extend the list. With "4,5,6", index 1 and value 9 give "4,9,6",
  // while index 3 only logs an error.
  if (index < 0 || static_cast<size_t>(index) >= pieces.size()) {
    platform::LogError("Exchange of " + std::string(key) + ": index " + std::to_string(index) +
                       " is outside its " + std::to_string(pieces.size()) + " elements; nothing changed");
    return;
  }
  std::string out;
  const std::string replacement = std::to_string(value);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i) out += ',';
    out += (static_cast<int>(i) == index) ? std::string_view(replacement) : pieces[i];
  }
  PrefsStore::SetString(key, out);
}

}  // namespace

// ---- PrefsDictionary ----

int32_t& PrefsDictionary::operator[](std::string_view key) {
  // Reading through this operator also inserts: an unknown name is appended with value 0. Use Find
  // to look without adding.
  if (int32_t* found = Find(key)) return *found;
  entries_.emplace_back(std::string(key), 0);
  return entries_.back().second;
}

const int32_t* PrefsDictionary::Find(std::string_view key) const {
  for (const Entry& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

// Returns a pointer to the stored value, so writing through it changes the entry; null means the
// name is absent. The search is linear, in entry order.
int32_t* PrefsDictionary::Find(std::string_view key) {
  for (Entry& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

// Erases the first match only, which is enough because operator[] adds a name only after Find has
// failed. The order of the other entries is kept.
bool PrefsDictionary::Remove(std::string_view key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == key) {
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

// ---- scalars ----

void PrefsEx::SetBool(std::string_view key, bool value) { PrefsStore::SetInt(key, value ? 1 : 0); }

// Only a stored 1 is true; any other number, such as 2 or -1, reads as false.
bool PrefsEx::GetBool(std::string_view key) { return PrefsStore::GetInt(key) == 1; }

// Kept as decimal text, because the store's integer setter is used here only for small flags and a
// 64-bit value needs its full range.
void PrefsEx::SetLong(std::string_view key, int64_t value) { PrefsStore::SetString(key, std::to_string(value)); }

int64_t PrefsEx::GetLong(std::string_view key) {
  // A missing key reads as 0 and stays missing, whereas damaged text is replaced by "0" in the
  // store below.
  if (!PrefsStore::HasKey(key)) {
    platform::Log("KEYが存在しません");
    return 0;
  }
  const std::string text = PrefsStore::GetString(key);
  if (std::optional<int64_t> v = ParseLong(text)) return *v;
  PrefsStore::SetString(key, "0");
  LogMended(key, text, "0");
  return 0;
}

// ---- number arrays ----

void PrefsEx::SetFloatArray(std::string_view key, std::span<const float> values) { WriteNumberArray(key, values); }
std::vector<float> PrefsEx::GetFloatArray(std::string_view key) { return ReadNumberArray<float>(key); }

void PrefsEx::SetVector3(std::string_view key, const glm::vec3& value) {
  const float xyz[3] = {value.x, value.y, value.z};
  SetFloatArray(key, xyz);
}

glm::vec3 PrefsEx::GetVector3(std::string_view key) {
  std::vector<float> v = GetFloatArray(key);
  // Pads a short list with zeros and cuts a long one, so the three reads below are in range: a
  // stored "1,2" gives (1, 2, 0).
  v.resize(3, 0.0f);
  return {v[0], v[1], v[2]};
}

void PrefsEx::SetIntArray(std::string_view key, std::span<const int32_t> values) { WriteNumberArray(key, values); }
std::vector<int32_t> PrefsEx::GetIntArray(std::string_view key) { return ReadNumberArray<int32_t>(key); }
void PrefsEx::ExchangeIntArray(std::string_view key, int index, int32_t value) { ExchangeNumber(key, index, value); }

void PrefsEx::SetLongArray(std::string_view key, std::span<const int64_t> values) { WriteNumberArray(key, values); }
std::vector<int64_t> PrefsEx::GetLongArray(std::string_view key) { return ReadNumberArray<int64_t>(key); }
void PrefsEx::ExchangeLongArray(std::string_view key, int index, int64_t value) { ExchangeNumber(key, index, value); }

// ---- strings and dictionaries ----

void PrefsEx::SetStringArray(std::string_view key, std::span<const std::string> values) {
  if (values.empty()) {
    platform::LogError(kNotAnArray);
    return;
  }
  PrefsStore::SetString(key, Join(values, '|'));
}

std::optional<std::vector<std::string>> PrefsEx::GetStringArray(std::string_view key) {
  // Lets callers tell a key that was never saved from saved text. Existing text gives at least one
  // element, since Split returns one piece even for an empty string.
  if (!PrefsStore::HasKey(key)) return std::nullopt;
  const std::string text = PrefsStore::GetString(key);
  std::vector<std::string> out;
  for (std::string_view piece : Split(text, '|')) out.emplace_back(piece);
  return out;
}

void PrefsEx::SetDictionary(std::string_view key, const PrefsDictionary& dictionary) {
  // An empty dictionary leaves the previous text in place, so saving one does not clear the key.
  if (dictionary.empty()) {
    platform::LogError("まだデータに値がありません");
    return;
  }
  std::string text;
  for (const auto& [name, value] : dictionary) {
    // The separator comes before each entry, the first included: {a: 1, b: 2} is written as
    // "|a:1|b:2". GetDictionary relies on this when it skips the first piece.
    text += '|';
    text += name;
    text += ':';
    text += std::to_string(value);
  }
  PrefsStore::SetString(key, text);
}

std::optional<PrefsDictionary> PrefsEx::GetDictionary(std::string_view key) {
  if (!PrefsStore::HasKey(key)) {
    platform::LogError("指定されたキーのデータはありません");
    return std::nullopt;
  }
  const std::string text = PrefsStore::GetString(key);
  std::vector<std::string_view> pieces = Split(text, '|');
  PrefsDictionary out;
  bool mended = false;
  // Starts at 1 because the text begins with "|", which makes piece 0 the empty text before it.
  for (size_t i = 1; i < pieces.size(); ++i) {
    std::string_view piece = pieces[i];
    if (piece.empty()) {  // no writer makes an entry without a name
      mended = true;
      continue;
    }
    size_t colon = piece.find(':');
    // Without a colon, find gives npos and substr takes the whole piece, so the name survives with
    // value 0: "|a:1|b|c:x" is mended to "|a:1|b:0|c:0".
    std::string_view name = piece.substr(0, colon);
    std::optional<int32_t> value;
    // A second ":" would have been a third field; such an entry is damaged.
    if (colon != std::string_view::npos && piece.find(':', colon + 1) == std::string_view::npos)
      value = ParseInt(piece.substr(colon + 1));
    mended |= !value.has_value();
    // A name that occurs twice keeps its first position and takes the last value.
    out[name] = value.value_or(0);
  }
  if (mended) {
    std::string fixed;
    for (const auto& [name, value] : out) fixed += "|" + name + ":" + std::to_string(value);
    PrefsStore::SetString(key, fixed);
    LogMended(key, text, fixed);
  }
  return out;
}

// ---- room arrangement ----

int PrefsEx::RoundYaw(float degrees) {
  // NaN and infinity have no angle and would make the conversion to int below undefined.
  if (!std::isfinite(degrees)) return 0;
  // fmod keeps the sign of its input, so negative angles are shifted up by a full turn: -90
  // becomes 270.
  double d = std::fmod(static_cast<double>(degrees), 360.0);
  if (d < 0) d += 360.0;
  double floor = std::floor(d);
  double fraction = d - floor;
  auto whole = static_cast<int>(floor);
  // Rounds to the nearest whole degree, with halves going to the even neighbour: 90.5 gives 90 and
  // 91.5 gives 92. The result can be 360, for example from 359.7.
  if (fraction > 0.5 || (fraction == 0.5 && (whole % 2) != 0)) ++whole;
  return whole;
}

// to_chars without a precision writes the shortest text that parses back to the same float,
// independent of locale: 0.1f gives "0.1".
std::string PrefsEx::FormatFloat(float value) {
  char buffer[64];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

std::string PrefsEx::FormatOneDecimal(float value) {
  char buffer[64];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  if (r.ec != std::errc()) return "0.0";  // only a huge value overflows the buffer
  return std::string(buffer, r.ptr);
}

// Field order must match ParseInteriorArray. A "Desk" in category "table" with yaw 90.2 at (1.5,
// 0, -2) becomes "table,Desk,90,1.5,0.0,-2.0". Saving therefore rounds the yaw to whole degrees
// and the position to tenths.
std::string PrefsEx::FormatInteriorSlot(const InteriorSlot& slot) {
  return slot.category + "," + slot.assetName + "," + std::to_string(RoundYaw(slot.yaw)) + "," +
         FormatOneDecimal(slot.position.x) + "," + FormatOneDecimal(slot.position.y) + "," +
         FormatOneDecimal(slot.position.z);
}

void PrefsEx::SetInteriorArray(std::string_view key, std::span<const std::optional<InteriorSlot>> slots) {
  if (slots.empty()) {
    platform::LogError(kNotAnArray);
    return;
  }
  std::string text;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (i) text += '|';
    // An empty slot adds no text but keeps its separator, so a slot's position in the text is its
    // index: a filled, an empty and a filled slot give "...||...".
    if (slots[i]) text += FormatInteriorSlot(*slots[i]);
  }
  PrefsStore::SetString(key, text);
}

void PrefsEx::SetInteriorArray(std::string_view key, std::span<const platform::ObjectHandle> slots,
                               const std::function<std::string(const platform::GameObject&)>& categoryOf) {
  InteriorArray values(slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    platform::GameObject* piece = slots[i].Get();
    // A piece already marked for destruction is saved as an empty slot, like a handle that no
    // longer resolves.
    if (!piece || piece->destroyPending()) continue;
    InteriorSlot slot;
    // Without a category function the field is left empty, which ParseInteriorArray accepts; an
    // empty asset name it does not.
    slot.category = categoryOf ? categoryOf(*piece) : std::string();
    slot.assetName = piece->name();
    slot.yaw = piece->transform().eulerAngles().y;
    slot.position = piece->transform().position();
    values[i] = std::move(slot);
  }
  SetInteriorArray(key, values);
}

// Gives one slot per piece, whatever its condition, so indices match the saved room. A piece with
// the wrong field count or no asset name becomes an empty slot, while a bad number costs only that
// number, read as 0. Nothing is written back to the store.
InteriorArray PrefsEx::ParseInteriorArray(std::string_view text, std::vector<std::string>* problems) {
  InteriorArray out;
  for (std::string_view piece : Split(text, '|')) {
    if (piece.empty()) {
      out.emplace_back();
      continue;
    }
    std::vector<std::string_view> f = Split(piece, ',');
    if (f.size() != 6 || f[1].empty()) {
      // out.size() is the zero-based index of the slot about to be added, so it must be read
      // before the emplace_back.
      if (problems) problems->push_back("slot " + std::to_string(out.size()) + " \"" + Clip(piece) + "\" left empty");
      out.emplace_back();
      continue;
    }
    InteriorSlot slot;
    slot.category = std::string(f[0]);
    slot.assetName = std::string(f[1]);
    float numbers[4] = {0, 0, 0, 0};
    // Reads fields 2 to 5 by index: yaw, then x, y and z. Problem lines count fields from 1, so a
    // bad yaw is reported as field 3.
    for (int n = 0; n < 4; ++n) {
      std::optional<float> v = ParseFloat(f[2 + n]);
      if (!v && problems) problems->push_back("slot " + std::to_string(out.size()) + " field " +
                                              std::to_string(3 + n) + " \"" + Clip(f[2 + n]) + "\" read as 0");
      numbers[n] = v.value_or(0.0f);
    }
    slot.yaw = numbers[0];
    slot.position = {numbers[1], numbers[2], numbers[3]};
    out.push_back(std::move(slot));
  }
  return out;
}

// ---- element forms ----

std::optional<int32_t> PrefsEx::ParseInt(std::string_view text) { return ParseNumber<int32_t>(text); }
std::optional<int64_t> PrefsEx::ParseLong(std::string_view text) { return ParseNumber<int64_t>(text); }
std::optional<float> PrefsEx::ParseFloat(std::string_view text) { return ParseNumber<float>(text); }

// Returns one piece more than there are separators and keeps the empty ones: "a,,b" gives "a", ""
// and "b", and an empty text gives one empty piece. The views point into the caller's text and are
// valid only as long as it is.
std::vector<std::string_view> PrefsEx::Split(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace nimlet
