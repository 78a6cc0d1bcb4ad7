// The item drawer in the main room, loaded headless: a drink pulled out of the drawer,
// carried by the same finger and drunk by the nimlet; the drinks' points and stored
// stock; the room-size cards and their limits; the soap-bubble card.
#include <string>
#include <vector>

#include "common/main_scene_fixture.h"
#include "core/data_manager.h"
#include "core/item_rules.h"
#include "core/prefs_ex.h"
#include "pet/follow_obj.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_default.h"
#include "scenes/main/heart.h"
#include "scenes/main/items/drag_item.h"
#include "scenes/main/items/item_info.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"
#include "scenes/main/touch_manager.h"
#include "services/sound_manager.h"

namespace nimlet {
namespace {

using platform::GameObject;
using platform::Input;
using platform::PrefsStore;
using platform::WallClock;

// Drives the item cards with injected touches, frame by frame, and compares the counts a card use
// can change: the card's hasValue, the stored array, and in places the data manager's itemValue.
// The order is fixed: Preset writes the store, LoadMain then starts the room from it and sets ui,
// and only after that can cards be found and dragged. Drags go through DragCard, which can leave
// the finger down so that a test can look at the carried state before it lifts the finger itself.
class ItemsScene : public nimlet_test::MainSceneTest {
 protected:
  // A fed, rested nimlet past the tutorial at 15:00 local, with this item stock.
  void Preset(std::vector<int> items, float roomScale = 0.7f) {
    const int64_t now = kAfternoon;
    WallClock::Set(now, kOffsetMinutes);
    StoreAwakeNimlet(now, 6, 100);
    SetInt(DataManager::MY_NIMLET_AGE, 3);
    SetInt(DataManager::MY_POINT, 0);
    // Short lists are padded with zeros, so {0, 2} means two of item 1 and none of the others; the
    // index is the item id.
    items.resize(DataManager::kItemSlots, 0);
    PrefsEx::SetIntArray(DataManager::ARRAY_ITEM_VALUE, items);
    PrefsStore::SetFloat(DataManager::MY_ROOM_SCALE, roomScale);
  }

  // Loads the room with the item drawer open.
  void LoadMain() {
    // The qualified name calls the fixture's loader; a plain LoadMain() here would call itself
    // without end.
    MainSceneTest::LoadMain();
    // A failed ASSERT leaves only the function it stands in, so the failure has to be asked for
    // before the room is used.
    if (HasFatalFailure()) return;
    ui = UIManager::InstanceIfAny();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->itemCard_Drink.Get(), nullptr) << "the interface holds the item cards";
    ui->OpenItemPanel();
    // Gives the drawer time to slide out, so that a card's screen point is final before it is
    // pressed.
    Seconds(1);
  }

  // Inactive objects are searched too, so a card's count can still be read after the drawer has
  // closed.
  DragItem& Card(const std::string& name) {
    GameObject* card = GameObject::FindIncludingInactive(name);
    EXPECT_NE(card, nullptr) << name;
    return *card->GetComponent<DragItem>();
  }

  // Presses a card and drags it to the screen point `to` over `steps` frames; the
  // finger stays down unless release.
  glm::vec2 DragCard(const std::string& name, glm::vec2 to, int steps = 20, bool release = true) {
    // The layout is brought up to date first, because the press point is computed from the card's
    // place on the canvas.
    platform::ui::UiSystem::UpdateLayout();
    std::optional<glm::vec2> at = platform::FindObjectCanvasPoint(name);
    EXPECT_TRUE(at.has_value()) << name << " is not on screen";
    const glm::vec2 from = platform::Screen::CanvasToScreen(at.value_or(glm::vec2(0)));
    Input::InjectPointerDown(0, from);
    Frames();
    glm::vec2 p = from;
    for (int i = 1; i <= steps; ++i) {
      // Each point is computed from the start instead of adding up small moves, so the last step,
      // i == steps, has the factor 1 and lands on `to`. With 20 steps every frame covers a
      // twentieth of the way.
      p = from + (to - from) * (static_cast<float>(i) / steps);
      Input::InjectPointerMove(0, p);
      Frames();
    }
    if (release) {
      Input::InjectPointerUp(0, p);
      Frames();
    }
    // A caller that keeps the finger down needs this point to lift it where the drag ended.
    return p;
  }

  // Takes every live object tagged "Item" that has an ItemInfo, whatever its itemId. Objects
  // already marked for destruction are left out, since the tag search can still return them.
  std::vector<GameObject*> Drinks() {
    std::vector<GameObject*> out;
    for (GameObject* o : GameObject::FindGameObjectsWithTag("Item"))
      if (o->GetComponent<ItemInfo>() && !o->destroyPending()) out.push_back(o);
    return out;
  }

