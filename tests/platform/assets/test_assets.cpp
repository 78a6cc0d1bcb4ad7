// Asset paths, prefabs built through the component registry, and texture recipes; and
// every recipe and prefab the repository ships loads cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/assets/assets.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/paths.h"
#include "platform/render/render.h"

using namespace platform;
using json = nlohmann::json;

namespace {

// An asset root of our own, with files written by the test.
class AssetFiles : public ::testing::Test {
 protected:
  // Engine objects and cached assets go before the root moves, so that nothing an earlier test
  // loaded can answer for a path asked for here.
  void SetUp() override {
    Engine::Shutdown();
    Assets::ClearCache();
    // Has to be read before SetAssetRoot below replaces it. TearDown puts it back, and the
    // ShippedAssets test depends on that, since it takes its data from whatever AssetRoot()
    // returns.
    previousRoot_ = AssetRoot();
    // The process id keeps test processes that run side by side in separate directories. Tests
    // within one process reuse the same directory, so each relies on TearDown having emptied it.
    root_ = std::filesystem::temp_directory_path() / ("nimlet_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    SetAssetRoot(root_);
    // The prefabs below name "MeshRenderer", and a type the registry does not know is skipped
    // without failing the prefab, so registration has to come before the first instantiation.
    RegisterRenderComponents();
  }
  // Runs in the reverse sense of SetUp: objects go first, then the cache, and the old root is back
  // in force before the temporary directory is deleted.
  void TearDown() override {
    Engine::Shutdown();
    Assets::ClearCache();
    SetAssetRoot(previousRoot_);
    std::filesystem::remove_all(root_);
  }
  // Creates the parent directories, so a test can name a nested path directly. The stream is a
  // temporary that closes at the end of its statement, so the text is on disk before the test
  // loads it.
  void Write(const std::string& relative, const std::string& text) {
    auto file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  std::filesystem::path root_, previousRoot_;
};

// The first segment of an asset path picks both directory and extension: "CSV/Name" reads
// data/Name.csv, and "Prefab/Food/candy" reads prefabs/Food/candy.json.
TEST_F(AssetFiles, PathsMapByKindAndNeverLeaveTheRoot) {
  Write("data/Name.csv", "id,name\n1,Nim\n");
  Write("prefabs/Food/candy.json", "{}");
  auto text = Assets::LoadText("CSV/Name");
  ASSERT_TRUE(text) << text.message;
  EXPECT_EQ(*text.value, "id,name\n1,Nim\n");
  EXPECT_TRUE(Assets::Exists("Prefab/Food/candy"));
  EXPECT_TRUE(Assets::Exists("Prefab/Food/candy.json")) << "the extension may be given";
  // This file really exists, one level above data/. Following the dots in "CSV/../secret" would
  // find it, so NotFound below shows that the path was refused and not that the file was missing.
  Write("secret.csv", "x");
  // "CSV//Name" and "CSV/./Name" would lead to the real Name.csv if the path were tidied up first;
  // they must be refused as written.
  for (const char* bad : {"CSV/../secret", "CSV/a/../../secret", "/etc/passwd", "CSV\\..\\secret", "CSV/", "Nope/Name",
                          "CSV//Name", "", "CSV/./Name"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Assets::Exists(bad));
    EXPECT_EQ(Assets::LoadText(bad).status, AssetStatus::NotFound);
  }
  // A missing prefab gives a status from LoadPrefab but only a null pointer from
  // InstantiatePrefab, so callers who need the reason have to load first.
  EXPECT_EQ(Assets::LoadPrefab("Prefab/Food/nothing").status, AssetStatus::NotFound);
  EXPECT_EQ(Assets::InstantiatePrefab("Prefab/Food/nothing"), nullptr);
}

// The first file is cut-off JSON. The other three parse, but break a prefab rule: a position with
// two numbers, an unknown layer, and a component without a type.
TEST_F(AssetFiles, MalformedFilesSayWhyAndBuildNothing) {
  Write("prefabs/broken.json", "{ \"name\": ");
  Write("prefabs/badchild.json", R"({ "children": [ { "position": [1, 2] } ] })");
  Write("prefabs/badlayer.json", R"({ "layer": "NoSuchLayer" })");
  Write("prefabs/notype.json", R"({ "components": [ { "mass": 1 } ] })");
  for (const char* path : {"Prefab/broken", "Prefab/badchild", "Prefab/badlayer", "Prefab/notype"}) {
    SCOPED_TRACE(path);
    auto p = Assets::LoadPrefab(path);
    EXPECT_EQ(p.status, AssetStatus::Malformed);
    EXPECT_FALSE(p.message.empty());
  }
  // The message gives the place inside the prefab, with children counted from zero.
  EXPECT_NE(Assets::LoadPrefab("Prefab/badchild").message.find("children[0]"), std::string::npos);
  // Broken JSON names the file and where the parser stopped.
  Write("prefabs/badline.json", "{\n  \"name\": \"a\",\n  \"tag\": oops\n}");
  const std::string why = Assets::LoadPrefab("Prefab/badline").message;
  EXPECT_NE(why.find("badline"), std::string::npos) << why;
  EXPECT_NE(why.find("line 3, column"), std::string::npos) << why;
  EXPECT_EQ(Assets::InstantiatePrefab("Prefab/broken"), nullptr);
  // The search takes in inactive objects too, so a half-built object left under this name would be
  // found even if it had never been activated.
  EXPECT_EQ(GameObject::FindIncludingInactive("GameObject"), nullptr);
}

// A game component filled from prefab fields, recording what Awake saw.
struct Spinner : Component {
  float speed = 1;
  glm::vec3 axis{0, 1, 0};
  std::string label;
  // Starts at -1, which is neither the default speed of 1 nor the 7.5 in the prefab. A missing
  // Awake call therefore looks different from one that ran before the fields were set.
  float speedAtAwake = -1;
  void Awake() override { speedAtAwake = speed; }
};

TEST_F(AssetFiles, PrefabBuildsTheTreeWithComponentsBeforeAwake) {
  // Ties each JSON key to a member of the matching type. This has to happen before the prefab is
  // instantiated, or its Spinner entries would be skipped as an unknown type.
  ComponentRegistry::Register("Spinner", FieldFactory<Spinner>()
                                             .Float("speed", &Spinner::speed)
                                             .Vec3("axis", &Spinner::axis)
                                             .String("label", &Spinner::label));
  // Uses the short and long forms side by side: one number for "scale" is spread over all three
  // axes, and "mesh" is an object with parameters in one place and a plain name in another.
  Write("prefabs/Toy/top.json", R"({
    "name": "Top", "tag": "Toy", "layer": "Food", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
    "components": [
      { "type": "Spinner", "speed": 7.5, "axis": [1, 0, 0], "label": "whee" },
      { "type": "MeshRenderer", "mesh": { "primitive": "sphere", "radius": 0.25 }, "material": { "color": "#ff8000" } },
      { "type": "Rigidbody", "mass": 0.2 }
    ],
    "children": [
      { "name": "Handle", "position": [0, 0.5, 0], "active": false,
        "components": [ { "type": "MeshRenderer", "mesh": "cylinder" } ] },
      { "name": "Badge", "components": [ { "type": "Spinner", "speed": "fast" } ] }
    ]
  })");
  GameObject* top = Assets::InstantiatePrefab("Prefab/Toy/top");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->name(), "Top");
  EXPECT_EQ(top->tag(), "Toy");
  EXPECT_EQ(top->layer(), Layers::NameToLayer("Food"));
  EXPECT_EQ(top->transform().localPosition(), glm::vec3(1, 2, 3));
  // Compared with a tolerance, as an angle read back from a rotation need not be exactly the 90
  // degrees that went in.
  EXPECT_NEAR(top->transform().localEulerAngles().y, 90, 1e-3f);
  EXPECT_EQ(top->transform().localScale(), glm::vec3(2));
  auto* spinner = top->GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->speed, 7.5f);
  EXPECT_EQ(spinner->speedAtAwake, 7.5f) << "Awake runs after the fields are set";
  EXPECT_EQ(spinner->axis, glm::vec3(1, 0, 0));
  EXPECT_EQ(spinner->label, "whee");
  auto* renderer = top->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Extents are half sizes, so a sphere of radius 0.25 gives 0.25 here and not its diameter of
  // 0.5.
  EXPECT_NEAR(renderer->mesh->bounds().extents.x, 0.25f, 1e-4f);
  // The green part of "#ff8000" is 0x80, and 128 / 255 is about 0.502, hence the tolerance of 0.01
  // around 0.5.
  EXPECT_NEAR(renderer->sharedMaterial->color.g, 0.5f, 0.01f);
  // An unregistered type (physics is not linked here) is skipped, not fatal.
  ASSERT_EQ(top->transform().childCount(), 2);
  // Children keep the order of the JSON array, so Handle is index 0 and Badge is index 1.
  GameObject& handle = top->transform().GetChild(0)->gameObject();
  EXPECT_EQ(handle.name(), "Handle");
  EXPECT_FALSE(handle.activeSelf());
  // An object that starts inactive still gets its components.
  EXPECT_NE(handle.GetComponent<MeshRenderer>(), nullptr);
  // A malformed component is left out; its object is still there.
  GameObject& badge = top->transform().GetChild(1)->gameObject();
  // "speed" holds text where a number is expected. The whole Spinner is dropped; it is not kept
  // with the default speed.
  EXPECT_EQ(badge.GetComponent<Spinner>(), nullptr);
  // Each instance is a fresh tree; meshes described alike are shared.
  GameObject* second = Assets::InstantiatePrefab("Prefab/Toy/top");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, top);
  // Both renderers hold the same mesh, so a change made to it through one instance would show in
  // the other.
  EXPECT_EQ(second->GetComponent<MeshRenderer>()->mesh, renderer->mesh);
}

