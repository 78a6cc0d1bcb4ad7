// Event routing: the topmost element that takes hits, handlers up the hierarchy,
// passing events on to ancestors, drag versus click, groups, masks and "over UI".
#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Sends scripted pointer input through the event system and checks which components hear it and in
// what order. The recording components append "id.event" strings to this one shared log, and most
// tests compare the whole log, so an extra, missing or reordered call fails as surely as a wrong
// receiver. Each test builds boxes on a fresh canvas, taps or drags at canvas positions, then
// reads the log, a click counter or the "over UI" queries. Tests that check several situations
// clear the log between them.
std::vector<std::string> events;

// Implements the press, click and drag interfaces together, so a box carrying it is the nearest
// handler for each of those events and nothing above it hears them. The id tells several recorders
// apart in the shared log.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
  std::string id;
  explicit Recorder(std::string name) : id(std::move(name)) {}
  void OnPointerDown(PointerEventData&) override { events.push_back(id + ".down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back(id + ".up"); }
  void OnPointerClick(PointerEventData&) override { events.push_back(id + ".click"); }
  void OnBeginDrag(PointerEventData&) override { events.push_back(id + ".begin"); }
  void OnDrag(PointerEventData&) override { events.push_back(id + ".drag"); }
  void OnEndDrag(PointerEventData&) override { events.push_back(id + ".end"); }
};

// A list that only scrolls.
struct DragRecorder : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
  std::string id;
  explicit DragRecorder(std::string name) : id(std::move(name)) {}
  void OnBeginDrag(PointerEventData&) override { events.push_back(id + ".begin"); }
  void OnDrag(PointerEventData&) override { events.push_back(id + ".drag"); }
  void OnEndDrag(PointerEventData&) override { events.push_back(id + ".end"); }
};

// A card that handles taps itself but hands drags to whatever list holds it.
struct Card : Component, IPointerClickHandler, IBeginDragHandler, IDragHandler, IEndDragHandler {
  void OnPointerClick(PointerEventData&) override { events.push_back("card.click"); }
  void OnBeginDrag(PointerEventData& e) override {
    // Logged before passing on, so "card.begin" has to come ahead of "list.begin".
    events.push_back("card.begin");
    // The card implements the drag interfaces itself, so the search for a handler stops here;
    // without this call the list would never hear of the drag. The member pointer names the method
    // to call on the ancestor's handler.
    EventSystem::PassToAncestors<IBeginDragHandler>(*this, e, &IBeginDragHandler::OnBeginDrag);
  }
  void OnDrag(PointerEventData& e) override {
    // Logs nothing itself, so each drag entry in the log comes from the list.
    EventSystem::PassToAncestors<IDragHandler>(*this, e, &IDragHandler::OnDrag);
  }
  void OnEndDrag(PointerEventData& e) override {
    EventSystem::PassToAncestors<IEndDragHandler>(*this, e, &IEndDragHandler::OnEndDrag);
  }
};

class EventTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The log is global and outlives the fixture, so entries of the previous test would otherwise
    // leak into this one.
    events.clear();
    canvas_ = &CreateCanvas("Canvas");
  }
  // An image of size at top-left position under parent.
  RectTransform& Box(Transform& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    // Element takes size before position, the reverse of Box. With anchors and pivot all zero, pos
    // is the offset from the parent's top-left corner: pos (100, 100) with size (300, 200) covers
    // up to (400, 300).
    auto& rt = Element(parent, name, {0, 0}, {0, 0}, {0, 0}, size, pos);
    // The Image gives the pointer something to hit; tests opt a box out through its raycastTarget.
    rt.gameObject().AddComponent<Image>();
    return rt;
  }
  GameObject* canvas_ = nullptr;
};

