// The furniture card: its count and preview, the pull-out gesture, making the piece.
#include "scenes/main/interior/drag_interior.h"

#include <algorithm>
#include <cmath>

#include "core/interior_rules.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/interior/arrangement_mode.h"
#include "scenes/main/interior/interior_room.h"
#include "scenes/main/menu/ui_manager.h"
#include "scenes/main/main_script.h"
#include "scenes/main/touch_manager.h"
#include "services/asset_bundle_manager.h"
#include "services/interior_info.h"
#include "services/model_preview.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;

namespace {

// How many pieces of this asset stand in the room, from MainScript's counts. It uses find, so
// asking about an asset that was never placed gives 0 without adding an entry.
int PlacedOf(const std::string& assetName) {
  MainScript* ms = MainScript::InstanceIfAny();
  if (!ms) return 0;
  auto it = ms->DictSetInterior.find(assetName);
  return it == ms->DictSetInterior.end() ? 0 : it->second;
}

void OpenDrawer(bool open) {
  if (ArrangementMode* a = ArrangementMode::InstanceIfAny()) a->OpenInteriorPanel(open);
}

}  // namespace

void DragInterior::Start() {
  setValue = PlacedOf(myAssetName);
  ShowValue();
  if (GameObject* pic = myItem3D.Get())
    if (auto* preview = pic->GetComponent<ModelPreview>()) {
      if (preview->Show(AssetBundleManager::FurniturePath(myCategory, myAssetName)))
        platform::Log("【" + myAssetName + "】を生成しました");
      else
        platform::LogError("【" + myAssetName + "】はありません");
    }
  interior_room::ShowCount();
}

// Records the shown number in shownSet_, which LateUpdate compares against. The frame is white
// while pieces are left and a translucent black once all are placed: with 3 owned, 2 placed is
// white and 3 placed is dark.
void DragInterior::ShowValue() {
  shownSet_ = setValue;
  if (platform::Transform* t = transform().Find("ValueBadge/Value"))
    if (auto* text = t->gameObject().GetComponent<ui::Text>()) text->text = CardValueText(purchasedValue, setValue);
  if (platform::Transform* t = transform().Find("CardFrame"))
    if (auto* frame = t->gameObject().GetComponent<ui::Image>())
      frame->color = setValue < purchasedValue ? glm::vec4(1) : glm::vec4(0, 0, 0, 0.47058824f);
}

// Reads the placed count every frame, so pieces added or removed elsewhere reach the card without
// a call to it. The text and frame are rewritten only when the number changed.
void DragInterior::LateUpdate() {
  setValue = PlacedOf(myAssetName);
  if (setValue != shownSet_) ShowValue();
}

void DragInterior::OnBeginDrag(ui::PointerEventData& e) {
  PassBeginDrag(e);
  // Holds the x coordinate in spite of its name, for the sideways test in OnDrag.
  beginPosY = e.canvasPosition().x;
  withinCreateDist = true;
  SetDragging(true);
  ui::UiSystem::UpdateLayout();
  UIManager* u = UIManager::InstanceIfAny();
  GameObject* line = u ? u->dropLine_Interior.Get() : nullptr;
  dropLinePos = line ? CanvasCentre(*line) : glm::vec2(0);

  const PullCheck check = CanPullOut(purchasedValue, setValue, interior_room::PiecesInRoom(),
                                     interior_room::FirstEmptySlot() >= 0);
  // A refusal does not stop the drag: it still scrolls the drawer, and OnDrag makes the same check
  // before it creates a piece.
  if (check.allowed) return;
  // Only a full room shakes the box around the counter and plays a sound. When the card itself has
  // no pieces left, it just springs back to its normal size below.
  if (check.roomFull) {
    MainScript* ms = MainScript::InstanceIfAny();
    GameObject* counter = ms ? ms->interiorValueText.Get() : nullptr;
    if (platform::Transform* box = counter ? counter->transform().parent() : nullptr) {
      platform::TweenArgs shake;
      shake.y = 1.1f;
      shake.time = 1;
      platform::Tween::ShakeScale(box->gameObject(), shake);
    }
    if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_duck[0]);
  }
  ScaleTo(1, 1, "easeOutElastic");
}

