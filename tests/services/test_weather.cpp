// Day and night: ambient colours and skies at the edges of the day's periods, the play
// room's sun and lamp, the sleeping tint and the wall clock's hands.
#include "common/game_fixture.h"

#include <glm/gtc/quaternion.hpp>

#include "services/clock_hand_rotate.h"
#include "services/weather_manager.h"

namespace shelltest {
namespace {

using nimlet::DataManager;
using nimlet::WeatherManager;
using platform::SkyLook;

// The wall clock is set by hand through At, before the scene is loaded, so that the weather is
// worked out for that time from its start. The date is fixed, and only hour and minute vary
// between tests.
class WeatherTest : public ShellTest {
 protected:
  static void At(int hour, int minute) {
    platform::WallClock::Set(platform::WallClock::FromCivil(2026, 3, 14, hour, minute, 0), 0);
  }
  static glm::vec4 Tint(const char* hex) { return WeatherManager::ParseTint(hex); }
};

// Compares channel by channel, because blended colours carry rounding errors that an exact
// comparison would reject.
void ExpectColor(glm::vec4 a, glm::vec4 b, float tolerance = 1e-4f) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "channel " << i;
}

TEST_F(WeatherTest, AmbientAndSkyAtTheEdges) {
  const glm::vec4 morning = Tint(WeatherManager::kMorningTint), midday = Tint(WeatherManager::kMiddayTint),
                  evening = Tint(WeatherManager::kEveningTint), night = Tint(WeatherManager::kNightTint);
  // Pins the parser itself to known bytes, with alpha 1 for a tint of six digits. The expected
  // colours below come from the same parser and could not reveal a mistake in it.
  ExpectColor(morning, {0xDA / 255.0f, 0xE8 / 255.0f, 0xF2 / 255.0f, 1});
  struct Case {
    int hour, minute;
    glm::vec4 color;
    float tolerance;
    SkyLook sky;
  };
  // Daylight is blended by the minute. Morning runs into midday over the 540 minutes from 6:00 to
  // 15:00, so 9:59 is 239 / 540 of the way; midday runs into evening over the 240 up to 19:00, so
  // 16:00 is a quarter. Night has no blend and switches in and out at once. The sky changes at its
  // own edges, such as 10:00, where the colour has no break.
  const Case cases[] = {
      {5, 59, night, 1e-4f, SkyLook::Night},
      {6, 0, morning, 1e-4f, SkyLook::Morning},
      {9, 59, morning + (midday - morning) * (239 / 540.0f), 1e-4f, SkyLook::Morning},
      {10, 0, morning + (midday - morning) * (240 / 540.0f), 1e-4f, SkyLook::Noon},
      {14, 59, midday, 0.002f, SkyLook::Noon},
      {15, 0, midday, 1e-4f, SkyLook::Noon},
      {16, 0, midday + (evening - midday) * 0.25f, 1e-4f, SkyLook::Sunset},
      {18, 59, evening, 0.002f, SkyLook::Sunset},
      {19, 0, night, 1e-4f, SkyLook::Night},
      {0, 0, night, 1e-4f, SkyLook::Night},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    At(c.hour, c.minute);
    Load("Main", 3);
    WeatherManager* weather = WeatherManager::Instance();
    ASSERT_NE(weather, nullptr);
    EXPECT_EQ(weather->TimeHour, c.hour);
    // Minutes since midnight: 9:59 is 599.
    EXPECT_EQ(weather->now, c.hour * 60 + c.minute);
    // The light's alpha is 1 whatever the tint, so only the colour part of the expected value is
    // used.
    ExpectColor(weather->lightColor, glm::vec4(glm::vec3(c.color), 1), c.tolerance);
    const glm::vec3 ambient = platform::RenderSettings::ambientLight();
    EXPECT_NEAR(ambient.r, weather->lightColor.r, 1e-6f);
    EXPECT_EQ(platform::RenderSettings::skyLook(), c.sky);
  }
}

TEST_F(WeatherTest, PlayRoomSunAtTenAndLampAtNight) {
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);  // the prologue keeps its own night
  At(10, 0);
  Load("Room", 3);
  WeatherManager* weather = WeatherManager::Instance();
  platform::GameObject* sun = weather->sunLight.Get();
  platform::GameObject* lamp = weather->roomLight.Get();
  ASSERT_TRUE(sun && lamp);
  EXPECT_TRUE(sun->activeSelf());
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_FLOAT_EQ(weather->lightPower, 0.4f);
  EXPECT_FLOAT_EQ(sun->GetComponent<platform::Light>()->intensity, 0.4f);
  // SunRotationAt takes minutes, and 600 is 10:00. The angles are checked on their own first, so
  // that a wrong formula can be told from a sun that was not turned.
  const glm::vec3 expected = WeatherManager::SunRotationAt(600);
  EXPECT_FLOAT_EQ(expected.x, 37);
  EXPECT_FLOAT_EQ(expected.y, 185);
  EXPECT_FLOAT_EQ(expected.z, -5);
  platform::GameObject& probe = platform::GameObject::Create("probe");
  probe.transform().SetEulerAngles({37, 185, -5});
  EXPECT_NEAR(std::abs(glm::dot(sun->transform().rotation(), probe.transform().rotation())), 1.0f, 1e-5f);
  EXPECT_EQ(platform::RenderSettings::skyLook(), SkyLook::Noon);

