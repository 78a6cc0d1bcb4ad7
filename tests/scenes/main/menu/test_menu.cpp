// The main room's menu in the loaded "Main" scene: fan slides, battery saving, the light
// button, the present reward, the review request, the generation record and the back key.
#include <string>
#include <vector>

#include "common/game_fixture.h"
#include "core/data_manager.h"
#include "core/generation_record.h"
#include "core/prefs_ex.h"
#include "online/ad_manager.h"
#include "scenes/main/items/drag_item.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"

namespace nimlet {
namespace {

using platform::GameObject;
using platform::PrefsStore;
using platform::WallClock;

// Loads the room from a prepared store and checks the menu by its open flags, by which objects are
// active and by the local positions its slides end at. LoadMain must come first in every test,
// since it writes the store, loads the scene and sets u. The tests then act through taps, keys or
// direct calls on u, and let enough frames pass for a slide before they read where it ended. What
// has to survive the scene, such as the present's cool-down and the generation record, is read
// back from the store.
class MenuTest : public shelltest::ShellTest {
 protected:
  // The advertising manager is in place before any test loads the room, so the present test finds
  // an instance with the present's reward handler registered.
  void SetUp() override {
    ShellTest::SetUp();
    InstallAdManager();
  }

  // A nimlet past the tutorial, fed and rested, of the first generation at this age.
  void LoadMain(int age, bool batterySaving = false) {
    PrefsStore::SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 4);
    PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, 1);
    PrefsStore::SetInt(DataManager::NOW_NIMLET_GENERATION, 1);
    PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, age);
    PrefsStore::SetInt(DataManager::SLEEP_POINT, 80);
    // Meal, petting and bed all get the current clock value, so no time has passed since any of
    // them.
    PrefsEx::SetLong(DataManager::LAST_MEAL_TIME, WallClock::UtcTicks());
    PrefsEx::SetLong(DataManager::LAST_PETTING_TIME, WallClock::UtcTicks());
    PrefsEx::SetLong(DataManager::LAST_BED_TIME, WallClock::UtcTicks());
    PrefsEx::SetBool(DataManager::SETTING_BATTERY_SAVING_MODE, batterySaving);
    Load("Main", 120);
    u = UIManager::InstanceIfAny();
    // This ends only LoadMain when it fails; the calling test goes on.
    ASSERT_NE(u, nullptr);
  }

  // Positions are relative to the parent, which is what the slides change. The handle must hold an
  // object; an inactive one can be read as well.
  static glm::vec3 Local(const platform::ObjectHandle& h) { return h.Get()->transform().localPosition(); }

  UIManager* u = nullptr;
};

TEST_F(MenuTest, FanSlidesToItsTargetsAndBirthNeedsAnAgeAboveNine) {
  // The two ages stand on either side of the limit. Each pass loads the scene again, so u points
  // at the new manager.
  for (int age : {9, 10}) {
    SCOPED_TRACE(age);
    LoadMain(age);
    ASSERT_TRUE(Tap("Btn_Menu"));
    EXPECT_TRUE(u->isOpenMenu);
    Seconds(1.0);  // the slowest slide takes 0.9 s
    EXPECT_FLOAT_EQ(Local(u->Btn_Menu_Setting).y, UIManager::kSettingOpenY);
    EXPECT_FLOAT_EQ(UIManager::kSettingOpenY, -120) << "120 up from the menu button";
    const float targets[6] = {-750, -630, -510, -390, -270, -150};
    // Same order as `targets` and UIManager::kFanSlides, so one index reads the button, its goal
    // and its name; the three must be changed together.
    platform::ObjectHandle UIManager::*fan[6] = {&UIManager::Btn_Menu_Birth,      &UIManager::Btn_Menu_Food,
                                                 &UIManager::Btn_Menu_Item,       &UIManager::Btn_Menu_Pocketbook,
                                                 &UIManager::Btn_Menu_Sleep,      &UIManager::Btn_Menu_Rearrange};
    // Starts at 1 because entry 0, the birth button, depends on the age and is checked on its own
    // below.
    for (int i = 1; i < 6; ++i) EXPECT_FLOAT_EQ(Local(u->*fan[i]).x, targets[i]) << UIManager::kFanSlides[i].name;
    GameObject* birth = u->Btn_Menu_Birth.Get();
    if (age == 9) {
      EXPECT_FALSE(birth->activeSelf());
      EXPECT_FLOAT_EQ(Local(u->Btn_Menu_Birth).x, UIManager::kFanClosedX) << "a hidden birth button stays in";
    } else {
      EXPECT_TRUE(birth->activeSelf());
      EXPECT_FLOAT_EQ(Local(u->Btn_Menu_Birth).x, -750);
    }
    // Closing brings everything back behind the menu button.
    ASSERT_TRUE(Tap("Btn_Menu"));
    EXPECT_FALSE(u->isOpenMenu);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(Local(u->Btn_Menu_Setting).y, 0);
    for (int i = 1; i < 6; ++i) EXPECT_FLOAT_EQ(Local(u->*fan[i]).x, UIManager::kFanClosedX);
  }
}

