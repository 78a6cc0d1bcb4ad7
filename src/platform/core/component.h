// Base of every behaviour attached to a GameObject.
//
// Callbacks, in the order the engine makes them:
//   Awake      once, when the component is added to an active object (or when its
//              object first becomes active)
//   OnEnable   after Awake, and each time the component or its object is enabled
//   Start      once, before the first Update after it was enabled
//   FixedUpdate, then the physics contacts (OnCollision*, OnTrigger*), per fixed step
//   Update, LateUpdate once per frame while enabled and active
//   OnDisable  when disabled, deactivated or destroyed
//   OnDestroy  once, at the end of the frame the component (or its object) was destroyed
// The component belongs to its GameObject and dies with it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/coroutine.h"
#include "platform/core/handle.h"

namespace platform {

class GameObject;
class Transform;
struct Collision;             // defined by the physics module
struct ControllerColliderHit; // defined by the physics module

using InvokeId = uint64_t;

class Component {
 public:
  Component() = default;
  // Copies made by Instantiate carry the fields of the derived class but none of the
  // engine's bookkeeping: the copy is a fresh, unattached component.
  Component(const Component&) : Component() {}
  Component& operator=(const Component&) { return *this; }
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Unique for the run; handles use it to tell a component from a later one at the same address.
  uint64_t serial() const { return serial_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnTriggerStay(GameObject& /*other*/) {}
  virtual void OnTriggerExit(GameObject& /*other*/) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

  // Timed sequences owned by this component (see coroutine.h).
  CoroutineId StartCoroutine(Task task);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

  // Named methods, for Invoke by name, animation events and scripted calls.
  void RegisterMethod(const std::string& name, std::function<void()> method);
  bool HasMethod(const std::string& name) const;
  // Calls the named method; false when this component has none of that name.
  bool CallMethod(const std::string& name);

  // Delayed calls in scaled time. A repeat rate > 0 calls again every rate seconds.
  void Invoke(const std::string& methodName, double delay);
  InvokeId Invoke(std::function<void()> call, double delay);
  void InvokeRepeating(const std::string& methodName, double delay, double rate);
  void CancelInvoke(const std::string& methodName);
  void CancelInvoke(InvokeId id);
  void CancelInvoke();
  bool IsInvoking(const std::string& methodName) const;
  bool IsInvoking() const;

 private:
  friend class GameObject;
  friend class ObjectRegistry;
  GameObject* owner_ = nullptr;
  uint64_t serial_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyPending_ = false;
  size_t liveIndex_ = 0;  // position in the registry's dispatch list
  std::unordered_map<std::string, std::function<void()>> methods_;
};

}  // namespace platform
