// The Animator component: parameters, the state machine's evaluation, posing bones,
// root motion, events and behaviours; and its place in the frame loop.
//
// [SECTION] frame loop    the list of animators and the per-frame hook
// [SECTION] parameters
// [SECTION] evaluation    times, events, behaviours, transitions
// [SECTION] pose          bones and root motion
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"

namespace platform {

// ============================================================================
// [SECTION] frame loop
// ============================================================================

namespace {

// Lives until the process ends: animators destroyed at exit still leave it.
std::vector<Animator*>& Live() {
  static auto* live = new std::vector<Animator*>();
  return *live;
}

// Runs fn and turns anything it throws into a log entry, so one failing behaviour or event
// receiver doesn't stop the others or cut the evaluation short.
template <class Fn>
void Guarded(const Component& c, const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogError(std::string(what) + " on " + c.gameObject().name() + " threw: " + e.what());
  } catch (...) {
    LogError(std::string(what) + " on " + c.gameObject().name() + " threw");
  }
}

// Works on a copy of the list, because OnEnable and OnDisable edit Live() and would invalidate a
// loop over it. Animators enabled during the pass are first advanced on the next one.
void EvaluateAll(float dt) {
  struct Entry {
    Animator* animator;
    uint64_t serial;
    ObjectHandle owner;
  };
  std::vector<Entry> due;
  for (Animator* a : Live()) due.push_back({a, a->serial(), a->gameObject().handle()});
  // Events and behaviours may add, disable or destroy animators: check each again.
  for (const Entry& e : due) {
    GameObject* o = e.owner.Get();
    // The order matters: the animator pointer may dangle, so the owner's handle and the component
    // serial must both check out before it is dereferenced.
    if (!o || !o->HasComponentSerial(e.serial) || !e.animator->isActiveAndEnabled()) continue;
    e.animator->Advance(dt);
  }
}

// Reads the fields and loads the controller before adding anything, so a bad description leaves
// the object without a half-configured Animator.
bool MakeAnimator(GameObject& object, const nlohmann::json& f) {
  std::string error, path;
  bool rootMotion = true, enabled = true;
  float speed = 1;
  if (!ReadString(f, "controller", path, &error) || !ReadBool(f, "applyRootMotion", rootMotion, &error) ||
      !ReadFloat(f, "speed", speed, &error) || !ReadBool(f, "enabled", enabled, &error)) {
    LogError("Animator: " + error);
    return false;
  }
  std::shared_ptr<const AnimatorController> controller;
  // An empty path is accepted: the Animator is added without a controller, and Advance returns at
  // once.
  if (!path.empty()) {
    controller = AnimatorController::Load(path, &error);
    if (!controller) return false;  // Load logged why
  }
  auto& a = object.AddComponent<Animator>();
  a.SetController(controller);
  a.SetApplyRootMotion(rootMotion);
  a.SetSpeed(speed);
  a.SetEnabled(enabled);
  return true;
}

int installGeneration = 0;

}  // namespace

void Animator::Install() {
  static int hookId = 0;
  // A repeated Install replaces the earlier hook; a second one would advance each animator twice
  // per frame.
  if (hookId) Engine::RemoveHook(hookId);
  // After Update, sequences and delayed calls (which set parameters) and before
  // LateUpdate (which may adjust posed bones): the Tweens stage.
  hookId = Engine::AddHook(FrameStage::Tweens, "Animators", &EvaluateAll);
  ++installGeneration;
  Assets::MapKind("Anim", "anim", ".json");
  ComponentRegistry::Register("Animator", &MakeAnimator);
}

// The copy shares the immutable controller but not the playback: ResetRuntime gives it its own
// behaviour instances and leaves it to start in the default state and bind to its own bones.
Animator::Animator(const Animator& other)
    : Component(other),
      controller_(other.controller_),
      applyRootMotion_(other.applyRootMotion_),
      rootMotionScale_(other.rootMotionScale_),
      speed_(other.speed_) {
  ResetRuntime();
  // Parameter values carry over, set triggers included. The sizes differ only if the two parameter
  // tables don't match, and then the defaults stay.
  if (params_.size() == other.params_.size()) params_ = other.params_;
}

