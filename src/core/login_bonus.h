// The daily login bonus rules: the 30-day reward calendar, day labels, the numbering of
// the calendar strip, and the grant itself.
//
// Contract:
// - "LOGIN_DAYS" counts grants (not calendar days); the bonus being granted is number
//   LOGIN_DAYS + 1 and sits on day (LOGIN_DAYS mod 30) + 1 of the repeating calendar.
//   A negative stored count (damage) counts as 0.
// - GrantLoginBonus pays at most once per day stamp: only when DataManager.LoginTime is
//   a stamp (> 0) later than the stored "TIME_LOGIN_BONUS".
// - Strip geometry is in canvas units. Main thread only (the grant writes the store).
#pragma once

#include <string>

#include "core/localization.h"

namespace nimlet {

class DataManager;

enum class LoginRewardPicture { Coin, CoinBox, Drink };

struct LoginReward {
  int coins = 0;
  int drinks = 0;  // super energy drinks, item slot 0
  LoginRewardPicture picture = LoginRewardPicture::Coin;
  TextQuad cardText;     // value text of the calendar card
  int cardFontSize = 0;  // 0: the card's own size
  TextQuad name;         // the reward panel's name of the reward
};

inline constexpr int kLoginCycleDays = 30;
// The drink's slot in DataManager.itemValue.
inline constexpr int kSuperEnergyDrinkSlot = 0;

// Reward of calendar day rank (1 .. 30; other values wrap into the cycle).
LoginReward LoginRewardOfDay(int rank);
// "n日目" / "Day n" / "第n日" / "第n日".
TextQuad LoginDayLabel(int n);

int LoginToday(int loginDays);
int LoginTodayRank(int loginDays);
// Day number shown on calendar card i (1 .. 30) while bonus `today` is granted.
int LoginCardNumber(int i, int today);

// The strip of n cards of width w and gap g: its width, the x that centres today's
// card, and the clamp that keeps it from scrolling past its ends.
float LoginStripWidth(int n, float w, float g);
float LoginStripStartX(int n, float w, float g, int loginDays);
float ClampLoginStripX(float x, int n, float w, float g);
// The strip's x kept so it fills a viewport viewWidth wide, less margin on each side:
// near either end of the strip the first or last cards sit at the edge instead of
// leaving half the view empty. A strip narrower than the view stays centred.
float KeepLoginStripInView(float x, int n, float w, float g, float viewWidth, float margin);

// The Japanese greeting of bonus number today, and the other languages' lines.
TextQuad LoginGreeting(int today);

// Story rows the login talk continues from.
inline constexpr int kLoginTalkRow = 199;
inline int LoginRemarkRow(int todayRank) { return 3 * todayRank + 198; }

// Pays today's bonus by the stored "LOGIN_DAYS" and records it: "TIME_LOGIN_BONUS" =
// LoginTime, "LOGIN_DAYS" + 1, isLoginBonus cleared. Returns the reward paid, or
// nothing (with a log line) when no bonus is due for this day stamp.
bool GrantLoginBonus(DataManager& data, LoginReward* paid = nullptr);

}  // namespace nimlet
