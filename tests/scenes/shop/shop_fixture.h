// Shared fixture of the shop tests: the game's scene fixture with the tutorial done, a fresh sandbox store per test, and helpers to open the shop with a
// coin total and level, and to run "ui" operations as scripts do.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "core/data_manager.h"
#include "platform/services/store.h"
#include "scenes/shop/in_app_purchase.h"
#include "scenes/shop/shop_scene.h"
#include "scenes/shop/shop_script.h"
#include "common/game_fixture.h"

namespace shoptest {

using nimlet::DataManager;
using platform::PrefsStore;

class ShopTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::SetStoreService(nullptr);
    SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
    SetInt(DataManager::MY_NIMLET_AGE, 3);
    SetInt(DataManager::NOW_NIMLET_GENERATION, 1);
    SetInt(DataManager::LATEST_NIMLET_GENERATION, 1);
  }
  void TearDown() override {
    platform::SetStoreService(nullptr);
    ShellTest::TearDown();
  }

  void Open(int coins, int level) {
    SetInt(DataManager::MY_COIN, coins);
    SetInt(DataManager::MY_LEVEL, level);
    Load("Shop");
  }
  static nimlet::ShopScript& Shop() { return *nimlet::ShopScript::InstanceIfAny(); }
  static int Coins() { return PrefsStore::GetInt(DataManager::MY_COIN); }
  // "ChangeCategory 2" as a script's "ui ChangeCategory 2", then a second of frames.
  static bool Ui(const std::string& operation, double seconds = 1) {
    std::istringstream in(operation);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    const bool ok = Command("ui", words);
    Seconds(seconds);
    return ok;
  }
  static bool Shows(const std::string& name) {
    platform::GameObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  static std::string TextOf(const platform::Ref<platform::ui::Text>& t) { return t.Get() ? t.Get()->text : ""; }
};

}  // namespace shoptest
