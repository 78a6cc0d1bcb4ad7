// The rules of furnishing the room: a carried piece's footprint, its snap to the
// one-unit grid, how far it may be pushed, where it may stand and when a wall turns it;
// the room's 15 slots and what a card may still pull out; the interior tabs; what a
// reset clears.
//
// Contract: pure functions on floor coordinates (metres, x and z of the world; the room
// centre at 0) and degrees about the vertical axis. wallX/wallZ are the lines a piece's
// edge may reach: the inner faces of the walls (in the main room the floor's half
// extents, 6 × "MY_ROOM_SCALE"). Main thread only where the store is touched
// (ResetInteriorSave).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "core/prefs_ex.h"

namespace nimlet {

inline constexpr int kMaxInteriorValue = 15;  // furniture slots of the room

// Width (x) and depth (z) a piece covers at its current turn.
struct Footprint {
  float w = 1, d = 1;
};
// At 90° or 270° (yaw to the nearest whole degree) the piece's x and z sizes swap.
Footprint FootprintAt(float scaleX, float scaleZ, float yawDegrees);

// A grid piece's centre for the floor point p: an odd size sits on a cell centre
// (floor + 0.5), an even size on a cell line (nearest whole unit, halves to even), so
// its edges lie on whole units. Other pieces stay at p.
glm::vec2 GridSnap(glm::vec2 p, Footprint f, bool isGrid);

// p kept where the piece's outer edge reaches at most one unit past a wall: the carried
// piece can be pushed into a wall (and shows it may not stand there), never through it.
glm::vec2 ClampCarry(glm::vec2 p, Footprint f, float wallX, float wallZ);

// Whether a piece at centre p may stand there, and the yaw a wall turns it to.
struct PlaceCheck {
  bool valid = true;
  std::optional<float> turnTo;  // set when the piece sticks out of one wall only
};
// Sticking out past a wall line is invalid; a piece that sticks out
// of one wall and is well inside the other axis turns to face away from that wall (90
// right, 180 front, 270 left, 0 back); in a corner it keeps its turn. Inside, it is
// invalid only when it overlaps something (hitOther).
PlaceCheck CheckPlace(glm::vec2 p, Footprint f, float wallX, float wallZ, bool hitOther);

// What one furniture card may pull out: a free piece of its asset and a free slot.
struct PullCheck {
  bool allowed = false;
  bool roomFull = false;  // the room holds 15 pieces already (the counter shakes)
};
PullCheck CanPullOut(int owned, int placed, int piecesInRoom, bool hasEmptySlot);
// The card's "free/owned" text; free never shows below 0.
std::string CardValueText(int owned, int placed);

// A saved arrangement text ("|"-separated slots) cut to its first maxSlots slots; the
// number of slots cut off is returned (0 when it was no longer).
int KeepInteriorSlots(std::string& text, int maxSlots);

// The glyph (a Material Icons code point) of interior tab no (1..6: table, chair, bed,
// other, wall, floor; the categories and names are the shop's, core/shop_rules.h);
// empty outside.
const char* InteriorTabIcon(int no);
// True for the four furniture categories (cards with a 3D preview).
bool IsFurnitureCategory(std::string_view category);

// Reset: the saved arrangement, wallpaper and floor are forgotten; owned goods stay.
void ResetInteriorSave();

}  // namespace nimlet
