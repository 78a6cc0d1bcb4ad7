// Story commands every scene with talk shares: the scene changes of the tutorial and
// its progress steps.
#include "story/text_method.h"

#include "core/tutorial.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"

namespace nimlet {

namespace {

void ChangeScene(const char* scene) {
  if (SystemManager* s = SystemManager::Instance()) s->ChangeScean(scene);
}


}  // namespace

void TextMethod::Awake() {
  RegisterMethod("TransitMain", [] {
    RaiseTutorialProgress(1);
    ChangeScene("Main");
  });
  RegisterMethod("TransitFarm", [] { ChangeScene("Farm"); });
  RegisterMethod("TransitMainTutorialFinish", [] {
    RaiseTutorialProgress(3);
    ChangeScene("Main");
  });
  RegisterMethod("FinishRoomTutorial", [] { RaiseTutorialProgress(5); });
  RegisterMethod("FinishRoomTutorial2", [] { RaiseTutorialProgress(6); });
  RegisterMethod("DuckSound", [] { PlayEffect(SoundManager::SE_shock); });
  RegisterMethod("ThrowSound", [] { PlayEffect(SoundManager::SE_throw); });
  RegisterMethod("BabySound", [] { PlayEffect(SoundManager::SE_duck[1]); });
}

}  // namespace nimlet
