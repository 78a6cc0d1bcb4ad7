// The main room played through: the whole "Main" scene loaded headless with a fixed
// clock and a preset save, driven by pointer input at the nimlet's screen point.
#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

#include "common/main_scene_fixture.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "pet/follow_obj.h"
#include "platform/anim/animator.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/heart.h"
#include "scenes/main/main_script.h"
#include "scenes/main/touch_manager.h"
#include "services/weather_manager.h"
#include "story/text_manager.h"

namespace nimlet {
namespace {

using platform::GameObject;
using platform::Input;
using platform::PrefsStore;
using platform::WallClock;

class MainRoomScene : public nimlet_test::MainSceneTest {
 protected:
  // A fed, rested nimlet past the tutorial, `lonely` minutes since it was last petted,
  // at hour:minute local time (UTC+9) on 2026-12-23.
  void Preset(int hour, int minute, int rest, int lonely) {
    const int64_t now = WallClock::FromCivil(2026, 12, 23, 0, 0, 0) +
                        (static_cast<int64_t>(hour - 9) * 3600 + minute * 60) * platform::kTicksPerSecond;
    WallClock::Set(now, kOffsetMinutes);
    StoreAwakeNimlet(now, 4, rest);
    SetInt(DataManager::MY_POINT, 0);
    PrefsEx::SetLong(DataManager::LAST_PETTING_TIME, now - lonely * 60 * platform::kTicksPerSecond);
  }

  GameObject& Nimlet() { return *ms->myNimlet.Get(); }

  // The light switch comes out of the menu: the menu, its sleep button, then the light.
  void ShowLightButton() {
    ASSERT_TRUE(Tap("Btn_Menu"));
    Seconds(1.0);
    ASSERT_TRUE(Tap("Btn_Menu_Sleep"));
    Seconds(0.6);
  }
  FollowObj& Follow() { return *Nimlet().GetComponent<FollowObj>(); }

  // The middle of the nimlet's body on screen.
  glm::vec2 NimletOnScreen() {
    const glm::vec3 body = Nimlet().transform().TransformPoint({0, 0.46f, 0});
    const glm::vec3 s = platform::Camera::main()->WorldToScreenPoint(body);
    return {s.x, s.y};
  }

  // Keeps the nimlet where it stands, so a press finds it where the test aimed.
  void HoldStill() {
    Follow().TargetObj = platform::ObjectHandle();
    Follow().isChasing = false;
    Follow().moveSpeed = 0;
  }

  // The first tap on the nimlet only focuses the camera on it.
  void Focus() {
    HoldStill();
    const glm::vec2 at = NimletOnScreen();
    Input::InjectPointerDown(0, at);
    Frames();
    Input::InjectPointerUp(0, at);
    Frames();
    CameraManager* cm = CameraManager::InstanceIfAny();
    ASSERT_NE(cm, nullptr);
    ASSERT_EQ(cm->camTarget, Nimlet().handle()) << "the tap did not hit the nimlet";
    Seconds(2);  // the glide to it
  }

  // Last position seen of every heart that lived, to check where each one ended.
  struct Seen {
    platform::ObjectHandle heart;
    glm::vec3 pos;
  };
  void Track(std::vector<Seen>& seen) {
    for (const platform::ObjectHandle& h : LiveHearts()) {
      auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.heart == h; });
      if (it == seen.end()) it = seen.insert(seen.end(), Seen{h, {}});
      it->pos = h.Get()->transform().position();
    }
  }

  std::vector<platform::ObjectHandle> LiveHearts() {
    std::vector<platform::ObjectHandle> out;
    for (platform::Transform* c : ms->HeartBox->transform().children()) {
      GameObject& o = c->gameObject();
      if (o.activeSelf() && o.GetComponent<HeartScript>()) out.push_back(o.handle());
    }
    return out;
  }
};

