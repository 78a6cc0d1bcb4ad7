// Coin packs through the sandbox store: a completed purchase grants its pack once, a
// cancelled or failed one grants nothing, a repeated report grants nothing more, and a
// purchase left unprocessed (the shop closed, the game killed) is granted once when the
// shop next opens.
#include "shop_fixture.h"

#include <fstream>

#include "core/prefs_ex.h"
#include "platform/core/paths.h"

namespace shoptest {
namespace {

using nimlet::InAppPurcahse;
using nimlet::PrefsEx;

class CoinPackTest : public ShopTest {
 protected:
  void OpenWithPacks(int coins = 1000) {
    Open(coins, 5);
    ASSERT_TRUE(platform::Store().IsInitialized());
    ASSERT_TRUE(Ui("OpenPurchasePanel 1"));
  }
  static InAppPurcahse& Iap() { return *InAppPurcahse::InstanceIfAny(); }
  static std::string Ledger() {
    std::ifstream in(platform::DataDir() / "sandbox_store.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(CoinPackTest, AnsweredYesGrantsThePackOnce) {
  OpenWithPacks();
  EXPECT_EQ(TextOf(Shop().purchaseValueText[1]), "¥360");
  ASSERT_TRUE(Ui("PurchaseCoin5000"));
  EXPECT_TRUE(Shop().isLoading);
  EXPECT_TRUE(Ui("OpenPurchasePanel 0"));
  EXPECT_TRUE(Shows("purchasePanel"));  // not while a purchase is under way
  ASSERT_TRUE(Command("answer", {"yes"}));
  Seconds(0.5);

  EXPECT_EQ(Coins(), 6000);
  EXPECT_TRUE(PrefsEx::GetBool(DataManager::IS_PURCHASED_USER));
  EXPECT_FALSE(Shop().isLoading);
  EXPECT_TRUE(Shows("purchaseComfirmPopupBG"));
  EXPECT_EQ(TextOf(Shop().purchaseCompleteText), "もふコインが 5000枚\n追加されたぞい！\nどうもありがとうございますのじゃ！");
  EXPECT_EQ(TextOf(Shop().coinText), "6000");
  EXPECT_FALSE(Command("answer", {"yes"}));  // one dialog, one purchase
  Seconds(0.5);
  EXPECT_EQ(Coins(), 6000);
  EXPECT_EQ(Ledger().find("coin5000"), std::string::npos);  // processed: the store forgot it
}

TEST_F(CoinPackTest, TheEnglishThankYou) {
  PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "EN");
  OpenWithPacks(0);
  ASSERT_TRUE(Ui("PurchaseCoin28000"));
  ASSERT_TRUE(Command("answer", {"yes"}));
  Seconds(0.5);
  EXPECT_EQ(Coins(), 28000);
  EXPECT_EQ(TextOf(Shop().purchaseCompleteText), "28000 coins have been added!\nThank you very much!");
}

TEST_F(CoinPackTest, CancelledAndFailedPurchasesGrantNothing) {
  OpenWithPacks();
  ASSERT_TRUE(Ui("PurchaseCoin60000"));
  ASSERT_TRUE(Command("answer", {"no"}));
  Seconds(0.5);
  EXPECT_EQ(Coins(), 1000);
  EXPECT_FALSE(Shop().isLoading);
  EXPECT_EQ(TextOf(Shop().purchaseLoadingText), "購入をキャンセルしました");

  platform::Product product;
  product.id = "coin5000";
  product.storeSpecificId = "org.nimlet.game.5000coin";
  Iap().OnPurchaseFailed(product, platform::PurchaseFailureReason::PaymentDeclined);
  EXPECT_EQ(CountLogs("購入失敗: Product: 'org.nimlet.game.5000coin', PurchaseFailureReason: PaymentDeclined"), 1);
  EXPECT_EQ(Coins(), 1000);
  // An unknown product reported as bought grants nothing either.
  product.id = "coin99999";
  EXPECT_EQ(Iap().ProcessPurchase(product, "t-unknown"), platform::PurchaseProcessingResult::Complete);
  EXPECT_EQ(Coins(), 1000);
  EXPECT_TRUE(Ui("OpenPurchasePanel 0"));
  EXPECT_FALSE(Shows("purchasePanel"));
}

TEST_F(CoinPackTest, ARepeatedReportOfOneTransactionGrantsOnce) {
  OpenWithPacks();
  platform::Product product;
  product.id = "coin5000";
  EXPECT_EQ(Iap().ProcessPurchase(product, "t-1"), platform::PurchaseProcessingResult::Complete);
  EXPECT_EQ(Iap().ProcessPurchase(product, "t-1"), platform::PurchaseProcessingResult::Complete);
  EXPECT_EQ(Coins(), 6000);
  EXPECT_EQ(Iap().ProcessPurchase(product, "t-2"), platform::PurchaseProcessingResult::Complete);
  EXPECT_EQ(Coins(), 11000);
}

TEST_F(CoinPackTest, APurchaseLeftUnprocessedIsGrantedOnceWhenTheShopOpensAgain) {
  OpenWithPacks();
  ASSERT_TRUE(Ui("PurchaseCoin5000"));
  Load("Farm");  // the shop closes with the dialog still open
  ASSERT_TRUE(Command("answer", {"yes"}));
  Seconds(0.5);
  EXPECT_EQ(Coins(), 1000);
  EXPECT_NE(Ledger().find("coin5000"), std::string::npos);

  platform::SetStoreService(nullptr);  // the game is killed: the store's memory is gone
  Load("Shop");
  EXPECT_EQ(Coins(), 6000);
  EXPECT_EQ(Ledger().find("coin5000"), std::string::npos);

  platform::SetStoreService(nullptr);
  Load("Farm");
  Load("Shop");
  EXPECT_EQ(Coins(), 6000);
}

TEST_F(CoinPackTest, AKillAfterTheGrantDoesNotGrantAgain) {
  // The coins and their transaction were saved, but the store never heard "processed".
  PrefsEx::SetStringArray(InAppPurcahse::kGrantedKey, std::vector<std::string>{"sandbox-9"});
  std::ofstream(platform::DataDir() / "sandbox_store.json")
      << R"({"unfinished": [{"productId": "coin5000", "transactionId": "sandbox-9"}]})";
  Open(6000, 5);
  EXPECT_EQ(Coins(), 6000);
  EXPECT_EQ(Ledger().find("sandbox-9"), std::string::npos);
}

TEST_F(CoinPackTest, ADamagedLedgerIsReportedAndIgnored) {
  std::ofstream(platform::DataDir() / "sandbox_store.json") << "{ not json";
  Open(1000, 5);
  EXPECT_TRUE(platform::Store().IsInitialized());
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(CountLogs("is damaged"), 1);
}

}  // namespace
}  // namespace shoptest
