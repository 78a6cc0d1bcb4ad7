// Builds the arrangement mode's layer: the interior drawer with its drop line, the tab
// bar, the placed-piece counter, and the done, drawer and reset buttons.
#include <string>

#include "core/interior_rules.h"
#include "core/localization.h"
#include "core/shop_rules.h"
#include "core/text_table.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "scenes/main/drawer_layout.h"
#include "scenes/main/interior/arrangement_mode.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"
#include "services/widgets.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;
using platform::Transform;

namespace {

// Assembles the arrangement mode's objects under one panel and leaves handles to them in
// UIManager, MainScript and ArrangementMode, through which other code moves, shows and fills them.
// BuildArrangementMode runs the helpers. It creates the mode component first, because the tabs and
// buttons capture a reference to it. Clicks hold no logic of their own beyond forwarding to the
// mode. Everything is built once in its closed or hidden state, and the panel itself is switched
// off at the end.
const glm::vec4 kTabColor{0.55f, 0.76f, 0.46f, 1};
// Distance from one tab's left edge to the next: a tab of 150 and a gap of 6.
constexpr float kTabStep = 156;

// A round button with a glyph and a label under it (the look of the menu's buttons).
GameObject& RoundButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, const char* icon,
                        const std::string& label, glm::vec4 color, std::function<void()> onClick, float size = 96) {
  // All parts scale with size. At the default 96 the glyph is 48 square and sits 11.5 above the
  // centre, and the label is 84 wide and sits 28.8 below it.
  GameObject& b = CentredBox(name, parent, anchor, pos, {size, size});
  RoundedPanel(b, color, size * 0.28f, 4);
  b.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
  GameObject& g = CentredBox("Image", &b.transform(), {0.5f, 0.5f}, {0, -size * 0.12f}, {size * 0.5f, size * 0.5f});
  // The glyph must not catch the press meant for the button under it.
  g.AddComponent<ui::Image>(ui::IconSprite(icon, 96)).raycastTarget = false;
  GameObject& l = CentredBox("Label", &b.transform(), {0.5f, 0.5f}, {0, size * 0.3f}, {size - 12, size * 0.26f});
  ui::Text& t = AddFitLabel(l, size * 0.19f, glm::vec4(1), ui::TextAnchor::MiddleCenter, 11);
  t.text = label;
  t.fontStyle = ui::FontStyle::Bold;
  // The label box is only about one line high, so a long text runs past its sides instead of
  // wrapping.
  t.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  l.AddComponent<ui::Outline>().effectColor = {0.25f, 0.15f, 0.1f, 0.6f};
  return b;
}

// Builds the six tabs in a bar that starts at its closed height. The click handlers copy both the
// reference and the tab number, since the loop variable is gone by the time of a click, and they
// do nothing if the mode no longer exists.
void BuildTabs(Transform* anchor, UIManager& u, platform::Ref<ArrangementMode> mode) {
  GameObject& bar = ui::CreateUiObject("itemTabBox", anchor);
  ui::RectTransform& r = RectOf(bar);
  r.SetAnchors({0.5f, 0}, {0.5f, 0});
  r.pivot = {0.5f, 0};
  // Six steps less the gap after the last tab: 6 * 156 - 6 = 930.
  r.sizeDelta = {6 * kTabStep - 6, 64};
  r.SetAnchoredPosition({0, ArrangementMode::kTabsClosedY});
  u.itemTabBox = bar;
  // Tab numbers start at 1 and also index u.itemTab, so entry 0 is not filled here and the array
  // must reach index 6.
  for (int no = 1; no <= 6; ++no) {
    const shop::ShopTab* tab = shop::TabOf(no);
    // Placed from the bar's left edge: tab 3 starts at 312 and ends at 462, leaving 6 before tab 4
    // at 468.
    GameObject& b = UiBox("itemTab" + std::to_string(no), &bar.transform(), {0, 0}, {(no - 1) * kTabStep, 0},
                          {kTabStep - 6, 64});
    RoundedPanel(b, kTabColor, 24, 4);
    // All tabs start dimmed; none is marked as the chosen one while building.
    b.AddComponent<ui::CanvasGroup>().alpha = 0.3f;
    b.AddComponent<ui::Button>().onClick.AddListener([mode, no] {
      if (ArrangementMode* a = mode.Get()) a->ChangeInteriorPanel(no);
    });
    GameObject& g = CentredBox("Image", &b.transform(), {0, 0.5f}, {28, 0}, {34, 34});
    g.AddComponent<ui::Image>(ui::IconSprite(InteriorTabIcon(no), 96)).raycastTarget = false;
    // The glyph spans 11 to 45 and the label 45 to 143, so the two meet without overlapping inside
    // the 150 wide tab. Widening one means moving the other.
    GameObject& l = CentredBox("Label", &b.transform(), {0, 0.5f}, {94, 0}, {98, 50});
    ui::Text& t = AddFitLabel(l, 24, glm::vec4(1), ui::TextAnchor::MiddleCenter, 13);
    // A number without a shop tab still gets its button, with an empty label.
    t.text = tab ? GameText(tab->label) : std::string();
    t.fontStyle = ui::FontStyle::Bold;
    l.AddComponent<ui::Outline>().effectColor = {0.25f, 0.15f, 0.1f, 0.6f};
    u.itemTab[no] = b;
  }
}

