// The debug options: the table the panel lists, the actions, and `debug <Method>`.
#include "debug/debug_options.h"

#include <algorithm>

#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "online/ad_manager.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/script_commands.h"
#include "platform/devtools/devtools.h"
#include "platform/services/prefs_store.h"
#include "scenes/main/main_script.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/weather_manager.h"

namespace nimlet {
namespace {

using O = DebugOptions;

// Runs developer actions from one table, where a row ties a category, a label and a method name to
// a DebugOptions member function. OnStartup turns the rows into panel buttons and registers the
// script command; both routes pass a name to Call, which finds the row and runs its action on the
// shared object. Actions take no arguments, so their amounts are fixed in their bodies. Where an
// action edits DataManager's fields itself, it also writes the matching prefs keys.
constexpr DebugOptionInfo kTable[] = {
    {"パラメータ", "500ポイント追加", "AddPoint500", &O::AddPoint500},
    {"パラメータ", "1レベルアップ", "AddLevel", &O::AddLevel},
    {"パラメータ", "全フード+10個", "AddFood", &O::AddFood},
    {"パラメータ", "お腹空かせる", "AddHungry", &O::AddHungry},
    {"パラメータ", "愛情+5", "AddLovePoint", &O::AddLovePoint},
    {"パラメータ", "愛情-5", "RemoveLove", &O::RemoveLove},
    {"パラメータ", "体力+5", "AddSleep", &O::AddSleep},
    {"パラメータ", "体力-5", "RemoveSleep", &O::RemoveSleep},
    {"パラメータ", "1000コイン追加", "AddCoin1000", &O::AddCoin1000},
    {"パラメータ", "全にむれっと発見", "GetAllNimlet", &O::GetAllNimlet},
    {"アイテム追加", "モフナミンEX+1", "GetDrinkEX", &O::GetDrinkEX},
    {"アイテム追加", "モフナミン+1", "GetDrink", &O::GetDrink},
    {"アイテム追加", "ゲームチケット+1", "GetGameTicket", &O::GetGameTicket},
    {"アイテム追加", "ぐんぐん剤+1", "GetFertilizer", &O::GetFertilizer},
    {"アイテム追加", "シャボン玉+1", "GetBubble", &O::GetBubble},
    {"広告", "バナー表示", "ShowBanner", &O::ShowBanner},
    {"広告", "スマートバナー表示", "ShowSmartBanner", &O::ShowSmartBanner},
    {"広告", "バナー消す", "HideBanner", &O::HideBanner},
    {"広告", "インタースティシャル表示", "ShowInters", &O::ShowInters},
    {"広告", "動画広告表示", "ShowVideo", &O::ShowVideo},
    {"データ", "全データ消去", "DeleteAllData", &O::DeleteAllData},
    {"データ", "キャッシュ消去", "DeleteCache", &O::DeleteCache},
    {"データ", "1時間早める", "AdvanceTimeHour", &O::AdvanceTimeHour},
    {"バイブレーション", "LightImpact", "LightImpact", &O::LightImpact},
    {"バイブレーション", "MediumImpact", "MediumImpact", &O::MediumImpact},
    {"バイブレーション", "HeavyImpact", "HeavyImpact", &O::HeavyImpact},
    {"バイブレーション", "Success", "Success", &O::Success},
    {"バイブレーション", "Warning", "Warning", &O::Warning},
    {"バイブレーション", "Failure", "Failure", &O::Failure},
    {"ATT", "ダイアログ", "RequestATT", &O::RequestATT,
     "このプラットフォームには追跡許可のダイアログがありません"},
    {"ATT", "確認", "CheckStatusIDFA", &O::CheckStatusIDFA,
     "このプラットフォームには広告識別子の許可がありません"},
};


// The record every parameter option changes; logged when the scene has none.
DataManager* Data(const char* method) {
  // Null is an expected result in a scene without game state; callers must test it before use.
  DataManager* data = DataManager::InstanceIfAny();
  if (!data) platform::LogWarning(std::string("debug ") + method + ": no game state in this scene");
  return data;
}

AdManager* Ads(const char* method) {
  AdManager* ads = AdManager::InstanceIfAny();
  if (!ads) platform::LogWarning(std::string("debug ") + method + ": no advertisement manager in this scene");
  return ads;
}

bool InMain() { return platform::SceneManager::ActiveSceneName() == "Main"; }

}  // namespace

DebugOptions& DebugOptions::Current() {
  // Built on the first call and kept until the program exits, so the panel's lambdas can reach it
  // without holding a pointer.
  static DebugOptions options;
  return options;
}

std::span<const DebugOptionInfo> DebugOptions::Table() { return kTable; }

const DebugOptionInfo* DebugOptions::Find(std::string_view method) {
  // Exact, case-sensitive match in which the first row wins: a repeated method name would leave
  // the later row out of reach from both the panel and scripts.
  for (const DebugOptionInfo& o : kTable)
    if (method == o.method) return &o;
  return nullptr;
}

std::optional<std::string> DebugOptions::Call(std::string_view method) {
  const DebugOptionInfo* o = Find(method);
  if (!o) return "no debug option named '" + std::string(method) + "'";
  (this->*(o->call))();
  // Success means that the name was found and the action returned. An action that stopped early
  // for lack of a manager ends here too.
  return std::nullopt;
}

void DebugOptions::OnStartup() {
  std::vector<platform::DevOption> options;
  for (const DebugOptionInfo& o : kTable) {
    // The lambda keeps its own copy of the name and goes through Call, so a button press takes the
    // same path as the script command.
    std::string method = o.method;
    options.push_back({o.category, o.label, method, [method] { Current().Call(method); },
                       o.unavailable ? o.unavailable : ""});
  }
  // The development scenes, for the panel only (scripts have `scene NAME`).
  for (const char* scene : {"DebugShowWindow", "TextPreview"})
    options.push_back({"開発シーン", scene, std::string("scene ") + scene,
                       [name = std::string(scene)] { platform::SceneManager::LoadScene(name); }, ""});
  platform::DevTools::SetOptions(std::move(options));
  platform::DevTools::SetStatusLine([]() -> std::string {
    // Looked up on each call instead of captured, because the instance can change or be absent as
    // scenes change. Without one, the line holds just the scene name.
    DataManager* data = DataManager::InstanceIfAny();
    std::string line = "シーン " + platform::SceneManager::ActiveSceneName();
    if (!data) return line;
    return line + "   Lv " + std::to_string(data->myLevel) + "  ポイント " + std::to_string(data->tempMyPoint) + "/" +
           std::to_string(data->myPoint) + "  コイン " + std::to_string(data->myCoin) + "  愛情 " +
           std::to_string(static_cast<int>(data->myLovePt)) + "  体力 " + std::to_string(data->sleepPoint);
  });
  platform::RegisterScriptCommand("debug", [](const std::vector<std::string>& args) {
    // The command word itself is not in args: `debug AddCoin1000` arrives as one element, the
    // method name.
    if (args.size() != 1) return platform::ScriptCommandResult::Fail("expects one option method name (debug AddCoin1000)");
    if (std::optional<std::string> why = Current().Call(args[0])) return platform::ScriptCommandResult::Fail(*why);
    return platform::ScriptCommandResult::Ok();
  });
}

// The hour is first brought into 0 .. 23, because % keeps the sign of its left operand. For -1 the
// steps give -1, 23, then 24 % 24 = 0; for 30 they give 6, then 7.
int DebugOptions::NextHour(int hour) { return ((hour % 24 + 24) % 24 + 1) % 24; }

void DebugOptions::OnPropertyChanged(const std::string& name) {
  // Calling an empty std::function throws std::bad_function_call, so an unset callback is skipped.
  if (PropertyChanged) PropertyChanged(name);
}

// ---- "パラメータ" ----

void DebugOptions::AddPoint500() {
  // The sound comes before the lookup, so the press is heard even when there is no game state to
  // change.
  PlayEffect(SoundManager::SE_select);
  DataManager* data = Data("AddPoint500");
  if (!data) return;
  // The gauge shows 450 and climbs the last 50 itself, so a full gauge levels up the
  // way hearts make it do.
  data->myPoint = 500;
  // Assigned like myPoint, not added to, so a second press gives 500 and 450 again.
  data->tempMyPoint = 450;
  // Only myPoint goes to the store; tempMyPoint is changed in memory alone.
  platform::PrefsStore::SetInt(DataManager::MY_POINT, data->myPoint);
}

void DebugOptions::AddLevel() {
  PlayEffect(SoundManager::SE_levelup);
  DataManager* data = Data("AddLevel");
  if (!data) return;
  data->myLevel += 1;
  // Only the main room's script is asked to refresh; in other scenes the level and age still rise
  // and are stored.
  if (InMain())
    if (MainScript* main = MainScript::InstanceIfAny()) main->UpdateInfo();
  data->myNimletAge += 1;
  platform::PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, data->myNimletAge);
  platform::PrefsStore::SetInt(DataManager::MY_LEVEL, data->myLevel);
}

