// The arrangement mode in the room, played through headless: pulling furniture out of
// the drawer, lifting and dropping it, the walls, the refusals, the papers, the tabs and
// the reset, the saved arrangement across a restart, and the nimlet's bed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/main_scene_fixture.h"
#include "core/data_manager.h"
#include "core/interior_rules.h"
#include "core/prefs_ex.h"
#include "pet/follow_obj.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/ui.h"
#include "scenes/main/interior/arrangement_mode.h"
#include "scenes/main/interior/drag_interior.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"
#include "scenes/main/touch_manager.h"
#include "services/interior_info.h"

namespace nimlet {
namespace {

using platform::GameObject;
using platform::Input;
using platform::PrefsStore;
using platform::WallClock;

// Fixture for driving the arrangement mode with injected touches and interface commands. A test
// calls Preset, may overwrite single prefs, then LoadMain, then Enter; the pointers ms, ui and tm
// are usable once LoadMain has passed. Positions are world floor coordinates, turned into screen
// pixels by ScreenOf at the moment of use.
class InteriorScene : public nimlet_test::MainSceneTest {
 protected:
  // A rested, fed nimlet past the tutorial at 15:00 local in the smallest room, owning
  // these goods ("|name:count" dictionaries).
  void Preset(const std::string& tables = "|table_cardboard:2", const std::string& beds = "|bed_cardboard:1") {
    // Writes prefs and the clock but no arrangement, so a test that wants furniture already
    // standing sets ARRAY_INTERIOR_SETTING itself, before LoadMain reads it.
    WallClock::Set(kAfternoon, kOffsetMinutes);
    StoreAwakeNimlet(kAfternoon, 6, 100);
    SetInt(DataManager::MY_NIMLET_AGE, 3);
    PrefsStore::SetFloat(DataManager::MY_ROOM_SCALE, 0.7f);
    PrefsStore::SetString(DataManager::DICT_MY_TABLE, tables);
    PrefsStore::SetString(DataManager::DICT_MY_BED, beds);
    PrefsStore::SetString(DataManager::DICT_MY_WALL, "|wall_star:1|wall_brick:1");
    PrefsStore::SetString(DataManager::DICT_MY_FLOOR, "|floor_wood:1");
  }

  // Hides the base version to fetch the two managers again. It also serves as the restart within a
  // test, after which pointers into the previous scene must not be used.
  void LoadMain() {
    MainSceneTest::LoadMain();
    // A failed ASSERT in the base leaves just that function, so it has to be checked here before
    // going on.
    if (HasFatalFailure()) return;
    ui = UIManager::InstanceIfAny();
    tm = TouchManager::InstanceIfAny();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(tm, nullptr);
  }

  // Argument "1" enters the mode and "0" leaves it. The second gives the drawer time to open
  // before a card is looked up.
  void Enter() {
    ASSERT_TRUE(Command("ui", {"RearrangeInterior", "1"}));
    Seconds(1);
  }

  // Drops the depth. The result holds for the camera as it stands now, so take it again after the
  // camera may have moved.
  static glm::vec2 ScreenOf(glm::vec3 world) {
    return glm::vec2(platform::Camera::main()->WorldToScreenPoint(world));
  }

  // Presses the card, pulls it down out of the drawer and on to the floor point `to`,
  // holds there a moment and lets go unless told not to.
  void PullCard(const std::string& card, glm::vec3 to, bool release = true) {
    // Brings the card rectangles up to date first; otherwise the press could aim at where a card
    // was before the last change.
    platform::ui::UiSystem::UpdateLayout();
    std::optional<glm::vec2> at = platform::FindObjectCanvasPoint(card);
    ASSERT_TRUE(at.has_value()) << card << " is not on screen";
    const glm::vec2 from = platform::Screen::CanvasToScreen(*at);
    Input::InjectPointerDown(0, from);
    Frames();
    // Straight down past the drop line, then across the room.
    const glm::vec2 below = from + glm::vec2(0, platform::Screen::CanvasToScreen({0, 200}).y);
    // Screen y grows downwards, so adding the converted 200 canvas units pulls the card down out
    // of the drawer before the finger turns towards the room.
    MoveTo(from, below, 8);
    MoveTo(below, ScreenOf(to), 12);
    Frames(10);
    // The floor point is projected again here, so the finger lets go over it even if the camera
    // shifted during the drag. With release false the pointer stays down and the caller has to
    // lift it.
    if (release) Release(ScreenOf(to));
  }

