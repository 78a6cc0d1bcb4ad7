// Catmull-Rom path with a length table. The ends get mirrored control points, so the
// curve leaves the first node heading for the second and arrives at the last one from
// the one before, with no kink.
#include "platform/tween/detail/path_curve.h"

#include <algorithm>

namespace platform::detail {

PathCurve::PathCurve(std::vector<glm::vec3> nodes) : nodes_(std::move(nodes)) {
  if (nodes_.empty()) nodes_.push_back(glm::vec3(0));
  const size_t segments = nodes_.size() - 1;
  cumulative_.reserve(segments * kSamples + 1);
  cumulative_.push_back(0);
  glm::vec3 prev = nodes_[0];
  for (size_t s = 0; s < segments; ++s) {
    for (int k = 1; k <= kSamples; ++k) {
      glm::vec3 p = Segment(s, static_cast<float>(k) / kSamples);
      cumulative_.push_back(cumulative_.back() + glm::length(p - prev));
      prev = p;
    }
  }
}

glm::vec3 PathCurve::Segment(size_t s, float u) const {
  const size_t last = nodes_.size() - 1;
  if (u <= 0) return nodes_[s];
  if (u >= 1) return nodes_[s + 1];
  const glm::vec3& p1 = nodes_[s];
  const glm::vec3& p2 = nodes_[s + 1];
  const glm::vec3 p0 = s > 0 ? nodes_[s - 1] : p1 - (p2 - p1);
  const glm::vec3 p3 = s + 1 < last ? nodes_[s + 2] : p2 + (p2 - p1);
  const float u2 = u * u, u3 = u2 * u;
  return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 PathCurve::At(float fraction) const {
  if (nodes_.size() == 1 || fraction <= 0) return nodes_.front();
  if (fraction >= 1) return nodes_.back();
  const float total = length();
  if (total <= 0) return nodes_.front();
  const float d = fraction * total;
  // First sample at or beyond d; interpolate the curve parameter between it and the one before.
  size_t hi = static_cast<size_t>(std::lower_bound(cumulative_.begin(), cumulative_.end(), d) - cumulative_.begin());
  hi = std::clamp<size_t>(hi, 1, cumulative_.size() - 1);
  const float span = cumulative_[hi] - cumulative_[hi - 1];
  const float local = span > 0 ? (d - cumulative_[hi - 1]) / span : 0;
  const float param = (static_cast<float>(hi - 1) + local) / kSamples;  // in segments
  size_t segment = std::min(static_cast<size_t>(param), nodes_.size() - 2);
  return Segment(segment, param - static_cast<float>(segment));
}

float PathCurve::NodeFraction(size_t i) const {
  if (length() <= 0 || i == 0) return 0;
  if (i >= nodes_.size() - 1) return 1;
  return cumulative_[i * kSamples] / length();
}

}  // namespace platform::detail
