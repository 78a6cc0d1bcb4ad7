// Anchors, pivots and positions of rect transforms, and how they follow window resizes.
#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

class RectTransformTest : public uitest::UiTest {};

struct AnchorCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, size, position;
  // Expected top-left and bottom-right corners as a function of the canvas size.
  glm::vec2 (*topLeft)(glm::vec2 canvas);
  glm::vec2 (*bottomRight)(glm::vec2 canvas);
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(RectTransformTest, AnchorsAndPivotsFollowTheCanvasOnResize) {
  using V = glm::vec2;
  const AnchorCase cases[] = {
      {"top left", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20},
       [](V) { return V(10, 20); }, [](V) { return V(110, 70); }},
      {"bottom right", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20},
       [](V c) { return V(c.x - 110, c.y - 70); }, [](V c) { return V(c.x - 10, c.y - 20); }},
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0},
       [](V c) { return c / 2.0f - V(100, 50); }, [](V c) { return c / 2.0f + V(100, 50); }},
      {"stretch across", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-40, 60}, {0, 0},
       [](V c) { return V(20, c.y / 2 - 30); }, [](V c) { return V(c.x - 20, c.y / 2 + 30); }},
      {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {0, 0},
       [](V) { return V(50, 50); }, [](V c) { return c - V(50, 50); }},
      {"right edge pivot", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {300, 100}, {0, 30},
       [](V c) { return V(c.x - 300, c.y / 2 - 20); }, [](V c) { return V(c.x, c.y / 2 + 80); }},
  };
  auto& canvas = CreateCanvas("Canvas");
  std::vector<RectTransform*> rects;
  for (const AnchorCase& c : cases)
    rects.push_back(&Element(canvas.transform(), c.name, c.anchorMin, c.anchorMax, c.pivot, c.size, c.position));

  // The canvas is 750 high at 16:9 and wider; a narrower window keeps it 1334 wide and
  // makes it taller, so nothing laid out for 1334 across runs off the sides.
  struct Window {
    glm::ivec2 pixels;
    glm::vec2 canvas;
  };
  const Window windows[] = {
      {{1334, 750}, {1334, 750}},      {{2000, 750}, {2000, 750}},         // wider
      {{1000, 750}, {1334, 750 * 1.334f}}, {{750, 750}, {1334, 1334}},     // 4:3, square
      {{2668, 1500}, {1334, 750}},                                         // twice the pixels
  };
  for (const Window& window : windows) {
    Screen::SetSize(window.pixels.x, window.pixels.y);
    Frame();
    const std::string at = std::to_string(window.pixels.x) + "x" + std::to_string(window.pixels.y);
    const glm::vec2 c = Screen::canvasSize();
    EXPECT_NEAR(c.x, window.canvas.x, 0.01f) << "canvas width at " << at;
    EXPECT_NEAR(c.y, window.canvas.y, 0.01f) << "canvas height at " << at;
    for (size_t i = 0; i < rects.size(); ++i) {
      std::string what = std::string(cases[i].name) + " at " + at;
      auto corners = rects[i]->GetWorldCorners();
      ExpectNear(corners[0], cases[i].topLeft(c), what + " top left");
      ExpectNear(corners[2], cases[i].bottomRight(c), what + " bottom right");
      ExpectNear(rects[i]->anchoredPosition(), cases[i].position, what + " anchored position");
    }
  }
}

TEST_F(RectTransformTest, NestedElementsFollowAResizedParent) {
  auto& canvas = CreateCanvas("Canvas");
  // A bar across the top, with a badge hanging from its right end.
  auto& bar = Element(canvas.transform(), "bar", {0, 0}, {1, 0}, {0.5f, 0}, {-20, 80}, {0, 10});
  auto& badge = Element(bar.transform(), "badge", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {40, 40}, {-5, 0});
  Frame();
  ExpectNear(badge.WorldCenter(), {1334 - 10 - 5 - 20, 50}, "before");
  Screen::SetSize(2000, 750);
  Frame();
  ExpectNear(badge.WorldCenter(), {2000 - 10 - 5 - 20, 50}, "after");
  // The pivot is the transform's world position, in canvas units.
  ExpectNear(glm::vec2(badge.transform().position()), {2000 - 15, 50}, "pivot");
}

TEST_F(RectTransformTest, MovesByTheTransformAreKeptAcrossResizes) {
  auto& canvas = CreateCanvas("Canvas");
  auto& e = Element(canvas.transform(), "e", {1, 0}, {1, 0}, {1, 0}, {100, 100}, {-20, 20});
  Frame();
  // What a position tween does: write localPosition (the pivot in the parent's space).
  glm::vec3 p = e.transform().localPosition();
  e.transform().SetLocalPosition(p + glm::vec3(-50, 30, 0));
  Frame();
  ExpectNear(e.anchoredPosition(), {-70, 50}, "after the move");
  Screen::SetSize(2000, 750);
  Frame();
  ExpectNear(e.anchoredPosition(), {-70, 50}, "after the resize");
  ExpectNear(e.GetWorldCorners()[1], {2000 - 70, 50}, "top right corner");
}

TEST_F(RectTransformTest, ScaleAndSizeAroundThePivot) {
  auto& canvas = CreateCanvas("Canvas");
  auto& e = Element(canvas.transform(), "e", {0, 0}, {0, 0}, {0.5f, 1}, {100, 40}, {200, 300});
  e.transform().SetLocalScale(glm::vec3(2));
  Frame();
  auto c = e.GetWorldCorners();
  ExpectNear(c[0], {100, 220}, "top left");  // grows up and sideways from the bottom centre
  ExpectNear(c[2], {300, 300}, "bottom right");
  EXPECT_TRUE(e.ContainsCanvasPoint({120, 230}));
  EXPECT_FALSE(e.ContainsCanvasPoint({120, 310}));

  e.SetSizeWithCurrentAnchors(Axis::Horizontal, 60);
  EXPECT_FLOAT_EQ(e.size().x, 60);
  auto& stretched = Element(canvas.transform(), "s", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  stretched.SetSize({300, 200});  // with stretch anchors: sizeDelta is the difference
  EXPECT_FLOAT_EQ(stretched.sizeDelta.x, 300 - 1334);
  EXPECT_FLOAT_EQ(stretched.size().y, 200);
}

TEST_F(RectTransformTest, ReparentingWithoutWorldPoseKeepsTheAnchoredPosition) {
  auto& canvas = CreateCanvas("Canvas");
  auto& left = Element(canvas.transform(), "left", {0, 0}, {0, 1}, {0, 0.5f}, {300, 0}, {0, 0});
  auto& right = Element(canvas.transform(), "right", {1, 0}, {1, 1}, {1, 0.5f}, {300, 0}, {0, 0});
  auto& item = Element(left.transform(), "item", {0, 0}, {0, 0}, {0, 0}, {50, 50}, {10, 10});
  Frame();
  ExpectNear(item.GetWorldCorners()[0], {10, 10}, "under left");
  item.transform().SetParent(&right.transform(), false);
  Frame();
  ExpectNear(item.GetWorldCorners()[0], {1334 - 300 + 10, 10}, "under right");
  // Keeping the world pose instead keeps it on screen.
  item.transform().SetParent(&left.transform(), true);
  Frame();
  ExpectNear(item.GetWorldCorners()[0], {1334 - 300 + 10, 10}, "back, world pose kept");
  ExpectNear(item.anchoredPosition(), {1334 - 300 + 10, 10}, "anchored from the kept pose");
}

}  // namespace
