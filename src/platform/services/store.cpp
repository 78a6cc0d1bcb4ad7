// Sandbox store: prices from a catalogue file, purchases confirmed in a message dialog.
#include "platform/services/store.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/services/device.h"
#include "platform/services/dialog.h"

namespace platform {
namespace {

// Runs in-app purchases against a local catalogue instead of a real payment service, behind one
// lazily created StoreService shared by the whole process. Initialize only records the request; a
// later Update loads the catalogue, builds the product list and takes over unfinished purchases
// from the ledger. InitiatePurchase then asks in a dialog, and a yes writes the purchase to the
// ledger before Deliver hands it to the listener. Until Finish removes it, a purchase stays in
// unfinished_, which the ledger mirrors, while undelivered_ and pending_ track how far it has got.
std::unique_ptr<StoreService>& StoreStorage() {
  static std::unique_ptr<StoreService> service;
  return service;
}

// Tries key, then fallback, then the first entry in key order, and gives an empty string only for
// an empty map. The result refers into byKey or to a static, so it must not outlive the map.
const std::string& Pick(const std::map<std::string, std::string>& byKey, const std::string& key,
                        const std::string& fallback) {
  if (auto it = byKey.find(key); it != byKey.end()) return it->second;
  if (auto it = byKey.find(fallback); it != byKey.end()) return it->second;
  static const std::string none;
  return byKey.empty() ? none : byKey.begin()->second;
}

}  // namespace

const char* ToString(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new enumerator is left out.
  return "?";
}

const char* ToString(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::Unknown: return "Unknown";
  }
  return "?";
}

StoreService& Store() {
  auto& s = StoreStorage();
  if (!s) s = std::make_unique<SandboxStore>();
  return *s;
}

// Gives null until Store() or SetStoreService has put a service in place, so asking never creates
// one.
StoreService* StoreIfCreated() { return StoreStorage().get(); }

// Destroys the service held before, so references obtained from Store() must not be kept across
// this call. Passing null makes the next Store() create a fresh SandboxStore.
void SetStoreService(std::unique_ptr<StoreService> service) { StoreStorage() = std::move(service); }

bool LoadSandboxCatalogue(const std::filesystem::path& file, std::string& storeName,
                          std::vector<SandboxListing>& listings, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = file.string() + ": " + why;
    return false;
  };
  std::ifstream in(file);
  if (!in) return fail("cannot be read");
  // The false turns off exceptions: bad JSON comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object() || !doc.contains("listings") || !doc["listings"].is_array()) return fail("no \"listings\" list");
  // Without a "store" string the caller's name stays as it was; for a SandboxStore that is its
  // default, "GooglePlay".
  if (doc.contains("store") && doc["store"].is_string()) storeName = doc["store"].get<std::string>();
  // Cleared only after the document has passed its checks, so a failed load leaves the caller's
  // listings and store name untouched.
  listings.clear();
  for (const auto& entry : doc["listings"]) {
    if (!entry.is_object() || !entry.contains("storeId") || !entry["storeId"].is_string()) {
      LogWarning("store: " + file.string() + ": a listing without a storeId is skipped");
      continue;
    }
    SandboxListing l;
    l.storeId = entry["storeId"].get<std::string>();
    // Both keys hold an object of strings and share one loop; "title" fills titles and "prices"
    // fills prices. Values that are not strings are dropped one by one without losing the listing.
    for (const char* key : {"title", "prices"}) {
      if (!entry.contains(key) || !entry[key].is_object()) continue;
      auto& target = std::string(key) == "title" ? l.titles : l.prices;
      for (const auto& [k, v] : entry[key].items()) {
        if (v.is_string()) target[k] = v.get<std::string>();
      }
    }
    if (entry.contains("available") && entry["available"].is_boolean()) l.available = entry["available"].get<bool>();
    // Tested after the filtering above, so a listing whose prices were all of the wrong type is
    // skipped too. Every listing loaded here therefore has some price for Pick to return.
    if (l.prices.empty()) {
      LogWarning("store: " + file.string() + ": listing " + l.storeId + " has no price; skipped");
      continue;
    }
    listings.push_back(std::move(l));
  }
  return true;
}

