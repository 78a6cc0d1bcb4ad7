// Sampling of clip tracks and blend-tree weights.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/anim/animator.h"

namespace platform {

// Keys give the base value, held flat before the first and after the last key, or the rest value
// when there are none. The optional sine wave is then added on top. Keys must be in ascending time
// order.
glm::vec3 BoneTrack::Sample(float t, float length, const glm::vec3& rest) const {
  glm::vec3 value = rest;
  if (!keys.empty()) {
    if (t <= keys.front().time) {
      value = keys.front().value;
    } else if (t >= keys.back().time) {
      value = keys.back().value;
    } else {
      // The two range checks above guarantee a key on each side of t, so neither iterator leaves
      // the list.
      auto after = std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Keyframe& k) { return time < k.time; });
      const Keyframe& b = *after;
      const Keyframe& a = *(after - 1);
      float span = b.time - a.time;
      float u = span > 0 ? (t - a.time) / span : 1.0f;
      value = glm::mix(a.value, b.value, u);
    }
  }
  // Example: 2 cycles over a 4 s clip at t = 0.5 with no phase give an angle of π/2, the full
  // amplitude. A whole number of cycles joins up where the clip loops.
  if (waveCycles != 0 && waveAmplitude != glm::vec3(0) && length > 0) {
    float angle = 6.28318530718f * waveCycles * t / length + glm::radians(wavePhase);
    value += waveAmplitude * std::sin(angle);
  }
  return value;
}

std::vector<float> BlendTree::Weights(const glm::vec2& point) const {
  size_t n = children.size();
  std::vector<float> w(n, 0.0f);
  if (n == 0) return w;
  if (n == 1) {
    w[0] = 1;
    return w;
  }
  if (type == Type::Simple1D) {
    // Sorting indices rather than children keeps each weight in its child's original slot, which
    // callers rely on.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return children[a].position.x < children[b].position.x; });
    float x = point.x;
    if (x <= children[order.front()].position.x) {
      w[order.front()] = 1;
      return w;
    }
    if (x >= children[order.back()].position.x) {
      w[order.back()] = 1;
      return w;
    }
    for (size_t k = 0; k + 1 < n; ++k) {
      float a = children[order[k]].position.x, b = children[order[k + 1]].position.x;
      if (x >= a && x <= b) {
        // Example: neighbours at 0 and 2 with x = 0.5 give u = 0.25, so weights 0.75 and 0.25.
        float u = b > a ? (x - a) / (b - a) : 0.0f;
        w[order[k]] = 1 - u;
        w[order[k + 1]] += u;
        return w;
      }
    }
    return w;
  }
  // Freeform 2D, gradient-band interpolation: each child's influence falls off towards
  // every other child; exact at the children's own points.
  float total = 0;
  for (size_t i = 0; i < n; ++i) {
    glm::vec2 pi = children[i].position;
    float h = 1;
    for (size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      glm::vec2 d = children[j].position - pi;
      float len2 = glm::dot(d, d);
      // Children at the same point would divide by zero, so they don't limit each other.
      if (len2 <= 1e-12f) continue;
      // Example: children at (0,0) and (1,0) with the point at (0.25,0) get 0.75 and 0.25. The
      // smallest value over all rivals wins.
      h = std::min(h, std::clamp(1 - glm::dot(point - pi, d) / len2, 0.0f, 1.0f));
    }
    w[i] = h;
    total += h;
  }
  if (total <= 1e-9f) {
    // Outside every band: the nearest child plays alone.
    size_t best = 0;
    for (size_t i = 1; i < n; ++i)
      if (glm::length(point - children[i].position) < glm::length(point - children[best].position)) best = i;
    std::fill(w.begin(), w.end(), 0.0f);
    w[best] = 1;
    return w;
  }
  for (float& v : w) v /= total;
  return w;
}

}  // namespace platform
