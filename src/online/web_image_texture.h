// The news pictures of the content server: WebImageTexture puts the television's picture
// on its object's material, WebImageTexture_RawImage the title's banner into its
// interface image. Each loads once, when its object starts.
//
// Contract:
// - WebImageTexture sits on an object with a MeshRenderer (the play room's "TVScreen"):
//   "TVscreen/switch.html" must read "on"; then picture adNo (1 .. "number.html") of the
//   folder of the device's language (Japanese: "tv_screen_android", else
//   "tv_screen_android_english") becomes the material's main texture, and its link URL.
//   MoveURL() (the press on the screen) opens URL through WebViewManager; nothing while
//   URL is empty.
// - WebImageTexture_RawImage sits on an object with a ui::RawImage (and a Button bound
//   to MoveURL): it shows the next banner of "TitleBtn/value.html" in turn (stored in
//   "TITLE_NEWS_NO"), at the picture's natural size. It stays invisible and takes no
//   taps until its picture is in.
// - Every failure (no server, 404, a count that is not a number, a picture that is not a
//   picture) is logged and leaves what was there: the scene's texture, no banner. The
//   downloads never block a frame; decoding happens once per picture.
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/services/http_client.h"

namespace nimlet {

class WebImageTexture : public platform::Component {
 public:
  std::string img_path, url_path;
  platform::HttpRequest tv_img, tv_url, switch_url, number_url;
  // The link of the picture shown; empty until known.
  std::string URL;
  int adNo = 0;
  // True once a picture is on the material.
  bool hasPicture = false;
  // True once the loader ended, whatever it found.
  bool isDone = false;

  void Start() override;
  void MoveURL();

  // "tv_screen_android" for a Japanese device, else "tv_screen_android_english".
  static std::string FolderForDevice();

 private:
  platform::Task Load();
  platform::Task Run();
};

class WebImageTexture_RawImage : public platform::Component {
 public:
  platform::HttpRequest value_url, banner_img, banner_url;
  // The banner shown; its scene value is where the turn starts when nothing is stored.
  int no = 0;
  std::string URL;
  // True once the loader ended, whatever it found.
  bool isDone = false;

  void Start() override;
  void MoveURL();

  // The banner after the last one shown, of count: 1 after the last (or a stored number
  // beyond count), else last + 1. A negative stored number counts as none shown.
  static int NextBanner(int last, int count);

 private:
  platform::Task Load();
  platform::Task Run();
};

// A count file's number: decimal digits, spaces and line breaks around them allowed;
// nothing for anything else (or beyond 1 000 000).
std::optional<int> ParseNewsCount(std::string_view text);
// An address file's address: the text without the spaces and line breaks around it.
std::string ParseNewsLink(std::string_view text);

}  // namespace nimlet