TEST_F(AssetFiles, NestedPrefabsOverrideAndCyclesStop) {
  // The scale of 0.5 is the value to watch: neither child of the cart sets a scale, so it has to
  // come through from here.
  Write("prefabs/wheel.json", R"({ "name": "Wheel", "scale": 0.5, "components": [ { "type": "MeshRenderer", "mesh": "torus" } ] })");
  // The first child overrides name and position, the second only the position, which is why the
  // second is still called "Wheel".
  Write("prefabs/cart.json", R"({ "name": "Cart", "children": [
      { "prefab": "Prefab/wheel", "name": "FrontWheel", "position": [0, 0, 1] },
      { "prefab": "Prefab/wheel", "position": [0, 0, -1] } ] })");
  // Each level adds another copy of the same prefab, so nothing in the data ends the nesting; only
  // the depth limit does.
  Write("prefabs/loop.json", R"({ "name": "Loop", "children": [ { "prefab": "Prefab/loop" } ] })");
  GameObject* cart = Assets::InstantiatePrefab("Prefab/cart");
  ASSERT_NE(cart, nullptr);
  ASSERT_EQ(cart->transform().childCount(), 2);
  Transform* front = cart->transform().GetChild(0);
  EXPECT_EQ(front->gameObject().name(), "FrontWheel");
  EXPECT_EQ(front->localPosition(), glm::vec3(0, 0, 1));
  EXPECT_EQ(front->localScale(), glm::vec3(0.5f)) << "the nested prefab's own values stay unless overridden";
  EXPECT_EQ(cart->transform().GetChild(1)->gameObject().name(), "Wheel");
  // A prefab that contains itself ends after a bounded depth instead of hanging.
  GameObject* loop = Assets::InstantiatePrefab("Prefab/loop");
  // Reaching the limit does not fail the build: the outer object is still returned.
  ASSERT_NE(loop, nullptr);
}

