// Every generated look loads through Assets, builds with no error, and references only
// assets that exist; every kind, shop good and food has its assets at the game's path.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dressing.h"
#include "platform/assets/assets.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Empty cells stay in the result, so an index is still the data row counted from `skip`. With skip
// 0 on NimletData, names[k] is therefore the name of kind k, which the kind test relies on.
std::vector<std::string> Column(const std::string& table, const std::string& col, int skip) {
  return looks::TableColumn(table, col, skip);
}

// Each test gets a fresh renderer, physics and log sink. A test calls problems.clear() just before
// the step it wants to judge and checks the list right after it, so earlier messages are not
// blamed on that step.
class LooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Renderer::Init(true);
    Physics::Install();
    SetLogSink([this](LogLevel level, const std::string& m) {
      // The room's InteriorInfo is registered by the room module, not here.
      if (level == LogLevel::Debug || m.find("InteriorInfo") != std::string::npos) return;
      problems.push_back(m);
    });
  }
  void TearDown() override {
    // The sink's lambda holds `this`, so it has to be replaced before the fixture is destroyed.
    // Doing it ahead of Engine::Shutdown also keeps shutdown messages out of `problems`.
    SetLogSink({});
    Engine::Shutdown();
  }
  std::vector<std::string> problems;
};

// Asset path of a generated file: "prefabs/Food/candy.json" -> "Prefab/Food/candy".
std::string PathOf(const fs::path& file) {
  // generic_string gives forward slashes on every platform, which the prefix test below needs.
  std::string rel = fs::relative(file, AssetRoot()).generic_string();
  // Cuts the five characters of ".json"; the caller passes only files with that extension.
  rel = rel.substr(0, rel.size() - 5);
  if (rel.rfind("prefabs/", 0) == 0) return "Prefab/" + rel.substr(8);
  // Whatever is not under "prefabs/" is taken to be under "textures/" (nine characters), so
  // "textures/goods/x.json" becomes "Texture/goods/x".
  return "Texture/" + rel.substr(9);
}

// Walks the JSON depth first and appends to both lists, duplicates included. A "texture",
// "emissionMap" or "prefab" key counts as a reference only when its value is a string; an object
// or array under such a key is searched like any other value.
void CollectRefs(const nlohmann::json& j, std::vector<std::string>& textures, std::vector<std::string>& prefabs) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if ((it.key() == "texture" || it.key() == "emissionMap") && it->is_string()) textures.push_back(*it);
      else if (it.key() == "prefab" && it->is_string()) prefabs.push_back(*it);
      else CollectRefs(*it, textures, prefabs);
    }
  } else if (j.is_array()) {
    for (const auto& v : j) CollectRefs(v, textures, prefabs);
  }
}

TEST_F(LooksTest, EveryGeneratedFileLoadsAndBuildsWithoutComplaint) {
  int prefabCount = 0, textureCount = 0;
  for (const char* dir : {"prefabs/Nimlet", "prefabs/Interior", "prefabs/Food", "textures/nimlet", "textures/goods"}) {
    // This has to be fatal, because the recursive iterator below throws on a missing folder.
    ASSERT_TRUE(fs::is_directory(AssetRoot() / dir)) << dir;
    for (const auto& entry : fs::recursive_directory_iterator(AssetRoot() / dir)) {
      if (entry.path().extension() != ".json") continue;
      std::string path = PathOf(entry.path());
      auto data = Assets::LoadJson(path);
      ASSERT_TRUE(data) << path << ": " << data.message;
      // The content decides what a file is, not its folder: a "layers" key means an image. Kind
      // textures lie under prefabs/Nimlet beside the accessories, so the folder could not tell
      // them apart.
      if (data.value->contains("layers")) {
        auto image = Assets::LoadImage(path);
        EXPECT_TRUE(image) << path << ": " << image.message;
        ++textureCount;
        continue;
      }
      auto prefab = Assets::LoadPrefab(path);
      ASSERT_TRUE(prefab) << path << ": " << prefab.message;
      std::vector<std::string> textures, prefabs;
      CollectRefs(*data.value, textures, prefabs);
      for (const auto& t : textures) EXPECT_TRUE(Assets::LoadImage(t)) << path << " names missing texture " << t;
      for (const auto& p : prefabs) EXPECT_TRUE(Assets::Exists(p)) << path << " names missing prefab " << p;
      // From here only messages logged by Instantiate count; load failures were already caught
      // through the results above.
      problems.clear();
      prefab.value->Instantiate();
      EXPECT_TRUE(problems.empty()) << path << ": " << (problems.empty() ? "" : problems.front());
      ++prefabCount;
    }
  }
  // Without these two checks, folders holding no JSON would let the test pass with nothing
  // examined.
  EXPECT_GT(prefabCount, 0);
  EXPECT_GT(textureCount, 0);
}

