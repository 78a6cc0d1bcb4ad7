// Growth: the level-up, the choice of the next kind, the level-up panel's contents and
// the evolution sequence of the main room.
#include "scenes/main/growth.h"

#include <algorithm>
#include <cmath>

#include "core/analytics_hook.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "core/text_table.h"
#include "pet/follow_obj.h"
#include "pet/nimlet_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/ui.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::PrefsStore;

namespace {

// Story lines the god starts from.
constexpr int kStoryFirstLevel = 100;
constexpr int kStoryNextGeneration = 120;
SoundManager* Sound() { return SoundManager::InstanceIfAny(); }

// Gives null both for a handle whose object is gone and for an object without a FollowObj, so
// callers need one test.
FollowObj* FollowOf(const platform::ObjectHandle& h) {
  GameObject* o = h.Get();
  return o ? o->GetComponent<FollowObj>() : nullptr;
}

// The animator may sit on a child, so the whole object is searched; a missing object or animator
// leaves the call without effect.
void SetAnimatorBool(const platform::ObjectHandle& h, const char* name, bool value) {
  GameObject* o = h.Get();
  if (!o) return;
  if (auto* anim = o->GetComponentInChildren<platform::Animator>()) anim->SetBool(name, value);
}

void GodSays(const std::string& text) {
  if (TextManager* tm = TextManager::InstanceIfAny()) tm->DirectDeisplayText(TextManager::kGod, text);
}

// Gives a button its full colour and touch back (the tutorial dims them).
void Undim(const platform::ObjectHandle& button) {
  GameObject* o = button.Get();
  if (!o) return;
  if (auto* group = o->GetComponent<platform::ui::CanvasGroup>()) {
    group->alpha = 1;
    group->interactable = true;
  }
}

// Turns the nimlet to the farthest corner of the floor: the camera comes to its front
// (about 6 m out), and that way is the only one sure to stay inside the box.
void FaceFarthestCorner(GameObject& nimlet) {
  const MainScript* ms = MainScript::InstanceIfAny();
  glm::vec2 half = ms ? ms->FloorArea() : glm::vec2(0);
  // Without a usable floor size both halves come from the stored room scale, held at 0.7 or more:
  // scale 1 gives 6, scale 0.5 gives 4.2 instead of 3.
  if (half.x <= 0 || half.y <= 0) half = glm::vec2(6 * std::max(PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE), 0.7f));
  const glm::vec3 p = nimlet.transform().position();
  // Each axis takes the side opposite the nimlet; a coordinate of exactly 0 takes the positive
  // side. half.y is the extent along z.
  const glm::vec2 corner(p.x > 0 ? -half.x : half.x, p.z > 0 ? -half.y : half.y);
  // x comes first in atan2 because yaw 0 looks along +z. With half (6, 6) and the nimlet at x 2, z
  // -1, the corner is (-6, 6), the offset (-8, 7) and the yaw about -49 degrees.
  const float yaw = glm::degrees(std::atan2(corner.x - p.x, corner.y - p.z));
  nimlet.transform().SetEulerAngles({0, yaw, 0});
}

}  // namespace

// ---- texts ----

std::string Growth::AgeText(const std::string& nickname, int age) {
  return GameText("GROWTH_AGE", {{"name", nickname}, {"age", age}});
}

std::string Growth::GiftText(const std::string& gift) { return GameText("GROWTH_GIFT", {{"gift", gift}}); }

std::string Growth::NewGoodsText() { return GameText("GROWTH_NEW_GOODS"); }

std::string Growth::StrangeText(const std::string& n) { return GameText("GROWTH_STRANGE", {{"name", n}}); }

std::string Growth::CongratulationText(const std::string& n, const std::string& kind) {
  return GameText("GROWTH_EVOLVED", {{"name", n}, {"kind", kind}});
}

// ---- component ----

void Growth::Start() {}

void Growth::Update() {
  DataManager* dm = DataManager::InstanceIfAny();
  UIManager* u = UIManager::InstanceIfAny();
  GameObject* menu = u ? u->mainPanel.Get() : nullptr;
  // The gauge moves only while the main menu is visible, so it stands still whenever
  // ShowMainMenu(false) has hidden the menu, as during the level-up panel.
  if (dm && menu && menu->activeInHierarchy()) dm->UpdatePointGauge();
}

void Growth::LateUpdate() {
  DataManager* dm = DataManager::InstanceIfAny();
  if (dm && dm->levelUpDue) LevelUp();
}

// ---- the level-up ----

void Growth::LevelUp() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  MainScript* ms = MainScript::InstanceIfAny();
  std::vector<std::string> interior;
  if (ms)
    for (const platform::ObjectHandle& piece : ms->myInterior) {
      GameObject* o = piece.Get();
      // A piece that no longer exists still adds an empty name, so the list keeps the length and
      // order of myInterior.
      interior.push_back(o ? o->name() : std::string());
    }
  // The draws in this order: the pair rule's coin, then the gift.
  const bool coinHigh = platform::Random::Range(0, 2) == 1;
  const int giftRoll = platform::Random::Range(0, 3);
  // The result is kept in a member because OpenLevelUpPanel(true) reads the gift slot and the
  // new-goods flag from it; it must be filled before the panel opens.
  lastLevelUp = RaiseLevel(*dm, std::move(interior), coinHigh, giftRoll);
  lastGiftSlot = lastLevelUp.giftSlot;
  if (ms) {
    // Only marks the evolution. It starts when the player closes the panel:
    // OpenLevelUpPanel(false) sees the flag and runs GrowUpNext.
    if (lastLevelUp.evolves) ms->isEvolutionTime = true;
    ms->UpdateInfo();
  }
  OpenLevelUpPanel(true);
  if (dm->myLevel == 1 && ms) SetAnimatorBool(ms->myNimlet, "Crawl", false);
}

void Growth::ShowMainMenu(bool show) {
  UIManager* u = UIManager::InstanceIfAny();
  if (GameObject* menu = u ? u->mainPanel.Get() : nullptr) menu->SetActive(show);
}

// Opening shows the outcome stored by LevelUp; closing carries the game on: evolution or music,
// the points held back, then the first-level story. A missing panel object skips only the panel
// itself, while menu, sound and points are still handled.
void Growth::OpenLevelUpPanel(bool open) {
  DataManager* dm = DataManager::Instance();
  MainScript* ms = MainScript::InstanceIfAny();
  GameObject* panel = levelupPanel.Get();
  if (!dm) return;
  if (open) {
    if (panel) SystemManager::PopUpPanel(*panel, true);
    ShowMainMenu(false);
    if (SoundManager* s = Sound()) {
      s->StopBGM();
      s->PlayStopSE(SoundManager::SE_levelup, true);
    }
    LevelUpView v;
    v.level = dm->myLevel;
    v.ageText = AgeText(dm->myNimletNickName, dm->myNimletAge);
    v.newGoods = lastLevelUp.newGoods;
    v.newGoodsText = NewGoodsText();
    if (v.newGoods && ms)
      if (GameObject* mark = ms->newShopItem.Get()) mark->SetActive(true);
    // The god's gift, handed out by the level-up rule.
    v.giftSlot = lastLevelUp.giftSlot;
    v.giftText = GiftText(StringTranslationText(GrowthRules::GiftName(v.giftSlot)));
    v.snack = dm->mySnackPt;
    v.vegetable = dm->myVegetablePt;
    v.sweets = dm->mySweetsPt;
    if (LevelUpPanel* view = panel ? panel->GetComponent<LevelUpPanel>() : nullptr) view->Show(v);
    return;
  }

  if (panel) SystemManager::PopUpPanel(*panel, false);
  // Must come before the branches below: the evolution and the first-level story hide the menu
  // again, and showing it after them would undo that.
  ShowMainMenu(true);
  if (SoundManager* s = Sound()) s->PlayStopSE(SoundManager::SE_levelup, false);
  const bool firstGeneration = dm->nowNimletGeneration <= 1;
  // The evolution branch starts no music and gives no lesson, since GrowUpNext stops the music and
  // brings back both at its own end.
  if (ms && ms->isEvolutionTime) {
    StartCoroutine(GrowUpNext());
  } else {
    if (SoundManager* s = Sound()) {
      s->PlaySE(SoundManager::SE_coin);
      StartCoroutine(s->FadeInBGM(SoundManager::BGM_main, 2));
    }
    // Reached only without an evolution. A first-generation nimlet that evolves at age 10 hears
    // the same lesson from GrowUpNext, so it is not told twice.
    if (dm->myNimletAge == 10) {
      if (firstGeneration)
        ExplainNextNimlet();
      else if (openRequestReviewPanel)
        openRequestReviewPanel();
    }
  }
  // The count is copied first, so the number of rounds is fixed even if AddPoint changes
  // extraPoint. Zero or less adds nothing.
  const int extra = dm->extraPoint;
  for (int i = 0; i < extra; ++i) dm->AddPoint();
  dm->extraPoint = 0;
  if (firstGeneration && dm->myNimletAge == 1) {
    if (ms) ms->CreateGod();
    ShowMainMenu(false);
    if (SoundManager* s = Sound()) StartCoroutine(s->FadeInBGM(SoundManager::BGM_god, 4));
    if (TextManager* tm = TextManager::InstanceIfAny()) tm->DisplayText(kStoryFirstLevel);
    if (UIManager* u = UIManager::InstanceIfAny()) {
      Undim(u->Btn_Room);
      Undim(u->Btn_Shop);
    }
  }
}