TEST_F(MenuTest, BatterySavingSlidesAtOnceButTheLightKeepsItsHalfSecond) {
  LoadMain(3, true);
  u->OpenMenu();
  // One frame is enough for every slide in this mode; without battery saving the slowest would
  // take 0.9 s.
  Frames(1);
  EXPECT_FLOAT_EQ(Local(u->Btn_Menu_Setting).y, UIManager::kSettingOpenY);
  EXPECT_FLOAT_EQ(Local(u->Btn_Menu_Food).x, -630);
  EXPECT_FLOAT_EQ(Local(u->Btn_Menu_Rearrange).x, -150);
  u->OpenFoodPanel();
  Frames(1);
  EXPECT_EQ(glm::vec2(Local(u->DragFoodPanel)), UIManager::kDrawerOpen);
  // The same call opens and closes: the second one puts the food drawer away and brings the status
  // box home.
  u->OpenFoodPanel();
  Frames(1);
  EXPECT_EQ(glm::vec2(Local(u->infoBox)), UIManager::kInfoBoxHome) << "the status box is back at once too";

  u->OpenLight();
  EXPECT_TRUE(u->Btn_Light.Get()->activeSelf());
  Frames(3);
  const float early = Local(u->Btn_Light).y;
  // Out lies below zero, so after three frames the button must be strictly between 0 and
  // kLightOutY: moving, but not there yet.
  EXPECT_LT(early, 0);
  EXPECT_GT(early, UIManager::kLightOutY) << "the light button does not jump";
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Local(u->Btn_Light).y, UIManager::kLightOutY);
  u->OpenLight();
  // Sliding in takes the same half second. At 0.25 s the button is still active, at 0.25 + 0.3 =
  // 0.55 s it has arrived and is switched off; doing that at the start would hide the slide.
  Seconds(0.25);
  EXPECT_TRUE(u->Btn_Light.Get()->activeSelf()) << "still sliding in";
  Seconds(0.3);
  EXPECT_FALSE(u->Btn_Light.Get()->activeSelf());
  EXPECT_FLOAT_EQ(Local(u->Btn_Light).y, 0);
}

TEST_F(MenuTest, ClosingTheFanAlsoSlidesTheLightButtonIn) {
  LoadMain(3);
  ASSERT_TRUE(Tap("Btn_Menu"));
  Seconds(1.0);
  // In the fan the sleep button brings out the light button, so closing the fan has two things to
  // put away.
  ASSERT_TRUE(Tap("Btn_Menu_Sleep"));
  EXPECT_TRUE(u->isOpenLight);
  Seconds(0.6);
  ASSERT_TRUE(Tap("Btn_Menu"));
  EXPECT_FALSE(u->isOpenMenu);
  EXPECT_FALSE(u->isOpenLight);
  Seconds(0.6);
  EXPECT_FALSE(u->Btn_Light.Get()->activeSelf());
}

