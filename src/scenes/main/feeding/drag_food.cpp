// The food card: filling it, the press and drag gesture that pulls a food out of the
// drawer, and making the food piece.
#include "scenes/main/feeding/drag_food.h"

#include <cmath>

#include "core/data_manager.h"
#include "core/food_rules.h"
#include "core/localization.h"
#include "core/master_data.h"
#include "pet/nimlet_manager.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/render.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/feeding/food_info.h"
#include "scenes/main/feeding/food_ui.h"
#include "scenes/main/main_script.h"
#include "scenes/main/touch_manager.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;

namespace {

// Colours the food's own material: the first mesh's, and every other mesh drawn in the
// same colour (a shell and its dome); plates, cherries and wrappers keep theirs.
void TintMeshes(GameObject& root, const FoodTint& tint) {
  std::vector<platform::MeshRenderer*> meshes;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (auto* mr = o->GetComponent<platform::MeshRenderer>()) meshes.push_back(mr);
    const auto& children = o->transform().children();
    // Children go on the stack in reverse so they come off in order. The first mesh found is then
    // the first in the hierarchy, and its colour decides which others are tinted.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  if (meshes.empty()) return;
  // Copied before the loop, because the first mesh is recoloured straight away and the rest must
  // still be compared with the old colour.
  const glm::vec4 own = meshes.front()->material().color;
  for (platform::MeshRenderer* mr : meshes) {
    platform::Material& m = mr->material();
    if (m.color != own) continue;
    m.color = tint.color;
    if (tint.emission) m.emissionColor = *tint.emission;
    // Blending is switched on only for see-through tints; an opaque one keeps the material's mode.
    if (tint.color.a < 1) m.blend = platform::BlendMode::AlphaBlend;
  }
}

// Looks at direct children only and returns null when none has the name.
platform::Transform* FindChild(GameObject& root, const std::string& name) {
  for (platform::Transform* c : root.transform().children())
    if (c->gameObject().name() == name) return c;
  return nullptr;
}

// A layer belongs to a single object, so every descendant has to be set as well.
void SetLayerRecursive(GameObject& o, int layer) {
  o.SetLayer(layer);
  for (platform::Transform* c : o.transform().children()) SetLayerRecursive(c->gameObject(), layer);
}

}  // namespace

// ---- the card ----

int DragFood::Stock() const {
  DataManager* dm = DataManager::InstanceIfAny();
  // No data or an id outside the table counts as no stock. OnDrag relies on this: a stock above
  // zero proves that foodValue[myFoodID] exists.
  if (!dm || myFoodID < 0 || myFoodID >= static_cast<int>(dm->foodValue.size())) return 0;
  return dm->foodValue[myFoodID];
}

void DragFood::BindParts() {
  platform::Transform& t = transform();
  // The field's type picks the component to look for. A missing child leaves the field null, and
  // the code that fills the card checks for that.
  auto part = [&t]<class T>(const char* path, platform::Ref<T>& out) {
    platform::Transform* c = t.Find(path);
    out = c ? c->gameObject().GetComponent<T>() : nullptr;
  };
  part("FoodName", uiName);
  part("FoodPoint", uiPoint);
  part("ValueBadge/FoodValue", uiValue);
  part("CardFrame", uiCardFrame);
  part("CardColor", uiCardColor);
  part("ValueBadge", uiValueColor);
  part("FoodImage", uiImage);
}

