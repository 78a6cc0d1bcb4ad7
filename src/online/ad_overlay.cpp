// The local network's advertisement card and banner strips, drawn as interface objects.
#include "online/ad_overlay.h"

#include <cmath>
#include <map>

#include "core/localization.h"
#include "core/text_table.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace nimlet {

using platform::GameObject;
using namespace platform::ui;

namespace {

// Polls the ad presenter once per frame and turns its state into interface objects. Refresh
// compares the reported card and banner list with what was built last, and destroys and rebuilds
// the drawing when they differ. Between rebuilds only UpdateCard writes to the card: status text,
// progress and close button. Built objects are remembered through handles, and each handle's Get()
// is tested before use. Taps travel the other way, from the button listeners on the card to the
// presenter.
const glm::vec4 kInk{0.16f, 0.17f, 0.22f, 1};
const glm::vec4 kSoftInk{0.42f, 0.44f, 0.5f, 1};
const glm::vec4 kBadge{1.0f, 0.78f, 0.24f, 1};
const glm::vec4 kAccent{0.2f, 0.56f, 0.95f, 1};

// Callers draw the result as a Sliced image, so the rounded corners keep their radius while the
// middle stretches to the element's size. The colour of the body comes from the Image, not from
// here.
platform::ui::SpritePtr Rounded(float radius, float border = 0, glm::vec4 borderColor = glm::vec4(0, 0, 0, 1)) {
  PanelStyle style;
  style.radius = radius;
  style.borderWidth = border;
  style.borderColor = borderColor;
  return PanelSprite(style);
}

// An element placed by its top-left corner inside its parent's top-left corner.
GameObject& Box(const std::string& name, platform::Transform& parent, glm::vec2 at, glm::vec2 size) {
  GameObject& o = CreateUiObject(name, &parent);
  auto& rect = *o.GetComponent<RectTransform>();
  rect.SetAnchors({0, 0}, {0, 0});
  rect.pivot = {0, 0};
  // Both anchors lie on one point, so sizeDelta is the element's full size and not a difference
  // from the parent's.
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(at);
  return o;
}

Text& Label(const std::string& name, platform::Transform& parent, glm::vec2 at, glm::vec2 size, const std::string& text,
            float fontSize, glm::vec4 color, TextAnchor alignment, bool bold = false) {
  GameObject& o = Box(name, parent, at, size);
  auto& label = o.AddComponent<Text>(text, fontSize, color);
  label.alignment = alignment;
  label.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  // Text takes no touches, so a tap on it reaches whatever lies beneath.
  label.raycastTarget = false;
  // fontSize is the upper limit: a long title or translation shrinks to stay inside its box.
  label.bestFit = true;
  label.minSize = 8;
  label.maxSize = fontSize;
  return label;
}

// The creative's picture, read once per file.
SpritePtr PictureOf(const platform::AdCreative* creative) {
  static std::map<std::string, SpritePtr> cache;
  if (!creative) return nullptr;
  const std::string path = creative->picture.string();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  SpritePtr sprite;
  if (platform::Renderer::ReadPng(path, w, h, rgba) && w > 0 && h > 0) {
    auto texture = std::make_shared<platform::Texture>(w, h, rgba.data(), true);
    texture->name = "ad/" + creative->id;
    sprite = SpriteFromTexture(texture);
  }
  // A failed read is stored too, as a null sprite, so a missing file is not tried again at each
  // rebuild. The entry lasts until the program ends, so a file replaced later under the same path
  // keeps its first result.
  cache[path] = sprite;
  return sprite;
}

// The picture, or a tinted block when it cannot be read.
Image& Picture(const std::string& name, platform::Transform& parent, glm::vec2 at, glm::vec2 size,
               const platform::AdCreative* creative) {
  GameObject& o = Box(name, parent, at, size);
  SpritePtr sprite = PictureOf(creative);
  // White leaves the picture's own colours alone; without a sprite the tint itself is what shows.
  auto& image = o.AddComponent<Image>(sprite, sprite ? glm::vec4(1) : glm::vec4(0.85f, 0.88f, 0.93f, 1));
  image.preserveAspect = true;
  return image;
}

// The small "Ad" mark every advertisement carries.
void Badge(platform::Transform& parent, glm::vec2 at, float height, bool isTest) {
  const std::string text = isTest ? "Test Ad" : "Ad";
  // The width follows the length of the text: a height of 30 gives 51 for the short mark and 102
  // for the test one.
  const float width = height * (isTest ? 3.4f : 1.7f);
  GameObject& badge = Box("AdBadge", parent, at, {width, height});
  auto& bg = badge.AddComponent<Image>(Rounded(height / 2), kBadge);
  bg.type = ImageType::Sliced;
  bg.raycastTarget = false;
  Label("AdBadgeText", badge.transform(), {0, 0}, {width, height}, text, height * 0.62f, kInk, TextAnchor::MiddleCenter,
        true);
}

// Rounds up, so 4.2 reads "5" and a countdown shows "0" only once no time is left.
std::string Seconds(double s) { return std::to_string(static_cast<int>(std::ceil(s))); }

// Null both when there is no service and when the service is of another kind, so callers need only
// one test.
platform::AdCardPresenter* Presenter() {
  return dynamic_cast<platform::AdCardPresenter*>(platform::AdsIfCreated());
}

}  // namespace

