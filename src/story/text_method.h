// TextMethod: the story commands a story row's `method` names. It sits on the same
// object as TextManager, which calls a command by name when its row is reached.
//
// Contract:
// - Every command is a named method of this component (Component::RegisterMethod), so
//   the runner, Invoke-by-name and scripts reach it by the table's name. Commands of
//   the story issue register here too; a name nobody registered is logged by the
//   runner and its row is shown normally.
// - Commands do their work at once and return; lasting effects are tweens and delayed
//   calls of other commands by name, which end with the scene.
// - The login commands act on the login scene's LoginScript; outside that scene they
//   log and do nothing.
// Main thread only.
#pragma once

#include "platform/core/singleton_component.h"

namespace nimlet {

class TextMethod : public platform::SingletonComponent<TextMethod> {
 public:
  void Awake() override;

  // ---- daily login bonus ----
  // Pops the reward panel in with its sounds and sparkle and grants today's bonus.
  void DisplayGetPanel();
  // Ends the login talk: shows BtnOK and the two bobbing arrows.
  void FinishLoginTalk();
};

}  // namespace nimlet