void DebugOptions::AddFood() {
  PlayEffect(SoundManager::SE_select);
  DataManager* data = Data("AddFood");
  if (!data) return;
  // The loop below indexes up to kFoodCount - 1, so a shorter array must grow first. The resize
  // keeps existing counts and starts the new ones at 0, which then become 10.
  if (data->foodValue.size() < static_cast<size_t>(DataManager::kFoodCount))
    data->foodValue.resize(DataManager::kFoodCount, 0);
  for (int i = 0; i < DataManager::kFoodCount; ++i) data->foodValue[i] += 10;
  // The array is stored whole under one key, so a single write after the loop is enough.
  PrefsEx::SetIntArray(DataManager::ARRAY_FOOD_VALUE, data->foodValue);
}

void DebugOptions::AddHungry() {
  PlayEffect(SoundManager::SE_select);
  // The hunger value belongs to MainScript, not DataManager, so outside the main room there is
  // nothing to change.
  if (!InMain()) return;
  MainScript* main = MainScript::InstanceIfAny();
  if (!main) return;
  // Clamped at both ends, so repeated presses stop at the maximum: if hungryTime is 10 below it, a
  // step of 30 adds only 10.
  main->hungryTime = std::clamp(main->hungryTime + main->CalcAddHungryTime(), 0, MainScript::maxHungryTime);
  // The new value must already be in the field, since neither of these two calls is handed it.
  main->SaveHungryData();
  main->UpdateHungrySlot();
}