SandboxStore::SandboxStore(MessageDialog* dialog, std::filesystem::path catalogue)
    : dialog_(dialog ? dialog : &MessageDialog::Instance()), cataloguePath_(std::move(catalogue)) {
  // With no data directory the path stays empty, which turns ReadLedger and WriteLedger into
  // no-ops; purchases are then remembered in memory only.
  if (!DataDir().empty()) ledgerPath_ = DataDir() / "sandbox_store.json";
}

SandboxStore::SandboxStore(MessageDialog* dialog, std::string storeName, std::vector<SandboxListing> listings)
    : dialog_(dialog ? dialog : &MessageDialog::Instance()),
      catalogueGiven_(true),
      storeName_(std::move(storeName)),
      listings_(std::move(listings)) {}

std::string SandboxStore::CurrencyForDevice() const {
  switch (GetDeviceLanguage()) {
    case DeviceLanguage::Japanese: return "JPY";
    case DeviceLanguage::TraditionalChinese: return "TWD";
    case DeviceLanguage::SimplifiedChinese: return "CNY";
    case DeviceLanguage::Other: return "USD";
  }
  return "USD";
}

void SandboxStore::Initialize(std::vector<ProductDefinition> products, StoreListener* listener) {
  listener_ = listener;
  // The listener is replaced even when the products are ignored. While an initialisation is
  // waiting, the first product list stands; after a failed one neither flag is set, so calling
  // again retries.
  if (initialized_ || initPending_) return;
  definitions_ = std::move(products);
  initPending_ = true;
}

void SandboxStore::Update() {
  if (initPending_) {
    // Cleared before the work, so a failure is reported once rather than every frame, and the
    // listener may call Initialize again from OnInitializeFailed.
    initPending_ = false;
    std::string error;
    if (!catalogueGiven_) {
      std::filesystem::path file =
          cataloguePath_.empty() ? AssetPath("content/store/sandbox_catalogue.json") : cataloguePath_;
      if (!LoadSandboxCatalogue(file, storeName_, listings_, &error)) {
        LogError("store: " + error);
        if (listener_) listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, error);
        return;
      }
    }
    std::string currency = CurrencyForDevice();
    std::string language(GameLanguageCode(GetDeviceLanguage()));
    products_.clear();
    bool anyAvailable = false;
    for (const ProductDefinition& def : definitions_) {
      Product p;
      p.id = def.id;
      p.type = def.type;
      // A definition without an id for this store keeps storeSpecificId empty. The search below
      // refuses empty ids, so such a product stays in the list but cannot be bought.
      if (auto it = def.storeIds.find(storeName_); it != def.storeIds.end()) p.storeSpecificId = it->second;
      auto listing = std::find_if(listings_.begin(), listings_.end(),
                                  [&](const SandboxListing& l) { return !p.storeSpecificId.empty() && l.storeId == p.storeSpecificId; });
      if (listing != listings_.end()) {
        p.localizedTitle = Pick(listing->titles, language, "EN");
        // Code and price text fall back together: on a Japanese device, a listing with only "USD"
        // -> "$2.99" gives "USD" and "$2.99".
        p.isoCurrencyCode = listing->prices.count(currency) ? currency : "USD";
        p.localizedPriceText = Pick(listing->prices, currency, "USD");
        p.availableToPurchase = listing->available;
        anyAvailable = anyAvailable || p.availableToPurchase;
      }
      products_.push_back(std::move(p));
    }
    if (!anyAvailable) {
      // Emptied so that FindProduct finds nothing after a failed initialisation.
      products_.clear();
      if (listener_) {
        listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable,
                                      "none of the configured products is listed in the " + storeName_ + " sandbox");
      }
      return;
    }
    initialized_ = true;
    // What an earlier run bought and never saw processed comes back, as a real store's
    // unfinished transactions do.
    for (Unprocessed& u : ReadLedger()) {
      auto known = [&](const Unprocessed& o) { return o.transactionId == u.transactionId; };
      // One transaction id is taken over once, even if the ledger lists it twice. The copy into
      // unfinished_ must come before the move into undelivered_, which empties u.
      if (std::none_of(unfinished_.begin(), unfinished_.end(), known)) {
        unfinished_.push_back(u);
        undelivered_.push_back(std::move(u));
      }
    }
    if (listener_) listener_->OnInitialized(products_);
  }
  // Runs on every Update, not just after initialising, so purchases that met no listener reach one
  // set later. The listener is tested again because OnInitialized may have removed it.
  if (listener_ && !undelivered_.empty()) {
    std::vector<Unprocessed> waiting;
    // Deliver may put an entry back into undelivered_, so the loop walks a separate list. Entries
    // put back wait for the next Update instead of being retried endlessly in this one.
    waiting.swap(undelivered_);
    for (auto& u : waiting) Deliver(std::move(u));
  }
}

