// Weak handles to scene objects and their components.
// A handle stores an index and a generation; once its object is destroyed (at the end of
// the frame that asked for it) the handle reads as empty, even if the slot is reused.
// Game code keeps handles in fields and asks them each time; it never keeps raw pointers
// to objects it does not own.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

class GameObject;
class Component;

class ObjectHandle {
 public:
  ObjectHandle() = default;
  ObjectHandle(const GameObject* object);  // NOLINT: a pointer converts to its handle
  ObjectHandle(const GameObject& object) : ObjectHandle(&object) {}

  // The object, or nullptr once it is destroyed (or for an empty handle).
  GameObject* Get() const;
  GameObject* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const ObjectHandle& other) const { return index_ == other.index_ && generation_ == other.generation_; }

  uint32_t index() const { return index_; }
  uint32_t generation() const { return generation_; }

 private:
  friend class ObjectRegistry;
  ObjectHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0 never names a live object
};

// Weak handle to a component of type T. Reads as empty when the component or its
// object is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component);  // NOLINT
  Ref(T& component) : Ref(&component) {}

  T* Get() const;
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return serial_ == other.serial_; }

  ObjectHandle owner() const { return owner_; }

 private:
  ObjectHandle owner_;
  T* component_ = nullptr;
  uint64_t serial_ = 0;
};

}  // namespace platform

template <>
struct std::hash<platform::ObjectHandle> {
  size_t operator()(const platform::ObjectHandle& h) const noexcept {
    return (static_cast<size_t>(h.index()) << 32) ^ h.generation();
  }
};
