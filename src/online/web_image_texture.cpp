// The television's news picture and the title's rotating banner.
#include "online/web_image_texture.h"

#include <algorithm>

#include "core/data_manager.h"
#include "online/texture_bogus_extensions.h"
#include "online/web_view_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/render.h"
#include "platform/services/device.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/ui.h"

namespace nimlet {

namespace {

// Loads the news pictures and their links from the content server in coroutines. In both
// components Start launches Run, which awaits Load and then sets isDone, so an early co_return in
// Load still counts as ended. Load makes its requests one after another and keeps them in the
// component's members; text replies pass through the trimming and parsing helpers here. A later
// press hands the stored URL to WebViewManager.
std::string_view Trim(std::string_view t) {
  const char* space = " \t\r\n";
  const size_t a = t.find_first_not_of(space);
  if (a == std::string_view::npos) return {};
  return t.substr(a, t.find_last_not_of(space) - a + 1);
}

platform::Task Await(platform::HttpRequest& request) {
  // The request is held by reference across frames, so it must outlive the wait; callers pass
  // members of their component, not locals.
  co_await platform::WaitUntil([&request] { return request.Done(); });
}

}  // namespace

std::optional<int> ParseNewsCount(std::string_view text) {
  std::string_view t = Trim(text);
  // Seven digits are enough for 1000000 and keep std::stoi within the range of int, so it cannot
  // throw. Leading zeros count toward the seven.
  if (t.empty() || t.size() > 7) return std::nullopt;
  // Digits only: "-3", "1.5" and "2 3" are all refused.
  if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const int n = std::stoi(std::string(t));
  if (n > 1000000) return std::nullopt;
  return n;
}

std::string ParseNewsLink(std::string_view text) { return std::string(Trim(text)); }

// ---- the television ----

std::string WebImageTexture::FolderForDevice() {
  // The device's language, not the game's setting: the operator writes the news for
  // where the player lives.
  return platform::GetDeviceLanguage() == platform::DeviceLanguage::Japanese ? "tv_screen_android"
                                                                            : "tv_screen_android_english";
}

void WebImageTexture::Start() { StartCoroutine(Run()); }

platform::Task WebImageTexture::Run() {
  co_await Load();
  isDone = true;
}

platform::Task WebImageTexture::Load() {
  auto& http = platform::HttpClient::Instance();
  switch_url = http.GetText("TVscreen/switch.html");
  co_await Await(switch_url);
  // The match is exact after trimming, so "ON" leaves the television off too.
  if (!switch_url.Result().ok || ParseNewsLink(switch_url.Result().body) != "on") {
    platform::Log("テレビのニュースはオフです" +
                  (switch_url.Result().ok ? std::string() : ": " + switch_url.Result().error));
    co_return;
  }
  number_url = http.GetText("TVscreen/number.html");
  co_await Await(number_url);
  std::optional<int> count = number_url.Result().ok ? ParseNewsCount(number_url.Result().body) : std::nullopt;
  // Zero is refused here as well, since there would be no picture to choose.
  if (!count || *count < 1) {
    platform::Log("テレビのニュースの数が読めません: " + number_url.Result().body.substr(0, 40) +
                  number_url.Result().error);
    co_return;
  }
  // The upper bound is exclusive: a count of 3 gives Range(1, 4), which yields 1, 2 or 3.
  adNo = platform::Random::Range(1, *count + 1);
  const std::string folder = "TVscreen/" + FolderForDevice() + "/";
  img_path = folder + "img" + std::to_string(adNo) + ".jpg";
  url_path = folder + "url" + std::to_string(adNo) + ".html";
  tv_img = http.GetPicture(img_path);
  co_await Await(tv_img);
  auto texture = platform::TextureFromDownload(tv_img.Result().ok, tv_img.Result().body);
  // A missing texture counts as bogus too, so the branch below can use the pointer without another
  // test.
  if (TextureBogusExtensions::isBogus(texture)) {
    platform::Log("画像をダウンロードできませんでした");
  } else if (auto* r = gameObject().GetComponent<platform::MeshRenderer>()) {
    texture->name = img_path;
    r->material().mainTexture = texture;
    // The screen shows the picture as it is, not shaded by the room's lamps.
    r->material().color = glm::vec4(1);
    r->material().unlit = true;
    hasPicture = true;
  }
  // The link is fetched even for a picture that failed: it is the news all the same.
  tv_url = http.GetText(url_path);
  co_await Await(tv_url);
  // On failure URL stays empty, and MoveURL then does nothing.
  if (tv_url.Result().ok) URL = ParseNewsLink(tv_url.Result().body);
}

void WebImageTexture::MoveURL() {
  if (URL.empty()) return;
  if (WebViewManager* m = WebViewManager::Instance()) m->MoveURL(URL);
}

// ---- the title banner ----

int WebImageTexture_RawImage::NextBanner(int last, int count) {
  if (last < 0) last = 0;
  // With a count of 3: last 2 gives 3, last 3 or 7 gives 1, and -1 becomes 0 and gives 1.
  return count < last + 1 ? 1 : last + 1;
}

void WebImageTexture_RawImage::Start() {
  if (auto* image = gameObject().GetComponent<platform::ui::RawImage>()) {
    image->color.a = 0;
    image->raycastTarget = false;
  }
  StartCoroutine(Run());
}

platform::Task WebImageTexture_RawImage::Run() {
  co_await Load();
  isDone = true;
}

platform::Task WebImageTexture_RawImage::Load() {
  auto& http = platform::HttpClient::Instance();
  value_url = http.GetText("TitleBtn/value.html");
  co_await Await(value_url);
  if (!value_url.Result().ok) {
    platform::Log("タイトルのバナーを取得できませんでした: " + value_url.Result().error);
    co_return;
  }
  std::optional<int> count = ParseNewsCount(value_url.Result().body);
  if (!count) {
    platform::Log("タイトルのバナーの数が読めません: " + value_url.Result().body.substr(0, 40));
    co_return;
  }
  // Zero is a valid answer meaning no banner, so nothing is logged and the stored number stays as
  // it is.
  if (*count == 0) co_return;
  const char* key = DataManager::TITLE_NEWS_NO;
  const int last = platform::PrefsStore::HasKey(key) ? platform::PrefsStore::GetInt(key) : no;
  no = NextBanner(last, *count);
  // Stored before the download, so a banner whose picture fails is passed over next time and
  // cannot hold up the turn.
  platform::PrefsStore::SetInt(key, no);

  banner_img = http.GetPicture("TitleBtn/img" + std::to_string(no) + ".png");
  co_await Await(banner_img);
  if (!banner_img.Result().ok) {
    platform::Log("タイトルのバナー画像を取得できませんでした: " + banner_img.Result().error);
    co_return;
  }
  // A failed request has already returned above, hence the plain true.
  auto texture = platform::TextureFromDownload(true, banner_img.Result().body);
  if (TextureBogusExtensions::isBogus(texture)) {
    platform::Log("画像をダウンロードできませんでした");
    co_return;
  }
  if (auto* image = gameObject().GetComponent<platform::ui::RawImage>()) {
    image->texture = texture;
    image->color.a = 1;
    // Taps are accepted from here on, but MoveURL ignores them until the link below has arrived.
    image->raycastTarget = true;
    if (auto* rect = gameObject().GetComponent<platform::ui::RectTransform>())
      rect->sizeDelta = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  }
  // Reached only with a good picture, unlike the television, which fetches its link either way.
  banner_url = http.GetText("TitleBtn/url" + std::to_string(no) + ".html");
  co_await Await(banner_url);
  if (banner_url.Result().ok) URL = ParseNewsLink(banner_url.Result().body);
}

void WebImageTexture_RawImage::MoveURL() {
  if (URL.empty()) return;
  if (WebViewManager* m = WebViewManager::Instance()) m->MoveURL(URL);
}

}  // namespace nimlet
