// The daily login bonus: the reward calendar over whole cycles, the strip numbering and
// centring, the once-per-day-stamp rule, and the login scene played through.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "common/game_fixture.h"
#include "common/story_commands_check.h"
#include "core/data_manager.h"
#include "core/login_bonus.h"
#include "core/master_data.h"
#include "core/prefs_ex.h"
#include "scenes/login/login_script.h"
#include "story/text_manager.h"

namespace {

using nimlet::DataManager;
using nimlet::LoginScript;
using nimlet::TextManager;

// Tests the daily login bonus in two layers. The reward, label and strip functions are called
// directly and compared with a pay table written out here, and then the login scene is played by
// tapping through a small story table built by the test. The scene tests write the save first,
// load the scene, and then hand it the story table and a new day stamp, so that a bonus is due.
// Coins and drinks are compared as differences around the grant, and the stored save is checked
// beside the live data.
class LoginTest : public shelltest::ShellTest {
 protected:
  // Rule tests load no scene and so have no manager yet; one is created on first use. In the scene
  // tests an existing manager is used instead of a second one.
  DataManager& Data() {
    if (!DataManager::InstanceIfAny()) platform::GameObject::Create("DataManager").AddComponent<DataManager>();
    return *DataManager::Instance();
  }
  static int Stored(const char* key) { return platform::PrefsStore::GetInt(key); }
};

// Expected pay of the bonus granted with LOGIN_DAYS = d before it.
struct Pay {
  int coins;
  int drinks;
};
// Takes the number of days already logged in, so each case is one less than the day it pays for: 4
// is day 5, 29 is day 30. The cycle repeats, so 34 gives 4 again and pays 500.
Pay Expected(int d) {
  switch (d % 30) {
    case 4: return {500, 0};
    case 9: return {1000, 0};
    case 14:
    case 24: return {0, 1};
    case 19: return {2000, 0};
    case 29: return {3000, 0};
    default: return {100, 0};
  }
}

TEST_F(LoginTest, RewardsOverTwoWholeCyclesAndOnePayPerDayStamp) {
  DataManager& data = Data();
  // The stamp is simply counted up and soon stops being a real calendar day. All the rule needs is
  // a value different from the one stored by the last grant.
  int stamp = 20260314;
  for (int d = 0; d < 60; ++d) {
    SCOPED_TRACE(d);
    data.LoginTime = ++stamp;
    // Each grant clears this flag, so it has to be raised again for the next day.
    data.isLoginBonus = true;
    int coins = data.myCoin;
    int drinks = data.itemValue[0];
    ASSERT_TRUE(nimlet::GrantLoginBonus(data));
    EXPECT_EQ(data.myCoin - coins, Expected(d).coins);
    EXPECT_EQ(data.itemValue[0] - drinks, Expected(d).drinks);
    EXPECT_EQ(Stored(DataManager::LOGIN_DAYS), d + 1);
    EXPECT_EQ(Stored(DataManager::TIME_LOGIN_BONUS), stamp);
    // The grant has to reach the save as well as the live data, or the reward would be lost on the
    // next start.
    EXPECT_EQ(nimlet::PrefsEx::GetIntArray(DataManager::ARRAY_ITEM_VALUE)[0], data.itemValue[0]);
    EXPECT_EQ(Stored(DataManager::MY_COIN), data.myCoin);
    EXPECT_FALSE(data.isLoginBonus);
    // The same stamp again (a replayed row, a second visit) pays nothing.
    EXPECT_FALSE(nimlet::GrantLoginBonus(data));
    EXPECT_EQ(Stored(DataManager::LOGIN_DAYS), d + 1);
  }
  // Without a reply from the time service there is no bonus at all.
  data.LoginTime = 0;
  EXPECT_FALSE(nimlet::GrantLoginBonus(data));
}

TEST_F(LoginTest, CalendarTableAndLabels) {
  for (int rank = 1; rank <= 30; ++rank) {
    SCOPED_TRACE(rank);
    nimlet::LoginReward r = nimlet::LoginRewardOfDay(rank);
    // Ranks start at 1 and the expected table at 0, hence the minus one.
    EXPECT_EQ(r.coins, Expected(rank - 1).coins);
    EXPECT_EQ(r.drinks, Expected(rank - 1).drinks);
    // Drinks are tested first because days 15 and 25 are multiples of five too and would otherwise
    // be taken for coin boxes.
    auto picture = r.drinks ? nimlet::LoginRewardPicture::Drink
                   : rank % 5 == 0 ? nimlet::LoginRewardPicture::CoinBox
                                   : nimlet::LoginRewardPicture::Coin;
    EXPECT_EQ(r.picture, picture);
  }
  EXPECT_EQ(nimlet::LoginRewardOfDay(15).cardText.en, "Super\nEnergy Drink");
  EXPECT_EQ(nimlet::LoginRewardOfDay(15).cardFontSize, 28);
  EXPECT_EQ(nimlet::LoginRewardOfDay(30).name, (nimlet::TextQuad{"もふコイン+3000", "+3000 coins", "硬幣+3000", "硬币+3000"}));
  // Labels go on counting past the cycle: the first card of the second round is day 31, not day 1.
  EXPECT_EQ(nimlet::LoginDayLabel(31), (nimlet::TextQuad{"31日目", "Day 31", "第31天", "第31天"}));
  EXPECT_EQ(nimlet::LoginGreeting(1).ja, "お世話ボーナス1日目じゃよ\nこれからよろしくお願いしますのじゃ");
  EXPECT_EQ(nimlet::LoginGreeting(2).ja, "お世話ボーナス2日目じゃよ\nいつもありがとうなのじゃ！");
  EXPECT_EQ(nimlet::LoginGreeting(7).en, "You have logged in for 7 days.\nThank you for always coming!");
  // The first day has its own closing line and, in English, the singular "day".
  EXPECT_EQ(nimlet::LoginGreeting(1).en, "You have logged in for 1 day.\nI look forward to our days together!");
}

TEST_F(LoginTest, StripNumberingAndCentring) {
  struct Case {
    int loginDays, today, rank, firstCard, lastCard;
  };
  // Today is the stored count plus one, and the rank is its place within the 30. With 59 days
  // stored, today is 60 at rank 30, and the cards run from 31 to 60; one day later they start at
  // 61.
  for (const Case& c : {Case{0, 1, 1, 1, 30}, Case{29, 30, 30, 1, 30}, Case{30, 31, 1, 31, 60}, Case{59, 60, 30, 31, 60},
                        Case{60, 61, 1, 61, 90}}) {
    SCOPED_TRACE(c.loginDays);
    EXPECT_EQ(nimlet::LoginToday(c.loginDays), c.today);
    EXPECT_EQ(nimlet::LoginTodayRank(c.loginDays), c.rank);
    EXPECT_EQ(nimlet::LoginCardNumber(1, c.today), c.firstCard);
    EXPECT_EQ(nimlet::LoginCardNumber(30, c.today), c.lastCard);
    // Today's card centre sits at the strip's parent centre.
    const float w = 150, g = 16;
    float x = nimlet::LoginStripStartX(30, w, g, c.loginDays);
    float width = nimlet::LoginStripWidth(30, w, g);
    // From the strip's left edge it is half a card to the first centre and then 166 for each
    // further card. On rank 1 the strip is 4964 wide, so its centre has to sit at 2482 - 75 =
    // 2407.
    float cardCentre = x - width / 2 + w / 2 + (c.rank - 1) * (w + g);
    EXPECT_NEAR(cardCentre, 0, 0.51f);
  }
  // The clamp's ends are the positions where the first or the last card is centred: (4964 - 150) /
  // 2 = 2407 either way.
  EXPECT_FLOAT_EQ(nimlet::ClampLoginStripX(1e6f, 30, 150, 16), (30 * 150 + 29 * 16 - 150) / 2.0f);
  EXPECT_FLOAT_EQ(nimlet::ClampLoginStripX(-1e6f, 30, 150, 16), -(30 * 150 + 29 * 16 - 150) / 2.0f);
}

// The login talk: a table with the greeting's continuation (199), the grant and a daily
// remark that ends the talk.
nimlet::StoryData LoginTable() {
  nimlet::StoryData table;
  // The highest row filled is 3 x 30 + 201 = 291, so 300 rows are enough.
  table.param.resize(300);
  auto set = [&](int row, const char* who, const char* method, const char* text) {
    auto& p = table.param[row];
    p.character = who;
    p.method = method;
    // All four languages get the same text, so the talk runs alike whichever language a test
    // picks.
    p.textJa = p.textEn = p.textTw = p.textCn = text;
  };
  set(200, "神にむれっと", "DisplayGetPanel", "今日のごほうびじゃ");
  set(201, "", "", "");
  // Each rank owns three rows, two remarks and the closing command. Rank 1 has 202 to 204 and rank
  // 30 has 289 to 291, so the blocks follow row 201 without overlapping.
  for (int rank = 1; rank <= 30; ++rank) {
    set(3 * rank + 199, "神にむれっと", "", "ひとことめ");
    set(3 * rank + 200, "神にむれっと", "", "ふたことめ");
    set(3 * rank + 201, "", "FinishLoginTalk", "");
  }
  return table;
}

class LoginSceneTest : public LoginTest {
 protected:
  void Enter(int loginDays, const char* lang) {
    SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 5);
    SetInt(DataManager::LOGIN_DAYS, loginDays);
    // The stored stamp, 100, differs from the 101 set below, so the day's bonus has not been paid
    // yet.
    SetInt(DataManager::TIME_LOGIN_BONUS, 100);
    platform::PrefsStore::SetString(DataManager::SETTING_LANGUAGE, lang);
    platform::SceneManager::LoadSceneNow("Login");
    // The text manager is given a pointer to the fixture's own table, which therefore has to live
    // as long as the talk runs.
    TextManager::Instance()->storyTable = &table;
    Data().LoginTime = 101;
    Data().isLoginBonus = true;
    Frames(60);
  }
  // Taps the box until the command ran or limit taps.
  void TapUntil(const std::function<bool()>& done, int limit = 20) {
    // The condition is checked before each tap, so no tap follows once it holds. Running out of
    // taps isn't reported here, and callers have to check the result themselves.
    for (int i = 0; i < limit && !done(); ++i) {
      Frames(60);
      Tap("NovelBox");
    }
    Frames(30);
  }
  bool Shown(const char* name) {
    platform::GameObject* o = Find(name);
    // An object that doesn't exist and one that is inactive, itself or through a parent, both
    // count as not shown.
    return o && o->activeInHierarchy();
  }
  nimlet::StoryData table = LoginTable();
};

