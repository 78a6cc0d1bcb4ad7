// DataManager: the one game-state record. It loads the saved game once, when its first
// instance is created, keeps the values many parts read every frame, and writes every
// change straight back to the preferences store.
//
// Contract:
// - The first DataManager created keeps its object alive across scene loads; any later
//   one runs the day check, then destroys its own object and does nothing else.
// - Creation (Awake) fills in what a first start needs, mends a damaged save (each repair
//   is written back and logged once) and applies the time spent while the game was closed.
// - Every mutation writes its key at once; the store is flushed (PrefsStore::Save) when
//   the app goes to the background or quits, and when the record is destroyed.
// - The game clock (point gauge, one-second step, sleep bookkeeping, harvest badge) runs
//   in Update; see the hooks below for what scene components plug into it.
// - Time stamps are UTC ticks (100 ns since 0001-01-01) from platform::WallClock.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/generation_record.h"
#include "core/prefs_ex.h"
#include "core/scene_hook.h"
#include "platform/core/coroutine.h"
#include "platform/core/singleton_component.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

// What the play room shows of the play allowance at one moment.
struct PlayAllowance {
  int64_t timeToFull = 0;    // seconds until all plays are back, 0 .. 2700
  int playValue = 0;         // plays available now, 0 .. 3
  std::string countdownText; // "MAX", or timeToFull mod 900 as "mm:ss"
};

// One save key, the store kind it is kept as, and whether it is a bool (an int 0 / 1).
struct SaveKeyInfo {
  const char* key;
  platform::PrefKind kind;
};

