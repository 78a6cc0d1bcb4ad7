// Controller rumble. Controllers are opened on demand and kept open: SDL stops the
// rumble when the last handle of a controller closes.
#include "platform/services/vibration.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/device.h"

namespace platform {
namespace {

std::vector<SDL_GameController*>& OpenControllers() {
  static std::vector<SDL_GameController*> controllers;
  return controllers;
}

// Detached controllers are closed and dropped first, then newly connected ones are opened. Running
// this before each rumble means no connect or disconnect events have to be handled.
void RefreshControllers() {
  auto& open = OpenControllers();
  open.erase(std::remove_if(open.begin(), open.end(),
                            [](SDL_GameController* c) {
                              if (SDL_GameControllerGetAttached(c)) return false;
                              SDL_GameControllerClose(c);
                              return true;
                            }),
             open.end());
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The device index i can shift as controllers come and go, while the instance id stays with
    // one connection. Comparing ids stops a controller already held from being opened and listed
    // twice.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    bool known = std::any_of(open.begin(), open.end(), [&](SDL_GameController* c) {
      return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
    });
    if (known) continue;
    // A controller that fails to open is left out of the list, so the next call tries it again.
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) open.push_back(c);
  }
}

}  // namespace

bool Vibrate(int milliseconds) {
  int ms = std::clamp(milliseconds, 0, 5000);
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    if (ServicesDebugMode()) Log("vibration: " + std::to_string(ms) + " ms (no controller support in this run)");
    return false;
  }
  RefreshControllers();
  bool any = false;
  for (SDL_GameController* c : OpenControllers()) {
    // SDL returns 0 on success. 0xC000 of 0xFFFF is 75 % strength, for both motors. The loop goes
    // on after a success so that every open controller rumbles.
    if (SDL_GameControllerRumble(c, 0xC000, 0xC000, static_cast<Uint32>(ms)) == 0) any = true;
  }
  if (!any && ServicesDebugMode()) Log("vibration: " + std::to_string(ms) + " ms (no controller that rumbles)");
  return any;
}

}  // namespace platform
