// Animation state machines of characters: parameters, states and transitions, blend
// trees, procedural clips that pose named bones, root motion, animation events and
// behaviours attached to states.
//
// Contract
//  - An AnimatorController describes a machine: parameters (float, int, bool, trigger,
//    by name), clips, states (a clip or a blend tree each) and transitions. Build one in
//    code or load it from JSON ("Anim/<name>" is assets/anim/<name>.json; the format is
//    at AnimatorController::FromJson). Share it between animators with shared_ptr;
//    do not change it once an animator uses it.
//  - An Animator component runs one controller on its object. Every frame, after
//    Update and before LateUpdate, each enabled animator advances by the frame's delta
//    time: state times move, events fire, behaviours run, transitions are taken, the
//    bones are posed and the root motion moves the object (through its
//    CharacterController when it has an enabled one). A disabled animator keeps its
//    pose and moves nothing; its parameters can still be set.
//  - Bones are found by path below the animator's object ("metarig/hips/spine");
//    their pose when first bound is the rest pose, used for whatever a clip leaves out.
//  - Rotations in clips are Euler degrees in the Transform's order (z, then x, then y).
//    Root motion is in the character's own frame: +z forward, +x right; a positive
//    turn speed turns right.
//  - Behaviour order: when a transition starts, the destination's OnStateEnter; while it
//    runs, OnStateUpdate of both states each frame; when it ends, the source's
//    OnStateExit. So an instant transition calls the new state's enter before the old
//    state's exit. A state gets no OnStateUpdate in the frame it was entered.
//  - Animation events call Component::CallMethod(name) on every component of the
//    animator's object that registered that name; in a blend tree only the clip with the
//    largest weight fires, during a cross-fade both states do.
//  - Main thread only. Animator::Install() puts the evaluation in the frame loop; call it
//    at start-up and again after Engine::Shutdown() (tests). It is idempotent.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {

class Animator;
class Transform;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// ---- clips ----

enum class BoneProperty { Position, Rotation, Scale };

struct Keyframe {
  float time = 0;  // seconds
  glm::vec3 value{0};
};

// One animated property of one bone. Its value at time t is the keyed value (linear
// between keys, held before the first and after the last; the rest pose when there are
// no keys) plus a wave: amplitude * sin(2 pi * cycles * t / length + phase).
struct BoneTrack {
  std::string bone;  // path below the animator's object; "" is the object itself
  BoneProperty property = BoneProperty::Rotation;
  std::vector<Keyframe> keys;  // sorted by time
  glm::vec3 waveAmplitude{0};
  float waveCycles = 0;  // whole cycles per clip length, so loops join up
  float wavePhase = 0;   // degrees

  glm::vec3 Sample(float t, float length, const glm::vec3& rest) const;
};

struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string function;
};

struct RootMotion {
  glm::vec3 velocity{0};  // m/s in the character's frame
  float turnSpeed = 0;    // degrees per second about up; positive turns right
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds, above 0
  bool loop = true;
  std::vector<BoneTrack> tracks;
  std::vector<AnimationEvent> events;
  RootMotion rootMotion;
};

// ---- blend trees ----

struct BlendTreeChild {
  std::string clip;       // a clip of the same controller
  glm::vec2 position{0};  // parameter values where this clip plays alone; 1D uses x
};

// Clips mixed by one float parameter (1D: linear between neighbours) or two
// (freeform 2D: gradient-band weights). Children play in step: one normalized time.
struct BlendTree {
  enum class Type { Simple1D, Freeform2D };
  Type type = Type::Simple1D;
  std::string parameterX;
  std::string parameterY;  // 2D only
  std::vector<BlendTreeChild> children;

  // Weights of the children at the parameter point; they sum to 1.
  std::vector<float> Weights(const glm::vec2& point) const;
};

// ---- the state machine ----

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::If;  // If/IfNot for bools and triggers; Greater/Less for floats;
                         // Greater/Less/Equals/NotEqual for ints
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // AnimatorController::kAnyState for "from any state"
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold; triggers used are consumed
  bool hasExitTime = false;
  // Normalized time of the source state. Below 1 on a looping state it is met each
  // time a loop passes it; otherwise once the state has played that far.
  float exitTime = 1;
  float duration = 0.1f;  // cross-fade, seconds
  float offset = 0;       // normalized time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorStateInfo {
  std::string name;
  std::string tag;
  float normalizedTime = 0;  // loops played plus the fraction of the current one
  float length = 0;          // seconds of one loop at speed 1
  float speed = 1;
  bool loop = true;
  bool IsName(const std::string& n) const { return name == n; }
  bool IsTag(const std::string& t) const { return tag == t; }
};

