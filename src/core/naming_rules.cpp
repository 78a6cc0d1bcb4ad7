// The rules of naming: accepted names, proposals, the god's lines, the new generation.
#include "core/naming_rules.h"

#include <algorithm>

#include "core/analytics_hook.h"
#include "core/csv_manager.h"
#include "core/data_manager.h"
#include "core/game_clock.h"
#include "core/prefs_ex.h"
#include "platform/core/wall_clock.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

using platform::PrefsStore;

namespace {

constexpr const char* kFallbackEn[5] = {"John", "Michael", "Bob", "Alex", "Greg"};
constexpr const char* kFallbackJa[5] = {"ふぁも", "しゃしゃまる", "マーティン", "げんたろう", "イボンヌ"};

// Rows the naming talk goes on at.
constexpr int kRowAfterEmpty = 54, kRowAfterRefused = 57, kRowAfterAccepted = 59;
constexpr int kRowFirstGenerationNamed = 61, kRowLaterGenerationNamed = 83;

}  // namespace

int NamingRules::Utf16Units(std::string_view s) {
  int units = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    units += len == 4 ? 2 : 1;  // a character beyond the basic plane takes two units
    i += static_cast<size_t>(len);
  }
  return units;
}

NameCheck NamingRules::CheckName(std::string_view name) {
  if (name.empty()) return NameCheck::Empty;
  if (Utf16Units(name) > kMaxNameUnits) return NameCheck::TooLong;
  if (name.find_first_of("\"'|,") != std::string_view::npos) return NameCheck::BadSymbol;
  return NameCheck::Accepted;
}

NameReply NamingRules::ConfirmReply(NameCheck check, const std::string& n) {
  switch (check) {
    case NameCheck::Empty:
      return {{"文字が入力されていないようじゃ\n名前をつけてあげて欲しいのじゃ",
               "There is no name typed yet\nWhy don't you name him?", "似乎還沒有輸入名字\n請幫他取個名字吧",
               "似乎还没有输入名字\n请帮他取个名字吧"},
              kRowAfterEmpty, kRowAfterEmpty - 1};
    case NameCheck::TooLong:
      return {{"むぅ、すこし名前が長いのう……\n8文字以内にしてもらいたいのじゃ",
               "Mmm the name is too long......\nPlease name him within 8 characters ",
               "嗯，名字有點長……\n請在8個字以內", "嗯，名字有点长……\n请在8个字以内"},
              kRowAfterRefused, kRowAfterRefused - 1};
    case NameCheck::BadSymbol:
      return {{"使用できない記号が入っているようじゃ\n他の名前をお願いしますのじゃ",
               "Mmm the name is too bad......\nPlease name other characters", "似乎含有無法使用的符號\n請換個名字吧",
               "似乎含有无法使用的符号\n请换个名字吧"},
              kRowAfterRefused, kRowAfterRefused - 1};
    case NameCheck::Accepted:
      break;
  }
  return {{"「" + n + "」でいいんじゃな？", "Are you sure ”" + n + "” ?", "您是否確定「" + n + "」？",
           "您是否确定「" + n + "」？"},
          kRowAfterAccepted, kRowAfterAccepted - 1};
}

NameReply NamingRules::ProposalReply(const std::string& n) {
  return {{"そうじゃなぁ\n「" + n + "」はどうじゃろ？", "Let me see...\nHow about “" + n + "” ?",
           "讓我想想...\n「" + n + "」如何？", "让我想想...\n「" + n + "」如何？"},
          kRowAfterAccepted, kRowAfterAccepted - 1};
}

NameReply NamingRules::DecidedReply(const std::string& n, bool later) {
  const int row = later ? kRowLaterGenerationNamed : kRowFirstGenerationNamed;
  return {{"これからこの子は\n「" + n + "」なのじゃ！", "We'll call him “" + n + "” from now on!",
           "從現在開始我們會把他叫做\n「" + n + "」！", "从现在开始我们会把他叫做\n「" + n + "」！"},
          row, row - 1};
}

TextQuad NamingRules::AnotherGodNameText() {
  return {"神様にほかの名前を考えてもらう", "Elder gives the other names.", "請老人命名另外的名字", "请老人命名另外的名字"};
}

TextQuad NamingRules::AnotherOwnNameText() {
  return {"自分でほかの名前を考える", "I gives the other names.", "自己命名另外的名字", "自己命名另外的名字"};
}

TextQuad NamingRules::DecideText(const std::string& n) {
  return {"「" + n + "」に決定", "Decide his name “" + n + "”", "決定「" + n + "」", "决定「" + n + "」"};
}

std::string NamingRules::RandomName(const std::vector<std::string>& list, int draw, int fallbackDraw,
                                    const std::string& language) {
  std::string name;
  if (draw >= 0 && static_cast<size_t>(draw) < list.size()) name = CSVManager::FirstNameField(list[static_cast<size_t>(draw)]);
  if (!name.empty()) return name;
  const int i = std::clamp(fallbackDraw, 0, 4);
  return language == "EN" ? kFallbackEn[i] : kFallbackJa[i];
}

std::string NamingRules::BirthdayText(int year, int month, int day) {
  return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日";
}

void StartNewGeneration(DataManager& dm, const std::string& name) {
  // How long the last generation grew, for the event below.
  const int64_t nowLocal = platform::WallClock::LocalTicks();
  int64_t grownSeconds = 0;
  if (PrefsStore::HasKey(DataManager::TIME_GROW_START))
    if (std::optional<int64_t> start = PrefsEx::ParseLong(PrefsStore::GetString(DataManager::TIME_GROW_START)))
      grownSeconds = std::max<int64_t>(0, (nowLocal - *start) / platform::kTicksPerSecond);
  PrefsStore::SetString(DataManager::TIME_GROW_START, std::to_string(nowLocal));

  if (dm.myPoint >= 290) {
    dm.myPoint = dm.tempMyPoint = 290;
    PrefsStore::SetInt(DataManager::MY_POINT, dm.myPoint);
  }
  const int generation = PrefsStore::GetInt(DataManager::LATEST_NIMLET_GENERATION) + 1;
  dm.latestNimletGeneration = dm.nowNimletGeneration = generation;
  PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, generation);
  PrefsStore::SetInt(DataManager::NOW_NIMLET_GENERATION, generation);

  const platform::CivilTime today = platform::WallClock::Local();
  dm.myNimletNo = 0;
  dm.myNimletNickName = name;
  dm.myNimletBirthDay = NamingRules::BirthdayText(today.year, today.month, today.day);
  dm.myNimletAge = 0;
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
  PrefsStore::DeleteKey(DataManager::LAST_MEAL_TIME);
  PrefsStore::DeleteKey(DataManager::LAST_PETTING_TIME);

  SendAnalyticsEvent("Nimlet", name, "NimletName", 1);
  if (generation > 1)
    SendAnalyticsEvent("Nimlet", std::to_string(generation) + "th", "Generatoon", static_cast<int32_t>(grownSeconds));
}

}  // namespace nimlet
