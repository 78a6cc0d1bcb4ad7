// The sandbox store: initialisation with prices, purchase through the confirmation
// dialog, cancel, unavailable products and the processed acknowledgement.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/paths.h"
#include "platform/services/device.h"
#include "platform/services/dialog.h"
#include "platform/services/store.h"
#include "services_test_support.h"

using namespace platform;

namespace {

// Keeps what the store reports in plain fields, so a test can act first and check afterwards.
// ProcessPurchase returns whatever `answer` holds at that moment, so a test decides through that
// field whether the store gets an acknowledgement at once (Complete) or has to wait for
// ConfirmPendingPurchase (Pending).
struct RecordingListener : StoreListener {
  void OnInitialized(const std::vector<Product>& p) override { products = p, ++initialized; }
  void OnInitializeFailed(InitializationFailureReason r, const std::string& m) override {
    initFailure = r;
    initMessage = m;
  }
  PurchaseProcessingResult ProcessPurchase(const Product& p, const std::string& transaction) override {
    purchased.push_back(p.id);
    transactions.push_back(transaction);
    return answer;
  }
  void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override { failures.emplace_back(p.id, r); }

  // A count rather than a flag, so a repeated initialisation report would show up as 2.
  int initialized = 0;
  std::vector<Product> products;
  std::optional<InitializationFailureReason> initFailure;
  std::string initMessage;
  // ProcessPurchase appends to both together, so the same index in each belongs to the same
  // purchase.
  std::vector<std::string> purchased, transactions;
  std::vector<std::pair<std::string, PurchaseFailureReason>> failures;
  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
};

ProductDefinition Pack(const std::string& id, const std::string& storeId) {
  return {id, ProductType::Consumable, {{"GooglePlay", storeId}, {"AppleAppStore", storeId}}};
}

// The entries differ on purpose-relevant points: two languages and currencies, English and dollars
// only, and one marked as not available. The id app.99coin, which Initialize below also
// configures, has no entry here and gives the "not listed" case.
std::vector<SandboxListing> Listings() {
  return {
      {"app.5000coin", {{"EN", "5000 Coins"}, {"JP", "コイン 5000枚"}}, {{"USD", "$2.99"}, {"JPY", "¥360"}}, true},
      {"app.28000coin", {{"EN", "28000 Coins"}}, {{"USD", "$14.99"}}, true},
      {"app.60000coin", {{"EN", "60000 Coins"}}, {{"USD", "$29.99"}}, false},
  };
}

class StoreTest : public ::testing::Test {
 protected:
  // The override is not tied to a store object, so it is set before each test and cleared after
  // it; otherwise the Japanese setting of one test could reach the next. With Other the tests
  // expect dollar prices.
  void SetUp() override { SetDeviceLanguageOverride(DeviceLanguage::Other); }
  void TearDown() override { SetDeviceLanguageOverride(std::nullopt); }

  // The store answers Initialize only in Update, so both calls are made here and the store is
  // ready for purchases on return. Two of the four products can be bought.
  void Initialize(SandboxStore& store) {
    store.Initialize({Pack("coin5000", "app.5000coin"), Pack("coin28000", "app.28000coin"),
                      Pack("coin60000", "app.60000coin"), Pack("coin99", "app.99coin")},
                     &listener_);
    store.Update();
  }

