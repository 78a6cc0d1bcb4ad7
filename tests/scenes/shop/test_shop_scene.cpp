// The shop played headless: buying by tapping a card, the refusals, selling a placed
// piece, the trade side and the box extension card.
#include "shop_fixture.h"

#include "core/prefs_ex.h"
#include "scenes/shop/shop_cards.h"

namespace shoptest {
namespace {

using nimlet::PrefsEx;

TEST_F(ShopTest, BuyingTheRoundStoolAddsItToTheChairs) {
  Open(2000, 5);
  ASSERT_TRUE(Ui("ChangeCategory 2"));
  ASSERT_TRUE(Tap("chair_stool"));
  ASSERT_TRUE(Shows("exchangeBox"));
  EXPECT_EQ(TextOf(Shop().popUpValueText), "所持数 0/3");
  ASSERT_TRUE(Ui("ExchangeItem"));

  // The stool's price of 200 is taken from 2000. The dictionary, the achievement counter, the coin
  // label and the card are checked one by one, because a purchase has to update them all together.
  EXPECT_EQ(Coins(), 1800);
  EXPECT_EQ(*PrefsEx::GetDictionary(DataManager::DICT_MY_CHAIR)->Find("chair_stool"), 1);
  EXPECT_EQ(DataManager::InstanceIfAny()->getAchievement[3], 1);
  EXPECT_FALSE(Shows("exchangeBox"));
  EXPECT_EQ(TextOf(Shop().coinText), "1800");
  auto* card = Find("chair_stool")->GetComponent<nimlet::ShopItemInfo>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(TextOf(card->valueText), "1/3");
}

TEST_F(ShopTest, LockedAndSoldOutGoodsAreNotOffered) {
  PrefsStore::SetString(DataManager::DICT_MY_CHAIR, "|chair_cardboard:3");
  Open(2000, 0);
  ASSERT_TRUE(Ui("ChangeCategory 2", 2));
  EXPECT_EQ(Find("chair_cardboard"), nullptr);  // at its stock of 3
  EXPECT_EQ(Find("chair_stool"), nullptr);      // level 1 at level 0
  // With one chair at its stock limit and another above the player's level, the shop still marks
  // the list with over1, and the tap below fails because no stool card exists.
  EXPECT_TRUE(Shows("over1"));
  EXPECT_FALSE(Tap("chair_stool"));
  EXPECT_EQ(Coins(), 2000);
}

TEST_F(ShopTest, AFullCategoryOrTooFewCoinsChangeNothing) {
  // Twenty copies of a single chair fill the category, so the limit counts pieces and not kinds.
  // The stool is still listed and can be tapped, but its box never opens.
  PrefsStore::SetString(DataManager::DICT_MY_CHAIR, "|chair_zabuton:20");
  Open(2000, 5);
  ASSERT_TRUE(Ui("ChangeCategory 2"));
  EXPECT_TRUE(Shop().isMaxCategoryHasValue);
  ASSERT_TRUE(Tap("chair_stool"));
  EXPECT_FALSE(Shows("exchangeBox"));  // only the counter shakes
  EXPECT_EQ(PrefsStore::GetString(DataManager::DICT_MY_CHAIR), "|chair_zabuton:20");

  ASSERT_TRUE(Ui("ChangeCategory 1"));
  // The shop is already open, so the balance is lowered both in the prefs and in the live
  // DataManager. Changing only one would leave the two disagreeing. 100 is below the table's price
  // of 300.
  SetInt(DataManager::MY_COIN, 100);
  DataManager::InstanceIfAny()->myCoin = 100;
  ASSERT_TRUE(Tap("table_chabudai"));
  ASSERT_TRUE(Shows("exchangeBox"));
  EXPECT_EQ(Shop().popUpPriceText.Get()->color, glm::vec4(1.0f, 0.36f, 0.36f, 1));
  // The command itself succeeds even though the purchase is refused. The refusal shows in the box
  // staying open, the coins staying at 100 and no table dictionary being written.
  ASSERT_TRUE(Ui("ExchangeItem"));
  EXPECT_TRUE(Shows("exchangeBox"));  // stays open
  EXPECT_EQ(Coins(), 100);
  EXPECT_FALSE(PrefsStore::HasKey(DataManager::DICT_MY_TABLE));
}

TEST_F(ShopTest, SellingAPlacedTablePaysAQuarterAndEmptiesItsSlot) {
  // A piece that can be sold from the room needs both records: the owned count in the dictionary
  // and its entry in the interior setting. Main is loaded first to prove that this entry really
  // builds the table.
  PrefsStore::SetString(DataManager::DICT_MY_TABLE, "|table_chabudai:1");
  PrefsStore::SetString(DataManager::ARRAY_INTERIOR_SETTING, "|table,table_chabudai,0,0.5,0.0,1.5|");
  SetInt(DataManager::MY_COIN, 2000);
  SetInt(DataManager::MY_LEVEL, 5);
  Load("Main");
  platform::GameObject* placed = Find("table_chabudai");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->tag(), "Interior");
  Load("Shop");
  ASSERT_TRUE(Ui("ChangeTradeSide"));
  ASSERT_TRUE(Tap("table_chabudai"));
  ASSERT_TRUE(Shows("saleBox"));
  EXPECT_EQ(TextOf(Shop().popUpPriceText_sale), "75");
  ASSERT_TRUE(Ui("SellItem"));

