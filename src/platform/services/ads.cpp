// The local advertising network: timed loads, a full-screen card with a countdown, and
// banner strips. Events are queued and handed out at the end of Update(), the way a real
// SDK delivers them later on the main thread.
#include "platform/services/ads.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/services/browser.h"
#include "platform/services/detail/web_address.h"

namespace platform {
namespace {

// Holds the one service behind Ads, AdsIfCreated and SetAdService; null until one of them fills
// it.
std::unique_ptr<AdService>& AdStorage() {
  static std::unique_ptr<AdService> service;
  return service;
}

bool IsFullScreen(AdFormat f) { return f == AdFormat::Interstitial || f == AdFormat::Rewarded; }

}  // namespace

const char* ToString(AdEventType type) {
  switch (type) {
    case AdEventType::Loaded: return "Loaded";
    case AdEventType::FailedToLoad: return "FailedToLoad";
    case AdEventType::Opened: return "Opened";
    case AdEventType::Closed: return "Closed";
    case AdEventType::FailedToOpen: return "FailedToOpen";
    case AdEventType::Paid: return "Paid";
    case AdEventType::Impression: return "Impression";
    case AdEventType::Clicked: return "Clicked";
    case AdEventType::RewardEarned: return "RewardEarned";
  }
  return "?";
}

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::SmartBanner: return "SmartBanner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
  }
  return "?";
}

// The result refers into one of the two arguments, so both must outlive it; do not pass
// temporaries.
const std::string& AdUnitFor(const AdUnits& production, const AdUnits& test, AdFormat format, bool testMode) {
  const AdUnits& u = testMode ? test : production;
  switch (format) {
    case AdFormat::Banner: return u.banner;
    case AdFormat::SmartBanner: return u.smartBanner;
    case AdFormat::Interstitial: return u.interstitial;
    case AdFormat::Rewarded: return u.rewarded;
  }
  return u.banner;
}

// Creates the local network only when nothing is installed, so a service given to SetAdService
// beforehand is kept.
AdService& Ads() {
  auto& s = AdStorage();
  if (!s) s = std::make_unique<LocalAdNetwork>();
  return *s;
}

// Lets callers look for a service without bringing one into being; null means there is none yet.
AdService* AdsIfCreated() { return AdStorage().get(); }

// The former service is destroyed here, so references obtained from Ads() earlier become invalid.
// Passing null makes the next Ads() call build a fresh local network.
void SetAdService(std::unique_ptr<AdService> service) { AdStorage() = std::move(service); }

// Tries the wanted language, then English, then the first title present, and last a static empty
// string. That string is static because the result is a reference.
const std::string& AdCreative::Title(const std::string& language) const {
  if (auto it = titles.find(language); it != titles.end()) return it->second;
  if (auto it = titles.find("EN"); it != titles.end()) return it->second;
  static const std::string none;
  return titles.empty() ? none : titles.begin()->second;
}

