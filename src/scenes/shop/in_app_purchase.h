// InAppPurcahse: the shop's side of the coin packs. It configures the three packs with
// the platform's store once per run, starts a pack's purchase, and grants the coins of
// every purchase the store reports, telling the store at once that it is processed.
//
// Contract:
// - One per shop scene, on the ShopScript's object; it is the store's listener while it
//   lives (and stops being one when destroyed). Main thread only.
// - A reported purchase grants its coins once per transaction: the transactions granted
//   are stored with the coins and flushed before the store hears "processed", so a
//   purchase offered again after a kill is acknowledged without a second grant.
// - Purchases bought while no shop was open reach the next shop that opens.
#pragma once

#include <string>
#include <vector>

#include "platform/core/singleton_component.h"
#include "platform/services/store.h"

namespace nimlet {

class InAppPurcahse : public platform::SingletonComponent<InAppPurcahse>, public platform::StoreListener {
 public:
  // Store key of the transactions already granted (most recent last, a bounded list).
  static constexpr const char* kGrantedKey = "GRANTED_PURCHASE_TRANSACTIONS";
  static constexpr size_t kGrantedKept = 64;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Configures the packs with the store unless it is initialised in this run already.
  void InitializePurchasing();
  void PurchaseCoin5000() { BuyProductID("coin5000"); }
  void PurchaseCoin28000() { BuyProductID("coin28000"); }
  void PurchaseCoin60000() { BuyProductID("coin60000"); }

  // The coin button may show: the device is online and the store did not fail to start.
  static bool CoinButtonAllowed();
  static bool initializeFailed() { return initializeFailed_; }

  // ---- StoreListener ----
  void OnInitialized(const std::vector<platform::Product>& products) override;
  void OnInitializeFailed(platform::InitializationFailureReason reason, const std::string& message) override;
  platform::PurchaseProcessingResult ProcessPurchase(const platform::Product& product,
                                                     const std::string& transactionId) override;
  void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) override;

  static std::vector<platform::ProductDefinition> ProductDefinitions();
  static bool WasGranted(const std::string& transactionId);

 private:
  void BuyProductID(const std::string& productId);
  void ShowPrices();
  void ShowCanceled();
  bool listening_ = false;
  static inline bool initializeFailed_ = false;
};

}  // namespace nimlet