TEST(TextureRecipes, LayersPaintWhatTheySay) {
  // Puts the generator's own reason into the failure output, so a refused recipe explains itself.
  auto make = [](const char* text) {
    std::string error;
    auto image = GenerateTexture(json::parse(text), &error);
    EXPECT_TRUE(image.has_value()) << error;
    return image.value_or(Image{});
  };
  // Pixels lie row by row from the top, four bytes each. In a 4 by 2 image, (3, 1) starts at byte
  // (1 * 4 + 3) * 4 = 28, the last pixel. The ints let callers subtract channels without wrapping.
  auto px = [](const Image& im, int x, int y) {
    const uint8_t* p = &im.rgba[static_cast<size_t>((y * im.width + x) * 4)];
    return glm::ivec4(p[0], p[1], p[2], p[3]);
  };
  Image solid = make(R"({ "size": [4, 2], "layers": [ { "type": "solid", "color": "#336699" } ] })");
  EXPECT_EQ(solid.width, 4);
  EXPECT_EQ(px(solid, 3, 1), glm::ivec4(0x33, 0x66, 0x99, 255));

  // A single number for "size" makes a square image. The recipe names no direction, so this also
  // fixes vertical as the default.
  Image grad = make(R"({ "size": 64, "layers": [ { "type": "gradient", "from": "#000", "to": "#fff" } ] })");
  EXPECT_LT(px(grad, 5, 0).r, 10);
  EXPECT_GT(px(grad, 5, 63).r, 245) << "vertical runs top to bottom";

  // With 8-pixel cells, (1, 1) lies in cell (0, 0), (9, 1) in cell (1, 0) and (9, 9) in cell (1,
  // 1). Cells whose indices add up to an even number take "color", the others "color2".
  Image check = make(R"({ "size": 32, "layers": [ { "type": "checker", "cell": 8, "color": "#fff", "color2": "#000" } ] })");
  EXPECT_EQ(px(check, 1, 1).r, 255);
  EXPECT_EQ(px(check, 9, 1).r, 0);
  EXPECT_EQ(px(check, 9, 9).r, 255);

  // Layers paint in order, so the dots land on top of the white. With a spacing of 16 the first
  // dot is centred on (8, 8), and (0, 0) is about 11 pixels away, well outside the radius of 4.
  Image dots = make(R"({ "size": 32, "layers": [ { "type": "solid", "color": "#fff" },
                        { "type": "dots", "radius": 4, "spacing": 16, "softness": 0.5, "color": "#f00" } ] })");
  EXPECT_EQ(px(dots, 8, 8), glm::ivec4(255, 0, 0, 255)) << "a dot at the cell centre";
  EXPECT_EQ(px(dots, 0, 0), glm::ivec4(255, 255, 255, 255));

  // There is no layer underneath, so an alpha of 0 means the stripe left the pixel untouched. Row
  // 17 is row 1 of the second period, 17 - 16 = 1, and is painted like it.
  Image stripes = make(R"({ "size": 32, "layers": [ { "type": "stripes", "width": 4, "period": 16, "softness": 0, "color": "#00f" } ] })");
  EXPECT_EQ(px(stripes, 0, 1).a, 255);
  EXPECT_EQ(px(stripes, 0, 8).a, 0);
  EXPECT_EQ(px(stripes, 0, 17).a, 255) << "repeats every period";

  // Two rows of two characters fill a 4 by 2 image, so each character covers two pixels across and
  // one down: x 0 and 1 show the first character, x 2 and 3 the second.
  Image pattern = make(R"({ "size": [4, 2], "filter": "nearest", "layers": [
      { "type": "pattern", "rows": ["#.", ".o"], "palette": { "#": "#f00", "o": "#0f0" } } ] })");
  EXPECT_FALSE(pattern.linearFilter);
  EXPECT_EQ(px(pattern, 0, 0), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(px(pattern, 1, 0), glm::ivec4(255, 0, 0, 255)) << "scaled to the image";
  EXPECT_EQ(px(pattern, 2, 0).a, 0) << "'.' leaves the pixel alone";
  EXPECT_EQ(px(pattern, 3, 1), glm::ivec4(0, 255, 0, 255));

  // Shapes for pictures: an ellipse, a rounded rectangle, and an ellipse cut by its clip.
  Image shapes = make(R"({ "size": 64, "layers": [
      { "type": "ellipse", "center": [16, 16], "radius": [12, 6], "softness": 0, "color": "#f00" },
      { "type": "rect", "from": [36, 36], "to": [60, 60], "corner": 8, "softness": 0, "color": "#0f0" },
      { "type": "ellipse", "center": [48, 16], "radius": [10, 10], "clip": [0, 0, 64, 16], "softness": 0, "color": "#00f" } ] })");
  EXPECT_EQ(px(shapes, 16, 16), glm::ivec4(255, 0, 0, 255));
  // 26 is 10 from the centre, inside the horizontal radius of 12. The next probe is 8 below the
  // centre, outside the vertical radius of 6.
  EXPECT_EQ(px(shapes, 26, 16).a, 255) << "within the wide radius";
  EXPECT_EQ(px(shapes, 16, 24).a, 0) << "outside the short radius";
  EXPECT_EQ(px(shapes, 48, 48), glm::ivec4(0, 255, 0, 255));
  // The corner's circle has its centre at (44, 44) and a radius of 8. This pixel is more than 9
  // away from it, so it stays empty, although a square-cornered rectangle would cover it.
  EXPECT_EQ(px(shapes, 37, 37).a, 0) << "the corner is rounded off";
  // Rows 12 and 20 are both 4 from the circle's centre and well within its radius of 10, so only
  // the clip, which keeps the rows above 16, can tell them apart.
  EXPECT_EQ(px(shapes, 48, 12).b, 255);
  EXPECT_EQ(px(shapes, 48, 20).a, 0) << "below the clip";

  // Noise tiles: the left and right columns differ as little as neighbours do.
  Image noise = make(R"({ "size": 64, "layers": [ { "type": "solid", "color": "#fff" },
                         { "type": "noise", "scale": 4, "octaves": 2, "color": "#000" } ] })");
  // Adds up the steps between neighbouring columns over all 64 rows: once where the image wraps
  // from column 63 to 0, and once in the middle as a yardstick.
  int seam = 0, inside = 0;
  for (int y = 0; y < 64; ++y) {
    seam += std::abs(px(noise, 63, y).r - px(noise, 0, y).r);
    inside += std::abs(px(noise, 31, y).r - px(noise, 32, y).r);
  }
  // The extra 64 allows one grey level per row, so the check still works when the middle columns
  // happen to be almost equal.
  EXPECT_LT(seam, inside * 2 + 64);
}

