// The shop's rules: which rows are offered, the refusal order, capacity counting, prices,
// and what a purchase and a sale write to the store.
#include <gtest/gtest.h>

#include "core/data_manager.h"
#include "core/game_state_fixture.h"
#include "core/prefs_ex.h"
#include "core/shop_rules.h"
#include "platform/services/prefs_store.h"

namespace {

using namespace nimlet;
using platform::PrefsStore;

// Checks the shop's rules without opening the shop scene. The first tests call the functions of
// the shop namespace with plain values: what is offered, what is refused, prices and the
// arrangement text. The tests on the game state fixture then let purchases and sales run through a
// DataManager and compare its fields, the stored keys and the last event sent. Within those tests
// the steps build on one another, so coin totals and counts depend on the order of the calls.
// Row() makes the goods, using the path as the name in all four languages.
ShopParam Row(const std::string& path, int price, int stock, int level) {
  ShopParam p;
  p.path = path;
  p.nameJa = p.nameEn = p.nameTw = p.nameCn = path;
  p.price = price;
  p.stock = stock;
  p.level = level;
  return p;
}

TEST(ShopOffer, LevelStockPapersAndFigures) {
  // One row of the table below; `what` is printed on a failure to tell which case broke.
  struct Case {
    const char* what;
    int tab;
    ShopParam row;
    int level, owned, certificates;
    shop::Offer offer;
  };
  // Stock is the most a player may own, so 3 of 3 is SoldOut and 2 of 3 still a Card. The blue
  // figure needs 10 certificates and the gold one 37; one fewer hides it. A figure above the
  // player's level is Locked even with no certificates.
  const Case cases[] = {
      {"above the player's level", 1, Row("table_a", 300, 2, 6), 5, 0, 0, shop::Offer::Locked},
      {"at the player's level", 1, Row("table_a", 300, 2, 5), 5, 0, 0, shop::Offer::Card},
      {"stock 3, 3 owned", 1, Row("table_a", 300, 3, 0), 5, 3, 0, shop::Offer::SoldOut},
      {"stock 3, 2 owned", 1, Row("table_a", 300, 3, 0), 5, 2, 0, shop::Offer::Card},
      {"a paper owned once", 5, Row("wall_a", 500, 1, 0), 5, 1, 0, shop::Offer::SoldOut},
      {"the header row", 1, Row("", 0, 0, 0), 5, 0, 0, shop::Offer::Skip},
      {"blue figure, 9 certificates", 4, Row("other_doll_ranger_blue", 0, 1, 0), 5, 0, 9, shop::Offer::Hidden},
      {"blue figure, 10 certificates", 4, Row("other_doll_ranger_blue", 0, 1, 0), 5, 0, 10, shop::Offer::Card},
      {"gold figure, 36 certificates", 4, Row("other_doll_ranger_gold", 0, 1, 0), 5, 0, 36, shop::Offer::Hidden},
      {"gold figure, all 37", 4, Row("other_doll_ranger_gold", 0, 1, 0), 5, 0, 37, shop::Offer::Card},
      {"a locked figure shows its level", 4, Row("other_doll_ranger_red", 0, 1, 9), 5, 0, 0, shop::Offer::Locked},
      {"no goods tab", 7, Row("energydrink", 1000, 1, 0), 5, 0, 0, shop::Offer::Skip},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shop::DecideOffer(c.tab, c.row, c.level, c.owned, c.certificates), c.offer) << c.what;
}

TEST(ShopOffer, CertificatesAreAchievementsPresented) {
  // Element 0 is the placeholder; state 1 is earned but not yet presented.
  const std::vector<int32_t> states{2, 2, 1, 2, 0, 2};
  // The 2s at elements 1, 3 and 5 make three; counting the placeholder as well would give 4.
  EXPECT_EQ(shop::CertificateCount(states), 3);
}

TEST(ShopPurchase, RefusalOrderAndCapacity) {
  // A full category refuses before the coins are looked at.
  EXPECT_EQ(shop::CheckPurchase(1, 20, 0, 500), shop::Refusal::CategoryFull);
  // The arguments are tab, pieces owned, coins and price. At 19 of 20 there is room, so the coins
  // decide: 499 falls one short of 500, while exactly 500 is enough.
  EXPECT_EQ(shop::CheckPurchase(1, 19, 499, 500), shop::Refusal::NotEnoughCoins);
  EXPECT_EQ(shop::CheckPurchase(1, 19, 500, 500), shop::Refusal::None);
  EXPECT_EQ(shop::CheckPurchase(4, 39, 500, 500), shop::Refusal::None);  // other goods hold 40
  EXPECT_EQ(shop::CheckPurchase(4, 40, 500, 500), shop::Refusal::CategoryFull);
  EXPECT_EQ(shop::CheckPurchase(2, 0, 0, 0), shop::Refusal::None);  // a gift with no coins at all
  // A price of 0 has to skip the coin comparison, otherwise a balance of -40 would refuse a gift.
  EXPECT_EQ(shop::CheckPurchase(2, 0, -40, 0), shop::Refusal::None);
  // Items have no capacity, so even 1000 owned does not refuse.
  EXPECT_EQ(shop::CheckPurchase(shop::kItemsTab, 1000, 3000, 3000), shop::Refusal::None);

  // Capacity counts pieces, not kinds; a damaged negative count counts as none.
  PrefsDictionary owned;
  owned["table_a"] = 12;
  owned["table_b"] = 8;
  owned["table_c"] = -4;
  // 12 + 8 = 20; adding the -4 would give 16 and open four places that do not exist.
  EXPECT_EQ(shop::OwnedTotal(owned), 20);
}

// The texts follow the language kept in the prefs, hence the game state fixture.
class ShopTexts : public gamestate_test::GameStateTest {};

TEST_F(ShopTexts, CounterAndCards) {
  PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "EN");
  EXPECT_EQ(shop::CounterText(1, false, 20), "You can't hold any more [Tables].");
  // The flag chooses the wording: false is buying and shows the places left, 20 - 18 = 2 here and
  // 40 - 20 = 20 for tab 4; true is selling and shows the number owned.
  EXPECT_EQ(shop::CounterText(1, false, 18), "You can buy 2 more [Tables].");
  EXPECT_EQ(shop::CounterText(4, false, 20), "You can buy 20 more [Others].");
  EXPECT_EQ(shop::CounterText(1, true, 0), "It seems you have no [Tables] yet.");
  EXPECT_EQ(shop::CounterText(6, true, 3), "You have 3 [Floors] in all.");
  EXPECT_EQ(shop::PriceText(0), "Gift");
  EXPECT_EQ(shop::LockedText(12), "Opens at\nLV.12");
  EXPECT_EQ(shop::PurchaseCompleteText(28000), "28000 coins have been added!\nThank you very much!");
  // The language is read again at each call, so the change shows in the next text without a
  // reload.
  PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "JP");
  EXPECT_EQ(shop::CounterText(2, false, 5), "【いす】はあと 15コ 買えるのじゃ");
  EXPECT_EQ(shop::PriceText(0), "プレゼント");
}

