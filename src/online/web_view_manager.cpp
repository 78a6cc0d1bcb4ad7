// The confirmation in front of every web page, and the addresses of the game's pages.
#include "online/web_view_manager.h"

#include "core/analytics_hook.h"
#include "core/data_manager.h"
#include "core/localization.h"
#include "core/prefs_ex.h"
#include "core/text_table.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/ads.h"
#include "platform/services/browser.h"
#include "platform/services/http_client.h"
#include "services/scene_common.h"

namespace nimlet {

// Each opener builds an address and hands it to BrowserDialog, which trims it, stores it in
// currentUrl and asks the player before the browser gets it. isBrowserAlert is the lock of that
// path: it is set before the dialog is shown and released by the answer or by a refused show.
// Awake has to run before OpenHelp and OpenCredit, because they build on MakerServerPath, while
// the other openers use constants or the caller's address.
void WebViewManager::Awake() {
  const std::string& base = platform::HttpClient::Instance().ServerBase();
  MakerServerPath = base.empty() ? kDefaultContentBase : base;
}

// The result has no leading slash because it is appended directly to MakerServerPath. The
// comparison is exact, so "ja" in lower case gets the English page.
std::string WebViewManager::HelpPathFor(std::string_view language) {
  if (language == "JP") return "Webview/help/ja";
  if (language == "TW") return "Webview/help/tw";
  return "Webview/help/en";
}

platform::DialogSpec WebViewManager::DialogTextFor(std::string_view language) {
  return {TextIn(language, "DIALOG_CONFIRM"), TextIn(language, "WEB_OPEN_IN_BROWSER"), TextIn(language, "WEB_OPEN"),
          TextIn(language, "DIALOG_CANCEL")};
}

void WebViewManager::OpenHelp() { BrowserDialog(MakerServerPath + HelpPathFor(CurrentLanguage())); }
void WebViewManager::OpenCredit() { BrowserDialog(MakerServerPath + "Webview/credit"); }
void WebViewManager::OpenPrivacyPolicy() { BrowserDialog(std::string(kMakerSite) + "info/privacy"); }
void WebViewManager::OpenTrade() { BrowserDialog(std::string(kMakerSite) + "info/trade"); }
void WebViewManager::OpenMakerSite() { BrowserDialog(kMakerSite); }
void WebViewManager::MoveURL(const std::string& _url) { BrowserDialog(_url); }

void WebViewManager::OpenReview(bool fromRequestBtn) {
  // The flag and the event are recorded before the question is asked, so they stand even if the
  // player then cancels.
  if (fromRequestBtn) {
    PrefsEx::SetBool(DataManager::IS_REVIEW_USER, true);
    SendAnalyticsEvent("Master", "OK", "ReviewRequest", 1);
  }
  BrowserDialog(kStorePage);
}

void WebViewManager::BrowserDialog(const std::string& _url) {
  // Leaving before currentUrl is written keeps the open dialog tied to the address it offered.
  if (isBrowserAlert) return;
  // A link file of the server may end in a line break.
  std::string url = _url;
  while (!url.empty() && (url.back() == '\n' || url.back() == '\r' || url.back() == ' ')) url.pop_back();
  // An address made only of spaces and line breaks is empty by now and ends here, before the lock
  // is taken.
  if (url.empty()) return;
  currentUrl = url;
  // Set ahead of Show so that an answer arriving during the call can clear it; setting it
  // afterwards would leave the lock on.
  isBrowserAlert = true;
  // The answer may come after the manager is gone, so the callback holds a checked reference
  // instead of a bare this.
  platform::Ref<WebViewManager> self = this;
  const bool shown = platform::MessageDialog::Instance().Show(
      DialogTextFor(CurrentLanguage()), [self](bool yes) {
        WebViewManager* m = self.Get();
        if (!m) return;
        m->isBrowserAlert = false;
        if (yes) platform::Browser::Instance().Open(m->currentUrl);
      });
  // Another dialog (the quit question) holds the screen: this request is dropped, and
  // the next one may ask again.
  if (!shown) isBrowserAlert = false;
}

void InstallWebViewManager() {
  AddLongLivedManager("WebViewManager", [] {
    if (WebViewManager::InstanceIfAny()) return;
    platform::GameObject& object = platform::GameObject::Create("WebViewManager");
    platform::GameObject::DontDestroyOnLoad(object);
    object.AddComponent<WebViewManager>();
  });
  // The manager is looked up at each tap, not captured, so the opener holds no pointer that could
  // go stale.
  platform::Ads().SetLinkOpener([](const std::string& url) {
    if (WebViewManager* m = WebViewManager::Instance()) m->MoveURL(url);
  });
}

}  // namespace nimlet
