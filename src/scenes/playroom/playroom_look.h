// The play room's interface look: its palette and the four-language label every panel of
// the room and its games is written with.
//
// Contract: Say adds a best-fit label to o, authored in Japanese, with its three other
// versions switched in by LocalizeText. Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "core/localization.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "services/widgets.h"

namespace nimlet::playroom_look {

inline const glm::vec4 kCream{1.0f, 0.97f, 0.90f, 1};
inline const glm::vec4 kPeach{1.0f, 0.80f, 0.70f, 1};
inline const glm::vec4 kGold{1.0f, 0.85f, 0.45f, 1};
inline const glm::vec4 kMint{0.62f, 0.86f, 0.74f, 1};
inline const glm::vec4 kSky{0.55f, 0.78f, 0.95f, 1};
inline const glm::vec4 kRose{0.96f, 0.55f, 0.62f, 1};

platform::ui::Text& Say(platform::GameObject& o, const TextQuad& t, float size, glm::vec4 color = kUiInk,
                        platform::ui::TextAnchor align = platform::ui::TextAnchor::MiddleCenter);

}  // namespace nimlet::playroom_look
