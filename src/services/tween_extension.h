// TweenExtension: plays a list of tweens one after another on one object, chaining them
// through the tween service's completion callbacks.
//
// Contract:
// - SerialPlay(target, steps) starts step 0 at once; each later step starts exactly when
//   the one before completes. A step's own onComplete still runs (before the next step
//   starts).
// - The chain keeps its count on a TweenExtension component of the target (added when
//   missing, shared by every chain on that object); the component removes itself once
//   the last link of every chain has started. A single step never attaches a link, so
//   its component stays.
// - A target destroyed mid-chain ends the chain silently (the tween service's rule).
// Main thread only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/tween/tween.h"

namespace nimlet {

// One link: a tween operation (&platform::Tween::ScaleTo, ...) and its arguments.
struct TweenStep {
  platform::TweenFunction operation = nullptr;
  platform::TweenArgs args;
};

class TweenExtension : public platform::Component {
 public:
  int waitCount = 0;  // chained steps still to start

  static void SerialPlay(platform::GameObject& target, std::vector<TweenStep> param);

  // The completion handler of every step but the last: starts the next one.
  void HandleTweenComplete(const std::function<void()>& callback);
};

}  // namespace nimlet
