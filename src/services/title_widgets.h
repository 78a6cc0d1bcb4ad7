// Interface pieces the title and login scenes share: game-style buttons (rounded
// panel, icon, label), labels and pills, and the 3D backdrop of the cardboard room with
// a nimlet made of primitives.
// Main thread only; every object made belongs to the scene being built.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "core/localization.h"
#include "platform/ui/ui.h"

namespace nimlet {

struct GameButtonStyle {
  glm::vec2 size{260, 84};
  glm::vec4 fill{0.98f, 0.62f, 0.24f, 1};
  glm::vec4 border{1, 1, 1, 1};
  glm::vec4 labelColor{1, 1, 1, 1};
  float fontSize = 34;
  std::string icon;  // Material icon name or hex code point; empty: none
};

// A button named objectName under parent, centred on its anchor at position (canvas
// units, y down). The label is picked from the quad for the stored language; a
// labelLanguage draws it in that language's face whatever the setting.
platform::ui::Button& MakeGameButton(const std::string& objectName, platform::Transform& parent,
                                     glm::vec2 anchor, glm::vec2 position, const TextQuad& label,
                                     const GameButtonStyle& style, std::function<void()> onClick,
                                     const std::string& labelLanguage = "");

// A text element (no hits) named objectName under parent.
platform::ui::Text& MakeLabel(const std::string& objectName, platform::Transform& parent, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                              glm::vec4 color, platform::ui::TextAnchor alignment);

// A rounded panel image (no hits unless raycast) named objectName under parent.
platform::ui::Image& MakePanel(const std::string& objectName, platform::Transform& parent, glm::vec2 anchor,
                               glm::vec2 position, glm::vec2 size, glm::vec4 fill, float radius,
                               float borderWidth = 0, glm::vec4 border = glm::vec4(1));

// The cardboard room with a round nimlet in it, lit, seen by the main camera. The
// nimlet bobs and turns gently. Returns the nimlet's root object.
platform::GameObject& BuildRoomBackdrop(glm::vec4 bodyColor, bool withHalo);

}  // namespace nimlet
