// The nimlet's main-room behaviour (see follow_obj.h).
#include "pet/follow_obj.h"

#include <algorithm>
#include <cmath>

#include "core/data_manager.h"
#include "pet/pet_room.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"
#include "services/sound_manager.h"
#include "story/text_manager.h"

namespace nimlet {
using platform::GameObject;
using platform::ObjectHandle;
using platform::PrefsStore;
using platform::Random;

namespace {
// Update runs each frame: it sends moveSpeed and a steering value to the animator, refreshes
// TargetPos from TargetObj and watches the needs of the player's nimlet. Once a second it calls
// ActionPer1sec, which picks wander points, lets ApplyRoll set behaviour flags, and ends in
// ActionStep, where the flags become animator parameters and a new moveSpeed. Contacts and petting
// change the same flags and targets between ticks. Two nimlets can affect each other through
// OtherNimlet, for chasing and for sharing out chairs. A newborn leaves Update before the tick, so
// none of the rolls apply to it.
constexpr const char* kNosePath = "metarig/hips/spine/neck/head/nose";
constexpr const char* kHeadPath = "metarig/hips/spine/neck/head";

int Age() {
  DataManager* dm = DataManager::InstanceIfAny();
  return dm ? dm->myNimletAge : 0;
}
float NimletScale() {
  DataManager* dm = DataManager::InstanceIfAny();
  return dm ? dm->myNimletScale : 0.5f;
}
// The handle is emptied as well, because the create functions take an empty handle as leave to
// make a new effect.
void DestroyIfAny(ObjectHandle& h) {
  if (GameObject* o = h.Get()) GameObject::Destroy(*o);
  h = ObjectHandle();
}
// An object already queued for destruction counts as absent, so callers don't chase or wait for a
// nimlet that is about to vanish.
FollowObj* FollowOf(const ObjectHandle& h) {
  GameObject* o = h.Get();
  return o && !o->destroyPending() ? o->GetComponent<FollowObj>() : nullptr;
}
// The category comes from the room's table, not from a tag; without a room, or for an unlisted
// object, the answer is no.
bool IsChair(GameObject& o) {
  PetRoom* ms = PetRoom::Current();
  if (!ms) return false;
  auto it = ms->interiorCategory.find(o.handle());
  return it != ms->interiorCategory.end() && it->second == "chair";
}
}  // namespace

FollowObj::FollowObj() {
  RegisterMethod("SelectRelaxAction", [this] { SelectRelaxAction(); });
  RegisterMethod("QuitRelax", [this] { QuitRelax(); });
  RegisterMethod("TumbleSound", [this] { TumbleSound(); });
  RegisterMethod("QuitSitUp", [this] { QuitSitUp(); });
}

// The copy registers its own methods (the registered ones capture the original).
FollowObj::FollowObj(const FollowObj& other) : FollowObj() {
  // Templates, costume handles, target and behaviour flags are carried over. The animator, the
  // timer and the handles of running effects are left at their defaults: sharing effect handles
  // would let one nimlet destroy the other's bubble or particles.
  headObj = other.headObj;
  bodyObj = other.bodyObj;
  handObj = other.handObj;
  wingObj = other.wingObj;
  TargetObj = other.TargetObj;
  TargetPos = other.TargetPos;
  moveSpeed = other.moveSpeed;
  isEvolve = other.isEvolve;
  isSleep = other.isSleep;
  isChasing = other.isChasing;
  isSit = other.isSit;
  isRelax = other.isRelax;
  isSitUp = other.isSitUp;
  isJoy = other.isJoy;
  isPickUp = other.isPickUp;
  balloonModel = other.balloonModel;
  particle_zzz = other.particle_zzz;
  particle_hungry = other.particle_hungry;
  particle_sleepy = other.particle_sleepy;
}

bool FollowObj::isMyNimlet() const {
  PetRoom* ms = PetRoom::Current();
  return ms && ms->myNimlet == gameObject().handle();
}

// The player's nimlet is paired with the previous one, and any other nimlet with the player's. The
// result is null when there is no partner, so callers must check it.
FollowObj* FollowObj::OtherNimlet() const {
  PetRoom* ms = PetRoom::Current();
  if (!ms) return nullptr;
  FollowObj* other = isMyNimlet() ? FollowOf(ms->myPreviousNimlet) : FollowOf(ms->myNimlet);
  return other == this ? nullptr : other;
}

// ---- rules ----

float FollowObj::ReachDistance(float scaleX) {
  // Grows with the body and levels off: scale 0.5 or less gives 0.8, scale 1 gives 1.2, and 1.5 or
  // more gives 1.6.
  float s = scaleX - 0.5f;
  return s < 0 ? 0.8f : 0.8f + 0.8f * std::min(s, 1.0f);
}

// Height is ignored so that a target lying above or below the nimlet's origin can still count as
// reached.
float FollowObj::HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// c is the vertical part of the cross product of forward and target direction, so its sign tells
// the side. Facing +z, a target 45 degrees towards +x gives about 0.71. At the side or behind, the
// value jumps to a full 1 or -1; directly behind, c is 0 and -1 is chosen, so the nimlet turns
// instead of walking on.
float FollowObj::SteerDirection(const glm::quat& rootRotation, const glm::vec3& rootPosition, const glm::vec3& target) {
  glm::vec3 f = rootRotation * glm::vec3(0, 0, 1);
  glm::vec3 d = target - rootPosition;
  float len = glm::length(d);
  d = len > 1e-5f ? d / len : glm::vec3(0);
  float c = f.z * d.x - f.x * d.z;
  if (glm::dot(f, d) > 0) return c;
  return c > 0 ? 1.0f : -1.0f;
}

glm::vec3 FollowObj::RandamPos() const {
  const PetRoom* room = PetRoom::Current();
  const glm::vec2 area = room ? room->FloorArea() : PetRoom::DefaultFloorArea();
  // FloorArea is used as half extents: 6 gives a range of -5 to 5. The lower bound of 0 keeps the
  // range from turning inside out on a floor smaller than the margin.
  float x = std::max(area.x - 1, 0.0f), z = std::max(area.y - 1, 0.0f);
  return {Random::Range(-x, x), 0.0f, Random::Range(-z, z)};
}

bool FollowObj::IsNimletFront() const {
  platform::Camera* cam = platform::Camera::main();
  if (!cam) return false;
  glm::vec3 v = transform().position() - cam->transform().position();
  float len = glm::length(v);
  v = len > 1e-5f ? v / len : glm::vec3(0);
  // The limit of -0.85 allows about 32 degrees between the nimlet's forward and the direction to
  // the camera.
  return glm::dot(transform().forward(), v) < -0.85f;
}

// ---- lifecycle ----

void FollowObj::Start() {
  animator = gameObject().GetComponent<platform::Animator>();
  int age = Age();
  if (isMyNimlet() && age <= 1) {
    if (animator) animator->SetTrigger("BabyStart");
    // A newborn keeps a zero TargetPos and its moveSpeed, since it does not wander.
    if (age == 0) return;
  }
  TargetPos = RandamPos();
  // A speed that was set or copied before Start is kept; only 0 is replaced.
  if (moveSpeed == 0) moveSpeed = Random::Range(0.1f, 0.5f);
}

void FollowObj::Update() {
  const bool mine = isMyNimlet();
  const int age = Age();
  if (mine && age <= 1) {
    if (isSleep) {
      if (animator && animator->GetBool("Crawl")) {
        animator->SetBool("Crawl", false);
        platform::Log("Crawlオフ");
      }
      // Runs on each sleeping frame, which makes no duplicates because existing handles are
      // skipped.
      CreateSleepBaloon();
      if (age == 0) return;
    } else {
      DestroySleepEffects();
    }
    if (!isSleep && animator && PrefsStore::GetInt(DataManager::COMPLETE_TUTORIAL_NUMBER) > 2) {
      PetRoom* ms = PetRoom::Current();
      // Crawling needs both appetite and a target object, so it stops by itself once the food is
      // gone or the nimlet is full.
      animator->SetBool("Crawl", ms && ms->CheckCanEat() && static_cast<bool>(TargetObj));
    }
    if (age == 0) {
      // A newborn takes no per-second actions, but its crawl turns by "Direction" as a
      // walk does, so it heads for a food behind it instead of circling to it.
      GameObject* target = TargetObj.Get();
      if (animator && target && animator->GetBool("Crawl"))
        animator->SetFloat("Direction",
                           SteerDirection(animator->rootRotation(), animator->rootPosition(), target->transform().position()),
                           DirectionDampTime, platform::Time::deltaTime());
      return;
    }
  }
  if (!animator) return;
  const float dt = platform::Time::deltaTime();
  animator->SetFloat("Speed", moveSpeed, SpeedDampTime, dt);

  // The timer starts at 0, so the first tick comes on the first frame that gets here. It is reset
  // to 1 rather than increased by 1, so a long frame causes one tick and no burst of missed ones.
  timer -= dt;
  if (timer <= 0) {
    timer = 1;
    ActionPer1sec(Random::Range(0, 200));
  }

  if (GameObject* target = TargetObj.Get()) {
    TargetPos = target->transform().position();
    // Steering uses the full 3D direction. A height difference to the furniture would shorten its
    // horizontal part and weaken the turn, so the nimlet's own height is used.
    if (target->CompareTag("Interior")) TargetPos.y = transform().position().y;
  }
  if (!IsNoTarget(TargetPos)) Steer();

  if (mine) {
    PetRoom* ms = PetRoom::Current();
    DataManager* dm = DataManager::InstanceIfAny();
    int hungry = ms ? ms->hungryTime : 0;
    isUnHappy = hungry >= PetRoom::unHappyBorder;
    bool nowHungry = hungry >= PetRoom::maxHungryTime;
    // FeelHungry and FeelSleepy are called only when the state changes, so their particles are
    // made or removed once per change, not per frame.
    if (nowHungry != feelHungry) FeelHungry(nowHungry);
    bool nowSleepy = dm && dm->sleepPoint <= 0;
    if (nowSleepy != feelSleepy) FeelSleepy(nowSleepy);
    isSad = (feelHungry || feelSleepy) && !isSleep;
  }
}

void FollowObj::Steer() {
  const float dt = platform::Time::deltaTime();
  animator->SetFloat("Direction", SteerDirection(animator->rootRotation(), animator->rootPosition(), TargetPos),
                     DirectionDampTime, dt);
  GameObject* target = TargetObj.Get();
  if (!target || !target->CompareTag("Bubble")) return;
  if (HorizontalDistance(transform().position(), TargetPos) <= 2.0f) {
    // isJumpUp allows one jump and one heart per approach; it is rearmed when the bubble is more
    // than 2 m away.
    if (!isJumpUp) {
      animator->SetTrigger("JumpUp");
      PetRoom* ms = PetRoom::Current();
      if (GameObject* me = ms ? ms->myNimlet.Get() : nullptr) ms->CreateHeart(1, *me, glm::vec4(1));
      isJumpUp = true;
    }
  } else {
    isJumpUp = false;
  }
}

// ---- the per-second tick ----

void FollowObj::ActionPer1sec(int roll) {
  isFront = IsNimletFront();
  timerRand = roll;
  if (!isSleep) DestroySleepEffects();
  // A target object suspends both wandering and the roll table until it is released or destroyed;
  // ActionStep still runs below.
  if (!TargetObj) {
    if (IsNoTarget(TargetPos)) {
      moveSpeed = 0;
      // Rolls 0 to 10 of 200 start a new walk, about one tick in 18. The same number then goes to
      // ApplyRoll, so rolls 1 to 5 can also ask for a pose.
      if (timerRand <= 10) {
        TargetObj = ObjectHandle();
        TargetPos = RandamPos();
        moveSpeed = Random::Range(0.1f, 0.5f);
      }
    } else {
      glm::vec3 p = transform().position();
      // Arrival clears the point, and the next tick then sees no target and stops the nimlet.
      // Height is left out because wander points lie at y = 0.
      if (glm::length(glm::vec3(p.x, 0, p.z) - TargetPos) <= 1.0f) TargetPos = glm::vec3(0);
    }
    PetRoom* ms = PetRoom::Current();
    if (!(ms && ms->isEvolutionTime)) ApplyRoll(timerRand);
  }
  ActionStep();
}

void FollowObj::SitOnChair() {
  TargetObj = ObjectHandle();
  TargetPos = glm::vec3(0);
  PetRoom* ms = PetRoom::Current();
  FollowObj* other = OtherNimlet();
  if (ms) {
    for (const ObjectHandle& piece : ms->myInterior) {
      GameObject* o = piece.Get();
      if (!o || o->destroyPending() || !IsChair(*o)) continue;
      // Skips the chair the other nimlet is heading for or sitting on, so the two don't share one.
      if (other && other->TargetObj == piece) continue;
      TargetObj = piece;
      break;
    }
  }
  // Set even when no free chair was found: with TargetObj empty, ActionStep lets the nimlet sit
  // down where it stands.
  isSit = true;
  isRelax = false;
}

void FollowObj::ApplyRoll(int roll) {
  const int age = Age();
  // A sleeping nimlet keeps no one-shot action for later: it would play on waking.
  auto fire = [this](const char* trigger) {
    if (animator && !isSleep) animator->SetTrigger(trigger);
  };
  // Each number comes up about once in 200 ticks, and numbers without a case do nothing. Lasting
  // behaviour is set as a flag for ActionStep, while one-shot moves are fired as triggers right
  // here.
  switch (roll) {
    case 1:
      // Relaxing, sitting and sit-ups shut each other out here, so a new pose waits until the
      // current one has ended.
      if (!isSit && !isSitUp) isRelax = true;
      break;
    case 2:
      if (!isRelax && !isSitUp) isSit = true;
      break;
    case 3:
    case 4:
      SitOnChair();
      break;
    case 5:
      if (age >= 7 && !isRelax && !isSit) isSitUp = true;
      break;
    case 11:
      if (age >= 3) fire("Jump");
      break;
    case 12:
      if (age >= 3) fire("Dive");
      break;
    case 13:
    case 14:
      if (isChasing) fire("Dive");
      break;
    case 15:
      if (age >= 7) fire("LookAround");
      break;
    case 16:
      if (age >= 5) fire("Salsa");
      break;
    case 20:
    case 21:
    case 22:
      // Only the player's nimlet starts a chase; ActionStep then draws the other one in.
      if (isMyNimlet() && age >= 3) isChasing = true;
      break;
    case 80:
    case 81: {
      DataManager* dm = DataManager::InstanceIfAny();
      float love = dm ? dm->myLovePt : 0;
      // The limits are exclusive: 81 gives "Happiness", 80 gives "Bored" and 20 gives "Spanking".
      fire(love > 80 ? "Happiness" : love > 20 ? "Bored" : "Spanking");
      break;
    }
    case 90:
    case 91: {
      DataManager* dm = DataManager::InstanceIfAny();
      // Without a DataManager the kind is -1, which matches neither list.
      int kind = dm ? dm->myNimletNo : -1;
      if (kind == 8 || kind == 9 || kind == 14 || kind == 44) fire("RocknRoll");
      else if (kind == 5 || kind == 7 || kind == 23 || kind == 35) fire("CatWalk");
      break;
    }
    default:
      break;
  }
}

// The order of the stages is the priority: sleep, chase and sit each clear flags that later stages
// read. Moving a stage changes which behaviour wins.
void FollowObj::ActionStep() {
  const float reach = ReachDistance(transform().localScale().x);
  const glm::vec3 here = transform().position();
  auto setBool = [this](const char* name, bool on) {
    if (animator) animator->SetBool(name, on);
  };
  const bool mine = isMyNimlet();

  // 1. Sleep wins over everything.
  if (isSleep) {
    isChasing = isSit = isRelax = isSad = isUnHappy = isJoy = false;
    if (TargetObj) {
      // With a target the sleeper first walks there at 0.8 and lies down within reach; without one
      // it falls asleep on the spot.
      if (HorizontalDistance(here, TargetPos) <= reach) {
        moveSpeed = 0;
        setBool("Sleep", true);
      } else {
        moveSpeed = 0.8f;
      }
    } else {
      setBool("Sleep", true);
    }
  } else {
    setBool("Sleep", false);
  }

  // 2. Chase.
  if (isChasing) {
    if (FollowObj* other = OtherNimlet()) {
      isSit = isRelax = isSad = isUnHappy = isJoy = false;
      moveSpeed = 1.0f;
      if (mine) {
        TargetPos = other->transform().position();
        // The player's nimlet runs after the other and marks it as chasing too. The other one
        // flees, taking a new random point each tick, until it finds that the player's nimlet has
        // stopped.
        other->isChasing = true;
      } else {
        TargetPos = RandamPos();
        if (!other->isChasing) isChasing = false;
      }
    } else {
      isChasing = false;
    }
  }

  // 3. Sit.
  if (isSit) {
    isRelax = isSad = isUnHappy = isJoy = false;
    if (TargetObj) {
      if (HorizontalDistance(here, TargetPos) <= reach) {
        moveSpeed = 0;
        setBool("Sit", true);
      } else {
        moveSpeed = 0.3f;
      }
    } else {
      setBool("Sit", true);
    }
  } else {
    setBool("Sit", false);
    // A nimlet that no longer sits must let go of its chair: the held target would block wandering
    // and rolls, and keep the chair from the other nimlet. Sleep and chase clear isSit, so they
    // release it here too.
    if (GameObject* t = TargetObj.Get(); t && IsChair(*t)) {
      TargetObj = ObjectHandle();
      TargetPos = glm::vec3(0);
    }
  }

  // 4. Poses.
  setBool("SitUp", isSitUp);
  setBool("Relax", isRelax);
  setBool("PickUp", isPickUp);
  setBool("Joy", isJoy);

  // 5. Moods of the player's nimlet.
  if (mine) {
    setBool("UnHappy", isUnHappy);
    setBool("Sad", isSad);
    setBool("Evolve", isEvolve);
    PetRoom* ms = PetRoom::Current();
    // The flags are cleared after they were sent, so the animator sees the change at the next
    // tick.
    if (ms && ms->isEvolutionTime) isSleep = isJoy = isSit = isRelax = isSad = isUnHappy = false;
  }
}

// ---- contacts ----

void FollowObj::OnControllerColliderHit(const platform::ControllerColliderHit& hit) {
  GameObject* other = hit.gameObject;
  if (!other || other->destroyPending()) return;  // already eaten or used this frame
  const bool mine = isMyNimlet();
  auto moods = [this] {
    if (!animator) return;
    animator->SetBool("Sad", isSad);
    animator->SetBool("UnHappy", isUnHappy);
  };
  if (other->CompareTag("Nimlet")) {
    // Each nimlet ends only its own chase here. When the player's nimlet stops, the other follows
    // at its next tick through the check in ActionStep.
    if (!isChasing) return;
    if (animator) animator->SetInteger("Touch", mine ? 12 : 11);
    isChasing = false;
    TargetPos = glm::vec3(0);
    moveSpeed = 0;
  } else if (other->CompareTag("Food")) {
    PetRoom* ms = PetRoom::Current();
    if (!mine || !ms || !ms->CheckCanEat() || isSleep) return;
    // Tested before EatFood, while this food is still uneaten.
    if (ms->CalcHungryCount() == 1) ms->ShowFullStomachBonus();
    ms->EatFood(*other);
    int step = PrefsStore::GetInt(DataManager::COMPLETE_TUTORIAL_NUMBER);
    // A step below 2 marks the first meal and moves the tutorial to 2. At exactly 2 neither branch
    // runs, and above 2 a meal reports the achievement.
    if (step < 2) {
      PrefsStore::SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 2);
      ms->FirstMealMenu();
      if (TextManager* tm = TextManager::InstanceIfAny()) tm->DisplayText(69);
    } else if (step > 2) {
      if (DataManager* dm = DataManager::InstanceIfAny()) dm->GetAchievement(1);
    }
    // Sends the moods last worked out by Update straight away instead of waiting for the next
    // tick.
    moods();
  } else if (other->CompareTag("Item")) {
    DataManager* dm = DataManager::InstanceIfAny();
    PetRoom* room = PetRoom::Current();
    // Either nimlet may use an item, but only while awake and while the two point values agree.
    if (!dm || !room || dm->myPoint != dm->tempMyPoint || isSleep || !room->IsDrinkItem(*other)) return;
    room->UseItem(*other);
    if (mine) moods();
    TargetObj = ObjectHandle();
    TargetPos = glm::vec3(0);
  } else if (other->CompareTag("Toy")) {
    int r = Random::Range(0, 10);
    // Of ten outcomes, 0 loses interest, 1 does nothing, and 2 to 9 kick the toy and make it the
    // target, so the nimlet runs after it.
    if (r == 0) {
      platform::Log("あきた");
      TargetObj = ObjectHandle();
      TargetPos = glm::vec3(0);
    } else if (r >= 2) {
      TargetObj = other->handle();
      if (auto* body = other->GetComponent<platform::Rigidbody>()) {
        const platform::Transform& t = transform();
        body->AddForce(4.0f * t.forward() + 4.0f * glm::vec3(0, 1, 0) + Random::Range(-10.0f, 10.0f) * t.right());
      }
    }
  }
}

