// The item card: its count, the press and drag gesture that uses an item, and making
// the drink object.
#include "scenes/main/items/drag_item.h"

#include <limits>

#include "core/data_manager.h"
#include "core/item_rules.h"
#include "core/prefs_ex.h"
#include "pet/follow_obj.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/prefs_store.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/items/item_info.h"
#include "scenes/main/items/item_ui.h"
#include "scenes/main/main_script.h"
#include "scenes/main/touch_manager.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;

namespace {

// Shows how many of an item are left and uses one when a drag carries it below the drop line. The
// count is never simply stored: Update recomputes it from the stock, the room scale in the prefs
// store and the drinks lying in the room, and hasValue caches the result. OnBeginDrag measures the
// drop line, OnDrag compares the pointer with it and calls UseItem, and UseItem ends the dragging
// state, so one gesture uses at most one item. UseItem then creates a drink, resizes the room or
// asks for a bubble, depending on myID.
float StoredRoomScale() { return platform::PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE); }

}  // namespace

// ---- the card ----

int DragItem::CurrentCount() const {
  DataManager* dm = DataManager::InstanceIfAny();
  return dm ? ItemCardCount(myID, dm->itemValue, StoredRoomScale()) : 0;
}

// Counts the drinks of this card's kind that lie in the room untouched. They are still part of the
// stock, so callers subtract them: a stock of 3 with one in the room shows 2. Once touched, a
// drink is no longer counted here.
int DragItem::DrinksInRoom() const {
  if (!IsDrink(myID)) return 0;
  MainScript* ms = MainScript::InstanceIfAny();
  GameObject* box = ms ? ms->InteriorBox.Get() : nullptr;
  if (!box) return 0;
  int n = 0;
  for (platform::Transform* c : box->transform().children()) {
    ItemInfo* info = c->gameObject().GetComponent<ItemInfo>();
    n += info && info->itemId == myID && !info->isTouched();
  }
  return n;
}

void DragItem::Start() {
  hasValue = CurrentCount() - DrinksInRoom();
  UpdateValueText();
}

void DragItem::Update() {
  // The count follows the game state: stock given while the room is open (level gifts,
  // presents, debug options) shows at once; drinks still lying in the room stay taken.
  const int count = CurrentCount() - DrinksInRoom();
  // The label and frame are rewritten only when the number changes, not every frame.
  if (count == hasValue) return;
  hasValue = count;
  UpdateValueText();
}

void DragItem::UpdateValueText() {
  if (ui::Text* t = valueText.Get()) t->text = std::to_string(hasValue);
  if (ui::Image* i = uiCardFrame.Get()) i->color = ItemFrameColor(hasValue);
}

void DragItem::OnBeginDrag(ui::PointerEventData& e) {
  PassBeginDrag(e);
  SetDragging(true);
  // The layout is brought up to date first, because the drop line's position is measured just
  // below and then kept for the whole gesture.
  ui::UiSystem::UpdateLayout();
  // Without a drop line nothing leaves the drawer.
  GameObject* line = item_ui::DropLine();
  // No pointer position is greater than infinity, so the test in OnDrag never passes without a
  // line.
  dropLinePos = line ? CanvasCentre(*line) : glm::vec2(0, std::numeric_limits<float>::infinity());
  // An empty card bounces, but its drag has already been passed on above.
  if (hasValue <= 0) ScaleTo(1, 1, "easeOutElastic");
}

void DragItem::OnDrag(ui::PointerEventData& e) {
  if (IsDragging()) PassDrag(e);
  // The dragging state is read again after PassDrag, so a drag that ended during that call uses
  // nothing. An item is used only past the line and only while one is left.
  if (IsDragging() && e.canvasPosition().y > dropLinePos.y && hasValue > 0) UseItem(e.position);
}

void DragItem::OnEndDrag(ui::PointerEventData& e) {
  PassEndDrag(e);
  SetDragging(false);
}

// Sets the count of another card at once, without waiting for its own Update. A card that is not
// there is ignored.
void DragItem::RefreshCard(const char* objectName, int count) {
  GameObject* card = item_ui::Card(objectName);
  DragItem* drag = card ? card->GetComponent<DragItem>() : nullptr;
  if (!drag) return;
  drag->hasValue = count;
  drag->UpdateValueText();
}