TEST(ShopPrices, BoxExtensionAndSales) {
  const int expected[] = {100, 500, 1000, 3000, 5000, 8000, 10000, 15000};
  // The index is the number of extensions already bought, so the first costs 100 and the eighth
  // 15000. With eight bought there is no price at all, which is an empty optional and not 0, the
  // price of a gift.
  for (int bought = 0; bought < 8; ++bought) EXPECT_EQ(shop::BoxExtensionPrice(bought), expected[bought]);
  EXPECT_FALSE(shop::BoxExtensionPrice(8));
  EXPECT_FALSE(shop::ItemPrice(shop::kSlotBoxExtension, 9));
  // Unlike the extension, a drink costs the same however many are owned.
  EXPECT_EQ(shop::ItemPrice(shop::kSlotEnergyDrink, 40), 1000);
  EXPECT_EQ(shop::ItemPrice(shop::kSlotSuperEnergyDrink, 0), 3000);
  // Growths already visible in the room's stored scale do not count as waiting ones.
  EXPECT_EQ(shop::BoxExtensionsShown(3, 0.9f), 1);
  // At 0.7 none of the three growths is visible yet, so all three count; at 0.9 two already are,
  // which leaves one.
  EXPECT_EQ(shop::BoxExtensionsShown(3, 0.7f), 3);
  EXPECT_EQ(shop::SellPrice(1000), 250);
  // A sale pays a quarter, rounded down: 30 / 4 = 7.5 gives 7.
  EXPECT_EQ(shop::SellPrice(30), 7);
  EXPECT_EQ(shop::SellPrice(0), 0);
  EXPECT_EQ(shop::CoinsOfProduct("coin28000"), 28000);
  // The product id must match to the letter; another case or a trailing space yields 0 coins.
  EXPECT_EQ(shop::CoinsOfProduct("Coin5000"), 0);
  EXPECT_EQ(shop::CoinsOfProduct("coin5000 "), 0);
}