  // Sends one move per frame, ending exactly on `to`: with 8 steps the finger is at 1/8 of the way
  // after the first frame and at 8/8 after the last. The cast matters, as integer division would
  // give 0 until the final step.
  static void MoveTo(glm::vec2 from, glm::vec2 to, int steps) {
    for (int i = 1; i <= steps; ++i) {
      Input::InjectPointerMove(0, from + (to - from) * (static_cast<float>(i) / steps));
      Frames();
    }
  }

  static void Release(glm::vec2 at) {
    Input::InjectPointerUp(0, at);
    Frames(2);
  }

  // A long press on the placed piece (aimed at the middle of its height), then the
  // finger carries it to `to`.
  void Lift(GameObject& piece, glm::vec3 to) {
    // A first touch hands the camera from its glide home to the finger; it may step
    // there, so the aim is taken after it.
    const glm::vec2 first = ScreenOf(piece.transform().position());
    // This short touch must end before the long press starts, or the two would count as one press.
    Input::InjectPointerDown(0, first);
    Frames();
    Release(first);
    Seconds(0.3);
    // A piece without InteriorInfo is taken as 0.5 high, which puts the aim 0.3 above its origin.
    const float height = piece.GetComponent<InteriorInfo>() ? piece.GetComponent<InteriorInfo>()->ScaleY : 0.5f;
    const glm::vec2 at = ScreenOf(piece.transform().position() + glm::vec3(0, 0.6f * height, 0));
    Input::InjectPointerDown(0, at);
    Frames();
    // The finger stays still for the whole hold; moving starts after isHold has been confirmed.
    Seconds(0.8);
    ASSERT_TRUE(tm->isHold) << "the long press lifts it; pressed "
                            << (tm->touchObj.Get() ? tm->touchObj.Get()->name() : std::string("nothing"));
    // Returns with the finger still down, so the caller can look at the carried piece and then
    // call Release.
    MoveTo(at, ScreenOf(to), 15);
    Frames(5);
  }

  std::vector<GameObject*> Pieces() {
    std::vector<GameObject*> out;
    // Skips empty slots and pieces already marked for destruction, so a piece sent back to storage
    // stops counting at once. The result is in slot order but closed up: with slot 1 empty, the
    // piece in slot 2 comes out at index 1.
    for (const platform::ObjectHandle& h : ms->myInterior)
      if (GameObject* o = h.Get(); o && !o->destroyPending()) out.push_back(o);
    return out;
  }

  // Reads the stored text rather than the scene, so it shows what a restart would find. An empty
  // slot is an empty optional.
  static InteriorArray Saved() {
    return PrefsEx::ParseInteriorArray(PrefsStore::GetString(DataManager::ARRAY_INTERIOR_SETTING));
  }

  std::string Counter() {
    // A missing counter gives "(none)", which fails a comparison with a readable message instead
    // of a null access.
    GameObject* t = ms->interiorValueText.Get();
    return t ? t->GetComponent<platform::ui::Text>()->text : std::string("(none)");
  }

  // The walls' line of the room (0.7 × 6).
  float Wall() const { return tm->maxAreaX; }

