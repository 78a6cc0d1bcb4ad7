// The table of prefab component factories, filled by each module at start-up.
#include "platform/assets/component_registry.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

namespace platform {
namespace {

std::unordered_map<std::string, ComponentFactory>& Table() {
  static std::unordered_map<std::string, ComponentFactory> table;
  return table;
}

}  // namespace

void ComponentRegistry::Register(const std::string& type, ComponentFactory factory) {
  // A later registration replaces an earlier one, so a module may re-register on re-init.
  Table()[type] = std::move(factory);
}

const ComponentFactory* ComponentRegistry::Find(const std::string& type) {
  auto it = Table().find(type);
  return it == Table().end() ? nullptr : &it->second;
}

}  // namespace platform
