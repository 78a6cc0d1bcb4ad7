// Small interface makers the scenes' builders share: placed boxes, rounded panels and
// labels on the canvas.
//
// Contract: positions and sizes are canvas units (y down); every object made is owned by
// its parent's scene. Main thread only.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace nimlet {

// The brown of the room interface's text.
inline const glm::vec4 kUiInk{0.36f, 0.25f, 0.16f, 1};
// The cream paper of the rooms' panels, and its brown edge.
inline const glm::vec4 kPaper{1, 0.97f, 0.9f, 1};
inline const glm::vec4 kPaperBorder{0.62f, 0.46f, 0.3f, 1};

// The RectTransform every interface object carries.
platform::ui::RectTransform& RectOf(platform::GameObject& o);

// An element named name under parent, anchored and pivoted at `anchor` of the parent,
// moved by pos, of size.
platform::GameObject& UiBox(const std::string& name, platform::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                            glm::vec2 size);
// The same with the pivot at the element's centre.
platform::GameObject& CentredBox(const std::string& name, platform::Transform* parent, glm::vec2 anchor,
                                 glm::vec2 pos, glm::vec2 size);
// A centred element whose local position is pos in its parent's space: the parent is a
// point (an anchor object) or the element sits at the parent's centre.
platform::GameObject& CentredBox(const std::string& name, platform::Transform* parent, glm::vec2 pos,
                                 glm::vec2 size);

// A sliced rounded panel image on o (it takes hits like any image).
platform::ui::Image& RoundedPanel(platform::GameObject& o, glm::vec4 color, float radius, float border = 0,
                                  glm::vec4 borderColor = glm::vec4(1));

// An empty text on o that takes no hits.
platform::ui::Text& AddLabel(platform::GameObject& o, float size, glm::vec4 color,
                             platform::ui::TextAnchor align = platform::ui::TextAnchor::MiddleCenter);
// The same, shrinking down to minSize to fit its box (English lines run long).
platform::ui::Text& AddFitLabel(platform::GameObject& o, float size, glm::vec4 color,
                                platform::ui::TextAnchor align = platform::ui::TextAnchor::MiddleCenter,
                                float minSize = 14);

}  // namespace nimlet
