// Scene registry and loading.
#include "platform/core/scene_manager.h"

#include <map>
#include <optional>

#include "platform/core/detail/object_registry.h"
#include "platform/core/log.h"

namespace platform {
namespace {

struct Listener {
  int id;
  bool unloading;
  std::function<void(const std::string&)> fn;
};

struct SceneState {
  std::map<std::string, SceneBuilder> builders;
  std::vector<Listener> listeners;
  std::string active;
  // Holds one name only, so the last LoadScene before the frame ends wins.
  std::optional<std::string> pending;
  int nextListener = 1;
};

SceneState& State() {
  static SceneState state;
  return state;
}

void Notify(bool unloading, const std::string& name) {
  // Because of the copy, a listener removed during this round is still called in it, and one added
  // waits for the next.
  auto listeners = State().listeners;  // a listener may add or remove listeners
  for (const Listener& l : listeners)
    if (l.unloading == unloading) l.fn(name);
}

}  // namespace

// Registering a name again replaces its builder.
void SceneManager::Register(const std::string& name, SceneBuilder builder) {
  State().builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) { return State().builders.count(name) > 0; }

// Sorted by name, the order of the map, not by registration.
std::vector<std::string> SceneManager::RegisteredNames() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : State().builders) names.push_back(name);
  return names;
}

// Only records the request; objects of the current scene live on until ProcessPendingLoad runs.
bool SceneManager::LoadScene(const std::string& name) {
  if (!IsRegistered(name)) {
    LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return false;
  }
  State().pending = name;
  return true;
}

bool SceneManager::HasPendingLoad() { return State().pending.has_value(); }

void SceneManager::ProcessPendingLoad() {
  if (!State().pending) return;
  std::string name = *State().pending;
  // Cleared before loading, so a LoadScene call made by a builder or listener during the load
  // stays queued instead of being wiped.
  State().pending.reset();
  LoadSceneNow(name);
}

// An unknown name returns before anything is touched, leaving the current scene intact.
bool SceneManager::LoadSceneNow(const std::string& name) {
  SceneState& s = State();
  auto it = s.builders.find(name);
  if (it == s.builders.end()) {
    LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return false;
  }
  ObjectRegistry& registry = ObjectRegistry::Get();
  // On the very first load the name passed is empty.
  Notify(true, s.active);
  registry.DestroyScene(registry.activeSceneId);
  registry.Compact();
  // Raised after the old objects are destroyed under the old id and before the builder runs, so
  // new objects carry the new id.
  ++registry.activeSceneId;
  // Set before the builder runs, so ActiveSceneName() already gives the new scene there.
  s.active = name;
  SceneBuilder builder = it->second;  // the builder may register scenes itself
  builder();
  Notify(false, name);
  return true;
}

const std::string& SceneManager::ActiveSceneName() { return State().active; }
int SceneManager::ActiveSceneId() { return ObjectRegistry::Get().activeSceneId; }

int SceneManager::AddUnloadingListener(std::function<void(const std::string&)> listener) {
  // The id is stored here and the counter advanced on return, so both lines use the same value.
  // Both kinds of listener share the counter, which lets RemoveListener work from the id alone.
  State().listeners.push_back({State().nextListener, true, std::move(listener)});
  return State().nextListener++;
}

int SceneManager::AddLoadedListener(std::function<void(const std::string&)> listener) {
  State().listeners.push_back({State().nextListener, false, std::move(listener)});
  return State().nextListener++;
}

// An unknown or already removed id is ignored.
void SceneManager::RemoveListener(int id) {
  auto& l = State().listeners;
  for (auto i = l.begin(); i != l.end(); ++i)
    if (i->id == id) {
      l.erase(i);
      return;
    }
}

void SceneManager::ResetForTests() {
  // Listener ids keep counting up, so an id kept from before the reset can never
  // remove a listener added after it.
  int nextListener = State().nextListener;
  State() = SceneState{};
  State().nextListener = nextListener;
}

}  // namespace platform