void BuildDrawer(Transform* anchor, UIManager& u) {
  GameObject& d = ui::CreateUiObject("DragRearrangePanel", anchor);
  ui::RectTransform& r = RectOf(d);
  r.SetAnchors({0, 0}, {1, 0});
  // The drawer hangs by its bottom edge, since y runs down: at position 0 it would lie wholly
  // above the top of the screen, and a larger y brings it into view.
  r.pivot = {0.5f, 1};
  // The anchors stretch across the full width, so -24 leaves a margin of 12 on each side.
  r.sizeDelta = {-24, UIManager::kDrawerHeight};
  r.SetAnchoredPosition(UIManager::kDrawerClosed);
  RoundedPanel(d, kPaper, 26, 4, kPaperBorder);
  u.DragRearrangePanel = d;
  drawer_layout::CardScroll scroll =
      drawer_layout::BuildCardScroll(d, "InteriorScroll", "contentBox_Interior", 0, drawer_layout::kCardSpacing);
  u.contentBox_Interior = scroll.content;
  u.dropLine_Interior = drawer_layout::DrawerLine("dropLine_Interior", d, 10);
  GameObject& none = CentredBox("dontHaveText", &d.transform(), {0.5f, 0.5f}, {0, 0}, {900, 80});
  ui::Text& t = AddFitLabel(none, 30, kUiInk);
  t.text = GameText("INTERIOR_NOTHING_HERE_YET_FIND");
  t.fontStyle = ui::FontStyle::Bold;
  // Hidden until other code shows it through u.dontHaveText.
  none.SetActive(false);
  u.dontHaveText = none;
}

void BuildCounter(Transform* panel, MainScript& ms) {
  GameObject& box = CentredBox("interiorValueBox", panel, {0, 1}, {110, -60}, {180, 80});
  RoundedPanel(box, kPaper, 26, 4, kPaperBorder).raycastTarget = false;
  GameObject& g = CentredBox("Image", &box.transform(), {0, 0.5f}, {38, 0}, {46, 46});
  g.AddComponent<ui::Image>(ui::IconSprite("e16b", 96), kUiInk).raycastTarget = false;  // weekend (a sofa)
  GameObject& v = CentredBox("interiorValueText", &box.transform(), {0, 0.5f}, {94, 0}, {50, 60});
  // Right aligned, ending at 119, while the maximum is left aligned from 120. The count therefore
  // grows to the left and stays next to the slash whether it has one digit or two.
  ui::Text& value = AddFitLabel(v, 36, kUiInk, ui::TextAnchor::MiddleRight);
  value.fontStyle = ui::FontStyle::Bold;
  value.text = "0";
  GameObject& m = CentredBox("interiorMaxText", &box.transform(), {0, 0.5f}, {148, 4}, {56, 50});
  AddFitLabel(m, 26, kUiInk, ui::TextAnchor::MiddleLeft).text = "/" + std::to_string(kMaxInteriorValue);
  // The handle must be to the object that carries the Text: interior_room::ShowCount looks for the
  // component on exactly this object and silently does nothing if it is not there.
  ms.interiorValueText = v;
}

}  // namespace

