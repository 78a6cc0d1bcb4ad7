// A smooth curve through a list of points (Catmull-Rom), walked by length so that an
// even fraction of the way means an even share of the distance. Internal to the tween
// module; tests include it.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace platform::detail {

class PathCurve {
 public:
  // Passes through every node, first to last. One node gives a curve that stays there.
  explicit PathCurve(std::vector<glm::vec3> nodes);

  // The point at this fraction (0..1, clamped) of the curve's length; 0 and 1 give the
  // first and last node exactly.
  glm::vec3 At(float fraction) const;
  float length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  // The fraction of the length at which the curve passes node i.
  float NodeFraction(size_t i) const;

 private:
  glm::vec3 Segment(size_t segment, float u) const;

  static constexpr int kSamples = 24;  // length samples per segment
  std::vector<glm::vec3> nodes_;
  std::vector<float> cumulative_;  // length from the start to each sample
};

}  // namespace platform::detail
