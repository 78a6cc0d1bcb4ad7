// The level-up pop-up: its layout and how it shows one level-up.
#include "scenes/main/level_up_panel.h"

#include <algorithm>
#include <array>

#include "core/localization.h"
#include "core/text_table.h"
#include "platform/core/log.h"
#include "scenes/main/growth.h"
#include "services/widgets.h"

namespace nimlet {

using platform::GameObject;
using platform::Transform;
namespace ui = platform::ui;

namespace {

const glm::vec4 kWhite{1, 1, 1, 1};
constexpr float kDietBarWidth = 330;
constexpr float kDietBarHeight = 24;

// A coloured picture by emoji, with an icon of the toolkit where the emoji font is missing.
ui::SpritePtr Picture(const char* emoji, const char* icon) {
  ui::SpritePtr s = ui::EmojiSprite(emoji, 96);
  return s ? s : ui::IconSprite(icon, 96);
}

ui::SpritePtr GiftPicture(int slot) {
  switch (slot) {
    case kSlotSuperEnergyDrink: return Picture("⚡", "bolt");
    case kSlotEnergyDrink: return Picture("🧃", "local_drink");
    case kSlotGameTicket: return Picture("🎫", "confirmation_number");
    case kSlotGrowthRegulator: return Picture("🧪", "science");
    default: return Picture("🎁", "card_giftcard");
  }
}

// A ribbon: a rounded bar with a darker rim and a line of text on it.
ui::Text& Ribbon(const std::string& name, Transform* parent, float y, float height, glm::vec4 color,
                 glm::vec4 rim, glm::vec4 textColor, GameObject** out = nullptr) {
  GameObject& bar = UiBox(name, parent, {0.5f, 0}, {0, y}, {680, height});
  RoundedPanel(bar, color, height / 2, 3, rim).raycastTarget = false;
  GameObject& text = UiBox("Text", &bar.transform(), {0.5f, 0.5f}, {0, 0}, {620, height - 8});
  if (out) *out = &bar;
  ui::Text& t = AddFitLabel(text, 28, textColor);
  t.fontStyle = ui::FontStyle::Bold;
  return t;
}

}  // namespace

float LevelUpPanel::DietShare(int count, int snack, int vegetable, int sweets) {
  const long total = static_cast<long>(std::max(snack, 0)) + std::max(vegetable, 0) + std::max(sweets, 0);
  if (total <= 0 || count <= 0) return 0;
  return static_cast<float>(count) / static_cast<float>(total);
}

void LevelUpPanel::Show(const LevelUpView& v) {
  if (ui::Text* t = levelText.Get()) t->text = GameText("LEVELUP_LEVEL", {{"level", v.level}});
  if (ui::Text* t = ageText.Get()) t->text = v.ageText;
  if (GameObject* b = blueBar.Get()) b->SetActive(v.newGoods);
  if (ui::Text* t = newGoodsText.Get()) t->text = v.newGoodsText;
  if (ui::Text* t = giftText.Get()) t->text = v.giftText;
  if (ui::Image* i = giftIcon.Get()) i->sprite = GiftPicture(v.giftSlot);
  const int counts[3] = {v.snack, v.vegetable, v.sweets};
  for (int i = 0; i < 3; ++i) {
    if (ui::Image* f = dietFill[i].Get()) {
      const float share = DietShare(counts[i], v.snack, v.vegetable, v.sweets);
      // At least as wide as it is high while there is any share, so a small one is a dot.
      const float width = share > 0 ? std::max(kDietBarHeight, share * kDietBarWidth) : 0;
      f->rectTransform().sizeDelta = {width, kDietBarHeight};
      f->SetEnabled(share > 0);
    }
    if (ui::Text* c = dietCount[i].Get()) c->text = std::to_string(counts[i]);
  }
}

GameObject& BuildLevelUpPanel(Transform* canvas) {
  GameObject& panel = ui::CreateUiObject("levelupPanel", canvas);
  RectOf(panel).Stretch();
  // The dimmed room behind takes every touch while the panel is open.
  panel.AddComponent<ui::Image>(nullptr, glm::vec4(0.1f, 0.06f, 0.02f, 0.55f));
  auto& view = panel.AddComponent<LevelUpPanel>();

  // Drawn a little smaller and lower than the whole height, so the banner along the top
  // right never covers its corner (it spans canvas y 141 to 705).
  GameObject& card = UiBox("levelupCard", &panel.transform(), {0.5f, 0.5f}, {0, 48}, {760, 640});
  card.transform().SetLocalScale(glm::vec3(0.88f));
  RoundedPanel(card, {1, 0.97f, 0.9f, 1}, 28, 6, {0.85f, 0.62f, 0.25f, 1});
  Transform* c = &card.transform();

  // Title and level.
  GameObject& title = UiBox("levelupTitle", c, {0.5f, 0}, {0, 18}, {600, 72});
  ui::Text& titleText = AddLabel(title, 58, {1, 0.72f, 0.12f, 1});
  titleText.text = GameText("LEVELUP_TITLE");
  titleText.fontStyle = ui::FontStyle::Bold;
  auto& outline = title.AddComponent<ui::Outline>();
  outline.effectColor = {0.55f, 0.3f, 0.05f, 1};
  outline.effectDistance = {2, 2};
  for (float x : {-290.0f, 290.0f}) {
    GameObject& star = UiBox(x < 0 ? "starLeft" : "starRight", c, {0.5f, 0}, {x, 24}, {56, 56});
    star.AddComponent<ui::Image>(Picture("⭐", "star")).raycastTarget = false;
  }
  GameObject& level = UiBox("levelBadge", c, {0.5f, 0}, {0, 94}, {220, 50});
  RoundedPanel(level, {0.98f, 0.5f, 0.62f, 1}, 25, 3, kWhite).raycastTarget = false;
  GameObject& levelLabel = UiBox("levelText", &level.transform(), {0.5f, 0.5f}, {0, 0}, {200, 44});
  ui::Text& levelText = AddLabel(levelLabel, 32, kWhite);
  levelText.fontStyle = ui::FontStyle::Bold;
  view.levelText = &levelText;

  // Red ribbon: the new age.
  view.ageText = &Ribbon("RedBar", c, 160, 60, {0.9f, 0.3f, 0.3f, 1}, {0.65f, 0.15f, 0.15f, 1}, kWhite);

  // The diet so far: one bar per food category.
  struct Category {
    const char* name;
    const char* emoji;
    const char* icon;
    TextQuad label;
    glm::vec4 color;
  };
  const std::array<Category, 3> categories{{
      {"SnackBar", "🍪", "cookie", TextAll("LEVELUP_SNACKS"), {0.95f, 0.62f, 0.25f, 1}},
      {"VegetableBar", "🥕", "eco", TextAll("LEVELUP_VEGETABLES"), {0.45f, 0.75f, 0.35f, 1}},
      {"SweetsBar", "🍰", "cake", TextAll("LEVELUP_SWEETS"), {0.95f, 0.5f, 0.7f, 1}},
  }};
  GameObject& diet = UiBox("dietBox", c, {0.5f, 0}, {0, 234}, {680, 146});
  RoundedPanel(diet, {0.96f, 0.9f, 0.8f, 1}, 18).raycastTarget = false;
  for (int i = 0; i < 3; ++i) {
    const Category& cat = categories[i];
    const float y = 10 + i * 44.0f;
    Transform* d = &diet.transform();
    GameObject& row = UiBox(cat.name, d, {0, 0}, {0, y}, {680, 40});
    Transform* r = &row.transform();
    UiBox("Icon", r, {0, 0.5f}, {22, 0}, {38, 38}).AddComponent<ui::Image>(Picture(cat.emoji, cat.icon)).raycastTarget = false;
    AddFitLabel(UiBox("Label", r, {0, 0.5f}, {70, 0}, {170, 36}), 24, kUiInk, ui::TextAnchor::MiddleLeft).text =
        StringTranslationText(cat.label);
    GameObject& back = UiBox("Back", r, {0, 0.5f}, {250, 0}, {kDietBarWidth, kDietBarHeight});
    RoundedPanel(back, {0.85f, 0.78f, 0.68f, 1}, 12).raycastTarget = false;
    // The fill is a pill of its own that grows with the share, so its ends stay round.
    GameObject& fill = UiBox("Fill", &back.transform(), {0, 0.5f}, {0, 0}, {kDietBarWidth, kDietBarHeight});
    auto& fillImage = RoundedPanel(fill, cat.color, 12);
    fillImage.raycastTarget = false;
    view.dietFill[i] = &fillImage;
    ui::Text& count = AddLabel(UiBox("Count", r, {1, 0.5f}, {-20, 0}, {80, 36}), 26, kUiInk, ui::TextAnchor::MiddleRight);
    count.fontStyle = ui::FontStyle::Bold;
    view.dietCount[i] = &count;
  }

  // Blue ribbon: new goods in the shop.
  GameObject* blue = nullptr;
  view.newGoodsText = &Ribbon("BlueBar", c, 392, 52, {0.35f, 0.6f, 0.9f, 1}, {0.18f, 0.38f, 0.7f, 1}, kWhite, &blue);
  view.blueBar = *blue;

  // Yellow ribbon: the god's gift, with its picture.
  GameObject* yellow = nullptr;
  ui::Text& gift = Ribbon("YellowBar", c, 456, 76, {1, 0.86f, 0.3f, 1}, {0.85f, 0.6f, 0.1f, 1}, kUiInk, &yellow);
  if (auto* rt = gift.gameObject().GetComponent<ui::RectTransform>()) {
    rt->sizeDelta = {560, 68};
    rt->SetAnchoredPosition({40, 0});
  }
  view.giftText = &gift;
  GameObject& icon = UiBox("GiftIcon", &yellow->transform(), {0, 0.5f}, {24, 0}, {60, 60});
  auto& iconImage = icon.AddComponent<ui::Image>(GiftPicture(-1));
  iconImage.raycastTarget = false;
  view.giftIcon = &iconImage;

  // Close.
  GameObject& ok = UiBox("Btn_CloseLevelUp", c, {0.5f, 1}, {0, -22}, {240, 66});
  RoundedPanel(ok, {0.45f, 0.75f, 0.4f, 1}, 33, 4, kWhite);
  ok.AddComponent<ui::Button>().onClick.AddListener([] {
    if (Growth* g = Growth::InstanceIfAny()) g->OpenLevelUpPanel(false);
  });
  ui::Text& okText = AddLabel(UiBox("Text", &ok.transform(), {0.5f, 0.5f}, {0, 0}, {220, 60}), 34, kWhite);
  okText.text = GameText("BUTTON_OK");
  okText.fontStyle = ui::FontStyle::Bold;
  view.closeButton = ok;

  panel.SetActive(false);

  // The controller that fills and opens it.
  Growth* growth = Growth::InstanceIfAny();
  if (!growth) {
    GameObject& owner = GameObject::Create("Growth");
    growth = &owner.AddComponent<Growth>();
  }
  growth->levelupPanel = panel;
  return panel;
}

}  // namespace nimlet
