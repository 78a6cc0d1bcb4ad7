// In-app purchases of consumable products, behind StoreService so a platform store's SDK
// can take the place of the sandbox one.
//
// Contract:
// - Main thread only; listener calls arrive on the main thread, never from inside the
//   call that caused them (initialisation answers in Update(), a purchase when its
//   confirmation dialog is answered).
// - The listener is not owned. It must stay alive while set; a listener that goes away
//   (the shop scene ends) calls SetListener(nullptr) first. Results meeting no listener
//   are kept: an unprocessed purchase is offered again to the next listener.
// - ProcessPurchase returning Complete acknowledges the purchase ("processed"); Pending
//   keeps it until ConfirmPendingPurchase.
//
// SandboxStore sells what its catalogue (assets/content/store/sandbox_catalogue.json)
// lists and asks for every purchase in a MessageDialog; no money is involved. Like a
// real store it remembers a purchase until it is processed: unfinished purchases are
// kept in a ledger file (the game's one is sandbox_store.json in the data dir) and are
// offered again, with their transaction ids, once a later run has initialised. A
// listener may therefore see one transaction twice and must grant it only once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class MessageDialog;

enum class ProductType { Consumable, NonConsumable };

struct ProductDefinition {
  std::string id;  // the game's name, "coin5000"
  ProductType type = ProductType::Consumable;
  // Store name ("GooglePlay", "AppleAppStore") to that store's product id.
  std::map<std::string, std::string> storeIds;
};

struct Product {
  std::string id;
  std::string storeSpecificId;
  ProductType type = ProductType::Consumable;
  std::string localizedTitle;
  std::string localizedPriceText;  // "$2.99", "¥360"
  std::string isoCurrencyCode;
  bool availableToPurchase = false;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  UserCancelled,
  PaymentDeclined,
  Unknown,
};
enum class PurchaseProcessingResult { Complete, Pending };

const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  // Products in the order they were configured.
  virtual void OnInitialized(const std::vector<Product>& products) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const Product& product, const std::string& transactionId) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class StoreService {
 public:
  virtual ~StoreService() = default;

  // Configures the products and sets the listener; answered by OnInitialized or
  // OnInitializeFailed. Once initialised, later calls only set the listener.
  virtual void Initialize(std::vector<ProductDefinition> products, StoreListener* listener) = 0;
  virtual void SetListener(StoreListener* listener) = 0;
  virtual bool IsInitialized() const = 0;
  virtual const Product* FindProduct(const std::string& id) const = 0;
  // Answered by ProcessPurchase or OnPurchaseFailed.
  virtual void InitiatePurchase(const std::string& productId) = 0;
  virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
  // Once per frame (PollServices).
  virtual void Update() = 0;
};

// The service the game uses: a SandboxStore unless replaced.
StoreService& Store();
StoreService* StoreIfCreated();
void SetStoreService(std::unique_ptr<StoreService> service);

// --- Sandbox -------------------------------------------------------------------------------

// One listing of the sandbox catalogue.
struct SandboxListing {
  std::string storeId;
  std::map<std::string, std::string> titles;  // by game language, "EN" required
  std::map<std::string, std::string> prices;  // by currency code: "USD" -> "$2.99"
  bool available = true;
};

// {"store": "GooglePlay", "listings": [{"storeId", "title": {..}, "prices": {..},
// "available"}]}. error receives why it could not be read.
bool LoadSandboxCatalogue(const std::filesystem::path& file, std::string& storeName,
                          std::vector<SandboxListing>& listings, std::string* error);

class SandboxStore : public StoreService {
 public:
  // dialog defaults to MessageDialog::Instance(); catalogue to the asset file.
  explicit SandboxStore(MessageDialog* dialog = nullptr, std::filesystem::path catalogue = {});
  // A catalogue given directly (tests).
  SandboxStore(MessageDialog* dialog, std::string storeName, std::vector<SandboxListing> listings);

  void Initialize(std::vector<ProductDefinition> products, StoreListener* listener) override;
  void SetListener(StoreListener* listener) override { listener_ = listener; }
  bool IsInitialized() const override { return initialized_; }
  const Product* FindProduct(const std::string& id) const override;
  void InitiatePurchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const std::string& productId) override;
  void Update() override;

  // Purchases reported as Pending and not yet confirmed.
  std::vector<std::string> PendingPurchases() const;
  // Where unfinished purchases are kept; empty keeps them in memory only (the default
  // of a store given its catalogue directly).
  void SetLedgerFile(std::filesystem::path file) { ledgerPath_ = std::move(file); }

 private:
  struct Unprocessed {
    std::string productId;
    std::string transactionId;
  };
  void Fail(const std::string& productId, PurchaseFailureReason reason);
  void Deliver(Unprocessed purchase);
  std::string CurrencyForDevice() const;
  std::vector<Unprocessed> ReadLedger() const;
  void WriteLedger() const;
  void Finish(const std::string& transactionId);

  MessageDialog* dialog_;
  std::filesystem::path cataloguePath_;
  bool catalogueGiven_ = false;
  std::string storeName_ = "GooglePlay";
  std::vector<SandboxListing> listings_;
  std::vector<ProductDefinition> definitions_;
  std::vector<Product> products_;
  StoreListener* listener_ = nullptr;
  bool initialized_ = false;
  bool initPending_ = false;
  bool purchasing_ = false;
  uint64_t nextTransaction_ = 1;
  std::vector<Unprocessed> undelivered_;  // purchased while no listener was set
  std::vector<Unprocessed> pending_;      // reported, waiting for ConfirmPendingPurchase
  std::vector<Unprocessed> unfinished_;   // bought and not yet processed, as in the ledger
  std::filesystem::path ledgerPath_;
  // The dialog may outlive this store; its answer checks this first.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform
