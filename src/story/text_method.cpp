// Story commands: the name table and the daily login commands.
#include "story/text_method.h"

#include "platform/core/log.h"
#include "shell/login_script.h"

namespace nimlet {

// Registers the two login commands under the names the story rows use, and each one hands over to
// the current LoginScript, or logs an error and does nothing more when there is none.
void TextMethod::Awake() {
  RegisterMethod("DisplayGetPanel", [this] { DisplayGetPanel(); });
  RegisterMethod("FinishLoginTalk", [this] { FinishLoginTalk(); });
}

void TextMethod::DisplayGetPanel() {
  if (LoginScript* login = LoginScript::InstanceIfAny()) {
    login->DisplayGetPanel();
  } else {
    platform::LogError("DisplayGetPanel: no login scene is open");
  }
}

void TextMethod::FinishLoginTalk() {
  if (LoginScript* login = LoginScript::InstanceIfAny()) {
    login->FinishLoginTalk();
  } else {
    platform::LogError("FinishLoginTalk: no login scene is open");
  }
}

}  // namespace nimlet