// A fault in the file as a whole gives an empty list and fills error; a fault in a single entry
// only skips it with a warning. The currency is written before the entries are read, so it can
// change even when none of them is usable.
std::vector<AdCreative> LoadAdCatalogue(const std::filesystem::path& file, std::string* error,
                                        std::string* currency) {
  std::vector<AdCreative> out;
  auto fail = [&](std::string why) {
    if (error) *error = file.string() + ": " + why;
    return std::vector<AdCreative>{};
  };
  std::ifstream in(file);
  if (!in) return fail("cannot be read");
  // The last argument turns parse exceptions off; broken text comes back as a discarded value
  // instead.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object() || !doc.contains("ads") || !doc["ads"].is_array()) return fail("no \"ads\" list");
  if (currency && doc.contains("currency") && doc["currency"].is_string()) *currency = doc["currency"].get<std::string>();
  std::filesystem::path folder = file.parent_path();
  for (const auto& entry : doc["ads"]) {
    // A missing or wrongly typed field reads as an empty string. The contains test has to come
    // first, because indexing a const JSON object with an absent key is undefined.
    auto text = [&](const char* key) {
      return entry.is_object() && entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>()
                                                                               : std::string();
    };
    AdCreative c;
    c.id = text("id");
    c.url = text("url");
    std::string picture = text("picture");
    if (entry.is_object() && entry.contains("title") && entry["title"].is_object()) {
      for (const auto& [lang, title] : entry["title"].items()) {
        if (title.is_string()) c.titles[lang] = title.get<std::string>();
      }
    }
    // Negative values are raised to 0, so -5 becomes 0. A fraction or a string is ignored and the
    // default stays.
    if (entry.is_object() && entry.contains("valueMicros") && entry["valueMicros"].is_number_integer()) {
      c.valueMicros = std::max<int64_t>(0, entry["valueMicros"].get<int64_t>());
    }
    std::string label = c.id.empty() ? "(no id)" : c.id;
    if (c.id.empty() || !c.titles.count("EN")) {
      LogWarning("ads: " + file.string() + ": entry " + label + " needs an id and an English title; skipped");
      continue;
    }
    // An empty answer means the path was accepted. The check must come before the join below,
    // because joining an absolute path would discard the folder.
    if (std::string why = detail::CheckContentPath(picture); !why.empty()) {
      LogWarning("ads: " + file.string() + ": entry " + label + ": picture refused: " + why + "; skipped");
      continue;
    }
    c.picture = folder / picture;
    std::error_code ec;
    // The overload with an error code does not throw, so a path that cannot be examined counts as
    // a missing picture.
    if (!std::filesystem::is_regular_file(c.picture, ec)) {
      LogWarning("ads: " + file.string() + ": entry " + label + ": no picture " + picture + "; skipped");
      continue;
    }
    // A refused address costs the entry only its link; the advertisement is still shown, and
    // pressing it opens nothing.
    if (!c.url.empty() && !detail::CheckWebAddress(c.url).empty()) c.url.clear();
    out.push_back(std::move(c));
  }
  // An empty list therefore always comes with a reason, which FinishLoad passes on as the cause of
  // a missing fill.
  if (out.empty()) return fail("no usable advertisement");
  return out;
}

// --- LocalAdNetwork ------------------------------------------------------------------------

LocalAdNetwork::LocalAdNetwork(LocalAdSettings settings) : settings_(std::move(settings)) {}

const AdUnits& LocalAdNetwork::TestUnits() const {
  static const AdUnits units{"local-test/banner", "local-test/smart-banner", "local-test/interstitial",
                             "local-test/rewarded"};
  return units;
}

// The flag is set before reading, so a failed read is not repeated on every load. The list is
// filled only here and once, which keeps the creative pointers held by cards and banner views
// valid.
void LocalAdNetwork::EnsureCatalogue() {
  if (catalogueRead_) return;
  catalogueRead_ = true;
  std::filesystem::path file = settings_.catalogue.empty() ? AssetPath("content/ads/ads.json") : settings_.catalogue;
  creatives_ = LoadAdCatalogue(file, &catalogueError_, &currency_);
  if (creatives_.empty()) LogError("ads: " + catalogueError_);
}

// The handler does not run inside this call but in the next Update. A second call before then
// replaces the first handler.
void LocalAdNetwork::Initialize(InitHandler onComplete) {
  EnsureCatalogue();
  pendingInit_ = std::move(onComplete);
  initQueued_ = true;
}

AdEvent LocalAdNetwork::Event(AdEventType type, AdFormat format, const std::string& unitId) const {
  AdEvent e;
  e.type = type;
  e.format = format;
  e.unitId = unitId;
  return e;
}

void LocalAdNetwork::Queue(AdEvent event) { queued_.push_back(std::move(event)); }

