// A call from a long-lived manager into a component of the current scene (a gauge, a
// panel, a badge), which the scene component installs when it starts. The hook belongs
// to an owner object: once the owner is destroyed the hook is dead and calling it does
// nothing, so a manager that outlives the scene never calls into a freed component.
//
// Contract: main thread only.
#pragma once

#include <functional>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace nimlet {

template <class Signature>
class SceneHook;

template <class R, class... Args>
class SceneHook<R(Args...)> {
 public:
  // The hook lives while owner does.
  void Set(const platform::GameObject& owner, std::function<R(Args...)> call) {
    owner_ = owner.handle();
    owned_ = true;
    call_ = std::move(call);
  }
  // A hook tied to no object (tools, tests).
  void SetUnowned(std::function<R(Args...)> call) {
    owner_ = {};
    owned_ = false;
    call_ = std::move(call);
  }
  void Clear() {
    owner_ = {};
    owned_ = false;
    call_ = nullptr;
  }
  bool live() const {
    if (!call_) return false;
    if (!owned_) return true;
    platform::GameObject* o = owner_.Get();
    return o && !o->destroyPending();
  }
  // Calls the hook when it is live; otherwise returns R{}.
  R operator()(Args... args) const {
    if (!live()) return R();
    return call_(std::forward<Args>(args)...);
  }

 private:
  platform::ObjectHandle owner_;
  bool owned_ = false;
  std::function<R(Args...)> call_;
};

}  // namespace nimlet
