// The pocket book's look: paper, ink and the few kinds of button and label its pages
// and the record page are made of.
//
// Contract: canvas units (y down), positions local to the parent's centre; every object
// made belongs to the parent's scene. Main thread only.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "services/widgets.h"

namespace nimlet::BookLook {

// The paper is the rooms' own (kPaper, services/widgets.h).
inline const glm::vec4 kPaperDark{0.95f, 0.89f, 0.78f, 1};
inline const glm::vec4 kBorder{0.62f, 0.46f, 0.3f, 1};
inline const glm::vec4 kHeldInk{0x59 / 255.0f, 0x39 / 255.0f, 0x1F / 255.0f, 1};  // "#59391FFF"
inline const glm::vec4 kCallColor{0.98f, 0.6f, 0.72f, 1};
inline const glm::vec4 kOkColor{0.5f, 0.75f, 0.4f, 1};
inline const glm::vec4 kNoColor{0.75f, 0.7f, 0.66f, 1};
inline const glm::vec4 kHintColor{0.42f, 0.63f, 0.87f, 1};

// A text in a box centred at pos that shrinks to fit (English runs long).
platform::ui::Text& Label(const std::string& name, platform::Transform* parent, glm::vec2 pos, glm::vec2 size,
                          float fontSize, platform::ui::TextAnchor align = platform::ui::TextAnchor::MiddleLeft,
                          const std::string& text = "");
// A rounded coloured button with an icon and a label beside it; the label is the child
// "Label".
platform::GameObject& Pill(const std::string& name, platform::Transform* parent, glm::vec2 pos, glm::vec2 size,
                           const char* icon, const std::string& label, glm::vec4 color, std::function<void()> onClick);
// A round button with an icon only.
platform::GameObject& RoundButton(const std::string& name, platform::Transform* parent, glm::vec2 pos, float size,
                                  const char* icon, glm::vec4 color, std::function<void()> onClick);
// An icon picture that takes no hits.
platform::ui::Image& Icon(const std::string& name, platform::Transform* parent, glm::vec2 pos, float size,
                          const char* icon, glm::vec4 color);
// A RawImage element for a ModelStage.
platform::GameObject& ModelView(const std::string& name, platform::Transform* parent, glm::vec2 pos, float size);

}  // namespace nimlet::BookLook