TEST_F(MenuTest, ATouchOnTheRoomPutsDrawerFanAndLightAway) {
  LoadMain(3);
  u->OpenMenu();
  u->OpenLight();
  u->OpenItemPanel();
  Seconds(1.0);
  // Bottom left of the screen: floor and sky, no interface element there.
  const glm::vec2 room = platform::Screen::CanvasToScreen({60, 600});
  platform::Input::InjectPointerDown(0, room);
  Frames();
  // Press and release go into separate frames so that the room sees both; this one touch must
  // clear all three.
  platform::Input::InjectPointerUp(0, room);
  Frames();
  EXPECT_FALSE(u->isOpenItemPanel);
  EXPECT_FALSE(u->isOpenMenu);
  EXPECT_FALSE(u->isOpenLight);
}

TEST_F(MenuTest, PresentRewardPaidThroughTheAdvertisingTable) {
  LoadMain(3);
  DataManager* dm = DataManager::InstanceIfAny();
  MainScript* ms = MainScript::InstanceIfAny();
  AdManager* ad = AdManager::InstanceIfAny();
  ASSERT_NE(ad, nullptr);
  ASSERT_TRUE(ad->HasRewardHandler(RewardType::RewardType_Present));
  // Starts slot 6, the bubbles, at a known 3, so that a reward of 5 gives 8.
  dm->itemValue.assign(10, 0);
  dm->itemValue[6] = 3;
  ASSERT_NE(u->itemCard_Bubble.Get(), nullptr);
  DragItem* card = u->itemCard_Bubble.Get()->GetComponent<DragItem>();
  ASSERT_NE(card, nullptr);
  const int coins = dm->myCoin;

  struct Case {
    int presentNo;
    int bubbles, coins;
    std::string text;
  };
  // The cases share one room and run in order: the first takes the bubbles from 3 to 8, the second
  // adds 100 coins and must leave those 8 alone.
  const Case cases[] = {
      {1, 8, coins, "しゃぼん玉が 5つ\n追加されたぞい！\nどうもありがとうございますのじゃ！"},
      {0, 8, coins + 100, "もふコインが 100枚\n追加されたぞい！\nどうもありがとうございますのじゃ！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presentNo);
    u->SelectPresent(c.presentNo);
    // No advertisement plays here. The type is set by hand and PayReward finds the present's
    // handler by it, so only the payment is tested.
    ad->rewardType = RewardType::RewardType_Present;
    ad->PayReward();
    EXPECT_EQ(dm->itemValue[6], c.bubbles);
    EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_ITEM_VALUE)[6], c.bubbles);
    EXPECT_EQ(dm->myCoin, c.coins);
    EXPECT_EQ(u->PresentCompleteText.Get()->text, c.text);
    EXPECT_TRUE(u->PresentCompletePopUp.Get()->activeSelf());
    EXPECT_FALSE(u->PresentComfirmPopUp.Get()->activeSelf());
    // Compared to the tick, which holds because the test clock has not moved since the payment.
    EXPECT_EQ(PrefsStore::GetString(DataManager::LAST_MOVIE_TIME_FOR_PRESENT), std::to_string(WallClock::UtcTicks()));
  }
  EXPECT_EQ(card->hasValue, 8) << "the bubble card shows the new count with the drawer closed";
  EXPECT_EQ(card->valueText.Get()->text, "8");
  EXPECT_FALSE(ms->presentObj.Get()->activeSelf());
  PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "EN");
  // The language is read when the text is built, so changing the setting is enough, without a
  // reload. Choice 2 has no reward and gives an empty text.
  EXPECT_EQ(UIManager::PresentCompleteMessage(UIManager::PresentRewardText(1)), "You got 5 Bubbles!\nThank you very much!");
  EXPECT_EQ(UIManager::PresentRewardText(2), "");
}