std::string AdOverlay::CardStatusText(const platform::AdCardView& card) {
  const std::string s = Seconds(card.secondsLeft);
  // A rewarded card speaks only of the reward and ignores canClose; the other formats speak only
  // of closing.
  if (card.format == platform::AdFormat::Rewarded) {
    if (card.rewardEarned) return GameText("AD_REWARD_EARNED");
    return GameText("AD_REWARD_IN", {{"seconds", s}});
  }
  if (card.canClose) return GameText("AD_YOU_CAN_CLOSE_THIS");
  return GameText("AD_CLOSE_IN", {{"seconds", s}});
}

void AdOverlay::LateUpdate() { Refresh(); }

void AdOverlay::Refresh() {
  platform::AdCardPresenter* presenter = Presenter();
  const platform::AdCardView* card = presenter ? presenter->ShowingCard() : nullptr;
  const std::string& language = TextLanguage();

  // The card: rebuilt when another one comes up or the language changed.
  GameObject* shown = card_.Get();
  // The creative is compared by address and never read through the remembered pointer. The format
  // is checked as well, because the same creative can come up again in another format.
  if (!card || (shown && (card->creative != cardCreative_ || card->format != cardFormat_ || language != language_))) {
    if (shown) GameObject::Destroy(*shown);
    // Dropping the handle at once lets the lines below build the replacement in the same pass.
    card_ = {};
    shown = nullptr;
  }
  if (card && !shown) BuildCard(*card);
  // Runs for a card built just now as well: BuildCard leaves the progress and the state of the
  // close button to this call.
  if (card) UpdateCard(*card);

  // Banners: rebuilt when their set, place or picture changed.
  std::vector<platform::BannerView> views;
  if (presenter) views = presenter->VisibleBanners(platform::Screen::width(), platform::Screen::height());
  std::vector<BannerKey> keys;
  for (const auto& v : views)
    keys.push_back({v.format, v.creative ? v.creative->id : std::string(), v.isTest, v.x, v.y, v.width, v.height});
  // The lists are compared in order, and one difference rebuilds all strips. The language counts
  // because titles and the "open" text are localized when a strip is built.
  if (keys != bannerKeys_ || language != language_) {
    for (const auto& b : banners_)
      if (GameObject* o = b.Get()) GameObject::Destroy(*o);
    banners_.clear();
    for (const auto& v : views) BuildBanner(v);
    bannerKeys_ = std::move(keys);
  }
  // Stored last, since the card check and the banner check both need the language of the previous
  // pass.
  language_ = language;
}