TEST_F(MainRoomScene, StrokingGivesAHeartPerTenStepsAndEachHeartAPoint) {
  Preset(15, 0, 80, 12);
  LoadMain();
  ASSERT_EQ(ms->lonelyPoint, 12);
  Focus();

  glm::vec2 at = NimletOnScreen();
  Input::InjectPointerDown(0, at);
  Frames();
  ASSERT_TRUE(TouchManager::Instance()->isTouchDown);

  // Strokes of 6 pixels a frame, to and fro; each frame is one step.
  std::vector<Seen> lastSeen;
  int steps = 0;
  auto stroke = [&](int n) {
    for (int i = 0; i < n; ++i) {
      at.x += (steps / 10 % 2 ? -6.0f : 6.0f);
      Input::InjectPointerMove(0, at);
      Frames();
      ++steps;
      Track(lastSeen);
    }
  };
  stroke(9);
  EXPECT_TRUE(LiveHearts().empty()) << "a heart before the tenth step";
  EXPECT_EQ(ms->lonelyPoint, 12);
  stroke(1);
  EXPECT_EQ(LiveHearts().size(), 1u);
  EXPECT_EQ(ms->lonelyPoint, 11);
  EXPECT_TRUE(Follow().isJoy);
  stroke(10);
  EXPECT_EQ(lastSeen.size(), 2u);
  EXPECT_EQ(ms->lonelyPoint, 10);
  // Below 11 points a heart takes twelve steps.
  stroke(11);
  EXPECT_EQ(lastSeen.size(), 2u);
  stroke(1);
  EXPECT_EQ(lastSeen.size(), 3u);
  EXPECT_EQ(ms->lonelyPoint, 9);
  Input::InjectPointerUp(0, at);
  Frames();
  EXPECT_FALSE(Follow().isJoy) << "the stroke ends with the release";
  EXPECT_EQ(PrefsEx::GetLong(DataManager::LAST_PETTING_TIME),
            WallClock::UtcTicks() - 9 * 60 * platform::kTicksPerSecond);

  // Every heart reaches the gauge and adds its point there.
  const int pointBefore = dm->myPoint;
  EXPECT_EQ(pointBefore, 0) << "a point before its heart arrived";
  for (int i = 0; i < 60 * 4; ++i) {
    Frames();
    Track(lastSeen);
  }
  const glm::vec3 goal = GameObject::Find("heartGoalObj")->transform().position();
  for (const Seen& s : lastSeen) {
    EXPECT_NEAR(s.pos.x, goal.x, 1e-3);
    EXPECT_NEAR(s.pos.y, goal.y, 1e-3);
    EXPECT_EQ(s.heart.Get(), nullptr) << "an arrived heart stays";
  }
  EXPECT_EQ(dm->myPoint, 3);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_POINT), 3);
  EXPECT_TRUE(LiveHearts().empty());
}

TEST_F(MainRoomScene, StrokeWithSmallMovesGivesNothing) {
  Preset(15, 0, 80, 12);
  LoadMain();
  Focus();
  glm::vec2 at = NimletOnScreen();
  Input::InjectPointerDown(0, at);
  Frames();
  for (int i = 0; i < 40; ++i) {
    at.x += (i % 2 ? -4.0f : 4.0f);  // under 5 pixels a frame
    Input::InjectPointerMove(0, at);
    Frames();
  }
  EXPECT_TRUE(LiveHearts().empty());
  EXPECT_EQ(ms->lonelyPoint, 12);
  Input::InjectPointerUp(0, at);
  Frames();
}

TEST_F(MainRoomScene, LongPressCarriesTheNimlet) {
  Preset(15, 0, 80, 12);
  LoadMain();
  Focus();
  const glm::vec2 at = NimletOnScreen();
  Input::InjectPointerDown(0, at);
  Seconds(0.5);
  EXPECT_FALSE(Follow().isPickUp) << "lifted before 0.6 s";
  Seconds(0.2);
  EXPECT_TRUE(Follow().isPickUp);
  EXPECT_TRUE(TouchManager::Instance()->isHold);
  EXPECT_FALSE(CameraManager::Instance()->camTarget) << "the camera lets the carried nimlet go";

  // Dragged 150 pixels to the side, it hangs at carry height under the finger.
  const glm::vec3 start = Nimlet().transform().position();
  const glm::vec2 to = at + glm::vec2(150, 0);
  for (int i = 1; i <= 30; ++i) {
    Input::InjectPointerMove(0, glm::mix(at, to, i / 30.0f));
    Frames();
  }
  Seconds(1);
  EXPECT_TRUE(TouchManager::Instance()->isPickUp);
  const glm::vec3 held = Nimlet().transform().position();
  EXPECT_NEAR(held.y, TouchManager::kCarryHeight, 0.3);
  EXPECT_GT(glm::length(glm::vec2(held.x - start.x, held.z - start.z)), 0.5f);
  const float lim = TouchManager::Instance()->maxAreaX;
  EXPECT_LE(std::abs(held.x), lim);
  EXPECT_LE(std::abs(held.z), lim);
  EXPECT_TRUE(LiveHearts().empty()) << "carrying is no petting";

  Input::InjectPointerUp(0, to);
  Frames();
  EXPECT_FALSE(Follow().isPickUp);
  EXPECT_FALSE(TouchManager::Instance()->isPickUp);
  EXPECT_FALSE(TouchManager::Instance()->isHold);
}

