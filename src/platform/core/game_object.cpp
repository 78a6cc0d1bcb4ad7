// GameObject: creation, activation, components, lookup and instantiation.
#include "platform/core/game_object.h"

#include "platform/core/detail/object_registry.h"
#include "platform/core/detail/scheduler.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

// Builds, switches on and off, searches and copies scene objects, leaving ownership, slots and
// deferred destruction to ObjectRegistry. Each object stores only its own active flag; whether it
// is effectively active is worked out by walking up its parents, and PropagateActive carries a
// change down to components and children. Components enter through Attach, which registers them
// before their first callbacks. Instantiate builds on the same pieces: it fills an inactive copy
// of the tree and then reactivates it, so callbacks come only once the tree is complete.
GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}
GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) { return ObjectRegistry::Get().CreateObject(std::move(name)); }

void GameObject::SetLayer(int layer) {
  // Layers are used as bit positions in a 32-bit mask (see Layers::Mask), so a number outside the
  // range is refused and the old layer stays.
  if (layer < 0 || layer > 31) {
    LogError("layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // A root counts as having an active parent. Under an inactive parent only the flag changes, and
  // callbacks wait until that ancestor is activated and propagates down.
  bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
  activeSelf_ = active;
  if (parentActive) PropagateActive(active);
}

// Delivers the callbacks of a subtree whose effective activity just changed.
void GameObject::PropagateActive(bool becameActive) {
  if (becameActive) {
    // Indexed on purpose: a callback may attach another component, and the growing vector would
    // invalidate iterators.
    for (size_t i = 0; i < components_.size(); ++i) ObjectRegistry::CallAwakeAndEnable(*components_[i]);
  } else {
    for (auto& c : components_) {
      ObjectRegistry::CallDisable(*c);
      // Timed sequences end when their object is deactivated.
      Scheduler::Get().StopAllOf(c->serial());
    }
  }
  // Callbacks may reparent or destroy children, so the list is copied as handles and each one is
  // resolved again before use. A child whose own flag is off is skipped with its whole subtree,
  // since its effective state did not change.
  std::vector<ObjectHandle> children;
  for (Transform* child : transform_.children()) children.push_back(child->gameObject().handle());
  for (ObjectHandle& h : children)
    if (GameObject* child = h.Get(); child && child->activeSelf_) child->PropagateActive(becameActive);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, CloneFn clone) {
  Component& c = *component;
  // Owner and serial must be set before the callbacks below, which may already use the object or
  // make a Ref to the component.
  c.owner_ = this;
  c.serial_ = ObjectRegistry::Get().RegisterComponent(c);
  components_.push_back(std::move(component));
  // Pushed together with the component, because Instantiate pairs the two vectors by index.
  cloneFns_.push_back(clone);
  ObjectRegistry::CallAwakeAndEnable(c);
  return c;
}

bool GameObject::HasComponentSerial(uint64_t serial) const {
  // Zero is the serial of an empty Ref; registered serials start at 1.
  if (serial == 0) return false;
  for (const auto& c : components_)
    if (c->serial_ == serial) return true;
  return false;
}

void GameObject::Destroy(GameObject& object, double delay) {
  // Only an immediate destroy hides the object from the name and tag searches; with a delay it can
  // still be found. The due time is on the scaled clock: at time 10, a delay of 2 gives 12 and a
  // negative delay gives 10.
  if (delay <= 0) object.destroyPending_ = true;
  ObjectRegistry::Get().QueueDestroy(object, Time::time() + (delay > 0 ? delay : 0));
}

void GameObject::Destroy(Component& component, double delay) {
  ObjectRegistry::Get().QueueDestroy(component, Time::time() + (delay > 0 ? delay : 0));
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
  if (object.transform_.parent()) {
    LogWarning("DontDestroyOnLoad only works for root objects: " + object.name_);
    return;
  }
  object.sceneId_ = -1;
}

namespace {

bool MatchesPath(const GameObject& object, std::string_view path) {
  size_t slash = path.find('/');
  if (slash == std::string_view::npos) return object.name() == path;
  return false;
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  if (name.find('/') != std::string_view::npos) {
    // "Root/Child/Leaf": walk down from a root of that name.
    size_t slash = name.find('/');
    std::string rootName(name.substr(0, slash));
    // "Root/Child/Leaf" splits into "Root" and "Child/Leaf". If the rest is missing or inactive
    // under one root, the search goes on to the next root of the same name.
    std::string rest(name.substr(slash + 1));
    ObjectRegistry::Get().ForEachObject([&](GameObject& o) {
      if (found || o.transform_.parent() || o.name_ != rootName) return;
      if (Transform* t = o.transform_.Find(rest); t && t->gameObject().activeInHierarchy()) found = &t->gameObject();
    });
    return found;
  }
  ObjectRegistry::Get().ForEachObject([&](GameObject& o) {
    // ForEachObject can not stop early, so the test on found keeps the first match in slot order.
    if (!found && !o.destroyPending_ && MatchesPath(o, name) && o.activeInHierarchy()) found = &o;
  });
  return found;
}

GameObject* GameObject::FindIncludingInactive(std::string_view name) {
  GameObject* found = nullptr;
  ObjectRegistry::Get().ForEachObject([&](GameObject& o) {
    if (!found && !o.destroyPending_ && o.name_ == name) found = &o;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  ObjectRegistry::Get().ForEachObject([&](GameObject& o) {
    if (!found && !o.destroyPending_ && o.tag_ == tag && o.activeInHierarchy()) found = &o;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  ObjectRegistry::Get().ForEachObject([&](GameObject& o) {
    if (!o.destroyPending_ && o.tag_ == tag && o.activeInHierarchy()) out.push_back(&o);
  });
  return out;
}

namespace {

// Copies one object and its subtree; Awake/OnEnable wait until the whole tree exists,
// so a component's Awake can find its siblings and children.
GameObject& CopyTree(const GameObject& original, Transform* parent) {
  GameObject& copy = GameObject::Create(original.name());
  copy.SetTag(original.tag());
  copy.SetLayer(original.layer());
  copy.transform().SetLocalPosition(original.transform().localPosition());
  copy.transform().SetLocalRotation(original.transform().localRotation());
  copy.transform().SetLocalScale(original.transform().localScale());
  if (parent) copy.transform().SetParent(parent, false);
  // Inactive while being filled so that attaching delivers no callbacks yet.
  copy.SetActive(false);
  return copy;
}

}  // namespace

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent) {
  struct Pending {
    GameObject* copy;
    bool active;
  };
  std::vector<Pending> order;
  // Depth first; activity is restored once every component of the tree exists.
  auto copyRecursive = [&](auto&& self, const GameObject& src, Transform* under) -> GameObject& {
    GameObject& copy = CopyTree(src, under);
    order.push_back({&copy, src.activeSelf()});
    for (size_t i = 0; i < src.components_.size(); ++i) {
      const Component& c = *src.components_[i];
      if (c.destroyPending_) continue;
      std::unique_ptr<Component> clone = src.cloneFns_[i](c);
      if (!clone) {
        LogError("Instantiate: a component of " + src.name_ + " can not be copied and was left out");
        continue;
      }
      // Set before Attach so that registration and callbacks see the copied state.
      clone->enabled_ = c.enabled_;
      copy.Attach(std::move(clone), src.cloneFns_[i]);
    }
    for (Transform* child : src.transform_.children()) self(self, child->gameObject(), &copy.transform_);
    return copy;
  };
  // Copied without a parent first: if parent lies inside the original tree, the walk over the
  // original's children never meets the new copy.
  GameObject& root = copyRecursive(copyRecursive, original, nullptr);
  if (parent) {
    // Keep the original's world pose under the new parent.
    glm::vec3 worldPos = original.transform_.position();
    glm::quat worldRot = original.transform_.rotation();
    root.transform_.SetParent(parent, false);
    root.transform_.SetPosition(worldPos);
    root.transform_.SetRotation(worldRot);
  }
  // Children first, then the root, so the root's activation reaches a finished tree.
  for (auto it = order.rbegin(); it != order.rend(); ++it) it->copy->SetActive(it->active);
  return root;
}

GameObject& GameObject::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                    Transform* parent) {
  GameObject& copy = Instantiate(original, parent);
  // Position and rotation are applied after the copy has been activated, replacing the pose the
  // other overload gave it.
  copy.transform_.SetPosition(position);
  copy.transform_.SetRotation(rotation);
  return copy;
}

// ---- ObjectHandle ----

ObjectHandle::ObjectHandle(const GameObject* object) {
  // A null pointer leaves generation 0, which no live object has, so the handle reads as empty.
  if (object) {
    index_ = object->index_;
    generation_ = object->generation_;
  }
}

GameObject* ObjectHandle::Get() const { return ObjectRegistry::Get().Resolve(index_, generation_); }

void SetActive(const ObjectHandle& handle, bool on) {
  if (GameObject* o = handle.Get(); o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace platform
