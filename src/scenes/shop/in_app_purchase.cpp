// Coin packs: configuration, purchase start and the store's results.
#include "scenes/shop/in_app_purchase.h"

#include <algorithm>

#include "core/analytics_hook.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "core/shop_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/services/prefs_store.h"
#include "scenes/shop/shop_script.h"
#include "services/sound_manager.h"
#include "core/text_table.h"

namespace nimlet {

using platform::PrefsStore;

namespace {

// Carries a coin pack from the button press to saved coins through the platform's store. Start
// registers this object as listener, either by initialising the store or by attaching to one
// already running, and BuyProductID then hands over a product id. The answer arrives later through
// ProcessPurchase or OnPurchaseFailed, so the panel's isLoading flag stays set in between. Granted
// transaction ids live in PrefsEx and are checked before coins are added. The shop is looked up
// anew on each use and may be absent; the grant itself does not need it.
ShopScript* Shop() { return ShopScript::InstanceIfAny(); }

void ShowLoadingText(const std::string& text) {
  ShopScript* s = Shop();
  if (!s) return;
  if (platform::ui::Text* t = s->purchaseLoadingText.Get()) {
    t->text = text;
    t->gameObject().SetActive(true);
  }
}

// Closes the pack list before the purchase outcome is known, so the loading or refusal text takes
// its place.
void HidePackList() {
  if (ShopScript* s = Shop())
    if (platform::GameObject* list = s->purchaseItemListUnit.Get()) list->SetActive(false);
}

void SetLoading(bool on) {
  if (ShopScript* s = Shop()) s->isLoading = on;
}

// A list that was never stored reads as empty, so the first purchase starts a new one.
std::vector<std::string> GrantedTransactions() {
  return PrefsEx::GetStringArray(InAppPurcahse::kGrantedKey).value_or(std::vector<std::string>{});
}

}  // namespace

std::vector<platform::ProductDefinition> InAppPurcahse::ProductDefinitions() {
  std::vector<platform::ProductDefinition> out;
  for (const shop::CoinPack& pack : shop::CoinPacks()) {
    // The same id, package id plus pack suffix, is registered for both stores, while the rest of
    // the code looks packs up by productId.
    const std::string storeId = std::string(shop::kPackageId) + pack.storeSuffix;
    out.push_back({pack.productId, platform::ProductType::Consumable,
                   {{"AppleAppStore", storeId}, {"GooglePlay", storeId}}});
  }
  return out;
}

// initializeFailed_ is static, so a failed start keeps the button hidden in later shops of the
// same run too, until OnInitialized clears it.
bool InAppPurcahse::CoinButtonAllowed() { return platform::NetworkReachable() && !initializeFailed_; }

bool InAppPurcahse::WasGranted(const std::string& transactionId) {
  // An empty id never counts as granted, so purchases that come without an id do not block one
  // another.
  if (transactionId.empty()) return false;
  const std::vector<std::string> granted = GrantedTransactions();
  return std::find(granted.begin(), granted.end(), transactionId) != granted.end();
}

void InAppPurcahse::Awake() {
  // The registered names are strings looked up at run time; renaming a method here means changing
  // whatever calls it by name.
  RegisterMethod("PurchaseCoin5000", [this] { PurchaseCoin5000(); });
  RegisterMethod("PurchaseCoin28000", [this] { PurchaseCoin28000(); });
  RegisterMethod("PurchaseCoin60000", [this] { PurchaseCoin60000(); });
}

void InAppPurcahse::Start() {
  if (ShopScript* s = Shop())
    if (platform::GameObject* b = s->btnPurchaseCoin.Get()) b->SetActive(CoinButtonAllowed());
  platform::StoreService& store = platform::Store();
  if (!store.IsInitialized()) {
    InitializePurchasing();
  } else {
    // Listening again delivers what was bought while no shop was open.
    store.SetListener(this);
    listening_ = true;
    // An initialised store is not initialised again here, so the prices are drawn directly instead
    // of from OnInitialized.
    ShowPrices();
  }
}

void InAppPurcahse::OnDestroy() {
  // An instance that never registered must not clear the listener another one has set.
  if (!listening_) return;
  // StoreIfCreated is used so that teardown does not create a store merely to detach from it.
  if (platform::StoreService* store = platform::StoreIfCreated()) store->SetListener(nullptr);
  listening_ = false;
}

void InAppPurcahse::InitializePurchasing() {
  platform::StoreService& store = platform::Store();
  listening_ = true;
  if (store.IsInitialized()) {
    store.SetListener(this);
    return;
  }
  store.Initialize(ProductDefinitions(), this);
}

void InAppPurcahse::ShowPrices() {
  ShopScript* s = Shop();
  if (!s) return;
  platform::StoreService& store = platform::Store();
  // Price texts are filled from index 1, in the order of CoinPacks: the first pack goes to
  // purchaseValueText[1], the third to [3]. Reordering the packs moves their prices to other
  // labels.
  int i = 1;
  for (const shop::CoinPack& pack : shop::CoinPacks()) {
    const platform::Product* p = store.FindProduct(pack.productId);
    // A pack the store does not know gets a blank price rather than keeping the old text.
    if (platform::ui::Text* t = s->purchaseValueText[i].Get()) t->text = p ? p->localizedPriceText : "";
    ++i;
  }
}

void InAppPurcahse::OnInitialized(const std::vector<platform::Product>&) {
  initializeFailed_ = false;
  ShowPrices();
}

void InAppPurcahse::OnInitializeFailed(platform::InitializationFailureReason reason, const std::string& message) {
  initializeFailed_ = true;
  if (ShopScript* s = Shop())
    if (platform::GameObject* b = s->btnPurchaseCoin.Get()) b->SetActive(false);
  platform::Log(std::string("IAP初期化:失敗　理由: ") + platform::ToString(reason) + "." +
                (message.empty() ? std::string() : " More details: " + message));
}

void InAppPurcahse::BuyProductID(const std::string& productId) {
  HidePackList();
  // Checked before isLoading is set: offline, no request is sent, so no callback would come to
  // clear the flag.
  if (!platform::NetworkReachable()) {
    SetLoading(false);
    ShowLoadingText(shop::NoConnectionText());
    PlayRefusal();
    return;
  }
  SetLoading(true);
  ShowLoadingText(GameText("SHOP_LOADING"));
  platform::StoreService& store = platform::Store();
  // FindProduct is asked only once the store is initialised; an unready store and an unknown
  // product take the same path below.
  const platform::Product* product = store.IsInitialized() ? store.FindProduct(productId) : nullptr;
  if (!product || !product->availableToPurchase) {
    platform::Log("BuyProductID: 購入できません: " + productId);
    // Nothing will answer: let the player close the panel again.
    ShowCanceled();
    return;
  }
  store.InitiatePurchase(productId);
}

// Shared ending for a purchase that failed or could not start. It clears isLoading but leaves the
// text visible, so the player can read the reason.
void InAppPurcahse::ShowCanceled() {
  SetLoading(false);
  ShowLoadingText(shop::PurchaseCanceledText());
  PlayRefusal();
}

platform::PurchaseProcessingResult InAppPurcahse::ProcessPurchase(const platform::Product& product,
                                                                  const std::string& transactionId) {
  // The amount comes from the shop's own rules by product id, and an id worth no coins is
  // completed without a grant.
  const int coins = shop::CoinsOfProduct(product.id);
  if (coins <= 0) {
    ShowCanceled();
    return platform::PurchaseProcessingResult::Complete;
  }
  if (WasGranted(transactionId)) {
    // Offered again after a kill that came after the grant was saved.
    platform::Log("購入: " + transactionId + " は付与済みです");
    SetLoading(false);
    return platform::PurchaseProcessingResult::Complete;
  }
  DataManager* data = DataManager::InstanceIfAny();
  if (!data) {
    platform::LogError("購入: DataManager is nothing; the purchase stays with the store");
    // Pending leaves the purchase open at the store; Complete here would lose it, since no coins
    // have been added.
    return platform::PurchaseProcessingResult::Pending;
  }
  PlayEffect(SoundManager::SE_coin);
  data->AddCoin(coins);
  std::vector<std::string> granted = GrantedTransactions();
  granted.push_back(transactionId.empty() ? product.id : transactionId);
  // Drops the oldest entries beyond the limit: with 65 ids and kGrantedKept at 64, exactly the
  // first one goes.
  if (granted.size() > kGrantedKept) granted.erase(granted.begin(), granted.end() - kGrantedKept);
  PrefsEx::SetStringArray(kGrantedKey, granted);
  PrefsEx::SetBool(DataManager::IS_PURCHASED_USER, true);
  // The coins and the record of their transaction reach the disk together, before the
  // store forgets the purchase.
  PrefsStore::Save();

  // Display only, and after the save: with no shop open the grant is already complete and this
  // block is skipped.
  if (ShopScript* s = Shop()) {
    if (platform::GameObject* pop = s->purchaseComfirmPopupBG.Get()) pop->SetActive(true);
    s->isLoading = false;
    if (platform::ui::Text* t = s->purchaseLoadingText.Get()) t->gameObject().SetActive(false);
    if (platform::ui::Text* t = s->purchaseCompleteText.Get()) t->text = shop::PurchaseCompleteText(coins);
    s->ShowCoin();
  }
  SendAnalyticsEvent("PurchaseUser_Android", PrefsStore::GetString(DataManager::MY_CODE), std::to_string(coins) + "Coin",
                     1);
  return platform::PurchaseProcessingResult::Complete;
}

void InAppPurcahse::OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) {
  platform::Log("購入失敗: Product: '" + product.storeSpecificId + "', PurchaseFailureReason: " +
                platform::ToString(reason));
  ShowCanceled();
}

}  // namespace nimlet
