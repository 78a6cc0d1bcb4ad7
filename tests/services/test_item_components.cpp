// The spinner (30°/s, off in battery-saving mode) and the drop-item record's prefab fields.
#include <gtest/gtest.h>

#include <cmath>

#include "common/test_save_dir.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "platform/assets/assets.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services/prefs_store.h"
#include "services/drop_item_info.h"
#include "services/rotate_item.h"

namespace nimlet {
namespace {

using platform::GameObject;

class ItemComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Shutdown();
    dir = nimlet_test::OpenTestSaveDir("nimlet-items");
  }
  void TearDown() override {
    // The engine goes down while the prefs are still open, then the store closes, and only then is
    // its folder deleted. The error code keeps a failed deletion from throwing.
    platform::Engine::Shutdown();
    platform::PrefsStore::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // The argument counts frames at 60 per second, not seconds: 60 is one second and 1 is a single
  // frame.
  static void Seconds(int frames60) {
    for (int i = 0; i < frames60; ++i) platform::Engine::RunFrame(1.0 / 60);
  }
  std::filesystem::path dir;
};

TEST_F(ItemComponents, SpinnerTurnsThirtyDegreesASecondUnlessSavingBattery) {
  for (bool saving : {false, true}) {
    // The setting is stored before the spinner is added, so it is in place when the component
    // starts.
    PrefsEx::SetBool(DataManager::SETTING_BATTERY_SAVING_MODE, saving);
    GameObject& o = GameObject::Create("Spinner");
    o.transform().SetEulerAngles({10, 0, 0});
    auto& spin = o.AddComponent<RotateItem>();
    // Sixty frames at half a degree each make 30 degrees. Missing the first frame gives 29.5,
    // inside the tolerance of 0.6, while missing two gives 29 and fails.
    Seconds(60);
    const float yaw = o.transform().localEulerAngles().y;
    if (saving) {
      EXPECT_FALSE(spin.enabled());
      EXPECT_NEAR(yaw, 0, 1e-3);
    } else {
      // One second, give or take the first frame before Start.
      EXPECT_NEAR(yaw, 30, 0.6);
    }
    EXPECT_NEAR(o.transform().localEulerAngles().x, 10, 1e-2) << "only the vertical axis turns";
    GameObject::Destroy(o);
    Seconds(1);
  }
}

TEST_F(ItemComponents, DropItemRecordReadsItsPrefabFields) {
  // The prefab names its component by a string, so the type has to be registered before the prefab
  // is instantiated.
  RegisterItemComponents();
  auto ok = platform::Prefab::FromJson(
      "test/drop", nlohmann::json::parse(R"({"name": "coin", "tag": "DropItem",
        "components": [{"type": "DropItemInfo", "itemName": "10coin", "id": 3}]})"));
  ASSERT_TRUE(ok) << ok.message;
  GameObject& coin = ok.value->Instantiate();
  DropItemInfo* info = coin.GetComponent<DropItemInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->itemName, "10coin");
  EXPECT_EQ(info->id, 3);

  // A malformed field adds no half-set record.
  auto bad = platform::Prefab::FromJson(
      "test/bad", nlohmann::json::parse(R"({"name": "x", "components": [{"type": "DropItemInfo", "id": "three"}]})"));
  // Two outcomes are accepted: the prefab is refused as a whole, or it instantiates without the
  // component. A record with a default id would fail.
  if (bad) {
    GameObject& x = bad.value->Instantiate();
    EXPECT_EQ(x.GetComponent<DropItemInfo>(), nullptr);
  }
}

}  // namespace
}  // namespace nimlet