TEST_F(LoginSceneTest, ThirtiethBonusInJapanesePaysRemarksAndLeadsToMain) {
  Enter(29, "JP");
  LoginScript* login = LoginScript::Instance();
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->today, 30);
  EXPECT_EQ(login->today_rank, 30);
  EXPECT_EQ(audio().CurrentMusic(), "BGM_god");
  EXPECT_NE(platform::GameObject::Find("day1"), nullptr);
  EXPECT_NE(platform::GameObject::Find("day30"), nullptr);
  // The cards are indexed by rank, starting at 1, and not by day number.
  EXPECT_EQ(login->contents[30]->dayText->text, "30日目");
  EXPECT_EQ(TextManager::Instance()->nextText, "お世話ボーナス30日目じゃよ\nいつもありがとうなのじゃ！");
  EXPECT_EQ(TextManager::Instance()->nextName, "神にむれっと");
  // Read before the talk is tapped on, because the coins are paid only when the talk reaches the
  // row that opens the reward panel.
  int coins = Data().myCoin;

  TapUntil([&] { return Shown("GetPanel"); });
  ASSERT_TRUE(Shown("GetPanel"));
  EXPECT_EQ(Data().myCoin - coins, 3000);
  EXPECT_EQ(Stored(DataManager::LOGIN_DAYS), 30);
  EXPECT_EQ(login->coinText->text, std::to_string(Data().myCoin));
  EXPECT_EQ(login->GetPanelItemNameText->text, "もふコイン+3000");
  EXPECT_FALSE(Shown("BtnOK")) << "in Japanese the remark comes first";

  ASSERT_TRUE(Tap("Btn_GetPanelClose"));
  EXPECT_FALSE(Shown("GetPanel"));
  EXPECT_EQ(TextManager::Instance()->nextText, "神にむれっとのひとこと");
  Frames(60);
  // That is row 289, the first remark the table holds for rank 30.
  EXPECT_EQ(TextManager::Instance()->textNo, 3 * 30 + 198 + 1) << "continues after row 3 x rank + 198";
  TapUntil([&] { return Shown("BtnOK"); });
  EXPECT_TRUE(Shown("BtnOK"));
  EXPECT_TRUE(Shown("rightArrow"));
  EXPECT_TRUE(Shown("leftArrow"));
  EXPECT_EQ(Data().myCoin - coins, 3000) << "paid once";

  ASSERT_TRUE(Tap("BtnOK"));
  Seconds(1.5);
  EXPECT_EQ(Active(), "Main");
}

