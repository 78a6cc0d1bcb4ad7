// Animator controllers: building, checking, reading JSON, loading by asset path; and
// the registry of state behaviours by name.
#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"

namespace platform {

using nlohmann::json;

// ---- behaviours by name ----

namespace {

// Built on first use, so a Register call made from another file's static initializer finds a live
// map whatever the start-up order. Every access to the registry goes through here.
std::map<std::string, StateMachineBehaviour::Factory>& Behaviours() {
  static std::map<std::string, StateMachineBehaviour::Factory> registry;
  return registry;
}

}  // namespace

// Registering a name again replaces the earlier factory. Instances that factory already made are
// not touched.
void StateMachineBehaviour::Register(const std::string& name, Factory factory) {
  Behaviours()[name] = std::move(factory);
}

// Runs the stored factory on each call, so the caller owns whatever comes back and nothing is kept
// here. A name registered with an empty std::function also gives null, because calling an empty
// one would throw std::bad_function_call.
std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(const std::string& name) {
  auto it = Behaviours().find(name);
  return it == Behaviours().end() || !it->second ? nullptr : it->second();
}

// ---- building ----

AnimatorParameter& AnimatorController::AddParameter(const std::string& name, AnimatorParameterType type) {
  // Adding a known name changes only its type. Its index, its place in the list and any defaults
  // already set stay, so an index taken earlier still means the same parameter.
  if (auto it = parameterIndex_.find(name); it != parameterIndex_.end()) {
    parameters_[static_cast<size_t>(it->second)].type = type;
    return parameters_[static_cast<size_t>(it->second)];
  }
  // The size before the push is the index the new element gets. With two parameters present the
  // third is stored under 2. Clips and states are numbered the same way, and the maps and vectors
  // must stay in step.
  parameterIndex_[name] = static_cast<int>(parameters_.size());
  parameters_.push_back({name, type});
  // The reference points into a vector, so it holds only until the next AddParameter call makes
  // the vector grow. Finish setting the defaults before adding another.
  return parameters_.back();
}

AnimationClip& AnimatorController::AddClip(AnimationClip clip) {
  // BoneTrack promises keys sorted by time, and this is where clips added in any order come to
  // meet that. The sort is stable, so keys with equal times keep their given order: times 0.5 (A),
  // 0.2, 0.5 (B) become 0.2, 0.5 (A), 0.5 (B). Events are left in the order given.
  for (BoneTrack& t : clip.tracks)
    std::stable_sort(t.keys.begin(), t.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  // A clip with a known name replaces the old one whole, in the same slot, so its index does not
  // change.
  if (auto it = clipIndex_.find(clip.name); it != clipIndex_.end()) {
    clips_[static_cast<size_t>(it->second)] = std::move(clip);
    return clips_[static_cast<size_t>(it->second)];
  }
  // The name has to be read before the next line moves the clip away.
  clipIndex_[clip.name] = static_cast<int>(clips_.size());
  clips_.push_back(std::move(clip));
  return clips_.back();
}

// Adding a state that exists switches it to the new clip and drops its blend tree, but keeps its
// index, tag, speed and behaviours. The clip name is not looked up here, so states may be added
// before their clips. The returned reference lasts until another new state is added.
AnimatorState& AnimatorController::AddState(const std::string& name, const std::string& clip) {
  if (AnimatorState* existing = FindState(name)) {
    existing->clip = clip;
    existing->blendTree.reset();
    return *existing;
  }
  stateIndex_[name] = static_cast<int>(states_.size());
  AnimatorState s;
  s.name = name;
  s.clip = clip;
  states_.push_back(std::move(s));
  return states_.back();
}

AnimatorState& AnimatorController::AddBlendTreeState(const std::string& name, BlendTree tree) {
  // Going through AddState with no clip name clears the clip of an existing state, so a state
  // built here has the tree as its one source of motion.
  AnimatorState& s = AddState(name, "");
  s.blendTree = std::move(tree);
  return s;
}

// Transitions have no key: two calls with the same pair make two entries, kept in the order added.
// Neither name is checked until Validate. The caller fills in conditions and timing through the
// returned reference, which the next AddTransition may invalidate.
AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

const std::string& AnimatorController::defaultState() const {
  // The function returns a reference, so the answer for a controller without states needs an
  // object that outlives the call.
  static const std::string none;
  if (!defaultState_.empty()) return defaultState_;
  return states_.empty() ? none : states_.front().name;
}

// Returns -1 for an unknown name, as the clip and state lookups do. Callers test for that before
// they cast the index to size_t, where -1 would become a huge number.
int AnimatorController::ParameterIndex(const std::string& name) const {
  auto it = parameterIndex_.find(name);
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::ClipIndex(const std::string& name) const {
  auto it = clipIndex_.find(name);
  return it == clipIndex_.end() ? -1 : it->second;
}

int AnimatorController::StateIndex(const std::string& name) const {
  auto it = stateIndex_.find(name);
  return it == stateIndex_.end() ? -1 : it->second;
}

// The pointer goes into the states vector, so do not hold it across a call that adds a state.
AnimatorState* AnimatorController::FindState(const std::string& name) {
  int i = StateIndex(name);
  return i < 0 ? nullptr : &states_[static_cast<size_t>(i)];
}

// ---- checking ----

namespace {

// Stores the message if the caller wants one and returns false, so a failed check can report and
// leave in a single return statement.
bool Bad(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// Floats get no equality test and triggers no IfNot. Ints take the four comparisons that remain
// once If and IfNot are ruled out. For example, Equals passes on an Int parameter and fails on a
// Float one.
bool ModeFits(AnimatorParameterType type, AnimatorCondition::Mode mode) {
  using M = AnimatorCondition::Mode;
  switch (type) {
    case AnimatorParameterType::Bool: return mode == M::If || mode == M::IfNot;
    case AnimatorParameterType::Trigger: return mode == M::If;
    case AnimatorParameterType::Float: return mode == M::Greater || mode == M::Less;
    case AnimatorParameterType::Int: return mode != M::If && mode != M::IfNot;
  }
  // Reached only by a type value outside the enum, since each enumerator returns above.
  return false;
}

}  // namespace

// Stops at the first fault, so *error describes one problem even when there are several, and on
// success it is left untouched. Names are resolved here and not while building, which lets the
// parts be added in any order.
bool AnimatorController::Validate(std::string* error) const {
  if (states_.empty()) return Bad(error, "the controller has no states");
  if (StateIndex(defaultState()) < 0) return Bad(error, "default state '" + defaultState() + "' does not exist");
  for (const AnimationClip& c : clips_) {
    // Written as a negated comparison so that NaN fails too, since NaN > 0 is false. Infinity
    // passes that half and is caught by isfinite.
    if (!(c.length > 0) || !std::isfinite(c.length)) return Bad(error, "clip '" + c.name + "' needs a length above 0");
    for (const AnimationEvent& e : c.events)
      if (e.function.empty()) return Bad(error, "clip '" + c.name + "' has an event without a function");
  }
  // False both for a name that does not exist and for a parameter of another type, so the checks
  // below need one message for the two cases.
  auto floatParameter = [&](const std::string& name) {
    int i = ParameterIndex(name);
    return i >= 0 && parameters_[static_cast<size_t>(i)].type == AnimatorParameterType::Float;
  };
  for (const AnimatorState& s : states_) {
    std::string where = "state '" + s.name + "'";
    // An empty clip name has to pass, because states with a blend tree carry one.
    if (!s.clip.empty() && ClipIndex(s.clip) < 0) return Bad(error, where + " plays clip '" + s.clip + "', which does not exist");
    if (!s.speedParameter.empty() && !floatParameter(s.speedParameter))
      return Bad(error, where + ": speed parameter '" + s.speedParameter + "' is not a float parameter");
    if (!std::isfinite(s.speed)) return Bad(error, where + ": speed is not a number");
    if (s.blendTree) {
      const BlendTree& t = *s.blendTree;
      if (t.children.empty()) return Bad(error, where + ": its blend tree has no children");
      if (!floatParameter(t.parameterX))
        return Bad(error, where + ": blend parameter '" + t.parameterX + "' is not a float parameter");
      // The second parameter is checked only for 2D trees; a 1D tree may leave it unset.
      if (t.type == BlendTree::Type::Freeform2D && !floatParameter(t.parameterY))
        return Bad(error, where + ": blend parameter '" + t.parameterY + "' is not a float parameter");
      for (const BlendTreeChild& c : t.children)
        if (ClipIndex(c.clip) < 0) return Bad(error, where + ": blend tree clip '" + c.clip + "' does not exist");
    }
  }
  for (size_t i = 0; i < transitions_.size(); ++i) {
    const AnimatorTransition& t = transitions_[i];
    std::string where = "transition " + std::to_string(i) + " (" + t.from + " -> " + t.to + ")";
    // The reserved any-state name is accepted as a source without a lookup. As a destination it
    // gets no such exception and must match a state like any other name.
    if (t.from != kAnyState && StateIndex(t.from) < 0) return Bad(error, where + ": no state '" + t.from + "'");
    if (StateIndex(t.to) < 0) return Bad(error, where + ": no state '" + t.to + "'");
    if (t.conditions.empty() && !t.hasExitTime)
      return Bad(error, where + " has neither conditions nor an exit time, so it would always fire");
    // The negated form also rejects NaN. Zero is allowed and means an instant transition.
    if (!(t.duration >= 0)) return Bad(error, where + ": duration must be 0 or more");
    for (const AnimatorCondition& c : t.conditions) {
      int p = ParameterIndex(c.parameter);
      if (p < 0) return Bad(error, where + ": no parameter '" + c.parameter + "'");
      if (!ModeFits(parameters_[static_cast<size_t>(p)].type, c.mode))
        return Bad(error, where + ": the condition on '" + c.parameter + "' does not fit its kind");
    }
  }
  return true;
}

// ---- JSON ----

namespace {

// Reading helpers that name the place of a fault: "clips[1].tracks[0].keys[2]".
struct Reader {
  // May be null, in which case faults still make the read fail but leave no message.
  std::string* error;

  bool Fail(const std::string& where, const std::string& what) const {
    if (error) *error = where + ": " + what;
    return false;
  }
  // An absent key counts as success and leaves out alone, so the default in the caller's struct
  // stands. The contains test must come first, because operator[] on a const json object may not
  // be used with a missing key. The finite test follows the conversion to float, so it judges the
  // value that will really be stored.
  bool Number(const json& o, const char* key, float& out, const std::string& where) const {
    if (!o.contains(key)) return true;
    if (!o[key].is_number()) return Fail(where, std::string("\"") + key + "\" must be a number");
    out = o[key].get<float>();
    if (!std::isfinite(out)) return Fail(where, std::string("\"") + key + "\" must be finite");
    return true;
  }
  bool Flag(const json& o, const char* key, bool& out, const std::string& where) const {
    if (!o.contains(key)) return true;
    if (!o[key].is_boolean()) return Fail(where, std::string("\"") + key + "\" must be true or false");
    out = o[key].get<bool>();
    return true;
  }
  // With required set, a missing key fails; otherwise it keeps the value out already had. An empty
  // string that is present passes even when the key is required.
  bool Text(const json& o, const char* key, std::string& out, const std::string& where, bool required = false) const {
    if (!o.contains(key)) return !required || Fail(where, std::string("\"") + key + "\" is missing");
    if (!o[key].is_string()) return Fail(where, std::string("\"") + key + "\" must be a string");
    out = o[key].get<std::string>();
    return true;
  }
  // A single number fills all three components, so a scale key can say 2 for (2, 2, 2).
  bool Vec3(const json& v, glm::vec3& out, const std::string& where) const {
    if (v.is_number()) {
      out = glm::vec3(v.get<float>());
      return true;
    }
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      return Fail(where, "expected [x, y, z]");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
  }
  // Unlike Vec3, a single number sets x only and leaves y at 0, which suits the children of 1D
  // trees: 1.5 gives (1.5, 0), and so does [1.5].
  bool Vec2(const json& v, glm::vec2& out, const std::string& where) const {
    if (v.is_number()) {
      out = glm::vec2(v.get<float>(), 0);
      return true;
    }
    if (!v.is_array() || v.empty() || v.size() > 2 || !v[0].is_number() || (v.size() == 2 && !v[1].is_number()))
      return Fail(where, "expected [x, y] or a number");
    out = {v[0].get<float>(), v.size() == 2 ? v[1].get<float>() : 0.0f};
    return true;
  }
  // Only the container is checked, not its elements. Loops over the list rely on this having
  // passed before they index it.
  bool List(const json& o, const char* key, const std::string& where) const {
    if (!o.contains(key)) return true;
    return o[key].is_array() || Fail(where, std::string("\"") + key + "\" must be a list");
  }
};

// Fills clip as it goes, so after a false return it may be half read and the caller must drop it.
// The where text is extended at each level, which is how a message comes to name a place such as
// clips[1].tracks[0].keys[2]. Whether the length makes sense is left to Validate.
bool ReadClip(const Reader& r, const json& c, const std::string& where, AnimationClip& clip) {
  if (!c.is_object()) return r.Fail(where, "a clip must be an object");
  // The || chain stops at the first failing read, so a later one cannot overwrite its message.
  if (!r.Text(c, "name", clip.name, where, true) || !r.Number(c, "length", clip.length, where) ||
      !r.Flag(c, "loop", clip.loop, where) || !r.List(c, "tracks", where) || !r.List(c, "events", where))
    return false;
  if (c.contains("rootMotion")) {
    const json& m = c["rootMotion"];
    std::string w = where + ".rootMotion";
    if (!m.is_object()) return r.Fail(w, "must be an object");
    if (m.contains("velocity") && !r.Vec3(m["velocity"], clip.rootMotion.velocity, w + ".velocity")) return false;
    if (!r.Number(m, "turnSpeed", clip.rootMotion.turnSpeed, w)) return false;
  }
  if (c.contains("tracks"))
    for (size_t i = 0; i < c["tracks"].size(); ++i) {
      const json& t = c["tracks"][i];
      std::string w = where + ".tracks[" + std::to_string(i) + "]";
      if (!t.is_object()) return r.Fail(w, "a track must be an object");
      BoneTrack track;
      // Set before the read, so a track that names no property animates rotation.
      std::string property = "rotation";
      if (!r.Text(t, "bone", track.bone, w, true) || !r.Text(t, "property", property, w) || !r.List(t, "keys", w))
        return false;
      if (property == "rotation")
        track.property = BoneProperty::Rotation;
      else if (property == "position")
        track.property = BoneProperty::Position;
      else if (property == "scale")
        track.property = BoneProperty::Scale;
      else
        return r.Fail(w, "\"property\" must be \"rotation\", \"position\" or \"scale\"");
      if (t.contains("keys"))
        for (size_t k = 0; k < t["keys"].size(); ++k) {
          const json& key = t["keys"][k];
          std::string kw = w + ".keys[" + std::to_string(k) + "]";
          Keyframe frame;
          if (!key.is_object() || !key.contains("value")) return r.Fail(kw, "a key needs \"time\" and \"value\"");
          if (!r.Number(key, "time", frame.time, kw) || !r.Vec3(key["value"], frame.value, kw + ".value")) return false;
          track.keys.push_back(frame);
        }
      if (t.contains("wave")) {
        const json& wave = t["wave"];
        std::string ww = w + ".wave";
        if (!wave.is_object()) return r.Fail(ww, "must be an object");
        if (wave.contains("amplitude") && !r.Vec3(wave["amplitude"], track.waveAmplitude, ww + ".amplitude")) return false;
        if (!r.Number(wave, "cycles", track.waveCycles, ww) || !r.Number(wave, "phase", track.wavePhase, ww)) return false;
      }
      // Added only after keys and wave were read. A track needs neither: without keys it rests on
      // the bone's rest pose, as BoneTrack describes.
      clip.tracks.push_back(std::move(track));
    }
  if (c.contains("events"))
    for (size_t i = 0; i < c["events"].size(); ++i) {
      const json& e = c["events"][i];
      std::string w = where + ".events[" + std::to_string(i) + "]";
      AnimationEvent ev;
      if (!e.is_object()) return r.Fail(w, "an event must be an object");
      if (!r.Number(e, "time", ev.time, w) || !r.Text(e, "function", ev.function, w, true)) return false;
      clip.events.push_back(std::move(ev));
    }
  return true;
}

// Matching is exact and case-sensitive. On an unknown word mode keeps its old value and the caller
// reports the fault.
bool ReadMode(const std::string& text, AnimatorCondition::Mode& mode) {
  using M = AnimatorCondition::Mode;
  static const std::pair<const char*, M> kModes[] = {{"if", M::If},         {"ifNot", M::IfNot},   {"greater", M::Greater},
                                                     {"less", M::Less},     {"equals", M::Equals}, {"notEqual", M::NotEqual}};
  for (const auto& [name, m] : kModes)
    if (text == name) {
      mode = m;
      return true;
    }
  return false;
}

}  // namespace

// Reads parameters, clips, states and transitions in turn through the same Add methods that code
// uses, then validates the whole. Any fault returns null and the partly built controller is freed
// with its shared_ptr.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& data, std::string* error) {
  Reader r{error};
  if (!data.is_object()) {
    r.Fail("controller", "must be a JSON object");
    return nullptr;
  }
  auto controller = std::make_shared<AnimatorController>();
  // Checking all four up front lets the loops below index them freely. A missing list is accepted
  // here, though a controller without states still fails in Validate.
  for (const char* list : {"parameters", "clips", "states", "transitions"})
    if (!r.List(data, list, "controller")) return nullptr;

  if (data.contains("parameters"))
    for (size_t i = 0; i < data["parameters"].size(); ++i) {
      const json& p = data["parameters"][i];
      std::string w = "parameters[" + std::to_string(i) + "]";
      std::string name, type;
      // The comma operator discards the false from Fail and returns nullptr, which reports the
      // fault and leaves in one statement. The same form is used throughout this function.
      if (!p.is_object()) return r.Fail(w, "a parameter must be an object"), nullptr;
      if (!r.Text(p, "name", name, w, true) || !r.Text(p, "type", type, w, true)) return nullptr;
      AnimatorParameterType kind;
      if (type == "float")
        kind = AnimatorParameterType::Float;
      else if (type == "int")
        kind = AnimatorParameterType::Int;
      else if (type == "bool")
        kind = AnimatorParameterType::Bool;
      else if (type == "trigger")
        kind = AnimatorParameterType::Trigger;
      else
        return r.Fail(w, "\"type\" must be \"float\", \"int\", \"bool\" or \"trigger\""), nullptr;
      AnimatorParameter& param = controller->AddParameter(name, kind);
      // The JSON kind must match the parameter's: an int takes 3 but not 3.0, a float takes
      // either, and a bool takes true but not 1. No branch accepts a trigger, so giving one a
      // default is an error.
      if (p.contains("default")) {
        const json& d = p["default"];
        if (kind == AnimatorParameterType::Bool && d.is_boolean())
          param.defaultBool = d.get<bool>();
        else if (kind == AnimatorParameterType::Int && d.is_number_integer())
          param.defaultInt = d.get<int>();
        else if (kind == AnimatorParameterType::Float && d.is_number())
          param.defaultFloat = d.get<float>();
        else
          return r.Fail(w, "\"default\" does not fit the parameter's type"), nullptr;
      }
    }

  if (data.contains("clips"))
    for (size_t i = 0; i < data["clips"].size(); ++i) {
      AnimationClip clip;
      if (!ReadClip(r, data["clips"][i], "clips[" + std::to_string(i) + "]", clip)) return nullptr;
      controller->AddClip(std::move(clip));
    }

  if (data.contains("states"))
    for (size_t i = 0; i < data["states"].size(); ++i) {
      const json& s = data["states"][i];
      std::string w = "states[" + std::to_string(i) + "]";
      if (!s.is_object()) return r.Fail(w, "a state must be an object"), nullptr;
      std::string name, clip;
      if (!r.Text(s, "name", name, w, true) || !r.Text(s, "clip", clip, w)) return nullptr;
      // A state with this name could not be told apart from the any-state source in a transition's
      // "from".
      if (name == kAnyState) return r.Fail(w, std::string("\"") + kAnyState + "\" is reserved"), nullptr;
      // The reference stays good for the rest of this pass, because no other state is added until
      // the next one. Reading into it directly keeps the struct's defaults for absent keys.
      AnimatorState& state = controller->AddState(name, clip);
      if (!r.Text(s, "tag", state.tag, w) || !r.Number(s, "speed", state.speed, w) ||
          !r.Text(s, "speedParameter", state.speedParameter, w) || !r.List(s, "behaviours", w))
        return nullptr;
      if (s.contains("behaviours"))
        for (const json& b : s["behaviours"]) {
          if (!b.is_string()) return r.Fail(w, "\"behaviours\" must be a list of names"), nullptr;
          // Only the name is stored. It is not looked up in the registry here, so a controller can
          // load before its behaviours are registered.
          state.behaviours.push_back(b.get<std::string>());
        }
      if (s.contains("blendTree")) {
        const json& t = s["blendTree"];
        std::string tw = w + ".blendTree";
        if (!clip.empty()) return r.Fail(w, "a state plays a clip or a blend tree, not both"), nullptr;
        if (!t.is_object()) return r.Fail(tw, "must be an object"), nullptr;
        BlendTree tree;
        std::string type = "1d";
        if (!r.Text(t, "type", type, tw)) return nullptr;
        if (type == "1d")
          tree.type = BlendTree::Type::Simple1D;
        else if (type == "2d")
          tree.type = BlendTree::Type::Freeform2D;
        else
          return r.Fail(tw, "\"type\" must be \"1d\" or \"2d\""), nullptr;
        // The parameter count must match the tree type exactly: a "2d" tree listing only ["X"] is
        // refused, and so is a "1d" tree listing two.
        size_t wanted = tree.type == BlendTree::Type::Simple1D ? 1 : 2;
        if (!t.contains("parameters") || !t["parameters"].is_array() || t["parameters"].size() != wanted)
          return r.Fail(tw, "\"parameters\" must list " + std::to_string(wanted) + " float parameter(s)"), nullptr;
        for (const json& p : t["parameters"])
          if (!p.is_string()) return r.Fail(tw, "\"parameters\" must be names"), nullptr;
        tree.parameterX = t["parameters"][0].get<std::string>();
        if (wanted == 2) tree.parameterY = t["parameters"][1].get<std::string>();
        // An empty list gets through here and is refused by Validate, which also checks that the
        // children's clips and the parameters exist.
        if (!t.contains("children") || !t["children"].is_array()) return r.Fail(tw, "\"children\" must be a list"), nullptr;
        for (size_t k = 0; k < t["children"].size(); ++k) {
          const json& c = t["children"][k];
          std::string cw = tw + ".children[" + std::to_string(k) + "]";
          BlendTreeChild child;
          if (!c.is_object()) return r.Fail(cw, "a child must be an object"), nullptr;
          if (!r.Text(c, "clip", child.clip, cw, true)) return nullptr;
          if (c.contains("position") && !r.Vec2(c["position"], child.position, cw + ".position")) return nullptr;
          tree.children.push_back(std::move(child));
        }
        state.blendTree = std::move(tree);
      }
    }
  if (data.contains("defaultState")) {
    std::string name;
    // Just a name at this point; Validate checks that the state exists.
    if (!r.Text(data, "defaultState", name, "controller")) return nullptr;
    controller->SetDefaultState(name);
  }

  if (data.contains("transitions"))
    for (size_t i = 0; i < data["transitions"].size(); ++i) {
      const json& t = data["transitions"][i];
      std::string w = "transitions[" + std::to_string(i) + "]";
      if (!t.is_object()) return r.Fail(w, "a transition must be an object"), nullptr;
      std::string from, to;
      if (!r.Text(t, "from", from, w, true) || !r.Text(t, "to", to, w, true)) return nullptr;
      // Later reads write straight into the stored transition. That works because nothing is
      // appended to the transitions until the next pass.
      AnimatorTransition& tr = controller->AddTransition(from, to);
      if (!r.Flag(t, "hasExitTime", tr.hasExitTime, w) || !r.Number(t, "exitTime", tr.exitTime, w) ||
          !r.Number(t, "duration", tr.duration, w) || !r.Number(t, "offset", tr.offset, w) ||
          !r.Flag(t, "canTransitionToSelf", tr.canTransitionToSelf, w) || !r.List(t, "conditions", w))
        return nullptr;
      // An exit time given without the flag means it is wanted.
      if (t.contains("exitTime") && !t.contains("hasExitTime")) tr.hasExitTime = true;
      if (t.contains("conditions"))
        for (size_t k = 0; k < t["conditions"].size(); ++k) {
          const json& c = t["conditions"][k];
          std::string cw = w + ".conditions[" + std::to_string(k) + "]";
          AnimatorCondition cond;
          // A condition that gives only a parameter name means "if", which fits bools and
          // triggers; for a float or int Validate then rejects it.
          std::string mode = "if";
          if (!c.is_object()) return r.Fail(cw, "a condition must be an object"), nullptr;
          if (!r.Text(c, "parameter", cond.parameter, cw, true) || !r.Text(c, "mode", mode, cw) ||
              !r.Number(c, "threshold", cond.threshold, cw))
            return nullptr;
          if (!ReadMode(mode, cond.mode))
            return r.Fail(cw, "\"mode\" must be if, ifNot, greater, less, equals or notEqual"), nullptr;
          tr.conditions.push_back(std::move(cond));
        }
    }

  // Comes last because the checks need every list in place. Its message names states and clips by
  // name, where the reader's messages give a position in the JSON.
  if (!controller->Validate(error)) return nullptr;
  return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path, std::string* error) {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  // Callers asking for the same path share one controller, which is why it is handed out as const.
  // A hit returns without touching *error.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string why;
  std::shared_ptr<const AnimatorController> controller;
  AssetResult<json> data = Assets::LoadJson(path);
  if (!data)
    why = data.message.empty() ? "cannot be read" : data.message;
  else
    controller = FromJson(*data.value, &why);
  if (!controller) {
    LogError("animator controller " + path + ": " + why);
    if (error) *error = why;
    return nullptr;
  }
  // Only successes are stored, so a failed path is read again on the next call and can succeed
  // once the file is corrected. The cache holds its own reference, so a controller stays alive
  // after the last animator lets go of it.
  cache[path] = controller;
  return controller;
}

}  // namespace platform
