// Registry of the commands a test script may use (see src/app/script_runner.h).
// Each module registers the commands of its own subsystem at start-up, so the runner
// knows nothing about input, rendering or dialogs. Handlers run on the main thread at
// the frame the script reaches them.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ScriptCommandResult {
  // Empty when the command worked; otherwise the problem, which ends the run with
  // status 2 and names the script line.
  std::optional<std::string> error;
  static ScriptCommandResult Ok() { return {}; }
  static ScriptCommandResult Fail(std::string why) { return {std::move(why)}; }
};

// args are the words after the command name, split on whitespace; a word in double
// quotes keeps its spaces (quotes removed).
using ScriptCommandHandler = std::function<ScriptCommandResult(const std::vector<std::string>& args)>;

void RegisterScriptCommand(const std::string& name, ScriptCommandHandler handler);
void UnregisterScriptCommand(const std::string& name);
const ScriptCommandHandler* FindScriptCommand(const std::string& name);

// Resolves `@NAME` in script points: the canvas point (1334 x 750 space, top left, y
// down) of the first active object of that name, or empty when there is none. The UI
// module installs it; without one, every `@NAME` fails.
using ScriptPointResolver = std::function<std::optional<glm::vec2>(const std::string& objectName)>;
void SetScriptPointResolver(ScriptPointResolver resolver);
std::optional<glm::vec2> ResolveScriptPoint(const std::string& objectName);

class GameObject;
// Reads the text an interface element shows, for `print object`; the UI installs it.
using ScriptTextReader = std::function<std::optional<std::string>(GameObject& object)>;
void SetScriptTextReader(ScriptTextReader reader);
std::optional<std::string> ReadScriptText(GameObject& object);

}  // namespace platform
