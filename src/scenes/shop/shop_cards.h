// The shop's cards: goods (ShopItemInfo), items (ShopItemInfo_Item), locked goods
// (ShopItemInfo_CantExchange) and owned goods on the sell side (SellItemInfo), and the
// makers that build each card under the grid.
//
// Contract:
// - A card object is named after its good's asset name ("chair_stool"); a locked card
//   "over" + level. Tapping a card calls its SelectThisItem.
// - Goods and sell cards load their picture or turning model the first time they are
//   inside the grid's view, then tell the shop (OnCardSeen) and hide their loading
//   marks; a good whose asset is missing keeps the marks, and cannot be selected.
// - Disabling a card takes its model copy and texture down; it loads again when shown.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "core/master_data.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

namespace platform {
class Texture;
}

namespace nimlet {

// What goods and sell cards share: the good, and loading its picture once seen.
class ShopCardBase : public platform::Component {
 public:
  int cardNo = 0;
  std::string myCategory;
  std::string myAssetName;
  std::string myName_Ja, myName_En, myName_Tw, myName_Cn;
  int myPrice = 0;
  int myMaxStock = 0;
  int exchangedValue = 0;
  bool is3D = false;
  bool isRendered = false;
  bool isLoadedResource = false;
  platform::ObjectHandle Image;     // papers: the picture
  platform::ObjectHandle myItem3D;  // furniture: the turning model's element
  std::shared_ptr<platform::Texture> myItemTex;
  platform::ObjectHandle loadingImage, loadingText;
  platform::ObjectHandle viewport;  // the grid's view, for "seen"

  // The name in the current language.
  std::string Name() const;
  void SetNames(const ShopParam& row);

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 protected:
  bool InView() const;
  void LoadResource();
};

class ShopItemInfo : public ShopCardBase {
 public:
  int myLevel = 0;
  platform::ObjectHandle NewInfo;
  platform::Ref<platform::ui::Text> priceText;
  platform::Ref<platform::ui::Text> valueText;  // owned / stock

  void Start() override;
  void SelectThisItem();
};

class ShopItemInfo_Item : public platform::Component {
 public:
  int myID = 0;
  std::string myAssetName;
  std::string myName_Ja;  // the card text (rich text, current language)
  int myPrice = 0;
  int myValue = 0;
  platform::ObjectHandle myItem3D;
  platform::Ref<platform::ui::Text> priceText;
  platform::Ref<platform::ui::Text> nameText;
  platform::Ref<platform::ui::Text> valueText;

  void Start() override;
  void SelectThisItem();
};

class ShopItemInfo_CantExchange : public platform::Component {
 public:
  int cardNo = 0;
  std::string myCategory;
  std::string myAssetName;
  int myLevel = 0;
  bool is3D = false;
  platform::Ref<platform::ui::Text> infoText;
  platform::ObjectHandle viewport;
  bool isRendered = false;
  void Update() override;
};

class SellItemInfo : public ShopCardBase {
 public:
  platform::Ref<platform::ui::Text> valueText;  // "x 2"
  platform::Ref<platform::ui::Text> priceText;
  void SelectThisItem();
};

// Card makers (the card templates): each builds a card under content, named as above.
ShopItemInfo& MakeGoodsCard(platform::GameObject& content, const std::string& assetName);
ShopItemInfo_Item& MakeItemCard(platform::GameObject& content, const std::string& assetName);
ShopItemInfo_CantExchange& MakeLockedCard(platform::GameObject& content, int level);
SellItemInfo& MakeSellCard(platform::GameObject& content, const std::string& assetName);

// Card sizes of the two grids.
inline constexpr float kGoodsCardWidth = 312, kGoodsCardHeight = 176;
inline constexpr float kItemCardWidth = 648, kItemCardHeight = 150;

// The paper texture or furniture prefab path of a good.
std::string GoodPrefabPath(const std::string& category, const std::string& assetName);
std::string GoodTexturePath(const std::string& category, const std::string& assetName);
// Item models: "Prefab/Item/" + asset name.
std::string ItemPrefabPath(const std::string& assetName);
// Models are fitted to one unit; items are drawn a little smaller than furniture.
float ItemPreviewScale(int slot);

}  // namespace nimlet