  // Null until LoadMain, and set anew by every LoadMain of this fixture.
  UIManager* ui = nullptr;
  TouchManager* tm = nullptr;
};

TEST_F(InteriorScene, TheFirstTablePulledIntoTheRoomIsPlacedSavedAndThereAfterARestart) {
  Preset();
  LoadMain();
  Enter();
  ASSERT_TRUE(ui->rearrangePanel->activeSelf());
  EXPECT_FALSE(ui->mainPanel->activeSelf()) << "the normal interface steps aside";
  EXPECT_EQ(ui->currentInteriorPanelNo, 1);
  EXPECT_TRUE(ui->isOpenInteriorPanel);
  EXPECT_FALSE(ms->myNimlet->GetComponent<FollowObj>()->enabled()) << "the nimlet stands still";
  EXPECT_EQ(Counter(), "0");

  PullCard("table_cardboard", {-1.3f, 0, 1.2f});
  std::vector<GameObject*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 1u);
  GameObject& table = *pieces[0];
  EXPECT_EQ(table.name(), "table_cardboard");
  EXPECT_TRUE(table.CompareTag("Interior"));
  // Pieces() leaves out gaps, so the slot itself is compared by handle.
  EXPECT_EQ(ms->myInterior[0], table.handle()) << "the first empty slot";
  EXPECT_EQ(ms->DictSetInterior["table_cardboard"], 1);
  EXPECT_EQ(Counter(), "1");
  auto* info = table.GetComponent<InteriorInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->myCategory, "table");
  EXPECT_FALSE(info->isCarried());
  EXPECT_EQ(table.transform().parent(), &ms->InteriorBox->transform());
  // The card counts it: one of two left.
  GameObject& card = ui->contentBox_Interior->transform().GetChild(0)->gameObject();
  EXPECT_EQ(card.transform().Find("ValueBadge/Value")->gameObject().GetComponent<platform::ui::Text>()->text, "1/2");

  const InteriorArray saved = Saved();
  ASSERT_EQ(saved.size(), static_cast<size_t>(MainScript::maxInteriorValue));
  ASSERT_TRUE(saved[0].has_value()) << PrefsStore::GetString(DataManager::ARRAY_INTERIOR_SETTING);
  EXPECT_EQ(saved[0]->category, "table");
  EXPECT_EQ(saved[0]->assetName, "table_cardboard");
  const glm::vec3 placed = table.transform().position();
  EXPECT_NEAR(saved[0]->position.x, placed.x, 0.05f);
  EXPECT_NEAR(saved[0]->position.z, placed.z, 0.05f);
  // Placing moves the piece on to the grid, by up to half a unit when it goes to the nearest line,
  // hence 0.6 here against 0.05 for the saved copy.
  EXPECT_NEAR(placed.x, -1.3f, 0.6f) << "where the finger let go";
  EXPECT_NEAR(placed.z, 1.2f, 0.6f);
  // A grid piece's edges lie on whole units.
  const Footprint f = FootprintAt(info->ScaleX, info->ScaleZ, table.transform().eulerAngles().y);
  // Tests the left edge, not the centre: a piece 1 wide centred at -1.5 has its edge at -2, and
  // the remainder is 0.
  EXPECT_FLOAT_EQ(std::fmod(std::abs(placed.x - f.w / 2), 1.0f), 0) << placed.x;

  ASSERT_TRUE(Command("ui", {"RearrangeInterior", "0"}));
  Seconds(0.5);
  EXPECT_TRUE(ui->mainPanel->activeSelf());
  EXPECT_EQ(ui->currentInteriorPanelNo, 0);
  EXPECT_TRUE(ms->myNimlet->GetComponent<FollowObj>()->enabled());

  // Restart: the same piece in the same place, counted as placed.
  LoadMain();

  // The old pointers belong to the scene before the restart, so the list is read again; `placed`
  // is a copy and still holds.
  pieces = Pieces();
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_NEAR(pieces[0]->transform().position().x, placed.x, 0.05f);
  EXPECT_NEAR(pieces[0]->transform().position().z, placed.z, 0.05f);
  EXPECT_EQ(ms->DictSetInterior["table_cardboard"], 1);
  EXPECT_EQ(pieces[0]->GetComponent<InteriorInfo>()->myCategory, "table");
}

