// The object table, the destroy queue and callback dispatch.
//
// Dispatch walks a flat list of components in creation order; components made during
// a pass are appended and first called in the next frame. Destroyed components leave a
// null hole that Compact() removes at the end of the frame, so a pass never shifts.
#include "platform/core/detail/object_registry.h"

#include <algorithm>
#include <exception>

#include "platform/core/detail/scheduler.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {
namespace {

// Runs one component callback and turns whatever it throws into an error log, so one failing
// component neither ends the pass for the others nor leaves a teardown half done. The log reads
// the owner's name after the callback, so the component must still exist by then.
template <class Fn>
void Guarded(Component& c, const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogError(std::string(what) + " of " + c.gameObject().name() + " threw: " + e.what());
  } catch (...) {
    LogError(std::string(what) + " of " + c.gameObject().name() + " threw");
  }
}

}  // namespace

ObjectRegistry& ObjectRegistry::Get() {
  static ObjectRegistry registry;
  return registry;
}

GameObject& ObjectRegistry::CreateObject(std::string name) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  // Taken only after the push_back above, which may move the slots.
  Slot& slot = slots_[index];
  slot.object.reset(new GameObject(std::move(name)));
  slot.object->index_ = index;
  slot.object->generation_ = slot.generation;
  slot.object->sceneId_ = activeSceneId;
  ++objectCount_;
  return *slot.object;
}

