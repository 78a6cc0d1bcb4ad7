// The interface quads of the current frame; renderer.cpp draws and clears them.
#include "platform/render/ui_batch.h"

namespace platform {
namespace {
// Built on first use, so submitting does not depend on the order in which globals are initialized.
std::vector<UiQuad>& Queue() {
  static std::vector<UiQuad> quads;
  return quads;
}
}  // namespace

// Top left (10, 20) with size (30, 40) gives corners (10, 20), (40, 20), (40, 60) and (10, 60).
UiQuad UiQuad::Rect(glm::vec2 topLeft, glm::vec2 size, glm::vec4 color, std::shared_ptr<Texture> texture) {
  UiQuad q;
  q.texture = std::move(texture);
  q.corners[0] = topLeft;
  q.corners[1] = topLeft + glm::vec2(size.x, 0);
  q.corners[2] = topLeft + size;
  q.corners[3] = topLeft + glm::vec2(0, size.y);
  q.color = color;
  return q;
}

void UiBatch::Submit(const UiQuad& quad) { Queue().push_back(quad); }
size_t UiBatch::submittedThisFrame() { return Queue().size(); }
// This is the live queue: a later Submit may move its elements and Clear empties it.
const std::vector<UiQuad>& UiBatch::quads() { return Queue(); }
void UiBatch::Clear() { Queue().clear(); }

}  // namespace platform