void DragItem::UseItem(glm::vec2 screenPointer) {
  DataManager* dm = DataManager::InstanceIfAny();
  // The room is already as big as it gets: the expansion waits (its count stays).
  if (myID == kItemBoxExtension && RoomStepsInUse(StoredRoomScale()) >= kRoomSteps) {
    SetDragging(false);
    ScaleTo(1, 1, "easeOutElastic");
    return;
  }
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_pon);
  item_ui::OpenItemPanel();
  SetDragging(false);
  // Taken before the action so the card shows it immediately; a drink that cannot be created is
  // given back below.
  hasValue -= 1;
  UpdateValueText();

  switch (myID) {
    case kItemDrinkEX:
    case kItemDrink:
      if (!CreateItem(screenPointer)) {
        hasValue += 1;  // nothing left the drawer
        UpdateValueText();
      }
      break;
    case kItemBoxExtension:
      // The scale changes only if there is a room to resize: without a MainScript, ChangeRoomScale
      // is not called either.
      if (dm)
        if (MainScript* ms = MainScript::InstanceIfAny()) ms->ResizeRoom(dm->ChangeRoomScale(true));
      // Each expansion in use can be undone once, so the reduction card's count is the number of
      // steps in use. It is read after the resize so that it reflects the new scale.
      RefreshCard("itemCard_BoxReduction", RoomStepsInUse(StoredRoomScale()));
      break;
    case kItemBoxReduction:
      if (dm)
        if (MainScript* ms = MainScript::InstanceIfAny()) ms->ResizeRoom(dm->ChangeRoomScale(false));
      // The stock of expansions is not lowered when one is used; the steps in use are subtracted
      // instead. With 5 in stock and 2 in use, 3 are left, and a reduction makes that 4.
      RefreshCard("itemCard_BoxExtension",
                  ItemStock(dm ? dm->itemValue : std::vector<int>{}, kItemBoxExtension) -
                      RoomStepsInUse(StoredRoomScale()));
      break;
    case kItemBubble:
      if (CameraManager* cm = CameraManager::InstanceIfAny()) cm->MoveHome();
      if (MainScript* ms = MainScript::InstanceIfAny()) ms->isCreateBubble = true;
      // The item's number is also its index in the stock, hence the range check. The bubble's
      // stock is lowered and saved here because nothing else would show that it was spent: without
      // this, the next Update would restore the old count.
      if (dm && myID < static_cast<int>(dm->itemValue.size())) {
        dm->itemValue[myID] = hasValue;
        PrefsEx::SetIntArray(DataManager::ARRAY_ITEM_VALUE, dm->itemValue);
      }
      break;
    default:
      break;
  }
}

// ---- the drink ----

GameObject* DragItem::CreateItem(glm::vec2 screenPointer) {
  // The prefab is found by the card object's name, so renaming the card breaks the loading.
  auto prefab = platform::Assets::LoadPrefab("Prefab/Item/" + gameObject().name());
  if (!prefab) {
    platform::LogError("リソースフォルダにファイルがありません");
    return nullptr;
  }
  MainScript* ms = MainScript::InstanceIfAny();
  GameObject* box = ms ? ms->InteriorBox.Get() : nullptr;
  // Like the missing prefab, this returns before anything is created, so UseItem can simply give
  // the count back.
  if (!box) {
    platform::LogError("No interior box in this scene; the drink stays in the drawer");
    return nullptr;
  }
  ScaleTo(1, 0.2f);

  const glm::quat tilt = RandomTilt();
  GameObject& drink = prefab.value->Instantiate(&box->transform());
  drink.transform().SetLocalRotation(tilt);
  auto& info = drink.AddComponent<ItemInfo>();
  // DrinksInRoom matches on this number. Without it the new drink would not be subtracted and the
  // card's count would jump back up at the next Update.
  info.itemId = myID;

  drink.transform().SetLocalPosition(DropPointUnder(screenPointer));
  drink.SetTag("Item");

  // Makes the new drink the touched object, so the gesture that began on the card can go on with
  // it.
  if (TouchManager* tm = TouchManager::InstanceIfAny()) tm->touchObj = drink;
  if (CameraManager* cm = CameraManager::InstanceIfAny()) cm->MoveHome();
  // ms cannot be null here, since the box was reached through it. The pet may be absent, and then
  // the drink is still created.
  if (ms->myNimlet)
    if (FollowObj* f = ms->myNimlet->GetComponent<FollowObj>()) {
      f->TargetObj = drink;
      f->moveSpeed = 1;
    }
  return &drink;
}

}  // namespace nimlet