ArrangementMode& BuildArrangementMode(Transform& canvas, UIManager& u) {
  ArrangementMode& mode = u.gameObject().AddComponent<ArrangementMode>();
  // The click handlers keep this reference rather than a plain pointer and test it at every click,
  // so a button that outlives the mode does nothing.
  platform::Ref<ArrangementMode> mr = &mode;
  GameObject& panel = ui::CreateUiObject("rearrangePanel", &canvas);
  RectOf(panel).Stretch();
  u.rearrangePanel = panel;
  Transform* p = &panel.transform();

  // The drawer and its tabs hang above the top edge and slide down, as the other drawers.
  GameObject& anchor = ui::CreateUiObject("InteriorDrawerAnchor", p);
  // A strip of no height along the top edge, as wide as the panel. The drawer and the tab bar are
  // both placed relative to it, so their y values are measured from the top of the screen.
  ui::RectTransform& ar = RectOf(anchor);
  ar.SetAnchors({0, 0}, {1, 0});
  ar.pivot = {0.5f, 0};
  ar.sizeDelta = {0, 0};
  ar.SetAnchoredPosition({0, 0});
  BuildDrawer(&anchor.transform(), u);
  BuildTabs(&anchor.transform(), u, mr);

  // Without a MainScript there is nowhere to keep the counter's handle, so the counter is left out
  // and the rest is still built.
  if (MainScript* ms = MainScript::InstanceIfAny()) BuildCounter(p, *ms);

  // The three buttons run leftwards from the bottom right corner in steps of 112: a width of 96
  // and a gap of 16.
  RoundButton("Btn_RearrangeDone", p, {1, 1}, {-72, -72}, "check", GameText("INTERIOR_DONE"),
              {0.55f, 0.76f, 0.46f, 1}, [mr] {
                if (ArrangementMode* a = mr.Get()) a->RearrangeInterior(false);
              });
  RoundButton("Btn_OpenInteriorPanel", p, {1, 1}, {-184, -72}, "e16b", GameText("INTERIOR_GOODS"),
              {0.42f, 0.63f, 0.87f, 1}, [mr] {
                UIManager* um = UIManager::InstanceIfAny();
                // The open state is read at the moment of the click, so the one button both opens
                // and closes the drawer.
                if (ArrangementMode* a = mr.Get(); a && um) a->OpenInteriorPanel(!um->isOpenInteriorPanel);
              });
  RoundButton("Btn_ResetInterior", p, {1, 1}, {-296, -72}, "refresh", GameText("INTERIOR_RESET"),
              {0.75f, 0.7f, 0.66f, 1}, [mr] {
                if (ArrangementMode* a = mr.Get()) a->OpenResetConfirm(true);
              });

  // Reset asks first: it puts every piece of the room back in storage.
  GameObject& shade = ui::CreateUiObject("ResetInteriorPanel", p);
  RectOf(shade).Stretch();
  // Covers the whole panel and, unlike the glyphs, keeps its raycast target, so that presses
  // beside the question do not reach the buttons behind it.
  shade.AddComponent<ui::Image>(nullptr, glm::vec4(0, 0, 0, 0.55f));
  GameObject& card = CentredBox("ResetInteriorPopUp", &shade.transform(), {0.5f, 0.5f}, {0, 0}, {640, 360});
  RoundedPanel(card, kPaper, 26, 6, kPaperBorder);
  GameObject& msg = CentredBox("ResetInteriorText", &card.transform(), {0.5f, 0.5f}, {0, -50}, {580, 150});
  ui::Text& mt = AddFitLabel(msg, 28, kUiInk);
  mt.text = GameText("INTERIOR_PUT_ALL_THE_FURNITURE");
  mt.horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  RoundButton("Btn_ResetInteriorNo", &card.transform(), {0.5f, 0.5f}, {-110, 100}, "close",
              GameText("MENU_NO"), {0.75f, 0.7f, 0.66f, 1}, [mr] {
                if (ArrangementMode* a = mr.Get()) a->OpenResetConfirm(false);
              });
  RoundButton("Btn_ResetInteriorYes", &card.transform(), {0.5f, 0.5f}, {110, 100}, "check",
              GameText("INTERIOR_RESET_2"), {0.5f, 0.75f, 0.4f, 1}, [mr] {
                if (ArrangementMode* a = mr.Get()) a->ResetInterior();
              });
  shade.SetActive(false);
  mode.ResetInteriorPanel = shade;

  // TouchManager::IsRearranging reads this panel's active state as the sign that the mode is on,
  // so a panel left active here would switch on the furniture gestures from the start.
  panel.SetActive(false);
  return mode;
}

}  // namespace nimlet