// Expects the caller to have set the slot's unit id. It leaves slot.loaded alone: Load has already
// cleared it, while a banner keeps showing its old creative during a reload.
void LocalAdNetwork::StartLoad(AdFormat format) {
  Slot& slot = SlotOf(format);
  if (slot.unitId.empty()) {
    slot.loading = false;
    AdEvent e = Event(AdEventType::FailedToLoad, format, slot.unitId);
    e.error = "empty advertisement unit id";
    Queue(std::move(e));
    return;
  }
  slot.loading = true;
  // Starting again during a load restarts the countdown, so two quick requests produce one result
  // event.
  slot.loadLeft = settings_.loadSeconds;
}

// Called by Update when the countdown runs out. On failure slot.loaded keeps its value, so a
// banner that already had a creative goes on showing it.
void LocalAdNetwork::FinishLoad(AdFormat format) {
  Slot& slot = SlotOf(format);
  slot.loading = false;
  EnsureCatalogue();
  if (settings_.failLoads || creatives_.empty()) {
    AdEvent e = Event(AdEventType::FailedToLoad, format, slot.unitId);
    e.error = settings_.failLoads ? *settings_.failLoads : "no fill: " + catalogueError_;
    Queue(std::move(e));
    return;
  }
  slot.loaded = true;
  // One counter serves all formats in turn: with 3 creatives, successive loads get 0, 1, 2 and
  // then 0 again.
  slot.creative = nextCreative_++ % creatives_.size();
  AdEvent e = Event(AdEventType::Loaded, format, slot.unitId);
  std::string keywords;
  for (const auto& k : slot.keywords) keywords += (keywords.empty() ? "" : ",") + k;
  e.responseInfo = "LocalAdNetwork unit=" + slot.unitId + " creative=" + creatives_[slot.creative].id +
                   " keywords=" + keywords;
  Queue(std::move(e));
}

// The unit id and keywords must be stored before StartLoad, which checks the id. The advertisement
// held so far is given up even if the new load fails.
void LocalAdNetwork::Load(AdFormat format, const std::string& unitId, const AdRequest& request) {
  if (!IsFullScreen(format)) {
    LogError(std::string("ads: Load is for full-screen formats, not ") + ToString(format));
    return;
  }
  Slot& slot = SlotOf(format);
  slot.loaded = false;  // the one held so far is destroyed
  slot.unitId = unitId;
  slot.keywords = request.keywords;
  StartLoad(format);
}

bool LocalAdNetwork::CanShow(AdFormat format) const { return IsFullScreen(format) && SlotOf(format).loaded; }

// False means only that nothing was ready. True can still end in a FailedToOpen event, so callers
// should wait for the events rather than trust the result.
bool LocalAdNetwork::Show(AdFormat format) {
  if (!CanShow(format)) return false;
  Slot& slot = SlotOf(format);
  // The advertisement is used up whether or not it opens; another Load is needed before the next
  // Show.
  slot.loaded = false;
  if (card_ || settings_.failShows) {
    AdEvent e = Event(AdEventType::FailedToOpen, format, slot.unitId);
    e.error = card_ ? "another advertisement is on screen" : *settings_.failShows;
    Queue(std::move(e));
    return true;
  }
  AdCardView view;
  view.format = format;
  // Points into creatives_, which must not change while a card is open.
  view.creative = &creatives_[slot.creative];
  view.unitId = slot.unitId;
  view.isTest = slot.unitId == TestUnits().interstitial || slot.unitId == TestUnits().rewarded;
  view.secondsTotal = format == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
  view.secondsLeft = view.secondsTotal;
  // A rewarded card may be left at any time (forfeiting the reward); an interstitial
  // only once its countdown is over.
  view.canClose = format == AdFormat::Rewarded;
  card_ = view;
  // Handlers receive these in the order queued: Opened, Impression, Paid.
  Queue(Event(AdEventType::Opened, format, slot.unitId));
  Queue(Event(AdEventType::Impression, format, slot.unitId));
  AdEvent paid = Event(AdEventType::Paid, format, slot.unitId);
  paid.paid = {view.creative->valueMicros, currency_};
  Queue(std::move(paid));
  return true;
}

