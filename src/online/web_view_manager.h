// WebViewManager: every web page the game opens (news, help, credits, privacy policy,
// legal notice, the store page, the maker's site, an advertisement's page) goes through
// one confirmation dialog, then to the browser service.
//
// Contract:
// - One for the whole run: InstallWebViewManager() makes it with the first scene and keeps
//   it across scene loads; it also routes advertisement taps here.
// - BrowserDialog(url): one dialog at a time (a request while one is open is dropped).
//   The dialog is platform::MessageDialog: native when windowed, "answer yes|no" in
//   scripts. "Open" hands exactly url to platform::Browser (http and https only; anything
//   else is refused there and logged); "Cancel" opens nothing.
// - Pages of the content server are addresses under MakerServerPath: the configured
//   server, or the public content address when the game runs on its embedded content.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/singleton_component.h"
#include "platform/services/dialog.h"

namespace nimlet {

class WebViewManager : public platform::SingletonComponent<WebViewManager> {
 public:
  // The public addresses (the embedded content has no address of its own).
  static constexpr const char* kDefaultContentBase = "https://nimlet.example/content/";
  static constexpr const char* kMakerSite = "https://nimlet.example/";
  static constexpr const char* kStorePage = "https://nimlet.example/store/nimlet";

  // Base of the content server's pages, ending in "/".
  std::string MakerServerPath;
  // True while the confirmation is on screen.
  bool isBrowserAlert = false;
  // The address the open confirmation offers.
  std::string currentUrl;

  void Awake() override;

  void OpenHelp();
  void OpenCredit();
  void OpenPrivacyPolicy();
  void OpenTrade();
  // The game's store page; from the review request also "IS_REVIEW_USER" and its event.
  void OpenReview(bool fromRequestBtn);
  void OpenMakerSite();
  void MoveURL(const std::string& _url);
  void BrowserDialog(const std::string& _url);

  // ---- rules ----
  // The help page of a language: "JP" ja, "TW" tw, anything else en.
  static std::string HelpPathFor(std::string_view language);
  // The dialog's texts: Japanese for "JP", English for every other language.
  static platform::DialogSpec DialogTextFor(std::string_view language);
};

// Idempotent: the manager in every scene start and the advertisement link opener.
void InstallWebViewManager();

}  // namespace nimlet
