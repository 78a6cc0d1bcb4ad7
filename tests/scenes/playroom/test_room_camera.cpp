// The room camera: the hold timer, the clamp, the approach brake, dragging the rig, taps
// by tag, and touches that start on the interface.
#include <gtest/gtest.h>

#include "online/web_image_texture.h"
#include "online/web_view_manager.h"
#include "platform/physics/physics.h"
#include "platform/services/browser.h"
#include "platform/services/dialog.h"
#include "playroom_fixture.h"

using namespace nimlet;
using platform::GameObject;
using platform::Input;

namespace {

// Checks the room camera at two levels. The first three tests feed plain numbers to the static
// rules of MoveCamera, with no scene involved. The fixture tests load the room, place the rig,
// then inject a press, a move and a release with frames run in between, and read the result from
// the rig, the camera's fields, the coins or the recorded pages. The order matters there: the room
// must be loaded before the rig is touched, and the view must have settled before a world point is
// turned into a screen position.
TEST(RoomCameraRules, TheRestTimerCountsOnlyNearTheTouchDownPoint) {
  const float dt = 0.05f, hold = 0.2f;
  float t = 0;
  t = MoveCamera::NextHoldTimer(t, dt, 3, hold);   // resting
  t = MoveCamera::NextHoldTimer(t, dt, 40, hold);  // moved away: the count waits
  EXPECT_FLOAT_EQ(t, 0.05f);
  t = MoveCamera::NextHoldTimer(t, dt, 10, hold);  // back within 10 px: it goes on
  EXPECT_FLOAT_EQ(t, 0.10f);
  // Ten more steps would add 0.5 s to the 0.10 s already counted, so this loop proves the cap and
  // not just the sum.
  for (int i = 0; i < 10; ++i) t = MoveCamera::NextHoldTimer(t, dt, 0, hold);
  EXPECT_FLOAT_EQ(t, hold);  // stops at the hold time
  float away = 0;
  for (int i = 0; i < 100; ++i) away = MoveCamera::NextHoldTimer(away, dt, 10.5f, hold);
  EXPECT_FLOAT_EQ(away, 0);  // a finger that stays away never holds
}

TEST(RoomCameraRules, TheRigStaysInsideTheRoom) {
  // The axes are limited one by one: x and z to 10.8 either side of zero, y to 0.2 up to 8. So
  // {11, 9, -11} is cut on all three, while the last row, exactly on the limits, comes back
  // unchanged.
  const struct { glm::vec3 in, out; } cases[] = {
      {{0, 1, 0}, {0, 1, 0}},
      {{11, 9, -11}, {10.8f, 8, -10.8f}},
      {{-30, 0, 30}, {-10.8f, 0.2f, 10.8f}},
      {{10.8f, 0.2f, -10.8f}, {10.8f, 0.2f, -10.8f}},
  };
  for (const auto& c : cases) {
    const glm::vec3 p = MoveCamera::ClampRig(c.in);
    EXPECT_FLOAT_EQ(p.x, c.out.x);
    EXPECT_FLOAT_EQ(p.y, c.out.y);
    EXPECT_FLOAT_EQ(p.z, c.out.z);
  }
}

// The second argument is the distance to the target, and 0 stands for no target, so it has to be
// told apart from "too close". At 0.5 a slide of 100 becomes 100 × 0.25 = 25; at 2 it is left
// whole.
TEST(RoomCameraRules, NearATargetTheApproachSlowsAndStops) {
  EXPECT_FLOAT_EQ(MoveCamera::BrakeSlide(100, 0.15f), 0);     // too close: no nearer
  EXPECT_FLOAT_EQ(MoveCamera::BrakeSlide(100, 0.5f), 25);     // × d²
  EXPECT_FLOAT_EQ(MoveCamera::BrakeSlide(-100, 0.1f), -100);  // backing away is free
  EXPECT_FLOAT_EQ(MoveCamera::BrakeSlide(100, 0), 100);       // no target
  EXPECT_FLOAT_EQ(MoveCamera::BrakeSlide(100, 2), 100);
  // Holding brakes harder than sliding: at 0.5 it keeps 0.125 of its speed, where the slide keeps
  // 0.25.
  EXPECT_FLOAT_EQ(MoveCamera::HoldSpeed(0.5f), 0.125f);
  EXPECT_FLOAT_EQ(MoveCamera::HoldSpeed(0), 1);
  EXPECT_FLOAT_EQ(MoveCamera::HoldSpeed(3), 1);
}

class RoomCameraTest : public playroom_test::PlayroomTest {
 protected:
  // Dereferences the room's camera parent unchecked, so use it after LoadRoom().
  GameObject& Rig() { return *room->camParent.Get(); }
  // Injected pointers take screen pixels, so a fixed canvas point is converted and stays the same
  // spot at another screen size.
  static glm::vec2 Centre() { return platform::Screen::CanvasToScreen({667, 420}); }
};

TEST_F(RoomCameraTest, DraggingTurnsAndMovesTheRigButNeverOutOfTheRoom) {
  LoadRoom();
  // Starts 0.6 short of the 10.8 limit on both x and z, so the drag soon has a wall to run into.
  Rig().transform().SetPosition({10.2f, 1, 10.2f});
  const float yaw = Rig().transform().eulerAngles().y;
  // Slide up and to the right for three seconds: forward and turning.
  Input::InjectPointerDown(0, Centre());
  // Lets the press land in a frame of its own, so that the move is measured from Centre().
  Frames();
  Input::InjectPointerMove(0, Centre() + glm::vec2(150, -300));
  for (int i = 0; i < 180; ++i) {
    // Checked after each of the 180 frames, because an overshoot that is pulled back later would
    // not show in the final position.
    Frames();
    const glm::vec3 p = Rig().transform().position();
    ASSERT_LE(std::abs(p.x), 10.8f + 1e-3f);
    ASSERT_LE(std::abs(p.z), 10.8f + 1e-3f);
    ASSERT_GE(p.y, 0.2f - 1e-3f);
    ASSERT_LE(p.y, 8 + 1e-3f);
  }
  Input::InjectPointerUp(0, Centre());
  Frames();
  EXPECT_NE(Rig().transform().eulerAngles().y, yaw);
  EXPECT_EQ(room->roomCamera->touchDownPos, glm::vec2(0));
}

TEST_F(RoomCameraTest, HoldingWalksTheRigForward) {
  LoadRoom();
  Rig().transform().SetPosition({0, 1, -5});
  // With no turn, forward is +z, which is why the walk is measured on z alone.
  Rig().transform().SetEulerAngles({0, 0, 0});
  Input::InjectPointerDown(0, Centre());
  // Covers the wait before the hold as well as the walk: at about 1.5 m/s one metre takes 0.67 s,
  // which leaves some 0.5 s for the hold to begin.
  Seconds(1.2);
  EXPECT_TRUE(room->roomCamera->boolHold);
  Input::InjectPointerUp(0, Centre());
  Frames();
  EXPECT_GT(Rig().transform().position().z, -5 + 1.0f);  // about 1.5 m/s once holding
  EXPECT_FALSE(room->roomCamera->boolHold);
}

TEST_F(RoomCameraTest, ATouchThatStartsOnTheInterfaceNeitherTapsNorMoves) {
  LoadRoom();
  const glm::vec3 before = Rig().transform().position();
  const glm::vec2 onBar = platform::Screen::CanvasToScreen({120, 55});  // the coin counter
  Input::InjectPointerDown(0, onBar);
  Frames();
  // The finger leaves the counter and rests over the room for a second; where the touch began
  // still decides, so the rig must not move at all.
  Input::InjectPointerMove(0, onBar + glm::vec2(300, 300));
  Seconds(1);
  Input::InjectPointerUp(0, onBar + glm::vec2(300, 300));
  Frames();
  EXPECT_EQ(Rig().transform().position(), before);
  EXPECT_FALSE(room->roomCamera->touchObj.Get());
}

TEST_F(RoomCameraTest, TappingADropItemCollectsIt) {
  LoadRoom();
  Rig().transform().SetPosition({0, 1, -5});
  Rig().transform().SetEulerAngles({0, 0, 0});
  Seconds(1);  // the camera levels
  GameObject* coin = room->CreateDropItem("10coin", 0);
  ASSERT_NE(coin, nullptr);
  // The ray is taken after the wait, since a camera still levelling would look elsewhere by the
  // time of the tap.
  platform::Camera* cam = platform::Camera::main();
  // In front of the camera, where the centre of the screen looks.
  const platform::Ray ray = cam->ScreenPointToRay(Centre());
  coin->transform().SetPosition(ray.GetPoint(2) - glm::vec3(0, 0.3f, 0));
  Frames();
  const int coins = dm->myCoin;
  Input::InjectPointerDown(0, Centre());
  Frames();
  Input::InjectPointerUp(0, Centre());
  Frames(2);
  EXPECT_EQ(dm->myCoin, coins + 10);
  EXPECT_TRUE(Drops("10coin").empty());
  EXPECT_EQ(platform::PrefsStore::GetInt(DataManager::GET_DROP_ITEM_VALUE), 1);
}

}  // namespace

