// The five plots of the farm. Each holds a sprout that is always there, the bud
// "Tsubomi" (its head "Bud" takes the growing colour) and the ripe flower "Flower"
// (tagged "Flower", with a collider, a kinematic body and a FlowerSpring; its petals
// "Petal" take the food group's colour).
//
// Contract: call in the scene being built. Positions in metres; the plots stand on the
// garden's beds at kPlotPositions. Main thread only.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"

namespace nimlet {

inline constexpr std::array<glm::vec3, 5> kPlotPositions = {
    glm::vec3{-5.0f, 0.3f, 1.0f}, glm::vec3{-2.5f, 0.3f, 2.4f}, glm::vec3{0.0f, 0.3f, 3.2f},
    glm::vec3{2.5f, 0.3f, 2.4f}, glm::vec3{5.0f, 0.3f, 1.0f}};

// The plots' container "flowerBox" with the five plot objects "flower0" … "flower4"
// (index = plot), each with its sprout, "Tsubomi" and "Flower" but no FlowerScript yet.
platform::GameObject& BuildFlowerBox(std::array<platform::GameObject*, 5>& plots);

}  // namespace nimlet