TEST_F(MainRoomScene, LightOffAtThreeWithRest80IsRefused) {
  Preset(15, 0, 80, 0);
  const int64_t bedBefore = PrefsEx::GetLong(DataManager::LAST_BED_TIME);
  LoadMain();
  ASSERT_EQ(dm->sleepPoint, 80);
  WallClock::Set(WallClock::UtcTicks() + 30 * platform::kTicksPerSecond, kOffsetMinutes);
  ShowLightButton();
  ASSERT_TRUE(Tap("Btn_Light"));
  EXPECT_FALSE(dm->isSleeping);
  Seconds(0.6);
  TextManager* text = TextManager::InstanceIfAny();
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(dm->isSleeping);
  EXPECT_FALSE(Follow().isSleep);
  EXPECT_EQ(text->nextName, TextManager::kSatoko);
  EXPECT_EQ(text->nextText, "まだ眠くないみたい…");
  EXPECT_EQ(PrefsEx::GetLong(DataManager::LAST_BED_TIME), bedBefore) << "a refusal stores nothing";
  EXPECT_FALSE(PrefsEx::GetBool(DataManager::IS_SLEEP));
  EXPECT_EQ(platform::RenderSettings::ambientLight(), glm::vec3(WeatherManager::AmbientAt(900, false)));
}

TEST_F(MainRoomScene, LightOffAtThreeWithRest60PutsTheNimletToBed) {
  Preset(15, 0, 60, 0);
  LoadMain();
  ASSERT_EQ(dm->sleepPoint, 60);
  WallClock::Set(WallClock::UtcTicks() + 30 * platform::kTicksPerSecond, kOffsetMinutes);
  ShowLightButton();
  const int64_t tapped = WallClock::UtcTicks();
  ASSERT_TRUE(Tap("Btn_Light"));
  const int64_t done = WallClock::UtcTicks();
  Seconds(0.6);
  TextManager* text = TextManager::InstanceIfAny();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(dm->isSleeping);
  EXPECT_TRUE(Follow().isSleep);
  EXPECT_NE(text->nextText, "まだ眠くないみたい…");
  EXPECT_TRUE(PrefsEx::GetBool(DataManager::IS_SLEEP));
  // The sleep count starts at the switch.
  EXPECT_GE(PrefsEx::GetLong(DataManager::LAST_BED_TIME), tapped);
  EXPECT_LE(PrefsEx::GetLong(DataManager::LAST_BED_TIME), done);
  EXPECT_EQ(platform::RenderSettings::ambientLight(), glm::vec3(WeatherManager::AmbientAt(900, true)));
}

TEST_F(MainRoomScene, StartingAsleepLiesAsleepInTheBlueRoom) {
  Preset(10, 0, 50, 0);
  SetInt(DataManager::IS_SLEEP, 1);
  LoadMain(3);  // before lying down could have ended
  EXPECT_TRUE(dm->isSleeping);
  EXPECT_TRUE(Follow().isSleep);
  auto* anim = Nimlet().GetComponentInChildren<platform::Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Sleep");
  EXPECT_EQ(platform::RenderSettings::ambientLight(), glm::vec3(WeatherManager::AmbientAt(600, true)));
  EXPECT_EQ(CountLogs("SleepStart"), 0) << "the trigger is missing from the nimlet's controller";
}

TEST_F(MainRoomScene, MorningGreetingShowsOnceAtHalfPastSix) {
  Preset(6, 30, 80, 0);
  LoadMain();
  TextManager* text = TextManager::InstanceIfAny();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->nextName, TextManager::kGod);
  const std::string shown = text->nextText;
  EXPECT_TRUE(shown.rfind("おはようございますのじゃ。", 0) == 0 || shown.rfind("早起きさんじゃな。", 0) == 0 ||
              shown.rfind("おはようなのじゃ", 0) == 0)
      << shown;
  EXPECT_TRUE(PrefsEx::GetBool(DataManager::FLAG_MORNING_MESSAGE));

  // The next start that morning: no greeting.
  WallClock::Set(WallClock::UtcTicks() + 20 * 60 * platform::kTicksPerSecond, kOffsetMinutes);
  LoadMain();
  text = TextManager::InstanceIfAny();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->nextText.empty()) << text->nextText;
}

}  // namespace
}  // namespace nimlet
