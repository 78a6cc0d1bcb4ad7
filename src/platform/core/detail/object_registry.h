// Internal: the table of live objects and components, the destroy queue and the
// per-frame dispatch of component callbacks. Only core and the frame loop use it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace platform {

class ObjectRegistry {
 public:
  static ObjectRegistry& Get();

  GameObject& CreateObject(std::string name);
  GameObject* Resolve(uint32_t index, uint32_t generation) const;
  uint64_t RegisterComponent(Component& component);

  void QueueDestroy(GameObject& object, double atTime);
  void QueueDestroy(Component& component, double atTime);
  // Destroys what is due now (and what those destructions queue in turn).
  void ProcessDestroyQueue();
  // Destroys every object of a scene at once (scene loads).
  void DestroyScene(int sceneId);
  void DestroyEverything();

  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  // Removes the holes that destroyed components left in the dispatch list.
  void Compact();

  // Callbacks of one component, guarded against throwing game code.
  static void CallAwakeAndEnable(Component& component);
  static void CallDisable(Component& component);

  template <class Fn>
  void ForEachObject(Fn&& fn) const {
    for (const Slot& s : slots_)
      if (s.object) fn(*s.object);
  }
  const std::vector<Component*>& liveComponents() const { return live_; }
  size_t objectCount() const { return objectCount_; }

  int activeSceneId = 1;

 private:
  struct Slot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  struct PendingDestroy {
    ObjectHandle object;
    uint64_t componentSerial;  // 0 when the whole object goes
    double atTime;
  };
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(GameObject& object, Component& component);
  void ReleaseSlot(GameObject& object);
  void RemoveFromDispatch(Component& component);

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Component*> live_;
  std::vector<PendingDestroy> pending_;
  size_t objectCount_ = 0;
  uint64_t nextSerial_ = 1;
  bool liveHasHoles_ = false;
};

}  // namespace platform
