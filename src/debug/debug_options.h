// DebugOptions: the developers' one-touch actions on the game state, listed by
// category and label in the options panel (F1 with --debug) and callable from scripts
// as `debug <Method>` ("debug AddCoin1000").
//
// Contract:
// - One options object, Current(). Its actions act on the live managers of the scene
//   (DataManager, MainScript, WeatherManager, AdManager, SoundManager); a manager that
//   is missing makes the action do only what needs nothing else (usually the sound).
// - Every change of a stored value is written to the store at once.
// - OnStartup() (application start) hands the table to the panel and registers the
//   `debug` script command; calling it again changes nothing.
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nimlet {

class DebugOptions;

struct DebugOptionInfo {
  const char* category;  // heading in the panel
  const char* label;     // button text
  const char* method;    // name in scripts
  void (DebugOptions::*call)();
  // Non-null: the option has nothing to act on on this platform; the panel shows it
  // greyed out with this reason as its tooltip (a script call still runs it).
  const char* unavailable = nullptr;
};

class DebugOptions {
 public:
  static DebugOptions& Current();
  static void OnStartup();

  // Every option, in panel order.
  static std::span<const DebugOptionInfo> Table();
  static const DebugOptionInfo* Find(std::string_view method);
  // Runs the option of that method name; the reason when there is none, else nothing.
  std::optional<std::string> Call(std::string_view method);

  // The hour after hour on a 24-hour clock (23 gives 0).
  static int NextHour(int hour);

  // ---- "パラメータ" ----
  void AddPoint500();
  void AddLevel();
  void AddFood();
  void AddHungry();
  void AddLovePoint();
  void RemoveLove();
  void AddSleep();
  void RemoveSleep();
  void AddCoin1000();
  void GetAllNimlet();
  // ---- "アイテム追加" ----
  void GetDrinkEX();
  void GetDrink();
  void GetGameTicket();
  void GetFertilizer();
  void GetBubble();
  // ---- "広告" ----
  void ShowBanner();
  void ShowSmartBanner();
  void HideBanner();
  void ShowInters();
  void ShowVideo();
  // ---- "データ" ----
  void DeleteAllData();
  void DeleteCache();
  void AdvanceTimeHour();
  // ---- "バイブレーション" ----
  void LightImpact();
  void MediumImpact();
  void HeavyImpact();
  void Success();
  void Warning();
  void Failure();
  // ---- "ATT" (no tracking permission on this platform: both do nothing) ----
  void RequestATT();
  void CheckStatusIDFA();

  // Property change notice to the panel; no option raises it.
  std::function<void(const std::string& name)> PropertyChanged;
  void OnPropertyChanged(const std::string& name);

 private:
  void AddItem(int slot, int amount);
};

}  // namespace nimlet
