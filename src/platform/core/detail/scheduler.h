// Internal: running timed sequences and pending delayed calls, stepped by the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace platform {

class Scheduler {
 public:
  static Scheduler& Get();

  CoroutineId Start(Component& owner, Task task);
  void Stop(CoroutineId id);
  void StopAllOf(uint64_t ownerSerial);
  void StepCoroutines();
  size_t coroutineCount() const { return coroutines_.size(); }

  InvokeId AddInvoke(Component& owner, std::string name, std::function<void()> call, double delay, double rate);
  void CancelInvokes(uint64_t ownerSerial, const std::string* name);
  void CancelInvoke(InvokeId id);
  bool IsInvoking(uint64_t ownerSerial, const std::string* name) const;
  void StepInvokes();

  // Stops everything owned by a component that is going away.
  void ForgetOwner(uint64_t ownerSerial);
  void Clear();

 private:
  struct Running {
    CoroutineId id;
    Component* owner;
    ObjectHandle ownerObject;
    uint64_t ownerSerial;
    Task::Handle root;
    bool stopped = false;
  };
  struct Pending {
    InvokeId id;
    Component* owner;
    ObjectHandle ownerObject;
    uint64_t ownerSerial;
    std::string name;  // empty for a callable
    std::function<void()> call;
    double dueTime;
    double rate;
    bool cancelled = false;
  };
  // Runs one coroutine as far as it can go this frame; true when it has finished.
  bool Advance(CoroutineId id);
  Running* Find(CoroutineId id);
  void Purge();

  std::vector<Running> coroutines_;
  std::vector<Pending> invokes_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // > 0 while stepping; stopped entries are destroyed afterwards
};

}  // namespace platform
