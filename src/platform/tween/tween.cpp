// The tween service: one list of tweens stepped in the frame loop's Tweens stage.
//
// Time is tracked here (tweeny's own stepping has 16-bit durations and fires late), and
// each run snaps to its end value so no ease curve's rounding is left behind. Tweens sit
// behind unique_ptr so a callback that starts tweens (growing the list) never moves the
// one being stepped; stopped tweens are only marked and are swept after the stage.
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/tween/detail/easing.h"
#include "platform/tween/detail/path_curve.h"

namespace platform {
namespace {

enum class Op {
  Value,
  MoveTo,
  MovePath,
  MoveFrom,
  MoveBy,
  ScaleTo,
  ScaleFrom,
  RotateTo,
  RotateFrom,
  ShakePosition,
  ShakeRotation,
  ShakeScale,
  PunchPosition,
  PunchRotation,
  PunchScale,
};

enum class Channel { Position, Rotation, Scale, None };

Channel ChannelOf(Op op) {
  switch (op) {
    case Op::MoveTo:
    case Op::MovePath:
    case Op::MoveFrom:
    case Op::MoveBy:
    case Op::ShakePosition:
    case Op::PunchPosition:
      return Channel::Position;
    case Op::RotateTo:
    case Op::RotateFrom:
    case Op::ShakeRotation:
    case Op::PunchRotation:
      return Channel::Rotation;
    case Op::ScaleTo:
    case Op::ScaleFrom:
    case Op::ShakeScale:
    case Op::PunchScale:
      return Channel::Scale;
    case Op::Value:
      break;
  }
  return Channel::None;
}

// Tweens of one kind replace each other; a path move is a kind of MoveTo.
Op KindOf(Op op) { return op == Op::MovePath ? Op::MoveTo : op; }

bool IsShake(Op op) { return op == Op::ShakePosition || op == Op::ShakeRotation || op == Op::ShakeScale; }
bool IsPunch(Op op) { return op == Op::PunchPosition || op == Op::PunchRotation || op == Op::PunchScale; }

struct TweenState {
  TweenId id = 0;
  Op op = Op::Value;
  ObjectHandle target;
  TweenArgs args;
  detail::EaseFn ease = nullptr;
  float delayLeft = 0;
  float duration = 0;
  float elapsed = 0;  // within the current run
  bool started = false;
  bool reverse = false;  // on the way back of a ping-pong
  bool dead = false;
  glm::bvec3 axes{false};
  // To / From: the values at the start and the end of a run. By / shake / punch: the
  // start value and the amount.
  glm::vec3 from{0};
  glm::vec3 to{0};
  glm::vec3 appliedOffset{0};  // MoveBy: how far it has moved the object so far
  std::unique_ptr<detail::PathCurve> curve;
  glm::vec4 valueFrom{0};
  glm::vec4 valueTo{0};
  std::function<void(const glm::vec4&)> valueUpdate;
};

struct Service {
  std::vector<std::unique_ptr<TweenState>> tweens;
  // The same tweens by object, so starting many at once does not scan the whole list.
  std::unordered_map<ObjectHandle, std::vector<TweenState*>> byTarget;
  TweenId nextId = 1;
  std::weak_ptr<int> hookAlive;  // expires when Engine::Shutdown forgets our hook
  std::minstd_rand random;       // shakes only, so they do not shift the game's random draws
};

Service& Svc() {
  static Service s;
  return s;
}

// Tweens left from before an Engine::Shutdown point at objects of a previous run.
void Clear(Service& s) {
  s.tweens.clear();
  s.byTarget.clear();
}

Service& Live() {
  Service& s = Svc();
  if (s.hookAlive.expired() && !s.tweens.empty()) Clear(s);
  return s;
}

const std::vector<TweenState*>* TweensOf(const ObjectHandle& h) {
  auto& map = Svc().byTarget;
  auto it = map.find(h);
  return it == map.end() ? nullptr : &it->second;
}

glm::vec3 Read(const Transform& t, Channel c, bool local) {
  switch (c) {
    case Channel::Position:
      return local ? t.localPosition() : t.position();
    case Channel::Rotation:
      return local ? t.localEulerAngles() : t.eulerAngles();
    case Channel::Scale:
      return t.localScale();
    case Channel::None:
      break;
  }
  return glm::vec3(0);
}

void Write(Transform& t, Channel c, bool local, const glm::vec3& v) {
  switch (c) {
    case Channel::Position:
      local ? t.SetLocalPosition(v) : t.SetPosition(v);
      break;
    case Channel::Rotation:
      local ? t.SetLocalEulerAngles(v) : t.SetEulerAngles(v);
      break;
    case Channel::Scale:
      t.SetLocalScale(v);
      break;
    case Channel::None:
      break;
  }
}

bool LocalFor(const TweenState& s) { return ChannelOf(s.op) == Channel::Scale || s.args.isLocal; }

glm::vec3 Requested(const TweenArgs& a, const glm::vec3& otherwise) {
  return {a.x.value_or(otherwise.x), a.y.value_or(otherwise.y), a.z.value_or(otherwise.z)};
}

// The way from a to b (degrees) that turns less than half a circle.
float ShortTurn(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

template <class V>
V Lerp(const V& a, const V& b, float e) {
  if (e == 0) return a;
  if (e == 1) return b;
  return a + (b - a) * e;
}

bool SameArgs(const TweenArgs& a, const TweenArgs& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.time == b.time && a.speed == b.speed && a.delay == b.delay &&
         a.easeType == b.easeType && a.loopType == b.loopType && a.isLocal == b.isLocal &&
         a.ignoreTimeScale == b.ignoreTimeScale && a.path == b.path && a.moveToPath == b.moveToPath &&
         a.orientToPath == b.orientToPath && a.lookAhead == b.lookAhead;
}

// Drops this tween when an identical one runs, else ends the running ones of its kind.
bool ResolveConflicts(TweenState& s) {
  if (s.op == Op::Value) return true;
  for (TweenState* other : *TweensOf(s.target)) {
    TweenState& o = *other;
    if (&o == &s || o.dead || !o.started || KindOf(o.op) != KindOf(s.op)) continue;
    if (o.op == s.op && SameArgs(o.args, s.args)) {
      s.dead = true;
      return false;
    }
    o.dead = true;
  }
  return true;
}

float Distance(const TweenState& s) {
  switch (s.op) {
    case Op::Value:
      return glm::length(s.valueTo - s.valueFrom);
    case Op::MovePath:
      return s.curve->length();
    case Op::MoveBy:
      return glm::length(s.to);
    default:
      return glm::length(s.to - s.from);
  }
}

// The delay is over: take the start values and work out the duration.
bool Begin(TweenState& s, GameObject& object) {
  if (!ResolveConflicts(s)) return false;
  Transform& t = object.transform();
  const Channel channel = ChannelOf(s.op);
  const bool local = LocalFor(s);
  switch (s.op) {
    case Op::MoveTo:
    case Op::ScaleTo:
      s.from = Read(t, channel, local);
      s.to = Requested(s.args, s.from);
      break;
    case Op::RotateTo: {
      s.from = Read(t, channel, local);
      glm::vec3 target = Requested(s.args, s.from);
      for (int i = 0; i < 3; ++i) s.to[i] = s.from[i] + ShortTurn(s.from[i], target[i]);
      break;
    }
    case Op::MovePath: {
      std::vector<glm::vec3> nodes = s.args.path;
      glm::vec3 here = Read(t, channel, local);
      if (s.args.moveToPath && glm::length(nodes.front() - here) > 1e-5f) nodes.insert(nodes.begin(), here);
      s.curve = std::make_unique<detail::PathCurve>(std::move(nodes));
      break;
    }
    case Op::MoveBy:
      s.to = Requested(s.args, glm::vec3(0));
      break;
    case Op::ShakePosition:
    case Op::ShakeRotation:
    case Op::ShakeScale:
    case Op::PunchPosition:
    case Op::PunchRotation:
    case Op::PunchScale:
      s.from = Read(t, channel, local);
      s.to = Requested(s.args, glm::vec3(0));
      break;
    case Op::MoveFrom:
    case Op::ScaleFrom:
    case Op::RotateFrom:
    case Op::Value:
      break;  // set when asked for
  }
  s.duration = s.args.time;
  if (s.args.speed > 0 && !IsShake(s.op) && !IsPunch(s.op)) s.duration = Distance(s) / s.args.speed;
  s.duration = std::max(0.0f, s.duration);
  s.started = true;
  return true;
}

float RandomSigned(float amount) {
  if (amount == 0) return 0;
  std::uniform_real_distribution<float> d(-std::abs(amount), std::abs(amount));
  return d(Svc().random);
}

// Puts the object where a run is at fraction p of its time (p = 1: the run's end).
void Apply(TweenState& s, GameObject& object, float p) {
  Transform& t = object.transform();
  const Channel channel = ChannelOf(s.op);
  const bool local = LocalFor(s);
  // Along the forward run; the way back of a ping-pong is the forward run played backwards.
  const float along = s.reverse ? 1 - p : p;
  const float e = along <= 0 ? 0 : along >= 1 ? 1 : s.ease(along);

  switch (s.op) {
    case Op::Value:
      if (s.valueUpdate) s.valueUpdate(Lerp(s.valueFrom, s.valueTo, e));
      return;
    case Op::MoveTo:
    case Op::MoveFrom:
    case Op::ScaleTo:
    case Op::ScaleFrom: {
      // Axes not asked for are read back, so something else may move them meanwhile.
      glm::vec3 v = Read(t, channel, local);
      glm::vec3 mixed = Lerp(s.from, s.to, e);
      for (int i = 0; i < 3; ++i)
        if (s.axes[i]) v[i] = mixed[i];
      Write(t, channel, local, v);
      return;
    }
    case Op::RotateTo:
    case Op::RotateFrom:
      // Euler angles do not read back as written (many triples name one rotation), so
      // the axes not asked for keep the values taken at the start.
      Write(t, channel, local, Lerp(s.from, s.to, e));
      return;
    case Op::MoveBy: {
      glm::vec3 offset = Lerp(glm::vec3(0), s.to, e);
      t.Translate(offset - s.appliedOffset);
      s.appliedOffset = offset;
      return;
    }
    case Op::MovePath: {
      glm::vec3 here = s.curve->At(e);
      Write(t, channel, local, here);
      if (s.args.orientToPath) {
        const float ahead = s.args.lookAhead > 0 ? s.args.lookAhead : 0.05f;
        const float sign = s.reverse ? -1.0f : 1.0f;
        const float f = e + sign * ahead;
        glm::vec3 look = (f >= 0 && f <= 1) ? s.curve->At(f) : here + (here - s.curve->At(e - sign * ahead));
        if (local && t.parent()) look = t.parent()->TransformPoint(look);
        t.LookAt(look);
      }
      return;
    }
    case Op::ShakePosition:
    case Op::ShakeRotation:
    case Op::ShakeScale: {
      if (p >= 1) return Write(t, channel, local, s.from);
      const float left = 1 - p;
      glm::vec3 offset(RandomSigned(s.to.x * left), RandomSigned(s.to.y * left), RandomSigned(s.to.z * left));
      Write(t, channel, local, s.from + offset);
      return;
    }
    case Op::PunchPosition:
    case Op::PunchRotation:
    case Op::PunchScale:
      Write(t, channel, local, s.from + s.to * detail::PunchCurve(p));
      return;
  }
}

bool Alive(const TweenState& s) { return !s.dead && s.target.Get() != nullptr; }

// Runs a callback unless the tween already ended; false when it is over afterwards.
bool Call(TweenState& s, const std::function<void()>& fn) {
  if (!Alive(s)) return false;
  if (fn) fn();
  return Alive(s);
}

void Step(TweenState& s, float scaledDt, float unscaledDt) {
  GameObject* object = s.target.Get();
  if (!object) {
    s.dead = true;
    return;
  }
  if (!object->activeInHierarchy()) return;
  float dt = s.args.ignoreTimeScale ? unscaledDt : scaledDt;
  if (!s.started) {
    s.delayLeft -= dt;
    if (s.delayLeft > 0) return;
    dt = -s.delayLeft;
    if (!Begin(s, *object) || !Call(s, s.args.onStart)) return;
  }
  s.elapsed += dt;
  while (s.elapsed >= s.duration) {
    Apply(s, *s.target.Get(), 1);
    if (!Call(s, s.args.onUpdate)) return;
    if (s.args.loopType == LoopType::None) {
      s.dead = true;  // first, so the callback may start a tween of the same kind
      if (s.args.onComplete) s.args.onComplete();
      return;
    }
    if (!Call(s, s.args.onComplete)) return;
    if (s.duration <= 0) {  // an instant looping tween: one run per frame
      s.elapsed = 0;
      if (s.args.loopType == LoopType::PingPong) s.reverse = !s.reverse;
      return;
    }
    s.elapsed -= s.duration;
    if (s.args.loopType == LoopType::PingPong) s.reverse = !s.reverse;
  }
  Apply(s, *s.target.Get(), s.elapsed / s.duration);
  Call(s, s.args.onUpdate);
}

void Sweep(Service& svc) {
  for (const auto& s : svc.tweens) {
    if (!s->dead) continue;
    auto it = svc.byTarget.find(s->target);
    if (it == svc.byTarget.end()) continue;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), s.get()), list.end());
    if (list.empty()) svc.byTarget.erase(it);
  }
  auto& list = svc.tweens;
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& s) { return s->dead; }), list.end());
}

