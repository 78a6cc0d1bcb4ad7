// RoomScript: the loose coins, today's visitor and its drops, the special visitors, and
// collecting what lies on the floor.
#include "core/data_manager.h"
#include "core/drop_items.h"
#include "core/localization.h"
#include "core/master_data.h"
#include "core/visitor_rules.h"
#include "pet/nimlet_manager.h"
#include "pet/random_positions.h"
#include "pet/special_nimlet_script.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/wall_clock.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "services/drop_item_info.h"
#include "scenes/playroom/room_script.h"
#include "services/sound_manager.h"
#include "services/tween_extension.h"

namespace nimlet {

using platform::GameObject;
using platform::ObjectHandle;
using platform::PrefsStore;
namespace ui = platform::ui;

namespace {

// Turns about the upright axis only, so a resting item faces a random way without being tipped
// over.
glm::quat RandomYaw() {
  return glm::angleAxis(glm::radians(static_cast<float>(platform::Random::Range(0, 360))), glm::vec3(0, 1, 0));
}

// Turns about all three axes, for items that are let go in the air and not laid down.
glm::quat RandomTumble() {
  const glm::vec3 e(platform::Random::Range(0, 360), platform::Random::Range(0, 360), platform::Random::Range(0, 360));
  return glm::quat(glm::radians(e));
}

// Resting items lie still until collected: no gravity, every motion frozen.
void Freeze(GameObject& item) {
  // An item without a Rigidbody is left as it is, since nothing would move it by physics anyway.
  if (auto* body = item.GetComponent<platform::Rigidbody>()) {
    body->SetUseGravity(false);
    body->SetConstraints(platform::kFreezeAll);
  }
}

// Marks the object as collectable and writes on it what CollectDropItem reads back later. A
// DropItemInfo already on the model is reused, so the item does not end up with two that disagree.
void Tag(GameObject& item, const std::string& itemName, int id) {
  item.SetTag("DropItem");
  item.SetName(itemName);
  auto* info = item.GetComponent<DropItemInfo>();
  if (!info) info = &item.AddComponent<DropItemInfo>();
  info->itemName = itemName;
  info->id = id;
}

std::string FoodModelName(int id) {
  const MasterData& md = MasterData::Get();
  // The id is checked before the row is read; -1 or an id equal to the table's size gives an empty
  // name, which CreateDropItem treats as having no model.
  if (id < 0 || id >= static_cast<int>(md.foodData.size())) return {};
  return md.foodData.Row(id).model;
}

}  // namespace

glm::vec3 RoomScript::RandomDropPos() const {
  RoomRandomPos* spots = roomRandomPos.Get();
  // Without the spot list every item lands on the box's own origin, one on top of the other.
  return spots ? spots->Pick() : glm::vec3(0);
}

// Makes one item under dropItemBox and returns it active and tagged, but neither placed nor
// frozen: the caller does both. The id counts only for food. An unknown name or a missing model
// gives null, so each caller must check before using the result.
GameObject* RoomScript::CreateDropItem(const std::string& itemName, int id) {
  GameObject* parent = dropItemBox.Get();
  platform::Transform* under = parent ? &parent->transform() : nullptr;
  GameObject* item = nullptr;
  if (itemName == "coin" || itemName == "10coin") {
    GameObject* model = (itemName == "coin" ? drop_1coin_Model : drop_10coin_Model).Get();
    if (!model) return nullptr;
    item = &GameObject::Instantiate(*model, under);
  } else if (itemName == "food") {
    const std::string name = FoodModelName(id);
    item = name.empty() ? nullptr : platform::Assets::InstantiatePrefab("Prefab/Food/" + name, under);
    if (!item) {
      platform::Log("drop item food " + std::to_string(id) + " has no model");
      return nullptr;
    }
    // Our food models are made at the size a nimlet eats them: shown as they are.
    item->transform().SetLocalScale(glm::vec3(kDropFoodScale));
  } else {
    return nullptr;
  }
  Tag(*item, itemName, id);
  // Switched on last, so the item already carries its tag and info when it becomes active, even if
  // the model it came from is an inactive template.
  item->SetActive(true);
  return item;
}

// ---- the loose coins ----

void RoomScript::CreateLooseCoins() {
  for (int i = 0; i < 5; ++i) {
    GameObject* coin = CreateDropItem("coin", 0);
    // All five come from the same model, so if one cannot be made the rest could not be either.
    if (!coin) return;
    Freeze(*coin);
    coin->transform().SetLocalPosition(RandomDropPos() + glm::vec3(0, 0.01f, 0));
    coin->transform().SetLocalRotation(RandomYaw());
  }
}

// ---- today's visitor ----

void RoomScript::CreatePreviousNimlet() {
  DataManager* dm = DataManager::InstanceIfAny();
  // The label goes off first and comes on only at the very end, so each early return below leaves
  // the room without a visitor's label.
  SetPresentShown(false);
  if (!dm) return;
  // The same schedule as the main room's: one rule for both.
  const std::optional<VisitorSchedule> schedule = TodaysVisitor(*dm);
  if (!schedule || !schedule->present) return;
  std::optional<GenerationRecord> record = dm->ReadGenerationRecord(schedule->generation);
  if (!record) {
    platform::Log("today's visitor, generation " + std::to_string(schedule->generation) + ", has no record");
    return;
  }
  const MasterData& md = MasterData::Get();
  // The kind comes from a saved record, so it is checked against the table before Row is called
  // with it.
  if (record->kind < 0 || record->kind >= static_cast<int>(md.nimletData.size())) {
    platform::Log("today's visitor has kind " + std::to_string(record->kind) + ", which the kind table lacks");
    return;
  }
  const NimletParam& kind = md.nimletData.Row(record->kind);
  // Both names are stored before the test below, so they are set even if the visitor then stays
  // away. UpdatePresentValueText builds the label from them.
  nowPreviousNimletName = record->nickname;
  nowPreviousNimletLikeFoodName = FavouriteFoodName(kind.likeFood, CurrentLanguage());
  // A visitor of the same kind as the player's own nimlet does not appear: no figure, no drops and
  // no label.
  if (record->kind == dm->myNimletNo) {
    platform::Log("現在と名前がかぶった");
    return;
  }
  NimletManager* nm = NimletManager::InstanceIfAny();
  GameObject* model = freewalk_model.Get();
  if (!nm || !model) return;
  GameObject& visitor = nm->CreateNimlet(kind.nameEn, *model, record->scale);
  if (GameObject* box = previousNimletBox.Get()) visitor.transform().SetParent(&box->transform(), true);
  myPreviousNimlet = visitor.handle();
  // Lays the drops and writes the label's text, so the label is already right when the next line
  // shows it.
  CreateNimletDropItem(kind.likeFood);
  SetPresentShown(true);
}

void RoomScript::SetPresentShown(bool shown) {
  if (ui::Text* t = presentText.Get()) t->gameObject().SetActive(shown);
}

void RoomScript::CreateNimletDropItem(int likeFoodNo) {
  // The number of drops is worked out from the same saved value that the label shows. A liking of
  // kLikeCoins lays "10coin" items with id 0; any other number lays food with that number as its
  // id.
  const int n = VisitorDropsLeft(PrefsStore::GetInt(DataManager::GET_DROP_ITEM_VALUE));
  const bool coins = likeFoodNo == NimletParam::kLikeCoins;
  for (int i = 0; i < n; ++i) {
    GameObject* item = CreateDropItem(coins ? "10coin" : "food", coins ? 0 : likeFoodNo);
    // Leaves the loop but not the method, so the label is still written after a failure.
    if (!item) break;
    Freeze(*item);
    item->transform().SetLocalPosition(RandomDropPos() + glm::vec3(0, coins ? 0 : FoodDropHeight(likeFoodNo), 0));
    item->transform().SetLocalRotation(RandomYaw());
  }
  UpdatePresentValueText();
}

void RoomScript::UpdatePresentValueText() {
  if (ui::Text* t = presentText.Get())
    t->text = VisitorLabel(nowPreviousNimletName, nowPreviousNimletLikeFoodName,
                           PrefsStore::GetInt(DataManager::GET_DROP_ITEM_VALUE));
}

// ---- what the room camera's taps do ----

void RoomScript::CollectDropItem(GameObject& item) {
  DataManager* dm = DataManager::InstanceIfAny();
  // Destroy does not take the object away at once, so a second tap can still reach an item already
  // collected. This test keeps it from being paid out twice.
  if (!dm || item.destroyPending()) return;
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_coin);
  auto* info = item.GetComponent<DropItemInfo>();
  // The nimlet:: prefix is needed, because inside the class the plain name finds this method and
  // hides the free function. An item without info is passed on with an empty name and id 0.
  const CollectedDrop got = nimlet::CollectDropItem(*dm, info ? info->itemName : std::string(), info ? info->id : 0);
  if (got.coins > 0) ShowMyCoin();
  // Needs the item's position, so it must run before the item is destroyed below.
  ShowDropLabel(item, got.label);
  if (ui::Text* t = presentText.Get(); t && t->gameObject().activeSelf()) UpdatePresentValueText();
  GameObject::Destroy(item);
}

