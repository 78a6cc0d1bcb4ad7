// Fits a rectangle to the safe area.
#include "services/safe_area_padding.h"

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/services/device.h"
#include "platform/ui/ui.h"

namespace nimlet {

void SafeAreaPadding::Update() {
  const glm::ivec2 screen{platform::Screen::width(), platform::Screen::height()};
  if (screen == lastScreen_) return;
  lastScreen_ = screen;
  auto* rect = gameObject().GetComponent<platform::ui::RectTransform>();
  if (!rect || screen.x <= 0 || screen.y <= 0) return;
  const platform::SafeArea area = platform::GetSafeArea(screen.x, screen.y);
  const glm::vec2 size(screen);
  // Anchors count from the top left, as screen pixels do.
  rect->SetAnchors(glm::vec2(area.x, area.y) / size,
                   glm::vec2(area.x + area.width, area.y + area.height) / size);
}

}  // namespace nimlet