class DataManager : public platform::SingletonComponent<DataManager> {
 public:
  // ---- save keys: each constant's name is its text ----
  static constexpr const char* MY_CODE = "MY_CODE";
  static constexpr const char* MY_ROOM_SCALE = "MY_ROOM_SCALE";
  static constexpr const char* MY_LEVEL = "MY_LEVEL";
  static constexpr const char* MY_POINT = "MY_POINT";
  static constexpr const char* MY_COIN = "MY_COIN";
  static constexpr const char* MY_BEST_ESCAPE_COIN = "MY_BEST_ESCAPE_COIN";
  static constexpr const char* LATEST_NIMLET_GENERATION = "LATEST_NIMLET_GENERATION";
  static constexpr const char* NOW_NIMLET_GENERATION = "NOW_NIMLET_GENERATION";
  static constexpr const char* MY_NIMLET_NICKNAME = "MY_NIMLET_NICKNAME";
  static constexpr const char* MY_NIMLET_BIRTHDAY = "MY_NIMLET_BIRTHDAY";
  static constexpr const char* MY_NIMLET_NO = "MY_NIMLET_NO";
  static constexpr const char* MY_NIMLET_AGE = "MY_NIMLET_AGE";
  static constexpr const char* MY_NIMLET_SCALE = "MY_NIMLET_SCALE";
  static constexpr const char* MY_SNACK_PT = "MY_SNACK_PT";
  static constexpr const char* MY_VEGETABLE_PT = "MY_VEGETABLE_PT";
  static constexpr const char* MY_SWEETS_PT = "MY_SWEETS_PT";
  static constexpr const char* MY_LOVE_PT = "MY_LOVE_PT";
  static constexpr const char* SLEEP_POINT = "SLEEP_POINT";
  static constexpr const char* MY_NIMLET_SLEEP_POS = "MY_NIMLET_SLEEP_POS";
  static constexpr const char* PREVIOUS_NIMLET_GENERATION = "PREVIOUS_NIMLET_GENERATION";
  static constexpr const char* PREVIOUS_NIMLET_DATE = "PREVIOUS_NIMLET_DATE";
  static constexpr const char* GET_DROP_ITEM_VALUE = "GET_DROP_ITEM_VALUE";
  static constexpr const char* SPECIAL_NIMLET_TOUCH_HOUR = "SPECIAL_NIMLET_TOUCH_HOUR";
  static constexpr const char* ARRAY_FOOD_VALUE = "ARRAY_FOOD_VALUE";
  static constexpr const char* ARRAY_ITEM_VALUE = "ARRAY_ITEM_VALUE";
  static constexpr const char* DICT_MY_TABLE = "DICT_MY_TABLE";
  static constexpr const char* DICT_MY_CHAIR = "DICT_MY_CHAIR";
  static constexpr const char* DICT_MY_BED = "DICT_MY_BED";
  static constexpr const char* DICT_MY_OTHER = "DICT_MY_OTHER";
  static constexpr const char* DICT_MY_WALL = "DICT_MY_WALL";
  static constexpr const char* DICT_MY_FLOOR = "DICT_MY_FLOOR";
  static constexpr const char* ARRAY_INTERIOR_SETTING = "ARRAY_INTERIOR_SETTING";
  static constexpr const char* WALL_TEXTURE = "WALL_TEXTURE";
  static constexpr const char* FLOOR_TEXTURE = "FLOOR_TEXTURE";
  static constexpr const char* ARRAY_NIMLET_GENERATION = "ARRAY_NIMLET_GENERATION";
  static constexpr const char* ARRAY_GET_NIMLET = "ARRAY_GET_NIMLET";
  static constexpr const char* ARRAY_GET_ACHIEVEMENT = "ARRAY_GET_ACHIEVEMENT";
  static constexpr const char* ARRAY_HINT_NIMLET = "ARRAY_HINT_NIMLET";
  static constexpr const char* ARRAY_HINT_ACHIEVEMENT = "ARRAY_HINT_ACHIEVEMENT";
  static constexpr const char* SETTING_LANGUAGE = "SETTING_LANGUAGE";
  static constexpr const char* SETTING_BGM_VOLUME = "SETTING_BGM_VOLUME";
  static constexpr const char* SETTING_SE_VOLUME = "SETTING_SE_VOLUME";
  static constexpr const char* SETTING_BATTERY_SAVING_MODE = "SETTING_BATTERY_SAVING_MODE";
  static constexpr const char* FLAG_DAY = "FLAG_DAY";
  static constexpr const char* FLAG_MORNING_MESSAGE = "FLAG_MORNING_MESSAGE";
  static constexpr const char* FLAG_NIGHT_MESSAGE = "FLAG_NIGHT_MESSAGE";
  static constexpr const char* TITLE_NEWS_NO = "TITLE_NEWS_NO";
  static constexpr const char* TIME_LOGIN_BONUS = "TIME_LOGIN_BONUS";
  static constexpr const char* LOGIN_DAYS = "LOGIN_DAYS";
  static constexpr const char* IS_SLEEP = "IS_SLEEP";
  static constexpr const char* IS_REVIEW_USER = "IS_REVIEW_USER";
  static constexpr const char* IS_PURCHASED_USER = "IS_PURCHASED_USER";
  static constexpr const char* COMPLETE_TUTORIAL_NUMBER = "COMPLETE_TUTORIAL_NUMBER";
  static constexpr const char* NEW_NIMLET_BIRTH_TIME = "NEW_NIMLET_BIRTH_TIME";
  static constexpr const char* TIME_GROW_START = "TIME_GROW_START";
  static constexpr const char* ARRAY_PLANT_TIME = "ARRAY_PLANT_TIME";
  static constexpr const char* ARRAY_FOOD_ID = "ARRAY_FOOD_ID";
  static constexpr const char* ACHIEVEMENT_PETTING_COUNT = "ACHIEVEMENT_PETTING_COUNT";
  static constexpr const char* ACHIEVEMENT_TUMBLE_COUNT = "ACHIEVEMENT_TUMBLE_COUNT";
  static constexpr const char* FULL_GAME_TIME = "FULL_GAME_TIME";
  static constexpr const char* LAST_MOVIE_TIME_FOR_GAME = "LAST_MOVIE_TIME_FOR_GAME";
  static constexpr const char* LAST_MOVIE_TIME_FOR_PRESENT = "LAST_MOVIE_TIME_FOR_PRESENT";
  static constexpr const char* LAST_MOVIE_TIME_FOR_FLOWER = "LAST_MOVIE_TIME_FOR_FLOWER";
  static constexpr const char* LAST_MOVIE_TIME_FOR_NIMLET = "LAST_MOVIE_TIME_FOR_NIMLET";
  static constexpr const char* LAST_MOVIE_TIME_FOR_ACHIEVEMENT = "LAST_MOVIE_TIME_FOR_ACHIEVEMENT";
  static constexpr const char* LAST_MEAL_TIME = "LAST_MEAL_TIME";
  static constexpr const char* LAST_PETTING_TIME = "LAST_PETTING_TIME";
  static constexpr const char* LAST_BED_TIME = "LAST_BED_TIME";

