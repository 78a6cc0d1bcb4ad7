// Component: enabling, and the coroutine and invoke calls that forward to the scheduler.
#include "platform/core/component.h"

#include "platform/core/detail/object_registry.h"
#include "platform/core/detail/scheduler.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

// Ties a component to its GameObject and passes its timed work on to the Scheduler. The owner is
// null until the object attaches the component, so SetEnabled and StartCoroutine test it first.
// Scheduled work is filed under serial_, while named methods stay in this component's own map.
Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before attachment only the flag is stored, and no callback is delivered.
  if (!owner_) return;
  if (enabled)
    ObjectRegistry::CallAwakeAndEnable(*this);
  else
    ObjectRegistry::CallDisable(*this);
}

bool Component::isActiveAndEnabled() const {
  return owner_ && enabled_ && !destroyPending_ && owner_->activeInHierarchy();
}

CoroutineId Component::StartCoroutine(Task task) {
  // The object's activity decides, not enabled_: a disabled component on an active object can
  // still start a sequence. A refused Task is dropped before its first step, and 0 stands for no
  // coroutine.
  if (!owner_ || !owner_->activeInHierarchy()) {
    LogError("Coroutine couldn't be started because the game object '" + (owner_ ? owner_->name() : std::string("?")) +
             "' is inactive");
    return 0;
  }
  return Scheduler::Get().Start(*this, std::move(task));
}

void Component::StopCoroutine(CoroutineId id) { Scheduler::Get().Stop(id); }
void Component::StopAllCoroutines() { Scheduler::Get().StopAllOf(serial_); }

void Component::RegisterMethod(const std::string& name, std::function<void()> method) {
  methods_[name] = std::move(method);
}

bool Component::HasMethod(const std::string& name) const { return methods_.count(name) > 0; }

bool Component::CallMethod(const std::string& name) {
  auto it = methods_.find(name);
  if (it == methods_.end()) return false;
  auto method = it->second;  // the call may register or remove methods
  method();
  return true;
}

void Component::Invoke(const std::string& methodName, double delay) {
  // Rate 0 makes this a one-time call, and the null callable leaves the scheduler only the name to
  // go by.
  Scheduler::Get().AddInvoke(*this, methodName, nullptr, delay, 0);
}

InvokeId Component::Invoke(std::function<void()> call, double delay) {
  // The name stays empty, so keep the returned id to cancel this one call.
  return Scheduler::Get().AddInvoke(*this, "", std::move(call), delay, 0);
}

void Component::InvokeRepeating(const std::string& methodName, double delay, double rate) {
  Scheduler::Get().AddInvoke(*this, methodName, nullptr, delay, rate);
}

// The serial limits this to the component's own calls; a null name pointer, as in the overload
// without arguments, selects all of them.
void Component::CancelInvoke(const std::string& methodName) { Scheduler::Get().CancelInvokes(serial_, &methodName); }
void Component::CancelInvoke(InvokeId id) { Scheduler::Get().CancelInvoke(id); }
void Component::CancelInvoke() { Scheduler::Get().CancelInvokes(serial_, nullptr); }

bool Component::IsInvoking(const std::string& methodName) const {
  return Scheduler::Get().IsInvoking(serial_, &methodName);
}

bool Component::IsInvoking() const { return Scheduler::Get().IsInvoking(serial_, nullptr); }

}  // namespace platform
