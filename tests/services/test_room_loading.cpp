// Rebuilding the room from saved data: slots, missing assets, placement, papers.
#include "common/game_fixture.h"

#include <fstream>

#include "platform/assets/assets.h"
#include "services/asset_bundle_manager.h"

namespace shelltest {
namespace {

using nimlet::AssetBundleManager;

// Every test here reads from a small asset tree of its own, written under dir_, and works with an
// AssetBundleManager and a bare InteriorRoot object in the Main scene. A test saves an arrangement
// as a string, has the manager build it under room, and then checks the returned array slot by
// slot.
class RoomLoadingTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The asset root is shared state outside the fixture, so it is remembered here and put back in
    // TearDown. Otherwise later tests would look for their assets in this folder.
    savedRoot_ = platform::AssetRoot();
    root_ = dir_ / "assets";
    Write("prefabs/Interior/gameobject/shop/chair/wood_chair.json",
          R"({"name": "wood_chair", "children": [{"name": "seat", "position": [0, 0.4, 0]}]})");
    Write("prefabs/Interior/gameobject/shop/bed/cloud_bed.json", R"({"name": "cloud_bed"})");
    Write("prefabs/Interior/image/shop/wall/stripe.json",
          R"({"size": 8, "layers": [{"type": "solid", "color": "#3366cc"}]})");
    platform::SetAssetRoot(root_);
    // Clearing after the switch of root keeps an asset cached from the old root from answering for
    // the same relative path. TearDown clears again for the opposite reason.
    platform::Assets::ClearCache();
    Load("Main", 2);
    manager = &platform::GameObject::Create("AssetBundleManager").AddComponent<AssetBundleManager>();
    room = &platform::GameObject::Create("InteriorRoot");
  }
  void TearDown() override {
    // The handler is static, and the one set in FifteenSlotsTwoPieces captures a local vector by
    // reference. Left in place it would outlive that vector.
    AssetBundleManager::SetInteriorBuiltHandler({});
    platform::SetAssetRoot(savedRoot_);
    platform::Assets::ClearCache();
    ShellTest::TearDown();
  }
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  // Joins count slots with bars, leaving unfilled ones blank: Slots(3, {{1, "a"}}) gives "|a|",
  // and a count of 0 gives an empty string. The position in the string is the slot number, so
  // blanks have to keep their bars.
  static std::string Slots(int count, std::map<int, std::string> filled) {
    std::string s;
    for (int i = 0; i < count; ++i) {
      if (i) s += "|";
      if (filled.count(i)) s += filled[i];
    }
    return s;
  }
  std::filesystem::path savedRoot_, root_;
  AssetBundleManager* manager = nullptr;
  platform::GameObject* room = nullptr;
};

TEST_F(RoomLoadingTest, FifteenSlotsTwoPieces) {
  platform::PrefsStore::SetString("ARRAY_INTERIOR_SETTING",
                                  Slots(15, {{2, "chair,wood_chair,271,1.5,0.0,-2.0"}, {9, "bed,cloud_bed,0,0,0,1"}}));
  std::vector<std::string> built;
  AssetBundleManager::SetInteriorBuiltHandler(
      [&](platform::GameObject&, const std::string& category, const std::string& name) {
        built.push_back(category + "/" + name);
      });
  auto pieces = manager->GetInteriorArray("ARRAY_INTERIOR_SETTING", &room->transform());
  ASSERT_EQ(pieces.size(), 15u);
  EXPECT_EQ(manager->gameObjectArray.size(), 15u);
  int present = 0;
  // Blank slots come back as empty handles that convert to false, so the sum counts only the
  // pieces that were really built.
  for (auto& p : pieces) present += static_cast<bool>(p);
  EXPECT_EQ(present, 2);
  // The handler runs once per built piece, in slot order, and not for the 13 blank slots.
  EXPECT_EQ(built, (std::vector<std::string>{"chair/wood_chair", "bed/cloud_bed"}));

  platform::GameObject* chair = pieces[2].Get();
  ASSERT_NE(chair, nullptr);
  EXPECT_EQ(chair->name(), "wood_chair");
  EXPECT_EQ(chair->tag(), "Interior");
  EXPECT_EQ(chair->transform().parent(), &room->transform());
  const glm::vec3 p = chair->transform().position();
  EXPECT_NEAR(p.x, 1.5f, 1e-5f);
  EXPECT_NEAR(p.y, 0.0f, 1e-5f);
  EXPECT_NEAR(p.z, -2.0f, 1e-5f);
  platform::GameObject& probe = platform::GameObject::Create("probe");
  probe.transform().SetEulerAngles({0, 271, 0});
  // A quaternion and its negative are the same turn, so the absolute dot product is compared with
  // 1. Comparing Euler angles could fail for an equal rotation, since 271 degrees may also read as
  // -89.
  EXPECT_NEAR(std::abs(glm::dot(chair->transform().rotation(), probe.transform().rotation())), 1.0f, 1e-5f);
}

TEST_F(RoomLoadingTest, MissingAssetsAndBadNamesLeaveTheirSlotEmpty) {
  // Slot 0 names a prefab that was not written, slot 1 has a name with path steps in it, slot 2 is
  // blank and slot 3 is good. The chair must still land at index 3, so a failed piece keeps its
  // place in the array.
  platform::PrefsStore::SetString(
      "ARRAY_INTERIOR_SETTING",
      Slots(4, {{0, "chair,gone_chair,0,0,0,0"}, {1, "chair,../../../etc,0,0,0,0"}, {3, "chair,wood_chair,0,0,0,0"}}));
  auto pieces = manager->GetInteriorArray("ARRAY_INTERIOR_SETTING", &room->transform());
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_FALSE(pieces[0]);
  EXPECT_FALSE(pieces[1]);
  EXPECT_TRUE(pieces[3]);
  EXPECT_EQ(CountLogs("Prefab/Interior/gameobject/shop/chair/gone_chairはありません"), 1);
}

TEST_F(RoomLoadingTest, MissingKeyGivesAnEmptyArray) {
  // The room's own start writes an empty arrangement; this is about a save without one.
  platform::PrefsStore::DeleteKey("ARRAY_INTERIOR_SETTING");
  EXPECT_TRUE(manager->GetInteriorArray("ARRAY_INTERIOR_SETTING", &room->transform()).empty());
}

TEST_F(RoomLoadingTest, PapersOnMaterials) {
  auto material = platform::Material::Create();
  ASSERT_TRUE(manager->ChangeMaterialFromResource("wall", "stripe", *material));
  ASSERT_NE(material->mainTexture, nullptr);
  // The blue channel cc is 204, and 204 / 255 is 0.8. The tolerance of 0.01 leaves room for about
  // two steps of 8-bit rounding.
  EXPECT_NEAR(material->mainTexture->GetPixel(0, 0).b, 0xcc / 255.0f, 0.01f);

  // Kept so that the failed call can be shown to leave this very texture on the material, not a
  // blank or a fresh one.
  auto before = material->mainTexture;
  EXPECT_FALSE(manager->ChangeMaterialFromResource("floor", "no_such_floor", *material));
  EXPECT_EQ(material->mainTexture, before) << "the paper stays as it was";
  EXPECT_EQ(CountLogs("texがありません"), 1);
}

}  // namespace
}  // namespace shelltest
