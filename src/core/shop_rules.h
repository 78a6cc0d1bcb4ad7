// The shop's rules, apart from its scene: the seven tabs and their capacities, which row
// of a shop table is offered and how, the refusals of a purchase and their order, prices
// (the box extension's by level, the quarter paid back on a sale), the texts the shop
// builds, and what a purchase or a sale writes to the store.
//
// Contract:
// - Tabs are numbered 1 to 7: 1 tables, 2 chairs, 3 beds, 4 other goods, 5 wallpapers,
//   6 floor coverings, 7 items. Functions given a tab outside 1..6 where goods are meant
//   do nothing and say so (empty result, no write).
// - The write functions act on the live DataManager and store every key they change at
//   once. Texts follow the stored language (StringTranslationText). Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/localization.h"
#include "core/master_data.h"
#include "core/prefs_ex.h"

namespace nimlet {

class DataManager;

namespace shop {

inline constexpr int kFirstTab = 1;
inline constexpr int kItemsTab = 7;

// One goods tab.
struct ShopTab {
  int no;
  const char* category;  // shop table and arrangement category
  const char* dictKey;   // owned goods ("DICT_MY_TABLE" ...)
  int capacity;          // most pieces of the category owned in total
  const char* label;  // text id of the tab
};

// Tabs 1..6, else nullptr.
const ShopTab* TabOf(int no);
// Tabs 1..4 hold furniture (3D, several pieces); 5 and 6 papers (a picture, one piece).
inline bool IsFurnitureTab(int no) { return no >= 1 && no <= 4; }
inline bool IsPaperTab(int no) { return no == 5 || no == 6; }

// The owned-goods dictionary of a tab in data, or nullptr outside 1..6.
PrefsDictionary* OwnedOf(DataManager& data, int tab);
// Sum of all counts (negative counts from a damaged save count as 0).
int OwnedTotal(const PrefsDictionary& owned);
int OwnedCount(const PrefsDictionary& owned, std::string_view asset);

// Certificates held: achievements in state 2 or more (element 0 is the placeholder).
int CertificateCount(std::span<const int32_t> achievementStates);
// Certificates a figure good needs; 0 for a good that is no figure.
int FigureCertificatesNeeded(std::string_view asset);

// How a row of a goods tab is offered.
enum class Offer {
  Skip,     // no good in the row (empty asset name)
  Locked,   // above the player's level: the locked card with its level
  Card,     // offered
  SoldOut,  // owned up to its stock (a paper once)
  Hidden,   // a figure the player has not enough certificates for
};
Offer DecideOffer(int tab, const ShopParam& row, int playerLevel, int owned, int certificates);

// Items tab (slot numbers of "ARRAY_ITEM_VALUE").
inline constexpr int kSlotSuperEnergyDrink = 0;
inline constexpr int kSlotEnergyDrink = 1;
inline constexpr int kSlotBoxExtension = 4;
inline constexpr int kBoxExtensionMax = 8;  // extensions bought; then no longer offered
// What the box extension costs after `bought` extensions; nothing once 8 are bought.
std::optional<int> BoxExtensionPrice(int bought);
// Price of an item slot at its current count; nothing when it is not offered.
std::optional<int> ItemPrice(int slot, int count);
// Asset names of the three item cards in their order, and their slots.
struct ItemGood {
  const char* assetName;
  int slot;
};
std::span<const ItemGood> ItemGoods();
// The card text of an item (rich text); for the box extension the level it leads to.
std::string ItemCardText(int slot, int boxExtensions);
// "ボックス拡張 → LV" + (bought + 2), the pop-up's name after a box extension.
std::string BoxExtensionName(int boxExtensions);
// The pop-up's count line of the box extension: bought minus the room growths the
// stored scale already shows, (scale − 0.7) ÷ 0.1 truncated toward zero.
int BoxExtensionsShown(int bought, float roomScale);

// A purchase is refused, in this order: the category is full (goods tabs), then the
// coins do not reach the price. Level and stock refuse earlier, by not offering.
enum class Refusal { None, CategoryFull, NotEnoughCoins };
Refusal CheckPurchase(int tab, int ownedTotal, int coins, int price);

// What a sale pays: a quarter of the price, rounded down (never below 0).
inline int SellPrice(int price) { return price > 0 ? price / 4 : 0; }

// ---- texts ----
std::string PriceText(int price);  // the price, or the gift word for 0
std::string LockedText(int level);
// The category counter under the grid.
std::string CounterText(int tab, bool sellSide, int total);
std::string OwnedLine(int owned, int stock);        // "所持数 2/3"
std::string TradeButtonText(bool sellSide);         // what the button switches to

// ---- writes ----
struct BuyResult {
  int newCount = 0;         // owned after the purchase
  bool removeCard = false;  // the good is no longer offered
};
// One piece of row (of tab 1..6): owned count + 1, dictionary stored, achievement 3,
// coins − price, analytics. Nothing (and a log) outside 1..6.
std::optional<BuyResult> BuyGood(DataManager& data, int tab, const ShopParam& row);
// One item of slot at price; the box extension's card goes once 8 are bought.
std::optional<BuyResult> BuyItem(DataManager& data, int slot, int price);

struct SellResult {
  int newCount = 0;
  bool removeCard = false;
  int coins = 0;  // paid
};
// One piece of asset (tab 1..6) for salePrice: owned − 1 (the entry goes at 0, the key
// when nothing is left), coins, analytics, and one placement of it out of the saved
// arrangement (furniture) or the paper in use cleared. Nothing when none is owned.
std::optional<SellResult> SellGood(DataManager& data, int tab, const std::string& asset, int salePrice);

// The arrangement text with the first slot naming asset emptied; nothing when no slot
// names it. Every other slot keeps its text exactly.
std::optional<std::string> WithoutFirstPlacement(std::string_view arrangement, std::string_view asset);

// ---- coin packs ----
struct CoinPack {
  const char* productId;  // "coin5000"
  int coins;
  const char* storeSuffix;  // after the app's package id: ".5000coin"
};
inline constexpr const char* kPackageId = "org.nimlet.game";
std::span<const CoinPack> CoinPacks();
// Coins of a product id (exact match), 0 for any other.
int CoinsOfProduct(std::string_view productId);
std::string PurchaseCompleteText(int coins);
std::string PurchaseCanceledText();
std::string NoConnectionText();

}  // namespace shop
}  // namespace nimlet