void RunTweens(float scaledDt) {
  Service& svc = Svc();
  const float unscaledDt = Time::unscaledDeltaTime();
  // Tweens added by callbacks during this pass take their first step next frame.
  const size_t count = svc.tweens.size();
  for (size_t i = 0; i < count; ++i) {
    TweenState& s = *svc.tweens[i];
    if (!s.dead) Step(s, scaledDt, unscaledDt);
  }
  Sweep(svc);
}

TweenId Add(std::unique_ptr<TweenState> s) {
  Tween::Install();
  Service& svc = Svc();
  s->id = svc.nextId++;
  s->ease = detail::ResolveEase(s->args.easeType);
  s->delayLeft = s->args.delay;
  TweenId id = s->id;
  svc.byTarget[s->target].push_back(s.get());
  svc.tweens.push_back(std::move(s));
  return id;
}

TweenId AddTransform(GameObject& target, Op op, TweenArgs args) {
  auto s = std::make_unique<TweenState>();
  s->op = op;
  s->target = target.handle();
  s->axes = glm::bvec3(args.x.has_value(), args.y.has_value(), args.z.has_value());
  s->args = std::move(args);
  if (op == Op::MoveFrom || op == Op::ScaleFrom || op == Op::RotateFrom) {
    // The object shows the from-values at once (no frame at the old pose) and goes back.
    s->started = false;
    const Channel channel = ChannelOf(op);
    const bool local = LocalFor(*s);
    Transform& t = target.transform();
    s->to = Read(t, channel, local);
    s->from = Requested(s->args, s->to);
    if (op == Op::RotateFrom)
      for (int i = 0; i < 3; ++i) s->from[i] = s->to[i] + ShortTurn(s->to[i], s->from[i]);
    s->axes = glm::bvec3(true);  // the other axes hold still at their present values
    Write(t, channel, local, s->from);
  }
  return Add(std::move(s));
}

