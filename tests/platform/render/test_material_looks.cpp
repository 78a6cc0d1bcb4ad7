// Each way a material can look, drawn for real and read back: plain colour, a texture
// under a tint, an emission colour, an emission map, and lit surfaces with and without
// a texture. The renderer builds a different program for some of these, so a wrong
// pick shows as a wrong colour here. Needs a display; skips without one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render.h"
#include "test_window.h"

using namespace platform;

namespace {

std::shared_ptr<Texture> Solid(glm::u8vec4 c) {
  std::vector<uint8_t> px(4 * 4 * 4);
  for (size_t i = 0; i < px.size(); i += 4) std::copy(&c[0], &c[0] + 4, px.begin() + static_cast<long>(i));
  return std::make_shared<Texture>(4, 4, px.data(), false);
}

struct Look {
  const char* what;
  std::shared_ptr<Material> material;
  glm::ivec3 want;
};

}  // namespace

TEST(MaterialLooks, EveryKindOfMaterialDrawsItsColour) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  auto unlit = [](glm::vec4 color, std::shared_ptr<Texture> tex = nullptr) {
    auto m = Material::Create(color, std::move(tex));
    m->unlit = true;
    return m;
  };
  std::vector<Look> looks;
  looks.push_back({"plain colour", unlit({1, 0, 0, 1}), {255, 0, 0}});
  looks.push_back({"texture under a tint", unlit({1, 0.5f, 1, 1}, Solid({0, 255, 255, 255})), {0, 128, 255}});
  auto glow = unlit({0, 0, 0, 1});
  glow->emissionColor = {0, 1, 0};
  looks.push_back({"emission colour", glow, {0, 255, 0}});
  auto mapped = unlit({0, 0, 0, 1});
  mapped->emissionColor = {1, 1, 1};
  mapped->emissionMap = Solid({255, 0, 255, 255});
  looks.push_back({"emission map", mapped, {255, 0, 255}});
  // Lit by ambient light alone, the same with and without a white texture.
  auto litPlain = Material::Create({1, 1, 1, 1});
  auto litTextured = Material::Create({1, 1, 1, 1}, Solid({255, 255, 255, 255}));
  looks.push_back({"lit, no texture", litPlain, {-1, -1, -1}});
  looks.push_back({"lit, white texture", litTextured, {-1, -1, -1}});

  TestWindow window;
  ASSERT_TRUE(window.Open());
  Camera* camera = nullptr;
  SceneManager::Register("Looks", [&] {
    GameObject& cam = GameObject::Create("Camera");
    cam.transform().SetPosition({0, 0, -10});
    cam.transform().LookAt({0, 0, 0});
    camera = &cam.AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    RenderSettings::SetAmbientLight({0.5f, 0.5f, 0.5f});
    for (size_t i = 0; i < looks.size(); ++i) {
      GameObject& card = GameObject::Create(looks[i].what);
      card.transform().SetPosition({static_cast<float>(i) * 1.5f - 3.75f, 0, 0});
      card.AddComponent<MeshRenderer>(Mesh::Box({1, 1, 0.1f}), looks[i].material);
    }
  });
  ASSERT_TRUE(SceneManager::LoadSceneNow("Looks"));
  const auto path = std::filesystem::temp_directory_path() / ("nimlet_looks_" + std::to_string(getpid()) + ".png");
  window.Frame();
  ASSERT_TRUE(Renderer::RequestScreenshot(path.string()));
  window.Frame();
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(Renderer::ReadPng(path.string(), w, h, rgba));
  std::filesystem::remove(path);

  std::vector<glm::ivec3> got;
  for (size_t i = 0; i < looks.size(); ++i) {
    glm::vec3 at = camera->WorldToScreenPoint({static_cast<float>(i) * 1.5f - 3.75f, 0, 0});
    const uint8_t* p = &rgba[(static_cast<size_t>(at.y) * static_cast<size_t>(w) + static_cast<size_t>(at.x)) * 4];
    got.emplace_back(p[0], p[1], p[2]);
    if (looks[i].want.x < 0) continue;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[i][c], looks[i].want[c], 3) << looks[i].what << ", channel " << c;
  }
  // The two lit cards match each other and are neither black nor blown out.
  const size_t plain = looks.size() - 2, textured = looks.size() - 1;
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(got[plain][c], got[textured][c], 2) << "channel " << c;
    EXPECT_GT(got[plain][c], 40);
    EXPECT_LT(got[plain][c], 250);
  }
  window.Close();
}
