// Steps timed sequences and delayed calls once per frame.
//
// A wait that begins in frame F is first checked in frame F + 1, so `Wait(0)` and
// `NextFrame()` both go on in the next frame, as game code expects. Entries stopped
// while the scheduler is stepping are only marked and freed after the pass, because the
// coroutine being stopped may be the one that is running.
#include "platform/core/detail/scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

// ---- Task ----

void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("timed sequence threw: ") + e.what());
  } catch (...) {
    LogError("timed sequence threw");
  }
}

Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

namespace {

void DestroyChain(Task::Handle h) {
  while (h) {
    Task::Handle child = std::exchange(h.promise().child, {});
    h.destroy();
    h = child;
  }
}

}  // namespace

Task::~Task() { DestroyChain(handle_); }

void Task::await_suspend(Handle parent) noexcept {
  // The parent owns the nested sequence from here on.
  parent.promise().waitKind = WaitKind::Child;
  parent.promise().child = std::exchange(handle_, {});
}

void WaitAwaiter::await_suspend(Task::Handle h) noexcept {
  auto& p = h.promise();
  p.waitKind = kind;
  p.resumeFrame = Time::frameCount() + 1;
  if (kind == WaitKind::ScaledTime) p.resumeAt = Time::time() + seconds;
  if (kind == WaitKind::UnscaledTime) p.resumeAt = Time::unscaledTime() + seconds;
}

// ---- Scheduler ----

Scheduler& Scheduler::Get() {
  static Scheduler scheduler;
  return scheduler;
}

namespace {

bool Ready(Task::promise_type& p) {
  switch (p.waitKind) {
    case WaitKind::None:
      return true;
    case WaitKind::NextFrame:
      return Time::frameCount() >= p.resumeFrame;
    case WaitKind::ScaledTime:
      return Time::frameCount() >= p.resumeFrame && Time::time() >= p.resumeAt;
    case WaitKind::UnscaledTime:
      return Time::frameCount() >= p.resumeFrame && Time::unscaledTime() >= p.resumeAt;
    case WaitKind::Condition:
      return p.condition && p.condition();
    case WaitKind::Child:
      return false;
  }
  return false;
}

}  // namespace

Scheduler::Running* Scheduler::Find(CoroutineId id) {
  for (Running& r : coroutines_)
    if (r.id == id) return &r;
  return nullptr;
}

CoroutineId Scheduler::Start(Component& owner, Task task) {
  if (!task.valid()) return 0;
  CoroutineId id = nextId_++;
  coroutines_.push_back({id, &owner, ObjectHandle(&owner.gameObject()), owner.serial(), task.Release()});
  // Runs at once up to its first wait.
  ++depth_;
  if (Advance(id))
    if (Running* r = Find(id)) r->stopped = true;
  --depth_;
  if (depth_ == 0) Purge();
  return id;
}

// Entries are looked up by id after every resume: the resumed code may start other
// sequences and so move the vector.
bool Scheduler::Advance(CoroutineId id) {
  for (int guard = 0; guard < 1024; ++guard) {
    Running* running = Find(id);
    if (!running || running->stopped) return true;
    Task::Handle parent{};
    Task::Handle inner = running->root;
    while (inner.promise().child) {
      parent = inner;
      inner = inner.promise().child;
    }
    if (!Ready(inner.promise())) return false;
    inner.promise().waitKind = WaitKind::None;
    inner.promise().condition = nullptr;
    inner.resume();
    running = Find(id);
    if (!running || running->stopped) return true;
    if (!inner.done()) continue;  // waits again, or entered a nested sequence
    if (!parent) return true;     // the root ended
    parent.promise().child = {};
    inner.destroy();
    parent.promise().waitKind = WaitKind::None;
  }
  LogError("timed sequence resumed 1024 times in one frame; going on next frame");
  return false;
}

