// Advertising: interstitial and rewarded full-screen advertisements and banner strips,
// behind AdService so a real network's SDK can take the place of the local one.
//
// Contract:
// - Main thread only. Every event reaches the handler on the main thread, from inside
//   Update() (never from inside the call that caused it), so handlers may call back into
//   the service freely.
// - A full-screen advertisement is loaded by unit id, then shown once: Show() consumes
//   it. Loading again replaces (destroys) the one held.
// - Rewarded: RewardEarned comes only when the advertisement was watched to its end, at
//   most once per showing, and always before its Closed.
//
// LocalAdNetwork is the network the game ships with: it shows a full-screen card from
// assets/content/ads/ads.json (picture, title, countdown, close button) that the UI
// draws through AdCardPresenter, and banners as strips at a screen position.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class AdFormat { Banner, SmartBanner, Interstitial, Rewarded };

enum class AdEventType {
  Loaded,        // responseInfo set
  FailedToLoad,  // error set
  Opened,        // full-screen content covers the game
  Closed,
  FailedToOpen,  // error set
  Paid,          // paid set
  Impression,
  Clicked,
  RewardEarned,  // reward set; rewarded only
};

struct AdReward {
  std::string type;
  double amount = 0;
};

struct AdValue {
  int64_t valueMicros = 0;  // in millionths of the currency unit
  std::string currencyCode;
};

struct AdEvent {
  AdEventType type = AdEventType::Loaded;
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  std::string error;
  std::string responseInfo;
  AdValue paid;
  AdReward reward;
};

const char* ToString(AdEventType type);
const char* ToString(AdFormat format);

struct AdapterStatus {
  std::string name;
  bool initialized = false;
  std::string description;
};

struct AdRequest {
  std::vector<std::string> keywords;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct BannerState {
  bool created = false;
  bool loaded = false;
  bool visible = false;
  std::string unitId;
  AdPosition position = AdPosition::Top;
};

// Unit ids of the four kinds, as the game configures them.
struct AdUnits {
  std::string banner;
  std::string smartBanner;
  std::string interstitial;
  std::string rewarded;
};

// The unit of a kind: the production one, or in test mode the network's test unit.
const std::string& AdUnitFor(const AdUnits& production, const AdUnits& test, AdFormat format, bool testMode);

class AdService {
 public:
  using EventHandler = std::function<void(const AdEvent&)>;
  using InitHandler = std::function<void(const std::vector<AdapterStatus>&)>;

  virtual ~AdService() = default;

  // Starts the network; onComplete gets one status per mediation adapter.
  virtual void Initialize(InitHandler onComplete) = 0;
  virtual void SetEventHandler(EventHandler handler) = 0;
  // The network's published test units, used in test mode.
  virtual const AdUnits& TestUnits() const = 0;

  // Interstitial or Rewarded only. Answered by Loaded or FailedToLoad.
  virtual void Load(AdFormat format, const std::string& unitId, const AdRequest& request) = 0;
  virtual bool CanShow(AdFormat format) const = 0;
  // False (and no event) when nothing of that format is loaded. Otherwise the
  // advertisement is consumed and either Opened, Impression, Paid, [RewardEarned],
  // Closed, or FailedToOpen follow.
  virtual bool Show(AdFormat format) = 0;
  // Drops a loaded advertisement of the format.
  virtual void Destroy(AdFormat format) = 0;

  // Banner or SmartBanner. A view is created once and lives until the service ends;
  // creating it again only moves it.
  virtual void CreateBanner(AdFormat format, const std::string& unitId, AdPosition position) = 0;
  // Answered by Loaded or FailedToLoad; a loaded view is visible unless hidden.
  virtual void LoadBanner(AdFormat format, const AdRequest& request) = 0;
  virtual void ShowBanner(AdFormat format) = 0;
  virtual void HideBanner(AdFormat format) = 0;
  virtual BannerState Banner(AdFormat format) const = 0;

  // Real seconds since the last call; once per frame (PollServices).
  virtual void Update(double unscaledSeconds) = 0;

  // Who opens the page of a tapped advertisement: the game asks the player first. Empty
  // (the default) opens it in the browser at once.
  using LinkOpener = std::function<void(const std::string& url)>;
  void SetLinkOpener(LinkOpener opener) { linkOpener_ = std::move(opener); }

 protected:
  // Hands url to the link opener, or to the browser when none is set.
  void OpenLink(const std::string& url);