TEST_F(LoginSceneTest, NextCycleNumbersItsCardsOnwardAndEnglishShowsOkAtOnce) {
  Enter(30, "EN");
  LoginScript* login = LoginScript::Instance();
  EXPECT_EQ(login->today, 31);
  EXPECT_EQ(login->today_rank, 1);
  // The strip holds only the current cycle, so yesterday's card is gone even though it was paid a
  // day ago.
  EXPECT_EQ(platform::GameObject::Find("day30"), nullptr);
  EXPECT_NE(platform::GameObject::Find("day31"), nullptr);
  EXPECT_NE(platform::GameObject::Find("day60"), nullptr);
  EXPECT_EQ(login->contents[1]->dayText->text, "Day 31");
  EXPECT_EQ(TextManager::Instance()->nextText, "You have logged in for 31 days.\nThank you for always coming!");
  int coins = Data().myCoin;
  TapUntil([&] { return Shown("GetPanel"); });
  EXPECT_EQ(Data().myCoin - coins, 100);
  // English has no remark to wait for, so the button is already there while the panel is still
  // open.
  EXPECT_TRUE(Shown("BtnOK"));
  ASSERT_TRUE(Tap("Btn_GetPanelClose"));
  EXPECT_NE(TextManager::Instance()->nextText, "神にむれっとのひとこと") << "the remark is Japanese only";
}