TEST_F(EventTest, PressOnAChildReachesTheNearestHandlerAbove) {
  auto& panel = Box(canvas_->transform(), "panel", {100, 100}, {300, 200});
  panel.gameObject().AddComponent<Recorder>("panel");
  // Stretched over the whole panel, so the tap lands on the text, which has no handler of its own.
  auto& label = Element(panel.transform(), "label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  label.gameObject().AddComponent<Text>("press me");
  Tap({200, 150});
  EXPECT_EQ(events, (std::vector<std::string>{"panel.down", "panel.up", "panel.click"}));
}

TEST_F(EventTest, TopmostTakesTheHitUnlessItOptsOut) {
  auto& below = Box(canvas_->transform(), "below", {100, 100}, {200, 200});
  below.gameObject().AddComponent<Recorder>("below");
  auto& above = Box(canvas_->transform(), "above", {150, 150}, {200, 200});  // later sibling: drawn on top
  above.gameObject().AddComponent<Recorder>("above");
  // Both boxes cover (160, 160), while (120, 120) lies only in the lower one, as the upper starts
  // at 150.
  Tap({160, 160});
  Tap({120, 120});
  EXPECT_EQ(events, (std::vector<std::string>{"above.down", "above.up", "above.click", "below.down", "below.up",
                                              "below.click"}));
  events.clear();
  above.gameObject().GetComponent<Image>()->raycastTarget = false;
  Tap({160, 160});
  EXPECT_EQ(events, (std::vector<std::string>{"below.down", "below.up", "below.click"}));

  // A canvas sorted above wins over everything of a lower one.
  events.clear();
  auto& popupCanvas = CreateCanvas("Popup", 10);
  Box(popupCanvas.transform(), "popup", {0, 0}, {400, 400}).gameObject().AddComponent<Recorder>("popup");
  Tap({160, 160});
  EXPECT_EQ(events, (std::vector<std::string>{"popup.down", "popup.up", "popup.click"}));
}

TEST_F(EventTest, GroupsAndMasksDecideWhatTakesHits) {
  auto& below = Box(canvas_->transform(), "below", {0, 0}, {400, 400});
  below.gameObject().AddComponent<Recorder>("below");
  // A later sibling of "below" that spans the canvas, so its button lies on top at (60, 60).
  auto& group = Element(canvas_->transform(), "group", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
  auto& cg = group.gameObject().AddComponent<CanvasGroup>();
  auto& button = Box(group.transform(), "button", {50, 50}, {100, 100});
  int clicks = 0;
  button.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  Tap({60, 60});
  EXPECT_EQ(clicks, 1);

  cg.interactable = false;  // still blocks, but the button does nothing
  Tap({60, 60});
  EXPECT_EQ(clicks, 1);
  // The box below stays silent: a group that is not interactable still swallows the tap.
  EXPECT_TRUE(events.empty());
  // Pressing from code obeys the group too, not just pointer input.
  button.gameObject().GetComponent<Button>()->Press();
  EXPECT_EQ(clicks, 1);

  cg.blocksRaycasts = false;  // hits pass through to what lies below
  Tap({60, 60});
  EXPECT_EQ(events, (std::vector<std::string>{"below.down", "below.up", "below.click"}));

  // Outside its mask a child neither draws nor takes hits.
  events.clear();
  // Starts at x = 500, clear of "below", which ends at 400 and would otherwise add entries of its
  // own.
  auto& window = Box(canvas_->transform(), "window", {500, 0}, {100, 100});
  window.gameObject().AddComponent<RectMask>();
  // Reaches x = 800 but is masked at 600, so 550 hits it and 700, though within its own rect, does
  // not.
  auto& inside = Box(window.transform(), "inside", {0, 0}, {300, 100});
  inside.gameObject().AddComponent<Recorder>("inside");
  Tap({550, 50});
  Tap({700, 50});
  EXPECT_EQ(events, (std::vector<std::string>{"inside.down", "inside.up", "inside.click"}));
}

TEST_F(EventTest, ADragTakenByAnAncestorCancelsTheClick) {
  auto& list = Box(canvas_->transform(), "list", {0, 0}, {400, 600});
  list.gameObject().AddComponent<DragRecorder>("list");
  // Handles clicks but not drags, so the press belongs to the button while the drag goes to the
  // list around it.
  auto& button = Box(list.transform(), "button", {0, 0}, {400, 100});
  int clicks = 0;
  button.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  Drag({200, 50}, {200, 250});
  EXPECT_EQ(clicks, 0);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events, (std::vector<std::string>{"list.begin", "list.drag", "list.drag", "list.drag", "list.drag",
                                              "list.drag", "list.drag", "list.end"}));

  // A small wobble stays a tap.
  events.clear();
  // Only 5 units long (4 across, 3 down), too short to begin a drag, so the click survives and the
  // list logs nothing.
  Drag({200, 50}, {204, 53}, 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(events.empty());
}

TEST_F(EventTest, CardsPassTheirDragsToTheListAbove) {
  auto& list = Box(canvas_->transform(), "list", {0, 0}, {400, 600});
  list.gameObject().AddComponent<DragRecorder>("list");
  auto& card = Box(list.transform(), "card", {0, 0}, {400, 100});
  card.gameObject().AddComponent<Card>();
  // Three steps of 50 units: the first is already far enough to begin the drag and also delivers a
  // drag event, hence three "list.drag" entries.
  Drag({200, 50}, {200, 200}, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"card.begin", "list.begin", "list.drag", "list.drag", "list.drag",
                                              "list.end"}));
  events.clear();
  // The list has no press or click handler, and the card's tap does not pass on, so a single entry
  // is left.
  Tap({200, 50});
  EXPECT_EQ(events, (std::vector<std::string>{"card.click"}));
}

