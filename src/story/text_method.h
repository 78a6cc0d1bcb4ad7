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
// - A command that acts on one scene's own objects is registered by that scene, on a
//   component it adds beside this one (the login scene's DisplayGetPanel, say); the
//   runner asks every component of the object.
// Main thread only.
#pragma once

#include "platform/core/singleton_component.h"

namespace nimlet {

// The shared commands: TransitMain (progress 1, then "Main"), TransitFarm,
// TransitMainTutorialFinish (progress 3, then "Main"), FinishRoomTutorial (5),
// FinishRoomTutorial2 (6), and the sounds DuckSound, ThrowSound, BabySound.
class TextMethod : public platform::SingletonComponent<TextMethod> {
 public:
  void Awake() override;
};

}  // namespace nimlet
