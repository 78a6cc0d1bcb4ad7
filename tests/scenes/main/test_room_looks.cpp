// How the main room reads on screen: the nimlet's projected height at the overview for
// the smallest and largest growth scales, and the close-up camera staying outside it.
#include <algorithm>
#include <limits>

#include "common/main_scene_fixture.h"
#include "core/data_manager.h"
#include "platform/core/screen.h"
#include "platform/render/render.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/main_script.h"

namespace nimlet {
namespace {

using platform::GameObject;

class RoomLooks : public nimlet_test::MainSceneTest {
 protected:
  void LoadWithScale(float scale) {
    StoreAwakeNimlet(kAfternoon, 99, 80);
    platform::WallClock::Set(kAfternoon, kOffsetMinutes);
    platform::PrefsStore::SetFloat(DataManager::MY_NIMLET_SCALE, scale);
    LoadMain(240);  // the intro glide has settled at the overview
  }

  // The world box of the nimlet's body mesh.
  platform::Bounds BodyBounds() {
    GameObject* body = ms->myNimlet->transform().Find("BODY") ? &ms->myNimlet->transform().Find("BODY")->gameObject()
                                                               : nullptr;
    EXPECT_NE(body, nullptr);
    auto* r = body ? body->GetComponent<platform::MeshRenderer>() : nullptr;
    EXPECT_NE(r, nullptr);
    return r ? r->worldBounds() : platform::Bounds{};
  }

  // Height in pixels of the body's box projected by the main camera, as a share of the
  // screen's height.
  float ScreenHeightShare() {
    const platform::Bounds b = BodyBounds();
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 c = b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      const float y = platform::Camera::main()->WorldToScreenPoint(c).y;
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
    return (hi - lo) / static_cast<float>(platform::Screen::height());
  }
};

TEST_F(RoomLooks, TheNimletFillsAtLeastATenthOfTheScreenAtTheOverviewAtEveryScale) {
  for (float scale : {0.5f, 1.0f, 1.5f}) {
    SCOPED_TRACE(scale);
    LoadWithScale(scale);
    ASSERT_FALSE(CameraManager::InstanceIfAny()->camTarget.Get());
    const float share = ScreenHeightShare();
    EXPECT_GE(share, 0.10f);
    // Even the largest nimlet leaves the room around it in view.
    EXPECT_LE(share, 0.5f);
  }
}

TEST_F(RoomLooks, TheCloseUpCameraStaysOutsideTheNimlet) {
  for (float scale : {0.5f, 1.5f}) {
    SCOPED_TRACE(scale);
    LoadWithScale(scale);
    CameraManager* cm = CameraManager::InstanceIfAny();
    cm->ChangeCamTarget(*ms->myNimlet.Get());
    Seconds(3);
    platform::Bounds b = BodyBounds();
    b.extents += glm::vec3(platform::Camera::main()->nearClipPlane);
    EXPECT_FALSE(b.Contains(platform::Camera::main()->transform().position()));
  }
}

}  // namespace
}  // namespace nimlet
