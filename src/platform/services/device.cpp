// Device facts and the services' frame hook and script commands.
#include "platform/services/device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/script_commands.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/dialog.h"
#include "platform/services/http_client.h"
#include "platform/services/store.h"

namespace platform {
namespace {

// Empty means the system is asked. ShutdownServices leaves this, the quit handler and the debug
// flag as they are; it resets only quitRequested.
std::optional<DeviceLanguage> languageOverride;
bool quitRequested = false;
std::function<void()> quitHandler;
bool debugMode = false;

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

// Compares in lower case, so "ZH" with "tw" and "zh" with "TW" give the same answer. The region
// only matters for Chinese.
DeviceLanguage LanguageFromLocale(std::string_view language, std::string_view country) {
  std::string lang = Lower(language);
  std::string region = Lower(country);
  // Some systems put the script into the language part ("zh-Hant", "zh_Hans").
  std::string script;
  if (size_t cut = lang.find_first_of("-_"); cut != std::string::npos) {
    // The tail must be copied before lang is cut: "zh-hant" has its separator at 2, giving script
    // "hant" and then lang "zh".
    script = lang.substr(cut + 1);
    lang.resize(cut);
  }
  if (lang == "ja") return DeviceLanguage::Japanese;
  if (lang != "zh") return DeviceLanguage::Other;
  if (script == "hant" || region == "tw" || region == "hk" || region == "mo") return DeviceLanguage::TraditionalChinese;
  return DeviceLanguage::SimplifiedChinese;
}

DeviceLanguage GetDeviceLanguage() {
  if (languageOverride) return *languageOverride;
  // NULL under LANG=C and on systems that name no language.
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return DeviceLanguage::Other;
  DeviceLanguage result = DeviceLanguage::Other;
  // SDL leaves country NULL when the locale names none, and a string_view must not be built from
  // NULL, hence the empty text.
  if (locales[0].language) result = LanguageFromLocale(locales[0].language, locales[0].country ? locales[0].country : "");
  // SDL hands over one allocation for the whole list. Free it only after the language and country
  // strings have been read, since they live inside it.
  SDL_free(locales);
  return result;
}

void SetDeviceLanguageOverride(std::optional<DeviceLanguage> language) { languageOverride = language; }

std::string_view GameLanguageCode(DeviceLanguage language) {
  switch (language) {
    case DeviceLanguage::Japanese: return "JP";
    case DeviceLanguage::SimplifiedChinese: return "CN";
    case DeviceLanguage::TraditionalChinese: return "TW";
    case DeviceLanguage::Other: return "EN";
  }
  // Reached only for a value outside the enumerators, such as a cast integer.
  return "EN";
}

// Creates the HTTP client if there is none yet, and may start a background probe, so the answer
// can change after a later PollServices.
bool NetworkReachable() { return HttpClient::Instance().ServerReachable(); }

SafeArea GetSafeArea(int windowWidth, int windowHeight) {
  // Negative sizes become 0: a window of -1 by 720 gives a width of 0 and a height of 720.
  return {0, 0, std::max(0, windowWidth), std::max(0, windowHeight)};
}

void QuitApp() {
  if (quitRequested) return;
  // Set before the handler runs, so a handler that calls QuitApp itself returns at once instead of
  // recursing. Further calls do nothing until ShutdownServices clears the flag.
  quitRequested = true;
  if (quitHandler) quitHandler();
  Engine::RequestQuit();
}

bool QuitRequested() { return quitRequested; }

void SetQuitHandler(std::function<void()> handler) { quitHandler = std::move(handler); }

void SetServicesDebugMode(bool on) { debugMode = on; }
bool ServicesDebugMode() { return debugMode; }

void PollServices(double unscaledSeconds) {
  // Asking HasInstance first matters because Instance() would create a client just to poll it.
  if (HttpClient::HasInstance()) HttpClient::Instance().Poll();
  MessageDialog::Instance().Update();
  if (AdService* ads = AdsIfCreated()) ads->Update(unscaledSeconds);
  if (StoreService* store = StoreIfCreated()) store->Update();
}

int InstallServiceHooks() {
  // The hook's own float argument is ignored in favour of unscaled time, so advertisement
  // countdowns do not depend on the game's time scale.
  return Engine::AddHook(FrameStage::Input, "services", [](float) { PollServices(Time::unscaledDeltaTime()); });
}

void RegisterServiceScriptCommands() {
  RegisterScriptCommand("answer", [](const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "yes" && args[0] != "no")) {
      return ScriptCommandResult::Fail("usage: answer yes|no");
    }
    // The dialog's handler runs inside Answer, so its effects are in place before the command
    // reports success.
    if (!MessageDialog::Instance().Answer(args[0] == "yes")) return ScriptCommandResult::Fail("answer: no dialog is open");
    return ScriptCommandResult::Ok();
  });
  RegisterScriptCommand("ad", [](const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "close" && args[0] != "click")) {
      return ScriptCommandResult::Fail("usage: ad close|click");
    }
    // The current advertising service need not show cards. The cast gives nullptr for one that
    // does not, and the command then fails like one with no card on screen.
    auto* presenter = dynamic_cast<AdCardPresenter*>(&Ads());
    if (!presenter || !presenter->ShowingCard()) return ScriptCommandResult::Fail("ad: no advertisement is on screen");
    bool done = args[0] == "close" ? presenter->PressClose() : presenter->PressCard();
    if (!done) return ScriptCommandResult::Fail("ad: the advertisement cannot be closed yet");
    return ScriptCommandResult::Ok();
  });
}

void ShutdownServices() {
  // The services go before the HTTP client: once DestroyInstance has run, any call to
  // HttpClient::Instance() would quietly create a new client.
  SetStoreService(nullptr);
  SetAdService(nullptr);
  SetAnalyticsService(nullptr);
  HttpClient::DestroyInstance();
  // Drops an open dialog without calling its handler, and also returns the mode to in-game and
  // clears the default answer.
  MessageDialog::Instance().Reset();
  quitRequested = false;
}

}  // namespace platform
