// The daily login scene: the 30-day calendar strip centred on today, the god's greeting,
// the reward panel and the way on to the main room.
//
// Contract:
// - LoginScript is the scene's SingletonComponent; BuildLoginScene makes the scene's
//   objects (names = field names: "BtnOK", "GetPanel", "contentBox", cards "day<n>").
// - Start plays BGM_god, fills the labels, builds the calendar, prepares the reward
//   panel and has the god greet (the talk continues from story row 199).
// - DisplayGetPanel and FinishLoginTalk are the story commands' work (TextMethod
//   forwards to them). The bonus itself is paid by GrantLoginBonus, at most once per
//   day stamp.
// Main thread only.
#pragma once

#include <array>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace nimlet {

// One calendar card.
class LoginCardScript : public platform::Component {
 public:
  platform::Ref<platform::ui::Image> card;
  platform::Ref<platform::ui::Image> itemImage;
  platform::Ref<platform::ui::Text> dayText;
  platform::Ref<platform::ui::Text> valueText;
};

// Keeps the calendar strip within its ends and starts it centred on today.
class ScrollRectTransformController : public platform::Component {
 public:
  int cardCount = 30;
  float cardWidth = 150;
  float gap = 16;
  // Room left at the view's edges beside the first and last cards.
  static constexpr float kViewMargin = 24;

  void Start() override;
  void LateUpdate() override;

 private:
  float ViewWidth() const;
};

class LoginScript : public platform::SingletonComponent<LoginScript> {
 public:
  static constexpr int kCards = 30;

  int today = 0;
  int today_rank = 0;

  platform::Ref<platform::ui::Text> daysText, coinText;
  platform::ObjectHandle GetPanel;
  platform::Ref<platform::ui::Text> GetPanelDaysText, GetPanelItemNameText;
  platform::Ref<platform::ui::Image> GetPanelCard, GetPanelItemImage;
  platform::ObjectHandle BtnOK, rightArrow, leftArrow;
  platform::ui::SpritePtr redCard, blueCard;
  platform::ObjectHandle particle_twinkle;  // template, inactive
  platform::ui::SpritePtr itemImage_Coin, itemImage_CoinBox, itemImage_Drink;
  platform::ObjectHandle contentBox;
  // By calendar day, 1 .. 30 (index 0 unused).
  std::array<platform::Ref<LoginCardScript>, kCards + 1> contents{};

  void Start() override;

  void SpeakTodayComment();
  // The reward panel's close button.
  void CloseGetPanel();
  // Story command work.
  void DisplayGetPanel();
  void FinishLoginTalk();
  // BtnOK: on to the main room.
  void GoMain();

  // Builds one calendar card under parent (the card template).
  static LoginCardScript& CreateCard(platform::Transform& parent, const LoginScript& owner);

 private:
  void BuildCalendar();
  void PrepareGetPanel();
  void RefreshCoinText();
  platform::ui::SpritePtr PictureOf(int rank) const;
  platform::TweenId pulse_ = 0;
};

// Makes the objects of the "Login" scene under the interface canvas (the builder calls
// BuildSceneCommon first).
void BuildLoginScene(platform::GameObject& canvas);

}  // namespace nimlet