TEST(ShopArrangement, FirstPlacementOnlyAndOtherSlotsUntouched) {
  const std::string text = "chair,chair_a,90,1.0,0.0,-2.0||table,table_a,0,0.5,0.0,1.5|table,table_a,180,-1.0,0.0,0.0|";
  // Slots are parted by "|" and known by their position, so the removed piece leaves an empty slot
  // and its separator stays: "||" turns into "|||". The second table_a keeps its place.
  EXPECT_EQ(shop::WithoutFirstPlacement(text, "table_a"),
            "chair,chair_a,90,1.0,0.0,-2.0|||table,table_a,180,-1.0,0.0,0.0|");
  // No match gives an empty optional, which differs from an arrangement whose text is empty.
  EXPECT_FALSE(shop::WithoutFirstPlacement(text, "table_b"));
  EXPECT_FALSE(shop::WithoutFirstPlacement("", "table_a"));
  // A damaged slot is passed over and kept as it was.
  EXPECT_EQ(shop::WithoutFirstPlacement("garbage|table,table_a,0,0,0,0", "table_a"), "garbage|");
}

class ShopWrites : public gamestate_test::GameStateTest {
 protected:
  // Call this after the prefs a test needs are written, so that the new manager starts from them.
  // Adding 2000 - myCoin brings the balance to 2000 whatever it was before.
  DataManager& Data() {
    DataManager& d = CreateDataManager();
    d.AddCoin(2000 - d.myCoin);
    return d;
  }
};

TEST_F(ShopWrites, BuyingAGoodWritesEveryKey) {
  DataManager& data = Data();
  const ShopParam stool = Row("chair_stool", 200, 2, 1);
  std::optional<shop::BuyResult> first = shop::BuyGood(data, 2, stool);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->newCount, 1);
  EXPECT_FALSE(first->removeCard);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_COIN), 1800);
  EXPECT_EQ(PrefsEx::GetDictionary(DataManager::DICT_MY_CHAIR)->Find("chair_stool") != nullptr, true);
  // Achievement state 1 means earned but not yet presented.
  EXPECT_EQ(data.getAchievement[3], 1);
  // The label joins path, the count after the purchase and the price; the action ends in the tab
  // number.
  EXPECT_EQ(events.back(), (gamestate_test::SentEvent{"Shop", "chair_stool/1tn/200", "PurchaseItem2", 1}));

  std::optional<shop::BuyResult> second = shop::BuyGood(data, 2, stool);
  EXPECT_EQ(second->newCount, 2);
  EXPECT_TRUE(second->removeCard);  // at its stock
  EXPECT_EQ(*PrefsEx::GetDictionary(DataManager::DICT_MY_CHAIR)->Find("chair_stool"), 2);
  EXPECT_EQ(data.myCoin, 1600);

  // A paper is owned once: its card goes at the first purchase.
  EXPECT_TRUE(shop::BuyGood(data, 5, Row("wall_a", 500, 1, 0))->removeCard);
  // Tab 7 holds no goods, so nothing is bought or charged: 1600 - 500 for the paper leaves 1100.
  EXPECT_FALSE(shop::BuyGood(data, 7, stool));
  EXPECT_EQ(data.myCoin, 1100);
}

TEST_F(ShopWrites, BoxExtensionCardGoesAfterTheEighth) {
  DataManager& data = Data();
  // Starts from six, so the two purchases are the seventh, which keeps the card, and the eighth,
  // which removes it.
  data.itemValue[shop::kSlotBoxExtension] = 6;
  EXPECT_FALSE(shop::BuyItem(data, shop::kSlotBoxExtension, 10000)->removeCard);
  EXPECT_TRUE(shop::BuyItem(data, shop::kSlotBoxExtension, 15000)->removeCard);
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_ITEM_VALUE)[shop::kSlotBoxExtension], 8);
  // BuyItem charges the price it is given without looking at the balance, here down to -23000;
  // whether the player can pay is for CheckPurchase to answer beforehand.
  EXPECT_EQ(data.myCoin, 2000 - 25000);
  EXPECT_EQ(events.back().label, "box_extention/8tn/15000");
  EXPECT_EQ(events.back().action, "PurchaseItem7");
}