void AdOverlay::BuildCard(const platform::AdCardView& card) {
  // Remembered for the comparison in the next Refresh; without these two the card would not be
  // recognised as the one already drawn.
  cardCreative_ = card.creative;
  cardFormat_ = card.format;
  const glm::vec2 canvas = platform::Screen::canvasSize();

  // A dark backdrop that takes every touch meant for the game below.
  GameObject& root = CreateUiObject("AdCard", &transform());
  root.GetComponent<RectTransform>()->Stretch();
  root.AddComponent<Image>(nullptr, glm::vec4(0.04f, 0.05f, 0.08f, 0.9f));
  card_ = root.handle();

  const glm::vec2 size{760, 590};
  // Centres the panel: a canvas of 1280 by 720 puts its corner at 260, 65.
  const glm::vec2 at = (canvas - size) / 2.0f;
  GameObject& panel = Box("AdCardPanel", root.transform(), at, size);
  auto& bg = panel.AddComponent<Image>(Rounded(30), glm::vec4(1));
  bg.type = ImageType::Sliced;

  // The picture: a tap opens the advertiser's page.
  const glm::vec2 pictureSize{size.x - 40, (size.x - 40) * 9 / 16};
  Image& picture = Picture("AdCardPicture", panel.transform(), {20, 20}, pictureSize, card.creative);
  // The picture fills the whole frame, even when its own proportions are not 16:9.
  picture.preserveAspect = false;
  // The listener looks the presenter up at the moment of the press instead of holding a pointer
  // from build time.
  picture.gameObject().AddComponent<Button>().onClick.AddListener([] {
    if (platform::AdCardPresenter* p = Presenter()) p->PressCard();
  });
  Badge(panel.transform(), {34, 34}, 30, card.isTest);

  const std::string title = card.creative ? card.creative->Title(TextLanguage()) : std::string();
  Label("AdCardTitle", panel.transform(), {30, pictureSize.y + 34}, {size.x - 60, 52}, title, 40, kInk,
        TextAnchor::MiddleLeft, true);
  Text& status = Label("AdCardStatus", panel.transform(), {30, pictureSize.y + 90}, {size.x - 60, 34},
                       CardStatusText(card), 26, kSoftInk, TextAnchor::MiddleLeft);
  statusText_ = status.gameObject().handle();

  // Progress of the countdown along the bottom edge.
  GameObject& track = Box("AdCardProgress", panel.transform(), {30, size.y - 34}, {size.x - 60, 10});
  auto& trackImage = track.AddComponent<Image>(Rounded(5), glm::vec4(0.9f, 0.91f, 0.94f, 1));
  trackImage.type = ImageType::Sliced;
  trackImage.raycastTarget = false;
  GameObject& fill = Box("AdCardProgressFill", track.transform(), {0, 0}, {size.x - 60, 10});
  auto& fillImage = fill.AddComponent<Image>(nullptr, kAccent);
  // The bar keeps its full width; only the share given by fillAmount is drawn.
  fillImage.type = ImageType::Filled;
  fillImage.fillMethod = FillMethod::Horizontal;
  fillImage.fillOrigin = 0;
  fillImage.raycastTarget = false;
  progressFill_ = fill.handle();

  // The close button on the card's top-right corner.
  GameObject& close = Box("Btn_AdClose", panel.transform(), {size.x - 44, -20}, {64, 64});
  // A radius of half the side turns the square into a circle.
  auto& closeBg = close.AddComponent<Image>(Rounded(32, 3, glm::vec4(1)), kInk);
  closeBg.type = ImageType::Sliced;
  auto& button = close.AddComponent<Button>();
  button.onClick.AddListener([] {
    if (platform::AdCardPresenter* p = Presenter()) p->PressClose();
  });
  GameObject& cross = Box("AdCloseIcon", close.transform(), {14, 14}, {36, 36});
  auto& crossImage = cross.AddComponent<Image>(IconSprite("close", 72), glm::vec4(1));
  // The icon covers the middle of the button, so it must let taps through.
  crossImage.raycastTarget = false;
  closeButton_ = close.handle();
}

void AdOverlay::UpdateCard(const platform::AdCardView& card) {
  if (GameObject* o = statusText_.Get())
    if (auto* t = o->GetComponent<Text>()) t->text = CardStatusText(card);
  // The bar fills as time runs out: 7.5 of 30 seconds left gives 0.75. A total of zero gives a
  // full bar and avoids the division.
  if (GameObject* o = progressFill_.Get())
    if (auto* i = o->GetComponent<Image>())
      i->fillAmount = card.secondsTotal > 0 ? static_cast<float>(1 - card.secondsLeft / card.secondsTotal) : 1.0f;
  if (GameObject* o = closeButton_.Get()) {
    // This is what holds back an early press: the listener itself does not look at canClose.
    if (auto* b = o->GetComponent<Button>()) b->interactable = card.canClose;
    if (auto* i = o->GetComponent<Image>()) i->color = card.canClose ? kInk : glm::vec4(kInk.r, kInk.g, kInk.b, 0.35f);
  }
}