void DragInterior::OnDrag(ui::PointerEventData& e) {
  const glm::vec2 p = e.canvasPosition();
  // A sideways move of over 100 units turns the drag into a scroll until the next OnBeginDrag, so
  // no piece can come out of it.
  if (withinCreateDist && std::abs(p.x - beginPosY) > kScrollDistance) {
    ScaleTo(1, 0.2f);
    withinCreateDist = false;
  }
  if (IsDragging()) PassDrag(e);
  // Checked again on each move instead of remembering the answer from OnBeginDrag, as the placed
  // count and the free slots can change in between.
  const PullCheck check = CanPullOut(purchasedValue, setValue, interior_room::PiecesInRoom(),
                                     interior_room::FirstEmptySlot() >= 0);
  if (!check.allowed || !withinCreateDist || !IsDragging() || p.y <= dropLinePos.y) return;
  const int k = interior_room::FirstEmptySlot();
  if (DragLoadResource(k, e.position)) {
    if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_pon);
    SystemManager::Vibrate(VibrateTypes::Success);
  }
  // Runs even when no piece could be made, so a failed load is not tried again on every further
  // move of the same drag.
  OpenDrawer(false);
  SetDragging(false);  // one piece per drag
}

void DragInterior::OnEndDrag(ui::PointerEventData& e) {
  PassEndDrag(e);
  withinCreateDist = false;
  SetDragging(false);
  // Reopens the drawer when the finger lifts after a pull; if the drag was only a scroll, the
  // drawer is open already and nothing happens.
  OpenDrawer(true);
}

// Makes the piece under InteriorBox, enters it in slot k and hands it to TouchManager. A missing
// prefab, a missing box or a negative slot returns null before anything has been changed.
GameObject* DragInterior::DragLoadResource(int k, glm::vec2 screenPointer) {
  MainScript* ms = MainScript::InstanceIfAny();
  GameObject* box = ms ? ms->InteriorBox.Get() : nullptr;
  auto prefab = platform::Assets::LoadPrefab(AssetBundleManager::FurniturePath(myCategory, myAssetName));
  if (!prefab || !box || k < 0) {
    platform::LogError("item3dを取得できませんでした");
    return nullptr;
  }
  ScaleTo(1, 0.2f);
  GameObject& piece = prefab.value->Instantiate(&box->transform());
  platform::Log("【" + myAssetName + "】　を生成しました");
  // Used when there is no main camera or the ray from the pointer hits nothing. Otherwise the hit
  // point is limited to 7 units each way and put at height 0: a hit at x 9.2, z -3 gives (7, 0,
  // -3).
  glm::vec3 local(0, 0.5f, 0);
  if (platform::Camera* cam = platform::Camera::main()) {
    const platform::Ray ray = cam->ScreenPointToRay(screenPointer);
    platform::RaycastHit hit;
    // Fixed bounds, whatever the room's size: the carry keeps it inside from here on.
    if (platform::Physics::Raycast(ray.origin, ray.direction, &hit, 100, platform::kAllLayers))
      local = {std::clamp(hit.point.x, -7.0f, 7.0f), 0, std::clamp(hit.point.z, -7.0f, 7.0f)};
  }
  piece.transform().SetLocalPosition(local);
  piece.SetTag("Interior");
  piece.SetName(myAssetName);
  if (auto* info = piece.GetComponent<InteriorInfo>()) {
    info->myCategory = myCategory;
    info->myAssetName = myAssetName;
    info->HoldStill();
  }
  interior_room::AddPiece(k, piece, myCategory);
  // Read again after AddPiece, so the card shows the new count at once instead of waiting for
  // LateUpdate.
  setValue = PlacedOf(myAssetName);
  ShowValue();
  // Passes the piece on as already held, so the same press that pulled it out of the drawer goes
  // on to carry it through the room. touchObj and isHold are set before CarryInteriorEnter is
  // called.
  if (TouchManager* tm = TouchManager::InstanceIfAny()) {
    tm->touchObj = piece;
    tm->isHold = true;
    tm->CarryInteriorEnter(piece);
  }
  return &piece;
}

}  // namespace nimlet
