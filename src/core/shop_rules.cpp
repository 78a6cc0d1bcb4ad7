// The shop's rules: tabs, offers, refusals, prices, texts and the writes of a trade.
#include "core/shop_rules.h"

#include <algorithm>
#include <array>

#include "core/analytics_hook.h"
#include "core/data_manager.h"
#include "core/text_table.h"
#include "platform/core/log.h"
#include "platform/services/prefs_store.h"

namespace nimlet::shop {

using platform::PrefsStore;

namespace {

// TabOf indexes this table with no - 1, so the rows must stay in the order 1 to 6 without a gap.
// Each dictionary key must also belong to the dictionary OwnedOf returns for that number, or
// SaveOwned would store one tab's goods under another tab's key.
const std::array<ShopTab, 6> kTabs{{
    {1, "table", DataManager::DICT_MY_TABLE, 20, TextId("SHOP_TAB_TABLE")},
    {2, "chair", DataManager::DICT_MY_CHAIR, 20, TextId("SHOP_TAB_CHAIR")},
    {3, "bed", DataManager::DICT_MY_BED, 20, TextId("SHOP_TAB_BED")},
    {4, "other", DataManager::DICT_MY_OTHER, 40, TextId("SHOP_TAB_OTHER")},
    {5, "wall", DataManager::DICT_MY_WALL, 20, TextId("SHOP_TAB_WALL")},
    {6, "floor", DataManager::DICT_MY_FLOOR, 20, TextId("SHOP_TAB_FLOOR")},
}};

struct Figure {
  const char* asset;
  int certificates;
};
// A good not listed here needs no certificates, and the names are compared exactly, so a renamed
// asset would lose its condition and be offered to everyone who has the level.
constexpr std::array<Figure, 8> kFigures{{
    {"other_doll_ranger_red", 5},
    {"other_doll_ranger_blue", 10},
    {"other_doll_ranger_yellow", 15},
    {"other_doll_ranger_green", 20},
    {"other_doll_ranger_pink", 25},
    {"other_doll_ranger_black", 30},
    {"other_doll_ranger_silver", 35},
    {"other_doll_ranger_gold", 37},
}};

// Indexed by the number already bought: the first extension costs 100, the eighth 15000. Raising
// kBoxExtensionMax without adding a price would fill the new place with 0, which CheckPurchase
// lets through as a gift.
constexpr std::array<int, kBoxExtensionMax> kBoxPrices{100, 500, 1000, 3000, 5000, 8000, 10000, 15000};

constexpr std::array<ItemGood, 3> kItems{{
    {"box_extention", kSlotBoxExtension},
    {"energydrink", kSlotEnergyDrink},
    {"energydrinkEX", kSlotSuperEnergyDrink},
}};

constexpr std::array<CoinPack, 3> kPacks{{
    {"coin5000", 5000, ".5000coin"},
    {"coin28000", 28000, ".28000coin"},
    {"coin60000", 60000, ".60000coin"},
}};

// The items tab has no row in kTabs, so its label is empty rather than an error.
std::string Label(int tab) {
  const ShopTab* t = TabOf(tab);
  return t ? GameText(t->label) : std::string();
}

void SaveOwned(const ShopTab& tab, const PrefsDictionary& owned) {
  // An empty dictionary cannot be written (the codec keeps the old text), and the old
  // text would bring the last piece sold back at the next start: no key is no goods.
  if (owned.empty())
    PrefsStore::DeleteKey(tab.dictKey);
  else
    PrefsEx::SetDictionary(tab.dictKey, owned);
}

}  // namespace

const ShopTab* TabOf(int no) {
  if (no < 1 || no > static_cast<int>(kTabs.size())) return nullptr;
  return &kTabs[no - 1];
}

// The pointer leads into the live data, so a change through it is seen at once in memory but
// reaches the store only through SaveOwned.
PrefsDictionary* OwnedOf(DataManager& data, int tab) {
  switch (tab) {
    case 1: return &data.DictMyTable;
    case 2: return &data.DictMyChair;
    case 3: return &data.DictMyBed;
    case 4: return &data.DictMyOther;
    case 5: return &data.DictMyWall;
    case 6: return &data.DictMyFloor;
    default: return nullptr;
  }
}

int OwnedTotal(const PrefsDictionary& owned) {
  int total = 0;
  for (const auto& [asset, count] : owned) total += std::max(count, 0);
  return total;
}

int OwnedCount(const PrefsDictionary& owned, std::string_view asset) {
  const int32_t* count = owned.Find(asset);
  return count ? std::max(*count, 0) : 0;
}

// The count starts at element 1 to pass over the placeholder; an empty span gives 0. States {2, 2,
// 1, 3} give 2.
int CertificateCount(std::span<const int32_t> achievementStates) {
  int n = 0;
  for (size_t i = 1; i < achievementStates.size(); ++i) n += achievementStates[i] >= 2;
  return n;
}

int FigureCertificatesNeeded(std::string_view asset) {
  for (const Figure& f : kFigures)
    if (asset == f.asset) return f.certificates;
  return 0;
}

// The order of the tests decides what the player sees when several apply: a good above the
// player's level is Locked even if its certificates are lacking too, and an owned figure at its
// stock is SoldOut rather than Hidden.
Offer DecideOffer(int tab, const ShopParam& row, int playerLevel, int owned, int certificates) {
  if (!TabOf(tab)) return Offer::Skip;
  // The level comes first: a locked card shows even for a good without a name.
  if (playerLevel < row.level) return Offer::Locked;
  if (row.path.empty()) return Offer::Skip;
  // A paper is sold out after one piece whatever its stock says. For furniture with stock 3, two
  // owned pieces still leave a card and the third ends it.
  if (IsPaperTab(tab) ? owned > 0 : owned >= row.stock) return Offer::SoldOut;
  if (certificates < FigureCertificatesNeeded(row.path)) return Offer::Hidden;
  return Offer::Card;
}

// A negative count from the save is read as 0, which keeps the index inside the table. So -1 and 0
// both cost 100, 7 costs 15000, and 8 gives nothing.
std::optional<int> BoxExtensionPrice(int bought) {
  if (bought < 0) bought = 0;
  if (bought >= kBoxExtensionMax) return std::nullopt;
  return kBoxPrices[bought];
}

std::optional<int> ItemPrice(int slot, int count) {
  switch (slot) {
    case kSlotSuperEnergyDrink: return 3000;
    case kSlotEnergyDrink: return 1000;
    case kSlotBoxExtension: return BoxExtensionPrice(count);
    default: return std::nullopt;
  }
}

std::span<const ItemGood> ItemGoods() { return kItems; }

std::string ItemCardText(int slot, int boxExtensions) {
  switch (slot) {
    case kSlotBoxExtension: {
      // The level shown is the one the next purchase reaches: with 0 extensions bought the card
      // says 2, with 3 it says 5.
      return GameText("SHOP_CARD_BOX_EXPAND", {{"level", boxExtensions + 2}});
    }
    case kSlotEnergyDrink:
      return GameText("SHOP_CARD_DRINK");
    case kSlotSuperEnergyDrink:
      return GameText("SHOP_CARD_DRINK_EX");
    default: return {};
  }
}

std::string BoxExtensionName(int boxExtensions) {
  return GameText("SHOP_BOX_EXPAND_NAME", {{"level", boxExtensions + 2}});
}

// The cast cuts toward zero, so the slack has to push away from zero on either side of 0.7. With 3
// bought and a scale of 0.9, two growths are already shown and the result is 1.
int BoxExtensionsShown(int bought, float roomScale) {
  // A hair of slack: 0.9 stored as a float reads 1.9999 steps above 0.7.
  return bought - static_cast<int>((roomScale - 0.7f) / 0.1f + (roomScale >= 0.7f ? 1e-4f : -1e-4f));
}

// Only goods tabs have a capacity; for the items tab TabOf gives nullptr and the coins alone
// decide. At capacity 20 with 20 owned, the answer is CategoryFull even for a gift or a player
// short of coins.
Refusal CheckPurchase(int tab, int ownedTotal, int coins, int price) {
  if (const ShopTab* t = TabOf(tab); t && t->capacity - ownedTotal <= 0) return Refusal::CategoryFull;
  // A gift is taken with any total, even one below zero.
  if (price > 0 && coins < price) return Refusal::NotEnoughCoins;
  return Refusal::None;
}

std::string PriceText(int price) {
  return price == 0 ? GameText("SHOP_PRICE_GIFT") : std::to_string(price);
}

std::string LockedText(int level) {
  return GameText("SHOP_LOCKED", {{"level", level}});
}

// The total means pieces owned on both sides, but the buy side shows the room left: capacity 40
// with 38 owned gives 2. A total above the capacity reads as full, not as a negative number.
std::string CounterText(int tab, bool sellSide, int total) {
  const std::string label = Label(tab);
  if (sellSide) {
    if (total > 0) return GameText("SHOP_SELL_OWNED", {{"category", label}, {"count", total}});
    return GameText("SHOP_SELL_NONE", {{"category", label}});
  }
  const ShopTab* t = TabOf(tab);
  const int left = t ? t->capacity - total : 0;
  if (left <= 0) return GameText("SHOP_BUY_FULL", {{"category", label}});
  return GameText("SHOP_BUY_LEFT", {{"category", label}, {"count", left}});
}

std::string OwnedLine(int owned, int stock) {
  return GameText("SHOP_OWNED_OF", {{"count", owned}, {"stock", stock}});
}

std::string TradeButtonText(bool sellSide) {
  return GameText(sellSide ? "SHOP_BUY" : "SHOP_SELL");
}

// Neither level, stock, capacity nor coins are tested here. The caller must have passed
// DecideOffer and CheckPurchase first, since the piece is added and the price taken without
// another question.
std::optional<BuyResult> BuyGood(DataManager& data, int tab, const ShopParam& row) {
  const ShopTab* t = TabOf(tab);
  PrefsDictionary* owned = OwnedOf(data, tab);
  if (!t || !owned || row.path.empty()) {
    platform::LogError("shop: tab " + std::to_string(tab) + " sells no good " + row.path);
    return std::nullopt;
  }
  int32_t& count = (*owned)[row.path];
  // A negative stored count is lifted to 0 before adding, so -2 becomes 1 and the player really
  // gets the piece paid for.
  count = std::max(count, 0) + 1;
  // The same limits as in DecideOffer, applied to the new count, so the card goes exactly when the
  // next look at the row would say SoldOut for this good.
  BuyResult result{count, IsPaperTab(tab) || count >= row.stock};
  SaveOwned(*t, *owned);
  data.GetAchievement(3);
  data.AddCoin(-row.price);
  SendAnalyticsEvent("Shop", row.path + "/" + std::to_string(result.newCount) + "tn/" + std::to_string(row.price),
                     "PurchaseItem" + std::to_string(tab), 1);
  return result;
}

// The price is charged as given. It should come from ItemPrice with the count before this
// purchase, because the count rises here and the box extension's next price differs.
std::optional<BuyResult> BuyItem(DataManager& data, int slot, int price) {
  const ItemGood* good = nullptr;
  for (const ItemGood& g : kItems)
    if (g.slot == slot) good = &g;
  // Finding the slot in kItems already rules out negative and unknown numbers; the size test
  // covers a stored array too short to hold the slot.
  if (!good || slot >= static_cast<int>(data.itemValue.size())) {
    platform::LogError("shop: no item in slot " + std::to_string(slot));
    return std::nullopt;
  }
  int32_t& count = data.itemValue[slot];
  count = std::max(count, 0) + 1;
  PrefsEx::SetIntArray(DataManager::ARRAY_ITEM_VALUE, data.itemValue);
  data.GetAchievement(3);
  data.AddCoin(-price);
  SendAnalyticsEvent("Shop", std::string(good->assetName) + "/" + std::to_string(count) + "tn/" + std::to_string(price),
                     "PurchaseItem" + std::to_string(kItemsTab), 1);
  // Drinks have no limit, so their cards stay however many are bought.
  return BuyResult{count, slot == kSlotBoxExtension && count >= kBoxExtensionMax};
}

// Slots are separated by '|' and their fields by ',', with the asset in the second field. Selling
// "lamp" from "0,desk|1,lamp|2,lamp" gives "0,desk||2,lamp": the separators stay, so later slots
// keep their positions. The pieces are views into arrangement, which must stay alive during the
// call.
std::optional<std::string> WithoutFirstPlacement(std::string_view arrangement, std::string_view asset) {
  std::vector<std::string_view> slots = PrefsEx::Split(arrangement, '|');
  for (std::string_view& slot : slots) {
    if (slot.empty()) continue;
    std::vector<std::string_view> fields = PrefsEx::Split(slot, ',');
    if (fields.size() < 2 || fields[1] != asset) continue;
    slot = {};
    std::string text;
    for (size_t i = 0; i < slots.size(); ++i) {
      if (i) text += '|';
      text += slots[i];
    }
    return text;
  }
  return std::nullopt;
}

// The sale price is what gets paid, not the shop price: the caller applies SellPrice first, so a
// good priced 1000 comes in as 250.
std::optional<SellResult> SellGood(DataManager& data, int tab, const std::string& asset, int salePrice) {
  const ShopTab* t = TabOf(tab);
  PrefsDictionary* owned = OwnedOf(data, tab);
  if (!t || !owned) {
    platform::LogError("shop: items cannot be sold (tab " + std::to_string(tab) + ")");
    return std::nullopt;
  }
  int32_t* count = owned->Find(asset);
  if (!count || *count <= 0) {
    platform::LogError("shop: " + asset + " is not owned; nothing sold");
    return std::nullopt;
  }
  SellResult result;
  // The new count is taken before the entry may be removed, because count points into the
  // dictionary and must not be read after Remove.
  result.newCount = *count - 1;
  if (result.newCount <= 0)
    owned->Remove(asset);
  else
    *count = result.newCount;
  SaveOwned(*t, *owned);
  result.removeCard = IsPaperTab(tab) || result.newCount <= 0;
  result.coins = std::max(salePrice, 0);
  data.AddCoin(result.coins);
  SendAnalyticsEvent("Shop", asset, "SellItem" + std::to_string(tab), 1);

  // Each sale takes out at most one placement, so selling one of several placed pieces leaves the
  // others standing. When nothing is placed, the arrangement is not written.
  if (IsFurnitureTab(tab)) {
    const std::string text = PrefsStore::GetString(DataManager::ARRAY_INTERIOR_SETTING);
    if (std::optional<std::string> left = WithoutFirstPlacement(text, asset))
      PrefsStore::SetString(DataManager::ARRAY_INTERIOR_SETTING, *left);
  } else {
    // TabOf has already turned away every number outside 1 to 6, so here the tab is 5 or 6. The
    // stored paper is cleared only if it is the one just sold.
    const char* key = tab == 5 ? DataManager::WALL_TEXTURE : DataManager::FLOOR_TEXTURE;
    if (PrefsStore::HasKey(key) && PrefsStore::GetString(key) == asset) PrefsStore::DeleteKey(key);
  }
  return result;
}

std::span<const CoinPack> CoinPacks() { return kPacks; }

int CoinsOfProduct(std::string_view productId) {
  for (const CoinPack& p : kPacks)
    if (productId == p.productId) return p.coins;
  return 0;
}

std::string PurchaseCompleteText(int coins) {
  return GameText("SHOP_PURCHASE_DONE", {{"coins", coins}});
}

std::string PurchaseCanceledText() {
  return GameText("SHOP_PURCHASE_CANCELED");
}

std::string NoConnectionText() {
  return GameText("SHOP_NO_CONNECTION");
}

}  // namespace nimlet::shop
