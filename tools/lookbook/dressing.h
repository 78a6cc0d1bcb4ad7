// Dresses a nimlet body as one kind, the way the game's nimlet factory does: the kind
// texture on "BODY", the kind's own accessories at their bones, else the shared wing.
// Used by the lookbook and the looks test; the numbers are the game's attach table.
#pragma once

#include <string>
#include <vector>

namespace platform {
class GameObject;
}

namespace looks {

struct Attach {
  const char* part;  // accessory file name in the kind's folder
  const char* bone;  // path under the body root
  float position[3];
  float rotation[3];  // Euler degrees
};
const std::vector<Attach>& AttachTable();

// Kinds that wear no shared wing.
bool SkipsSharedWing(const std::string& kind);

// Texture path of a kind; night gives Butterfly's night look.
std::string KindTexturePath(const std::string& kind, bool night);

// Puts kind's texture and accessories on a body made from "Prefab/Nimlet/Body".
// Returns the number of accessories attached (shared wing included).
int DressNimlet(platform::GameObject& body, const std::string& kind, bool night = false);

// Values of column `col` of the shipped table "CSV/<table>", from data row `skip` on; a
// row too short for the column gives "". Empty when the table or column is missing.
std::vector<std::string> TableColumn(const std::string& table, const std::string& col, int skip);

}  // namespace looks
