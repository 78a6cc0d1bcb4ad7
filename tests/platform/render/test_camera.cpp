// Camera conversions between world, screen, viewport and canvas, as headless runs use
// them (no GL): the numbers must match what the renderer draws.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "render_fixture.h"

using namespace platform;

namespace {

constexpr float kEps = 1e-3f;

Camera& MakeCamera(glm::vec3 position, glm::vec3 lookAt, bool ortho = false) {
  GameObject& o = GameObject::Create("Cam");
  o.transform().SetPosition(position);
  o.transform().LookAt(lookAt);
  Camera& c = o.AddComponent<Camera>();
  c.orthographic = ortho;
  return c;
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

using CameraTest = HeadlessRender;

TEST_F(CameraTest, PerspectiveMapsKnownPointsToPixels) {
  Camera& c = MakeCamera({0, 0, 0}, {0, 0, 1});
  c.fieldOfView = 90;  // tan(45) = 1: a point at depth d and height d sits on the top edge
  const float w = 1334, h = 750, aspect = w / h;
  struct Case {
    glm::vec3 world;
    glm::vec3 screen;
  } cases[] = {
      {{0, 0, 5}, {w / 2, h / 2, 5}},               // straight ahead: centre, z = distance
      {{0, 5, 5}, {w / 2, 0, 5}},                   // top edge (y down on screen)
      {{0, -5, 5}, {w / 2, h, 5}},                  // bottom edge
      {{5 * aspect, 0, 5}, {w, h / 2, 5}},          // +x is the right edge
      {{-2.5f * aspect, 2.5f, 5}, {w / 4, h / 4, 5}},  // quarter point
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "world " << k.world.x << "," << k.world.y << "," << k.world.z);
    ExpectNear(c.WorldToScreenPoint(k.world), k.screen, 0.01f);
  }
  EXPECT_LT(c.WorldToScreenPoint({0, 0, -3}).z, 0) << "behind the camera reads as negative depth";
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
  Camera& persp = MakeCamera({1, 2, -3}, {0, 0.5f, 2});
  persp.fieldOfView = 47;
  Camera& ortho = MakeCamera({-2, 5, 1}, {0, 0, 0}, true);
  ortho.orthographicSize = 3;
  for (Camera* c : {&persp, &ortho}) {
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0.7f, 1.2f, 3), glm::vec3(-1.5f, 0.2f, 1.1f)}) {
      glm::vec3 s = c->WorldToScreenPoint(p);
      ExpectNear(c->ScreenToWorldPoint(s), p);
      // Canvas and viewport coordinates round-trip the same way.
      ExpectNear(c->CanvasToWorldPoint(c->WorldToCanvasPoint(p)), p);
      ExpectNear(c->ViewportToWorldPoint(c->WorldToViewportPoint(p)), p);
    }
  }
}

TEST_F(CameraTest, CanvasIsScreenScaledToTheReferenceHeight) {
  // A window twice the reference size: canvas units are half the pixels.
  Screen::SetSize(2668, 1500);
  Camera& c = MakeCamera({0, 0, 0}, {0, 0, 1});
  glm::vec3 screen = c.WorldToScreenPoint({0.3f, -0.4f, 4});
  glm::vec3 canvas = c.WorldToCanvasPoint({0.3f, -0.4f, 4});
  EXPECT_NEAR(canvas.x, screen.x / 2, kEps);
  EXPECT_NEAR(canvas.y, screen.y / 2, kEps);
  EXPECT_NEAR(canvas.z, screen.z, kEps);
  ExpectNear(c.WorldToCanvasPoint({0, 0, 4}), {1334.0f / 2, 375, 4});
  // A wider window keeps 750 canvas units of height and grows in width.
  Screen::SetSize(2000, 750);
  ExpectNear(c.WorldToCanvasPoint({0, 0, 4}), {1000, 375, 4});
}

TEST_F(CameraTest, RaysLeaveFromTheNearPlaneThroughThePoint) {
  Camera& c = MakeCamera({0, 1, -5}, {0, 1, 0});
  for (glm::vec2 px : {glm::vec2(667, 375), glm::vec2(0, 0), glm::vec2(1334, 750), glm::vec2(200, 600)}) {
    Ray ray = c.ScreenPointToRay(px);
    EXPECT_NEAR(glm::length(ray.direction), 1, kEps);
    EXPECT_NEAR(c.WorldToScreenPoint(ray.origin).z, c.nearClipPlane, kEps);
    // Any point along the ray lands on the same pixel.
    glm::vec3 far = c.WorldToScreenPoint(ray.GetPoint(7.5f));
    EXPECT_NEAR(far.x, px.x, 0.05f);
    EXPECT_NEAR(far.y, px.y, 0.05f);
  }
  c.orthographic = true;
  Ray a = c.ScreenPointToRay({100, 100}), b = c.ScreenPointToRay({900, 500});
  ExpectNear(a.direction, b.direction);
  ExpectNear(a.direction, c.transform().forward());
}

TEST_F(CameraTest, ViewportRectAndTargetTextureChangeThePixelSpace) {
  Camera& c = MakeCamera({0, 0, 0}, {0, 0, 1});
  c.rect = {0.5f, 0, 0.5f, 0.5f};  // top-right quarter of the screen
  ExpectNear(c.WorldToScreenPoint({0, 0, 5}), {1334 * 0.75f, 750 * 0.25f, 5}, 0.01f);
  EXPECT_NEAR(c.aspect(), 1334.0f / 750.0f, kEps);
  c.rect = {0, 0, 1, 1};
  c.targetTexture = CreateRenderTexture(256, 128);
  EXPECT_EQ(c.targetSize(), glm::ivec2(256, 128));
  ExpectNear(c.WorldToScreenPoint({0, 0, 5}), {128, 64, 5}, 0.01f);
  EXPECT_NEAR(c.aspect(), 2, kEps);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& other = MakeCamera({0, 0, 0}, {0, 0, 1});
  Camera& main = MakeCamera({0, 0, 0}, {0, 0, 1});
  main.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &main);
  main.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  main.SetEnabled(true);
  main.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  main.gameObject().SetActive(true);
  // Draw order: texture cameras first, then by depth.
  other.depth = 5;
  Camera& texture = MakeCamera({0, 0, 0}, {0, 0, 1});
  texture.depth = 10;
  texture.targetTexture = CreateRenderTexture(64, 64);
  std::vector<Camera*> order = Camera::allCameras();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], &texture);
  EXPECT_EQ(order[1], &main);
  EXPECT_EQ(order[2], &other);
}

TEST_F(CameraTest, ScaledCameraObjectSeesTheWorldAtTrueSize) {
  Camera& c = MakeCamera({0, 0, 0}, {0, 0, 1});
  glm::vec3 before = c.WorldToScreenPoint({1, 1, 6});
  c.transform().SetLocalScale({3, 3, 3});
  ExpectNear(c.WorldToScreenPoint({1, 1, 6}), before);
}

}  // namespace
