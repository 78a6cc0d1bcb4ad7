// FlowerScript: a plot's bud, flower and slot; FlowerSpring: the ripe flower's tie.
#include "scenes/farm/flower_script.h"

#include <algorithm>
#include <cmath>

#include "core/data_manager.h"
#include "core/farm_rules.h"
#include "core/localization.h"
#include "core/master_data.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/render/render.h"
#include "scenes/farm/farm_script.h"
#include "services/sound_manager.h"

namespace nimlet {

using platform::GameObject;

namespace {

// The bar's picture: growing, or ripe for the food's group.
platform::ui::SpritePtr BarPicture(const FarmScript& farm, int foodId, bool ripe) {
  // A growing plot shows the same picture whatever its food, so the bar does not tell the food's
  // group before it is ripe.
  if (!ripe) return farm.normal;
  switch (farm::FoodGroup(foodId)) {
    case 2: return farm.vegetable_finish;
    case 3: return farm.sweets_finish;
    default: return farm.snack_finish;
  }
}

// Every renderer of an object tree whose material is marked as the part to colour.
void Tint(GameObject& root, const std::string& part, const glm::vec3& rgb) {
  // Inactive children are included, so hidden parts are coloured too. Only renderers whose object
  // has the given name change, and each material keeps its own alpha.
  for (platform::MeshRenderer* r : root.GetComponentsInChildren<platform::MeshRenderer>(true)) {
    if (r->gameObject().name() != part) continue;
    platform::Material& m = r->material();
    m.color = {rgb, m.color.a};
  }
}

}  // namespace

// The parts are found by name among the children of the plot and of its slot. A missing part
// leaves its handle empty and is skipped later. InitFlower comes last because it works on these
// handles.
void FlowerScript::Start() {
  if (platform::Transform* f = transform().Find("Flower")) flowerObj = f->gameObject();
  if (platform::Transform* b = transform().Find("Tsubomi")) budObj = b->gameObject();
  if (GameObject* slot = mySlot.Get()) {
    if (platform::Transform* b = slot->transform().Find("Bar")) bar = b->gameObject().GetComponent<platform::ui::Image>();
    if (platform::Transform* t = slot->transform().Find("Time")) timeText = t->gameObject().GetComponent<platform::ui::Text>();
  }
  InitFlower();
}

// Puts the plot back to the start of a growth, working everything out from the controller's food
// list and the recorded planting time. It runs at the start, after a harvest and when a planting
// time was corrected, so it must be able to run again at any stage.
void FlowerScript::InitFlower() {
  FarmScript* farm = FarmScript::InstanceIfAny();
  DataManager* dm = DataManager::InstanceIfAny();
  // Without a controller, or with a list too short for this slot, the slot number itself serves as
  // the food number.
  myFoodID = farm && mySlotNo >= 0 && static_cast<size_t>(mySlotNo) < farm->foodID.size() ? farm->foodID[mySlotNo] : mySlotNo;
  const FoodData& foods = MasterData::Get().foodData;
  if (myFoodID >= 0 && static_cast<size_t>(myFoodID) < foods.size()) {
    myFoodName = foods.param[myFoodID].Name(CurrentLanguage());
  } else {
    platform::LogError("はたけ " + std::to_string(mySlotNo) + ": food " + std::to_string(myFoodID) + " is not in the food table");
    myFoodName.clear();
  }
  // The growing time depends on the slot and not on the food, so a newly chosen food does not
  // change how long the plot takes.
  myInterval = farm::GrowSeconds(mySlotNo);
  // A negative slot number becomes a huge value in the cast and fails the test like one that is
  // too large; both count as planted now.
  const int64_t planted = dm && static_cast<size_t>(mySlotNo) < dm->plantTime.size() ? dm->plantTime[mySlotNo]
                                                                                     : platform::WallClock::UtcTicks();
  goalTime = farm::GoalTicks(planted, mySlotNo);

  if (GameObject* f = flowerObj.Get()) {
    f->SetActive(false);
    f->transform().SetLocalPosition(glm::vec3(0));
    // Clears the speed and the hold left from the last pull, so the next ripe flower appears still
    // and in its place.
    if (auto* spring = f->GetComponent<FlowerSpring>()) spring->Rest();
  }
  if (GameObject* b = budObj.Get()) {
    b->SetActive(true);
    b->transform().SetLocalPosition(glm::vec3(0));
    b->transform().SetLocalScale(glm::vec3(0));
  }
  // Sends Update back to Grow. A plot whose goal has already passed goes through Grow once and
  // reaches Finish in that same call.
  isFinish = false;
  hue = farm::StartHue(farm::RestSeconds(goalTime, platform::WallClock::UtcTicks()));
  if (platform::ui::Image* b = bar.Get(); b && farm) b->sprite = BarPicture(*farm, myFoodID, false);
}

void FlowerScript::Update() {
  FollowSlot();
  // The slot follows the plot in both states, but a ripe plot does no growth work; it keeps its
  // name on the label until InitFlower clears isFinish.
  if (isFinish) {
    SetTime(myFoodName);
    return;
  }
  Grow(platform::Time::deltaTime());
}

void FlowerScript::FollowSlot() {
  GameObject* slot = mySlot.Get();
  platform::Camera* cam = platform::Camera::main();
  if (!slot || !cam) return;
  // The point is taken above the plot in the world and projected afresh each frame, so the label
  // stays over its plot while the camera moves.
  const glm::vec3 above = transform().position() + glm::vec3(0, kSlotHeight, 0);
  const glm::vec3 p = cam->WorldToCanvasPoint(above);
  auto* rt = slot->GetComponent<platform::ui::RectTransform>();
  if (!rt) return;
  // Behind the camera the projection means nothing: the slot waits out of sight.
  if (p.z <= 0) {
    rt->SetAnchoredPosition({-1000, -1000});
    return;
  }
  rt->SetAnchoredPosition({p.x, p.y});
}

void FlowerScript::Grow(float dt) {
  hue = farm::NextHue(hue, dt);
  const glm::vec3 rgb = farm::HsvColor(hue, 240, 255);
  objColor = {rgb, 1};
  ColourBud(rgb);

  // The time left comes from the clock, not from adding up frame times, so growth goes on while
  // the game is paused or closed. Only the colour depends on dt.
  restOfTime = farm::RestSeconds(goalTime, platform::WallClock::UtcTicks());
  const float grown = farm::GrowthFraction(restOfTime, myInterval);
  if (GameObject* b = budObj.Get()) b->transform().SetLocalScale(glm::vec3(grown));
  SetTime(farm::TimeLeftText(restOfTime, CurrentLanguage()));
  if (platform::ui::Image* b = bar.Get()) b->fillAmount = grown;
  if (restOfTime <= 0) Finish();
}

// Runs once per growth, since isFinish keeps Update away from Grow afterwards. The bud gives way
// to the flower, whose petals take a colour that depends on the food, and the label changes from
// the time left to the food's name.
void FlowerScript::Finish() {
  isFinish = true;
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_pon);
  if (GameObject* b = budObj.Get()) b->SetActive(false);
  if (GameObject* f = flowerObj.Get()) {
    f->SetActive(true);
    Tint(*f, "Petal", farm::HsvColor(farm::RipeHue(myFoodID), 240, 255));
  }
  if (platform::ui::Image* b = bar.Get()) {
    b->fillAmount = 1;
    if (FarmScript* farm = FarmScript::InstanceIfAny()) b->sprite = BarPicture(*farm, myFoodID, true);
  }
  SetTime(myFoodName);
}