TEST_F(ShopWrites, SellingAPlacedPieceLeavesTheRoom) {
  PrefsStore::SetString(DataManager::DICT_MY_TABLE, "|table_a:3|table_b:1");
  PrefsStore::SetString(DataManager::ARRAY_INTERIOR_SETTING,
                        "|table,table_a,0,0.5,0.0,1.5|table,table_a,90,1.0,0.0,0.0|table,table_b,0,0.0,0.0,0.0");
  DataManager& data = Data();

  // Three are owned and two stand in the room, yet the sale still takes the first placed one: two
  // owned and one placed remain. The price is 1000 / 4 = 250, so 2000 becomes 2250.
  std::optional<shop::SellResult> sold = shop::SellGood(data, 1, "table_a", shop::SellPrice(1000));
  ASSERT_TRUE(sold);
  EXPECT_EQ(sold->newCount, 2);
  EXPECT_FALSE(sold->removeCard);
  EXPECT_EQ(data.myCoin, 2250);
  EXPECT_EQ(PrefsStore::GetString(DataManager::ARRAY_INTERIOR_SETTING),
            "||table,table_a,90,1.0,0.0,0.0|table,table_b,0,0.0,0.0,0.0");
  EXPECT_EQ(events.back(), (gamestate_test::SentEvent{"Shop", "table_a", "SellItem1", 1}));

  // The last piece: the card goes, and so does the entry.
  EXPECT_TRUE(shop::SellGood(data, 1, "table_b", 7)->removeCard);
  EXPECT_FALSE(PrefsEx::GetDictionary(DataManager::DICT_MY_TABLE)->ContainsKey("table_b"));
  // Not owned: nothing changes.
  EXPECT_FALSE(shop::SellGood(data, 1, "table_b", 7));
  // The items tab has nothing to sell, so the coins stay at 2250 + 7 = 2257.
  EXPECT_FALSE(shop::SellGood(data, shop::kItemsTab, "energydrink", 250));
  EXPECT_EQ(data.myCoin, 2257);
}

TEST_F(ShopWrites, SellingTheLastGoodOfATabClearsItsKey) {
  // An empty dictionary cannot be written; the old text would bring the piece back.
  PrefsStore::SetString(DataManager::DICT_MY_BED, "|bed_a:1");
  DataManager& data = Data();
  ASSERT_TRUE(shop::SellGood(data, 3, "bed_a", 100));
  // The key must be gone, not just the entry in memory, or the next load would read "bed_a:1"
  // again.
  EXPECT_FALSE(PrefsStore::HasKey(DataManager::DICT_MY_BED));
  EXPECT_TRUE(data.DictMyBed.empty());
}

TEST_F(ShopWrites, SellingThePaperInUseClearsIt) {
  PrefsStore::SetString(DataManager::DICT_MY_WALL, "|wall_a:1|wall_b:1");
  PrefsStore::SetString(DataManager::WALL_TEXTURE, "wall_a");
  PrefsStore::SetString(DataManager::FLOOR_TEXTURE, "wall_b");  // another key is left alone
  DataManager& data = Data();
  // Sells the wall that is not in use first: the wall setting names wall_a and stays. The floor
  // setting holds the same text as the sold wall but belongs to another tab, so it is not
  // compared.
  ASSERT_TRUE(shop::SellGood(data, 5, "wall_b", 125));
  EXPECT_EQ(PrefsStore::GetString(DataManager::WALL_TEXTURE), "wall_a");
  ASSERT_TRUE(shop::SellGood(data, 5, "wall_a", 125));
  EXPECT_FALSE(PrefsStore::HasKey(DataManager::WALL_TEXTURE));
  EXPECT_EQ(PrefsStore::GetString(DataManager::FLOOR_TEXTURE), "wall_b");
}

}  // namespace
