// Growth: the nimlet's level-up and evolution in the main room. It raises level and age
// when the point gauge fills, chooses the next kind from the diet, the love, the picture
// books in the room and the kinds already collected, opens the level-up panel with the
// god's gift, and stages the evolution (camera, sparkle, costume change, the god's words).
//
// Contract:
// - A scene SingletonComponent made by BuildLevelUpPanel (pet/level_up_panel.h); at
//   Start it installs DataManager::levelUp, tied to its own object.
// - Needs DataManager and MainScript alive; CameraManager, NimletManager, SoundManager
//   and TextManager are used when present and skipped when not. The menu's panels are
//   found by name: "MainMenuPanel" and "PresentPanel".
// - The rules (NextNimletNo, AdultNo, PairRule, GiftSlot, IsCheckItemLevel) are pure:
//   every random draw is passed in, so a table of cases pins them down.
// - GrowUpNext is a timed sequence owned by this component (seconds of scaled time); it
//   ends with the scene at the latest.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/localization.h"
#include "core/master_data.h"
#include "scenes/main/level_up_panel.h"
#include "platform/core/coroutine.h"
#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"

namespace nimlet {

// What the choice of the next kind looks at.
struct GrowthFacts {
  int current = 0;  // kind now
  int age = 0;      // the new age
  int snack = 0, vegetable = 0, sweets = 0;
  float love = 0;
  std::span<const int32_t> obtained;  // DataManager::getNimlet (times each kind was reached)
  std::vector<std::string> interior;  // asset names of the furniture slots, slot order ("" empty)
};

// Picture-book kinds: the book's asset name and its pair of kinds, first one first.
struct PictureBook {
  const char* assetName;
  int first, second;
};
inline constexpr PictureBook kPictureBooks[] = {
    {"other_picturebook_urashima", 49, 43},
    {"other_picturebook_kinta", 50, 26},
    {"other_picturebook_momo", 51, 52},
};

// Item slots of the god's gifts.
inline constexpr int kSlotSuperEnergyDrink = 0, kSlotEnergyDrink = 1, kSlotGameTicket = 2, kSlotGrowthRegulator = 3;

class Growth : public platform::SingletonComponent<Growth> {
 public:
  // The level-up panel (BuildLevelUpPanel sets it).
  platform::ObjectHandle levelupPanel;
  // The review request of later generations at age 10 (UIManager::OpenRequestReviewPanel
  // (true); the menu installs it). Empty: no request.
  std::function<void()> openRequestReviewPanel;
  // Item slot of the last gift, -1 before the first.
  int lastGiftSlot = -1;
  // The sparkle of the last evolution (destroyed after a few seconds).
  platform::ObjectHandle sparkle;
  // True while GrowUpNext runs.
  bool isEvolving() const { return evolving_; }

  void Start() override;

  // ---- the level-up ----
  // Level and age + 1, the next kind, weight, names, stores, analytics, the panel.
  void LevelUp();
  // true: shows the panel and hands out the gift; false (the panel's button): closes it
  // and goes on with the evolution, or the music, the god's talks and the review request.
  void OpenLevelUpPanel(bool open);
  // The evolution sequence (about 12.5 s).
  platform::Task GrowUpNext();
  // The nimlet's accessories off, then dressed as kind `name` (English name).
  void ChangeCostume(const std::string& name);

  // ---- rules (pure) ----
  // The kind for the new age; coinHigh decides a pair when the pair rule draws.
  static int NextNimletNo(const GrowthFacts& f, bool coinHigh);
  // One adult of the pair that rank and the diet give, from the ten that start at start.
  static int AdultNo(int rank, int max, int start, const GrowthFacts& f, bool coinHigh);
  // lo when only hi was obtained, hi when only lo was, else the coin.
  static int PairRule(int lo, int hi, std::span<const int32_t> obtained, bool coinHigh);
  // Item slot of the gift of a level: the super drink at every tenth level, else by a
  // roll 0 .. 2 (regulator, ticket, energy drink).
  static int GiftSlot(int level, int roll);
  static TextQuad GiftName(int slot);
  // True when a row 1 .. count - 1 of the table has exactly this level.
  static bool IsCheckItemLevel(const ShopData& table, int level);
  // True when any shop table has a good of this level.
  static bool HasNewGoods(const MasterData& data, int level);

  // ---- texts (current language) ----
  static std::string AgeText(const std::string& nickname, int age);
  static std::string GiftText(const std::string& gift);
  static std::string NewGoodsText();
  static std::string StrangeText(const std::string& nickname);
  static std::string CongratulationText(const std::string& nickname, const std::string& kindName);

 private:
  int SelectNimletNo();
  void ExplainNextNimlet();
  void ShowMainMenu(bool show);
  void HideRoomForEvolution(bool hide);
  void PlaySparkle(platform::GameObject& nimlet);
  void CountCollectedKinds();

  bool evolving_ = false;
  std::vector<platform::ObjectHandle> hiddenForEvolution_;
};

}  // namespace nimlet
