// The play room's drop items.
#include "core/drop_items.h"

#include <algorithm>
#include <numeric>

#include "core/data_manager.h"
#include "core/localization.h"
#include "core/master_data.h"
#include "core/prefs_ex.h"
#include "core/text_table.h"
#include "platform/core/log.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

// Works out what gathering a play-room drop gives and the texts shown for it. CollectDropItem
// first fills a CollectedDrop from the item name, then applies it: coins go through the
// DataManager, counted drops raise a number in the store, and a food-stock threshold grants an
// achievement. Food names come from the master table by row number, and a number outside it yields
// an empty name.
int VisitorDropsLeft(int collected) { return std::max(0, kVisitorDrops - collected); }

float FoodDropHeight(int foodNo) {
  switch (foodNo) {
    case 0: return 0.01f;
    case 2: return 0.07f;
    case 5: return 0.03f;
    case 7:
    case 10: return 0;
    case 9: return 0.06f;
    case 14: return 0.042f;
    default: return foodNo >= 0 && foodNo < 14 ? 0.04f : 0;
  }
}

namespace {

std::string FoodName(int id) {
  const MasterData& md = MasterData::Get();
  if (id < 0 || id >= static_cast<int>(md.foodData.size())) return {};
  return md.foodData.Row(id).Name(CurrentLanguage());
}

void CountDrop() {
  using platform::PrefsStore;
  // The count is read back from the store on each call, since DataManager holds no field for it.
  PrefsStore::SetInt(DataManager::GET_DROP_ITEM_VALUE, PrefsStore::GetInt(DataManager::GET_DROP_ITEM_VALUE) + 1);
}

}  // namespace

CollectedDrop CollectDropItem(DataManager& data, std::string_view itemName, int id) {
  CollectedDrop out;
  if (itemName == "coin") {
    out.coins = 1;
    out.label = GameText("DROP_COIN_ONE");
  } else if (itemName == "10coin") {
    out.coins = 10;
    out.counted = true;
    out.label = GameText("DROP_COINS_TEN");
  } else if (itemName == "food") {
    out.label = FoodName(id);
    out.counted = true;
    // The bound is the stock's own length; a number outside it still counts as a drop, but foodId
    // stays -1 and no threshold is checked.
    if (id >= 0 && id < static_cast<int>(data.foodValue.size())) {
      out.foodId = id;
      data.foodValue[id] += 1;
      PrefsEx::SetIntArray(DataManager::ARRAY_FOOD_VALUE, data.foodValue);
      const int sum = std::accumulate(data.foodValue.begin(), data.foodValue.end(), 0);
      platform::Log(std::to_string(sum) + "個のフードを持ってます");
      // One drop moves the sum by one, so equality catches each threshold: 19 to 20 grants 23,
      // while 21 gives 0.
      out.achievement = sum == 20 ? 23 : sum == 50 ? 24 : sum == 100 ? 25 : sum == 300 ? 26 : 0;
    } else {
      platform::Log("drop item food " + std::to_string(id) + " has no stock slot: nothing added");
    }
  }
  if (out.coins > 0) data.AddCoin(out.coins);
  if (out.counted) CountDrop();
  if (out.achievement) data.GetAchievement(out.achievement);
  return out;
}

std::string FavouriteFoodName(int likeFood, std::string_view lang) {
  if (likeFood == NimletParam::kLikeCoins) {
    const TextQuad coins = TextAll("DROP_COINS_TEN");
    return PickTableText(lang, coins.ja, coins.en, coins.tw, coins.cn);
  }
  const MasterData& md = MasterData::Get();
  if (likeFood < 0 || likeFood >= static_cast<int>(md.foodData.size())) return {};
  return md.foodData.Row(likeFood).Name(lang);
}

std::string VisitorLabel(const std::string& nickname, const std::string& foodName, int collected) {
  // At 2 collected the label says 1 is left; from 3 on the text changes, so a count of 0 or less
  // is not shown.
  if (collected >= kVisitorDrops)
    return GameText("VISITOR_HERE", {{"name", nickname}});
  return GameText("VISITOR_WITH_DROPS", {{"name", nickname}, {"food", foodName}, {"count", kVisitorDrops - collected}});
}

std::string DropPopupText(const std::string& label) {
  return GameText("DROP_FOUND", {{"item", label}});
}

}  // namespace nimlet
