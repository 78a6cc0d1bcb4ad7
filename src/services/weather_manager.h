// WeatherManager: the room follows the local clock. Ambient colour from a cool morning
// tint to a warm evening tint, four skies a day, the play room's sun and night lamp,
// and the blue of a sleeping nimlet's room.
//
// Contract:
// - One per scene with a room ("Main", "Room", "Farm"); lives with the scene.
// - Start captures the local time (platform::WallClock) once and applies it; later
//   ChangeWeather calls reuse the captured TimeHour / TimeMinute (the light switch, the
//   birth story and the debug panel change them and call it again).
// - Colours are 0..1 RGBA; sun rotation in degrees. Main thread only.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/render/render.h"

namespace nimlet {

class WeatherManager : public platform::SingletonComponent<WeatherManager> {
 public:
  static constexpr int morning = 360;  // 06:00, minutes since midnight
  static constexpr int sunset = 900;   // 15:00
  static constexpr int night = 1140;   // 19:00

  static constexpr const char* kMorningTint = "#DAE8F2FF";
  static constexpr const char* kMiddayTint = "#D3EAD4FF";
  static constexpr const char* kEveningTint = "#CEA27AFF";
  static constexpr const char* kNightTint = "#D2C6B3FF";
  static constexpr const char* kSleepingTint = "#45A3FFFF";

  glm::vec4 lightColor{1};
  float lightPower = 0;
  int TimeHour = 0;
  int TimeMinute = 0;
  int now = 0;
  platform::SkyLook SkyBoxMorning = platform::SkyLook::Morning;
  platform::SkyLook SkyBoxNoon = platform::SkyLook::Noon;
  platform::SkyLook SkyBoxSunset = platform::SkyLook::Sunset;
  platform::SkyLook SkyBoxNight = platform::SkyLook::Night;
  platform::ObjectHandle sunLight;   // a directional Light (play room)
  platform::ObjectHandle roomLight;  // the lamp (play room)

  void Start() override;

  void GetTime();
  void ChangeWeather();
  // Toggles the room lamp.
  void LightOff();
  static glm::vec4 ConvertRGB(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

  // ---- the rules, for any minute of the day ----
  // Ambient colour at now (minutes since midnight); sleeping gives the sleeping tint.
  static glm::vec4 AmbientAt(int now, bool sleeping);
  // Sun intensity for the hour.
  static float SunPowerAt(int hour);
  // Sun rotation (degrees) at now.
  static glm::vec3 SunRotationAt(int now);
  // The sky for the hour.
  static platform::SkyLook SkyAt(int hour);
  // A "#RRGGBBAA" colour; white for text that is no colour.
  static glm::vec4 ParseTint(const char* hex);
};

}  // namespace nimlet