  // Counts only direct children of HeartBox; hearts already marked for destruction no longer
  // count, so two readings around one frame give the hearts made in it.
  int LiveHearts() {
    int n = 0;
    for (platform::Transform* c : ms->HeartBox->transform().children())
      n += c->gameObject().GetComponent<HeartScript>() != nullptr && !c->gameObject().destroyPending();
    return n;
  }

  std::vector<int> StoredItems() { return PrefsEx::GetIntArray(DataManager::ARRAY_ITEM_VALUE); }

  glm::vec2 RoomCentre() { return platform::Screen::CanvasToScreen({667, 520}); }

  UIManager* ui = nullptr;
};

TEST_F(ItemsScene, ADrinkPulledOutIsCarriedAndDrunkByTheNimlet) {
  Preset({0, 2});
  LoadMain();
  DragItem& card = Card("itemCard_Drink");
  ASSERT_EQ(card.hasValue, 2);

  // Out of the drawer: the drink is made at once and rides on the finger.
  const glm::vec2 end = DragCard("itemCard_Drink", RoomCentre(), 20, false);
  // The finger is still down here, so exactly one drink must exist before any release.
  std::vector<GameObject*> drinks = Drinks();
  ASSERT_EQ(drinks.size(), 1u);
  GameObject& drink = *drinks[0];
  EXPECT_EQ(drink.GetComponent<ItemInfo>()->itemId, kItemDrink);
  EXPECT_EQ(TouchManager::Instance()->touchObj, drink.handle());
  EXPECT_EQ(card.hasValue, 1);
  EXPECT_EQ(StoredItems()[kItemDrink], 2) << "the stock drops only when it is drunk";
  EXPECT_FALSE(ui->isOpenItemPanel) << "the drawer closes";
  FollowObj* follow = ms->myNimlet->GetComponent<FollowObj>();
  EXPECT_EQ(follow->TargetObj, drink.handle()) << "the nimlet runs after it";
  auto* body = drink.GetComponent<platform::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->useGravity()) << "carried";

  // Let go: it falls, the nimlet reaches it and drinks it.
  Input::InjectPointerUp(0, end);
  Frames(2);
  EXPECT_TRUE(body->useGravity());
  // The handle outlives the object: Get() returns null once the drink is gone, while the reference
  // `drink` must not be touched after that.
  platform::ObjectHandle handle = drink.handle();
  int frames = 0, heartsBefore = 0;
  while (handle.Get() && frames < 60 * 20) {
    // Sampled before each frame, so when the loop ends it holds the count from just before the
    // frame in which the drink vanished. The limit of 60 * 20 frames is 20 s at 60 frames a
    // second.
    heartsBefore = LiveHearts();
    Frames();
    ++frames;
  }
  ASSERT_EQ(handle.Get(), nullptr) << "not drunk within 20 s";
  EXPECT_EQ(LiveHearts() - heartsBefore, 150);
  EXPECT_EQ(StoredItems()[kItemDrink], 1);
  EXPECT_EQ(dm->itemValue[kItemDrink], 1);
  EXPECT_EQ(card.hasValue, 1);
  Seconds(11);  // the slowest heart flies 10 s
  // Preset stored 0 points, so the 150 hearts have brought one point each once all have landed.
  EXPECT_EQ(dm->myPoint, 150);
}

TEST_F(ItemsScene, DrinksGiveTheirPointsOnceAndOtherItemsAreNotDrunk) {
  Preset({3, 3});
  LoadMain();
  struct Case {
    int itemId;
    const char* prefab;
    bool drink;
    int hearts;
  };
  // The last case puts the box extension's id on the drink's prefab: the answer has to come from
  // ItemInfo::itemId, not from the model.
  const Case cases[] = {{kItemDrinkEX, "Prefab/Item/itemCard_DrinkEX", true, 500},
                        {kItemDrink, "Prefab/Item/itemCard_Drink", true, 150},
                        {kItemBoxExtension, "Prefab/Item/itemCard_Drink", false, 0}};
  for (const Case& c : cases) {
    GameObject* obj = platform::Assets::InstantiatePrefab(c.prefab, &ms->InteriorBox->transform());
    ASSERT_NE(obj, nullptr) << c.prefab;
    obj->SetTag("Item");
    obj->AddComponent<ItemInfo>().itemId = c.itemId;
    Frames();
    EXPECT_EQ(ms->IsDrinkItem(*obj), c.drink) << c.itemId;
    if (!c.drink) continue;
    const std::vector<int> before = StoredItems();
    const int heartsBefore = LiveHearts();
    ms->UseItem(*obj);
    // The second call must add neither hearts nor a second deduction, so the stock below falls by
    // exactly one.
    ms->UseItem(*obj);  // a second contact in the same frame
    Frames();
    EXPECT_EQ(LiveHearts() - heartsBefore, c.hearts) << c.itemId;
    EXPECT_EQ(StoredItems()[c.itemId], before[c.itemId] - 1) << c.itemId;
  }
}