TEST_F(LoginSceneTest, FifteenthBonusIsADrinkAndEarlierCardsAreGrey) {
  Enter(14, "JP");
  nimlet_test::ExpectStoryCommandsOf("Login");
  LoginScript* login = LoginScript::Instance();
  EXPECT_EQ(login->contents[15]->valueText->text, "モフナミンEX");
  // Past days are dimmed to half brightness, and days still to come keep their full colour.
  EXPECT_EQ(login->contents[3]->card->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(login->contents[16]->card->color, glm::vec4(1));
  EXPECT_TRUE(platform::Tween::HasTweens(login->contents[15]->gameObject())) << "today's card pulses";
  int coins = Data().myCoin;
  int drinks = Data().itemValue[0];
  TapUntil([&] { return Shown("GetPanel"); });
  EXPECT_EQ(Data().myCoin, coins);
  EXPECT_EQ(Data().itemValue[0], drinks + 1);
  ASSERT_TRUE(Tap("Btn_GetPanelClose"));
  EXPECT_FALSE(platform::Tween::HasTweens(login->contents[15]->gameObject()));
  // Ending the pulse has to put the scale back too, or the card would stay at whatever size it had
  // reached.
  EXPECT_EQ(login->contents[15]->transform().localScale(), glm::vec3(1));
}

// The strip always fills its view: early days start at the left edge instead of leaving
// half the strip empty, late days end at the right edge, today's card is whole on screen.
TEST_F(LoginSceneTest, StripFillsTheViewAndShowsTodayWhole) {
  const float w = 150, g = 16, view = 1334, margin = 24;
  const float width = nimlet::LoginStripWidth(30, w, g);
  // The strip may move until its end meets the margin: (4964 - 1286) / 2 = 1839. This is tighter
  // than the 2407 that would centre an end card.
  const float limit = (width - (view - 2 * margin)) / 2;
  EXPECT_FLOAT_EQ(nimlet::KeepLoginStripInView(1e6f, 30, w, g, view, margin), limit);
  EXPECT_FLOAT_EQ(nimlet::KeepLoginStripInView(-1e6f, 30, w, g, view, margin), -limit);
  EXPECT_FLOAT_EQ(nimlet::KeepLoginStripInView(100, 30, w, g, view, margin), 100) << "inside the limits: untouched";
  // Three cards are 482 wide, less than the 1286 in view, so there is nothing to scroll and the
  // wish for 300 is dropped.
  EXPECT_FLOAT_EQ(nimlet::KeepLoginStripInView(300, 3, w, g, view, margin), 0) << "a short strip stays centred";

  const glm::vec2 canvas = platform::Screen::canvasSize();
  auto cardEdges = [&](int rank) {
    // The layout is brought up to date first, since the corners read below depend on it.
    platform::ui::UiSystem::UpdateLayout();
    const auto corners =
        LoginScript::Instance()->contents[rank]->gameObject().GetComponent<platform::ui::RectTransform>()->GetWorldCorners();
    float lo = 1e9f, hi = -1e9f;
    for (const glm::vec2& c : corners) {
      lo = std::min(lo, c.x);
      hi = std::max(hi, c.x);
    }
    return std::pair<float, float>(lo, hi);
  };
  struct Case {
    int loginDays;
  };
  // These counts put today at ranks 1, 5, 15 and 30: both ends, one near the start and one in the
  // middle.
  for (const Case& c : {Case{0}, Case{4}, Case{14}, Case{29}}) {
    SCOPED_TRACE(c.loginDays);
    Enter(c.loginDays, "EN");
    const int rank = c.loginDays % 30 + 1;
    auto [lo, hi] = cardEdges(rank);
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, canvas.x);
    // No empty view beside the strip's ends.
    EXPECT_LE(cardEdges(1).first, margin + 1);
    EXPECT_GE(cardEdges(30).second, canvas.x - margin - 1);
  }
  // Day 5 is whole on the first day.
  Enter(0, "EN");
  // In a view 1334 wide the strip starts at 24, so card 5 runs from 24 + 4 x 166 = 688 to 838,
  // well inside.
  auto [lo5, hi5] = cardEdges(5);
  EXPECT_GE(lo5, 0.0f);
  EXPECT_LE(hi5, canvas.x);
}

}  // namespace