template <class V>
TweenId AddValue(GameObject& owner, const V& from, const V& to, TweenArgs args, std::function<void(V)> onUpdate) {
  auto s = std::make_unique<TweenState>();
  s->op = Op::Value;
  s->target = owner.handle();
  s->args = std::move(args);
  s->valueFrom = glm::vec4(0);
  s->valueTo = glm::vec4(0);
  for (int i = 0; i < static_cast<int>(sizeof(V) / sizeof(float)); ++i) {
    s->valueFrom[i] = reinterpret_cast<const float*>(&from)[i];
    s->valueTo[i] = reinterpret_cast<const float*>(&to)[i];
  }
  if (onUpdate) {
    s->valueUpdate = [fn = std::move(onUpdate)](const glm::vec4& v) {
      V out;
      for (int i = 0; i < static_cast<int>(sizeof(V) / sizeof(float)); ++i) reinterpret_cast<float*>(&out)[i] = v[i];
      fn(out);
    };
  }
  return Add(std::move(s));
}

}  // namespace

void Tween::Install() {
  Service& s = Svc();
  if (!s.hookAlive.expired()) return;
  Clear(s);
  s.random.seed(20240917u);
  auto token = std::make_shared<int>(0);
  s.hookAlive = token;
  Engine::AddHook(FrameStage::Tweens, "tweens", [token](float dt) { RunTweens(dt); });
}

