// Codecs that keep the game's richer values (booleans, 64-bit numbers, arrays, owned-goods
// dictionaries, vectors, the room arrangement) as single values of platform::PrefsStore.
//
// Contract:
// - The text forms are the saved-game file format and never change: "," between numbers,
//   "|" between strings, "|key:value" per dictionary entry, "|" between arrangement slots
//   and "," between the six fields of a slot. Nothing is escaped or trimmed; splitting
//   keeps empty pieces. Numbers are plain decimal with "." as the decimal point, whatever
//   the process locale.
// - Writers of an empty array or dictionary log an error and leave the stored value alone.
// - Readers never fail on damaged text: a piece that is not a number reads as 0, the
//   mended text is written back to the store, and one warning line names the key.
// - None of these calls flushes the store. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/handle.h"

namespace platform {
class GameObject;
}

namespace nimlet {

// String-to-int dictionary that keeps its entries in the order they were first added, so
// the stored text (and the drawers built from it) keep the order goods were bought in.
class PrefsDictionary {
 public:
  using Entry = std::pair<std::string, int32_t>;

  // The value of key; a missing key is added at the end with 0.
  int32_t& operator[](std::string_view key);
  const int32_t* Find(std::string_view key) const;
  int32_t* Find(std::string_view key);
  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
  // False when the key was not there.
  bool Remove(std::string_view key);
  void clear() { entries_.clear(); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  bool operator==(const PrefsDictionary& other) const = default;

 private:
  std::vector<Entry> entries_;
};

// One occupied slot of the room arrangement.
struct InteriorSlot {
  std::string category;   // shop category: "table", "chair", "bed", "other"
  std::string assetName;  // also the piece's object name
  float yaw = 0;          // world rotation about the vertical axis, degrees
  glm::vec3 position{0};  // world position
};

// Empty optional = empty slot.
using InteriorArray = std::vector<std::optional<InteriorSlot>>;

class PrefsEx {
 public:
  static void SetBool(std::string_view key, bool value);
  // True only for a stored integer 1.
  static bool GetBool(std::string_view key);

  static void SetLong(std::string_view key, int64_t value);
  // Missing key: debug log "KEYが存在しません" and 0.
  static int64_t GetLong(std::string_view key);

  static void SetFloatArray(std::string_view key, std::span<const float> values);
  // Missing key: empty array.
  static std::vector<float> GetFloatArray(std::string_view key);

  static void SetVector3(std::string_view key, const glm::vec3& value);
  // Missing components (a missing key or fewer than three elements) read as 0.
  static glm::vec3 GetVector3(std::string_view key);

  static void SetIntArray(std::string_view key, std::span<const int32_t> values);
  static std::vector<int32_t> GetIntArray(std::string_view key);
  // Replaces one element of a stored array. A missing key stays missing; an index outside
  // the stored list changes nothing and logs an error.
  static void ExchangeIntArray(std::string_view key, int index, int32_t value);

  static void SetLongArray(std::string_view key, std::span<const int64_t> values);
  static std::vector<int64_t> GetLongArray(std::string_view key);
  static void ExchangeLongArray(std::string_view key, int index, int64_t value);

  static void SetStringArray(std::string_view key, std::span<const std::string> values);
  // Missing key: no array.
  static std::optional<std::vector<std::string>> GetStringArray(std::string_view key);

  // Empty dictionary: error log "まだデータに値がありません" and the stored text stays.
  static void SetDictionary(std::string_view key, const PrefsDictionary& dictionary);
  // Missing key: error log "指定されたキーのデータはありません" and no dictionary. The text
  // before the first "|" is ignored; a repeated key keeps its last value.
  static std::optional<PrefsDictionary> GetDictionary(std::string_view key);

  // One slot text per element, joined by "|"; an empty slot is empty text.
  static void SetInteriorArray(std::string_view key, std::span<const std::optional<InteriorSlot>> slots);
  // The same from the placed pieces themselves: yaw and position from each live object's
  // world transform, asset name from its object name, category from categoryOf. An empty
  // handle or a destroyed piece is an empty slot.
  static void SetInteriorArray(std::string_view key, std::span<const platform::ObjectHandle> slots,
                               const std::function<std::string(const platform::GameObject&)>& categoryOf);
  // Slots of a stored arrangement text, one per "|"-separated piece (the count is kept).
  // A slot whose text is not six fields, or names no asset, reads as empty; a number that
  // does not parse reads as 0. problems (when given) receives one line per mended slot.
  static InteriorArray ParseInteriorArray(std::string_view text, std::vector<std::string>* problems = nullptr);

  // ---- the element forms, shared with other readers of saved text ----
  static std::string FormatInteriorSlot(const InteriorSlot& slot);
  // Whole degrees, nearest, an exact half to the even neighbour; wrapped into 0..360.
  static int RoundYaw(float degrees);
  // Shortest text that reads back to the same float.
  static std::string FormatFloat(float value);
  // Fixed point with exactly one decimal ("1.5", "-0.0").
  static std::string FormatOneDecimal(float value);
  // Whole text as a number (an optional leading "+" or "-"), or nothing.
  static std::optional<int32_t> ParseInt(std::string_view text);
  static std::optional<int64_t> ParseLong(std::string_view text);
  static std::optional<float> ParseFloat(std::string_view text);
  static std::vector<std::string_view> Split(std::string_view text, char separator);
};

}  // namespace nimlet