// ---- petting ----

void FollowObj::Touched() {
  // Petting may come before Start has fetched the animator.
  if (!animator) animator = gameObject().GetComponent<platform::Animator>();
  if (!animator) return;
  // "Speed" is the damped value, so a nimlet that is still slowing down reacts as a walking one.
  // The upper bounds are exclusive: standing gives 3 to 9 above age 8 and 1 to 6 otherwise,
  // walking gives 11 or 12.
  if (animator->GetFloat("Speed") <= 0.1f) {
    animator->SetInteger("Touch", Age() > 8 ? Random::Range(3, 10) : Random::Range(1, 7));
    PlayEffect(SoundManager::SE_duck[Random::Range(0, 5)]);
  } else {
    animator->SetInteger("Touch", Random::Range(11, 13));
    PlayEffect(SoundManager::SE_duck[0]);
  }
}

// ---- effects ----

void FollowObj::FeelHungry(bool on) {
  feelHungry = on;
  if (!on) {
    DestroyIfAny(hungryParticleObj);
    return;
  }
  if (hungryParticleObj || !particle_hungry) return;
  GameObject& fx = particle_hungry(&transform());
  fx.transform().SetLocalPosition({0, 0.4f, 0.6f});
  fx.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  if (auto* ps = fx.GetComponentInChildren<platform::ParticleSystem>(true)) {
    float s = NimletScale();
    // Speed and size are replaced by values from the nimlet's scale: 0.5 gives a speed of 0.2 and
    // a size of 0.5. FeelSleepy multiplies the template's own values instead.
    ps->startSpeed = glm::vec2(0.4f * s);
    ps->startSize = glm::vec2(s);
  }
  hungryParticleObj = fx.handle();
}