void DebugOptions::AddLovePoint() {
  PlayEffect(SoundManager::SE_duck[1]);
  // No key is written here: limits and saving are left to AddLovePoint, which RemoveLove also uses
  // with a negative amount.
  if (DataManager* data = Data("AddLovePoint")) data->AddLovePoint(5);
}

void DebugOptions::RemoveLove() {
  PlayEffect(SoundManager::SE_duck[0]);
  if (DataManager* data = Data("RemoveLove")) data->AddLovePoint(-5);
}

void DebugOptions::AddSleep() {
  PlayEffect(SoundManager::SE_duck[1]);
  if (DataManager* data = Data("AddSleep")) data->AddSleepPoint(5);
}

void DebugOptions::RemoveSleep() {
  PlayEffect(SoundManager::SE_duck[0]);
  if (DataManager* data = Data("RemoveSleep")) data->AddSleepPoint(-5);
}

void DebugOptions::AddCoin1000() {
  PlayEffect(SoundManager::SE_coin);
  if (DataManager* data = Data("AddCoin1000")) data->AddCoin(1000);
}

void DebugOptions::GetAllNimlet() {
  PlayEffect(SoundManager::SE_select);
  DataManager* data = Data("GetAllNimlet");
  if (!data) return;
  // Sets only the entries the vector already has; unlike AddFood, it does not grow the array
  // first.
  std::fill(data->getNimlet.begin(), data->getNimlet.end(), 1);
  PrefsEx::SetIntArray(DataManager::ARRAY_GET_NIMLET, data->getNimlet);
}

// ---- "アイテム追加" ----