  // Both members belong to the fixture and so outlive every store created inside a test body. A
  // store keeps using the dialog and the listener through the pointers it was given.
  MessageDialog dialog_;
  RecordingListener listener_;
};

TEST_F(StoreTest, InitialisesWithPricesInConfigurationOrder) {
  SandboxStore store(&dialog_, "GooglePlay", Listings());
  store.Initialize({Pack("coin5000", "app.5000coin")}, &listener_);
  EXPECT_EQ(listener_.initialized, 0) << "answered in Update";
  store.Update();
  ASSERT_EQ(listener_.initialized, 1);
  ASSERT_TRUE(store.IsInitialized());
  ASSERT_EQ(listener_.products.size(), 1u);
  EXPECT_EQ(listener_.products[0].localizedPriceText, "$2.99");
  EXPECT_EQ(listener_.products[0].storeSpecificId, "app.5000coin");

  SandboxStore full(&dialog_, "GooglePlay", Listings());
  // A listener of its own keeps the counts of this store apart from those of the first one.
  RecordingListener second;
  full.Initialize({Pack("coin5000", "app.5000coin"), Pack("coin28000", "app.28000coin"),
                   Pack("coin60000", "app.60000coin"), Pack("coin99", "app.99coin")},
                  &second);
  full.Update();
  // Products that cannot be bought are still reported, each at its configured position: index 2 is
  // the unavailable listing and index 3 the missing one.
  ASSERT_EQ(second.products.size(), 4u);
  EXPECT_EQ(second.products[1].id, "coin28000");
  EXPECT_EQ(second.products[1].localizedPriceText, "$14.99");
  EXPECT_FALSE(second.products[2].availableToPurchase) << "listed as unavailable";
  EXPECT_FALSE(second.products[3].availableToPurchase) << "not listed at all";

  // Initialising again only swaps the listener.
  full.Initialize({}, &second);
  full.Update();
  // The count stays at 1 even after another Update, so the second Initialize produced no further
  // report, and its empty product list caused no failure that would need handling here.
  EXPECT_EQ(second.initialized, 1);
}

// coin5000 has a JP title and a JPY price, so both are used. coin28000 has only USD, so its price
// stays $14.99 although the device language is Japanese.
TEST_F(StoreTest, PriceFollowsTheDeviceLanguage) {
  SetDeviceLanguageOverride(DeviceLanguage::Japanese);
  SandboxStore store(&dialog_, "GooglePlay", Listings());
  Initialize(store);
  EXPECT_EQ(store.FindProduct("coin5000")->localizedPriceText, "¥360");
  EXPECT_EQ(store.FindProduct("coin5000")->localizedTitle, "コイン 5000枚");
  EXPECT_EQ(store.FindProduct("coin28000")->localizedPriceText, "$14.99") << "falls back to dollars";
}

// Initialisation fails in two ways: no configured product matches a listing, or the catalogue
// cannot be read. One match is enough to succeed, as the fixture's Initialize shows with its
// unlisted coin99.
TEST_F(StoreTest, InitialisationFailures) {
  SandboxStore none(&dialog_, "GooglePlay", Listings());
  none.Initialize({Pack("coin1", "app.1coin")}, &listener_);
  none.Update();
  EXPECT_EQ(listener_.initFailure, InitializationFailureReason::NoProductsAvailable);
  EXPECT_FALSE(none.IsInitialized());

  services_test::TempDir dir;
  RecordingListener broken;
  // This constructor takes a catalogue file instead of listings. The text lacks its closing
  // bracket, and the parse error has to reach the listener as a message, not just as a reason.
  SandboxStore unreadable(&dialog_, dir.Write("catalogue.json", "[1, 2"));
  unreadable.Initialize({Pack("coin5000", "app.5000coin")}, &broken);
  unreadable.Update();
  EXPECT_EQ(broken.initFailure, InitializationFailureReason::PurchasingUnavailable);
  EXPECT_NE(broken.initMessage.find("not valid JSON"), std::string::npos) << broken.initMessage;
}

TEST_F(StoreTest, ConfirmedPurchaseIsProcessedOnce) {
  SandboxStore store(&dialog_, "GooglePlay", Listings());
  Initialize(store);
  // This only opens the dialog. Nothing may be handed to the listener until the dialog is answered
  // with true.
  store.InitiatePurchase("coin28000");
  ASSERT_TRUE(dialog_.IsOpen());
  EXPECT_NE(dialog_.OpenDialog()->message.find("$14.99"), std::string::npos);
  EXPECT_TRUE(listener_.purchased.empty());

  store.InitiatePurchase("coin5000");  // while the first is being confirmed
  // The refusal is checked without an Update in between, so it has to be reported during the
  // InitiatePurchase call itself.
  ASSERT_EQ(listener_.failures.size(), 1u);
  EXPECT_EQ(listener_.failures[0].second, PurchaseFailureReason::ExistingPurchasePending);

  dialog_.Answer(true);
  store.Update();
  // Comparing with a one-element vector also catches a double delivery, for instance once on the
  // answer and again in Update.
  EXPECT_EQ(listener_.purchased, std::vector<std::string>{"coin28000"});
  EXPECT_FALSE(listener_.transactions[0].empty());
  EXPECT_TRUE(store.PendingPurchases().empty()) << "Complete acknowledges it";
}

TEST_F(StoreTest, CancelAndUnavailableFail) {
  SandboxStore store(&dialog_, "GooglePlay", Listings());
  // The first request comes before Initialize has passed a listener, so without this line its
  // failure would have nowhere to be recorded.
  store.SetListener(&listener_);
  store.InitiatePurchase("coin5000");  // before initialisation
  Initialize(store);
  store.InitiatePurchase("coin5000");
  dialog_.Answer(false);
  store.InitiatePurchase("coin60000");  // listed as unavailable
  store.InitiatePurchase("coin99");     // not in the store
  store.InitiatePurchase("gems");       // never configured
  // The dialog for coin5000 has been answered by now, so an open one could only come from the
  // three requests after it.
  EXPECT_FALSE(dialog_.IsOpen()) << "no dialog for what cannot be bought";
  using R = PurchaseFailureReason;
  // Failures are compared in call order. coin5000 appears twice with different reasons: first
  // because the store was not ready, then because the user cancelled. Even the unconfigured "gems"
  // is reported under the requested id.
  std::vector<std::pair<std::string, R>> expected{{"coin5000", R::PurchasingUnavailable},
                                                  {"coin5000", R::UserCancelled},
                                                  {"coin60000", R::ProductUnavailable},
                                                  {"coin99", R::ProductUnavailable},
                                                  {"gems", R::ProductUnavailable}};
  EXPECT_EQ(listener_.failures, expected);
  EXPECT_TRUE(listener_.purchased.empty());
}

TEST_F(StoreTest, PendingPurchaseWaitsForConfirmation) {
  SandboxStore store(&dialog_, "GooglePlay", Listings());
  Initialize(store);
  // Has to be set before the dialog is answered, because ProcessPurchase reads it when the
  // purchase is delivered.
  listener_.answer = PurchaseProcessingResult::Pending;
  store.InitiatePurchase("coin5000");
  dialog_.Answer(true);
  EXPECT_EQ(store.PendingPurchases(), std::vector<std::string>{"coin5000"});
  store.ConfirmPendingPurchase("coin5000");
  EXPECT_TRUE(store.PendingPurchases().empty());
}

// A confirmed purchase must not be lost when nobody is listening. The store keeps it and delivers
// it once a listener is set and Update has run, and the old listener sees nothing.
TEST_F(StoreTest, PurchaseMeetingNoListenerIsOfferedToTheNextOne) {
  SandboxStore store(&dialog_, "GooglePlay", Listings());
  Initialize(store);
  store.InitiatePurchase("coin5000");
  store.SetListener(nullptr);  // the shop scene ended with the dialog open
  dialog_.Answer(true);
  EXPECT_TRUE(listener_.purchased.empty());
  RecordingListener next;
  store.SetListener(&next);
  store.Update();
  EXPECT_EQ(next.purchased, std::vector<std::string>{"coin5000"});
}

// The inner scope destroys the store while its dialog is still open. The dialog lives on in the
// fixture, so answering it must still succeed, and the purchase is simply not delivered.
TEST_F(StoreTest, StoreGoneBeforeTheDialogIsAnswered) {
  {
    SandboxStore store(&dialog_, "GooglePlay", Listings());
    Initialize(store);
    store.InitiatePurchase("coin5000");
  }
  EXPECT_TRUE(dialog_.Answer(true));  // must not touch the destroyed store
  EXPECT_TRUE(listener_.purchased.empty());
}

TEST_F(StoreTest, UnfinishedPurchasesOutliveTheStoreThroughItsLedger) {
  // The process id keeps test processes running at the same time from sharing a ledger. The file
  // is removed first, since leftover entries would be offered as purchases.
  const std::filesystem::path ledger = std::filesystem::temp_directory_path() /
                                       ("nimlet-store-ledger-" + std::to_string(::getpid()) + ".json");
  std::filesystem::remove(ledger);
  std::string transaction;
  {
    SandboxStore store(&dialog_, "GooglePlay", Listings());
    // Each of the three runs sets the ledger before Initialize, with the same path; that file is
    // the only thing the stores share.
    store.SetLedgerFile(ledger);
    Initialize(store);
    store.InitiatePurchase("coin5000");
    store.SetListener(nullptr);
    dialog_.Answer(true);  // bought, never processed: then the process ends
  }
  RecordingListener next;
  {
    SandboxStore store(&dialog_, "GooglePlay", Listings());
    store.SetLedgerFile(ledger);
    store.Initialize({Pack("coin5000", "app.5000coin")}, &next);
    // Two updates but exactly one expected entry: a purchase offered again on the second Update
    // would fail the check below.
    store.Update();
    store.Update();
    ASSERT_EQ(next.purchased, std::vector<std::string>{"coin5000"});
    transaction = next.transactions[0];
  }
  // Processed (Complete) in the second run: a third run is offered nothing.
  RecordingListener third;
  SandboxStore store(&dialog_, "GooglePlay", Listings());
  store.SetLedgerFile(ledger);
  store.Initialize({Pack("coin5000", "app.5000coin")}, &third);
  store.Update();
  EXPECT_TRUE(third.purchased.empty());
  EXPECT_FALSE(transaction.empty());
  std::filesystem::remove(ledger);
}

TEST(SandboxCatalogue, ShippedCatalogueListsTheThreeCoinPacks) {
  std::string store, error;
  std::vector<SandboxListing> listings;
  ASSERT_TRUE(LoadSandboxCatalogue(AssetPath("content/store/sandbox_catalogue.json"), store, listings, &error))
      << error;
  EXPECT_EQ(store, "GooglePlay");
  ASSERT_EQ(listings.size(), 3u);
  for (const auto& l : listings) {
    // Every pack needs a price in all four currencies, which makes 12 checks for three packs; the
    // store id names the pack that lacks one.
    for (const char* currency : {"USD", "JPY", "TWD", "CNY"}) EXPECT_TRUE(l.prices.count(currency)) << l.storeId;
  }
}

}  // namespace
