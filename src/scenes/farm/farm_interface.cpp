// Builds the farm's interface and binds its buttons to FarmScript.
#include "scenes/farm/farm_interface.h"

#include <functional>
#include <string>

#include "core/farm_rules.h"
#include "core/localization.h"
#include "core/text_table.h"
#include "platform/ui/ui.h"
#include "scenes/farm/farm_script.h"
#include "scenes/farm/farm_story_commands.h"
#include "services/system_manager.h"
#include "services/widgets.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Transform;
namespace ui = platform::ui;

namespace {

// Creates the farm's UI objects once, while the scene is being built, and stores the ones that
// change later in FarmScript's fields. BuildFarmInterface runs the stages from back to front: plot
// labels, title, farm panel, regulator dialog, pointing hand and dialogue box. Scene buttons go
// through GoTo to SystemManager, while the video and regulator buttons call FarmScript through a
// platform::Ref that they check at each press. Parts that start hidden are still built and stored,
// so showing one later needs no new objects.
const glm::vec4 kHomeColor{0.80f, 0.62f, 0.42f, 1};
const glm::vec4 kRoomColor{0.93f, 0.45f, 0.42f, 1};
const glm::vec4 kShopColor{0.42f, 0.63f, 0.87f, 1};
const glm::vec4 kRegulatorColor{0.62f, 0.5f, 0.9f, 1};
const glm::vec4 kVideoColor{0.98f, 0.68f, 0.28f, 1};
const glm::vec4 kOkColor{0.5f, 0.75f, 0.4f, 1};
const glm::vec4 kNoColor{0.75f, 0.7f, 0.66f, 1};
const glm::vec4 kEdge{0.25f, 0.15f, 0.1f, 0.6f};

// Does nothing when no SystemManager exists, so a press is then simply ignored.
void GoTo(const std::string& scene) {
  if (SystemManager* s = SystemManager::Instance()) s->ChangeScean(scene);
}

// Moves a button after FarmButton has centred it on its parent. Here y grows upward, so a button
// hung from a top corner needs a negative y.
void SetLocal(GameObject& o, glm::vec2 p) { o.transform().SetLocalPosition({p.x, p.y, 0}); }

// The radius of 8 is half the 16-unit height of the growth bar, which gives the bar round ends.
ui::SpritePtr Bar(glm::vec4 color) {
  ui::PanelStyle style;
  style.radius = 8;
  style.fill = color;
  return ui::PanelSprite(style);
}

// A round-cornered button with a white rim, a picture (an icon, or an emoji when icon is
// empty) and a short label under it; the picture is the child "Image", the label "Label".
GameObject& FarmButton(const std::string& name, Transform* parent, const char* icon, const char* emoji,
                       const std::string& label, glm::vec4 color, std::function<void()> onClick, float size = 100) {
  // Every measure except the rim and the label's 10-unit side margin scales with size. The offsets
  // of these centred boxes count y downward: at size 100 the picture spans -38 to 14 and the label
  // 17 to 43, so they do not touch and both stay within the button's 50-unit half height.
  GameObject& b = CentredBox(name, parent, {0, 0}, {size, size});
  RoundedPanel(b, color, size * 0.28f, 4);
  b.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
  const float glyph = size * 0.52f;
  GameObject& g = CentredBox("Image", &b.transform(), {0, -size * 0.12f}, {glyph, glyph});
  // The emoji decides: icon is read only when emoji is null, so a caller may pass null for the one
  // it does not use. The picture takes no pointer hits, which leaves them to the button's panel.
  g.AddComponent<ui::Image>(emoji ? ui::EmojiSprite(emoji, 96) : ui::IconSprite(icon, 96)).raycastTarget = false;
  GameObject& l = CentredBox("Label", &b.transform(), {0, size * 0.3f}, {size - 10, size * 0.26f});
  ui::Text& t = AddFitLabel(l, size * 0.19f, glm::vec4(1), ui::TextAnchor::MiddleCenter, 11);
  t.text = label;
  t.fontStyle = ui::FontStyle::Bold;
  l.AddComponent<ui::Outline>().effectColor = kEdge;
  return b;
}

// A wide dialog button whose corner radius of 38 is half its height, so its ends are half circles.
// The picture spans -74 ± 22 and the label's box 22 ± 75, both inside the 115-unit half width.
GameObject& PillButton(const std::string& name, Transform* parent, glm::vec2 pos, const char* icon,
                       const std::string& label, glm::vec4 color, std::function<void()> onClick) {
  GameObject& b = CentredBox(name, parent, pos, {230, 76});
  RoundedPanel(b, color, 38, 4);
  b.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
  GameObject& g = CentredBox("Image", &b.transform(), {-74, 0}, {44, 44});
  g.AddComponent<ui::Image>(ui::IconSprite(icon, 96)).raycastTarget = false;
  GameObject& l = CentredBox("Label", &b.transform(), {22, 0}, {150, 56});
  ui::Text& t = AddFitLabel(l, 28, glm::vec4(1));
  t.text = label;
  t.fontStyle = ui::FontStyle::Bold;
  l.AddComponent<ui::Outline>().effectColor = kEdge;
  return b;
}

// The five labels that float over the plots: the time left or the food's name, and the
// growth bar.
std::array<GameObject*, 5> BuildSlots(Transform* canvas) {
  GameObject& box = ui::CreateUiObject("slotBox", canvas);
  RectOf(box).Stretch();
  std::array<GameObject*, 5> slots{};
  // The array has five places, so farm::kPlots must not exceed five; with fewer, the remaining
  // entries would stay null.
  for (int p = 0; p < farm::kPlots; ++p) {
    // A slot starts far beyond the lower-left corner, so it is not seen before it is given a
    // position over its plot.
    GameObject& slot = UiBox("mySlot" + std::to_string(p), &box.transform(), {0, 0}, {-1000, -1000}, {176, 70});
    // The pivot is the middle of the top edge, so the slot hangs below whatever position it is
    // given.
    RectOf(slot).pivot = {0.5f, 1};
    RoundedPanel(slot, {1, 0.98f, 0.92f, 0.88f}, 18, 3, kPaperBorder).raycastTarget = false;
    ui::Text& time = AddFitLabel(CentredBox("Time", &slot.transform(), {0.5f, 0}, {0, 24}, {164, 36}), 26, kUiInk,
                                 ui::TextAnchor::MiddleCenter, 14);
    time.fontStyle = ui::FontStyle::Bold;
    GameObject& back = CentredBox("BarBack", &slot.transform(), {0.5f, 1}, {0, -16}, {150, 16});
    back.AddComponent<ui::Image>(Bar({0.85f, 0.78f, 0.68f, 1})).raycastTarget = false;
    GameObject& bar = CentredBox("Bar", &slot.transform(), {0.5f, 1}, {0, -16}, {150, 16});
    // The bar lies exactly over BarBack and is filled by fraction: a fillAmount of 0.5 would show
    // 75 of its 150 units. It starts empty and without a picture; the coloured pictures for it are
    // kept in FarmScript.
    auto& fill = bar.AddComponent<ui::Image>(nullptr);
    fill.type = ui::ImageType::Filled;
    fill.fillMethod = ui::FillMethod::Horizontal;
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    slots[p] = &slot;
  }
  return slots;
}

void BuildFarmPanel(Transform* canvas, FarmScript& farm) {
  // The click handlers outlive this call, so they capture this handle instead of the farm
  // reference and do nothing when Get returns null.
  platform::Ref<FarmScript> fr = &farm;
  GameObject& panel = ui::CreateUiObject("farmPanel", canvas);
  RectOf(panel).Stretch();
  farm.farmPanel = panel;
  Transform* p = &panel.transform();

  // A box of zero size pinned to the top-left corner. Offsets from it are offsets from the corner,
  // whatever the canvas size. The 96-unit buttons are 112 apart, which leaves gaps of 16.
  GameObject& homeAnchor = UiBox("HomeButtons", p, {0, 1}, {0, 0}, {0, 0});
  GameObject& home = FarmButton("Btn_Back", &homeAnchor.transform(), "arrow_back", nullptr,
                                GameText("BOOK_BACK"), kHomeColor, [] { GoTo("Main"); }, 96);
  SetLocal(home, {72, -72});

  // The other scenes beside the way home: the top belongs to the banner and the labels
  // floating over the plots.
  GameObject& room = FarmButton("Btn_Room", &homeAnchor.transform(), "sports_esports", nullptr,
                                GameText("MENU_PLAY"), kRoomColor, [] { GoTo("Room"); }, 96);
  SetLocal(room, {184, -72});
  GameObject& shop = FarmButton("Btn_Shop", &homeAnchor.transform(), "store", nullptr,
                                GameText("MENU_SHOP"), kShopColor, [] { GoTo("Shop"); }, 96);
  SetLocal(shop, {296, -72});
  farm.Btn_Room = room;
  farm.Btn_Shop = shop;

  GameObject& boostAnchor = UiBox("BoostButtons", p, {1, 1}, {0, 0}, {0, 0});
  GameObject& video = FarmButton("videoBtn", &boostAnchor.transform(), "videocam", nullptr,
                                 GameText("FARM_BLOOM_NOW"), kVideoColor,
                                 [fr] {
                                   if (FarmScript* f = fr.Get()) f->ShowVideoFlower();
                                 },
                                 110);
  // This corner is shared with the regulator button, which BuildFertilizer puts at -78. The two
  // are 126 apart and 110 wide, leaving a gap of 16, so move or resize them together.
  SetLocal(video, {-204, -78});
  farm.videoBtn = video.GetComponent<ui::Button>();
  GameObject& cover = CentredBox("videoTimeCover", &video.transform(), {0, 0}, {110, 110});
  // The cover only dims the button and carries the countdown. It takes no pointer hits, so it does
  // not itself stop a press from reaching the button.
  RoundedPanel(cover, {0.2f, 0.14f, 0.1f, 0.62f}, 30).raycastTarget = false;
  ui::Text& timer = AddFitLabel(CentredBox("videoTimerText", &cover.transform(), {0, 0}, {100, 44}), 30,
                                glm::vec4(1), ui::TextAnchor::MiddleCenter, 14);
  timer.fontStyle = ui::FontStyle::Bold;
  timer.gameObject().AddComponent<ui::Outline>().effectColor = kEdge;
  cover.SetActive(false);
  farm.videoTimeCover = cover;
  farm.videoTimerText = timer;
}

void BuildFertilizer(Transform* canvas, FarmScript& farm) {
  platform::Ref<FarmScript> fr = &farm;
  // Parented to the canvas rather than to farmPanel, so switching farmPanel off leaves this button
  // in place.
  GameObject& boostAnchor = UiBox("RegulatorButton", canvas, {1, 1}, {0, 0}, {0, 0});
  GameObject& open = FarmButton("fertilizerBtn", &boostAnchor.transform(), nullptr, "🧪",
                                GameText("FARM_REGULATOR"), kRegulatorColor,
                                [fr] {
                                  if (FarmScript* f = fr.Get()) f->OpenFertilizerPanel(true);
                                },
                                110);
  SetLocal(open, {-78, -78});
  farm.fertilizerBtn = open;

  GameObject& panel = ui::CreateUiObject("FertilizerPanel", canvas);
  RectOf(panel).Stretch();
  farm.FertilizerPanel = panel;
  GameObject& dark = ui::CreateUiObject("Background", &panel.transform());
  RectOf(dark).Stretch();
  // Unlike the decorative pictures, this one keeps its raycast target, so presses beside the
  // dialog land on it and not on the farm's buttons. It is made before PopUp to lie behind it.
  dark.AddComponent<ui::Image>(nullptr, glm::vec4(0, 0, 0, 0.58f));

  GameObject& popUp = CentredBox("PopUp", &panel.transform(), {0, 0}, {640, 470});
  RoundedPanel(popUp, kPaper, 26, 6, kPaperBorder);
  Transform* c = &popUp.transform();
  GameObject& ribbon = CentredBox("FertilizerTitle", c, {0, -196}, {420, 64});
  RoundedPanel(ribbon, kRegulatorColor, 32);
  ui::Text& title = AddFitLabel(CentredBox("Text", &ribbon.transform(), {0, 0}, {400, 56}), 30, glm::vec4(1));
  title.text = GameText("ITEM_GROWTH_REGULATOR");
  title.fontStyle = ui::FontStyle::Bold;
  GameObject& icon = CentredBox("Image", c, {-170, -60}, {120, 120});
  icon.AddComponent<ui::Image>(ui::EmojiSprite("🧪", 128)).raycastTarget = false;
  // The count has no text yet; it is written later through the handle stored in FarmScript.
  ui::Text& count = AddFitLabel(CentredBox("fertilizerValueText_PopUp", c, {-170, 30}, {200, 44}), 30, kUiInk);
  count.fontStyle = ui::FontStyle::Bold;
  farm.fertilizerValueText_PopUp = count;
  ui::Text& message = AddFitLabel(CentredBox("FertilizerMessage", c, {90, -20}, {360, 150}), 26, kUiInk,
                                  ui::TextAnchor::MiddleLeft, 14);
  message.text = GameText("FARM_USE_ONE_AND_EVERY");
  GameObject& use = PillButton("useBtn", c, {-130, 150}, "check", GameText("FARM_USE"), kOkColor, [fr] {
    if (FarmScript* f = fr.Get()) f->UseFertilizerTicket();
  });
  farm.useBtn = use;
  PillButton("Btn_CloseFertilizer", c, {130, 150}, "close", GameText("MENU_CLOSE"), kNoColor, [fr] {
    if (FarmScript* f = fr.Get()) f->OpenFertilizerPanel(false);
  });
  // The dialog starts closed, and the button built above asks FarmScript to open it.
  panel.SetActive(false);
}

void BuildTitle(Transform* canvas) {
  GameObject& title = UiBox("sceneTitleText", canvas, {0.5f, 1}, {0, -24}, {520, 70});
  ui::Text& text = AddLabel(title, 44, kUiInk);
  text.text = GameText("MENU_FARM");
  text.fontStyle = ui::FontStyle::Bold;
  auto& edge = title.AddComponent<ui::Outline>();
  edge.effectColor = {1.0f, 0.96f, 0.88f, 0.9f};
  edge.effectDistance = {2, 2};
}

}  // namespace

