// Furnishing rules: footprint, grid, walls, slots, tabs and the reset.
#include "core/interior_rules.h"

#include <algorithm>
#include <cmath>

#include "core/data_manager.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

Footprint FootprintAt(float scaleX, float scaleZ, float yawDegrees) {
  const int yaw = PrefsEx::RoundYaw(yawDegrees);
  // A piece of 2 by 1 covers 1 by 2 at 90 degrees. At any other angle, 45 included, the unturned
  // sizes are used.
  if (yaw == 90 || yaw == 270) return {scaleZ, scaleX};
  return {scaleX, scaleZ};
}

namespace {

// Nearest whole number, an exact half to the even neighbour.
float RoundHalfEven(float v) {
  const float f = std::floor(v);
  const float frac = v - f;
  if (frac > 0.5f) return f + 1;
  if (frac < 0.5f) return f;
  // 2.5 gives 2 and 3.5 gives 4. It holds below zero too: -2.5 has the floor -3, which is odd, so
  // the result is -2.
  return std::fmod(f, 2.0f) == 0 ? f : f + 1;
}

float SnapAxis(float v, float size) {
  // The size is rounded to a whole number before the odd or even test. At 2.7 a size of 3 snaps to
  // 2.5 and covers 1 to 4, while a size of 2 snaps to 3 and covers 2 to 4.
  const long whole = std::lround(size);
  return whole % 2 != 0 ? std::floor(v) + 0.5f : RoundHalfEven(v);
}

}  // namespace

glm::vec2 GridSnap(glm::vec2 p, Footprint f, bool isGrid) {
  if (!isGrid) return p;
  // The y of the vector is the floor's z, so it pairs with the depth.
  return {SnapAxis(p.x, f.w), SnapAxis(p.y, f.d)};
}

// With the wall at 6, a piece 4 wide may have its centre as far out as 5, which puts its edge at
// 7.
glm::vec2 ClampCarry(glm::vec2 p, Footprint f, float wallX, float wallZ) {
  const float ax = wallX, az = wallZ;
  // A piece wider than the room still gets a valid (empty) range: it sits at the centre.
  const float limX = std::max(0.0f, ax - (f.w / 2 - 1)), limZ = std::max(0.0f, az - (f.d / 2 - 1));
  return {std::clamp(p.x, -limX, limX), std::clamp(p.y, -limZ, limZ)};
}

PlaceCheck CheckPlace(glm::vec2 p, Footprint f, float wallX, float wallZ, bool hitOther) {
  const float hw = f.w / 2, hd = f.d / 2, ax = wallX, az = wallZ;
  // Takes the edge on the side away from the room's centre. The opposite edge is never further
  // out, so one test per axis is enough.
  const float ex = p.x >= 0 ? p.x + hw : p.x - hw;
  const float ez = p.y >= 0 ? p.y + hd : p.y - hd;
  PlaceCheck out;
  if (std::abs(ex) > ax || std::abs(ez) > az) {
    out.valid = false;
    // With walls at 6, a 2 by 2 piece at (5.5, 0) has its edges at 6.5 and 1. Since 1 + 1 <= 6, it
    // turns to 90. At (5.5, 5.5) both edges are at 6.5, neither test holds and turnTo stays unset.
    if ((hw + std::abs(ez) <= ax && std::abs(ex) > ax) || (hd + std::abs(ex) <= az && std::abs(ez) > az)) {
      if (ex > ax) out.turnTo = 90;
      else if (ez < -az) out.turnTo = 180;
      else if (ex < -ax) out.turnTo = 270;
      else out.turnTo = 0;
    }
    return out;
  }
  out.valid = !hitOther;
  return out;
}

PullCheck CanPullOut(int owned, int placed, int piecesInRoom, bool hasEmptySlot) {
  PullCheck c;
  // Reported apart from allowed, so the caller can tell a full room from a card with no free
  // piece.
  c.roomFull = piecesInRoom >= kMaxInteriorValue;
  c.allowed = placed < owned && hasEmptySlot && !c.roomFull;
  return c;
}

std::string CardValueText(int owned, int placed) {
  // With 2 owned and 3 placed the card reads "0/2".
  return std::to_string(std::max(0, owned - placed)) + "/" + std::to_string(std::max(0, owned));
}

// For "a|b|c|d" and 2 slots, the cut falls on the second bar, leaving "a|b". Three bars were
// counted, so 3 - 2 + 1 = 2 slots are reported as cut. A maxSlots of 0 or less leaves the text
// untouched.
int KeepInteriorSlots(std::string& text, int maxSlots) {
  if (maxSlots <= 0) return 0;
  size_t cut = std::string::npos;
  int bars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '|') continue;
    if (++bars == maxSlots) cut = i;
  }
  if (cut == std::string::npos) return 0;
  text.resize(cut);
  return bars - maxSlots + 1;
}

const char* InteriorTabIcon(int no) {
  // table_restaurant, chair, hotel, toys, wallpaper, grid_on
  static const char* const icons[6] = {"eac6", "efed", "e53a", "e332", "e1bc", "e3ec"};
  return no >= 1 && no <= 6 ? icons[no - 1] : "";
}

bool IsFurnitureCategory(std::string_view category) {
  return category == "table" || category == "chair" || category == "bed" || category == "other";
}

void ResetInteriorSave() {
  platform::PrefsStore::DeleteKey(DataManager::ARRAY_INTERIOR_SETTING);
  platform::PrefsStore::DeleteKey(DataManager::WALL_TEXTURE);
  platform::PrefsStore::DeleteKey(DataManager::FLOOR_TEXTURE);
}

}  // namespace nimlet