void RoomScript::ShowDropLabel(GameObject& item, const std::string& label) {
  GameObject* model = DropItemText_prefab.Get();
  GameObject* root = canvas.Get();
  platform::Camera* cam = platform::Camera::main();
  // Without a template, canvas or camera only the label is lost; the item has already been
  // credited by then.
  if (!model || !root || !cam) return;
  const glm::vec3 at = cam->WorldToCanvasPoint(item.transform().position());
  GameObject& pop = GameObject::Instantiate(*model, &root->transform());
  pop.transform().SetPosition({at.x, at.y, 0});
  // Starts at scale 0 so that the first tween can make it grow; at full size it would flash up
  // before the animation.
  pop.transform().SetLocalScale(glm::vec3(0));
  // The true makes the search include inactive objects, which is needed because the clone is still
  // switched off here.
  if (auto* text = pop.GetComponentInChildren<ui::Text>(true)) text->text = DropPopupText(label);
  pop.SetActive(true);
  TweenStep grow{&platform::Tween::ScaleTo, platform::TweenArgs::Vec(glm::vec3(1))};
  grow.args.time = 0.8f;
  grow.args.easeType = "easeOutBack";
  TweenStep shrink{&platform::Tween::ScaleTo, platform::TweenArgs::Vec(glm::vec3(0))};
  shrink.args.time = 0.8f;
  shrink.args.easeType = "easeInExpo";
  TweenExtension::SerialPlay(pop, {grow, shrink});
  // The two tweens take 0.8 seconds each, 1.6 in all, so the clone is removed 0.4 seconds after it
  // has shrunk to nothing.
  GameObject::Destroy(pop, 2);
}

