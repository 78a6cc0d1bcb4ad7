// The rules of naming: accepted names, proposals, the god's lines, the new generation.
#include "core/naming_rules.h"

#include <algorithm>

#include "core/analytics_hook.h"
#include "core/csv_manager.h"
#include "core/data_manager.h"
#include "core/game_clock.h"
#include "core/prefs_ex.h"
#include "core/text_table.h"
#include "platform/core/wall_clock.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

using platform::PrefsStore;

namespace {

// Judges a typed name, builds the god's replies and drawn names, and resets the record for a
// newborn. CheckName's result goes into ConfirmReply, which pairs a text with the row the talk
// goes on at; DecidedReply does the same once a name stands. RandomName reads a list line through
// NameInLanguage and turns to these five texts when that yields nothing. StartNewGeneration does
// not check the name it is given, and it keeps DataManager's fields and the stored keys in step.
constexpr const char* kFallbackNames[5] = {TextId("NAME_FALLBACK_1"), TextId("NAME_FALLBACK_2"),
                                           TextId("NAME_FALLBACK_3"), TextId("NAME_FALLBACK_4"),
                                           TextId("NAME_FALLBACK_5")};

// The field of a name-list line a language shows: the name as written for English, its
// reading for Japanese, the Chinese name for Chinese; the written name when that is empty.
std::string NameInLanguage(std::string_view line, const std::string& language) {
  // Splitting keeps empty pieces, so "A,,C" still has "C" at index 2. Even an empty line gives one
  // empty field, which makes fields[0] below valid for whatever line comes in.
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // An empty written name voids the whole line, even if the other fields are filled; RandomName
  // takes the empty result as its cue for a fallback.
  if (fields[0].empty()) return {};
  // A short line is no error: "A,B" asked for in "CN" wants index 2 of two fields, so the written
  // name "A" is returned.
  const size_t wanted = language == "JP" ? 1 : language == "TW" || language == "CN" ? 2 : 0;
  if (wanted < fields.size() && !fields[wanted].empty()) return std::string(fields[wanted]);
  return std::string(fields[0]);
}

// Rows the naming talk goes on at.
constexpr int kRowAfterEmpty = 54, kRowAfterRefused = 57, kRowAfterAccepted = 59;
constexpr int kRowFirstGenerationNamed = 61, kRowLaterGenerationNamed = 83;

}  // namespace

int NamingRules::Utf16Units(std::string_view s) {
  int units = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte alone gives the length. A byte that cannot start a character counts as one
    // byte and one unit, so the loop moves on even through malformed text.
    const int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    units += len == 4 ? 2 : 1;  // a character beyond the basic plane takes two units
    i += static_cast<size_t>(len);
  }
  return units;
}

NameCheck NamingRules::CheckName(std::string_view name) {
  if (name.empty()) return NameCheck::Empty;
  // Units, not bytes, are counted: eight kana take 24 bytes and pass, while five emoji of four
  // bytes each make 10 units and are refused. Length is tested before symbols, so a long name with
  // a comma gets the TooLong line.
  if (Utf16Units(name) > kMaxNameUnits) return NameCheck::TooLong;
  // A byte search is enough for UTF-8, because the bytes of multi-byte characters are all 0x80 or
  // above and cannot match these ASCII symbols.
  if (name.find_first_of("\"'|,") != std::string_view::npos) return NameCheck::BadSymbol;
  return NameCheck::Accepted;
}

NameReply NamingRules::ConfirmReply(NameCheck check, const std::string& n) {
  // Each reply's continuation is its row minus one, such as 54 and 53 for an empty name. Both
  // kinds of refusal share row 57; Accepted leaves the switch for the question that carries the
  // name.
  switch (check) {
    case NameCheck::Empty:
      return {TextAll("NAMING_EMPTY"),
              kRowAfterEmpty, kRowAfterEmpty - 1};
    case NameCheck::TooLong:
      return {TextAll("NAMING_TOO_LONG"),
              kRowAfterRefused, kRowAfterRefused - 1};
    case NameCheck::BadSymbol:
      return {TextAll("NAMING_BAD_SYMBOL"),
              kRowAfterRefused, kRowAfterRefused - 1};
    case NameCheck::Accepted:
      break;
  }
  return {TextAll("NAMING_CONFIRM", {{"name", n}}),
          kRowAfterAccepted, kRowAfterAccepted - 1};
}

// Shares row 59 with an accepted typed name, so both ways of getting a name join the same talk
// from there.
NameReply NamingRules::ProposalReply(const std::string& n) {
  return {TextAll("NAMING_PROPOSAL", {{"name", n}}),
          kRowAfterAccepted, kRowAfterAccepted - 1};
}

NameReply NamingRules::DecidedReply(const std::string& n, bool later) {
  const int row = later ? kRowLaterGenerationNamed : kRowFirstGenerationNamed;
  return {TextAll("NAMING_DECIDED", {{"name", n}}),
          row, row - 1};
}