// Code attached to a state; each animator makes its own instances.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
  virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}

  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
  // Behaviours by name, for controllers described as data. Register before animators
  // using them first run.
  static void Register(const std::string& name, Factory factory);
  // Null for a name nobody registered.
  static std::unique_ptr<StateMachineBehaviour> Create(const std::string& name);
};

struct AnimatorState {
  std::string name;
  std::string tag;
  std::string clip;                    // a clip of the controller, or
  std::optional<BlendTree> blendTree;  // a blend tree
  float speed = 1;
  std::string speedParameter;  // a float parameter multiplied into speed, if set
  std::vector<std::string> behaviours;  // registered behaviour names
  std::vector<StateMachineBehaviour::Factory> behaviourFactories;  // attached in code
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

class AnimatorController {
 public:
  static constexpr const char* kAnyState = "AnyState";

  // Loads a controller by asset path ("Anim/nimlet"). Null, with the reason in *error
  // and the log, when the file is missing or malformed.
  static std::shared_ptr<const AnimatorController> Load(const std::string& path, std::string* error = nullptr);
  // JSON form:
  //  { "parameters": [ {"name": "Speed", "type": "float"|"int"|"bool"|"trigger", "default": 0} ],
  //    "clips": [ {"name": "Walk", "length": 1.0, "loop": true,
  //                "rootMotion": {"velocity": [0, 0, 1.2], "turnSpeed": 0},
  //                "tracks": [ {"bone": "metarig/hips", "property": "rotation"|"position"|"scale",
  //                             "keys": [ {"time": 0, "value": [0, 0, 0]} ],
  //                             "wave": {"amplitude": [0, 0, 5], "cycles": 2, "phase": 0}} ],
  //                "events": [ {"time": 0.5, "function": "Step"} ]} ],
  //    "states": [ {"name": "Locomotion", "tag": "", "speed": 1, "speedParameter": "",
  //                 "clip": "Walk"  or  "blendTree": {"type": "1d"|"2d", "parameters": ["X", "Y"],
  //                                                    "children": [ {"clip": "Idle", "position": [0, 0]} ]},
  //                 "behaviours": ["TouchFlagOff"]} ],
  //    "defaultState": "Locomotion",
  //    "transitions": [ {"from": "Locomotion" or "AnyState", "to": "Jump",
  //                      "conditions": [ {"parameter": "Jump", "mode": "if"|"ifNot"|"greater"|"less"|
  //                                       "equals"|"notEqual", "threshold": 0} ],
  //                      "hasExitTime": false, "exitTime": 1, "duration": 0.1, "offset": 0,
  //                      "canTransitionToSelf": false} ] }
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& data, std::string* error);

  AnimatorParameter& AddParameter(const std::string& name, AnimatorParameterType type);
  AnimationClip& AddClip(AnimationClip clip);
  AnimatorState& AddState(const std::string& name, const std::string& clip);
  AnimatorState& AddBlendTreeState(const std::string& name, BlendTree tree);
  AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
  AnimatorTransition& AddAnyStateTransition(const std::string& to) { return AddTransition(kAnyState, to); }
  template <class T>
  void AddBehaviour(const std::string& state);
  // The state an animator starts in; the first state added unless set.
  void SetDefaultState(const std::string& name) { defaultState_ = name; }

  // Every name a state, transition or tree uses exists, and conditions fit their
  // parameter's kind. Animators refuse controllers that fail.
  bool Validate(std::string* error) const;

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const std::string& defaultState() const;
  int ParameterIndex(const std::string& name) const;
  int ClipIndex(const std::string& name) const;
  int StateIndex(const std::string& name) const;
  AnimatorState* FindState(const std::string& name);

 private:
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimationClip> clips_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::string defaultState_;
  std::unordered_map<std::string, int> parameterIndex_, clipIndex_, stateIndex_;
};

// ---- the component ----

class Animator : public Component {
 public:
  // Adds the per-frame evaluation, the "Animator" prefab factory and the "Anim" asset
  // kind. Safe to call again.
  static void Install();

  Animator() = default;
  // Copies (Instantiate) take the controller, settings and parameter values, and start
  // in the default state.
  Animator(const Animator& other);
  Animator& operator=(const Animator&) = delete;
  ~Animator() override;