// Repeats the removal done in OnDisable, so no dangling pointer stays in the list even if that
// call never came; removing an absent entry does nothing.
Animator::~Animator() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Animator::OnEnable() {
  // Guards against a double entry, which would advance this animator twice per frame.
  if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void Animator::OnDisable() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  std::string error;
  // The evaluation indexes clips and states without further checks, so an invalid controller is
  // replaced by none at all.
  if (controller && !controller->Validate(&error)) {
    LogError("Animator: the controller is invalid: " + error);
    controller = nullptr;
  }
  controller_ = std::move(controller);
  ResetRuntime();
}

// Rebuilds whatever is indexed by the controller's tables: params_ runs parallel to its
// parameters, behaviours_ and transitionsFrom_ to its states. Clearing started_ and bound_ makes
// the next Advance bind the bones and enter the default state. States that were playing are
// dropped without OnStateExit.
void Animator::ResetRuntime() {
  params_.clear();
  behaviours_.clear();
  transitionsFrom_.clear();
  anyTransitions_.clear();
  bones_.clear();
  trackBones_.clear();
  channels_.clear();
  current_ = Playing{};
  next_ = Playing{};
  inTransition_ = false;
  started_ = false;
  bound_ = false;
  if (!controller_) return;
  const AnimatorController& c = *controller_;
  for (const AnimatorParameter& p : c.parameters()) {
    Param v;
    v.type = p.type;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // A trigger starts unset even if the data gives it a true default.
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    params_.push_back(v);
  }
  // Behaviours are created per animator, not per controller, since they may hold state of their
  // own. Within a state the named ones come before those from factories, and they are called in
  // that order.
  behaviours_.resize(c.states().size());
  transitionsFrom_.resize(c.states().size());
  for (size_t s = 0; s < c.states().size(); ++s) {
    const AnimatorState& state = c.states()[s];
    for (const std::string& name : state.behaviours) {
      if (auto b = StateMachineBehaviour::Create(name))
        behaviours_[s].push_back(std::move(b));
      else
        LogWarning("state '" + state.name + "' names behaviour '" + name + "', which nobody registered");
    }
    for (const auto& factory : state.behaviourFactories)
      if (auto b = factory()) behaviours_[s].push_back(std::move(b));
  }
  // Indices are stored in the controller's order, which Advance uses as priority: the earlier
  // transition wins.
  for (size_t t = 0; t < c.transitions().size(); ++t) {
    const AnimatorTransition& tr = c.transitions()[t];
    if (tr.from == AnimatorController::kAnyState)
      anyTransitions_.push_back(static_cast<int>(t));
    else if (int s = c.StateIndex(tr.from); s >= 0)
      transitionsFrom_[static_cast<size_t>(s)].push_back(static_cast<int>(t));
  }
}

// ============================================================================
// [SECTION] parameters
// ============================================================================

void Animator::Warn(const std::string& name) const {
  // Logs once per name for this animator. Keys prefixed "event:" and "bone:" share the list, so
  // they don't clash with parameter names.
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  warned_.push_back(name);
  LogWarning("Animator on " + gameObject().name() + ": parameter '" + name +
             (controller_ ? "' does not exist or is of another kind" : "' set without a controller"));
}

// The gate for the typed setters and getters: a missing name, a wrong type or no controller gives
// -1, which turns a setter into a no-op and makes a getter return 0 or false.
int Animator::ParamIndex(const std::string& name, AnimatorParameterType type) const {
  int i = controller_ ? controller_->ParameterIndex(name) : -1;
  if (i < 0 || static_cast<size_t>(i) >= params_.size() || params_[static_cast<size_t>(i)].type != type) {
    Warn(name);
    return -1;
  }
  return i;
}

void Animator::SetFloat(const std::string& name, float value) {
  int i = ParamIndex(name, AnimatorParameterType::Float);
  if (i < 0) return;
  params_[static_cast<size_t>(i)].f = value;
  // Drops the damping speed, so a later damped call starts from rest.
  params_[static_cast<size_t>(i)].velocity = 0;
}