void FollowObj::FeelSleepy(bool on) {
  feelSleepy = on;
  if (!on) {
    DestroyIfAny(sleepyParticleObj);
    return;
  }
  // The flag is already set, so without a template the state still counts towards isSad and only
  // the particles are missing.
  if (sleepyParticleObj || !particle_sleepy) return;
  GameObject& fx = particle_sleepy(&transform());
  fx.transform().SetLocalPosition({0, 2, 0.7f});
  if (auto* ps = fx.GetComponentInChildren<platform::ParticleSystem>(true)) {
    float s = NimletScale();
    ps->startSpeed *= s;
    ps->startSize *= s;
  }
  sleepyParticleObj = fx.handle();
}

void CreateSleepEffects(platform::Transform& body, const ObjectTemplate& balloonModel,
                        const ObjectTemplate& particleZzz, platform::ObjectHandle& balloon,
                        platform::ObjectHandle& zzz) {
  platform::Transform* nose = body.Find(kNosePath);
  platform::Transform* head = body.Find(kHeadPath);
  if (!balloon && balloonModel && nose) {
    GameObject& b = balloonModel(nose);
    b.transform().SetPosition(nose->position());
    b.transform().SetRotation(body.rotation());
    // Starts at zero size so that the growth tween of BalloonSize swells it from nothing.
    b.transform().SetLocalScale(glm::vec3(0));
    balloon = b.handle();
  }
  if (!zzz && particleZzz && head) {
    GameObject& z = particleZzz(head);
    z.transform().SetPosition(head->position());
    z.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    z.transform().SetLocalScale(glm::vec3(1));
    zzz = z.handle();
  }
}

void FollowObj::CreateSleepBaloon() {
  CreateSleepEffects(transform(), balloonModel, particle_zzz, balloon, zzzParticleObj);
}

void FollowObj::DestroySleepEffects() {
  DestroyIfAny(balloon);
  DestroyIfAny(zzzParticleObj);
}

// ---- animation events ----

void FollowObj::SelectRelaxAction() {
  // Picks 1 to 4; 0 is kept for QuitRelax.
  if (animator) animator->SetInteger("RelaxNo", Random::Range(1, 5));
}
void FollowObj::QuitRelax() {
  if (animator) animator->SetInteger("RelaxNo", 0);
}
void FollowObj::QuitSitUp() {
  // Each call has a one in ten chance of ending the sit-ups, so their number varies. The animator
  // learns of it at the next tick.
  if (Random::Range(0, 10) == 0) isSitUp = false;
}
void FollowObj::TumbleSound() {
  PlayEffect(SoundManager::SE_poka);
  int count = PrefsStore::GetInt(DataManager::ACHIEVEMENT_TUMBLE_COUNT);
  PrefsStore::SetInt(DataManager::ACHIEVEMENT_TUMBLE_COUNT, count + 1);
  // count is the value before this tumble, so 9 means the tenth and gives achievement 6; the 50th
  // gives 7 and the 100th gives 8. Testing for equality reports each one only as the count passes
  // it.
  int achievement = count == 9 ? 6 : count == 49 ? 7 : count == 99 ? 8 : 0;
  if (achievement)
    if (DataManager* dm = DataManager::InstanceIfAny()) dm->GetAchievement(achievement);
}

}  // namespace nimlet
