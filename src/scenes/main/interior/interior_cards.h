// The cards of the interior drawer: a furniture card (turning 3D picture, name,
// "free/owned") and a wallpaper or floor card (the paper itself, name), placed in a row
// along the drawer's content.
//
// Contract: index is the card's place in the row (0 first); the card object is named
// after the asset. Names come from the shop table of the category, in the language
// stored at the call. Canvas units. Main thread only.
#pragma once

#include <string>

namespace platform {
class GameObject;
}

namespace nimlet {
class UIManager;
}

namespace nimlet::interior_cards {

platform::GameObject& FurnitureCard(const std::string& category, const std::string& assetName, int owned,
                                    platform::GameObject& content, int index);
platform::GameObject& PaperCard(const std::string& category, const std::string& assetName,
                                platform::GameObject& content, int index);
// The content as wide as count cards, scrolled back to its start.
void LayOut(UIManager& u, int count);

}  // namespace nimlet::interior_cards
