// The food drawer played through in the main scene: a card dragged out of the drawer
// becomes a food carried by the finger, falls into the room, the nimlet walks to it and
// eats it. Also the pull-outs the drawer refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/main_scene_fixture.h"
#include "core/data_manager.h"
#include "core/food_rules.h"
#include "core/master_data.h"
#include "core/prefs_ex.h"
#include "pet/follow_obj.h"
#include "scenes/main/feeding/drag_food.h"
#include "scenes/main/feeding/food_drawer.h"
#include "scenes/main/feeding/food_info.h"
#include "scenes/main/main_script.h"
#include "scenes/main/touch_manager.h"

namespace nimlet {
namespace {

using platform::GameObject;
using platform::Input;
using platform::PrefsStore;
using platform::WallClock;
namespace ui = platform::ui;

class FoodScene : public nimlet_test::MainSceneTest {
 protected:
  // Past the tutorial, rested, hungry at level 6 (8500 s since the last meal), with five
  // of every food in stock.
  void LoadRoom() {
    const int64_t now = kAfternoon;
    WallClock::Set(now, kOffsetMinutes);
    StoreAwakeNimlet(now, 4, 80);
    SetInt(DataManager::MY_NIMLET_AGE, 3);
    PrefsEx::SetLong(DataManager::LAST_MEAL_TIME, now - 8500 * platform::kTicksPerSecond);
    const std::vector<int32_t> stock(15, 5);
    PrefsEx::SetIntArray(DataManager::ARRAY_FOOD_VALUE, stock);
    LoadMain();
  }

  // The drawer the interface builds, or one built here on the main canvas when the
  // interface has none yet; open, at the top of the screen.
  void OpenDrawer(int startFoodID = -1) {
    if (startFoodID >= 0) ms->startFoodID = startFoodID;
    if (!platform::FindObjectCanvasPoint("FoodScroll")) {
      ui::Canvas* canvas = platform::FindObjectOfType<ui::Canvas>();
      ASSERT_NE(canvas, nullptr);
      GameObject& panel = ui::CreateUiObject("DragFoodPanel", &canvas->transform());
      auto* r = panel.GetComponent<ui::RectTransform>();
      r->SetAnchors({0, 0}, {1, 0});
      r->pivot = {0.5f, 0};
      r->sizeDelta = {0, 200};
      r->SetAnchoredPosition({0, 20});
      BuildFoodDrawer(panel);
    } else if (platform::FindObjectCanvasPoint("Btn_Menu")) {
      ASSERT_TRUE(Tap("Btn_Menu"));
      Seconds(1);  // the fan slides out
      ASSERT_TRUE(Tap("Btn_Menu_Food"));
      Seconds(0.6);
    }
    Frames(2);
  }

  // The cards in list order (the list position each shows).
  std::vector<DragFood*> CardsInOrder() {
    std::vector<std::pair<int, DragFood*>> items;
    for (ui::EndlessList* list : platform::FindObjectsOfType<ui::EndlessList>())
      for (const ui::EndlessList::Card& c : list->cards())
        if (GameObject* o = c.object.Get())
          if (DragFood* d = o->GetComponent<DragFood>()) items.push_back({c.itemIndex, d});
    std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<DragFood*> out;
    for (auto& i : items) out.push_back(i.second);
    return out;
  }

  // The card of a food, scrolled into the middle of the drawer.
  DragFood* ShowFood(int food) {
    for (ui::EndlessList* list : platform::FindObjectsOfType<ui::EndlessList>())
      for (const ui::EndlessList::Card& c : list->cards())
        if (GameObject* o = c.object.Get())
          if (DragFood* d = o->GetComponent<DragFood>(); d && d->myFoodID == food) {
            list->ScrollToItem(c.itemIndex - 3);
            Frames(2);
            return d;
          }
    return nullptr;
  }

  glm::vec2 NimletOnScreen() {
    const glm::vec3 at = ms->myNimlet->transform().TransformPoint({0.6f, 0.0f, 0.0f});
    const glm::vec3 s = platform::Camera::main()->WorldToScreenPoint(at);
    return {s.x, s.y};
  }

  glm::vec2 CardOnScreen(DragFood& card) {
    ui::UiSystem::UpdateLayout();
    return platform::Screen::CanvasToScreen(card.gameObject().GetComponent<ui::RectTransform>()->WorldCenter());
  }