TweenId Tween::MoveTo(GameObject& target, TweenArgs args) {
  const Op op = args.path.empty() ? Op::MoveTo : Op::MovePath;
  return AddTransform(target, op, std::move(args));
}
TweenId Tween::MoveFrom(GameObject& target, TweenArgs args) { return AddTransform(target, Op::MoveFrom, std::move(args)); }
TweenId Tween::MoveBy(GameObject& target, TweenArgs args) { return AddTransform(target, Op::MoveBy, std::move(args)); }
TweenId Tween::ScaleTo(GameObject& target, TweenArgs args) { return AddTransform(target, Op::ScaleTo, std::move(args)); }
TweenId Tween::ScaleFrom(GameObject& target, TweenArgs args) {
  return AddTransform(target, Op::ScaleFrom, std::move(args));
}
TweenId Tween::RotateTo(GameObject& target, TweenArgs args) { return AddTransform(target, Op::RotateTo, std::move(args)); }
TweenId Tween::RotateFrom(GameObject& target, TweenArgs args) {
  return AddTransform(target, Op::RotateFrom, std::move(args));
}
TweenId Tween::ShakePosition(GameObject& target, TweenArgs args) {
  return AddTransform(target, Op::ShakePosition, std::move(args));
}
TweenId Tween::ShakeRotation(GameObject& target, TweenArgs args) {
  return AddTransform(target, Op::ShakeRotation, std::move(args));
}
TweenId Tween::ShakeScale(GameObject& target, TweenArgs args) {
  return AddTransform(target, Op::ShakeScale, std::move(args));
}
TweenId Tween::PunchPosition(GameObject& target, TweenArgs args) {
  return AddTransform(target, Op::PunchPosition, std::move(args));
}
TweenId Tween::PunchRotation(GameObject& target, TweenArgs args) {
  return AddTransform(target, Op::PunchRotation, std::move(args));
}
TweenId Tween::PunchScale(GameObject& target, TweenArgs args) {
  return AddTransform(target, Op::PunchScale, std::move(args));
}

