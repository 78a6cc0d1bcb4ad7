// What the furniture cards and gestures share about the room's furniture: how many
// pieces stand in it, the first free slot, the counter, saving the arrangement, and
// forgetting a piece that goes back to storage.
//
// Contract: every call is safe without a MainScript (counts read 0, nothing is saved).
// A piece whose destruction is pending no longer counts. Main thread only.
#pragma once

#include <string>

namespace platform {
class GameObject;
}

namespace nimlet::interior_room {

int PiecesInRoom();
// The first empty furniture slot, or -1.
int FirstEmptySlot();
// The counter shows PiecesInRoom().
void ShowCount();
// Whether a placed piece's body still moves (a loose piece falling or rolling).
bool AnyPieceMoving();
// Writes the furniture slots under "ARRAY_INTERIOR_SETTING" at once.
void Save();
// The piece's category (from its InteriorInfo, else what the room loader recorded).
std::string CategoryOf(const platform::GameObject& piece);
// A new piece in slot k: stored there, counted as placed, its category recorded.
void AddPiece(int k, platform::GameObject& piece, const std::string& category);
// The piece leaves the room: its slots emptied, one fewer placed, destroyed.
void StorePiece(platform::GameObject& piece);

}  // namespace nimlet::interior_room
