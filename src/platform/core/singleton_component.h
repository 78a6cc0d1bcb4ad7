// Base of every manager and scene controller: Instance() finds the live one.
// The instance is cached; when there is none (or it died with its scene) the loaded
// scenes are searched for a component of type T, and when none exists the error log
// "<T> is nothing" is written and nullptr returned. Main thread only.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_name.h"

namespace platform {

// Base is the component class T derives through (Component unless T implements an
// interface component that other modules look up by that interface).
template <class T, class Base = Component>
class SingletonComponent : public Base {
 public:
  static T* Instance() {
    if (T* cached = cache_.Get(); cached && !cached->gameObject().destroyPending()) return cached;
    T* found = FindObjectOfType<T>(true);
    if (!found) {
      LogError(TypeName<T>() + " is nothing");
      cache_ = Ref<T>();
      return nullptr;
    }
    cache_ = Ref<T>(found);
    return found;
  }
  // Like Instance() without the error log, for code that checks whether one exists.
  static T* InstanceIfAny() {
    if (T* cached = cache_.Get(); cached && !cached->gameObject().destroyPending()) return cached;
    T* found = FindObjectOfType<T>(true);
    cache_ = found ? Ref<T>(found) : Ref<T>();
    return found;
  }

 private:
  static inline Ref<T> cache_;
};

}  // namespace platform