TEST_F(InteriorScene, ALiftedPiecePushedIntoAWallTurnsAndWarnsAndStaysTurnedWhenPlaced) {
  Preset();
  // A slot reads category,asset,yaw,x,y,z and slots are split by "|". The 14 bars after the first
  // entry make 15 slots, one filled and 14 empty.
  PrefsStore::SetString(DataManager::ARRAY_INTERIOR_SETTING,
                        "table,table_cardboard,0,0.0,0.0,0.0" + std::string(MainScript::maxInteriorValue - 1, '|'));
  LoadMain();
  Enter();
  // Closes the drawer so that it does not lie over the floor where the piece is pressed and
  // carried.
  ASSERT_TRUE(Command("ui", {"OpenInteriorPanel", "0"}));
  Seconds(0.6);
  // at() throws when nothing was loaded, which fails the test instead of reading past the end.
  GameObject& table = *Pieces().at(0);
  auto* info = table.GetComponent<InteriorInfo>();
  ASSERT_NE(info, nullptr);

  // Into the right wall, half way down the room: it turns to 90 and shows red.
  Lift(table, {Wall() + 0.6f, 0, 0});
  // An ASSERT inside Lift ends Lift alone; without this check the test would go on with a piece
  // that was not lifted.
  if (HasFatalFailure()) return;
  EXPECT_TRUE(info->isCarried());
  EXPECT_NEAR(table.transform().eulerAngles().y, 90, 0.5f);
  EXPECT_TRUE(tm->isOutOfArea);
  EXPECT_TRUE(info->showsWarning());
  EXPECT_LE(table.transform().position().x, Wall() + 1) << "never through the wall";

  // Back against the wall, inside: the warning goes, the turn stays; let go, it stands.
  const Footprint f = FootprintAt(info->ScaleX, info->ScaleZ, 90);
  // Uses the width of the turned footprint and leaves a gap of 0.2. With the wall at 4.2 and a
  // width of 1, the centre is aimed at 4.2 - 0.5 - 0.2 = 3.5.
  const glm::vec2 at = ScreenOf({Wall() - f.w / 2 - 0.2f, 0, 0});
  MoveTo(ScreenOf({Wall() + 0.6f, 0, 0}), at, 10);
  Frames(3);
  EXPECT_FALSE(tm->isOutOfArea);
  EXPECT_FALSE(info->showsWarning());
  Release(at);
  ASSERT_EQ(Pieces().size(), 1u);
  const InteriorArray saved = Saved();
  ASSERT_TRUE(saved[0].has_value());
  // The yaw is rounded before comparing, so a small float error in the stored turn does not
  // matter.
  EXPECT_EQ(PrefsEx::RoundYaw(saved[0]->yaw), 90);
  EXPECT_LE(saved[0]->position.x + f.w / 2, Wall() + 1e-3f);
}

TEST_F(InteriorScene, ALoosePieceIsLiftedAboveTheFloorAndFallsWhereItIsLetGo) {
  Preset();
  PrefsStore::SetString(DataManager::ARRAY_INTERIOR_SETTING,
                        "other,other_globe,0,1.5,0.0,-1.5" + std::string(MainScript::maxInteriorValue - 1, '|'));
  LoadMain();
  Enter();
  ASSERT_TRUE(Command("ui", {"OpenInteriorPanel", "0"}));
  Seconds(2);  // the camera settles at home
  GameObject& globe = *Pieces().at(0);
  ASSERT_TRUE(globe.GetComponent<InteriorInfo>()->isPick);
  Lift(globe, {1, 0, 1});
  if (HasFatalFailure()) return;
  Seconds(0.5);
  EXPECT_GT(globe.transform().position().y, 2) << "it floats under the finger";
  // With gravity on, the piece would drop away from the finger while it is carried.
  EXPECT_FALSE(globe.GetComponent<platform::Rigidbody>()->useGravity());
  Release(ScreenOf({1, 0, 1}));
  // Leaves time for the fall and for the save that follows it; reading the prefs right after the
  // release could miss the resting place.
  Seconds(1.5);
  EXPECT_LT(globe.transform().position().y, 0.6f) << "let go, it falls";
  const InteriorArray saved = Saved();
  ASSERT_TRUE(saved[0].has_value());
  EXPECT_EQ(saved[0]->assetName, "other_globe");
  EXPECT_LT(saved[0]->position.y, 0.6f) << "saved where it came to rest";
}

