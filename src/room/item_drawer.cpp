// Builds the item drawer: a scroll view with the five item cards over the drawer panel,
// the drop line under it, and the nimlet's drink hooks.
#include "room/item_drawer.h"

#include <string>

#include "core/localization.h"
#include "pet/pet_room_links.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "room/drag_item.h"
#include "room/item_info.h"
#include "room/item_rules.h"
#include "room/item_ui.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;

namespace {

// Lays out a fixed row of cards, one for each entry of ItemCards(), inside a masked scroll view
// under the given panel. Each card carries a DragItem that gets its item id, count text and frame.
// The panel and drop line are registered with item_ui first and the cards after them, because
// registering the parts empties the card table. Two hooks owned by the panel then let the nimlet's
// side ask whether an object is a drink and use it up.
constexpr float kCardWidth = 132;
constexpr float kCardHeight = 176;
constexpr float kCardSpacing = 14;
// Material Icons arrow_upward and arrow_downward.
constexpr const char* kArrowUp = "e5d8";
constexpr const char* kArrowDown = "e5db";

// Dereferenced unchecked: the object must have a RectTransform.
ui::RectTransform& Rect(GameObject& o) { return *o.GetComponent<ui::RectTransform>(); }

// A box of fixed size whose centre lies pos away from one anchor point of the parent, with y
// counted downwards.
GameObject& Box(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  GameObject& o = ui::CreateUiObject(name, &parent.transform());
  ui::RectTransform& r = Rect(o);
  r.SetAnchors(anchor, anchor);
  r.pivot = {0.5f, 0.5f};
  r.sizeDelta = size;
  r.SetAnchoredPosition(pos);
  return o;
}

ui::Text& Label(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                float fontSize) {
  GameObject& o = Box(name, parent, anchor, pos, size);
  auto& t = o.AddComponent<ui::Text>("", fontSize, glm::vec4(0.3f, 0.3f, 0.3f, 1));
  t.alignment = ui::TextAnchor::MiddleCenter;
  t.fontStyle = ui::FontStyle::Bold;
  t.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  t.bestFit = true;
  t.minSize = 12;
  t.maxSize = fontSize;
  t.raycastTarget = false;
  return t;
}

// Adds a rounded, sliced picture that takes no hits. A colour with zero alpha together with a
// border asks for an outline alone.
ui::Image& Rounded(GameObject& o, float radius, glm::vec4 color, float border = 0, glm::vec4 borderColor = glm::vec4(1)) {
  ui::PanelStyle style;
  style.radius = radius;
  style.borderWidth = border;
  style.borderColor = borderColor;
  // The outline case clears the fill inside the sprite itself and leaves the border in it.
  if (border > 0 && color.a == 0) style.fill = glm::vec4(1, 1, 1, 0);
  // The tint multiplies the whole sprite, so a clear tint would hide the border as well. White is
  // used instead.
  auto& image = o.AddComponent<ui::Image>(ui::PanelSprite(style), color.a == 0 ? glm::vec4(1) : color);
  image.type = ui::ImageType::Sliced;
  image.raycastTarget = false;
  return image;
}

// The plate behind each card's picture.
glm::vec4 PlateColor(int myID) {
  switch (myID) {
    case kItemDrinkEX: return {1.0f, 0.78f, 0.25f, 1};
    case kItemDrink: return {0.55f, 0.82f, 0.35f, 1};
    case kItemBoxExtension:
    case kItemBoxReduction: return {0.80f, 0.64f, 0.45f, 1};
    case kItemBubble: return {0.55f, 0.80f, 0.98f, 1};
    // An id without a case of its own gets a grey plate.
    default: return glm::vec4(0.8f, 0.8f, 0.8f, 1);
  }
}

// Builds one card with its children in drawing order: plate, picture, arrow badge, name, count
// badge and frame. The index only sets the place in the row.
GameObject& BuildCard(const ItemCardSpec& spec, GameObject& content, int index) {
  GameObject& card = ui::CreateUiObject(spec.objectName, &content.transform());
  ui::RectTransform& r = Rect(card);
  r.SetAnchors({0, 0.5f}, {0, 0.5f});
  r.pivot = {0.5f, 0.5f};
  r.sizeDelta = {kCardWidth, kCardHeight};
  // The pivot is the card's centre, hence the half width. Index 0 lands at 14 + 66 = 80, index 1
  // at 80 + 146 = 226, index 4 at 664.
  r.SetAnchoredPosition({kCardSpacing + kCardWidth / 2 + index * (kCardWidth + kCardSpacing), 0});
  ui::PanelStyle cardStyle;
  cardStyle.radius = 18;
  auto& bg = card.AddComponent<ui::Image>(ui::PanelSprite(cardStyle), glm::vec4(1, 1, 1, 0.96f));
  bg.type = ui::ImageType::Sliced;
  auto& drag = card.AddComponent<DragItem>();
  drag.myID = spec.myID;

  GameObject& plate = Box("CardColor", card, {0.5f, 0}, {0, 58}, {kCardWidth - 16, 100});
  Rounded(plate, 14, PlateColor(spec.myID));

  GameObject& picture = Box("ItemImage", card, {0.5f, 0}, {0, 58}, {80, 80});
  auto& pictureImage = picture.AddComponent<ui::Image>();
  pictureImage.sprite = ui::EmojiSprite(spec.emoji, 128);
  // The second emoji is tried only when the first gives no sprite.
  if (!pictureImage.sprite) pictureImage.sprite = ui::EmojiSprite(spec.fallbackEmoji, 128);
  pictureImage.preserveAspect = true;
  pictureImage.raycastTarget = false;

  // The room-size cards carry an arrow over the box: up grows, down shrinks.
  if (spec.myID == kItemBoxExtension || spec.myID == kItemBoxReduction) {
    // Centred 30 from the left and 40 from the top, over the picture's left part. It is made after
    // the picture so that it is drawn above it.
    GameObject& badge = Box("ArrowBadge", card, {0, 0}, {30, 40}, {40, 40});
    Rounded(badge, 20, spec.myID == kItemBoxExtension ? glm::vec4(0.95f, 0.45f, 0.35f, 1)
                                                      : glm::vec4(0.35f, 0.55f, 0.90f, 1),
            3, glm::vec4(1));
    GameObject& arrow = Box("Arrow", badge, {0.5f, 0.5f}, {0, 0}, {30, 30});
    auto& arrowImage = arrow.AddComponent<ui::Image>(
        ui::IconSprite(spec.myID == kItemBoxExtension ? kArrowUp : kArrowDown, 64), glm::vec4(1));
    arrowImage.raycastTarget = false;
  }

  // Long names (English) wrap onto a second line rather than shrink.
  ui::Text& name = Label("ItemName", card, {0.5f, 1}, {0, -32}, {kCardWidth - 12, 52}, 20);
  // Replaces the overflow setting and the minimum of 12 that Label gave.
  name.horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  name.minSize = 15;
  name.lineSpacing = 0.9f;
  name.text = StringTranslationText(spec.name);

  GameObject& countBadge = Box("ValueBadge", card, {1, 0}, {-24, 24}, {42, 42});
  const glm::vec4 plateColor = PlateColor(spec.myID);
  // The badge is the plate's colour darkened to 0.8. Only the colour parts are scaled and alpha
  // stays 1: (1.0, 0.78, 0.25) becomes (0.8, 0.624, 0.2).
  Rounded(countBadge, 22, glm::vec4(glm::vec3(plateColor) * 0.8f, 1), 3, glm::vec4(1));
  ui::Text& value = Label("ItemValue", countBadge, {0.5f, 0.5f}, {0, 0}, {40, 40}, 22);
  value.color = glm::vec4(1);
  // DragItem gets the count text still empty; no number is written here.
  drag.valueText = value;

  GameObject& frame = ui::CreateUiObject("CardFrame", &card.transform());
  Rect(frame).Stretch();
  // The clear colour selects the outline case of Rounded, so the card shows through the frame.
  drag.uiCardFrame = Rounded(frame, 18, glm::vec4(0), 5, glm::vec4(1));
  return card;
}

}  // namespace

