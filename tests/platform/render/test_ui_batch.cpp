// The interface batch and textures as headless runs see them: quads live for one
// frame, textures keep their pixels on the CPU, render textures have none.
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/script_commands.h"
#include "render_fixture.h"

using namespace platform;

namespace {

using UiBatchTest = HeadlessRender;

// RunFrame empties the batch but leaves its count in the frame's statistics, so the test reads
// both sides of it: 2 submitted before, then 0 waiting and uiQuads at 2. The reference to the
// first quad points into the batch, so it is used only before the frame runs.
TEST_F(UiBatchTest, QuadsLastOneFrameInSubmissionOrder) {
  auto tex = CreateTextureRGBA(2, 2, nullptr);
  UiBatch::Submit(UiQuad::Rect({10, 20}, {30, 40}, {1, 0, 0, 1}));
  UiBatch::Submit(UiQuad::Rect({0, 0}, {5, 5}, glm::vec4(1), tex));
  ASSERT_EQ(UiBatch::submittedThisFrame(), 2u);
  const UiQuad& first = UiBatch::quads()[0];
  // Rect takes a position and a size, not two corners, and the corners go round the edge: x runs
  // from 10 to 10 + 30 = 40, y from 20 to 20 + 40 = 60.
  EXPECT_EQ(first.corners[0], glm::vec2(10, 20));
  EXPECT_EQ(first.corners[1], glm::vec2(40, 20));
  EXPECT_EQ(first.corners[2], glm::vec2(40, 60));
  EXPECT_EQ(first.corners[3], glm::vec2(10, 60));
  EXPECT_EQ(first.clip.z, -1) << "no clip unless asked";
  EXPECT_EQ(UiBatch::quads()[1].texture, tex);
  Engine::RunFrame(1.0 / 60);
  EXPECT_EQ(UiBatch::submittedThisFrame(), 0u);
  EXPECT_EQ(Renderer::stats().uiQuads, 2);
}

TEST_F(UiBatchTest, TexturesKeepPixelsAndFollowUpdates) {
  // Two RGBA pixels side by side, opaque red and then blue with alpha 128; GetPixel returns
  // channels scaled to 0..1, hence 128 / 255.
  const uint8_t red[] = {255, 0, 0, 255, 0, 0, 255, 128};
  auto tex = CreateTextureRGBA(2, 1, red, false);
  EXPECT_EQ(TextureWidth(*tex), 2);
  EXPECT_EQ(TextureHeight(*tex), 1);
  EXPECT_FALSE(tex->linearFilter());
  EXPECT_EQ(tex->GetPixel(1, 0), glm::vec4(0, 0, 1, 128 / 255.0f));
  EXPECT_EQ(tex->GetPixel(5, 0), glm::vec4(0)) << "outside reads as transparent";
  uint64_t v = tex->version();
  const uint8_t bigger[16] = {};
  UpdateTextureRGBA(*tex, 2, 2, bigger);
  EXPECT_EQ(TextureHeight(*tex), 2);
  EXPECT_GT(tex->version(), v);
  auto copy = tex->Clone();
  // After the update the original is all zeros, so a white pixel in the copy would show up in it
  // at once if the two shared memory.
  copy->SetPixel(0, 0, {1, 1, 1, 1});
  copy->Apply();
  EXPECT_EQ(copy->GetPixel(0, 0), glm::vec4(1));
  EXPECT_EQ(tex->GetPixel(0, 0), glm::vec4(0)) << "the copy is separate";
  // Null pixels or a size mismatch give a cleared texture, not a read past the end.
  auto blank = CreateTextureRGBA(0, -3, nullptr);
  // A size of 0 x -3 is raised to 1 x 1, which makes 1 * 1 * 4 = 4 bytes.
  EXPECT_EQ(TextureWidth(*blank), 1);
  EXPECT_EQ(blank->pixels().size(), 4u);
}

// Pictures written into part of a texture: into the CPU copy where there is one; a
// GPU-only texture holds only the rectangles waiting for their upload.
TEST_F(UiBatchTest, RegionsGoIntoTheCpuCopyOrWaitForTheUpload) {
  auto tex = CreateTextureRGBA(4, 3, nullptr);
  const uint8_t two[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(tex->WriteRegion(2, 1, 2, 1, two));
  // The 2 x 1 region at (2, 1) covers x = 2 and x = 3, so the second source pixel (5, 6, 7, 8)
  // lands at (3, 1), while (1, 1) just left of it stays cleared.
  EXPECT_EQ(tex->GetPixel(3, 1), glm::vec4(5, 6, 7, 8) / 255.0f);
  EXPECT_EQ(tex->GetPixel(1, 1), glm::vec4(0));
  // Each rectangle breaks one rule for a 4 x 3 texture: 3 + 2 = 5 passes the right edge, x = -1
  // starts left of it, row 3 is below the last row 2, and the last has no width.
  for (glm::ivec4 outside : {glm::ivec4(3, 1, 2, 1), glm::ivec4(-1, 0, 2, 1), glm::ivec4(0, 3, 2, 1),
                             glm::ivec4(0, 0, 0, 1)})
    EXPECT_FALSE(tex->WriteRegion(outside.x, outside.y, outside.z, outside.w, two));
  auto coverage = CreateTextureAlpha(4, 4, true);
  ASSERT_TRUE(coverage->WriteRegion(1, 1, 2, 1, two));
  // An alpha texture takes one byte per pixel, so only the first two bytes are used: 1 goes to (1,
  // 1) and 2 to (2, 1), read back as white with that alpha.
  EXPECT_EQ(coverage->GetPixel(2, 1), glm::vec4(1, 1, 1, 2 / 255.0f));

  auto gpu = CreateGpuOnlyTexture(1024, 1024, false, true);
  EXPECT_TRUE(gpu->gpuOnly());
  EXPECT_TRUE(gpu->pixels().empty()) << "no page of memory for a page";
  EXPECT_EQ(gpu->EditPixels(), nullptr);
  ASSERT_TRUE(gpu->WriteRegion(10, 20, 2, 1, two));
  EXPECT_FALSE(gpu->WriteRegion(1023, 0, 2, 1, two));
  // Only the accepted 2 x 1 rectangle is held, 2 * 4 = 8 bytes; the one refused because 1023 + 2
  // passes 1024 adds nothing.
  EXPECT_EQ(gpu->cpuBytes(), 8u);
  EXPECT_EQ(gpu->GetPixel(10, 20), glm::vec4(0)) << "nothing on the CPU to read";
  EXPECT_EQ(gpu->Clone()->pixels().size(), 1024u * 1024 * 4) << "a copy starts cleared";
}

// A texture from a recipe keeps the image the recipe made, and its copies read that
// too, until one of them is written to: the writer gets its own pixels, the others keep
// theirs.
TEST_F(UiBatchTest, RecipeTexturesAndTheirCopiesShareOneImageUntilWritten) {
  std::shared_ptr<Texture> recipe = LoadTexture("Texture/cardboard_floor");
  ASSERT_TRUE(recipe);
  auto image = Assets::LoadImage("Texture/cardboard_floor");
  ASSERT_TRUE(image);
  EXPECT_EQ(recipe->pixels(), image.value->rgba);
  EXPECT_EQ(recipe->cpuBytes(), 0u) << "no copy of its own";
  std::shared_ptr<Texture> copy = recipe->Clone();
  // Comparing addresses, not contents, is what proves the sharing; equal bytes could also come
  // from a second copy.
  EXPECT_EQ(copy->pixels().data(), recipe->pixels().data());
  const glm::vec4 before = recipe->GetPixel(3, 2);
  copy->SetPixel(3, 2, glm::vec4(1, 0, 1, 1));
  EXPECT_EQ(copy->GetPixel(3, 2), glm::vec4(1, 0, 1, 1));
  EXPECT_EQ(copy->cpuBytes(), image.value->rgba.size());
  EXPECT_EQ(recipe->GetPixel(3, 2), before) << "the original keeps its pixels";
  // Loading the recipe again checks the shared image itself: a write that had gone through to it
  // would show here too.
  EXPECT_EQ(LoadTexture("Texture/cardboard_floor")->GetPixel(3, 2), before);
  EXPECT_EQ(copy->GetPixel(4, 2), recipe->GetPixel(4, 2)) << "the rest copied over";
}

TEST_F(UiBatchTest, RenderTexturesHaveNoCpuPixels) {
  auto rt = CreateRenderTexture(128, 64);
  EXPECT_TRUE(rt->isRenderTarget());
  EXPECT_EQ(rt->width(), 128);
  EXPECT_TRUE(rt->pixels().empty());
  // Had the call been accepted, the width would now be 4.
  rt->SetPixels(4, 4, nullptr);  // refused with a warning
  EXPECT_EQ(rt->width(), 128);
  EXPECT_TRUE(rt->Clone()->isRenderTarget());
}

TEST_F(UiBatchTest, HeadlessScreenshotsAreRefusedWithoutFailingScripts) {
  EXPECT_FALSE(Renderer::RequestScreenshot("out.png"));
  const ScriptCommandHandler* shot = FindScriptCommand("shot");
  ASSERT_NE(shot, nullptr);
  EXPECT_FALSE((*shot)({"x.png"}).error.has_value()) << "headless runs skip drawing, scripts go on";
  // A missing file name is still an error in a headless run, so a mistake in a script shows up
  // there as well.
  EXPECT_TRUE((*shot)({}).error.has_value());
}

TEST_F(UiBatchTest, DebugLinesLastTheirTime) {
  DebugDraw::Line({0, 0, 0}, {1, 0, 0});
  DebugDraw::WireBox({0, 0, 0}, {1, 1, 1}, glm::vec4(1), 0.5f);
  // One line plus the 12 edges of the box.
  EXPECT_EQ(DebugDraw::lineCount(), 13u);
  Engine::RunFrame(1.0 / 60);
  EXPECT_EQ(DebugDraw::lineCount(), 12u) << "one-frame lines go after a frame";
  // 40 frames of 1/60 s are about 0.67 s, past the 0.5 s the box was given.
  for (int i = 0; i < 40; ++i) Engine::RunFrame(1.0 / 60);
  EXPECT_EQ(DebugDraw::lineCount(), 0u);
}

TEST_F(UiBatchTest, SkyLooksByName) {
  for (const char* name : {"morning", "noon", "sunset", "night"}) {
    auto look = RenderSettings::SkyLookFromName(name);
    ASSERT_TRUE(look.has_value()) << name;
    RenderSettings::SetSkyLook(*look);
    EXPECT_EQ(RenderSettings::skyLook(), *look);
  }
  // Relies on the loop ending with night, which is still the look in force.
  EXPECT_GT(RenderSettings::sky().stars, 0) << "night shows stars";
  EXPECT_FALSE(RenderSettings::SkyLookFromName("dusk").has_value());
}

}  // namespace