TEST_F(MenuTest, ReviewRequestNeverShownToAReviewer) {
  LoadMain(3);
  // Showing and hiding works on the popup's parent, so that is the object to watch.
  GameObject* parent = &u->RequestReviewPopUp.Get()->transform().parent()->gameObject();
  PrefsEx::SetBool(DataManager::IS_REVIEW_USER, true);
  u->OpenRequestReviewPanel(true);
  Frames();
  EXPECT_FALSE(parent->activeSelf());

  PrefsEx::SetBool(DataManager::IS_REVIEW_USER, false);
  u->OpenRequestReviewPanel(true);
  Seconds(0.5);
  EXPECT_TRUE(parent->activeSelf());
  ASSERT_TRUE(Tap("Btn_ReviewLater"));
  EXPECT_FALSE(parent->activeSelf());
  // Putting the review off still marks entry 4 of getAchievement.
  EXPECT_EQ(DataManager::InstanceIfAny()->getAchievement[4], 1);
}

TEST_F(MenuTest, FirstRecordMakesATwoElementArray) {
  LoadMain(3);
  // The test is only meaningful without an earlier array: an empty optional here means the key was
  // never written.
  ASSERT_FALSE(PrefsEx::GetStringArray(DataManager::ARRAY_NIMLET_GENERATION));
  DataManager* dm = DataManager::InstanceIfAny();
  dm->myNimletNickName = "Mochi";
  dm->myNimletBirthDay = "2026/12/1";
  dm->myLovePt = 62.5f;
  u->SetNowNimletData();
  auto records = PrefsEx::GetStringArray(DataManager::ARRAY_NIMLET_GENERATION);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  // Element 0 stays empty so that a record's index is its generation number.
  EXPECT_EQ((*records)[0], "");
  GenerationRecord r = ParseGenerationRecord((*records)[1], 1, 70).record;
  EXPECT_EQ(r.generation, 1);
  EXPECT_EQ(r.nickname, "Mochi");
  EXPECT_EQ(r.birthday, "2026/12/1");
  // The age and the sleep points below come from LoadMain's store, the other values from the
  // fields set above.
  EXPECT_EQ(r.age, 3);
  EXPECT_FLOAT_EQ(r.love, 62.5f);
  EXPECT_EQ(r.sleepPoint, 80);
}

TEST_F(MenuTest, StartNewNimletRecordsAndGoesToThePlayRoom) {
  LoadMain(10);
  u->StartNewNimlet();
  // Checked before any frame runs: the flag and the record must be written by the call itself,
  // ahead of the scene change that follows.
  EXPECT_TRUE(PrefsEx::GetBool(DataManager::NEW_NIMLET_BIRTH_TIME));
  EXPECT_TRUE(PrefsEx::GetStringArray(DataManager::ARRAY_NIMLET_GENERATION));
  Seconds(1.0);
  EXPECT_EQ(Active(), "Room");
}

TEST_F(MenuTest, BackKeyClosesItemDrawerThenPresentThenFanThenAsksToQuit) {
  // Four things are open at once, so each press shows which one has priority; a press may close
  // just one layer, with the light button going together with the fan.
  LoadMain(3);
  u->OpenMenu();
  u->OpenLight();
  u->OpenItemPanel();
  u->OpenPresentPanel(true);
  Seconds(1.0);
  PressKey("escape");
  EXPECT_FALSE(u->isOpenItemPanel);
  EXPECT_TRUE(u->PresentPanel.Get()->activeSelf());
  PressKey("escape");
  EXPECT_FALSE(u->PresentPanel.Get()->activeSelf());
  EXPECT_TRUE(u->isOpenMenu);
  PressKey("escape");
  EXPECT_FALSE(u->isOpenMenu);
  EXPECT_FALSE(u->isOpenLight);
  // The press that closed the fan must not also have raised the question.
  EXPECT_FALSE(platform::MessageDialog::Instance().IsOpen());
  PressKey("escape");
  EXPECT_TRUE(platform::MessageDialog::Instance().IsOpen()) << "nothing left open: the quit question";
}

}  // namespace
}  // namespace nimlet
