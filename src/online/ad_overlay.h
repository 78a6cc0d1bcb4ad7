// Draws the local advertising network's advertisements: the full-screen card (picture,
// title, countdown, progress, close button) and the banner strips, on a canvas of their
// own above the game, kept across scene loads.
//
// Contract: main thread only. AdOverlay reads the service's AdCardPresenter each frame
// and rebuilds only what changed; with a service that draws for itself (no presenter)
// it shows nothing. Objects scripts can find: "AdCard", "AdCardPicture", "Btn_AdClose",
// "AdBanner", "AdSmartBanner". The canvas is made by CreateAdOverlay and owned by the
// caller (AdManager destroys it with itself).
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/services/ads.h"
#include "services/orders.h"

namespace platform {
class GameObject;
}

namespace nimlet {

class AdOverlay : public platform::Component {
 public:
  // Above the scene-change cover: a real network's views sit above the game's window.
  static constexpr int kSortingOrder = CanvasOrder::Advertisement;

  void LateUpdate() override;
  // Brings the drawing up to date at once (tests, and LateUpdate every frame).
  void Refresh();

  // The status line under a card's title, in the current language.
  static std::string CardStatusText(const platform::AdCardView& card);

 private:
  struct BannerKey {
    platform::AdFormat format;
    std::string creative;
    bool isTest;
    int x, y, width, height;
    bool operator==(const BannerKey&) const = default;
  };
  void BuildCard(const platform::AdCardView& card);
  void UpdateCard(const platform::AdCardView& card);
  void BuildBanner(const platform::BannerView& view);

  platform::ObjectHandle card_;
  platform::ObjectHandle statusText_, progressFill_, closeButton_;
  const platform::AdCreative* cardCreative_ = nullptr;
  platform::AdFormat cardFormat_ = platform::AdFormat::Interstitial;
  std::vector<platform::ObjectHandle> banners_;
  std::vector<BannerKey> bannerKeys_;
  std::string language_;
};

// The overlay's canvas, kept across scene loads.
platform::GameObject& CreateAdOverlay();

}  // namespace nimlet
