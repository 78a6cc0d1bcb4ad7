// The room's furniture slots as the cards and gestures see them.
#include "scenes/main/interior/interior_room.h"

#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "scenes/main/main_script.h"
#include "services/interior_info.h"

namespace nimlet::interior_room {

using platform::GameObject;

// Keeps the room's furniture records, which live in MainScript: the slot list, the category of
// each piece and the placed count. The number of pieces is taken from the room box's children
// tagged "Interior", not from the slots. AddPiece and StorePiece change the records together but
// neither saves nor updates the counter, so callers follow them with Save and ShowCount, as
// TouchManager does after a drop.
int PiecesInRoom() {
  MainScript* ms = MainScript::InstanceIfAny();
  GameObject* box = ms ? ms->InteriorBox.Get() : nullptr;
  if (!box) return 0;
  int n = 0;
  for (platform::Transform* c : box->transform().children())
    if (!c->gameObject().destroyPending() && c->gameObject().CompareTag("Interior")) ++n;
  return n;
}

int FirstEmptySlot() {
  MainScript* ms = MainScript::InstanceIfAny();
  if (!ms) return -1;
  for (size_t i = 0; i < ms->myInterior.size() && i < static_cast<size_t>(MainScript::maxInteriorValue); ++i) {
    GameObject* o = ms->myInterior[i].Get();
    // A slot whose piece is about to be destroyed already counts as free and can be reused in the
    // same frame.
    if (!o || o->destroyPending()) return static_cast<int>(i);
  }
  return -1;
}

void ShowCount() {
  MainScript* ms = MainScript::InstanceIfAny();
  GameObject* t = ms ? ms->interiorValueText.Get() : nullptr;
  if (auto* text = t ? t->GetComponent<platform::ui::Text>() : nullptr) text->text = std::to_string(PiecesInRoom());
}

std::string CategoryOf(const GameObject& piece) {
  if (auto* info = piece.GetComponent<InteriorInfo>(); info && !info->myCategory.empty()) return info->myCategory;
  MainScript* ms = MainScript::InstanceIfAny();
  if (!ms) return {};
  auto it = ms->interiorCategory.find(piece.handle());
  return it != ms->interiorCategory.end() ? it->second : std::string();
}

bool AnyPieceMoving() {
  MainScript* ms = MainScript::InstanceIfAny();
  if (!ms) return false;
  for (const platform::ObjectHandle& h : ms->myInterior) {
    GameObject* o = h.Get();
    auto* body = o ? o->GetComponent<platform::Rigidbody>() : nullptr;
    // Kinematic bodies are skipped, and speeds up to 0.05 count as rest, so slight jitter does not
    // keep the saves repeating. Only linear speed is tested, not spin.
    if (body && !body->isKinematic() && glm::length(body->velocity()) > 0.05f) return true;
  }
  return false;
}

void Save() {
  MainScript* ms = MainScript::InstanceIfAny();
  // An empty list is not written, so an earlier save stays. A room that was cleared is still
  // saved, because StorePiece empties slots without removing them from the list.
  if (!ms || ms->myInterior.empty()) return;
  PrefsEx::SetInteriorArray(DataManager::ARRAY_INTERIOR_SETTING, ms->myInterior,
                            [](const GameObject& piece) { return CategoryOf(piece); });
}

void AddPiece(int k, GameObject& piece, const std::string& category) {
  MainScript* ms = MainScript::InstanceIfAny();
  if (!ms || k < 0) return;
  // Grows the list to reach slot k: with 5 slots and k = 7 it becomes 8 long, and slots 5 and 6
  // stay empty.
  if (ms->myInterior.size() <= static_cast<size_t>(k)) ms->myInterior.resize(k + 1);
  ms->myInterior[k] = piece;
  ms->interiorCategory[piece.handle()] = category;
  ms->UpdateSetInteriorValue(piece.name(), true);
}

void StorePiece(GameObject& piece) {
  if (MainScript* ms = MainScript::InstanceIfAny()) {
    // Goes through all slots without stopping at the first match, so no handle to the piece
    // remains.
    for (platform::ObjectHandle& slot : ms->myInterior)
      if (slot == piece.handle()) slot = platform::ObjectHandle();
    ms->interiorCategory.erase(piece.handle());
    ms->UpdateSetInteriorValue(piece.name(), false);
  }
  GameObject::Destroy(piece);
}

}  // namespace nimlet::interior_room
