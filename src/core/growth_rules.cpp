// The rules of growing up: the next kind, the gifts and the level-up of the record.
#include "core/growth_rules.h"

#include <algorithm>

#include "core/analytics_hook.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "core/text_table.h"
#include "platform/core/log.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

using platform::PrefsStore;

namespace {

// Kinds a nimlet can be; getNimlet holds one count per kind.
constexpr int kKindCount = 70;
// Kinds from which the love decides at age 10 and beyond; above it nothing changes.
constexpr int kLastAdult = 44;

// A kind outside the span counts as not obtained, so a short list of counts can be passed without
// being padded.
bool Obtained(std::span<const int32_t> obtained, int kind) {
  return kind >= 0 && static_cast<size_t>(kind) < obtained.size() && obtained[kind] > 0;
}

}  // namespace

// ---- rules ----

int GrowthRules::PairRule(int lo, int hi, std::span<const int32_t> obtained, bool coinHigh) {
  // With the pair 5 and 6, owning only 5 gives 6 and owning only 6 gives 5, whatever the coin
  // says. The coin matters when neither or both are owned.
  const bool hasLo = Obtained(obtained, lo), hasHi = Obtained(obtained, hi);
  if (hasLo && !hasHi) return hi;
  if (hasHi && !hasLo) return lo;
  return coinHigh ? hi : lo;
}

// The ten kinds from start form five pairs: one for rank 2, three for rank 1 split by the
// favourite food, and one for rank 0. With start 15 and rank 1, snacks as the sole maximum give
// the pair 19 and 20, while rank 0 gives 23 and 24.
int GrowthRules::AdultNo(int rank, int max, int start, const GrowthFacts& f, bool coinHigh) {
  int lo;
  if (rank == 2) {
    lo = start;
  } else if (rank == 1) {
    // Ties go to sweets, then snacks, then vegetables.
    if (f.sweets == max)
      lo = start + 2;
    else if (f.snack == max)
      lo = start + 4;
    else
      lo = start + 6;
  } else {
    lo = start + 8;
  }
  return PairRule(lo, lo + 1, f.obtained, coinHigh);
}

// Only ages 3, 7 and 10 or more can change the kind; at other ages the current one is returned.
int GrowthRules::NextNimletNo(const GrowthFacts& f, bool coinHigh) {
  const int c = f.current;
  int r = c;
  // Negative points count as none. The 64-bit type keeps the sums and the multiplications by 4 and
  // 10 below from overflowing.
  const int64_t S = std::max(f.snack, 0), V = std::max(f.vegetable, 0), W = std::max(f.sweets, 0);
  if (f.age == 3) {
    // The snack share s = S / (S + V), compared exactly (7 of 10 is 0.7, not a hair less).
    const int64_t total = S + V;
    // Without this case an empty diet would pass the next test, since 0 >= 0, and give kind 1.
    // Sweets play no part at this age. Of ten points, 7 snacks give kind 1, 5 give 2, 4 give 3 and
    // 3 give 4.
    if (total <= 0)
      r = 4;
    else if (10 * S >= 7 * total)
      r = 1;
    else if (10 * S >= 5 * total)
      r = 2;
    else if (10 * S > 3 * total)
      r = 3;
    else
      r = 4;
  } else if (f.age == 7) {
    const int64_t max = std::max({S, V, W}), min = std::min({S, V, W});
    // min / (S + V + W) > 0.25, exactly.
    const bool balanced = 4 * min > S + V + W;
    // Foods of 10, 10 and 10 are balanced, since 40 > 30, but 10, 10 and 20 are not, since 40 is
    // not above 40. Love above 95 without that balance reaches only rank 1, and love of 20 or less
    // gives rank 0.
    const int rank = (f.love > 95 && balanced) ? 2 : (f.love > 20 ? 1 : 0);
    // Kinds 1 to 4 each lead to their own ten, starting at 5, 15, 25 and 35, so the last one ends
    // at 44. Any other kind stays as it is unless a book below changes it.
    if (c >= 1 && c <= 4) r = AdultNo(rank, static_cast<int>(max), 5 + (c - 1) * 10, f, coinHigh);
    platform::Log("通常ナンバーは" + std::to_string(r));
    // A picture book overrides the kind chosen from the diet. Slots are tried in order, and the
    // first book with a kind not yet obtained decides. A book whose two kinds are both obtained
    // passes the choice on to the next slot.
    for (const std::string& asset : f.interior) {
      const PictureBook* book = nullptr;
      for (const PictureBook& b : kPictureBooks)
        if (asset == b.assetName) book = &b;
      if (!book) continue;
      if (!Obtained(f.obtained, book->first)) {
        r = book->first;
        break;
      }
      if (!Obtained(f.obtained, book->second)) {
        r = book->second;
        break;
      }
      platform::Log("アイテムがありませんでした");
    }
  } else if (f.age >= 10 && c <= kLastAdult) {
    // Love above 150 turns kind 41 into 45 and the others into 47 or 48. Love from -45 to just
    // below -20 gives 46, and any other value leaves the kind alone.
    if (f.love > 150)
      r = c == 41 ? 45 : PairRule(47, 48, f.obtained, coinHigh);
    else if (f.love >= -45 && f.love < -20)
      r = 46;
  }
  return r;
}