// Clearing loading stops a running countdown, and no event follows. A card already on screen
// stays, because card_ keeps its own format and unit id.
void LocalAdNetwork::Destroy(AdFormat format) {
  if (!IsFullScreen(format)) return;
  SlotOf(format).loaded = false;
  SlotOf(format).loading = false;
}

// The banner counts as visible at once, but VisibleBanners leaves it out until a load has
// succeeded.
void LocalAdNetwork::CreateBanner(AdFormat format, const std::string& unitId, AdPosition position) {
  if (IsFullScreen(format)) {
    LogError(std::string("ads: CreateBanner is for banner formats, not ") + ToString(format));
    return;
  }
  Slot& slot = SlotOf(format);
  slot.created = true;
  slot.unitId = unitId;
  slot.position = position;
  slot.visible = true;
}

void LocalAdNetwork::LoadBanner(AdFormat format, const AdRequest& request) {
  if (IsFullScreen(format)) return;
  Slot& slot = SlotOf(format);
  if (!slot.created) {
    AdEvent e = Event(AdEventType::FailedToLoad, format, slot.unitId);
    e.error = "the banner view was not created";
    Queue(std::move(e));
    return;
  }
  slot.keywords = request.keywords;
  StartLoad(format);
}

// Visibility is kept apart from loading, so a hidden banner can return without a new load.
void LocalAdNetwork::ShowBanner(AdFormat format) {
  if (!IsFullScreen(format) && SlotOf(format).created) SlotOf(format).visible = true;
}

void LocalAdNetwork::HideBanner(AdFormat format) {
  if (!IsFullScreen(format)) SlotOf(format).visible = false;
}

BannerState LocalAdNetwork::Banner(AdFormat format) const {
  BannerState s;
  if (IsFullScreen(format)) return s;
  const Slot& slot = SlotOf(format);
  s.created = slot.created;
  s.loaded = slot.loaded;
  s.visible = slot.created && slot.visible;
  s.unitId = slot.unitId;
  s.position = slot.position;
  return s;
}

// Needs an open card. The event is built before the reset because it reads the format and unit id
// from the card.
void LocalAdNetwork::CloseCard() {
  AdEvent e = Event(AdEventType::Closed, card_->format, card_->unitId);
  card_.reset();
  Queue(std::move(e));
}

// False when no card is open or an interstitial is still counting down. Leaving a rewarded card
// early queues only Closed, since the reward is granted in Update.
bool LocalAdNetwork::PressClose() {
  if (!card_ || !card_->canClose) return false;
  CloseCard();
  return true;
}

void AdService::OpenLink(const std::string& url) {
  if (linkOpener_)
    linkOpener_(url);
  else
    Browser::Instance().Open(url);
}

bool LocalAdNetwork::PressCard() {
  if (!card_) return false;
  Queue(Event(AdEventType::Clicked, card_->format, card_->unitId));
  if (!card_->creative->url.empty()) OpenLink(card_->creative->url);
  return true;
}