  // Null or an invalid controller stops the animator (an invalid one is logged).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }
  bool applyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool on) { applyRootMotion_ = on; }
  // Multiplies the clips' root motion (not their turns): a character drawn larger than
  // its clips were made for covers ground in step with its size. 1 by default.
  float rootMotionScale() const { return rootMotionScale_; }
  void SetRootMotionScale(float scale) { rootMotionScale_ = scale > 0 ? scale : 1.0f; }
  float speed() const { return speed_; }
  void SetSpeed(float multiplier) { speed_ = multiplier; }

  // Parameters. A name the controller lacks, or of another kind, logs one warning per
  // name and changes nothing; reads of it give 0 / false.
  void SetFloat(const std::string& name, float value);
  // Moves towards value like a critically damped spring reaching it in about dampTime.
  void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // A trigger stays set until a transition uses it or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
  // The destination while in a transition; empty name otherwise.
  AnimatorStateInfo GetNextAnimatorStateInfo() const;
  bool IsInTransition() const { return inTransition_; }
  // Jumps to a state at once (exit of the old, enter of the new).
  void Play(const std::string& state, float normalizedTime = 0);
  // Starts a cross-fade to a state over duration seconds.
  void CrossFade(const std::string& state, float duration, float normalizedTime = 0);

  // Root motion of the last evaluation, in world space.
  glm::vec3 deltaPosition() const { return deltaPosition_; }
  glm::quat deltaRotation() const { return deltaRotation_; }
  // The character's pose, which root motion moves.
  glm::vec3 rootPosition() const;
  glm::quat rootRotation() const;

  // One evaluation over seconds of time (times the animator's speed). The frame loop
  // calls this; tests may too.
  void Advance(float seconds);
  // Finds the bones again (after the skeleton changed); the current pose becomes rest.
  void Rebind();
  Transform* FindBone(const std::string& path) const;
  // The first behaviour of type T on any state of this animator.
  template <class T>
  T* GetBehaviour() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Param {
    AnimatorParameterType type = AnimatorParameterType::Float;
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // of a damped float
  };
  struct Playing {
    int state = -1;
    float normalized = 0;
    float previous = 0;
    bool fresh = true;  // entered and not yet advanced
    bool enteredNow = false;
  };
  struct Bone {
    std::string path;
    ObjectHandle object;
    glm::vec3 restPosition{0};
    glm::vec3 restEuler{0};
    glm::quat restRotation{1, 0, 0, 0};
    glm::vec3 restScale{1};
  };
  struct Channel {  // one (bone, property) the controller animates
    int bone;
    BoneProperty property;
  };

  int ParamIndex(const std::string& name, AnimatorParameterType type) const;
  void Bind();
  void ResetRuntime();
  float MotionLength(int state) const;
  void StateClips(int state, std::vector<std::pair<int, float>>& out) const;
  AnimatorStateInfo Info(const Playing& p) const;
  float StateSpeed(int state) const;
  void AdvancePlaying(Playing& p, float step, float weight, bool fireEvents, glm::vec3& motion, float& turn);
  void FireEvents(int clip, float from, float to);
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void StartTransition(int state, float duration, float offset);
  void FinishTransition();
  void Enter(Playing& p);
  void Exit(Playing& p);
  void UpdateBehaviours(Playing& p);
  void ApplyPose();
  void ApplyRootMotion(const glm::vec3& localMotion, float turnDegrees);
  void Warn(const std::string& name) const;

  std::shared_ptr<const AnimatorController> controller_;
  bool applyRootMotion_ = true;
  float rootMotionScale_ = 1;
  float speed_ = 1;
  std::vector<Param> params_;
  bool bound_ = false;
  bool started_ = false;
  Playing current_;
  Playing next_;
  bool inTransition_ = false;
  float transitionElapsed_ = 0;
  float transitionDuration_ = 0;
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;  // per state
  std::vector<std::vector<int>> transitionsFrom_;  // per state: indices into transitions()
  std::vector<int> anyTransitions_;
  std::vector<Bone> bones_;
  std::vector<std::vector<int>> trackBones_;  // per clip, per track: bone index or -1
  std::vector<Channel> channels_;
  glm::vec3 deltaPosition_{0};
  glm::quat deltaRotation_{1, 0, 0, 0};
  std::vector<std::string> pendingEvents_;  // called at the end of the evaluation
  mutable std::vector<std::string> warned_;
};

// ---- templates ----

template <class T>
void AnimatorController::AddBehaviour(const std::string& state) {
  if (AnimatorState* s = FindState(state)) s->behaviourFactories.push_back([] { return std::make_unique<T>(); });
}

template <class T>
T* Animator::GetBehaviour() const {
  for (const auto& list : behaviours_)
    for (const auto& b : list)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
  return nullptr;
}

}  // namespace platform
