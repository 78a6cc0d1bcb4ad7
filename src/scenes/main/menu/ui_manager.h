// UIManager: the controller of the main room's screen interface. It holds the handles of
// its panels, buttons and texts and the flags of what is open, and runs the menu fan,
// the light button, the food and item drawers, the present panel, the review and
// new-nimlet pop-ups and the settings panel (its part lives in settings/).
//
// Contract:
// - One per "Main" scene (BuildMainInterface puts it on the interface root); lives and
//   dies with the scene. Every handle may be empty: an operation skips what it lacks.
// - Positions are local positions in canvas units (y DOWN: "up" is a negative y). The
//   fan buttons sit under one anchor at Btn_Menu's place; the drawers hang from the top
//   edge and slide down into view.
// - Slides: a stated duration, or 0 in battery-saving mode (SlideTime). The light
//   button always takes its fixed 0.5 s.
// - Starting it registers the present reward with the advertising service and the
//   scene's back-key handlers (menu, item drawer, present panel).
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/ui/ui.h"

namespace nimlet {

class UIManager : public platform::SingletonComponent<UIManager> {
 public:
  // ---- slide targets (canvas units, local to each object's parent) ----
  // Fan, relative to the anchor behind Btn_Menu: Setting goes up, the six go left.
  static constexpr float kSettingOpenY = -120, kSettingOpenTime = 0.4f;
  static constexpr float kFanClosedX = -12;
  struct FanSlide {
    const char* name;
    float x;
    float time;
  };
  // Btn_Menu_Birth, Food, Item, Pocketbook, Sleep, Rearrange.
  static constexpr FanSlide kFanSlides[6] = {
      {"Btn_Menu_Birth", -750, 0.9f}, {"Btn_Menu_Food", -630, 0.6f},       {"Btn_Menu_Item", -510, 0.5f},
      {"Btn_Menu_Pocketbook", -390, 0.4f}, {"Btn_Menu_Sleep", -270, 0.3f}, {"Btn_Menu_Rearrange", -150, 0.2f},
  };
  static constexpr float kFanTime = 0.5f;         // closing
  static constexpr float kLightOutY = -100;       // above Btn_Menu_Sleep
  static constexpr float kLightTime = 0.5f;       // fixed, battery saving or not
  // Drawers (pivot at their bottom edge, under an anchor on the top edge): closed just
  // above the screen, open hanging kDrawerOpen.y down. The status box (pivot at its
  // centre, under the top-left corner) leaves upwards while one is open.
  static constexpr float kDrawerHeight = 210;
  static constexpr glm::vec2 kDrawerClosed{0, -20}, kDrawerOpen{0, 220};
  static constexpr glm::vec2 kInfoBoxHome{226, 101}, kInfoBoxAway{226, -100};
  static constexpr float kDrawerTime = 0.5f;
  // The birth button shows once the latest generation is older than this.
  static constexpr int kBirthAge = 9;
  // Item slot of the soap bubbles in DataManager::itemValue.
  static constexpr int kBubbleSlot = 6;

  // ---- state ----
  bool isOpenMenu = false;
  bool isOpenLight = false;
  bool isOpenFoodPanel = false;
  bool isOpenItemPanel = false;
  bool isOpenInteriorPanel = false;
  bool isDragging = false;
  int currentInteriorPanelNo = 0;