// Advances initialization, loads and the card, in that order, before handing out events, so
// whatever these steps queue arrives in the same call. A negative step counts as 0.
void LocalAdNetwork::Update(double dt) {
  if (dt < 0) dt = 0;
  // The flag is cleared and the handler moved out before it runs, so the handler may itself call
  // Initialize for the next Update.
  if (initQueued_) {
    initQueued_ = false;
    std::string description =
        creatives_.empty() ? catalogueError_ : std::to_string(creatives_.size()) + " advertisements";
    std::vector<AdapterStatus> adapters{{"LocalCardAdapter", !creatives_.empty(), description},
                                        {"LocalBannerAdapter", !creatives_.empty(), description}};
    if (auto done = std::move(pendingInit_)) done(adapters);
  }
  // The index doubles as the AdFormat value, so the four formats must keep the values 0 to 3.
  for (int i = 0; i < 4; ++i) {
    Slot& slot = slots_[i];
    if (!slot.loading) continue;
    // A load of 1.0 s with steps of 0.4 leaves 0.6, 0.2 and -0.2, finishing on the third step.
    // Even a load time of 0 waits for an Update.
    slot.loadLeft -= dt;
    if (slot.loadLeft <= 0) FinishLoad(static_cast<AdFormat>(i));
  }
  if (card_) {
    // Read before the countdown moves, so the ending below runs once although secondsLeft stays at
    // 0. A rewarded card goes by rewardEarned because its canClose is true from the start.
    bool running = card_->format == AdFormat::Rewarded ? !card_->rewardEarned : !card_->canClose;
    card_->secondsLeft = std::max(0.0, card_->secondsLeft - dt);
    if (running && card_->secondsLeft <= 0) {
      card_->canClose = true;
      if (card_->format == AdFormat::Rewarded && !card_->rewardEarned) {
        card_->rewardEarned = true;
        AdEvent e = Event(AdEventType::RewardEarned, card_->format, card_->unitId);
        e.reward = settings_.reward;
        Queue(std::move(e));
      }
      // Comes after the reward is queued, so RewardEarned is delivered before Closed. CloseCard
      // empties card_, so nothing below may use it.
      if (settings_.autoCloseAtEnd) CloseCard();
    }
  }
  // Handlers may load or show again; what they queue waits for the next Update.
  std::vector<AdEvent> events;
  // Swapping also keeps the loop valid: a handler that queues an event grows queued_, not the list
  // being walked.
  events.swap(queued_);
  for (const AdEvent& e : events) {
    if (handler_) handler_(e);
  }
}

// Coordinates are window pixels from the top left. The views point into this object's creatives
// and must not outlive it.
std::vector<BannerView> LocalAdNetwork::VisibleBanners(int windowWidth, int windowHeight) const {
  std::vector<BannerView> out;
  // Sizes are in density-independent units; a landscape phone is about 667 x 375 of
  // them. A window narrower than that shape scales by its width, as the interface
  // canvas does, so a banner takes the same part of the layout at any shape.
  const double scale = std::max(1.0, std::min(windowHeight / 375.0, windowWidth / 667.0));
  // The smart banner's height class goes by the height of the phone the window stands
  // for, at most 375 units.
  const double heightUnits = std::min(windowHeight, 375);
  for (AdFormat format : {AdFormat::Banner, AdFormat::SmartBanner}) {
    const Slot& slot = SlotOf(format);
    if (!slot.created || !slot.loaded || !slot.visible || creatives_.empty()) continue;
    BannerView v;
    v.format = format;
    v.creative = &creatives_[slot.creative];
    v.isTest = slot.unitId == TestUnits().banner || slot.unitId == TestUnits().smartBanner;
    if (format == AdFormat::Banner) {
      // A 1334 x 750 window gives scale 2 and a banner of 640 x 100; a 600 x 300 window stays at
      // scale 1 with 320 x 50.
      v.width = static_cast<int>(320 * scale);
      v.height = static_cast<int>(50 * scale);
    } else {
      v.width = windowWidth;
      v.height = static_cast<int>((heightUnits <= 400 ? 32 : heightUnits <= 720 ? 50 : 90) * scale);
    }
    // The space left beside and above the banner: a 640 wide banner in a 1334 wide window leaves
    // 694, so centring puts x at 347.
    int right = windowWidth - v.width, bottom = windowHeight - v.height;
    switch (slot.position) {
      case AdPosition::Top: v.x = right / 2; v.y = 0; break;
      case AdPosition::Bottom: v.x = right / 2; v.y = bottom; break;
      case AdPosition::TopLeft: v.x = 0; v.y = 0; break;
      case AdPosition::TopRight: v.x = right; v.y = 0; break;
      case AdPosition::BottomLeft: v.x = 0; v.y = bottom; break;
      case AdPosition::BottomRight: v.x = right; v.y = bottom; break;
      case AdPosition::Center: v.x = right / 2; v.y = bottom / 2; break;
    }
    out.push_back(v);
  }
  return out;
}

}  // namespace platform