void Scheduler::StepCoroutines() {
  ++depth_;
  // Only sequences that existed when the pass began run in it.
  std::vector<CoroutineId> ids;
  ids.reserve(coroutines_.size());
  for (const Running& r : coroutines_) ids.push_back(r.id);
  for (CoroutineId id : ids) {
    Running* r = Find(id);
    if (!r || r->stopped) continue;
    GameObject* owner = r->ownerObject.Get();
    if (!owner || !owner->HasComponentSerial(r->ownerSerial)) {
      r->stopped = true;
      continue;
    }
    if (Advance(id))
      if (Running* done = Find(id)) done->stopped = true;
  }
  --depth_;
  if (depth_ == 0) Purge();
}

void Scheduler::Stop(CoroutineId id) {
  for (Running& r : coroutines_)
    if (r.id == id) r.stopped = true;
  if (depth_ == 0) Purge();
}

void Scheduler::StopAllOf(uint64_t ownerSerial) {
  bool any = false;
  for (Running& r : coroutines_)
    if (r.ownerSerial == ownerSerial) r.stopped = any = true;
  if (any && depth_ == 0) Purge();
}

void Scheduler::Purge() {
  std::vector<Task::Handle> doomed;
  auto end = std::remove_if(coroutines_.begin(), coroutines_.end(), [&](const Running& r) {
    if (r.stopped) doomed.push_back(r.root);
    return r.stopped;
  });
  coroutines_.erase(end, coroutines_.end());
  // Destroying a frame runs destructors of its locals, which may start or stop others.
  for (Task::Handle h : doomed) DestroyChain(h);
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Pending& p) { return p.cancelled; }),
                 invokes_.end());
}

InvokeId Scheduler::AddInvoke(Component& owner, std::string name, std::function<void()> call, double delay,
                              double rate) {
  Pending p{nextId_++, &owner, ObjectHandle(&owner.gameObject()), owner.serial(), std::move(name), std::move(call),
            Time::time() + std::max(0.0, delay), rate};
  invokes_.push_back(std::move(p));
  return invokes_.back().id;
}

void Scheduler::CancelInvokes(uint64_t ownerSerial, const std::string* name) {
  for (Pending& p : invokes_)
    if (p.ownerSerial == ownerSerial && (!name || p.name == *name)) p.cancelled = true;
}

void Scheduler::CancelInvoke(InvokeId id) {
  for (Pending& p : invokes_)
    if (p.id == id) p.cancelled = true;
}

bool Scheduler::IsInvoking(uint64_t ownerSerial, const std::string* name) const {
  for (const Pending& p : invokes_)
    if (!p.cancelled && p.ownerSerial == ownerSerial && (!name || p.name == *name)) return true;
  return false;
}

void Scheduler::StepInvokes() {
  ++depth_;
  std::vector<InvokeId> due;
  for (const Pending& p : invokes_)
    if (!p.cancelled && p.dueTime <= Time::time()) due.push_back(p.id);
  for (InvokeId id : due) {
    auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](const Pending& p) { return p.id == id; });
    if (it == invokes_.end() || it->cancelled) continue;
    GameObject* object = it->ownerObject.Get();
    if (!object || !object->HasComponentSerial(it->ownerSerial)) {
      it->cancelled = true;
      continue;
    }
    Component* owner = it->owner;
    std::string name = it->name;
    std::function<void()> call = it->call;
    if (it->rate > 0)
      it->dueTime += it->rate;
    else
      it->cancelled = true;
    if (call) {
      call();
    } else if (!owner->CallMethod(name)) {
      LogWarning("Trying to Invoke method: " + object->name() + "." + name + " couldn't be called.");
    }
  }
  --depth_;
  if (depth_ == 0) Purge();
}

void Scheduler::ForgetOwner(uint64_t ownerSerial) {
  StopAllOf(ownerSerial);
  CancelInvokes(ownerSerial, nullptr);
}

void Scheduler::Clear() {
  for (Running& r : coroutines_) r.stopped = true;
  for (Pending& p : invokes_) p.cancelled = true;
  if (depth_ == 0) Purge();
}

}  // namespace platform