  // Presses the card, drags by the path (screen pixels, step by step) and lets go.
  void DragCard(DragFood& card, std::vector<glm::vec2> path) {
    glm::vec2 at = CardOnScreen(card);
    Input::InjectPointerDown(0, at);
    Frames();
    for (glm::vec2 to : path) {
      const glm::vec2 from = at;
      for (int i = 1; i <= 12; ++i) {
        at = glm::mix(from, to, i / 12.0f);
        Input::InjectPointerMove(0, at);
        Frames();
      }
    }
    Frames(10);
    Input::InjectPointerUp(0, at);
    Frames();
  }

  int FoodsInRoom() { return static_cast<int>(ms->FoodBox->transform().childCount()); }
};

TEST_F(FoodScene, CardsRunFromTheStartFood) {
  LoadRoom();
  OpenDrawer(8);
  std::vector<int> shown;
  const std::vector<DragFood*> cards = CardsInOrder();
  ASSERT_EQ(cards.size(), 15u);
  const int first = static_cast<int>(std::find_if(cards.begin(), cards.end(), [](DragFood* d) {
                      return d->myFoodID == 8;
                    }) - cards.begin());
  for (int i = 0; i < 15; ++i) shown.push_back(cards[(first + i) % 15]->myFoodID);
  EXPECT_EQ(shown, (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 0, 1, 2, 3, 4, 5, 6, 7}));
  // What a card shows is on its own children (the cards are copies of one template).
  GameObject* corn = GameObject::Find("FoodCard7");
  ASSERT_NE(corn, nullptr);
  EXPECT_EQ(platform::FindTextOf(corn->transform().Find("FoodName")->gameObject()), "とうもろこし");
  EXPECT_EQ(platform::FindTextOf(corn->transform().Find("ValueBadge")->gameObject()), "5");
  EXPECT_EQ(corn->transform().Find("CardColor")->gameObject().GetComponent<ui::Image>()->color, CategoryColor(2));
  EXPECT_NE(corn->transform().Find("FoodImage")->gameObject().GetComponent<ui::Image>()->sprite, nullptr);
}

// Scripts name a card (@FoodCard4): the point must press that card where it is drawn,
// also after the drawer has scrolled; a card scrolled out of sight has no point.
TEST_F(FoodScene, ACardByNameIsPressedWhereItIsDrawnInTheScrolledDrawer) {
  LoadRoom();
  OpenDrawer();
  for (int food : {4, 12, 0}) {
    ASSERT_NE(ShowFood(food), nullptr);
    int onScreen = 0;
    for (int other = 0; other < 15; ++other) {
      const std::string name = "FoodCard" + std::to_string(other);
      auto named = platform::FindObjectCanvasPoint(name);
      if (!named) continue;
      ++onScreen;
      GameObject* hit = platform::ui::EventSystem::RaycastTop(platform::Screen::CanvasToScreen(*named));
      ASSERT_NE(hit, nullptr) << name;
      bool onCard = false;
      for (const platform::Transform* t = &hit->transform(); t; t = t->parent()) onCard |= t->gameObject().name() == name;
      EXPECT_TRUE(onCard) << name << " pressed " << hit->name() << " with food " << food << " in the middle";
    }
    EXPECT_GE(onScreen, 8);
    EXPECT_LT(onScreen, 15) << "cards out of sight have no point";
  }
}

TEST_F(FoodScene, DraggedCardBecomesFoodTheNimletEats) {
  LoadRoom();
  OpenDrawer();
  DragFood* card = ShowFood(3);  // a snack
  ASSERT_NE(card, nullptr);
  const int food = card->myFoodID;
  const int levelBefore = ms->CalcHungryCount();
  const int snacks = dm->mySnackPt;
  ASSERT_EQ(levelBefore, 6);

  // Straight down out of the drawer, then across to the nimlet.
  const glm::vec2 beside = NimletOnScreen();
  DragCard(*card, {CardOnScreen(*card) + glm::vec2(0, 220), beside});
  ASSERT_EQ(FoodsInRoom(), 1) << "no food came out of the drawer";
  EXPECT_EQ(ms->currentFoodValue, 1);
  EXPECT_EQ(dm->foodValue[food], 4) << "the pull-out takes one from the stock in memory";
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_FOOD_VALUE)[food], 5) << "stored stock drops only at the meal";

  for (int i = 0; i < 60 * 30 && FoodsInRoom() > 0; ++i) Frames();
  ASSERT_EQ(FoodsInRoom(), 0) << "the nimlet did not eat the food";
  EXPECT_EQ(ms->CalcHungryCount(), levelBefore - 1);
  EXPECT_EQ(dm->mySnackPt, snacks + 1);
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_FOOD_VALUE)[food], 4);
  EXPECT_EQ(ms->currentFoodValue, 0);
}

