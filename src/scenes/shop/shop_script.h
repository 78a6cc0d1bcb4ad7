// ShopScript: the shop scene's controller. The buy side lists the goods of the current
// tab a few rows ahead of what has been seen, opens the exchange pop-up and buys; the
// sell side lists what the player owns and sells one piece at a time; the coin-pack
// panel hands its purchases to InAppPurcahse.
//
// Contract:
// - One per shop scene (its builder fills the fields below with the interface objects
//   named after them); lives and dies with the scene. Main thread only.
// - Cards exist only for the current tab and side; every tab or side change destroys
//   them. Every trade is written to the store at once (core/shop_rules.h).
// - Scripts reach the operations as "ui ..." (services/ui_operations.h): ChangeCategory
//   1..7, ExchangeItem, DisplayExchangeBox 0, ChangeTradeSide, SellItem, DisplaySaleBox
//   0, OpenPurchasePanel 1|0, PurchaseCoin5000, PurchaseCoin28000, PurchaseCoin60000.
#pragma once

#include <array>
#include <string>

#include "core/master_data.h"
#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/ui/ui.h"

namespace nimlet {

class ShopScript : public platform::SingletonComponent<ShopScript> {
 public:
  // ---- state ----
  int currentPanelNo = 1;
  bool isSellSide = false;
  bool isMaxCategoryHasValue = false;
  int createdNo = 0;    // next table row the card loader handles
  int displayedNo = 0;  // highest row seen (or passed over)
  int getAchievementValue = 0;
  platform::ObjectHandle currentItemCard;
  platform::ObjectHandle currentItem3D;  // the pop-up's preview element while it shows a model

  // ---- interface (named after the fields) ----
  platform::ObjectHandle ContentBox;
  platform::ObjectHandle ContentScroll;         // the scroll view around ContentBox
  std::array<platform::ObjectHandle, 8> tab;    // 1..7
  platform::Ref<platform::ui::Text> coinText;
  platform::ObjectHandle myCoinUnit;
  platform::ObjectHandle categoryHasValueText;
  platform::ObjectHandle BlackBackGround;
  // exchange pop-up
  platform::ObjectHandle exchangeBox;
  platform::Ref<platform::ui::Text> popUpNameText, popUpPriceText, popUpValueText;
  platform::ObjectHandle popUpImage;          // papers: a picture
  platform::ObjectHandle popUpItemBackImage;  // furniture and items: the turning model
  platform::ObjectHandle btnExchange;
  // sale pop-up
  platform::ObjectHandle saleBox;
  platform::Ref<platform::ui::Text> popUpNameText_sale, popUpPriceText_sale, popUpValueText_sale;
  platform::ObjectHandle popUpImage_sale;
  platform::ObjectHandle popUpItemBackImage_sale;
  // trade button and background
  platform::Ref<platform::ui::Image> changebuysellBtnImage;
  platform::ui::SpritePtr buy_image, sell_image;
  platform::Ref<platform::ui::Text> sell_buy_text;
  platform::Ref<platform::ui::RawImage> backGroundRawImage;
  std::shared_ptr<platform::Texture> blue_bg, pink_bg;
  // coin packs
  platform::ObjectHandle btnPurchaseCoin;
  platform::ObjectHandle purchasePanel;
  platform::ObjectHandle purchaseBackdrop;
  platform::ObjectHandle purchaseItemListUnit;
  std::array<platform::Ref<platform::ui::Text>, 4> purchaseValueText;  // 1..3
  platform::Ref<platform::ui::Text> purchaseLoadingText;
  platform::Ref<platform::ui::Text> purchaseCompleteText;
  platform::ObjectHandle purchaseComfirmPopupBG;
  bool isLoading = false;

  // ---- component ----
  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- buy side ----
  void ChangeCategory(int no);
  void ChangeTabColor(int no);
  void CheckHasValue();
  void SetCardCategory(int id, const std::string& category);
  void InstantiateCard(const std::string& category, int id);
  void InstantiateCard_CantExchange(const std::string& category, int id);
  void SetItemCard(const std::string& assetName, const std::string& cardText, int itemNo);
  void SelectItem(const std::string& itemName, int price, platform::GameObject& currentCard);
  void DisplayExchangeBox(bool display);
  void ExchangeItem();
  // A card was first seen in the grid: the loader may run ahead of it.
  void OnCardSeen(int row);

  // ---- sell side ----
  void ChangeTradeSide();
  void InstantiateCard_Sell();
  void SelectItem_Sell(const std::string& name, int price, platform::GameObject& currentCard);
  void DisplaySaleBox(bool display);
  void SellItem();

  // ---- coin packs ----
  void OpenPurchasePanel(bool isOpen);
  void ShowCoin();

  // The shop table of the current tab (nullptr on tab 7).
  const ShopData* CurrentTable() const;

 private:
  void DestroyCards();
  void Refuse(platform::ObjectHandle& shaken);
  void ShakeY(platform::GameObject& o);
  void ShowPreview(platform::ObjectHandle& back, const std::string& prefabPath, float scale, glm::vec4 background);
  void ClearPreview(platform::ObjectHandle& back);
  void DisplayTradeBox(platform::ObjectHandle& box, platform::ObjectHandle& preview, platform::ObjectHandle& picture,
                       bool display);
  void UpdateTradeButton();
};

// The first refusal sound.
void PlayRefusal();

}  // namespace nimlet