namespace {

TEST_F(RoomCameraTest, TheTelevisionGreysWhilePressedAndOpensItsNewsOnlyAfterTheConfirmation) {
  nimlet::InstallWebViewManager();
  LoadRoom();
  GameObject* tv = Find("TVScreen");
  ASSERT_NE(tv, nullptr);
  Rig().transform().SetPosition({0, 2.5f, 2});
  Rig().transform().SetEulerAngles({0, 0, 0});
  Seconds(1.5);
  platform::Camera* cam = platform::Camera::main();
  // The injected press needs pixels, so the set's world position goes to canvas units and then to
  // the screen. This too waits until the camera has settled.
  const glm::vec3 onScreen = cam->WorldToCanvasPoint(tv->transform().position());
  const glm::vec2 px = platform::Screen::CanvasToScreen({onScreen.x, onScreen.y});
  Input::InjectPointerDown(0, px);
  Frames();
  auto* r = tv->GetComponent<platform::MeshRenderer>();
  EXPECT_EQ(r->material().color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(room->roomCamera->touchObj.Get(), tv);
  // Released elsewhere: only the colour comes back.
  Input::InjectPointerMove(0, px + glm::vec2(0, 300));
  Frames();
  Input::InjectPointerUp(0, px + glm::vec2(0, 300));
  Frames();
  EXPECT_EQ(r->material().color, glm::vec4(1));
  EXPECT_FALSE(room->roomCamera->touchObj.Get());
  EXPECT_TRUE(platform::Browser::Instance().Recorded().empty());

  // Tapped where it stands: its news page, after the confirmation.
  auto* news = tv->GetComponent<WebImageTexture>();
  ASSERT_NE(news, nullptr);
  news->URL = "https://nimlet.example/news/1";
  // Presses the same pixel as before, which works as long as the short drag has left the set under
  // it.
  Input::InjectPointerDown(0, px);
  Frames();
  Input::InjectPointerUp(0, px);
  Frames();
  ASSERT_TRUE(platform::MessageDialog::Instance().IsOpen()) << "every page is asked for first";
  platform::MessageDialog::Instance().Answer(true);
  EXPECT_EQ(platform::Browser::Instance().Recorded(), std::vector<std::string>{"https://nimlet.example/news/1"});
  // The browser is a shared instance, so its record would otherwise be carried into later tests.
  platform::Browser::Instance().ClearRecorded();
}

}  // namespace