// Moves the value one step towards the target per call, so the caller must repeat it each frame. A
// zero or negative dampTime sets it at once; a zero or negative deltaTime changes nothing.
void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
  int i = ParamIndex(name, AnimatorParameterType::Float);
  if (i < 0) return;
  Param& p = params_[static_cast<size_t>(i)];
  if (dampTime <= 0) {
    p.f = value;
    p.velocity = 0;
    return;
  }
  if (deltaTime <= 0) return;
  // Critically damped spring (the usual SmoothDamp): no overshoot, about dampTime to arrive.
  float omega = 2 / dampTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) and stays stable for large steps. With dampTime 0.2 and deltaTime 0.02,
  // omega is 10, x is 0.2 and decay about 0.819; a value at rest on 0 heading for 1 moves to about
  // 0.017 and gains a velocity of about 1.64.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = p.f - value;
  float temp = (p.velocity + omega * change) * deltaTime;
  p.velocity = (p.velocity - omega * temp) * decay;
  float out = value + (change + temp) * decay;
  // True when the step would pass the target from either side; the value then lands on it and
  // stops.
  if ((value - p.f > 0) == (out > value)) {
    out = value;
    p.velocity = 0;
  }
  p.f = out;
}

float Animator::GetFloat(const std::string& name) const {
  int i = ParamIndex(name, AnimatorParameterType::Float);
  return i < 0 ? 0.0f : params_[static_cast<size_t>(i)].f;
}