void BuildItemDrawer(GameObject& dragItemPanel) {
  const std::vector<ItemCardSpec>& cards = ItemCards();

  GameObject& scrollObj = ui::CreateUiObject("ItemScroll", &dragItemPanel.transform());
  Rect(scrollObj).Stretch();
  scrollObj.AddComponent<ui::RectMask>();
  // A clear graphic so a drag between cards still reaches the view.
  scrollObj.AddComponent<ui::Image>(nullptr, glm::vec4(1, 1, 1, 0));
  GameObject& content = ui::CreateUiObject("ItemContent", &scrollObj.transform());
  ui::RectTransform& cr = Rect(content);
  // One leading gap plus card and gap for each item: five cards give 14 + 5 * 146 = 744. The last
  // card ends at 664 + 66 = 730, which leaves the same gap of 14 on the right.
  const float width = kCardSpacing + cards.size() * (kCardWidth + kCardSpacing);
  // Centred over the drawer; wider drawers than the row keep it there (elastic view).
  cr.SetAnchors({0.5f, 0}, {0.5f, 1});
  cr.pivot = {0.5f, 0.5f};
  // The anchors share one x, so width is the real width. They span the full height, so 0 means as
  // high as the view.
  cr.sizeDelta = {width, 0};
  cr.SetAnchoredPosition({0, 0});

  auto& scroll = scrollObj.AddComponent<ui::ScrollRect>();
  scroll.content = cr;
  scroll.viewport = Rect(scrollObj);
  scroll.horizontal = true;
  scroll.vertical = false;
  scroll.movementType = ui::MovementType::Elastic;

  // The drop line just under the cards: an invisible mark that takes no hits.
  GameObject& line = ui::CreateUiObject("dropLine_Item", &dragItemPanel.transform());
  ui::RectTransform& lr = Rect(line);
  lr.SetAnchors({0, 1}, {1, 1});
  lr.pivot = {0.5f, 0.5f};
  lr.sizeDelta = {0, 2};
  // Positive y is downwards, so the line lies 10 under the panel's bottom edge.
  lr.SetAnchoredPosition({0, 10});
  // Must come before the SetCard calls below, since it clears the stored cards.
  item_ui::SetDrawerParts(dragItemPanel, line);

  for (size_t i = 0; i < cards.size(); ++i) {
    GameObject& card = BuildCard(cards[i], content, static_cast<int>(i));
    // Cards are filed under their object name, the key that item_ui::Card looks up.
    item_ui::SetCard(cards[i].objectName, card);
  }

  PetRoomLinks& links = PetRoomLinks::Get();
  // An object without ItemInfo counts as no drink.
  links.isDrinkItem.Set(dragItemPanel, [](GameObject& item) {
    ItemInfo* info = item.GetComponent<ItemInfo>();
    return info && IsDrink(info->itemId);
  });
  // AddPoint lowers the stock and destroys the object, so the caller should not count on the item
  // afterwards.
  links.useItem.Set(dragItemPanel, [](GameObject& item) {
    if (ItemInfo* info = item.GetComponent<ItemInfo>()) info->AddPoint();
  });
}

}  // namespace nimlet
