// Name to handler map behind RegisterScriptCommand.
#include "platform/core/script_commands.h"

#include <unordered_map>

namespace platform {
namespace {

// Holds the command table and two installable hooks, the point resolver and the text reader, in
// function-local statics built on first use, so registration does not depend on the order in which
// source files initialize their statics.
std::unordered_map<std::string, ScriptCommandHandler>& Commands() {
  static std::unordered_map<std::string, ScriptCommandHandler> commands;
  return commands;
}

ScriptPointResolver& Resolver() {
  static ScriptPointResolver resolver;
  return resolver;
}

ScriptTextReader& TextReader() {
  static ScriptTextReader reader;
  return reader;
}

}  // namespace

void SetScriptTextReader(ScriptTextReader reader) { TextReader() = std::move(reader); }

std::optional<std::string> ReadScriptText(GameObject& object) {
  // Calling an empty std::function throws, so a missing reader gives an empty result instead.
  if (!TextReader()) return std::nullopt;
  return TextReader()(object);
}

void SetScriptPointResolver(ScriptPointResolver resolver) { Resolver() = std::move(resolver); }

std::optional<glm::vec2> ResolveScriptPoint(const std::string& objectName) {
  if (!Resolver()) return std::nullopt;
  return Resolver()(objectName);
}

void RegisterScriptCommand(const std::string& name, ScriptCommandHandler handler) {
  // Registering a name again replaces its handler.
  Commands()[name] = std::move(handler);
}

void UnregisterScriptCommand(const std::string& name) { Commands().erase(name); }

// The pointer leads into the map: adding other names leaves it valid, unregistering this one does
// not.
const ScriptCommandHandler* FindScriptCommand(const std::string& name) {
  auto it = Commands().find(name);
  return it == Commands().end() ? nullptr : &it->second;
}

}  // namespace platform
