// Scroll views driven by scripted drags and the wheel, and the endless list's recycled
// cards: which item each card shows and where it reports it is.
#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

class ScrollTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto& canvas = CreateCanvas("Canvas");
    // A 400 x 300 view at (100, 100) over a 1000-high column of content.
    view_ = &Element(canvas.transform(), "view", {0, 0}, {0, 0}, {0, 0}, {400, 300}, {100, 100});
    view_->gameObject().AddComponent<Image>();
    view_->gameObject().AddComponent<RectMask>();
    content_ = &Element(view_->transform(), "content", {0, 0}, {1, 0}, {0.5f, 0}, {0, 1000}, {0, 0});
    scroll_ = &view_->gameObject().AddComponent<ScrollRect>();
    scroll_->content = content_;
    scroll_->horizontal = false;
    Frame();
  }
  float Y() const { return content_->anchoredPosition().y; }
  RectTransform* view_ = nullptr;
  RectTransform* content_ = nullptr;
  ScrollRect* scroll_ = nullptr;
};

TEST_F(ScrollTest, DragScrollsThenInertiaCarriesOnWithinTheBounds) {
  scroll_->inertia = false;
  Drag({300, 350}, {320, 150});  // up by 200 (and sideways, which a vertical view ignores)
  EXPECT_NEAR(Y(), -200, 1e-3f);  // the content keeps to the finger from where it went down
  EXPECT_FLOAT_EQ(content_->anchoredPosition().x, 0);
  Frame(5);
  EXPECT_NEAR(Y(), -200, 1e-3f);

  scroll_->inertia = true;
  Drag({300, 350}, {300, 250});
  float released = Y();
  EXPECT_LT(released, -300);
  Frame(5);
  EXPECT_LT(Y(), released);  // still gliding
  Frame(600);
  EXPECT_GE(Y(), -700 - 0.5f);  // never past the end once settled
  EXPECT_LE(Y(), 0);
  EXPECT_FLOAT_EQ(scroll_->velocity().y, 0);
  EXPECT_NEAR(scroll_->normalizedPosition().y, -Y() / 700, 1e-3f);
}

TEST_F(ScrollTest, ElasticStretchesPastTheStartAndSpringsBackClampedStops) {
  Drag({300, 150}, {300, 350});  // pull down at the top: 200 past the edge
  EXPECT_GT(Y(), 0);
  EXPECT_LT(Y(), 200);  // rubber band: less than the finger moved
  Frame(120);
  EXPECT_NEAR(Y(), 0, 0.5f);

  scroll_->movementType = MovementType::Clamped;
  Drag({300, 150}, {300, 350});
  EXPECT_FLOAT_EQ(Y(), 0);
  scroll_->SetNormalizedPosition({0, 1});
  EXPECT_NEAR(Y(), -700, 1e-3f);
}

TEST_F(ScrollTest, WheelOverTheViewScrolls) {
  scroll_->movementType = MovementType::Clamped;
  Input::InjectPointerMove(0, Px({300, 250}));
  Input::InjectWheel(-2);
  Frame();
  EXPECT_NEAR(Y(), -2 * scroll_->scrollSensitivity, 1e-3f);
  Input::InjectWheel(5);  // back past the start: clamped
  Frame();
  EXPECT_FLOAT_EQ(Y(), 0);
  Input::InjectPointerMove(0, Px({900, 250}));  // not over the view
  Input::InjectWheel(-2);
  Frame();
  EXPECT_FLOAT_EQ(Y(), 0);
}

class EndlessListTest : public ScrollTest {
 protected:
  void SetUp() override {
    ScrollTest::SetUp();
    list_ = &view_->gameObject().AddComponent<EndlessList>();
    list_->itemSize = 100;
    list_->spacing = 0;
    auto& card = CreateUiObject("card", &content_->transform());
    card.GetComponent<RectTransform>()->sizeDelta = {380, 100};
    card.AddComponent<Image>();
    list_->onItemShown = [this](GameObject& c, int item) { shown_.push_back({c.name(), item}); };
    list_->onCardsMoved = [this](const std::vector<EndlessList::Card>&) { ++moves_; };
    list_->SetTemplate(card, 5);
    Frame();
  }
  int ItemOf(int card) const { return list_->cards()[card].itemIndex; }
  float AnchoredY(int card) const {
    return list_->cards()[card].object.Get()->GetComponent<RectTransform>()->anchoredPosition().y;
  }
  EndlessList* list_ = nullptr;
  std::vector<std::pair<std::string, int>> shown_;
  int moves_ = 0;
};

TEST_F(EndlessListTest, CardsAreRecycledAsTheListScrollsBothWays) {
  ASSERT_EQ(list_->cards().size(), 5u);
  EXPECT_EQ(shown_.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ItemOf(i), i);
    EXPECT_FLOAT_EQ(AnchoredY(i), i * 100);
  }
  EXPECT_EQ(scroll_->movementType, MovementType::Unrestricted);

  shown_.clear();
  scroll_->SetContentPosition({0, -250});
  Frame();
  // Items 2..6 are needed; the cards of items 0 and 1 now show 5 and 6.
  EXPECT_EQ(shown_, (std::vector<std::pair<std::string, int>>{{"card0", 5}, {"card1", 6}}));
  EXPECT_EQ(ItemOf(0), 5);
  EXPECT_EQ(ItemOf(2), 2);
  EXPECT_FLOAT_EQ(AnchoredY(0), 500);
  // Offsets from the view centre: item 2's centre is at the view's top edge.
  EXPECT_NEAR(list_->cards()[2].offset, -150, 1e-3f);
  EXPECT_NEAR(list_->cards()[2].normalizedOffset, -1, 1e-3f);
  EXPECT_NEAR(list_->cards()[3].offset, -50, 1e-3f);
  EXPECT_NEAR(list_->cards()[0].offset, 150, 1e-3f);

  shown_.clear();
  scroll_->SetContentPosition({0, 150});  // before item 0: endless lists go on
  Frame();
  EXPECT_EQ(ItemOf(3), -2);
  EXPECT_EQ(ItemOf(4), -1);
  EXPECT_FLOAT_EQ(AnchoredY(3), -200);

  int movesBefore = moves_;
  Frame(3);  // nothing moves, nothing reported
  EXPECT_EQ(moves_, movesBefore);
}

TEST_F(EndlessListTest, ADragOnACardScrollsTheList) {
  Drag({300, 380}, {300, 80});  // grab a card near the bottom, pull up 300
  EXPECT_LT(Y(), -300);  // the finger's way, and a little momentum on release
  Frame(600);
  int lowest = ItemOf(0);
  for (int i = 1; i < 5; ++i) lowest = std::min(lowest, ItemOf(i));
  EXPECT_GE(lowest, 2);  // the list kept going with its momentum and recycled cards
}

TEST_F(EndlessListTest, AFixedCountSizesTheContentAndHidesSpareCards) {
  list_->itemCount = 3;
  list_->padding = 10;
  list_->spacing = 5;
  scroll_->movementType = MovementType::Elastic;
  Frame();
  EXPECT_FLOAT_EQ(content_->size().y, 10 + 3 * 105 - 5 + 10);
  int active = 0;
  for (const auto& c : list_->cards()) active += c.object.Get()->activeSelf();
  EXPECT_EQ(active, 3);
  list_->ScrollToItem(2);
  EXPECT_NEAR(Y(), -(10 + 2 * 105), 1e-3f);
}

}  // namespace