TweenId Tween::ValueTo(GameObject& owner, float from, float to, TweenArgs args, std::function<void(float)> onUpdate) {
  return AddValue(owner, from, to, std::move(args), std::move(onUpdate));
}
TweenId Tween::ValueTo(GameObject& owner, glm::vec2 from, glm::vec2 to, TweenArgs args,
                       std::function<void(glm::vec2)> onUpdate) {
  return AddValue(owner, from, to, std::move(args), std::move(onUpdate));
}
TweenId Tween::ValueTo(GameObject& owner, glm::vec3 from, glm::vec3 to, TweenArgs args,
                       std::function<void(glm::vec3)> onUpdate) {
  return AddValue(owner, from, to, std::move(args), std::move(onUpdate));
}
TweenId Tween::ValueTo(GameObject& owner, glm::vec4 from, glm::vec4 to, TweenArgs args,
                       std::function<void(glm::vec4)> onUpdate) {
  return AddValue(owner, from, to, std::move(args), std::move(onUpdate));
}

void Tween::Stop(GameObject& target) {
  Live();
  if (auto* list = TweensOf(target.handle()))
    for (TweenState* s : *list) s->dead = true;
}

void Tween::Stop(TweenId id) {
  for (auto& s : Live().tweens)
    if (s->id == id) s->dead = true;
}

void Tween::StopAll() {
  for (auto& s : Live().tweens) s->dead = true;
}

bool Tween::HasTweens(const GameObject& target) {
  Live();
  if (auto* list = TweensOf(target.handle()))
    for (TweenState* s : *list)
      if (!s->dead) return true;
  return false;
}

bool Tween::IsRunning(TweenId id) {
  for (auto& s : Live().tweens)
    if (s->id == id) return !s->dead && s->target.Get() != nullptr;
  return false;
}

int Tween::Count() {
  int n = 0;
  for (auto& s : Live().tweens)
    if (!s->dead && s->target.Get()) ++n;
  return n;
}

const std::vector<glm::vec3>* TweenPath::Find(std::string_view name) {
  for (TweenPath* p : FindObjectsOfType<TweenPath>(true))
    if (p->pathName == name) return &p->nodes;
  return nullptr;
}

}  // namespace platform
