// Day and night of the rooms from the local clock.
#include "services/weather_manager.h"

#include <algorithm>
#include <cstdio>

#include "core/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/wall_clock.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

// Turns a time of day into ambient colour, sun, lamp and sky. Start captures the clock with
// GetTime and then calls ChangeWeather, which works only from the stored TimeHour and TimeMinute,
// so these must be set before it runs. The static functions hold the rules and touch no state;
// ChangeWeather applies their results to the render settings and, in the "Room" scene, to the two
// light objects.
glm::vec4 WeatherManager::ParseTint(const char* hex) {
  unsigned r = 255, g = 255, b = 255, a = 255;
  // All four channels must parse: a text without alpha matches three and gives white.
  if (!hex || std::sscanf(hex, "#%2x%2x%2x%2x", &r, &g, &b, &a) != 4) return glm::vec4(1);
  return glm::vec4(r, g, b, a) / 255.0f;
}

namespace {
glm::vec4 Blend(const glm::vec4& from, const glm::vec4& to, float c, float alpha) {
  c = std::clamp(c, 0.0f, 1.0f);
  glm::vec4 out = from + (to - from) * c;
  out.a = alpha;  // the interpolation leaves alpha alone
  return out;
}
}  // namespace

glm::vec4 WeatherManager::AmbientAt(int now, bool sleeping) {
  if (sleeping) return ParseTint(kSleepingTint);
  // The divisors below are the lengths of the two spans (900 - 360 and 1140 - 900) and must follow
  // the constants. At 630 the first blend is 270 / 540, halfway to midday.
  if (now >= morning && now < sunset)
    return Blend(ParseTint(kMorningTint), ParseTint(kMiddayTint), (now - morning) / 540.0f, 1);
  if (now >= sunset && now < night)
    return Blend(ParseTint(kMiddayTint), ParseTint(kEveningTint), (now - sunset) / 240.0f, 1);
  return ParseTint(kNightTint);
}

float WeatherManager::SunPowerAt(int hour) {
  if (hour < 6) return 0;
  // Rises from 0.24 at 6 to 0.48 at 12; the next branch takes over with 0.48 at 13 and falls to
  // 0.28 at 18.
  if (hour <= 12) return 0.04f * hour;
  if (hour <= 18) return 1 - 0.04f * hour;
  return 0;
}

glm::vec3 WeatherManager::SunRotationAt(int now) {
  // The second angle uses integer division, so it steps once an hour while the others move each
  // minute: 750 gives 28.25, 187 and -3.75.
  return {72 - 3.5f * now / 60.0f, 175.0f + static_cast<float>(now / 60), 0.5f * now / 60.0f - 10};
}

platform::SkyLook WeatherManager::SkyAt(int hour) {
  if (hour >= 6 && hour <= 9) return platform::SkyLook::Morning;
  if (hour >= 10 && hour <= 15) return platform::SkyLook::Noon;
  if (hour >= 16 && hour <= 18) return platform::SkyLook::Sunset;
  return platform::SkyLook::Night;
}

void WeatherManager::Start() {
  GetTime();
  ChangeWeather();
}

void WeatherManager::GetTime() {
  const platform::CivilTime local = platform::WallClock::Local();
  TimeHour = local.hour;
  TimeMinute = local.minute;
}

void WeatherManager::ChangeWeather() {
  now = TimeHour * 60 + TimeMinute;
  const std::string& scene = platform::SceneManager::ActiveSceneName();
  bool sleeping = false;
  if (scene == "Main")
    if (DataManager* data = DataManager::InstanceIfAny()) sleeping = data->isSleeping;

  const float alpha = lightColor.a;
  lightColor = AmbientAt(now, sleeping);
  // Awake, the alpha held before this call survives the new colour; asleep, the tint's own alpha
  // replaces it.
  lightColor.a = sleeping ? lightColor.a : alpha;
  platform::RenderSettings::SetAmbientLight(glm::vec3(lightColor));

  if (scene == "Room") {
    platform::GameObject* sun = sunLight.Get();
    platform::GameObject* lamp = roomLight.Get();
    // Both go off first, so at most one is lit afterwards, and neither when the battery saving
    // setting is not 0.
    if (sun) sun->SetActive(false);
    if (lamp) lamp->SetActive(false);
    if (platform::PrefsStore::GetInt(DataManager::SETTING_BATTERY_SAVING_MODE) == 0) {
      if (now >= morning && now < night) {
        if (sun) {
          sun->SetActive(true);
          if (auto* light = sun->GetComponent<platform::Light>()) light->color = glm::vec3(lightColor);
          sun->transform().SetEulerAngles(SunRotationAt(now));
        }
      } else if (lamp) {
        lamp->SetActive(true);
      }
    }
    lightPower = SunPowerAt(TimeHour);
    if (sun)
      if (auto* light = sun->GetComponent<platform::Light>()) light->intensity = lightPower;
  }

  const platform::SkyLook sky = SkyAt(TimeHour);
  switch (sky) {
    case platform::SkyLook::Morning: platform::RenderSettings::SetSkyLook(SkyBoxMorning); break;
    case platform::SkyLook::Noon: platform::RenderSettings::SetSkyLook(SkyBoxNoon); break;
    case platform::SkyLook::Sunset: platform::RenderSettings::SetSkyLook(SkyBoxSunset); break;
    case platform::SkyLook::Night: platform::RenderSettings::SetSkyLook(SkyBoxNight); break;
  }
}

void WeatherManager::LightOff() {
  // The toggle lasts until the next ChangeWeather in "Room", which decides the lamp afresh.
  if (platform::GameObject* lamp = roomLight.Get()) lamp->SetActive(!lamp->activeSelf());
}

}  // namespace nimlet
