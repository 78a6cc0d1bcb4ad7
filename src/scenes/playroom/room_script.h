// RoomScript: the play room's controller. It stages the scene's three starts (the
// prologue, the birth of a new generation, the ordinary room), lays out the loose coins
// and today's visitor with its drops, keeps the star and ticket display, starts the
// chosen minigame after the start animation, spends the play, opens the add-ticket panel
// and its rewarded advertisement, collects drop items and answers the back key.
//
// Contract:
// - One per "Room" scene (the scene builder assigns every handle below); lives and dies
//   with it. Every handle may be empty: an operation skips what it lacks.
// - The operations bound to controls are also named methods, so scripts reach them with
//   `ui NAME [ARG]` (PlayGame 1, OpenSelecetGame 1, OpenAddTicketPanel 0, AddStar, ...).
// - Star display: refreshed at Start and then once per second of scaled time.
// Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace nimlet {

class Minigame;
class MoveCamera;
class RoomRandomPos;

// Scale of a food model lying in the play room.
inline constexpr float kDropFoodScale = 1.0f;

class RoomScript : public platform::SingletonComponent<RoomScript> {
 public:
  // The god's size over his model's: met across the room in the prologue, and beside
  // the camera (travelling with the rig) once he leads the player to the flower.
  static constexpr float kPrologueGodScale = 1.6f;
  static constexpr float kBirthGodScale = 0.3f;

  // ---- state ----
  int gameNo = 0;            // 0 none yet, 1 escape game, 2 hide-and-seek
  int timeToFull = 0;        // seconds until all stars are back, 0 .. 2700
  int playValue = 0;         // stars available, 0 .. 3
  int instantMyCoin = 0;
  bool isUseStar = false;    // the game being played is paid with a star (else a ticket)
  bool isNewNimletBirthTime = false;
  // The birth flower takes sprays: from the tap mark on in the prologue, at once at a
  // later birth.
  bool canSpray = false;
  bool isStopCam = false;    // the room camera ignores drags
  float timer = 0;           // toward the next once-per-second refresh
  std::string nowPreviousNimletName;
  std::string nowPreviousNimletLikeFoodName;
  bool isOpenSelectGamePanel = false;
  bool canSkipCoinCount = false;
  platform::ObjectHandle myPreviousNimlet;
  platform::ObjectHandle god;

  // ---- interface ----
  std::array<platform::Ref<platform::ui::Image>, 3> gameCountStar;
  platform::Ref<platform::ui::Image> ticketIcon;
  platform::Ref<platform::ui::Text> gameCountText, gameTicketText, myCoinText, presentText;
  platform::ObjectHandle roomPanel, escapePanel, hideAndSeekPanel, selectGamePanel, addTicketPanel, operationPanel,
      resultPopUp, top_bar, angleSlider, gameTicketUnit, starUnit, scoreUnit, bestScoreUnit, countDownUnit,
      nimletCountUnit, btnAddTicket, escapeGameFrame, hideAndSeekGameFrame, tapMark, btnGame, btnOperation;
  platform::Ref<platform::ui::Image> BlackBackGround;
  // The result pop-up and the pause dialog.
  platform::Ref<platform::ui::Image> resultImage, resultBeltImage;
  platform::ui::SpritePtr EscapeGameImage, hideAndSeekImage;
  platform::Ref<platform::ui::CanvasGroup> resultBeltGroup;
  platform::ObjectHandle resultScoreBox, resultTimeBonusBox, resultParticipationBox, pausePopUp;
  platform::Ref<platform::ui::Text> resultScoreText, resultTimeBonusText, resultParticipationText, resultGetCoinText,
      resultBestCoinText;
  platform::ObjectHandle canvas;  // the interface root "Canvas"

  // ---- the room ----
  platform::ObjectHandle dropItemBox, previousNimletBox, camParent, prologueBox, box, box_cloth, flowerPot;
  platform::ObjectHandle baby;       // the new nimlet waiting in the birth flower's bud
  platform::ObjectHandle flowerCol;  // the birth flower's tap target
  std::shared_ptr<platform::Material> mudMat;  // the soil in the flower pot
  platform::ObjectHandle freewalk_model, drop_1coin_Model, drop_10coin_Model, god_model, particle_spray,
      particle_shock, particle_smoke, DropItemText_prefab;
  platform::Ref<RoomRandomPos> roomRandomPos;
  platform::Ref<MoveCamera> roomCamera;

  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- operations bound to controls ----
  void OpenSelecetGame(bool open);
  void PlayGame(int gameNo);
  void OpenAddTicketPanel(bool display);
  void WatchMovie();
  void AddStar();
  void OpenOparetionPanel(bool open);
  void ReturnMain();

  // ---- operations of other parts ----
  void AddGameTicketReward();
  void UpdatePresentValueText();
  void UpdateGameCount();
  // Spends the play of the game just played, once: a star when it was paid with one
  // (isUseStar, cleared), else a ticket. The result screen calls it.
  void PayForGame();
  void UseStar();

  // ---- the end of a game (room_result.cpp) ----
  // The result pop-up's timed sequence, then the coin count-up; the game has filled the
  // result texts and added its coins to the total. Pays the play.
  void ShowResultScreen(float waitTime);
  // Lets the count-up reach the total with its next step, once it is counting.
  void SkipCoinCount();
  void SetBoxSound();
  // Pause or resume the running game: the time scale, the music and the pause dialog.
  void PauseGame();
  void ResumeGame();
  // From the result screen: the same game again, refused without star or ticket.
  void RetryGame();
  // From the pause dialog: pays the play and the coins so far, then returns.
  void RetireGame();
  // Pays a still running game's coins and reloads the play room.
  void ReturnRoom();
  // An effect from the template at the parent's position, 0.1 higher, restarted, at most
  // value particles.
  void CreateParticle(const platform::ObjectHandle& particle, platform::GameObject& at, int value);

  // ---- drop items (tap actions of the room camera) ----
  void CollectDropItem(platform::GameObject& item);
  void OpenSpecialNimlet(platform::GameObject& special);
  // A drop item of that name ("coin", "10coin", "food" with food number id), made under
  // dropItemBox, tagged "DropItem" and named after the item. Null for an unknown name or
  // a food with no model.
  platform::GameObject* CreateDropItem(const std::string& itemName, int id);

  // The running minigame, or null.
  Minigame* runningGame() const;

 private:
  void StartPrologue();
  void StartBirth();
  void StartOrdinary();
  void PrepareStage(bool showFlowerPot);
  void CreateLooseCoins();
  void CreatePreviousNimlet();
  void CreateNimletDropItem(int likeFoodNo);
  void RefuseGame();
  platform::Task ResultSequence(float waitTime);
  platform::Task UpdateTotalCoin();
  platform::Task StartUseAnimation(int game);
  void MoveGameScene(int game, platform::Ref<platform::ui::Image> icon);
  void ShowDropLabel(platform::GameObject& item, const std::string& label);
  void ShowMyCoin();
  void SetPresentShown(bool shown);
  void BindOperations();
  bool BackKey();
  glm::vec3 RandomDropPos() const;

  platform::Ref<platform::Component> runningGame_;
  std::vector<platform::CoroutineId> running_;
};

}  // namespace nimlet