void RoomScript::OpenSpecialNimlet(GameObject& special) {
  if (special.destroyPending()) return;
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_delete);
  CreateParticle(particle_smoke, special, 1);
  // The tap may have hit a child of the visitor, so the script is looked for upwards, and its
  // object is the one removed. With no script, only the tapped object goes and nothing is dropped.
  auto* script = special.GetComponentInParent<SpecialNimletScript>();
  GameObject& owner = script ? script->gameObject() : special;
  if (script) {
    const glm::vec3 base = owner.transform().position();
    for (int i = 0; i < script->itemValue; ++i) {
      GameObject* item = CreateDropItem(script->itemName, script->foodId);
      if (!item) break;  // an unknown item name gives nothing
      // Stacked upwards from one base point, so three items start at heights 0, 0.1 and 0.2 and do
      // not begin inside each other. They are not frozen, unlike the resting drops, so physics can
      // let them fall.
      item->transform().SetPosition(base + glm::vec3(0, i * 0.1f, 0));
      item->transform().SetRotation(RandomTumble());
    }
  }
  // Stores just the local hour, 0 to 23, without the day, and does so even if no item came out.
  PrefsStore::SetInt(DataManager::SPECIAL_NIMLET_TOUCH_HOUR, platform::WallClock::Local().hour);
  GameObject::Destroy(owner);
}

// Plays a copy of the effect slightly above the object, where value caps the number of particles.
// The effect is not a child of the object, so it goes on after the object is destroyed, and it is
// removed after 3 seconds.
void RoomScript::CreateParticle(const ObjectHandle& particle, GameObject& at, int value) {
  GameObject* model = particle.Get();
  if (!model) return;
  GameObject& effect = GameObject::Instantiate(*model, at.transform().position() + glm::vec3(0, 0.1f, 0),
                                               glm::quat(1, 0, 0, 0));
  effect.SetActive(true);
  if (auto* ps = effect.GetComponent<platform::ParticleSystem>()) {
    // Set before Restart, so the new run begins with this limit.
    ps->maxParticles = value;
    ps->Restart();
  }
  GameObject::Destroy(effect, 3);
}

}  // namespace nimlet