const Product* SandboxStore::FindProduct(const std::string& id) const {
  auto it = std::find_if(products_.begin(), products_.end(), [&](const Product& p) { return p.id == id; });
  return it == products_.end() ? nullptr : &*it;
}

void SandboxStore::Fail(const std::string& productId, PurchaseFailureReason reason) {
  LogWarning(std::string("store: purchase of ") + productId + " failed: " + ToString(reason));
  if (!listener_) return;
  if (const Product* p = FindProduct(productId)) {
    listener_->OnPurchaseFailed(*p, reason);
  } else {
    // A product that is not configured has no entry to pass on, so the listener gets a blank one
    // carrying just the requested id.
    Product unknown;
    unknown.id = productId;
    listener_->OnPurchaseFailed(unknown, reason);
  }
}

// Sends a purchase one of three ways: back to undelivered_ without a listener or a known product,
// to pending_ when the listener answers Pending, or to Finish. In the first two cases it stays in
// the ledger and is offered again by a later run.
void SandboxStore::Deliver(Unprocessed purchase) {
  const Product* product = FindProduct(purchase.productId);
  if (!listener_ || !product) {
    undelivered_.push_back(std::move(purchase));
    return;
  }
  if (listener_->ProcessPurchase(*product, purchase.transactionId) == PurchaseProcessingResult::Pending) {
    // Added after ProcessPurchase has returned, so ConfirmPendingPurchase can find this purchase
    // only from then on.
    pending_.push_back(std::move(purchase));
  } else {
    Finish(purchase.transactionId);
  }
}

void SandboxStore::InitiatePurchase(const std::string& productId) {
  if (!initialized_) return Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
  const Product* product = FindProduct(productId);
  if (!product || !product->availableToPurchase) return Fail(productId, PurchaseFailureReason::ProductUnavailable);
  if (purchasing_) return Fail(productId, PurchaseFailureReason::ExistingPurchasePending);

  bool japanese = GetDeviceLanguage() == DeviceLanguage::Japanese;
  DialogSpec spec;
  spec.title = japanese ? "購入の確認 (サンドボックス)" : "Confirm purchase (sandbox)";
  spec.message = product->localizedTitle + "\n" + product->localizedPriceText + "\n" +
                 (japanese ? "テスト環境のため、実際の請求はありません。" : "This is a sandbox: nothing is charged.");
  spec.yesText = japanese ? "購入" : "Buy";
  spec.noText = japanese ? "キャンセル" : "Cancel";
  // The answer comes after this call, when the productId reference may be gone, so the lambda
  // holds its own copy.
  std::string id = productId;
  std::weak_ptr<int> alive = alive_;
  bool shown = dialog_->Show(spec, [this, id, alive](bool yes) {
    // Must stay first: once the store is destroyed, this dangles and no member may be touched. The
    // capture is weak because a shared one would keep the token from expiring.
    if (alive.expired()) return;
    // Reset before the listener hears the result, so a purchase it starts from its callback is not
    // refused as ExistingPurchasePending.
    purchasing_ = false;
    if (!yes) return Fail(id, PurchaseFailureReason::UserCancelled);
    // Unique across runs: a transaction of an earlier run may still be offered.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Microseconds since the epoch plus a counter, as in "sandbox-1700000000000000-1". The counter
    // keeps two purchases apart even if the clock gives the same value twice.
    Unprocessed purchase{id, "sandbox-" + std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) +
                                 "-" + std::to_string(nextTransaction_++)};
    Log("store: sandbox purchase of " + id + " (" + purchase.transactionId + ")");
    // Recorded before delivery: if the process dies while the listener handles the purchase, the
    // next run finds it in the ledger. Delivering first could lose it.
    unfinished_.push_back(purchase);
    WriteLedger();
    Deliver(std::move(purchase));
  });
  if (!shown) return Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
  purchasing_ = true;
}