  At(21, 30);
  Load("Room", 3);
  // The load builds a new scene, so the manager, sun and lamp fetched above belong to the old one
  // and must not be used from here on.
  weather = WeatherManager::Instance();
  EXPECT_FALSE(weather->sunLight->activeSelf());
  EXPECT_TRUE(weather->roomLight->activeSelf());
  EXPECT_FLOAT_EQ(weather->lightPower, 0.0f);
  weather->LightOff();
  EXPECT_FALSE(weather->roomLight->activeSelf());
}

TEST_F(WeatherTest, SunPowerByHour) {
  // In daylight the power is 0.04 for each hour up to 12, so 6 gives 0.24 and 12 gives 0.48. From
  // 13 it is 0.04 * (25 - hour), which repeats 0.48 and comes down to 0.28 at 18. At 5 and from 19
  // on it is 0.
  const std::pair<int, float> table[] = {{5, 0}, {6, 0.24f}, {12, 0.48f}, {13, 0.48f}, {18, 0.28f}, {19, 0}, {23, 0}};
  for (auto [hour, power] : table) EXPECT_NEAR(WeatherManager::SunPowerAt(hour), power, 1e-6f) << hour;
}

TEST_F(WeatherTest, BatterySavingHasNeitherSunNorLamp) {
  SetInt(DataManager::SETTING_BATTERY_SAVING_MODE, 1);
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);  // the prologue keeps its own night
  // One hour that would normally have the sun and one that would have the lamp. The sky still
  // follows the time, so saving switches off the lights and not the time of day.
  for (int hour : {10, 22}) {
    At(hour, 0);
    Load("Room", 3);
    WeatherManager* weather = WeatherManager::Instance();
    EXPECT_FALSE(weather->sunLight->activeSelf()) << hour;
    EXPECT_FALSE(weather->roomLight->activeSelf()) << hour;
    EXPECT_EQ(platform::RenderSettings::skyLook(), hour == 10 ? SkyLook::Noon : SkyLook::Night);
  }
}

TEST_F(WeatherTest, SleepingNimletTurnsOnlyTheMainRoomBlue) {
  At(12, 0);
  Load("Main", 3);
  DataManager::Instance()->isSleeping = true;
  // The flag is set after the scene has worked out its light, so the weather has to be asked to do
  // it again. Only the light turns blue, and the sky stays at noon.
  WeatherManager::Instance()->ChangeWeather();
  ExpectColor(WeatherManager::Instance()->lightColor, Tint(WeatherManager::kSleepingTint));
  EXPECT_EQ(platform::RenderSettings::skyLook(), SkyLook::Noon);

  Load("Farm", 3);
  // Set again after the load, so that the check does not depend on what Farm's start leaves in the
  // flag.
  DataManager::Instance()->isSleeping = true;
  WeatherManager::Instance()->ChangeWeather();
  EXPECT_NE(WeatherManager::Instance()->lightColor, Tint(WeatherManager::kSleepingTint));
}

TEST_F(WeatherTest, ClockHandsAtHalfPastThree) {
  At(15, 30);
  Load("Main", 1);
  platform::GameObject& hour = platform::GameObject::Create("hourHand");
  hour.AddComponent<nimlet::ClockHandRotate>().isHour = true;
  platform::GameObject& minute = platform::GameObject::Create("minuteHand");
  minute.AddComponent<nimlet::ClockHandRotate>().isHour = false;
  Frames(2);
  EXPECT_EQ(hour.GetComponent<nimlet::ClockHandRotate>()->Value, 15);
  EXPECT_EQ(minute.GetComponent<nimlet::ClockHandRotate>()->Value, 30);
  // The hour hand turns 30 degrees for each whole hour of the 24-hour value: 15 * 30 is 450, which
  // wraps to 90. It does not creep with the minutes, or half past would read 105.
  EXPECT_NEAR(hour.transform().localEulerAngles().y, 90, 1e-3f);  // 450 degrees
  // 30 minutes at 6 degrees each make 180, which may be read back as -180, hence the absolute
  // value.
  EXPECT_NEAR(std::abs(minute.transform().localEulerAngles().y), 180, 1e-3f);
}

}  // namespace
}  // namespace shelltest
