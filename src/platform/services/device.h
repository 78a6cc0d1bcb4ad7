// Facts about the device and the app (language, network, safe area, version, quitting),
// and the once-per-frame entry point of all platform services.
//
// Contract: main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace platform {

// --- Device ----------------------------------------------------------------------------

enum class DeviceLanguage { Japanese, SimplifiedChinese, TraditionalChinese, Other };

// Maps a locale ("ja", "zh" + "TW", "en" + "US") to the languages the game tells apart.
// Chinese is traditional for Taiwan, Hong Kong and Macau (or a "Hant" script), else
// simplified.
DeviceLanguage LanguageFromLocale(std::string_view language, std::string_view country);

// The system's first preferred locale (SDL_GetPreferredLocales); Other when the system
// names none (LANG=C). An override, when set, wins (tests, --language).
DeviceLanguage GetDeviceLanguage();
void SetDeviceLanguageOverride(std::optional<DeviceLanguage> language);

// The game's language setting for a device language: "JP", "CN", "TW" or "EN".
std::string_view GameLanguageCode(DeviceLanguage language);

// Whether the content server can be reached; see HttpClient::ServerReachable.
bool NetworkReachable();

// Part of the window not covered by notches or rounded corners, in window pixels. On
// the desktop that is the whole window.
struct SafeArea {
  int x = 0, y = 0, width = 0, height = 0;
};
SafeArea GetSafeArea(int windowWidth, int windowHeight);

// The app's version text, shown on the title.
inline constexpr std::string_view kAppVersion = "1.0.0";

// Ends the app at the end of the frame (Engine::RequestQuit); the handler, when set,
// runs first (flush the preferences store there).
void QuitApp();
bool QuitRequested();
void SetQuitHandler(std::function<void()> handler);

// Extra log lines from the services (vibration without a controller, ...).
void SetServicesDebugMode(bool on);
bool ServicesDebugMode();

// --- Services lifecycle ----------------------------------------------------------------

// Delivers HTTP results, default dialog answers, advertisement and store events.
// unscaledSeconds is the real time since the last call (advertisements count down
// while the game is paused). Services not yet created are skipped.
void PollServices(double unscaledSeconds);

// Calls PollServices at the Input stage of every engine frame; returns the hook id.
int InstallServiceHooks();

// Registers the script commands of the services:
//   answer yes|no   presses a button of the open in-game dialog
//   ad close        presses the close button of the advertisement card shown
//   ad click        taps the advertisement card shown
void RegisterServiceScriptCommands();

// Stops the HTTP worker and drops the advertising, store and analytics services.
void ShutdownServices();

}  // namespace platform