TEST_F(InteriorScene, ADropOutsideTheFloorOrOnTheNimletSendsThePieceBack) {
  Preset();
  LoadMain();
  Enter();
  // Outside: pushed against the front wall so that it sticks out, and let go there.
  PullCard("table_cardboard", {0, 0, -Wall() + 0.1f});
  EXPECT_TRUE(Pieces().empty());
  EXPECT_TRUE(ms->DictSetInterior.empty());
  EXPECT_EQ(Counter(), "0");
  // The centre is aimed 0.1 inside the front wall, so a piece 1 deep would reach 0.4 beyond it.
  // The refused drop must leave neither a count nor a saved slot.
  EXPECT_FALSE(Saved()[0].has_value());

  // On the nimlet.
  ASSERT_TRUE(Command("ui", {"OpenInteriorPanel", "1"}));
  Seconds(0.6);
  // Read after the wait and just before the pull; the nimlet stands still in this mode, so the
  // spot is still right at the drop.
  const glm::vec3 nimlet = ms->myNimlet->transform().position();
  PullCard("table_cardboard", {nimlet.x, 0, nimlet.z});
  EXPECT_TRUE(Pieces().empty()) << "a piece on the nimlet goes back to storage";
  EXPECT_TRUE(ms->DictSetInterior.empty());
  for (const auto& slot : Saved()) EXPECT_FALSE(slot.has_value());
}

TEST_F(InteriorScene, TheSixteenthPieceAndAnAllPlacedCardAreRefused) {
  std::string fifteen;
  for (int i = 0; i < MainScript::maxInteriorValue; ++i) {
    // Lays out 5 columns by 3 rows, two units apart. For i = 7 both x and z are 0, which gives the
    // position "-0.5,0.0,0.00"; substr trims the six decimals of to_string.
    const int x = i % 5 - 2, z = i / 5 - 1;
    fifteen += (i ? "|" : "") + std::string("table,table_cardboard,0,") + std::to_string(x * 2 - 0.5f).substr(0, 4) +
               ",0.0," + std::to_string(z * 2.0f).substr(0, 4);
  }
  // Sixteen owned and fifteen placed leave one free, so the refusal can come from the room's limit
  // and not from the stock.
  Preset("|table_cardboard:16");
  PrefsStore::SetString(DataManager::ARRAY_INTERIOR_SETTING, fifteen);
  LoadMain();
  ASSERT_EQ(Pieces().size(), 15u);
  Enter();
  EXPECT_EQ(Counter(), "15");
  PullCard("table_cardboard", {0, 0, 3});
  EXPECT_EQ(Pieces().size(), 15u) << "a 16th piece is refused";
  EXPECT_EQ(ms->DictSetInterior["table_cardboard"], 15);

}

TEST_F(InteriorScene, ACardWithEveryPieceOfItsGoodPlacedShowsNoneFreeAndRefuses) {
  Preset("|table_cardboard:2");
  // Two entries with one bar between them and 13 after make 15 slots, 13 of them empty. The room
  // has space, so the refusal below comes from the good's own count.
  PrefsStore::SetString(DataManager::ARRAY_INTERIOR_SETTING,
                        "table,table_cardboard,0,-2.0,0.0,0.0|table,table_cardboard,0,2.0,0.0,0.0" +
                            std::string(MainScript::maxInteriorValue - 2, '|'));
  LoadMain();
  Enter();
  Frames(2);
  ASSERT_EQ(ui->contentBox_Interior->transform().childCount(), 1u);
  GameObject& card = ui->contentBox_Interior->transform().GetChild(0)->gameObject();
  // The badge reads free/owned, so two placed out of two show as 0/2.
  EXPECT_EQ(card.transform().Find("ValueBadge/Value")->gameObject().GetComponent<platform::ui::Text>()->text, "0/2");
  PullCard("table_cardboard", {0, 0, 3});
  EXPECT_EQ(Pieces().size(), 2u);
}