void Growth::ExplainNextNimlet() {
  if (SoundManager* s = Sound()) StartCoroutine(s->FadeInBGM(SoundManager::BGM_god, 4));
  if (TextManager* tm = TextManager::InstanceIfAny()) tm->DisplayText(kStoryNextGeneration);
  if (MainScript* ms = MainScript::InstanceIfAny()) ms->CreateGod();
}

// ---- the evolution ----

void Growth::ChangeCostume(const std::string& name) {
  MainScript* ms = MainScript::InstanceIfAny();
  GameObject* nimlet = ms ? ms->myNimlet.Get() : nullptr;
  if (!nimlet) return;
  if (FollowObj* f = nimlet->GetComponent<FollowObj>()) {
    // The loop holds pointers to the handles themselves, so that it can empty the fields in
    // FollowObj and not just copies of them.
    for (platform::ObjectHandle* part : {&f->headObj, &f->bodyObj, &f->wingObj, &f->handObj}) {
      if (GameObject* o = part->Get()) {
        // Off at once, so the new parts never share a frame with the old ones.
        o->SetActive(false);
        GameObject::Destroy(*o);
      }
      *part = platform::ObjectHandle();
    }
  }
  // Runs after the old parts are switched off and their handles emptied. It also runs when the
  // nimlet has no FollowObj, in which case no old part was removed.
  if (NimletManager* nm = NimletManager::Instance()) nm->SelectTexture(*nimlet, name);
}

void Growth::HideRoomForEvolution(bool hide) {
  MainScript* ms = MainScript::InstanceIfAny();
  // Restoring comes before the MainScript test because it needs only the recorded handles; pieces
  // destroyed in the meantime are skipped.
  if (!hide) {
    for (const platform::ObjectHandle& h : hiddenForEvolution_)
      if (GameObject* o = h.Get()) o->SetActive(true);
    hiddenForEvolution_.clear();
    return;
  }
  if (!ms) return;
  // A copy, so that adding the previous nimlet does not put it into the room's own furniture list.
  std::vector<platform::ObjectHandle> pieces = ms->myInterior;
  pieces.push_back(ms->myPreviousNimlet);
  for (const platform::ObjectHandle& h : pieces) {
    GameObject* o = h.Get();
    // Only pieces that were visible are recorded. Something already hidden before the evolution
    // therefore stays hidden when the room comes back.
    if (!o || !o->activeSelf()) continue;
    o->SetActive(false);
    hiddenForEvolution_.push_back(h);
  }
}

void Growth::PlaySparkle(GameObject& nimlet) {
  // At most one sparkle exists at a time; a leftover from an earlier call goes before its handle
  // is overwritten.
  if (GameObject* old = sparkle.Get()) GameObject::Destroy(*old);
  MainScript* ms = MainScript::InstanceIfAny();
  const glm::vec3 at = nimlet.transform().position() + glm::vec3(0, 0.1f, 0);
  GameObject* model = ms ? ms->particle_twinkle.Get() : nullptr;
  GameObject& s = model ? GameObject::Instantiate(*model) : GameObject::Create("particle_twinkle");
  s.transform().SetPosition(at);
  if (!model) {
    // Golden glints rising around the body for the length of the wait.
    auto& ps = s.AddComponent<platform::ParticleSystem>();
    // The floor of 0.3 keeps the effect visible on a tiny nimlet: scale 1 gives radius 0.9 and
    // sizes 0.12 to 0.26, scale 0.1 counts as 0.3 and gives radius 0.27 and sizes 0.064 to 0.12.
    const float body = std::max(nimlet.transform().lossyScale().x, 0.3f);
    ps.playOnAwake = false;
    ps.looping = false;
    // Glints start for 2.4 seconds and live up to 1.6, so the last fades by 4.0, before the object
    // is destroyed at 5. A longer duration or lifetime needs a later destroy.
    ps.duration = 2.4f;
    ps.shape = platform::ParticleShape::Sphere;
    ps.shapeRadius = 0.9f * body;
    ps.startLifetime = {0.8f, 1.6f};
    ps.startSpeed = {0.2f, 0.7f};
    ps.startSize = {0.08f * body + 0.04f, 0.2f * body + 0.06f};
    ps.startColor = {1, 0.9f, 0.45f, 1};
    // Negative gravity makes the glints drift upwards.
    ps.gravityModifier = -0.05f;
    ps.rateOverTime = 60;
    ps.bursts = {{0, 40}, {1.2f, 30}};
    ps.sizeOverLifetime = {1, 0};
    ps.blend = platform::BlendMode::Additive;
  }
  s.SetActive(true);
  // Started by hand because the system built above has playOnAwake off.
  if (auto* ps = s.GetComponent<platform::ParticleSystem>()) ps->Play();
  sparkle = s;
  GameObject::Destroy(s, 5.0);
}