  // Resource keys of the master data (not store keys).
  static constexpr const char* CSV_NAME = "CSV_NAME";
  static constexpr const char* CSV_ROOM_INTERIOR = "CSV_ROOM_INTERIOR";
  static constexpr const char* CSV_SHOP_TABLE = "CSV_SHOP_TABLE";
  static constexpr const char* CSV_SHOP_CHAIR = "CSV_SHOP_CHAIR";
  static constexpr const char* CSV_SHOP_BED = "CSV_SHOP_BED";
  static constexpr const char* CSV_SHOP_OTHER = "CSV_SHOP_OTHER";
  static constexpr const char* CSV_SHOP_WALL = "CSV_SHOP_WALL";
  static constexpr const char* CSV_SHOP_FLOOR = "CSV_SHOP_FLOOR";

  // ---- intervals ----
  static constexpr int gameInterval = 900;          // seconds for one play to come back
  static constexpr int maxGame = 3;                 // most plays held
  static constexpr int plantValue = 5;              // farm plots
  static constexpr int SleepRecoveryInterval = 60;  // seconds asleep per rest point gained
  static constexpr int MoveTireInterval = 600;      // seconds awake per rest point lost

  // Array lengths of the saved game.
  static constexpr int kFoodCount = 15;
  static constexpr int kItemSlots = 10;
  // More generations than any player raises (one takes ten levels); a larger stored
  // number is damage, and would make the record array absurdly long.
  static constexpr int kMaxGenerations = 100000;

  // Every save key with the store kind it is kept in (bools are ints, longs and arrays
  // strings).
  static std::span<const SaveKeyInfo> SaveKeys();

  // ---- fields, in the record's order ----
  int LoginTime = 0;         // day stamp from the time service; 0 until it arrives
  bool isLoginBonus = false; // today's login bonus is due
  int myLevel = 0;
  int myPoint = 0;
  float maxMyPoint = 300;    // points needed for the next level
  int extraPoint = 0;        // points earned while the gauge was full (not stored)
  int tempMyPoint = 0;       // what the point gauge shows; climbs toward myPoint
  // The gauge is full: the level-up rule (RaiseLevel, core/growth_rules.h) is due, and
  // the gauge holds until it has run, so no point is lost.
  bool levelUpDue = false;
  int myCoin = 0;
  std::string myNimletName;      // current kind's name in the current language
  std::string myNimletCodeName;  // current kind's English name
  int latestNimletGeneration = 0;
  int nowNimletGeneration = 0;
  int myNimletNo = 0;
  std::string myNimletNickName;
  std::string myNimletBirthDay;
  int myNimletAge = 0;
  float myNimletScale = 0.5f;
  int mySnackPt = 0;
  int myVegetablePt = 0;
  int mySweetsPt = 0;
  float myLovePt = 50;
  int sleepPoint = 100;
  std::vector<int32_t> foodValue;  // per food number, 15
  std::vector<int32_t> itemValue;  // per item slot, 10
  PrefsDictionary DictMyTable, DictMyChair, DictMyBed, DictMyOther, DictMyWall, DictMyFloor;
  std::vector<int64_t> plantTime;       // planting time per plot, UTC ticks
  std::vector<int32_t> getNimlet;       // times each kind was obtained
  std::vector<int32_t> getAchievement;  // 0 not earned, 1 earned, 2 presented
  int64_t fullGameTime = 0;             // UTC ticks when all plays are back
  int64_t lastWatchMovieAdTime = 0;     // UTC ticks
  int sleepLessTime = 0;                // seconds of sleep bookkeeping not yet converted
  bool isSleeping = false;