// Fills the card for a place in the list. The id comes first, since the stock, points, name,
// colours and picture all follow from it.
void DragFood::UpdateItem(int index) {
  BindParts();
  MainScript* ms = MainScript::InstanceIfAny();
  myFoodID = CardFoodId(index, ms ? ms->startFoodID : 0);
  gameObject().SetName("FoodCard" + std::to_string(myFoodID));
  RenewFoodValue();

  const MasterData& md = MasterData::Get();
  // Both stay -1 when the nimlet's number isn't in the table, so no favourite or disliked food is
  // passed on.
  int like = -1, dislike = -1;
  if (DataManager* dm = DataManager::InstanceIfAny()) {
    if (dm->myNimletNo >= 0 && dm->myNimletNo < static_cast<int>(md.nimletData.size())) {
      const NimletParam& kind = md.nimletData.Row(dm->myNimletNo);
      like = kind.likeFood;
      dislike = kind.disLikeFood;
    }
  }
  myFoodPoint = FoodPoints(myFoodID, like, dislike);

  int category = 0;
  if (myFoodID < static_cast<int>(md.foodData.size())) {
    const FoodParam& food = md.foodData.Row(myFoodID);
    myFoodName = food.Name(CurrentLanguage());
    // The model name is more than a label: CreateFood builds the prefab path from it and looks up
    // the tints by it.
    myFoodName_En = food.model;
    category = food.category;
  }
  const glm::vec4 color = CategoryColor(category);
  if (ui::Text* t = uiName.Get()) {
    t->text = myFoodName;
    t->color = color;
  }
  if (ui::Text* t = uiPoint.Get()) {
    t->text = std::to_string(myFoodPoint) + "pt";
    t->color = color;
  }
  if (ui::Image* i = uiValueColor.Get()) i->color = color;
  if (ui::Image* i = uiCardColor.Get()) i->color = color;
  if (ui::Image* i = uiImage.Get()) i->sprite = food_ui::FoodSprite(myFoodID);
}

void DragFood::RenewFoodValue() {
  const int stock = Stock();
  // Remembered so that LateUpdate can tell when the number on the card is out of date.
  shownStock_ = stock;
  if (ui::Text* t = uiValue.Get()) t->text = std::to_string(stock);
  if (ui::Image* i = uiCardFrame.Get()) i->color = StockFrameColor(stock);
}

void DragFood::LateUpdate() {
  // Catches stock changes made elsewhere. A card that hasn't been filled yet has a negative id and
  // is skipped.
  if (myFoodID >= 0 && Stock() != shownStock_) RenewFoodValue();
}

void DragFood::OnBeginDrag(ui::PointerEventData& e) {
  PassBeginDrag(e);
  // Holds the horizontal start, which OnDrag compares with the finger's x to tell scrolling from
  // pulling.
  beginPosY = e.canvasPosition().x;
  withinCreateDist = true;
  SetDragging(true);
  // The layout has to be current before the two lines are measured; their positions are then kept
  // for the whole drag.
  ui::UiSystem::UpdateLayout();
  GameObject* dropLine = food_ui::DropLine();
  GameObject* closeLine = food_ui::CloseLine();
  dropLinePos = dropLine ? CanvasCentre(*dropLine) : glm::vec2(0);
  closeLinePos = closeLine ? CanvasCentre(*closeLine) : glm::vec2(0);
  MainScript* ms = MainScript::InstanceIfAny();
  const int inRoom = ms ? ms->currentFoodValue : 0;
  // Nothing can be pulled out when the room is full or the stock is empty, so the card springs
  // back at once.
  if (inRoom >= MainScript::maxFoodValue || Stock() <= 0) ScaleTo(1, 1, "easeOutElastic");
}

void DragFood::OnDrag(ui::PointerEventData& e) {
  const glm::vec2 p = e.canvasPosition();
  // Moving too far sideways makes this a scroll for the rest of the drag: withinCreateDist is set
  // again only by the next OnBeginDrag.
  if (withinCreateDist && std::abs(p.x - beginPosY) > kScrollDistance) {
    ScaleTo(1, 0.2f);
    withinCreateDist = false;
  }
  // Pulling out a food clears the flag, so the list stops scrolling while the same finger carries
  // the piece.
  if (IsDragging()) PassDrag(e);

  MainScript* ms = MainScript::InstanceIfAny();
  // Without a MainScript the room counts as full, so no food is made.
  const int inRoom = ms ? ms->currentFoodValue : MainScript::maxFoodValue;
  if (Stock() > 0 && inRoom < MainScript::maxFoodValue && withinCreateDist && IsDragging() &&
      p.y > dropLinePos.y) {
    // The stock drops only when a piece was really made; a failed CreateFood costs nothing.
    if (CreateFood(e.position)) {
      if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_pon);
      if (DataManager* dm = DataManager::InstanceIfAny()) dm->foodValue[myFoodID] -= 1;
      RenewFoodValue();
    }
    SetDragging(false);  // one food per drag
  }

  TouchManager* tm = TouchManager::InstanceIfAny();
  // The drawer gives way once something is carried past the close line. OpenFoodPanel is called
  // here with the panel open and in OnEndDrag with it shut, so both test the state first.
  if (tm && tm->touchObj.Get() && p.y > closeLinePos.y && food_ui::IsFoodPanelOpen()) food_ui::OpenFoodPanel();
}

