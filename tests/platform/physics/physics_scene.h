// Small scene builders shared by the physics tests and the physics benchmark: a floor,
// boxes, balls, capsules and a recorder of contact messages.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/physics.h"

namespace physicstest {

using platform::GameObject;

// A fresh engine with physics installed and an empty scene loaded.
inline void StartEmptyScene(const char* name = "PhysicsTest") {
  platform::Engine::Shutdown();
  platform::Physics::ResetSettings();
  platform::Physics::Install();
  platform::SceneManager::Register(name, [] {});
  platform::SceneManager::LoadSceneNow(name);
}

inline void Frames(int n) {
  for (int i = 0; i < n; ++i) platform::Engine::RunFrame(1.0 / 60);
}

// A static slab whose top is at y = 0, on the "Floor" layer.
inline GameObject& MakeFloor(float halfSize = 10) {
  GameObject& floor = GameObject::Create("Floor");
  floor.SetLayer(platform::Layers::NameToLayer("Floor"));
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<platform::BoxCollider>().SetSize({2 * halfSize, 1, 2 * halfSize});
  return floor;
}

// A box of the given full size; mass 0 makes it static.
inline GameObject& MakeBox(const std::string& name, const glm::vec3& position, const glm::vec3& size, float mass) {
  GameObject& box = GameObject::Create(name);
  box.transform().SetPosition(position);
  box.AddComponent<platform::BoxCollider>().SetSize(size);
  if (mass > 0) box.AddComponent<platform::Rigidbody>().SetMass(mass);
  return box;
}

inline GameObject& MakeBall(const std::string& name, const glm::vec3& position, float radius, float mass) {
  GameObject& ball = GameObject::Create(name);
  ball.transform().SetPosition(position);
  ball.AddComponent<platform::SphereCollider>().SetRadius(radius);
  if (mass > 0) ball.AddComponent<platform::Rigidbody>().SetMass(mass);
  return ball;
}

inline GameObject& MakeTrigger(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
  GameObject& zone = GameObject::Create(name);
  zone.transform().SetPosition(position);
  auto& box = zone.AddComponent<platform::BoxCollider>();
  box.SetSize(size);
  box.SetTrigger(true);
  return zone;
}

// A character capsule standing with its feet at position.
inline platform::CharacterController& MakeCharacter(const std::string& name, const glm::vec3& position,
                                                    float radius = 0.3f, float height = 1.6f) {
  GameObject& body = GameObject::Create(name);
  body.transform().SetPosition(position);
  auto& cc = body.AddComponent<platform::CharacterController>();
  cc.SetRadius(radius);
  cc.SetHeight(height);
  cc.SetCenter({0, height / 2, 0});
  return cc;
}

// Counts every contact message by kind and other object's name, in order.
class ContactRecorder : public platform::Component {
 public:
  std::vector<std::string> log;
  std::map<std::string, int> counts;

  int Count(const std::string& kind, const std::string& other = "") const {
    if (other.empty()) {
      int n = 0;
      for (const auto& [key, value] : counts)
        if (key.rfind(kind + ":", 0) == 0) n += value;
      return n;
    }
    auto it = counts.find(kind + ":" + other);
    return it == counts.end() ? 0 : it->second;
  }

  void OnCollisionEnter(const platform::Collision& c) override { Note("collisionEnter", *c.gameObject); }
  void OnCollisionStay(const platform::Collision& c) override { Note("collisionStay", *c.gameObject); }
  void OnCollisionExit(const platform::Collision& c) override { Note("collisionExit", *c.gameObject); }
  void OnTriggerEnter(GameObject& other) override { Note("triggerEnter", other); }
  void OnTriggerStay(GameObject& other) override { Note("triggerStay", other); }
  void OnTriggerExit(GameObject& other) override { Note("triggerExit", other); }
  void OnControllerColliderHit(const platform::ControllerColliderHit& hit) override { Note("hit", *hit.gameObject); }

 private:
  void Note(const std::string& kind, const GameObject& other) {
    std::string key = kind + ":" + other.name();
    // Stays are counted but not logged, so the log reads as the sequence of events.
    if (kind.find("Stay") == std::string::npos) log.push_back(key);
    ++counts[key];
  }
};

}  // namespace physicstest