TEST_F(InteriorScene, WallpaperAndFloorChangeTheRoomAndSurviveARestart) {
  Preset();
  LoadMain();
  // Holding the shared pointer keeps this texture alive, so comparing pointers later cannot be
  // fooled by a reused address.
  const std::shared_ptr<platform::Texture> cardboard = ms->cardboardTex;
  Enter();
  // Tab 5 holds the wallpapers and tab 6 the floors. Their cards are pulled like furniture, but
  // the drop changes a material and a pref instead of adding a piece.
  ASSERT_TRUE(Command("ui", {"ChangeInteriorPanel", "5"}));
  Frames(2);
  PullCard("wall_star", {0, 0, 0});
  EXPECT_EQ(PrefsStore::GetString(DataManager::WALL_TEXTURE), "wall_star");
  EXPECT_NE(ms->wallpaperMat->mainTexture, cardboard);
  ASSERT_TRUE(Command("ui", {"OpenInteriorPanel", "1"}));
  ASSERT_TRUE(Command("ui", {"ChangeInteriorPanel", "6"}));
  Seconds(0.6);
  PullCard("floor_wood", {0, 0, 0});
  EXPECT_EQ(PrefsStore::GetString(DataManager::FLOOR_TEXTURE), "floor_wood");
  EXPECT_NE(ms->floorpaperMat->mainTexture, cardboard);

  LoadMain();
  EXPECT_NE(ms->wallpaperMat->mainTexture, ms->cardboardTex);
  EXPECT_NE(ms->floorpaperMat->mainTexture, ms->cardboardTex);
  // After a restart the cardboard could have been loaded as another object, so its name is checked
  // as well as the pointer.
  EXPECT_EQ(ms->wallpaperMat->mainTexture->name.find("cardboard"), std::string::npos);
}

TEST_F(InteriorScene, TabsKeepTheirCardsAndResetPutsEverythingAway) {
  Preset("|table_cardboard:2|table_cafe:1", "");
  PrefsStore::SetString(DataManager::ARRAY_INTERIOR_SETTING,
                        "table,table_cafe,0,1.0,0.0,1.0" + std::string(MainScript::maxInteriorValue - 1, '|'));
  PrefsStore::SetString(DataManager::WALL_TEXTURE, "wall_star");
  LoadMain();
  Enter();
  Frames(2);
  ASSERT_EQ(ui->contentBox_Interior->transform().childCount(), 2u);
  // The card's address is kept to show that choosing the open tab again leaves the same object in
  // place.
  GameObject* first = &ui->contentBox_Interior->transform().GetChild(0)->gameObject();
  ASSERT_TRUE(Command("ui", {"ChangeInteriorPanel", "1"}));
  Frames(2);
  EXPECT_EQ(&ui->contentBox_Interior->transform().GetChild(0)->gameObject(), first) << "the same tab is not rebuilt";
  EXPECT_FALSE(ui->dontHaveText->activeSelf());

  // No beds: the empty tab says so.
  ASSERT_TRUE(Command("ui", {"ChangeInteriorPanel", "3"}));
  Frames(2);
  EXPECT_TRUE(ui->dontHaveText->activeSelf());
  // itemTab is indexed by panel number: the chosen tab is fully opaque and the one left behind is
  // dimmed.
  EXPECT_EQ(ui->itemTab[3]->GetComponent<platform::ui::CanvasGroup>()->alpha, 1);
  EXPECT_FLOAT_EQ(ui->itemTab[1]->GetComponent<platform::ui::CanvasGroup>()->alpha, 0.3f);

  // Leaving and coming back shows the tables again; the back key closes the drawer, then the mode.
  ASSERT_TRUE(Command("ui", {"RearrangeInterior", "0"}));
  Enter();
  EXPECT_EQ(ui->currentInteriorPanelNo, 1);
  PressKey("escape");
  EXPECT_FALSE(ui->isOpenInteriorPanel);
  EXPECT_TRUE(ui->rearrangePanel->activeSelf());
  PressKey("escape");
  EXPECT_FALSE(ui->rearrangePanel->activeSelf());

  // Reset: asked first, then every piece back in storage, papers back, goods kept.
  Enter();
  ASSERT_TRUE(Tap("Btn_ResetInterior"));
  ASSERT_TRUE(Tap("Btn_ResetInteriorYes"));
  Seconds(2);
  // The reset can replace the main script, so ms is fetched again. ui and tm are not, and must not
  // be used from here on.
  ms = MainScript::InstanceIfAny();
  ASSERT_NE(ms, nullptr);
  EXPECT_TRUE(Pieces().empty());
  EXPECT_TRUE(ms->DictSetInterior.empty());
  EXPECT_FALSE(PrefsStore::HasKey(DataManager::WALL_TEXTURE));
  EXPECT_EQ(ms->wallpaperMat->mainTexture, ms->cardboardTex);
  EXPECT_EQ(PrefsStore::GetString(DataManager::DICT_MY_TABLE), "|table_cardboard:2|table_cafe:1");
}