void DebugOptions::AddItem(int slot, int amount) {
  // The caller's method name is not passed in, so the warning reads "debug item" for all three
  // options that share this helper.
  DataManager* data = Data("item");
  if (!data) return;
  // Grows a short array so that the slots below kItemSlots exist. The slot itself is not checked,
  // so a caller must pass one in that range.
  if (data->itemValue.size() < static_cast<size_t>(DataManager::kItemSlots))
    data->itemValue.resize(DataManager::kItemSlots, 0);
  data->itemValue[slot] += amount;
  PrefsEx::SetIntArray(DataManager::ARRAY_ITEM_VALUE, data->itemValue);
}

void DebugOptions::GetDrinkEX() {
  PlayEffect(SoundManager::SE_select);
  AddItem(0, 1);
}

void DebugOptions::GetDrink() {
  PlayEffect(SoundManager::SE_select);
  AddItem(1, 1);
}

void DebugOptions::GetGameTicket() {
  PlayEffect(SoundManager::SE_select);
  // Uses DataManager's own method rather than AddItem, so no slot number has to be known here.
  if (DataManager* data = Data("GetGameTicket")) data->AddGameTicket(1);
}

void DebugOptions::GetFertilizer() {
  PlayEffect(SoundManager::SE_select);
  if (DataManager* data = Data("GetFertilizer")) data->AddFertilizer(1);
}

void DebugOptions::GetBubble() {
  PlayEffect(SoundManager::SE_select);
  AddItem(6, 1);
}

// ---- "広告" ----

void DebugOptions::ShowBanner() {
  // Has no effect while AdManager::isNoBanner is set, because AdManager returns before it asks the
  // network.
  if (AdManager* ads = Ads("ShowBanner")) ads->ShowBanner();
}
void DebugOptions::ShowSmartBanner() {
  if (AdManager* ads = Ads("ShowSmartBanner")) ads->ShowSmartBanner();
}
void DebugOptions::HideBanner() {
  if (AdManager* ads = Ads("HideBanner")) ads->HideBanner();
}
void DebugOptions::ShowInters() {
  if (AdManager* ads = Ads("ShowInters")) ads->ShowInters();
}
void DebugOptions::ShowVideo() {
  // No reward type is chosen here, so the payment follows whatever rewardType AdManager holds when
  // it pays.
  if (AdManager* ads = Ads("ShowVideo")) ads->ShowVideo();
}

// ---- "データ" ----

void DebugOptions::DeleteAllData() {
  PlayEffect(SoundManager::SE_select);
  // Empties the store only. Live managers keep their values in memory, and a later action such as
  // AddFood writes its whole array back.
  platform::PrefsStore::DeleteAll();
  platform::Log("debug: every saved key deleted");
}

void DebugOptions::DeleteCache() {
  PlayEffect(SoundManager::SE_select);
  // Assets ship with the program; the cache is what was loaded from them.
  platform::Assets::ClearCache();
  platform::Log("debug: asset cache cleared");
}

void DebugOptions::AdvanceTimeHour() {
  PlayEffect(SoundManager::SE_select);
  WeatherManager* weather = WeatherManager::InstanceIfAny();
  if (!weather) {
    platform::LogWarning("debug AdvanceTimeHour: this scene has no day and night");
    return;
  }
  // The hour is set before ChangeWeather, which gets no argument. Going from 23 to 0 moves no date
  // here.
  weather->TimeHour = NextHour(weather->TimeHour);
  weather->ChangeWeather();
}

// ---- "バイブレーション" ----

void DebugOptions::LightImpact() { SystemManager::Vibrate(VibrateTypes::LightImpact); }
// Vibration goes through a static call, so these actions need no manager lookup.
void DebugOptions::MediumImpact() { SystemManager::Vibrate(VibrateTypes::MediumImpact); }
void DebugOptions::HeavyImpact() { SystemManager::Vibrate(VibrateTypes::HeavyImpact); }
void DebugOptions::Success() { SystemManager::Vibrate(VibrateTypes::Success); }
void DebugOptions::Warning() { SystemManager::Vibrate(VibrateTypes::Warning); }
void DebugOptions::Failure() { SystemManager::Vibrate(VibrateTypes::Failure); }

// ---- "ATT" ----

void DebugOptions::RequestATT() {}
void DebugOptions::CheckStatusIDFA() {}

}  // namespace nimlet