  // ---- hooks the scenes plug in (each dies with its owner object) ----
  // The harvest badge: 0 hides it, else it shows the count.
  SceneHook<void(int readyPlots)> harvestBadge;
  // Presents a certificate: hide the banner, pop the panel open with these texts, stop the
  // music, hide the main menu, play SE_acheivement. While none is live in the main
  // scene, earned certificates stay pending.
  SceneHook<void(int no, const std::string& title, const std::string& body)> certificatePanel;

  // ---- component ----
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // ---- mutations (each stores its key) ----
  void AddCoin(int value);
  // One point; stored at the end of the frame (a flock of hearts lands many in one frame)
  // and at once when the game goes to the background or quits.
  void AddPoint();
  void SaveUnsavedPoint();
  // One frame of the point gauge: tempMyPoint climbs one point toward myPoint; at the
  // threshold it sets levelUpDue instead and holds. The main room runs it each frame
  // while its menu is on screen.
  void UpdatePointGauge();
  void AddSleepPoint(int value);
  void AddGameTicket(int value);
  void AddFertilizer(int value);
  // 1 snack, 2 vegetable, 3 sweets; anything else does nothing.
  void AddFoodCategoryPoint(int category);
  void AddLovePoint(float value);
  // Body scale 0.1 up (add) or down, 0.5 .. 1.5.
  void AddNimletWeight(bool add);
  // Room scale 0.1 up or down, 0.7 .. 1.5, stored; returns the new scale (the main room
  // stages the change: MainScript::ResizeRoom).
  float ChangeRoomScale(bool up);
  // Age of the newest generation (the main menu offers a birth above 9).
  int IntLatestNimletAge();

  // 8 characters, each a digit or a lower-case letter with equal chance.
  static std::string GenerateCode();
  // Points needed for the next level at an age: 40 × age + 300 below 10, else 700.
  static float MaxPointForAge(int age);
  // myNimletName and myNimletCodeName for myNimletNo in the current language.
  void UpdateNimletName();

  // ---- generation records ----
  // Record of a generation from "ARRAY_NIMLET_GENERATION"; a damaged record is mended
  // and written back. Nothing when there is no record of that generation.
  std::optional<GenerationRecord> ReadGenerationRecord(int generation);
  // Writes a record at its generation's element, creating the array (two elements) or
  // lengthening it to "LATEST_NIMLET_GENERATION" + 1 (at least the generation + 1).
  static void WriteGenerationRecord(const GenerationRecord& record);

  // ---- clock ----
  void Check_Day();
  // Stores the sleep reference (now minus the carried sleepLessTime) and the sleep flag.
  void SaveSleepData(bool bedIn);
  // Grow time of a farm plot in seconds; 0 for a number that is no plot.
  static int IntGetFoodInterval(int plotNo);
  // Plots whose food is ready now.
  int CountReadyPlots() const;
  int64_t lastBedTimeTicks() const { return lastBedTime; }

  // Play allowance at a moment, from "FULL_GAME_TIME".
  static PlayAllowance CalcPlayAllowance(int64_t fullGameTimeTicks, int64_t nowUtcTicks);
  // The stamp after paying one play (spent at the end of a game).
  static int64_t FullGameTimeAfterPlay(int64_t fullGameTimeTicks, int64_t nowUtcTicks);

  // ---- achievements ----
  // Grants achievement no (1 .. 37): state 0 → 1, stored, analytics events, and in the
  // main scene the certificate presentation. A number already earned logs and does nothing.
  void GetAchievement(int no);
  // Starts a presentation run: after 1.2 s the first pending certificate is shown.
  void ShowAchivement();
  // Certificate texts of achievement no in the current language.
  static std::string CertificateTitle(int no);
  static std::string CertificateBody(int no);

 private:
  bool pointUnsaved_ = false;
  void Load();
  void RepairStoredKinds();
  void UpdateSleepData();
  void CheckPlantHarvest();
  void ActionPer1sec();
  platform::Task ShowAchivementRun();

  int64_t lastBedTime = 0;  // UTC ticks, reference of the sleep bookkeeping
  static inline bool created = false;
  float timer = 0;
  bool primary_ = false;  // this is the record kept across scenes
  int appEventsListener_ = -1;
};

}  // namespace nimlet