TextQuad NamingRules::AnotherGodNameText() {
  return TextAll("NAMING_GOD_AGAIN");
}

TextQuad NamingRules::AnotherOwnNameText() {
  return TextAll("NAMING_SELF_AGAIN");
}

TextQuad NamingRules::DecideText(const std::string& n) {
  return TextAll("NAMING_DECIDE", {{"name", n}});
}

std::string NamingRules::RandomName(const std::vector<std::string>& list, int draw, int fallbackDraw,
                                    const std::string& language) {
  std::string name;
  // A draw outside the list is allowed and simply leaves the name empty, which leads to the
  // fallback.
  if (draw >= 0 && static_cast<size_t>(draw) < list.size()) name = NameInLanguage(list[static_cast<size_t>(draw)], language);
  if (!name.empty()) return name;
  // The clamp keeps the index inside the five texts: a fallbackDraw of 7 takes the last one, -1
  // the first.
  return TextIn(language, kFallbackNames[std::clamp(fallbackDraw, 0, 4)]);
}

std::string NamingRules::BirthdayText(int year, int month, int day) {
  return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日";
}

void StartNewGeneration(DataManager& dm, const std::string& name) {
  // How long the last generation grew, for the event below.
  const int64_t nowLocal = platform::WallClock::LocalTicks();
  // Stays 0 when no start is stored or its text is not a number; a clock set back is also held at
  // 0 instead of giving a negative length.
  int64_t grownSeconds = 0;
  if (PrefsStore::HasKey(DataManager::TIME_GROW_START))
    if (std::optional<int64_t> start = PrefsEx::ParseLong(PrefsStore::GetString(DataManager::TIME_GROW_START)))
      grownSeconds = std::max<int64_t>(0, (nowLocal - *start) / platform::kTicksPerSecond);
  // Must come after the read above, since it replaces the old start with the newborn's.
  PrefsStore::SetString(DataManager::TIME_GROW_START, std::to_string(nowLocal));

  // Points carry over to the next generation only up to 290: 350 becomes 290, while 120 stays and
  // nothing is stored.
  if (dm.myPoint >= 290) {
    dm.myPoint = dm.tempMyPoint = 290;
    PrefsStore::SetInt(DataManager::MY_POINT, dm.myPoint);
  }
  // Counts on from the stored number, not from dm's field. The latest and the current generation
  // are then the same, so a stored 3 makes both 4.
  const int generation = PrefsStore::GetInt(DataManager::LATEST_NIMLET_GENERATION) + 1;
  dm.latestNimletGeneration = dm.nowNimletGeneration = generation;
  PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, generation);
  PrefsStore::SetInt(DataManager::NOW_NIMLET_GENERATION, generation);

  const platform::CivilTime today = platform::WallClock::Local();
  dm.myNimletNo = 0;
  dm.myNimletNickName = name;
  dm.myNimletBirthDay = NamingRules::BirthdayText(today.year, today.month, today.day);
  dm.myNimletAge = 0;
  // SizeText shows this scale as 3.0.
  dm.myNimletScale = 0.5f;
  dm.mySnackPt = dm.myVegetablePt = dm.mySweetsPt = 0;
  dm.myLovePt = 50;
  dm.sleepPoint = 100;
  PrefsStore::SetInt(DataManager::MY_NIMLET_NO, 0);
  PrefsStore::SetString(DataManager::MY_NIMLET_NICKNAME, name);
  PrefsStore::SetString(DataManager::MY_NIMLET_BIRTHDAY, dm.myNimletBirthDay);
  PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, 0);
  PrefsStore::SetFloat(DataManager::MY_NIMLET_SCALE, 0.5f);
  PrefsStore::SetInt(DataManager::MY_SNACK_PT, 0);
  PrefsStore::SetInt(DataManager::MY_VEGETABLE_PT, 0);
  PrefsStore::SetInt(DataManager::MY_SWEETS_PT, 0);
  PrefsStore::SetFloat(DataManager::MY_LOVE_PT, 50);
  PrefsStore::SetInt(DataManager::SLEEP_POINT, 100);
  dm.SaveSleepData(false);
  dm.UpdateNimletName();
  dm.isSleeping = false;
  PrefsStore::SetInt(DataManager::IS_SLEEP, 0);
  // Deleted, not set to a new time, so the newborn does not inherit the last meal and petting of
  // the nimlet before it.
  PrefsStore::DeleteKey(DataManager::LAST_MEAL_TIME);
  PrefsStore::DeleteKey(DataManager::LAST_PETTING_TIME);

  SendAnalyticsEvent("Nimlet", name, "NimletName", 1);
  // The first generation has no predecessor whose growth could be reported, so this event starts
  // with the second.
  if (generation > 1)
    SendAnalyticsEvent("Nimlet", std::to_string(generation) + "th", "Generatoon", static_cast<int32_t>(grownSeconds));
}

}  // namespace nimlet