void SandboxStore::ConfirmPendingPurchase(const std::string& productId) {
  // Takes the oldest match, so two pending purchases of one product need two calls.
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Unprocessed& u) { return u.productId == productId; });
  if (it == pending_.end()) {
    LogWarning("store: no pending purchase of " + productId + " to confirm");
    return;
  }
  // Copied because erase destroys the entry that it points to.
  const std::string transaction = it->transactionId;
  pending_.erase(it);
  Finish(transaction);
}

void SandboxStore::Finish(const std::string& transactionId) {
  auto it = std::find_if(unfinished_.begin(), unfinished_.end(),
                         [&](const Unprocessed& u) { return u.transactionId == transactionId; });
  // An id no longer listed is ignored, and the ledger is not rewritten.
  if (it == unfinished_.end()) return;
  unfinished_.erase(it);
  WriteLedger();
}

std::vector<SandboxStore::Unprocessed> SandboxStore::ReadLedger() const {
  std::vector<Unprocessed> out;
  if (ledgerPath_.empty()) return out;
  std::ifstream in(ledgerPath_);
  if (!in) return out;  // nothing unfinished
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("unfinished") || !doc["unfinished"].is_array()) {
    LogWarning("store: " + ledgerPath_.string() + " is damaged; no unfinished purchase read from it");
    return out;
  }
  for (const auto& e : doc["unfinished"]) {
    // The order of tests matters: e is const, and operator[] on a const JSON object must not be
    // given a missing key, so contains comes first.
    if (e.is_object() && e.contains("productId") && e["productId"].is_string() && e.contains("transactionId") &&
        e["transactionId"].is_string()) {
      out.push_back({e["productId"].get<std::string>(), e["transactionId"].get<std::string>()});
    } else {
      LogWarning("store: " + ledgerPath_.string() + ": an unreadable entry is skipped");
    }
  }
  return out;
}

void SandboxStore::WriteLedger() const {
  if (ledgerPath_.empty()) return;
  nlohmann::json list = nlohmann::json::array();
  // Each inner list of name and value pairs becomes a JSON object. The whole list is rewritten
  // each time, so finishing the last purchase leaves an empty array.
  for (const Unprocessed& u : unfinished_) list.push_back({{"productId", u.productId}, {"transactionId", u.transactionId}});
  // Written aside and renamed, so a kill mid-write leaves the old ledger whole.
  std::filesystem::path temp = ledgerPath_;
  temp += ".tmp";
  {
    // The enclosing block closes the stream before the rename; Windows normally refuses to rename
    // a file that is still open.
    std::ofstream out(temp, std::ios::trunc);
    if (!out) {
      LogError("store: cannot write " + temp.string());
      return;
    }
    out << nlohmann::json{{"unfinished", list}}.dump(1) << "\n";
    // Pushes buffered text out so that a full disk shows up in the check below. Without it, a
    // cut-off file could replace the good ledger.
    out.flush();
    if (!out) {
      LogError("store: cannot write " + temp.string());
      return;
    }
  }
  std::error_code error;
  // The error_code overload reports failure without throwing; the previous ledger then stays in
  // use and unfinished_ still holds the current state.
  std::filesystem::rename(temp, ledgerPath_, error);
  if (error) LogError("store: cannot replace " + ledgerPath_.string() + ": " + error.message());
}

std::vector<std::string> SandboxStore::PendingPurchases() const {
  std::vector<std::string> ids;
  // Ids come in the order the purchases became pending, and a product pending twice appears twice.
  for (const auto& p : pending_) ids.push_back(p.productId);
  return ids;
}

}  // namespace platform