void DragFood::OnEndDrag(ui::PointerEventData& e) {
  PassEndDrag(e);
  withinCreateDist = false;
  SetDragging(false);
  if (!food_ui::IsFoodPanelOpen()) food_ui::OpenFoodPanel();
}

// ---- the food piece ----

GameObject* DragFood::CreateFood(glm::vec2 screenPointer) {
  // Both checks come before any change, so on failure the room's count, the stock and the card's
  // scale stay as they were.
  auto prefab = platform::Assets::LoadPrefab("Prefab/Food/" + myFoodName_En);
  if (!prefab) {
    platform::LogError("リソースフォルダにファイルがありません");
    return nullptr;
  }
  MainScript* ms = MainScript::InstanceIfAny();
  GameObject* box = ms ? ms->FoodBox.Get() : nullptr;
  if (!box) {
    platform::LogError("No food box in this scene; the food stays in the drawer");
    return nullptr;
  }
  ScaleTo(1, 0.2f);
  // Counts the piece towards maxFoodValue, which OnDrag checks before making another.
  ms->currentFoodValue += 1;

  GameObject& food = prefab.value->Instantiate(&box->transform());
  food.SetName("Food_" + std::to_string(myFoodID));
  food.transform().SetLocalRotation(RandomTilt());
  food.SetTag("Food");
  const int foodLayer = platform::Layers::NameToLayer("Food");
  // A negative number means the layer doesn't exist; the piece then keeps its prefab's layers.
  if (foodLayer >= 0) SetLayerRecursive(food, foodLayer);

  auto& info = food.AddComponent<FoodInfo>();
  info.foodId = myFoodID;
  info.foodPoint = myFoodPoint;
  const MasterData& md = MasterData::Get();
  info.foodCategory = myFoodID < static_cast<int>(md.foodData.size()) ? md.foodData.Row(myFoodID).category : 0;

  food.transform().SetLocalPosition(DropPointUnder(screenPointer));

  // Foods that come in several colours, and fries of any length.
  if (myFoodName_En == "frenchfries") {
    // Only x is scaled, so the fries get longer or shorter but not thicker.
    food.transform().SetLocalScale({platform::Random::Range(0.5f, 1.5f), 1, 1});
  } else if (const int n = FoodTintCount(myFoodName_En); n > 0) {
    const FoodTint tint = FoodTintOf(myFoodName_En, platform::Random::Range(0, n));
    GameObject* target = &food;
    if (myFoodName_En == "candy") {
      platform::Transform* child = FindChild(food, "child");
      // For candy only the part named child is coloured; if it is missing, the piece stays
      // untinted.
      target = child ? &child->gameObject() : nullptr;
    }
    if (target) TintMeshes(*target, tint);
  }

  if (NimletManager* nm = NimletManager::InstanceIfAny()) nm->CheckFoodBoxChild();
  // Puts the piece in the finger's hold: CarriedPiece::Follow treats touchObj as carried, and the
  // camera's one-finger orbit pauses while it is set.
  if (TouchManager* tm = TouchManager::InstanceIfAny()) tm->touchObj = food;
  if (CameraManager* cm = CameraManager::InstanceIfAny()) cm->MoveHome();
  SystemManager::Vibrate(VibrateTypes::Success);
  return &food;
}

// ---- the list's callbacks ----

void FoodCardCreater::OnPostSetupItems() {
  // From here on OnUpdateItem ignores the list, so each card keeps the food it was given during
  // setup.
  setupDone_ = true;
  if (auto* scroll = gameObject().GetComponent<ui::ScrollRect>()) scroll->movementType = ui::MovementType::Unrestricted;
}

void FoodCardCreater::OnUpdateItem(int itemCount, GameObject& card) {
  if (setupDone_) return;
  // Objects without a DragFood are passed over.
  if (DragFood* drag = card.GetComponent<DragFood>()) drag->UpdateItem(itemCount);
}

}  // namespace nimlet
