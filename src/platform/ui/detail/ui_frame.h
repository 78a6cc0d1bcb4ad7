// The list of drawable elements of the current frame, in drawing order, shared by
// drawing, hit tests and the event system. Rebuilt by each layout pass; forgotten at
// the end of the frame, since its pointers die with destroyed objects.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/ui/ui.h"

namespace platform::ui::detail {

struct UiNode {
  Graphic* graphic;
  RectTransform* rect;
  Outline* outline;
  float alpha;        // product of the canvas groups above
  bool blocks;        // takes hits (no group above says otherwise)
  bool clipped;
  glm::vec4 clip;     // canvas units: min x, min y, max x, max y
};

struct UiFrame {
  std::vector<UiNode> nodes;
  int64_t frame = -1;
  bool valid = false;

  void Build();
  // Builds when the list is from another frame or was forgotten.
  void EnsureCurrent();
  // Topmost hit at a canvas point; with all, every hit from the top down.
  GameObject* Raycast(glm::vec2 canvasPoint, std::vector<GameObject*>* all = nullptr);
  void Draw();
};

UiFrame& Frame();

}  // namespace platform::ui::detail