void Growth::CountCollectedKinds() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  const int count = static_cast<int>(std::count_if(dm->getNimlet.begin(), dm->getNimlet.end(), [](int32_t n) { return n > 0; }));
  platform::Log(std::to_string(count) + "種類目のにむれっと！");
  constexpr std::pair<int, int> kMilestones[] = {{10, 17}, {20, 18}, {30, 19}, {40, 20}, {50, 21}, {53, 22}};
  // The match is exact: 10 kinds grant achievement 17, 11 kinds grant nothing. A count that stays
  // at 10 after another evolution asks for 17 again.
  for (const auto& [kinds, achievement] : kMilestones)
    if (count == kinds) dm->GetAchievement(achievement);
}

platform::Task Growth::GrowUpNext() {
  // The steps run over about 12.5 seconds of waits (5, 3.6, 0.9, 1 and 2). The nimlet is fetched
  // from its handle again after a wait, since it may have gone meanwhile.
  DataManager* dm = DataManager::Instance();
  MainScript* ms = MainScript::InstanceIfAny();
  if (!dm || !ms) co_return;
  evolving_ = true;

  // 1. Something is happening: the room makes way and the camera comes close.
  ShowMainMenu(false);
  if (UIManager* u = UIManager::InstanceIfAny())
    if (GameObject* present = u->PresentPanel.Get()) present->SetActive(false);
  GodSays(StrangeText(dm->myNimletNickName));
  if (SoundManager* s = Sound()) {
    s->StopBGM();
    s->PlaySE(SoundManager::SE_petting);
  }
  for (GameObject* food : GameObject::FindGameObjectsWithTag("Food"))
    if (food->activeInHierarchy()) GameObject::Destroy(*food);
  if (GameObject* hearts = ms->HeartBox.Get())
    for (platform::Transform* t : hearts->transform().children()) {
      GameObject& o = t->gameObject();
      if (o.handle() == ms->Heart_prefab || o.handle() == ms->HeartText_prefab) continue;  // the templates stay
      GameObject::Destroy(o);
    }
  if (GameObject* nimlet = ms->myNimlet.Get()) {
    // Turned before the camera gets its target, because the camera goes to the nimlet's front.
    FaceFarthestCorner(*nimlet);
    if (CameraManager* cm = CameraManager::InstanceIfAny()) cm->ChangeCamTarget(*nimlet);
    if (FollowObj* f = nimlet->GetComponent<FollowObj>()) {
      f->isEvolve = true;
      // Target and speed are cleared so that an old destination does not lead the nimlet away from
      // the pose just set.
      f->TargetObj = platform::ObjectHandle();
      f->TargetPos = glm::vec3(0);
      f->moveSpeed = 0;
    }
    SetAnimatorBool(ms->myNimlet, "Evolve", true);
  }
  HideRoomForEvolution(true);
  co_await platform::Wait(5);

  // 2. The sparkle.
  if (SoundManager* s = Sound()) s->PlaySE(SoundManager::SE_twinkle);
  if (GameObject* nimlet = ms->myNimlet.Get()) PlaySparkle(*nimlet);
  // The wait ends while the last glints are still in the air (up to 4.0 seconds), so the change of
  // body happens under them.
  co_await platform::Wait(3.6);

  // 3. The new body.
  ChangeCostume(dm->myNimletCodeName);
  if (FollowObj* f = FollowOf(ms->myNimlet)) f->isEvolve = false;
  SetAnimatorBool(ms->myNimlet, "Evolve", false);
  co_await platform::Wait(0.9);

  // 4. The god congratulates.
  GodSays(CongratulationText(dm->myNimletNickName, dm->myNimletName));
  if (SoundManager* s = Sound()) {
    StartCoroutine(s->FadeInBGM(SoundManager::BGM_main, 2));
    s->PlaySE(SoundManager::SE_evolution);
  }
  // Without this reset the next closing of the level-up panel would start another evolution.
  ms->isEvolutionTime = false;
  ShowMainMenu(true);
  co_await platform::Wait(1);

  // 5. Collection milestones, and the next generation's lesson.
  CountCollectedKinds();
  // Told here, after the congratulation, because OpenLevelUpPanel leaves the lesson out when an
  // evolution follows.
  if (dm->nowNimletGeneration <= 1 && dm->myNimletAge == 10) ExplainNextNimlet();
  co_await platform::Wait(2);

  // 6. The room comes back.
  HideRoomForEvolution(false);
  evolving_ = false;
}

}  // namespace nimlet
