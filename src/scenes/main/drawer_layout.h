// The pieces the food and item drawers build their cards and lists from: the card's
// size, its labels, picture plate and frame, the sideways scroll view and the lines
// under the drawer.
//
// Contract: positions and sizes are canvas units (y down); the objects belong to the
// drawer panel's scene. Main thread only.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace nimlet::drawer_layout {

constexpr float kCardWidth = 132;
constexpr float kCardHeight = 176;
constexpr float kCardSpacing = 14;

// A card named name under content: a white rounded panel of card size anchored at the
// content's left middle, pivoted at pivot. It takes hits (the card's drag).
platform::GameObject& CardBase(const std::string& name, platform::GameObject& content, glm::vec2 pivot);
// The plate behind the card's picture, in color (no hits).
platform::ui::Image& CardPlate(platform::GameObject& card, glm::vec4 color);
// The white frame over the whole card; its colour shows the stock (no hits).
platform::ui::Image& CardFrame(platform::GameObject& card);
// A bold grey centred label on a card, shrinking down to minSize (no hits).
platform::ui::Text& CardLabel(const std::string& name, platform::GameObject& parent, glm::vec2 anchor,
                              glm::vec2 pos, glm::vec2 size, float fontSize, float minSize);

// The sideways, elastic scroll view filling panel: a clear, masked view and its content
// of width, anchored top to bottom at anchorX and pivoted at (anchorX, 0.5).
struct CardScroll {
  platform::GameObject& view;
  platform::GameObject& content;
  platform::ui::ScrollRect& scroll;
};
CardScroll BuildCardScroll(platform::GameObject& panel, const std::string& viewName, const std::string& contentName,
                           float anchorX, float width);

// A line across the panel's top edge, y below it: no graphic, so an invisible mark that
// takes no hits.
platform::GameObject& DrawerLine(const std::string& name, platform::GameObject& panel, float y);

}  // namespace nimlet::drawer_layout
