// Small room effects: the pulsing heart, the wall that fades with the camera distance,
// emission and rainbow cycles, the texture scroll, the floor grid, the follow camera,
// the floating god and present, the blinking hint.
//
// Contract: each component acts on its own object; colours 0..1, seconds, degrees.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Texture;
struct Material;
}  // namespace platform

namespace nimlet {

class FeelingHeartScale : public platform::Component {
 public:
  float scale = 1;
  void ScaleTween();
};

class WallTransparent : public platform::Component {
 public:
  glm::vec4 color{1};
  float alpha = -1;
  void Start() override;
  void Update() override;
  // Opacity of the wall with the camera at distance d.
  static float AlphaFor(float d) { return d <= 23 ? 0.0f : (d - 23) / 30.0f; }
};

class AssetChangeEmission : public platform::Component {
 public:
  std::vector<std::shared_ptr<platform::Texture>> tex;
  std::vector<glm::vec3> color;
  float changeInterval = 1;
  void Update() override;

 private:
  float timeLeft = 0;
  size_t texLengthCount = 0, colorLengthCount = 0;
};

class RainbowColor : public platform::Component {
 public:
  void Update() override;
  static glm::vec4 HsvToRgb(float hueDegrees, float saturation, float value);

 private:
  float hue = 360;
};

class UVScroll : public platform::Component {
 public:
  float scrollSpeed = 0.1f;
  void Start() override;
  void Update() override;

 private:
  double startTime = 0;
};

// Draws the one-unit floor grid (x, z in −7 .. 7) every frame while the furniture is
// being arranged.
class Grid : public platform::Component {
 public:
  void LateUpdate() override;
};

class RenderCamMove : public platform::Component {
 public:
  platform::ObjectHandle myNimlet;
  glm::vec3 offset{0};
  void Update() override;
};

// Keeps the god bobbing up and down.
class GodFloatSky : public platform::Component {
 public:
  float floatValue = 0.05f;
  void Update() override;
};

// The blinking hint of the light switch.
class TurnLightText : public platform::Component {
 public:
  void Start() override;
};

// The present's flight along "Path1": 30 s, then hidden.
class PresentFloatSky : public platform::Component {
 public:
  void Awake() override;
  void StartMove();
  void CompleteHandler();
};

}  // namespace nimlet