  // ---- screen regions ----
  platform::ObjectHandle mainPanel, rearrangePanel, infoBox, nimletInfo, heartGoalObj, BtnFullStomachBonus,
      dontHaveText, levelupPanel, acheivementPanel;
  // ---- menu ----
  platform::ObjectHandle Btn_Menu, Btn_Menu_Setting, Btn_Menu_Birth, Btn_Menu_Food, Btn_Menu_Item,
      Btn_Menu_Pocketbook, Btn_Menu_Sleep, Btn_Menu_Rearrange;
  platform::ObjectHandle Btn_Farm, Btn_Room, Btn_Shop, Btn_Light;
  // Btn_Menu's glyph image shows openMenuImage while the fan is closed, cleseMenuImage
  // while it is open; Btn_Light's glyph lightOn or lightOff.
  platform::Ref<platform::ui::Image> btnMenuImage, btnLightImage;
  platform::ui::SpritePtr openMenuImage, cleseMenuImage, lightOn, lightOff;
  // ---- drawers ----
  platform::ObjectHandle DragFoodPanel, DragItemPanel, DragRearrangePanel, itemTabBox, contentBox_Interior,
      cardPrefab_3d, cardPrefab_Image;
  platform::ObjectHandle itemTab[7];  // 1 .. 6
  platform::ObjectHandle itemCard_Bubble, itemCard_Drink, itemCard_DrinkEX, itemCard_BoxExtension,
      itemCard_BoxReduction;
  // ---- drag guides ----
  platform::ObjectHandle UICamera, hand_point, dropLine, closeLine, dropLine_Item, dropLine_Interior, foodSprite;
  // ---- present ----
  platform::ObjectHandle PresentPanel, PresentComfirmPopUp, PresentCompletePopUp, Image_CoinBtn, Image_BubbleBtn;
  platform::Ref<platform::ui::Text> PresentCompleteText;
  platform::Ref<platform::ui::Image> presentBackdrop;  // the dark layer behind the panel
  // ---- pop-ups (each inside a full-screen parent shown with it) ----
  platform::ObjectHandle ConfirmNewNimletPopUp, RequestReviewPopUp;
  // ---- settings (settings/setting_panel.cpp builds them) ----
  platform::ObjectHandle SettingPanel, layoutSetting, layoutAbout, Btn_BatterySaving, myCodeText, btnPrivacyPolicy,
      btnTrade;
  // The language buttons: 0 "EN", 1 "JP", 2 "TW", 3 "CN".
  platform::ObjectHandle Btn_Language[4];
  // The selected language button's picture.
  platform::ui::SpritePtr activeBtnLanguage;
  // The dark layer behind the settings panel.
  platform::Ref<platform::ui::Image> settingBackdrop;

  // ---- hooks of pieces built elsewhere (each may be empty) ----
  // The menu fan opened (true) or closed: the interface's own decorations follow it.
  std::function<void(bool open)> onMenuChanged;
  // The store's review page (the web links); and closing the interior drawer.
  std::function<void()> openReviewPage, closeInteriorPanel;

  // ---- component ----
  void Start() override;

  // ---- menu and light ----
  void OpenMenu();
  void OpenLight();
  void ChangeLightImage();
  // ---- drawers ----
  void OpenFoodPanel();
  void OpenItemPanel();
  // ---- present ----
  void OpenPresentPanel(bool _open);
  void SelectPresent(int no);
  void WatchVideoPresent();
  void AddPresentReward();
  // ---- pop-ups and a new generation ----
  void OpenRequestReviewPanel(bool open);
  void OpenConfirmNewNimletPanel(bool open);
  void StartNewNimlet();
  void GetFullStomachBonus();
  // Shows BtnFullStomachBonus (the nimlet ate its fill).
  void ShowFullStomachBonus();
  // After the tutorial's first meal: hand away, menu and food drawer closed.
  void FirstMealMenu();
  // Writes the current nimlet's generation record (element NOW_NIMLET_GENERATION of
  // "ARRAY_NIMLET_GENERATION"; the array is made, two long, or grown as needed).
  void SetNowNimletData();

  // The review request's accept button: "IS_REVIEW_USER" on, the event, the store page.
  void AcceptReview();
  // A touch that began on the room: the open food drawer or else the item drawer, the
  // interior drawer, the fan and the light button close.
  void CloseForRoomTouch();

  // ---- settings (settings/setting_operations.cpp) ----
  // true: opens the panel on its settings layout; false: from About back to the
  // settings layout, else closes the panel.
  void OpenSetting(bool _open);
  void OpenAbout();
  void ChangeBatterySavingMode();

  // ---- the back key of "Main" (each true when it closed something) ----
  bool BackSettingPanel();
  bool BackItemPanel();
  bool BackPresentPanel();
  bool BackMenu();

  // ---- rules ----
  // duration, or 0 while "SETTING_BATTERY_SAVING_MODE" is on.
  static float SlideTime(float duration);
  // The reward line of a present choice in the current language (empty for no choice).
  static std::string PresentRewardText(int presentNo);
  // The complete pop-up's whole text for a reward line.
  static std::string PresentCompleteMessage(const std::string& rewardText);
  // The reference line: the label of the language, the code, "." and the login days.
  static std::string ReferenceCodeLine(const std::string& language, const std::string& code, int loginDays);
  // The button index of a language: 0 "EN", 1 "JP", 2 "TW", 3 "CN", 0 for anything else.
  static int LanguageButtonIndex(const std::string& language);
  // The battery-saving button's text.
  static std::string BatterySavingText(const std::string& language, bool on);

 private:
  void ShowPresentChoice();
  void RegisterPresentReward();
  void SlideTo(platform::ObjectHandle& target, glm::vec2 local, float time, const char* ease,
               std::function<void()> done = nullptr);
};

}  // namespace nimlet