int GrowthRules::GiftSlot(int level, int roll) {
  // Comes before the roll, which therefore has no effect at levels 10, 20 and so on. At other
  // levels a roll other than 0 or 1 gives the energy drink.
  if (level % 10 == 0) return kSlotSuperEnergyDrink;
  switch (roll) {
    case 0: return kSlotGrowthRegulator;
    case 1: return kSlotGameTicket;
    default: return kSlotEnergyDrink;
  }
}

TextQuad GrowthRules::GiftName(int slot) {
  switch (slot) {
    case kSlotSuperEnergyDrink: return TextAll("ITEM_DRINK_EX");
    case kSlotGrowthRegulator: return TextAll("ITEM_GROWTH_REGULATOR");
    case kSlotGameTicket: return TextAll("ITEM_GAME_TICKET");
    default: return TextAll("ITEM_DRINK");
  }
}

bool GrowthRules::IsCheckItemLevel(const ShopData& table, int level) {
  for (size_t i = 1; i < table.size(); ++i)
    if (table.param[i].level == level) return true;
  return false;
}

bool GrowthRules::HasNewGoods(const MasterData& data, int level) {
  for (const char* category : kShopCategories)
    if (const ShopData* table = data.ShopTable(category); table && IsCheckItemLevel(*table, level)) return true;
  return false;
}

// ---- the level-up ----

LevelUpResult RaiseLevel(DataManager& dm, std::vector<std::string> interior, bool coinHigh, int giftRoll) {
  LevelUpResult r;
  dm.levelUpDue = false;
  // Points beyond the threshold are dropped, not carried into the next level.
  dm.myPoint = 0;
  dm.tempMyPoint = 0;
  ++dm.myLevel;
  // Age has to rise before the facts are gathered, because NextNimletNo expects the new age: a
  // nimlet turning 7 is judged by the age 7 rules.
  ++dm.myNimletAge;
  dm.maxMyPoint = DataManager::MaxPointForAge(dm.myNimletAge);

  // The next kind.
  if (dm.getNimlet.size() < static_cast<size_t>(kKindCount)) dm.getNimlet.resize(kKindCount, 0);
  GrowthFacts f;
  f.current = dm.myNimletNo;
  f.age = dm.myNimletAge;
  f.snack = dm.mySnackPt;
  f.vegetable = dm.myVegetablePt;
  f.sweets = dm.mySweetsPt;
  f.love = dm.myLovePt;
  // A view into dm.getNimlet, not a copy. The vector must not be resized while f is in use, which
  // is why the padding is done above.
  f.obtained = dm.getNimlet;
  f.interior = std::move(interior);
  int kind = GrowthRules::NextNimletNo(f, coinHigh);
  if (kind < 0 || kind >= kKindCount) {
    platform::LogError("no kind " + std::to_string(kind) + "; the nimlet stays kind " + std::to_string(f.current));
    kind = f.current;
  }
  r.previousKind = f.current;
  r.kind = kind;
  r.evolves = kind != f.current;
  // A changed kind has passed the range check, so it is a valid index here. An unchanged one may
  // be an out-of-range current kind, and it is never used as an index.
  if (r.evolves) {
    ++dm.getNimlet[kind];
    PrefsEx::SetIntArray(DataManager::ARRAY_GET_NIMLET, dm.getNimlet);
  }
  // Set before the names are refreshed, since the analytics event below sends the kind together
  // with its code name.
  dm.myNimletNo = kind;
  dm.AddNimletWeight(true);
  dm.UpdateNimletName();
  PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, dm.myNimletAge);
  PrefsStore::SetInt(DataManager::MY_NIMLET_NO, dm.myNimletNo);
  PrefsStore::SetInt(DataManager::MY_LEVEL, dm.myLevel);
  PrefsStore::SetInt(DataManager::MY_POINT, dm.myPoint);
  SendAnalyticsEvent("Nimlet", "No." + std::to_string(dm.myNimletNo) + "/" + dm.myNimletCodeName, "GetNimlet",
                     dm.myNimletAge);
  SendAnalyticsEvent("Master", "LV." + std::to_string(dm.myLevel), "LevelUp", 1);

  // The god's gift.
  r.level = dm.myLevel;
  r.age = dm.myNimletAge;
  r.newGoods = GrowthRules::HasNewGoods(MasterData::Get(), dm.myLevel);
  r.giftSlot = GrowthRules::GiftSlot(dm.myLevel, giftRoll);
  // An item array shorter than the slot count is padded with zeros, so the gift can simply be
  // counted up.
  if (dm.itemValue.size() < static_cast<size_t>(DataManager::kItemSlots)) dm.itemValue.resize(DataManager::kItemSlots, 0);
  ++dm.itemValue[r.giftSlot];
  PrefsEx::SetIntArray(DataManager::ARRAY_ITEM_VALUE, dm.itemValue);
  return r;
}

}  // namespace nimlet
