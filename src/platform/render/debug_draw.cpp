// Debug lines, kept until their time is over and drawn by renderer.cpp.
#include "platform/core/time.h"
#include "platform/render/detail/render_internal.h"

namespace platform {

namespace detail {
// Collects debug lines in one shared list, oldest first. Ray and WireBox both go through Line,
// which sets the expiry and caps the list; ExpireDebugLines later removes what is due.
std::vector<DebugLine>& DebugLines() {
  static std::vector<DebugLine> lines;
  return lines;
}

void ExpireDebugLines(bool frameDrawn) {
  auto& lines = DebugLines();
  double now = Time::unscaledTime();
  // One-frame lines have a negative expiry and survive until a frame was really drawn. remove_if
  // keeps the order, which the trimming in Line relies on.
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [&](const DebugLine& l) { return l.expires < 0 ? frameDrawn : l.expires <= now; }),
              lines.end());
}
}  // namespace detail

void DebugDraw::Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color, float duration) {
  // A runaway caller must not eat the memory: keep the newest lines only.
  constexpr size_t kMaxLines = 65536;
  auto& lines = detail::DebugLines();
  // Drops the oldest 16384 at once, so a full list is not shifted for every new line.
  if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + static_cast<long>(kMaxLines / 4));
  lines.push_back({from, to, color, duration > 0 ? Time::unscaledTime() + duration : -1.0});
}

void DebugDraw::Ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec4& color, float duration) {
  Line(origin, origin + direction, color, duration);
}

void DebugDraw::WireBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color, float duration) {
  glm::vec3 h = size * 0.5f;
  glm::vec3 c[8];
  // Bits of k pick the sides: k = 5 is +x, -y, +z. Each edge joins two corners differing in one
  // bit.
  for (int k = 0; k < 8; ++k)
    c[k] = center + glm::vec3(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z);
  const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : edges) Line(c[e[0]], c[e[1]], color, duration);
}

size_t DebugDraw::lineCount() { return detail::DebugLines().size(); }
void DebugDraw::Clear() { detail::DebugLines().clear(); }

}  // namespace platform
