// The `ui` script command and its table of scene operations.
#include "services/ui_operations.h"

#include "platform/core/game_object.h"
#include "platform/core/script_commands.h"

namespace nimlet {

namespace {

// Keeps a table of named operations and serves the script command that looks them up. AddUiMethods
// and AddUiOperation append entries; Run drops those whose owner is gone, then searches from the
// newest back, so a later registration hides an earlier one of the same name. An entry holds
// either a run function with its name, or a component that is asked whether it has the method.
struct Entry {
  platform::ObjectHandle owner;
  std::string name;  // empty: every named method of component
  platform::Ref<platform::Component> component;
  UiOperation run;
};

// A function-local static is built on first use, so the load order of other files does not matter.
std::vector<Entry>& Table() {
  static std::vector<Entry> table;
  return table;
}

bool Live(const Entry& e) {
  platform::GameObject* o = e.owner.Get();
  // An owner already marked for destruction counts as gone even while its handle still resolves.
  return o && !o->destroyPending();
}

platform::ScriptCommandResult Run(const std::vector<std::string>& args) {
  using platform::ScriptCommandResult;
  if (args.empty()) return ScriptCommandResult::Fail("ui: an operation name expected");
  auto& table = Table();
  std::erase_if(table, [](const Entry& e) { return !Live(e); });
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    if (it->run && it->name == args[0]) {
      const std::string why = it->run(rest);
      return why.empty() ? ScriptCommandResult::Ok() : ScriptCommandResult::Fail("ui " + args[0] + ": " + why);
    }
    platform::Component* c = it->component.Get();
    if (!it->run && c && c->HasMethod(args[0])) {
      if (!rest.empty()) return ScriptCommandResult::Fail("ui " + args[0] + ": takes no arguments");
      c->CallMethod(args[0]);
      return ScriptCommandResult::Ok();
    }
  }
  // Dead entries were erased above, so an empty table means no live object offers anything.
  if (table.empty()) return ScriptCommandResult::Fail("ui: this scene has no interface operations");
  return ScriptCommandResult::Fail("ui: no operation named " + args[0] + " in this scene");
}

// Registered before any script is read, hence at load time.
const bool kScriptCommand = [] {
  platform::RegisterScriptCommand("ui", Run);
  return true;
}();

}  // namespace

void AddUiMethods(platform::Component& component) {
  Table().push_back({component.gameObject().handle(), "", platform::Ref<platform::Component>(&component), nullptr});
}

void AddUiOperation(const platform::GameObject& owner, const std::string& name, UiOperation run) {
  Table().push_back({owner.handle(), name, {}, std::move(run)});
}

}  // namespace nimlet