 private:
  LinkOpener linkOpener_;
};

// The service the game uses: a LocalAdNetwork unless replaced.
AdService& Ads();
AdService* AdsIfCreated();
void SetAdService(std::unique_ptr<AdService> service);

// --- Local network -----------------------------------------------------------------------

struct AdCreative {
  std::string id;
  std::map<std::string, std::string> titles;  // by game language: "JP", "EN", "TW", "CN"
  std::filesystem::path picture;              // the PNG file, next to the list
  std::string url;                            // page a tap on the card opens
  int64_t valueMicros = 0;                    // what an impression pays
  // The title in a language, else English, else any.
  const std::string& Title(const std::string& language) const;
};

// Reads an advertisement list: {"currency": "USD", "ads": [{"id", "title": {"EN": ..},
// "picture": "seeds.png", "url", "valueMicros"}, ...]}; pictures lie next to the list.
// Entries missing an id, an English title or their picture are skipped with a warning;
// error receives why nothing could be read.
std::vector<AdCreative> LoadAdCatalogue(const std::filesystem::path& file, std::string* error,
                                        std::string* currency = nullptr);

// The full-screen card on show.
struct AdCardView {
  AdFormat format = AdFormat::Interstitial;
  const AdCreative* creative = nullptr;
  std::string unitId;
  bool isTest = false;         // test unit: the card shows a "Test Ad" label
  double secondsTotal = 0;     // length of the countdown
  double secondsLeft = 0;      // 0 once watched to the end
  bool canClose = false;       // the close button is active
  bool rewardEarned = false;   // rewarded, watched to its end
};

// A banner strip to draw, in window pixels.
struct BannerView {
  AdFormat format = AdFormat::Banner;
  const AdCreative* creative = nullptr;
  bool isTest = false;
  int x = 0, y = 0, width = 0, height = 0;
};

// What the UI needs to draw and operate the local network's advertisements.
class AdCardPresenter {
 public:
  virtual ~AdCardPresenter() = default;
  // The card covering the screen, or nullptr.
  virtual const AdCardView* ShowingCard() const = 0;
  // The close button; false when no card is shown or it cannot close yet.
  virtual bool PressClose() = 0;
  // A tap on the card: Clicked, and its page goes to the service's link opener.
  virtual bool PressCard() = 0;
  // Banners loaded and visible, placed in a window of the given size.
  virtual std::vector<BannerView> VisibleBanners(int windowWidth, int windowHeight) const = 0;
};

struct LocalAdSettings {
  double loadSeconds = 1.0;
  // The interstitial's close button appears when this countdown ends.
  double interstitialSeconds = 5.0;
  // A rewarded card pays only after this long; it can be closed earlier for nothing.
  double rewardedSeconds = 15.0;
  // Closes a card by itself at the end of its countdown (headless runs).
  bool autoCloseAtEnd = false;
  // Every load fails with this reason (tests, trying the "No Ads" paths).
  std::optional<std::string> failLoads;
  // Every show fails to open with this reason.
  std::optional<std::string> failShows;
  // The advertisement list; empty means platform::AssetPath("content/ads/ads.json").
  std::filesystem::path catalogue;
  AdReward reward{"coins", 1};
};

class LocalAdNetwork : public AdService, public AdCardPresenter {
 public:
  explicit LocalAdNetwork(LocalAdSettings settings = {});

  LocalAdSettings& Settings() { return settings_; }

  void Initialize(InitHandler onComplete) override;
  void SetEventHandler(EventHandler handler) override { handler_ = std::move(handler); }
  const AdUnits& TestUnits() const override;

  void Load(AdFormat format, const std::string& unitId, const AdRequest& request) override;
  bool CanShow(AdFormat format) const override;
  bool Show(AdFormat format) override;
  void Destroy(AdFormat format) override;

  void CreateBanner(AdFormat format, const std::string& unitId, AdPosition position) override;
  void LoadBanner(AdFormat format, const AdRequest& request) override;
  void ShowBanner(AdFormat format) override;
  void HideBanner(AdFormat format) override;
  BannerState Banner(AdFormat format) const override;

  void Update(double unscaledSeconds) override;

  const AdCardView* ShowingCard() const override { return card_ ? &*card_ : nullptr; }
  bool PressClose() override;
  bool PressCard() override;
  std::vector<BannerView> VisibleBanners(int windowWidth, int windowHeight) const override;

 private:
  struct Slot {  // one full-screen format or one banner view
    std::string unitId;
    std::vector<std::string> keywords;
    bool loading = false;
    double loadLeft = 0;
    bool loaded = false;
    size_t creative = 0;
    // Banners only.
    bool created = false;
    bool visible = false;
    AdPosition position = AdPosition::Top;
  };
  Slot& SlotOf(AdFormat format) { return slots_[static_cast<int>(format)]; }
  const Slot& SlotOf(AdFormat format) const { return slots_[static_cast<int>(format)]; }
  void EnsureCatalogue();
  void StartLoad(AdFormat format);
  void FinishLoad(AdFormat format);
  void Queue(AdEvent event);
  AdEvent Event(AdEventType type, AdFormat format, const std::string& unitId) const;
  void CloseCard();

  LocalAdSettings settings_;
  EventHandler handler_;
  Slot slots_[4];
  bool catalogueRead_ = false;
  std::vector<AdCreative> creatives_;
  std::string catalogueError_;
  std::string currency_ = "USD";
  size_t nextCreative_ = 0;
  std::optional<AdCardView> card_;
  std::vector<AdEvent> queued_;
  InitHandler pendingInit_;
  bool initQueued_ = false;
};

}  // namespace platform