TEST(TextureRecipes, BadRecipesAreRefusedWithAReason) {
  // All of these are valid JSON, so the refusal has to come from the recipe checks and not from
  // json::parse. They cover wrong shapes, sizes out of range, unknown names and badly formed
  // values.
  const char* bad[] = {
      R"([1, 2])",
      R"({ "size": 0 })",
      R"({ "size": 100000 })",
      R"({ "layers": [ { "type": "plaid" } ] })",
      R"({ "layers": [ { "type": "solid", "color": "red" } ] })",
      R"({ "layers": [ { "type": "solid", "blend": "burn" } ] })",
      R"({ "layers": [ { "type": "pattern", "rows": [] } ] })",
      R"({ "layers": [ { "type": "pattern", "rows": ["#"], "palette": { "##": "#fff" } } ] })",
      R"({ "filter": "cubic" })",
      R"({ "layers": "solid" })",
      R"({ "layers": [ { "type": "ellipse", "clip": [0, 1] } ] })",
      R"({ "layers": [ { "type": "rect", "from": "here" } ] })",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // A fresh string for each recipe, so a reason left by an earlier one cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(GenerateTexture(json::parse(text), &error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

TEST(AssetColours, AcceptTheDocumentedForms) {
  // An expected nullopt marks input that must be refused. Hex digits are scaled by 255, so an
  // alpha of 80 becomes 128 / 255, and a short digit counts double: f means ff. Array entries are
  // taken as they are, and a missing alpha is 1.
  struct Case {
    json value;
    std::optional<glm::vec4> expected;
  } cases[] = {
      {"#fff", glm::vec4(1)},
      {"#FF000080", glm::vec4(1, 0, 0, 128 / 255.0f)},
      {"#00ff00", glm::vec4(0, 1, 0, 1)},
      {json::array({0.5, 0.25, 1}), glm::vec4(0.5f, 0.25f, 1, 1)},
      {json::array({0, 0, 0, 0.5}), glm::vec4(0, 0, 0, 0.5f)},
      {"fff", std::nullopt},
      {"#ggg", std::nullopt},
      {"#12345", std::nullopt},
      {json::array({1, 2}), std::nullopt},
      {json::array({1, "x", 3}), std::nullopt},
      {7, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    auto got = ParseColor(c.value);
    // Stops the test on a mismatch, because the loop below reads both values after checking only
    // one.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      for (int k = 0; k < 4; ++k) EXPECT_NEAR((*got)[k], (*c.expected)[k], 1e-4f);
    }
  }
}

// The data in the repository: every recipe generates and every prefab loads.
TEST(ShippedAssets, RecipesAndPrefabsLoad) {
  // There is no fixture here, so the test clears what earlier tests left and registers the render
  // components itself.
  Engine::Shutdown();
  Assets::ClearCache();
  RegisterRenderComponents();
  const auto root = AssetRoot();
  // Counted so that empty directories fail the test; without the checks at the end, loops that
  // found nothing would pass.
  int recipes = 0, prefabs = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "textures")) {
    if (entry.path().extension() != ".json") continue;
    // Turns a file back into its asset path: textures/a/b.json becomes "Texture/a/b".
    std::string path = "Texture/" + std::filesystem::relative(entry.path(), root / "textures").replace_extension().string();
    auto image = Assets::LoadImage(path);
    EXPECT_TRUE(image) << path << ": " << image.message;
    ++recipes;
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "prefabs")) {
    if (entry.path().extension() != ".json") continue;
    std::string path = "Prefab/" + std::filesystem::relative(entry.path(), root / "prefabs").replace_extension().string();
    auto prefab = Assets::LoadPrefab(path);
    EXPECT_TRUE(prefab) << path << ": " << prefab.message;
    // Building the tree exercises the component factories as well as the parser. The objects stay
    // until the Shutdown at the end.
    if (prefab) prefab.value->Instantiate();
    ++prefabs;
  }
  EXPECT_GT(recipes, 0);
  EXPECT_GT(prefabs, 0);
  Engine::Shutdown();
}

}  // namespace