// The first meal of the tutorial: a newborn does not crawl to food yet, so a food must
// be able to land on it and be eaten there.
TEST_F(FoodScene, AFoodDroppedOnTheNewbornIsItsFirstMeal) {
  const int64_t now = kAfternoon;
  WallClock::Set(now, kOffsetMinutes);
  StoreAwakeNimlet(now, 1, 80);
  SetInt(DataManager::MY_NIMLET_AGE, 0);
  PrefsEx::SetLong(DataManager::LAST_MEAL_TIME, now - 8500 * platform::kTicksPerSecond);
  PrefsEx::SetIntArray(DataManager::ARRAY_FOOD_VALUE, std::vector<int32_t>(15, 5));
  LoadMain();
  OpenDrawer();
  DragFood* card = ShowFood(3);
  ASSERT_NE(card, nullptr);
  // The player carries the food over the baby and lets go there: it hangs on the line
  // of sight, so it must fall along it, onto the baby, and not short of it.
  glm::vec2 at = CardOnScreen(*card);
  Input::InjectPointerDown(0, at);
  Frames();
  const auto moveTo = [&](glm::vec2 to) {
    const glm::vec2 from = at;
    for (int i = 1; i <= 12; ++i) {
      at = glm::mix(from, to, i / 12.0f);
      Input::InjectPointerMove(0, at);
      Frames();
    }
  };
  moveTo(CardOnScreen(*card) + glm::vec2(0, 220));
  const auto babyFeet = [&] {
    const glm::vec3 s = platform::Camera::main()->WorldToScreenPoint(ms->myNimlet->transform().position());
    return glm::vec2(s.x, s.y);
  };
  for (int i = 0; i < 5; ++i) moveTo(babyFeet());  // the camera settles home while it is carried
  ASSERT_EQ(FoodsInRoom(), 1);
  GameObject* shadow = TouchManager::Instance()->dropShadow.Get();
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(shadow->activeInHierarchy()) << "a carried food shows where it will land";
  EXPECT_LT(glm::length(shadow->transform().position() - ms->myNimlet->transform().position()), 0.3f);
  const glm::vec3 sizeBefore = ms->myNimlet->transform().localScale();
  Input::InjectPointerUp(0, at);
  Frames();
  EXPECT_FALSE(shadow->activeInHierarchy()) << "the drop shadow goes with the release";
  for (int i = 0; i < 60 * 5 && FoodsInRoom() > 0; ++i) Frames();
  EXPECT_EQ(FoodsInRoom(), 0) << "the newborn did not eat what landed on it";
  EXPECT_EQ(platform::PrefsStore::GetInt(DataManager::COMPLETE_TUTORIAL_NUMBER), 2) << "the first meal moves the tutorial on";
  EXPECT_EQ(ms->myNimlet->transform().localScale(), sizeBefore) << "a meal keeps the size the room draws it at";
}

TEST_F(FoodScene, RefusedPullOuts) {
  LoadRoom();
  OpenDrawer();
  DragFood* card = ShowFood(7);
  ASSERT_NE(card, nullptr);
  const int food = card->myFoodID;
  const glm::vec2 room = NimletOnScreen();

  // A room holding 20 foods takes no 21st.
  ms->currentFoodValue = MainScript::maxFoodValue;
  DragCard(*card, {CardOnScreen(*card) + glm::vec2(0, 220), room});
  EXPECT_EQ(FoodsInRoom(), 0);
  EXPECT_EQ(dm->foodValue[food], 5);
  ms->currentFoodValue = 0;

  // A sideways drag becomes a scroll: nothing comes out for the rest of that drag.
  const glm::vec2 start = CardOnScreen(*card);
  DragCard(*card, {start + glm::vec2(180, 0), room});
  EXPECT_EQ(FoodsInRoom(), 0);

  // No stock, no food.
  card = ShowFood(7);
  ASSERT_NE(card, nullptr);
  dm->foodValue[card->myFoodID] = 0;  // the card sees it by itself
  DragCard(*card, {CardOnScreen(*card) + glm::vec2(0, 220), room});
  EXPECT_EQ(FoodsInRoom(), 0);
  EXPECT_EQ(card->uiCardFrame->color, glm::vec4(0, 0, 0, 120.0f / 255.0f));

  // The same pull with stock and room to spare does take a food out.
  dm->foodValue[card->myFoodID] = 5;
  Frames();
  DragCard(*card, {CardOnScreen(*card) + glm::vec2(0, 220), room});
  EXPECT_EQ(FoodsInRoom(), 1);
  EXPECT_EQ(card->uiCardFrame->color, glm::vec4(1));
}

}  // namespace
}  // namespace nimlet