void FlowerScript::SetTime(const std::string& text) {
  // The label changes once a second; setting the same text again would lay it out anew.
  platform::ui::Text* t = timeText.Get();
  if (t && t->text != text) t->text = text;
}

void FlowerScript::ColourBud(const glm::vec3& rgb) {
  if (GameObject* b = budObj.Get()) Tint(*b, "Bud", rgb);
}

// ---- the ripe flower's tie ----

void FlowerSpring::Update() {
  if (held) return;
  // A long frame counts as at most 1/30 second, so after a stall of half a second the flower takes
  // one small step instead of leaping past its place.
  const float dt = std::min(platform::Time::deltaTime(), 1.0f / 30);
  if (atRest()) return;
  const glm::vec3 offset = transform().localPosition();
  // Semi-implicit Euler: stable for these stiffnesses at any frame rate capped above.
  velocity += (-stiffness * offset - damping * velocity) * dt;
  glm::vec3 next = offset + velocity * dt;
  // Both the distance and the speed must be small. Testing the distance alone would stop a flower
  // that is swinging fast through the centre.
  if (glm::length(next) < 0.002f && glm::length(velocity) < 0.02f) {
    Rest();
    return;
  }
  transform().SetLocalPosition(next);
}

void FlowerSpring::Fling(const glm::vec3& worldVelocityChange) {
  held = false;
  const platform::Transform* parent = transform().parent();
  // The spring works in the parent's space, so the world velocity is turned by the inverse of the
  // parent's rotation; the parent's scale is not considered. It is added to the speed the flower
  // already has.
  velocity += parent ? glm::vec3(glm::inverse(parent->rotation()) * worldVelocityChange) : worldVelocityChange;
}

void FlowerSpring::Rest() {
  held = false;
  velocity = glm::vec3(0);
  transform().SetLocalPosition(glm::vec3(0));
}

// A flower flung from its exact place has no offset yet but does have speed, so both are tested;
// otherwise Update would ignore the fling.
bool FlowerSpring::atRest() const {
  return glm::length(velocity) < 1e-4f && glm::length(transform().localPosition()) < 1e-4f;
}

}  // namespace nimlet