TEST_F(EventTest, PointerOverUiOnlyAboveElementsThatTakeHits) {
  // No handler is attached: being over UI depends on the element taking hits, not on anything
  // listening.
  auto& panel = Box(canvas_->transform(), "panel", {100, 100}, {200, 200});
  auto& glass = Box(canvas_->transform(), "glass", {600, 100}, {200, 200});
  glass.gameObject().GetComponent<Image>()->raycastTarget = false;
  struct Probe {
    glm::vec2 at;
    bool over;
  };
  // On the panel, on the glass that opted out, and over empty canvas.
  for (Probe p : {Probe{{150, 150}, true}, Probe{{650, 150}, false}, Probe{{1000, 600}, false}}) {
    Input::InjectPointerMove(0, Px(p.at));
    Frame();
    EXPECT_EQ(EventSystem::IsPointerOverUI(), p.over) << p.at.x << "," << p.at.y;
  }
  EXPECT_EQ(EventSystem::RaycastTop(Px({150, 150})), &panel.gameObject());

  // A press that began on the panel stays "over UI" for the room until released.
  Input::InjectPointerDown(0, Px({150, 150}));
  Frame();
  // Leaves the panel with the button still held, which separates the two queries: where the press
  // began and where the pointer is now.
  Input::InjectPointerMove(0, Px({1000, 600}));
  Frame();
  EXPECT_TRUE(EventSystem::pressStartedOverUI());
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  Input::InjectPointerUp(0, Px({1000, 600}));
  Frame();
  EXPECT_TRUE(EventSystem::pressStartedOverUI());  // the release frame still counts
  Frame();
  EXPECT_FALSE(EventSystem::pressStartedOverUI());
  // A press begun on empty canvas must not count, even after an earlier one did.
  Input::InjectPointerDown(0, Px({1000, 600}));
  Frame();
  EXPECT_FALSE(EventSystem::pressStartedOverUI());
  Input::InjectPointerUp(0, Px({1000, 600}));
  Frame();
  panel.gameObject().SetActive(false);
  // Asked before the next Frame(), so an answer kept from the last one would still include the
  // hidden panel. The position is passed in because the pointer itself was left at (1000, 600).
  EXPECT_FALSE(EventSystem::IsPointerOverUI(Px({150, 150})));  // the list is rebuilt on demand
  Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverUI(Px({150, 150})));
}

}  // namespace