// The generation must match the slot's current one. A handle made at generation 3 stops resolving
// once ReleaseSlot moves the slot to 4, even if a new object sits at the same index.
GameObject* ObjectRegistry::Resolve(uint32_t index, uint32_t generation) const {
  if (generation == 0 || index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[index];
  return slot.generation == generation ? slot.object.get() : nullptr;
}

// Stores the component's position in live_ so that RemoveFromDispatch can find it without a
// search. The returned serial must not be 0, which the destroy queue reserves for whole objects.
uint64_t ObjectRegistry::RegisterComponent(Component& component) {
  component.liveIndex_ = live_.size();
  live_.push_back(&component);
  return nextSerial_++;
}

// Does nothing while the object is inactive, so Awake waits for a later call made when it is
// active.
void ObjectRegistry::CallAwakeAndEnable(Component& c) {
  if (!c.owner_->activeInHierarchy()) return;
  if (!c.awoken_) {
    // Set before the call, so a nested pass through here from inside Awake can't run it twice.
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
  }
  // Everything is tested again because Awake may have disabled the component, deactivated its
  // object or asked for destruction.
  if (c.enabled_ && !c.enabledCalled_ && !c.destroyPending_ && c.owner_->activeInHierarchy()) {
    c.enabledCalled_ = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

// Calls OnDisable only to match an earlier OnEnable; clearing the flag first keeps a nested call
// from repeating it.
void ObjectRegistry::CallDisable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void ObjectRegistry::QueueDestroy(GameObject& object, double atTime) {
  // Serial 0 marks a request for the whole object.
  pending_.push_back({object.handle(), 0, atTime});
}

// Keeps a handle and serial instead of a pointer, so a component that is gone before its time
// comes is simply not found.
void ObjectRegistry::QueueDestroy(Component& component, double atTime) {
  pending_.push_back({component.gameObject().handle(), component.serial(), atTime});
}

void ObjectRegistry::ProcessDestroyQueue() {
  // Destruction can queue more destruction (OnDestroy calling Destroy); loop until quiet.
  for (int guard = 0; guard < 64 && !pending_.empty(); ++guard) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (PendingDestroy& p : pending_) (p.atTime <= Time::time() ? due : later).push_back(p);
    // Replaced before anything is destroyed, so requests made by OnDestroy land in the new
    // pending_ and are sorted in the next round. If A's OnDestroy queues B as already due, round
    // one takes A and round two takes B.
    pending_ = std::move(later);
    if (due.empty()) break;
    for (PendingDestroy& p : due) {
      GameObject* object = p.object.Get();
      // Also covers an object queued twice: the second entry finds an empty handle.
      if (!object) continue;
      if (p.componentSerial == 0) {
        DestroyNow(*object);
        continue;
      }
      for (auto& c : object->components_)
        if (c->serial() == p.componentSerial) {
          // Erases from the vector being walked, so the loop has to end right after it.
          DestroyComponentNow(*object, *c);
          break;
        }
    }
  }
}

// Frees the component at the end, so the reference is dead on return. The callbacks come first,
// while the component is still in its object; OnDestroy is skipped if Awake never ran.
void ObjectRegistry::DestroyComponentNow(GameObject& object, Component& component) {
  component.destroyPending_ = true;
  CallDisable(component);
  if (component.awoken_) Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
  Scheduler::Get().ForgetOwner(component.serial());
  RemoveFromDispatch(component);
  for (size_t i = 0; i < object.components_.size(); ++i)
    if (object.components_[i].get() == &component) {
      object.components_.erase(object.components_.begin() + static_cast<long>(i));
      // Erased at the same index to stay parallel to components_.
      object.cloneFns_.erase(object.cloneFns_.begin() + static_cast<long>(i));
      break;
    }
}

void ObjectRegistry::DestroyNow(GameObject& object) {
  ObjectHandle handle = object.handle();
  object.destroyPending_ = true;
  // Children first, so a parent's OnDestroy still sees a consistent tree above it.
  std::vector<ObjectHandle> children;
  // Handles are copied first because destroying a child detaches it and so changes the list being
  // read.
  for (Transform* child : object.transform_.children()) children.push_back(child->gameObject().handle());
  for (ObjectHandle& child : children)
    if (GameObject* c = child.Get()) DestroyNow(*c);
  // Callbacks of the children may have led to this object's own destruction.
  if (!handle.Get()) return;
  // All are marked before the first callback, so GetComponent called from OnDisable or OnDestroy
  // no longer returns a sibling that is about to go.
  for (auto& c : object.components_) c->destroyPending_ = true;
  for (auto& c : object.components_) CallDisable(*c);
  for (auto& c : object.components_)
    if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
  for (auto& c : object.components_) {
    Scheduler::Get().ForgetOwner(c->serial());
    RemoveFromDispatch(*c);
  }
  ReleaseSlot(object);
}

void ObjectRegistry::ReleaseSlot(GameObject& object) {
  object.transform_.DetachFromParent();
  // Children still attached at this point become roots instead of pointing to a freed parent.
  for (Transform* child : object.transform_.children_) child->parent_ = nullptr;
  object.transform_.children_.clear();
  uint32_t index = object.index_;
  Slot& slot = slots_[index];
  ++slot.generation;
  // A counter that wraps round skips 0, which Resolve treats as an empty handle.
  if (slot.generation == 0) slot.generation = 1;
  // The object is freed last, when its handles already read as empty and the slot and count are up
  // to date.
  std::unique_ptr<GameObject> doomed = std::move(slot.object);
  freeSlots_.push_back(index);
  --objectCount_;
  doomed.reset();
}

// Collects only roots, since DestroyNow takes their children along. The handles are gathered
// before any callback runs, because callbacks may create objects and grow slots_.
void ObjectRegistry::DestroyScene(int sceneId) {
  std::vector<ObjectHandle> roots;
  for (const Slot& s : slots_)
    if (s.object && s.object->sceneId_ == sceneId && !s.object->transform_.parent()) roots.push_back(s.object->handle());
  for (ObjectHandle& h : roots)
    if (GameObject* o = h.Get()) DestroyNow(*o);
  // Destroy calls made by OnDestroy during the unload are honoured at once too.
  for (PendingDestroy& p : pending_) p.atTime = -1e300;
  ProcessDestroyQueue();
}

// Ignores the scene id, so objects kept across scene loads go too.
void ObjectRegistry::DestroyEverything() {
  std::vector<ObjectHandle> roots;
  for (const Slot& s : slots_)
    if (s.object && !s.object->transform_.parent()) roots.push_back(s.object->handle());
  for (ObjectHandle& h : roots)
    if (GameObject* o = h.Get()) DestroyNow(*o);
  pending_.clear();
  Compact();
}

void ObjectRegistry::RunStarts() {
  // The count is fixed up front and entries are read by index, because Start may add components
  // and make live_ reallocate.
  size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    if (c && !c->started_ && c->enabledCalled_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      Guarded(*c, "Start", [&] { c->Start(); });
    }
  }
}

void ObjectRegistry::RunFixedUpdate() {
  size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    // Requiring started_ keeps a component from being updated before RunStarts has reached it.
    if (c && c->started_ && c->enabledCalled_) Guarded(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
  }
}

void ObjectRegistry::RunUpdate() {
  size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    if (c && c->started_ && c->enabledCalled_) Guarded(*c, "Update", [&] { c->Update(); });
  }
}

void ObjectRegistry::RunLateUpdate() {
  size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    // A component whose OnDisable ran earlier in the frame is skipped, since CallDisable cleared
    // enabledCalled_.
    if (c && c->started_ && c->enabledCalled_) Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
  }
}

void ObjectRegistry::RemoveFromDispatch(Component& component) {
  // The identity check keeps an outdated index from clearing another component's entry.
  if (component.liveIndex_ < live_.size() && live_[component.liveIndex_] == &component) {
    live_[component.liveIndex_] = nullptr;
    liveHasHoles_ = true;
  }
}

// Must not run during a pass, as it shifts entries: [A, null, C] becomes [A, C] and C's liveIndex_
// drops from 2 to 1.
void ObjectRegistry::Compact() {
  if (!liveHasHoles_) return;
  live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
  for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = i;
  liveHasHoles_ = false;
}

const std::vector<Component*>& detail::LiveComponents() { return ObjectRegistry::Get().liveComponents(); }

}  // namespace platform
