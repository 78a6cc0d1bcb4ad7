// The `ui OPERATION [ARG...]` script command: the named operations of the current
// scene's interface, so scripts and tests drive a scene as a player's taps would.
//
// Contract:
// - AddUiMethods(component): every named method of the component (RegisterMethod) is an
//   operation without arguments.
// - AddUiOperation(owner, name, run): an operation that takes arguments; run returns an
//   empty text on success, else what was wrong (the script stops with it).
// - Both live while their owner object does; the newest registration of a name wins.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Component;
class GameObject;
}  // namespace platform

namespace nimlet {

using UiOperation = std::function<std::string(const std::vector<std::string>& args)>;

void AddUiMethods(platform::Component& component);
void AddUiOperation(const platform::GameObject& owner, const std::string& name, UiOperation run);

}  // namespace nimlet
