// RecordPage: the first tab of the pocket book, one generation per page: its number,
// birthday, nickname, kind, age, size, feeling and food preferences, with its turning
// model; from an earlier generation's page the player calls that nimlet back.
//
// Contract:
// - On the record page object (PocketBook::nimletPage); BuildRecordPage fills the
//   handles, each of which may be empty.
// - ShowGeneration reads the current generation from DataManager and any other from
//   its record in "ARRAY_NIMLET_GENERATION" (a damaged record shows what can be read).
// - ExchangeNimlet stores the current nimlet's record, loads the shown one and changes
//   the scene to "Main"; with no record of it nothing changes.
// Main thread only.
#pragma once

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/ui/ui.h"

namespace nimlet {

class ModelStage;
class FeelingHeartScale;

class RecordPage : public platform::SingletonComponent<RecordPage> {
 public:
  // How far a model slides in when a page turns (canvas units).
  static constexpr float kSlide = 100;

  int shownGeneration = 0;

  platform::Ref<ModelStage> displaying_MyNimlet;
  platform::ObjectHandle nimletPos_normal, nimletPos_confirm;
  platform::ObjectHandle btnCall, btnNow, confirmChangeNimletPopUp;
  platform::Ref<platform::ui::Text> confirmChangeNimletText;
  platform::Ref<platform::ui::Text> nimletGenerationText, nimletBirthDayText, nimletNicknameText, nimletNimletText,
      nimletAgeText, nimletLikeText, nimletUnLikeText, nimletSizeText, nimletFeelingText, nimletFeelingLevelText,
      snackPerText, vegetablePerText, sweetsPerText;
  platform::Ref<platform::ui::Image> snackBar, sweetsBar, vegetableBar, sizeImage, feelingImage;

  // Fills the page for generation `generation`; flip +1 / -1 slides the model in.
  void ShowGeneration(int generation, int flip);
  void ChangeFoodUI(int _sweets, int _snack, int _vegetable);
  void OpenConfirmChangeNimletPopUp(bool _open);
  bool isConfirmOpen() const;
  void ExchangeNimlet();
  // Destroys the shown model (the book closes or another tab shows).
  void ClearModel();
};

}  // namespace nimlet