TEST_F(InteriorScene, ASavedArrangementLongerThanTheRoomOrWithUnknownGoodsLoadsWhatFits) {
  Preset();
  std::string text = "table,table_cardboard,0,-2.0,0.0,0.0||bed,bed_gone,0,0.0,0.0,0.0";
  // Slot 0 is a table, 1 is empty, 2 is an unknown bed and 3 to 999 are tables. Of the first 15
  // slots, 0 and 3 to 14 load, giving 13 pieces; the other 985 are reported in a single log line.
  for (int i = 3; i < 1000; ++i) text += "|table,table_cardboard,0,2.0,0.0,2.0";
  PrefsStore::SetString(DataManager::ARRAY_INTERIOR_SETTING, text);
  LoadMain();
  ASSERT_EQ(ms->myInterior.size(), static_cast<size_t>(MainScript::maxInteriorValue));
  EXPECT_NE(ms->myInterior[0].Get(), nullptr);
  EXPECT_EQ(ms->myInterior[1].Get(), nullptr) << "an empty slot in the middle stays empty";
  EXPECT_EQ(ms->myInterior[2].Get(), nullptr) << "an unknown good leaves its slot empty";
  EXPECT_EQ(Pieces().size(), 13u);
  EXPECT_EQ(CountLogs("985 slots past the room's 15"), 1);
  EXPECT_EQ(CountLogs("bed_gone"), 1);
}

TEST_F(InteriorScene, ASleepyNimletWithABedSleepsInItWhenTheLightGoesOff) {
  Preset("", "|bed_cardboard:1");
  LoadMain();
  dm->sleepPoint = 0;  // sleepy from now on (a sleepless start would greet with a talk)
  Enter();
  ASSERT_TRUE(Command("ui", {"ChangeInteriorPanel", "3"}));
  Frames(2);
  // In the quarter of the room across from the nimlet.
  const glm::vec3 n0 = ms->myNimlet->transform().position();
  // Picks the opposite sign on both axes: a nimlet at (1, -1) gets its bed at (-2.5, 2.5). That
  // keeps the drop off the nimlet, which would send the bed back to storage.
  PullCard("bed_cardboard", {n0.x > 0 ? -2.5f : 2.5f, 0, n0.z > 0 ? -2.5f : 2.5f});
  ASSERT_EQ(Pieces().size(), 1u) << CountLogs("bed_cardboard】　を生成") << " nimlet at "
                                 << ms->myNimlet->transform().position().x << ","
                                 << ms->myNimlet->transform().position().z;
  GameObject& bed = *Pieces()[0];
  // Leaving the mode switches FollowObj back on, which the nimlet needs to walk to the bed.
  ASSERT_TRUE(Command("ui", {"RearrangeInterior", "0"}));
  ASSERT_TRUE(ms->IsSleepy());
  ms->SwitchLight();
  FollowObj* f = ms->myNimlet->GetComponent<FollowObj>();
  // Checked with no frame in between, so the target has to be chosen within SwitchLight itself.
  EXPECT_EQ(f->TargetObj, bed.handle()) << "it heads for the bed";
  Seconds(15);
  const glm::vec3 n = ms->myNimlet->transform().position(), b = bed.transform().position();
  // Compares x and z alone, so the height at which the nimlet lies does not count.
  EXPECT_LT(glm::length(glm::vec2(n.x - b.x, n.z - b.z)), 1.2f) << "asleep in the bed";
  EXPECT_TRUE(dm->isSleeping);
}

}  // namespace
}  // namespace nimlet