TEST_F(ItemsScene, RoomSizeCardsCountStepsAndResizeTheRoom) {
  Preset({0, 0, 0, 0, 5}, 1.0f);
  LoadMain();
  DragItem& grow = Card("itemCard_BoxExtension");
  DragItem& shrink = Card("itemCard_BoxReduction");
  // The counts fit steps of 0.1 above the smallest scale 0.7: at 1.0 three steps are in use, so
  // the reduction card shows 3 and the extension card 5 - 3 = 2. Each use moves one step from one
  // card to the other; their sum stays 5.
  EXPECT_EQ(grow.hasValue, 2);
  EXPECT_EQ(shrink.hasValue, 3);

  DragCard("itemCard_BoxExtension", RoomCentre());
  EXPECT_EQ(grow.hasValue, 1);
  EXPECT_EQ(shrink.hasValue, 4);
  EXPECT_NEAR(PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE), 1.1f, 1e-4);
  platform::Audio* audio = platform::DefaultAudio();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->IsMusicPaused()) << "the music pauses while the box changes";
  Seconds(3.2);
  EXPECT_NEAR(ms->RoomBox->transform().localScale().x, 1.1f, 1e-3) << "the room grew";
  EXPECT_NEAR(TouchManager::Instance()->maxAreaX, 6.6f, 1e-3);
  EXPECT_TRUE(audio->IsMusicPlaying()) << "and comes back once the box has its size";
  EXPECT_EQ(audio->CurrentMusic(), SoundManager::BGM_main);

  // An accepted card closes the drawer, so it has to be opened again, and have slid out, before
  // the next card can be pressed.
  ui->OpenItemPanel();
  Seconds(1);
  DragCard("itemCard_BoxReduction", RoomCentre());
  EXPECT_EQ(grow.hasValue, 2);
  EXPECT_EQ(shrink.hasValue, 3);
  EXPECT_NEAR(PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE), 1.0f, 1e-4);
}

TEST_F(ItemsScene, RoomSizeCardsStopAtTheLimits) {
  struct Case {
    float scale;
    const char* card;
  };
  // The largest room with every expansion used, and the smallest room.
  for (const Case& c : {Case{1.5f, "itemCard_BoxExtension"}, Case{0.7f, "itemCard_BoxReduction"}}) {
    SCOPED_TRACE(c.card);
    Preset({0, 0, 0, 0, 8}, c.scale);
    LoadMain();
    // At 1.5 all eight steps above 0.7 are in use, so 8 - 8 = 0 extensions remain; at 0.7 there is
    // no step to take back.
    EXPECT_EQ(Card(c.card).hasValue, 0);
    DragCard(c.card, RoomCentre());
    EXPECT_EQ(Card(c.card).hasValue, 0);
    EXPECT_NEAR(PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE), c.scale, 1e-4);
    EXPECT_TRUE(ui->isOpenItemPanel) << "a refused card keeps the drawer";
    // Rebuilds the fixture by hand so that the second case starts fresh. SetUp after the last case
    // leaves the framework a live fixture for its own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(ItemsScene, TheBubbleCardStartsABubblePlayAndStoresItsCount) {
  Preset({1, 0, 0, 0, 0, 0, 3});
  LoadMain();
  DragCard("itemCard_Bubble", RoomCentre(), 20, false);
  EXPECT_TRUE(ms->isCreateBubble);
  EXPECT_EQ(Card("itemCard_Bubble").hasValue, 2);
  // Unlike a drink, whose stock falls when it is drunk, the bubble card is paid for while the
  // finger is still down.
  EXPECT_EQ(StoredItems()[kItemBubble], 2) << "stored at once";
  EXPECT_EQ(StoredItems()[kItemDrinkEX], 1);
  Input::InjectPointerUp(0, RoomCentre());
  Frames(2);
  // Five more given while the room is open (a present) show on the card at once.
  dm->itemValue[kItemBubble] += 5;
  // Only itemValue was changed, with no call to the card; one frame later it shows 2 + 5 = 7.
  Frames();
  EXPECT_EQ(Card("itemCard_Bubble").hasValue, 7);
}

}  // namespace
}  // namespace nimlet
