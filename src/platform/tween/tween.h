// Tweens: a value, or an object's position, rotation or scale, moved over time along a
// classic ease curve, with loop types, a delay and callbacks. Also a move along a smooth
// path through points, and shake and punch effects.
//
// Contract:
// - Every operation returns at once; the motion happens in the frame loop's Tweens stage
//   (after Update, sequences and invokes; before LateUpdate), where the callbacks run
//   too. Callbacks may start and stop tweens, destroy objects and load scenes.
// - Time: seconds. Tweens follow the time scale (Time::deltaTime) unless
//   ignoreTimeScale, then they run on unscaled time. A tween whose object is inactive in
//   the hierarchy waits; one whose object is destroyed ends silently (no callback).
// - A run ends exactly on its end value. Loop restarts from the start; PingPong goes
//   back and forth, each way taking `time`. Looping tweens never end by themselves: they
//   run until stopped, and onComplete is called at the end of every run.
// - "To" tweens read their start when they start (after the delay). "From" tweens put
//   the object at the from-values at once and go back to where it was when called.
// - Starting a transform tween of a kind (MoveTo, ScaleFrom, ShakeScale, ...) on an
//   object that already runs one of the same kind replaces the running one, unless both
//   were asked for with the same arguments: then the new one is dropped and the running
//   one goes on undisturbed (so asking for the same tween every frame is harmless).
//   Value tweens never replace each other.
// - Rotations are Euler angles in degrees (see Transform); a "to" rotation takes the
//   short way round on each axis. Scale is always the local scale.
// - The service hooks itself into the frame loop on first use (Install); it survives
//   Engine::Shutdown by installing again, dropping the tweens of the run before.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace platform {

class GameObject;

enum class LoopType { None, Loop, PingPong };

// Names one tween for Stop. 0 never names a tween.
using TweenId = uint64_t;

struct TweenArgs {
  // Per-axis values: the target of a To, the start of a From, the offset of MoveBy, the
  // strength of a shake or punch. An axis left empty is left alone by To and From and
  // counts as 0 for the others.
  std::optional<float> x, y, z;
  float time = 1.0f;   // seconds per run
  float speed = 0;     // when > 0: units (degrees) per second, and time is ignored
  float delay = 0;     // seconds before the start, once (not before every loop)
  // "linear", "spring", or easeIn / easeOut / easeInOut followed by Quad, Cubic, Quart,
  // Quint, Sine, Expo, Circ, Back, Elastic or Bounce ("easeOutBack"). Case does not
  // matter; an unknown name gives linear and a warning. Shake and punch have their own
  // shapes and ignore it.
  std::string easeType = "easeOutExpo";
  LoopType loopType = LoopType::None;
  // Position, rotation and path in the parent's space instead of the world's.
  bool isLocal = false;
  bool ignoreTimeScale = false;

  // MoveTo only: move along a smooth curve through these nodes (world space, or the
  // parent's space when isLocal) instead of to x, y, z.
  std::vector<glm::vec3> path;
  // Begin the curve at the object's position when it is not already at the first node.
  bool moveToPath = true;
  // Turn the object's forward (+z) along the curve, looking lookAhead of the path ahead.
  bool orientToPath = false;
  float lookAhead = 0.05f;

  std::function<void()> onStart;     // when the delay is over
  std::function<void()> onUpdate;    // after every step
  std::function<void()> onComplete;  // at the end (of every run, when looping)

  // All three axes at once: TweenArgs::Vec({1, 1, 1}).
  static TweenArgs Vec(const glm::vec3& v) {
    TweenArgs a;
    a.x = v.x;
    a.y = v.y;
    a.z = v.z;
    return a;
  }
};

class Tween {
 public:
  // Hooks the service into the frame loop; every operation below does it when needed.
  static void Install();

  static TweenId MoveTo(GameObject& target, TweenArgs args);
  static TweenId MoveFrom(GameObject& target, TweenArgs args);
  // Moves by x, y, z along the object's own axes (as Transform::Translate), adding to
  // whatever else moves it; isLocal does not apply.
  static TweenId MoveBy(GameObject& target, TweenArgs args);
  static TweenId ScaleTo(GameObject& target, TweenArgs args);
  static TweenId ScaleFrom(GameObject& target, TweenArgs args);
  static TweenId RotateTo(GameObject& target, TweenArgs args);
  static TweenId RotateFrom(GameObject& target, TweenArgs args);

  // Random offsets of up to x, y, z that shrink to nothing over the time; ends at the
  // start value.
  static TweenId ShakePosition(GameObject& target, TweenArgs args);
  static TweenId ShakeRotation(GameObject& target, TweenArgs args);
  static TweenId ShakeScale(GameObject& target, TweenArgs args);
  // A springy swing of x, y, z away from the start and back to rest on it.
  static TweenId PunchPosition(GameObject& target, TweenArgs args);
  static TweenId PunchRotation(GameObject& target, TweenArgs args);
  static TweenId PunchScale(GameObject& target, TweenArgs args);

  // A value from `from` to `to`, handed to onUpdate after every step (then args.onUpdate
  // runs). The tween belongs to owner: it waits while owner is inactive and ends with it.
  // args.x, y, z and path are not used.
  static TweenId ValueTo(GameObject& owner, float from, float to, TweenArgs args, std::function<void(float)> onUpdate);
  static TweenId ValueTo(GameObject& owner, glm::vec2 from, glm::vec2 to, TweenArgs args,
                         std::function<void(glm::vec2)> onUpdate);
  static TweenId ValueTo(GameObject& owner, glm::vec3 from, glm::vec3 to, TweenArgs args,
                         std::function<void(glm::vec3)> onUpdate);
  // Colours (r, g, b, a) and other 4-vectors.
  static TweenId ValueTo(GameObject& owner, glm::vec4 from, glm::vec4 to, TweenArgs args,
                         std::function<void(glm::vec4)> onUpdate);

  // Stopping leaves the value where it is and calls nothing.
  static void Stop(GameObject& target);
  static void Stop(TweenId id);
  static void StopAll();

  // True while the object has a tween waiting for its delay or running.
  static bool HasTweens(const GameObject& target);
  static bool IsRunning(TweenId id);
  // Tweens waiting or running, over all objects.
  static int Count();
};

// Every operation above has this form, so a list of steps can name them
// (TweenFunction f = &Tween::ScaleTo).
using TweenFunction = TweenId (*)(GameObject&, TweenArgs);

// A named path placed in a scene: nodes in world space for MoveTo's args.path.
class TweenPath : public Component {
 public:
  std::string pathName;
  std::vector<glm::vec3> nodes;

  // The nodes of the first path of this name in the loaded scenes (active or not), or
  // nullptr. The pointer lives as long as the path's object.
  static const std::vector<glm::vec3>* Find(std::string_view name);
};

}  // namespace platform
