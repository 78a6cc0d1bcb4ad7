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

void PlaySE(const char* clip) {
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(clip);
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
  RegisterMethod("DuckSound", [] { PlaySE(SoundManager::SE_shock); });
  RegisterMethod("ThrowSound", [] { PlaySE(SoundManager::SE_throw); });
  RegisterMethod("BabySound", [] { PlaySE(SoundManager::SE_duck[1]); });
}

}  // namespace nimlet