void Animator::SetInteger(const std::string& name, int value) {
  if (int i = ParamIndex(name, AnimatorParameterType::Int); i >= 0) params_[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(const std::string& name) const {
  int i = ParamIndex(name, AnimatorParameterType::Int);
  return i < 0 ? 0 : params_[static_cast<size_t>(i)].i;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (int i = ParamIndex(name, AnimatorParameterType::Bool); i >= 0) params_[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(const std::string& name) const {
  int i = ParamIndex(name, AnimatorParameterType::Bool);
  return i >= 0 && params_[static_cast<size_t>(i)].b;
}

void Animator::SetTrigger(const std::string& name) {
  // Triggers share the bool field but stay set until a transition that names them is taken or
  // ResetTrigger is called. Setting one twice before that counts once.
  if (int i = ParamIndex(name, AnimatorParameterType::Trigger); i >= 0) params_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
  if (int i = ParamIndex(name, AnimatorParameterType::Trigger); i >= 0) params_[static_cast<size_t>(i)].b = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  int i = ParamIndex(name, AnimatorParameterType::Trigger);
  return i >= 0 && params_[static_cast<size_t>(i)].b;
}

bool Animator::HasParameter(const std::string& name) const {
  return controller_ && controller_->ParameterIndex(name) >= 0;
}

// ============================================================================
// [SECTION] evaluation
// ============================================================================

void Animator::StateClips(int state, std::vector<std::pair<int, float>>& out) const {
  out.clear();
  if (state < 0) return;
  const AnimatorController& c = *controller_;
  const AnimatorState& s = c.states()[static_cast<size_t>(state)];
  if (s.blendTree) {
    const BlendTree& tree = *s.blendTree;
    auto value = [&](const std::string& name) {
      int i = c.ParameterIndex(name);
      return i < 0 ? 0.0f : params_[static_cast<size_t>(i)].f;
    };
    // A tree that isn't Freeform2D reads only parameterX, and the second coordinate stays 0.
    glm::vec2 point(value(tree.parameterX), tree.type == BlendTree::Type::Freeform2D ? value(tree.parameterY) : 0.0f);
    std::vector<float> w = tree.Weights(point);
    for (size_t k = 0; k < w.size(); ++k)
      if (w[k] > 0) out.push_back({c.ClipIndex(tree.children[k].clip), w[k]});
  } else if (!s.clip.empty()) {
    out.push_back({c.ClipIndex(s.clip), 1.0f});
  }
}

// Weighted average of the playing clips: 1.0 s at weight 0.25 and 0.6 s at weight 0.75 give 0.7 s.
// It therefore changes as blend parameters move.
float Animator::MotionLength(int state) const {
  std::vector<std::pair<int, float>> clips;
  StateClips(state, clips);
  float length = 0;
  for (const auto& [clip, w] : clips) length += w * controller_->clips()[static_cast<size_t>(clip)].length;
  return length > 1e-6f ? length : 1.0f;  // an empty state counts seconds
}

float Animator::StateSpeed(int state) const {
  const AnimatorState& s = controller_->states()[static_cast<size_t>(state)];
  float speed = s.speed;
  if (!s.speedParameter.empty())
    if (int i = controller_->ParameterIndex(s.speedParameter); i >= 0) speed *= params_[static_cast<size_t>(i)].f;
  return speed;
}

namespace {

// A blend tree counts as looping only if each child clip loops; one clip that ends makes the whole
// state end.
bool StateLoops(const AnimatorController& c, const AnimatorState& s) {
  if (s.blendTree) {
    for (const BlendTreeChild& child : s.blendTree->children)
      if (int i = c.ClipIndex(child.clip); i < 0 || !c.clips()[static_cast<size_t>(i)].loop) return false;
    return true;
  }
  int i = c.ClipIndex(s.clip);
  return i >= 0 && c.clips()[static_cast<size_t>(i)].loop;
}

// Clip time at a state's normalized time.
float ClipTime(const AnimationClip& clip, float normalized) {
  // Looping keeps the fraction, so 2.25 plays at 0.25 and -0.25 at 0.75; other clips hold their
  // first or last pose outside 0 to 1.
  float n = clip.loop ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0f, 1.0f);
  return n * clip.length;
}

}  // namespace

AnimatorStateInfo Animator::Info(const Playing& p) const {
  AnimatorStateInfo info;
  if (!controller_ || p.state < 0) return info;
  const AnimatorState& s = controller_->states()[static_cast<size_t>(p.state)];
  info.name = s.name;
  info.tag = s.tag;
  info.normalizedTime = p.normalized;
  info.length = MotionLength(p.state);
  info.speed = StateSpeed(p.state);
  info.loop = StateLoops(*controller_, s);
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
  // Before the first Advance nothing has been entered, so this reports the default state that
  // Advance is going to enter.
  if (!started_ && controller_) {
    Playing start;
    start.state = controller_->StateIndex(controller_->defaultState());
    return Info(start);
  }
  return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const { return inTransition_ ? Info(next_) : AnimatorStateInfo{}; }

glm::vec3 Animator::rootPosition() const { return transform().position(); }
glm::quat Animator::rootRotation() const { return transform().rotation(); }

// enteredNow keeps UpdateBehaviours from calling OnStateUpdate in the same evaluation as
// OnStateEnter. Advance clears it at the start of the next one.
void Animator::Enter(Playing& p) {
  p.enteredNow = true;
  if (p.state < 0) return;
  AnimatorStateInfo info = Info(p);
  for (auto& b : behaviours_[static_cast<size_t>(p.state)]) Guarded(*this, "OnStateEnter", [&] { b->OnStateEnter(*this, info); });
}

// Must run before the slot is overwritten, because both the info and the list of behaviours come
// from p.state.
void Animator::Exit(Playing& p) {
  if (p.state < 0) return;
  AnimatorStateInfo info = Info(p);
  for (auto& b : behaviours_[static_cast<size_t>(p.state)]) Guarded(*this, "OnStateExit", [&] { b->OnStateExit(*this, info); });
}

void Animator::UpdateBehaviours(Playing& p) {
  if (p.state < 0 || p.enteredNow) return;
  AnimatorStateInfo info = Info(p);
  for (auto& b : behaviours_[static_cast<size_t>(p.state)])
    Guarded(*this, "OnStateUpdate", [&] { b->OnStateUpdate(*this, info); });
}

void Animator::AdvancePlaying(Playing& p, float step, float weight, bool fireEvents, glm::vec3& motion, float& turn) {
  if (p.state < 0) return;
  std::vector<std::pair<int, float>> clips;
  StateClips(p.state, clips);
  float stateStep = step * StateSpeed(p.state);
  float length = MotionLength(p.state);
  // Events and ExitTimeReached both need the interval covered by this step, not just its end.
  p.previous = p.normalized;
  p.normalized += stateStep / length;
  // Events at the very start of a state fire on its first advance.
  float from = p.fresh ? p.previous - 1e-6f : p.previous;
  p.fresh = false;
  // Only the clip with the largest weight fires, so blended walk and run clips don't both send a
  // footstep. A state running backwards fires nothing.
  if (fireEvents && p.normalized > from && !clips.empty()) {
    auto loudest = std::max_element(clips.begin(), clips.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    FireEvents(loudest->first, from, p.normalized);
  }
  for (const auto& [clip, w] : clips) {
    const RootMotion& m = controller_->clips()[static_cast<size_t>(clip)].rootMotion;
    // Velocity is per second, so it is scaled by the state's step. The state weight and clip
    // weight together make the motion blend in the same proportions as the pose.
    motion += m.velocity * (weight * w * stateStep);
    turn += m.turnSpeed * (weight * w * stateStep);
  }
}

void Animator::FireEvents(int clipIndex, float from, float to) {
  const AnimationClip& clip = controller_->clips()[static_cast<size_t>(clipIndex)];
  for (const AnimationEvent& e : clip.events) {
    // Converts seconds to clip fractions; an event placed past the clip's end fires at the end.
    float at = std::clamp(e.time / clip.length, 0.0f, 1.0f);
    if (!clip.loop) {
      // The interval excludes from and includes to, so an event exactly on a frame boundary fires
      // in one frame, not in both.
      if (at > from && at <= to) pendingEvents_.push_back(e.function);
      continue;
    }
    // Every loop passes the event once: k + at in (from, to].
    int guard = 0;
    // With at = 0.25, from = 0.9 and to = 2.3, k starts at 1 and the event is queued for 1.25 and
    // 2.25. The guard limits one event to 64 passes per step, so a huge step can't flood the
    // queue.
    for (float k = std::max(0.0f, std::ceil(from - at)); k + at <= to && guard < 64; k += 1, ++guard)
      if (k + at > from) pendingEvents_.push_back(e.function);
  }
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  using M = AnimatorCondition::Mode;
  // All conditions must hold, so an empty list passes; an unknown parameter blocks the transition.
  for (const AnimatorCondition& c : t.conditions) {
    int i = controller_->ParameterIndex(c.parameter);
    if (i < 0) return false;
    const Param& p = params_[static_cast<size_t>(i)];
    bool ok = false;
    switch (p.type) {
      case AnimatorParameterType::Bool:
      case AnimatorParameterType::Trigger: ok = c.mode == M::IfNot ? !p.b : p.b; break;
      // Comparisons are strict, and any mode other than Greater is treated as less-than for
      // floats.
      case AnimatorParameterType::Float: ok = c.mode == M::Greater ? p.f > c.threshold : p.f < c.threshold; break;
      case AnimatorParameterType::Int: {
        float v = static_cast<float>(p.i);
        ok = c.mode == M::Greater ? v > c.threshold
             : c.mode == M::Less  ? v < c.threshold
             : c.mode == M::Equals ? p.i == static_cast<int>(std::lround(c.threshold))
                                   : p.i != static_cast<int>(std::lround(c.threshold));
        break;
      }
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
  const AnimatorState& s = controller_->states()[static_cast<size_t>(current_.state)];
  float prev = current_.previous, cur = current_.normalized;
  // In a looping state an exit time below 1 comes round on each loop, and only the frame that
  // crosses it counts. With exitTime 0.75, going from 1.70 to 1.80 passes 1.75; the next frame,
  // starting at 1.80, doesn't. A condition that turns true just afterwards waits for the next
  // loop.
  if (t.exitTime < 1 && StateLoops(*controller_, s)) {
    float k = std::floor(cur - t.exitTime);
    return k >= 0 && k + t.exitTime > prev;
  }
  return cur >= t.exitTime;
}

// Clears only the triggers named by the transition taken; others stay pending. Left set, a trigger
// could start the transition again.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    int i = controller_->ParameterIndex(c.parameter);
    if (i >= 0 && params_[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger) params_[static_cast<size_t>(i)].b = false;
  }
}

// The old state stays in current_ and keeps playing until FinishTransition, so the destination's
// OnStateEnter runs before the source's OnStateExit. Enter comes last so that behaviours querying
// the animator already see the transition in progress.
void Animator::StartTransition(int state, float duration, float offset) {
  next_ = Playing{};
  next_.state = state;
  next_.normalized = next_.previous = offset;
  inTransition_ = true;
  transitionElapsed_ = 0;
  transitionDuration_ = std::max(0.0f, duration);
  Enter(next_);
}

void Animator::FinishTransition() {
  if (!inTransition_) return;
  Exit(current_);
  // The destination keeps the time it reached during the fade, so it continues instead of
  // restarting.
  current_ = next_;
  next_ = Playing{};
  inTransition_ = false;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  if (!controller_) return;
  int s = controller_->StateIndex(state);
  if (s < 0) {
    LogWarning("Animator on " + gameObject().name() + ": no state '" + state + "' to play");
    return;
  }
  // The destination of an unfinished fade has already had its OnStateEnter, so it gets its
  // OnStateExit before being dropped.
  if (inTransition_) {
    Exit(next_);
    next_ = Playing{};
    inTransition_ = false;
  }
  // Playing the state that is already current still exits and re-enters it, starting over at
  // normalizedTime.
  if (started_) Exit(current_);
  started_ = true;
  current_ = Playing{};
  current_.state = s;
  current_.normalized = current_.previous = normalizedTime;
  Enter(current_);
}

void Animator::CrossFade(const std::string& state, float duration, float normalizedTime) {
  if (!controller_) return;
  int s = controller_->StateIndex(state);
  if (s < 0) {
    LogWarning("Animator on " + gameObject().name() + ": no state '" + state + "' to cross-fade to");
    return;
  }
  // Nothing is playing yet to fade from, so the state starts directly.
  if (!started_) {
    Play(state, normalizedTime);
    return;
  }
  // There is room for only two states, so a running fade is completed first: its destination jumps
  // to full weight and becomes the source of the new one.
  FinishTransition();
  StartTransition(s, duration, normalizedTime);
  // Without a duration the change is complete on return, not at the next Advance.
  if (transitionDuration_ <= 0) FinishTransition();
}

void Animator::Advance(float seconds) {
  if (!controller_ || !std::isfinite(seconds)) return;
  // Binding has to precede the first pose, because it records the bones' untouched transforms as
  // their rest pose.
  if (!bound_) Bind();
  // Reset here, so a frame without root motion reports zero rather than the previous frame's
  // movement.
  deltaPosition_ = glm::vec3(0);
  deltaRotation_ = glm::quat(1, 0, 0, 0);
  current_.enteredNow = next_.enteredNow = false;
  if (!started_) {
    started_ = true;
    current_ = Playing{};
    current_.state = controller_->StateIndex(controller_->defaultState());
    Enter(current_);
  }
  float step = seconds * speed_;

  // 1. Time moves on; events are gathered and called at the end of the evaluation.
  if (inTransition_) transitionElapsed_ += std::abs(step);
  // Share of the destination state: 0.1 s into a fade of 0.25 s gives 0.4, leaving 0.6 for the
  // source. A fade without duration counts as complete, which also avoids dividing by zero.
  float nextWeight = !inTransition_ ? 0.0f
                     : transitionDuration_ > 0 ? std::min(1.0f, transitionElapsed_ / transitionDuration_)
                                               : 1.0f;
  glm::vec3 motion(0);
  float turn = 0;
  // Both sides of a fade may fire events, so a state on its way out still sends those it passes.
  AdvancePlaying(current_, step, 1 - nextWeight, true, motion, turn);
  if (inTransition_) AdvancePlaying(next_, step, nextWeight, true, motion, turn);

  // 2. Behaviours of the states that were already playing.
  UpdateBehaviours(current_);
  if (inTransition_) UpdateBehaviours(next_);

  // 3. A new transition, any-state ones first.
  if (!inTransition_ && current_.state >= 0) {
    const AnimatorController& c = *controller_;
    const AnimatorTransition* taken = nullptr;
    auto consider = [&](int index, bool fromAny) {
      const AnimatorTransition& t = c.transitions()[static_cast<size_t>(index)];
      // Without this test an any-state transition on a bool that stays true would restart its own
      // destination again and again.
      if (fromAny && c.StateIndex(t.to) == current_.state && !t.canTransitionToSelf) return false;
      if (t.hasExitTime && !ExitTimeReached(t)) return false;
      if (!ConditionsHold(t)) return false;
      taken = &t;
      return true;
    };
    // The first match wins, and a transition from the current state is considered only if no
    // any-state one was taken.
    for (int i : anyTransitions_)
      if (consider(i, true)) break;
    if (!taken)
      for (int i : transitionsFrom_[static_cast<size_t>(current_.state)])
        if (consider(i, false)) break;
    if (taken) {
      // Consumed before the destination is entered, so a trigger set by its OnStateEnter, as
      // BabyRandomAction does with "WalkRun", survives for the next choice.
      ConsumeTriggers(*taken);
      StartTransition(c.StateIndex(taken->to), taken->duration, taken->offset);
    }
  }
  // 4. A finished cross-fade hands over to its destination.
  if (inTransition_ && transitionElapsed_ >= transitionDuration_) FinishTransition();

  // Posing follows the transition step, so a state reached without a fade is visible this frame.
  // The root motion still comes from the states advanced in step 1.
  ApplyPose();
  ApplyRootMotion(motion, turn);

  std::vector<std::string> events;
  // Taking the queue into a local list leaves pendingEvents_ empty while receivers run. Being
  // called last, a receiver that uses Play or CrossFade doesn't disturb the evaluation above.
  events.swap(pendingEvents_);
  for (const std::string& name : events) {
    // Snapshot: a method may add or remove components.
    struct Entry {
      Component* c;
      uint64_t serial;
    };
    std::vector<Entry> targets;
    for (const auto& c : gameObject().components())
      if (c->HasMethod(name)) targets.push_back({c.get(), c->serial()});
    if (targets.empty()) {
      if (std::find(warned_.begin(), warned_.end(), "event:" + name) == warned_.end()) {
        warned_.push_back("event:" + name);
        LogWarning("animation event '" + name + "' on " + gameObject().name() + " has no receiver");
      }
      continue;
    }
    ObjectHandle self = gameObject().handle();
    for (const Entry& t : targets) {
      GameObject* o = self.Get();
      // An earlier receiver may have removed this component or destroyed the object, so both are
      // checked before t.c is used.
      if (!o || !o->HasComponentSerial(t.serial)) continue;
      Guarded(*t.c, "animation event", [&] { t.c->CallMethod(name); });
    }
  }
}

// ============================================================================
// [SECTION] pose
// ============================================================================

namespace {

// The Transform's Euler order: z, then x, then y.
glm::quat EulerToQuat(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace

Transform* Animator::FindBone(const std::string& path) const {
  // An empty path means the animator's own object.
  if (path.empty()) return &transform();
  return transform().Find(path);
}

// Needed when bones have been added or replaced. The pose they have at that moment becomes the new
// rest pose, animated or not.
void Animator::Rebind() {
  bound_ = false;
  Bind();
}

// Resolves the clips' bone paths once, so posing works with indices. bones_ holds each found path
// once, trackBones_ maps clip and track to a bone, and channels_ lists the distinct bone and
// property pairs to write.
void Animator::Bind() {
  bones_.clear();
  trackBones_.clear();
  channels_.clear();
  bound_ = true;
  if (!controller_) return;
  auto boneIndex = [&](const std::string& path) -> int {
    for (size_t i = 0; i < bones_.size(); ++i)
      if (bones_[i].path == path) return static_cast<int>(i);
    Transform* t = FindBone(path);
    if (!t) {
      if (std::find(warned_.begin(), warned_.end(), "bone:" + path) == warned_.end()) {
        warned_.push_back("bone:" + path);
        LogWarning("Animator on " + gameObject().name() + ": no bone '" + path + "'");
      }
      return -1;
    }
    Bone b;
    b.path = path;
    b.object = t->gameObject().handle();
    b.restPosition = t->localPosition();
    b.restRotation = t->localRotation();
    b.restEuler = t->localEulerAngles();
    b.restScale = t->localScale();
    bones_.push_back(b);
    return static_cast<int>(bones_.size() - 1);
  };
  for (const AnimationClip& clip : controller_->clips()) {
    std::vector<int> tracks;
    for (const BoneTrack& track : clip.tracks) {
      int b = boneIndex(track.bone);
      // A missing bone is stored as -1 rather than skipped, because ApplyPose pairs this list with
      // clip.tracks by position.
      tracks.push_back(b);
      if (b < 0) continue;
      bool known = false;
      for (const Channel& ch : channels_) known = known || (ch.bone == b && ch.property == track.property);
      // Clips that animate the same property of a bone share one channel, so their contributions
      // are summed and written once.
      if (!known) channels_.push_back({b, track.property});
    }
    trackBones_.push_back(std::move(tracks));
  }
}

// Sums the weighted samples of the playing clips per channel, fills the weight missing up to 1
// with the rest pose, then writes each channel to its bone. A bone destroyed since binding is
// skipped.
void Animator::ApplyPose() {
  if (channels_.empty()) return;
  struct Sum {
    glm::vec3 v{0};
    glm::quat q{0, 0, 0, 0};
    float w = 0;
  };
  std::vector<Sum> sums(channels_.size());
  auto channelOf = [&](int bone, BoneProperty property) {
    for (size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].bone == bone && channels_[i].property == property) return static_cast<int>(i);
    return -1;
  };
  auto add = [&](const Playing& p, float stateWeight) {
    if (p.state < 0 || stateWeight <= 0) return;
    std::vector<std::pair<int, float>> clips;
    StateClips(p.state, clips);
    for (const auto& [ci, w] : clips) {
      const AnimationClip& clip = controller_->clips()[static_cast<size_t>(ci)];
      float weight = stateWeight * w;
      float t = ClipTime(clip, p.normalized);
      const std::vector<int>& bones = trackBones_[static_cast<size_t>(ci)];
      for (size_t k = 0; k < clip.tracks.size(); ++k) {
        int b = bones[k];
        if (b < 0) continue;
        const BoneTrack& track = clip.tracks[k];
        const Bone& bone = bones_[static_cast<size_t>(b)];
        // The lookup can't fail here: Bind created a channel for each track whose bone was found.
        Sum& s = sums[static_cast<size_t>(channelOf(b, track.property))];
        switch (track.property) {
          case BoneProperty::Position: s.v += weight * track.Sample(t, clip.length, bone.restPosition); break;
          case BoneProperty::Scale: s.v += weight * track.Sample(t, clip.length, bone.restScale); break;
          case BoneProperty::Rotation: {
            glm::quat q = EulerToQuat(track.Sample(t, clip.length, bone.restEuler));
            // q and -q are the same rotation; without matching signs, two similar rotations could
            // cancel each other in the sum.
            if (glm::dot(s.q, q) < 0) q = -q;
            s.q += weight * q;
            break;
          }
        }
        s.w += weight;
      }
    }
  };
  float nextWeight = !inTransition_ ? 0.0f
                     : transitionDuration_ > 0 ? std::min(1.0f, transitionElapsed_ / transitionDuration_)
                                               : 1.0f;
  add(current_, 1 - nextWeight);
  if (inTransition_) add(next_, nextWeight);
  // Whatever the playing clips leave out holds its rest pose.
  for (size_t i = 0; i < channels_.size(); ++i) {
    const Channel& ch = channels_[i];
    const Bone& bone = bones_[static_cast<size_t>(ch.bone)];
    GameObject* o = bone.object.Get();
    if (!o) continue;
    Sum& s = sums[i];
    // If only the incoming state, at weight 0.4, animates this channel, the rest pose supplies the
    // other 0.6. The max absorbs sums slightly above 1.
    float rest = std::max(0.0f, 1 - s.w);
    Transform& t = o->transform();
    switch (ch.property) {
      case BoneProperty::Position: t.SetLocalPosition(s.v + rest * bone.restPosition); break;
      case BoneProperty::Scale: t.SetLocalScale(s.v + rest * bone.restScale); break;
      case BoneProperty::Rotation: {
        glm::quat q = bone.restRotation;
        if (glm::dot(s.q, q) < 0) q = -q;
        glm::quat total = s.q + rest * q;
        // Opposing rotations can add up to almost nothing, which can't be normalized; the bone
        // then keeps its current rotation.
        if (glm::dot(total, total) > 1e-12f) t.SetLocalRotation(glm::normalize(total));
        break;
      }
    }
  }
}

void Animator::ApplyRootMotion(const glm::vec3& localMotion, float turnDegrees) {
  // With root motion off, the deltas stay at the zero values Advance gave them.
  if (!applyRootMotion_) return;
  CharacterController* cc = gameObject().GetComponent<CharacterController>();
  bool carried = cc && cc->isActiveAndEnabled();
  // An enabled CharacterController is moved even without any motion; only an object without one
  // can stop here.
  if (!carried && localMotion == glm::vec3(0) && turnDegrees == 0) return;
  Transform& t = transform();
  glm::quat rotation = t.rotation();
  deltaRotation_ = glm::angleAxis(glm::radians(turnDegrees), glm::vec3(0, 1, 0));
  // Turns local motion into world motion using the heading from before this frame's turn: facing
  // +x, a local step of (0, 0, 0.1) at scale 1 becomes (0.1, 0, 0).
  deltaPosition_ = rotation * (localMotion * rootMotionScale_);
  // Multiplying from the left turns about the world's vertical axis, even if the object is tilted.
  // Normalizing keeps rounding errors from building up over many frames.
  if (turnDegrees != 0) t.SetRotation(glm::normalize(deltaRotation_ * rotation));
  // The controller carries the motion so the character collides, slides and falls.
  if (carried)
    cc->Move(deltaPosition_);
  else if (deltaPosition_ != glm::vec3(0))
    t.SetPosition(t.position() + deltaPosition_);
}

}  // namespace platform