std::array<GameObject*, 5> BuildFarmInterface(GameObject& canvas, FarmScript& farm) {
  Transform* c = &canvas.transform();
  // The bar pictures are made once and shared by all five slots: one for normal growth and one for
  // each finished food group. The alpha is set to 1 whatever HsvColor returns.
  farm.normal = Bar({0.45f, 0.75f, 0.95f, 1});
  farm.snack_finish = Bar({glm::vec3(farm::HsvColor(30, 200, 250)), 1});
  farm.vegetable_finish = Bar({glm::vec3(farm::HsvColor(100, 200, 220)), 1});
  farm.sweets_finish = Bar({glm::vec3(farm::HsvColor(340, 170, 250)), 1});

  // Later siblings lie over earlier ones, so the floating labels come first and the regulator
  // dialog after the buttons it must cover. Keep this order when adding a stage.
  std::array<GameObject*, 5> slots = BuildSlots(c);
  BuildTitle(c);
  BuildFarmPanel(c, farm);
  BuildFertilizer(c, farm);

  GameObject& hand = UiBox("hand_point", c, {0, 0}, {0, 0}, {96, 96});
  // The hand is placed by a point on its bottom edge, 0.3 of its width from the left, about 29 of
  // 96 units.
  RectOf(hand).pivot = {0.3f, 0};
  hand.AddComponent<ui::Image>(ui::EmojiSprite("👆", 96)).raycastTarget = false;
  hand.SetActive(false);
  farm.hand_point = hand;

  // The farm's story commands go on the same object as the dialogue box's text manager, and the
  // box is made last so that it lies over the rest.
  TextManager::CreateNovelPanel(*c).gameObject().AddComponent<FarmStoryCommands>();
  return slots;
}

}  // namespace nimlet
