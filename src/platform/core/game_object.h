// Scene objects: a name, a tag, a layer, an active flag, a Transform and components.
//
// Objects are owned by the engine's registry and belong to the scene that was active
// when they were made (or to no scene once DontDestroyOnLoad). Destroy() is deferred to
// the end of the frame (or later, with a delay); until then the object still answers.
// Game code keeps ObjectHandle / Ref<T> to objects it does not own. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace platform {

class GameObject {
 public:
  // Makes an active, empty object in the active scene at the origin.
  static GameObject& Create(std::string name = "GameObject");
  // Deep copy of an object tree with its components (each component copy-constructed),
  // placed under parent (world pose kept). Components of types without a copy
  // constructor are left out with an error log.
  static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  static GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                 Transform* parent = nullptr);
  // Destroys the object, its children and components at the end of the frame, or after
  // delay seconds of scaled time.
  static void Destroy(GameObject& object, double delay = 0);
  static void Destroy(Component& component, double delay = 0);
  // Keeps the object (a root) alive across scene loads.
  static void DontDestroyOnLoad(GameObject& object);

  // First active object with this name, or a path "Parent/Child" from a root.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // Any object (active or not) with this name; for tests and tools.
  static GameObject* FindIncludingInactive(std::string_view name);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  ObjectHandle handle() const { return ObjectHandle(this); }
  // True from Destroy() until the object is gone.
  bool destroyPending() const { return destroyPending_; }
  // The scene this object belongs to; -1 for objects kept across scene loads.
  int sceneId() const { return sceneId_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool HasComponentSerial(uint64_t serial) const;

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

 private:
  friend class ObjectRegistry;
  friend class Transform;
  friend class ObjectHandle;
  using CloneFn = std::unique_ptr<Component> (*)(const Component&);

  explicit GameObject(std::string name);
  Component& Attach(std::unique_ptr<Component> component, CloneFn clone);
  void PropagateActive(bool becameActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  int sceneId_ = 0;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<CloneFn> cloneFns_;  // parallel to components_
};

// Every live component of type T on active objects, in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

// Shows or hides the object behind a handle; nothing when it is gone or already so.
void SetActive(const ObjectHandle& handle, bool on);

// ---- implementation of the templates ----

namespace detail {
template <class T>
std::unique_ptr<Component> CloneComponent(const Component& c) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::make_unique<T>(static_cast<const T&>(c));
  } else {
    return nullptr;
  }
}
// All live components, in creation order (entries may be null after removal).
const std::vector<Component*>& LiveComponents();
}  // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T&>(Attach(std::move(component), &detail::CloneComponent<T>));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform_.children())
    if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* own : GetComponents<T>()) out.push_back(own);
  for (Transform* child : transform_.children())
    for (T* found : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(found);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* found = t->gameObject().GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Component* c : detail::LiveComponents()) {
    if (!c) continue;
    if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || c->isActiveAndEnabled())) out.push_back(t);
  }
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (Component* c : detail::LiveComponents()) {
    if (!c) continue;
    if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || c->isActiveAndEnabled())) return t;
  }
  return nullptr;
}

template <class T>
Ref<T>::Ref(T* component) {
  if (!component) return;
  component_ = component;
  serial_ = component->serial();
  owner_ = ObjectHandle(&component->gameObject());
}

template <class T>
T* Ref<T>::Get() const {
  GameObject* object = owner_.Get();
  if (!object || !object->HasComponentSerial(serial_)) return nullptr;
  return component_;
}

}  // namespace platform