TEST_F(LooksTest, EveryKindHasItsTextureAndDressesOntoTheBody) {
  GameObject* probe = Assets::InstantiatePrefab("Prefab/Nimlet/Body");
  ASSERT_NE(probe, nullptr);
  ASSERT_NE(probe->transform().Find("BODY"), nullptr);
  // Checked once on a bare body, so a wrong bone path in the attach table is reported by its own
  // name and not only as a failed kind later.
  for (const auto& a : looks::AttachTable()) EXPECT_NE(probe->transform().Find(a.bone), nullptr) << a.bone;
  ASSERT_TRUE(Assets::Exists("Prefab/Nimlet/wing"));

  std::vector<std::string> names = Column("NimletData", "nameEn", 0);
  // Guards names[k] below, which reads indices 0 to 52.
  ASSERT_GE(names.size(), 53u);
  std::set<std::string> seen;
  for (int k = 0; k <= 52; ++k) {
    const std::string& name = names[k];
    ASSERT_FALSE(name.empty()) << "kind " << k;
    // insert reports false for a repeated name. Two kinds with one name would also share one
    // folder, and so one texture and one set of accessories.
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_TRUE(Assets::LoadImage("Prefab/Nimlet/" + name + "/tex")) << name;
    GameObject* body = Assets::InstantiatePrefab("Prefab/Nimlet/Body");
    ASSERT_NE(body, nullptr);
    problems.clear();
    int attached = looks::DressNimlet(*body, name);
    EXPECT_TRUE(problems.empty()) << name << ": " << (problems.empty() ? "" : problems.front());
    // Every kind wears something of its own or the shared wing, so no two look alike.
    EXPECT_GE(attached, 1) << name;
    // Find is not checked for null here because the probe, made from the same prefab, was already
    // shown to have "BODY".
    auto* r = body->transform().Find("BODY")->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // Shows that DressNimlet really replaced the body's texture. The comparison needs LoadTexture
    // to give an equal texture when asked twice for one path.
    EXPECT_EQ(r->material().mainTexture, LoadTexture("Prefab/Nimlet/" + name + "/tex")) << name;
  }
  EXPECT_TRUE(Assets::LoadImage("Prefab/Nimlet/Butterfly/tex_night"));
  // Kinds above 52 are hidden and have no looks.
  for (size_t k = 53; k < names.size(); ++k) EXPECT_TRUE(names[k].empty());
}

TEST_F(LooksTest, EveryShopGoodHasItsModelOrPaper) {
  // `category` is the folder name in the asset path. `paper` marks goods that are plain images,
  // which have no prefab and skip the component checks.
  struct Table { const char* file; const char* category; bool paper; };
  for (const Table& t : {Table{"ShopData_Table", "table", false}, Table{"ShopData_Chair", "chair", false},
                         Table{"ShopData_Bed", "bed", false}, Table{"ShopData_Other", "other", false},
                         Table{"ShopData_Wall", "wall", true}, Table{"ShopData_Floor", "floor", true}}) {
    // Data row 0 of each shop table is left out, as in the lookbook's own shop sets.
    std::vector<std::string> goods = Column(t.file, "path", 1);
    ASSERT_FALSE(goods.empty()) << t.file;
    for (const auto& good : goods) {
      if (t.paper) {
        EXPECT_TRUE(Assets::LoadImage(std::string("Prefab/Interior/image/shop/") + t.category + "/" + good)) << good;
        continue;
      }
      std::string path = std::string("Prefab/Interior/gameobject/shop/") + t.category + "/" + good;
      auto data = Assets::LoadJson(path);
      ASSERT_TRUE(data) << path;
      // Points into `data`, so it is valid only within this pass of the loop. InteriorInfo is read
      // from the JSON because its component is not registered here and cannot be asked for on the
      // built piece.
      const nlohmann::json* info = nullptr;
      if (auto comps = data.value->find("components"); comps != data.value->end() && comps->is_array())
        for (const auto& c : *comps)
          if (c.value("type", "") == "InteriorInfo") info = &c;
      ASSERT_NE(info, nullptr) << path;
      // The order of the tests matters: operator[] on a const object needs the key to exist, and
      // get<float> throws on a value that is not a number.
      for (const char* key : {"ScaleX", "ScaleZ", "ScaleY"})
        EXPECT_TRUE(info->contains(key) && (*info)[key].is_number() && (*info)[key].get<float>() > 0) << path << " " << key;
      EXPECT_TRUE(info->contains("isGrid") && (*info)["isGrid"].is_boolean()) << path;
      EXPECT_TRUE(info->contains("isPick") && (*info)["isPick"].is_boolean()) << path;
      GameObject* piece = Assets::InstantiatePrefab(path);
      ASSERT_NE(piece, nullptr) << path;
      EXPECT_NE(piece->GetComponent<Rigidbody>(), nullptr) << path;
      EXPECT_NE(piece->GetComponent<BoxCollider>(), nullptr) << path;
    }
  }
}

TEST_F(LooksTest, EveryFoodFallsAsOneBodyWithACollider) {
  std::vector<std::string> foods = Column("FoodData", "model", 0);
  // An exact count, so adding or removing a food row means changing this number too.
  ASSERT_EQ(foods.size(), 15u);
  for (const auto& name : foods) {
    GameObject* food = Assets::InstantiatePrefab("Prefab/Food/" + name);
    ASSERT_NE(food, nullptr) << name;
    auto* body = food->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr) << name;
    EXPECT_LE(body->mass(), 0.2f) << name;
    // Any one of the three shapes will do, but it is looked up on the same object as the
    // Rigidbody.
    bool collider = food->GetComponent<BoxCollider>() || food->GetComponent<SphereCollider>() ||
                    food->GetComponent<CapsuleCollider>();
    EXPECT_TRUE(collider) << name;
  }
  GameObject* candy = Assets::InstantiatePrefab("Prefab/Food/candy");
  ASSERT_NE(candy, nullptr);
  // Only candy is held to this: its prefab must keep a child of exactly this name.
  EXPECT_NE(candy->transform().Find("child"), nullptr);
}

}  // namespace
