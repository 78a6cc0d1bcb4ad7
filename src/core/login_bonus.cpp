// The login bonus calendar and its grant.
#include "core/login_bonus.h"

#include <algorithm>

#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "core/text_table.h"
#include "platform/core/log.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

namespace {

// Works out the rewards of a repeating 30-day calendar, the placing of its card strip, and the
// payout. GrantLoginBonus compares day stamps, turns the stored grant count into a calendar day,
// has LoginRewardOfDay build the reward through Coins or Drink, adds it to the player's data and
// then stores the new stamp and count.
LoginReward Coins(int coins, LoginRewardPicture picture) {
  std::string n = std::to_string(coins);
  LoginReward r;
  r.coins = coins;
  r.picture = picture;
  r.cardText = {"+" + n, "+" + n, "+" + n, "+" + n};
  r.name = TextAll("LOGIN_COINS", {{"coins", coins}});
  return r;
}

LoginReward Drink() {
  LoginReward r;
  r.drinks = 1;
  r.picture = LoginRewardPicture::Drink;
  r.cardText = TextAll("LOGIN_DRINK_CARD");
  r.cardFontSize = 28;
  r.name = TextAll("ITEM_DRINK_EX");
  return r;
}

int StoredLoginDays() { return std::max(0, platform::PrefsStore::GetInt("LOGIN_DAYS")); }

}  // namespace

LoginReward LoginRewardOfDay(int rank) {
  // C++ % keeps the sign of its left side, so a cycle is added before the second %. Rank 31 gives
  // day 1; rank 0 gives -1 + 30 = 29, then day 30.
  int day = ((rank - 1) % kLoginCycleDays + kLoginCycleDays) % kLoginCycleDays + 1;
  switch (day) {
    case 5: return Coins(500, LoginRewardPicture::CoinBox);
    case 10: return Coins(1000, LoginRewardPicture::CoinBox);
    case 15:
    case 25: return Drink();
    case 20: return Coins(2000, LoginRewardPicture::CoinBox);
    case 30: return Coins(3000, LoginRewardPicture::CoinBox);
    default: return Coins(100, LoginRewardPicture::Coin);
  }
}

TextQuad LoginDayLabel(int n) {
  return TextAll("LOGIN_DAY", {{"day", n}});
}

int LoginToday(int loginDays) { return std::max(0, loginDays) + 1; }
int LoginTodayRank(int loginDays) { return std::max(0, loginDays) % kLoginCycleDays + 1; }
// The - 1 keeps bonus 30 in the first cycle: today 30 adds 0, today 31 adds 30, so card 1 then
// shows 31.
int LoginCardNumber(int i, int today) { return i + kLoginCycleDays * ((today - 1) / kLoginCycleDays); }

float LoginStripWidth(int n, float w, float g) { return n * w + (n - 1) * g; }

// With 30 cards, w 100 and g 10 the strip is 3290 wide and half is 1595; after 2 grants x is 1595
// - 220 = 1375.
float LoginStripStartX(int n, float w, float g, int loginDays) {
  // Whole-number halves, as the layout has always placed the strip.
  int half = static_cast<int>(LoginStripWidth(n, w, g) - w) / 2;
  return static_cast<float>(half) - static_cast<float>(std::max(0, loginDays) % kLoginCycleDays) * (w + g);
}

float ClampLoginStripX(float x, int n, float w, float g) {
  float limit = (LoginStripWidth(n, w, g) - w) / 2;
  return std::clamp(x, -limit, limit);
}

float KeepLoginStripInView(float x, int n, float w, float g, float viewWidth, float margin) {
  // The floor of 0 pins a strip narrower than the view at x 0 and keeps the clamp's lower bound
  // from passing its upper one.
  const float limit = std::max(0.0f, (LoginStripWidth(n, w, g) - (viewWidth - 2 * margin)) / 2);
  return std::clamp(x, -limit, limit);
}

TextQuad LoginGreeting(int today) {
  return TextAll(today > 1 ? "LOGIN_GREETING" : "LOGIN_GREETING_FIRST", {{"day", today}});
}

bool GrantLoginBonus(DataManager& data, LoginReward* paid) {
  int stamp = data.LoginTime;
  int last = platform::PrefsStore::GetInt(DataManager::TIME_LOGIN_BONUS);
  // An equal stamp is refused too, so a second call on the same day pays nothing, and neither does
  // a stamp earlier than the last grant.
  if (stamp <= 0 || stamp <= last) {
    platform::Log("ログインボーナスはもう受け取り済みです (day stamp " + std::to_string(stamp) + ", last grant " +
                  std::to_string(last) + ")");
    data.isLoginBonus = false;
    return false;
  }
  int days = StoredLoginDays();
  LoginReward reward = LoginRewardOfDay(days % kLoginCycleDays + 1);
  if (reward.coins > 0) data.AddCoin(reward.coins);
  if (reward.drinks > 0) {
    // Slots are added before the write so that a short array is not indexed past its end; existing
    // stock is kept.
    if (data.itemValue.size() < static_cast<size_t>(DataManager::kItemSlots))
      data.itemValue.resize(DataManager::kItemSlots, 0);
    data.itemValue[kSuperEnergyDrinkSlot] += reward.drinks;
    PrefsEx::SetIntArray(DataManager::ARRAY_ITEM_VALUE, data.itemValue);
  }
  platform::PrefsStore::SetInt(DataManager::TIME_LOGIN_BONUS, stamp);
  platform::PrefsStore::SetInt(DataManager::LOGIN_DAYS, days + 1);
  data.isLoginBonus = false;
  if (paid) *paid = reward;
  return true;
}

}  // namespace nimlet