void AdOverlay::BuildBanner(const platform::BannerView& v) {
  // The presenter works in screen pixels and the canvas in its own units: at a scale of 2, a strip
  // at x 100 is placed at 50.
  const float scale = platform::Screen::canvasScale();
  const glm::vec2 at{v.x / scale, v.y / scale};
  const glm::vec2 size{v.width / scale, v.height / scale};
  const bool smart = v.format == platform::AdFormat::SmartBanner;
  GameObject& strip = Box(smart ? "AdSmartBanner" : "AdBanner", transform(), at, size);
  // A banner takes the touches on it, as a native view would.
  auto& bg = strip.AddComponent<Image>(Rounded(std::min(10.0f, size.y / 4), 1.5f, glm::vec4(0.82f, 0.84f, 0.88f, 1)),
                                       glm::vec4(0.99f, 0.99f, 1.0f, 0.97f));
  bg.type = ImageType::Sliced;
  banners_.push_back(strip.handle());

  // Content row: picture, title and tagline, an "open" pill; a smart banner centres a
  // row about as wide as a standard one.
  const float pad = std::max(3.0f, size.y * 0.1f);
  const float h = size.y - 2 * pad;
  // On a smart strip of 800 by 50, pad is 5 and h is 40, so the row is min(790, 380) = 380 wide
  // and starts at x 210.
  const float rowWidth = smart ? std::min(size.x - 2 * pad, h * 9.5f) : size.x - 2 * pad;
  const float x0 = (size.x - rowWidth) / 2;
  Image& thumb = Picture("AdBannerPicture", strip.transform(), {x0, pad}, {h * 16 / 9, h}, v.creative);
  thumb.raycastTarget = false;
  const float textX = x0 + h * 16 / 9 + pad * 1.5f;
  const float pillW = h * 1.9f;
  // What is left between picture and pill; the lower limit keeps the width positive on a strip too
  // narrow for all three.
  const float textW = std::max(10.0f, x0 + rowWidth - pillW - pad - textX);
  const std::string title = v.creative ? v.creative->Title(TextLanguage()) : std::string();
  Label("AdBannerTitle", strip.transform(), {textX, pad}, {textW, h * 0.58f}, title, h * 0.5f, kInk,
        TextAnchor::MiddleLeft, true);
  const std::string host =
      v.creative && !v.creative->url.empty() ? v.creative->url.substr(v.creative->url.find("//") + 2) : std::string();
  // Cut at the first slash after the host; without one, find returns npos and the whole text
  // stays.
  Label("AdBannerLine", strip.transform(), {textX, pad + h * 0.58f}, {textW, h * 0.42f},
        host.substr(0, host.find('/')), h * 0.34f, kSoftInk, TextAnchor::MiddleLeft);
  // Set against the row's right end, and centred in height by 0.2 of h above and below.
  GameObject& pill = Box("AdBannerOpen", strip.transform(), {x0 + rowWidth - pillW, pad + h * 0.2f}, {pillW, h * 0.6f});
  auto& pillBg = pill.AddComponent<Image>(Rounded(h * 0.3f), kAccent);
  pillBg.type = ImageType::Sliced;
  pillBg.raycastTarget = false;
  Label("AdBannerOpenText", pill.transform(), {0, 0}, {pillW, h * 0.6f},
        GameText("AD_OPEN"), h * 0.3f, glm::vec4(1), TextAnchor::MiddleCenter, true);
  Badge(strip.transform(), {1.5f, 1.5f}, std::max(8.0f, size.y * 0.26f), v.isTest);
}

GameObject& CreateAdOverlay() {
  GameObject& canvas = CreateCanvas("AdCanvas", AdOverlay::kSortingOrder);
  GameObject::DontDestroyOnLoad(canvas);
  // The component sits on the canvas object itself, so the card and strips are its children and go
  // away with the canvas.
  canvas.AddComponent<AdOverlay>();
  return canvas;
}

}  // namespace nimlet
