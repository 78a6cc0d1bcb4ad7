// Ambient light and the sky looks.
#include "platform/render/render.h"

namespace platform {
namespace {

// Holds the ambient light and sky for the whole process in one Settings object that every accessor
// reaches through State(). A preset look fills the sky colours through SkyPreset, while SetSky
// replaces them directly. The renderer reads these values as it draws, so a change shows in the
// next camera pass.
struct Settings {
  glm::vec3 ambient{0.42f, 0.40f, 0.40f};
  SkyLook look = SkyLook::Noon;
  SkyColors sky = RenderSettings::SkyPreset(SkyLook::Noon);
};

Settings& State() {
  static Settings settings;
  return settings;
}

}  // namespace

const glm::vec3& RenderSettings::ambientLight() { return State().ambient; }
// Negative channels become 0 but there is no upper limit: (-0.2, 0.5, 3) is stored as (0, 0.5, 3).
void RenderSettings::SetAmbientLight(const glm::vec3& color) { State().ambient = glm::max(color, glm::vec3(0)); }
SkyLook RenderSettings::skyLook() { return State().look; }
const SkyColors& RenderSettings::sky() { return State().sky; }
// Leaves the look as it was, so skyLook() still returns the last preset chosen.
void RenderSettings::SetSky(const SkyColors& colors) { State().sky = colors; }

// Overwrites all sky colours, including those given to SetSky.
void RenderSettings::SetSkyLook(SkyLook look) {
  State().look = look;
  State().sky = SkyPreset(look);
}

SkyColors RenderSettings::SkyPreset(SkyLook look) {
  SkyColors s;
  switch (look) {
    case SkyLook::Morning:
      s.zenith = {0.47f, 0.64f, 0.86f};
      s.horizon = {0.99f, 0.84f, 0.70f};
      s.ground = {0.46f, 0.41f, 0.37f};
      s.sun = {1.0f, 0.86f, 0.62f};
      s.sunSize = 0.05f;
      break;
    case SkyLook::Noon:
      s.zenith = {0.30f, 0.54f, 0.90f};
      s.horizon = {0.78f, 0.88f, 0.97f};
      s.ground = {0.44f, 0.42f, 0.40f};
      s.sun = {1.0f, 0.98f, 0.90f};
      s.sunSize = 0.04f;
      break;
    case SkyLook::Sunset:
      s.zenith = {0.32f, 0.29f, 0.56f};
      s.horizon = {1.0f, 0.56f, 0.33f};
      s.ground = {0.30f, 0.22f, 0.21f};
      s.sun = {1.0f, 0.62f, 0.32f};
      s.sunSize = 0.07f;
      break;
    case SkyLook::Night:
      s.zenith = {0.02f, 0.03f, 0.10f};
      s.horizon = {0.10f, 0.14f, 0.28f};
      s.ground = {0.03f, 0.03f, 0.05f};
      s.sun = {0.80f, 0.86f, 1.0f};  // the moon
      s.sunSize = 0.035f;
      // Only this look sets stars; the others keep the SkyColors default.
      s.stars = 1;
      break;
  }
  return s;
}

// Matches exact lower-case names: "Noon" gives nullopt.
std::optional<SkyLook> RenderSettings::SkyLookFromName(const std::string& name) {
  if (name == "morning") return SkyLook::Morning;
  if (name == "noon") return SkyLook::Noon;
  if (name == "sunset") return SkyLook::Sunset;
  if (name == "night") return SkyLook::Night;
  return std::nullopt;
}

// Assigns in place, so references returned earlier stay valid and read the defaults.
void RenderSettings::Reset() { State() = Settings{}; }

}  // namespace platform