  EXPECT_EQ(Coins(), 2075);  // 300 / 4
  // Only the text between the bars goes and the bars stay, so the slot remains but is empty. The
  // last copy was sold, so the dictionary key is removed and not kept with a count of 0.
  EXPECT_EQ(PrefsStore::GetString(DataManager::ARRAY_INTERIOR_SETTING), "||");
  EXPECT_FALSE(PrefsStore::HasKey(DataManager::DICT_MY_TABLE));
  EXPECT_EQ(Find("table_chabudai"), nullptr);
  EXPECT_FALSE(Shows("saleBox"));
  Load("Main");
  EXPECT_EQ(Find("table_chabudai"), nullptr);  // the room is built without it
}

TEST_F(ShopTest, TheSellSideHasNoItemsTab) {
  Open(2000, 5);
  ASSERT_TRUE(Ui("ChangeCategory 7"));
  ASSERT_TRUE(Ui("ChangeTradeSide"));
  // Category 7 exists only on the buying side, so switching sides while it is open falls back to
  // panel 1. The same command switches back, and the tab returns.
  EXPECT_EQ(Shop().currentPanelNo, 1);
  EXPECT_FALSE(Shows("tab7"));
  EXPECT_FALSE(Ui("ChangeCategory 9"));
  ASSERT_TRUE(Ui("ChangeTradeSide"));
  EXPECT_TRUE(Shows("tab7"));
}

TEST_F(ShopTest, TheBoxExtensionCardShowsTheNextLevelUntilTheEighth) {
  PrefsStore::SetString(DataManager::ARRAY_ITEM_VALUE, "0,0,0,0,3,0,0,0,0,0");
  Open(20000, 5);
  ASSERT_TRUE(Ui("ChangeCategory 7"));
  auto* box = Find("box_extention")->GetComponent<nimlet::ShopItemInfo_Item>();
  ASSERT_NE(box, nullptr);
  // Entry 4 of the array holds 3, and the card offers LV5 for 3000, two above the stored number.
  // After the purchase the entry is 4 and the card offers LV6 for 5000.
  EXPECT_EQ(box->myPrice, 3000);
  EXPECT_NE(TextOf(box->nameText).find("LV5"), std::string::npos);
  ASSERT_TRUE(Tap("box_extention"));
  ASSERT_TRUE(Ui("ExchangeItem"));
  EXPECT_EQ(Coins(), 17000);
  EXPECT_EQ(box->myPrice, 5000);
  EXPECT_NE(TextOf(box->nameText).find("LV6"), std::string::npos);
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_ITEM_VALUE)[4], 4);
}

TEST_F(ShopTest, NoBoxExtensionAfterEight) {
  PrefsStore::SetString(DataManager::ARRAY_ITEM_VALUE, "0,0,0,0,8,0,0,0,0,0");
  Open(20000, 5);
  ASSERT_TRUE(Ui("ChangeCategory 7"));
  EXPECT_EQ(Find("box_extention"), nullptr);
  // The two drinks show that the tab was filled, so the missing box card is a refusal and not an
  // empty list.
  EXPECT_TRUE(Shows("energydrink"));
  EXPECT_TRUE(Shows("energydrinkEX"));
}

TEST_F(ShopTest, TheBackKeyClosesThePopUpsBeforeLeaving) {
  PrefsStore::SetString(DataManager::DICT_MY_CHAIR, "|chair_cardboard:1");
  Open(2000, 5);
  ASSERT_TRUE(Ui("ChangeCategory 2"));
  ASSERT_TRUE(Tap("chair_stool"));
  ASSERT_TRUE(Shows("exchangeBox"));
  PressKey("escape");
  Seconds(1);
  EXPECT_FALSE(Shows("exchangeBox"));
  EXPECT_EQ(ShellTest::Active(), "Shop");

  // The category stays at 2 across the switch, so the owned cardboard chair can be tapped at once.
  // Without the stored copy there would be no card to sell.
  ASSERT_TRUE(Ui("ChangeTradeSide"));
  ASSERT_TRUE(Tap("chair_cardboard"));
  ASSERT_TRUE(Shows("saleBox"));
  PressKey("escape");
  Seconds(1);
  EXPECT_FALSE(Shows("saleBox"));
  EXPECT_EQ(ShellTest::Active(), "Shop");
  PressKey("escape");
  Seconds(2);
  EXPECT_EQ(ShellTest::Active(), "Main");
}

}  // namespace
}  // namespace shoptest
