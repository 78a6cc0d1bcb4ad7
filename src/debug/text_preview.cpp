// The text preview scene: four columns, one per language.
#include "debug/text_preview.h"

#include <string>

#include "core/master_data.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace nimlet {
namespace {

using platform::GameObject;
namespace ui = platform::ui;

// Builds a scene with one camera and one canvas, then fills four panels from the same master-data
// rows so that each text can be compared across languages. BuildColumn walks a running y offset
// through its panel and hands each text to AddText, which creates the label. kLanguages and
// kLanguageTitles are read with the same column index, so they must keep the same order and
// length, and the loop bound of 4 in BuildTextPreview must match both.
constexpr const char* kLanguages[] = {"JP", "EN", "TW", "CN"};
constexpr const char* kLanguageTitles[] = {"日本語", "English", "繁體中文", "简体中文"};
// A god's line, Satoko's line and a tutorial line of the opening story.
constexpr int kStoryRows[] = {18, 20, 39};
constexpr int kKind = 1;
constexpr int kShopRow = 3;

GameObject& AddText(GameObject& parent, const std::string& name, const std::string& text, float size,
                    glm::vec2 position, float height, const char* lang, glm::vec4 colour) {
  GameObject& o = ui::CreateUiObject(name, &parent.transform());
  auto& rect = *o.GetComponent<ui::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 0});
  rect.pivot = {0.5f, 0};
  // The anchors span the parent's width, so the negative x is a margin: in a 318 wide panel the
  // label is 294 wide, 12 clear on each side.
  rect.sizeDelta = {-24, height};
  rect.SetAnchoredPosition(position);
  auto& t = o.AddComponent<ui::Text>(text, size, colour);
  t.language = lang;
  // A long translation may shrink from the requested size down to 12 to fit its box, so sizes
  // passed in are upper limits.
  t.bestFit = true;
  t.minSize = 12;
  t.maxSize = size;
  return o;
}

void BuildColumn(GameObject& canvas, int column, const MasterData& data) {
  const char* lang = kLanguages[column];
  GameObject& panel = ui::CreateUiObject(std::string("Column") + lang, &canvas.transform());
  auto& rect = *panel.GetComponent<ui::RectTransform>();
  rect.SetAnchors({0, 0}, {0, 1});
  rect.pivot = {0, 0};
  rect.sizeDelta = {318, -40};
  // Columns start at x 16, 346, 676 and 1006; a width of 318 in steps of 330 leaves gaps of 12.
  rect.SetAnchoredPosition({16 + column * 330.0f, 20});
  ui::PanelStyle style;
  style.fill = {1.0f, 0.97f, 0.9f, 1};
  style.borderWidth = 3;
  style.borderColor = {0.55f, 0.38f, 0.2f, 1};
  auto& image = panel.AddComponent<ui::Image>(ui::PanelSprite(style));
  image.type = ui::ImageType::Sliced;

  const glm::vec4 ink{0.25f, 0.17f, 0.1f, 1};
  const glm::vec4 soft{0.45f, 0.33f, 0.22f, 1};
  float y = 16;
  AddText(panel, "Title", kLanguageTitles[column], 30, {0, y}, 40, lang, {0.8f, 0.35f, 0.2f, 1});
  y += 50;
  for (int row : kStoryRows) {
    const StoryParam& line = data.storyData.Row(row);
    // The speaker's name comes from one field shared by all columns, not from a per-language
    // lookup, hence the fixed "JP".
    AddText(panel, "Speaker" + std::to_string(row), line.character, 16, {0, y}, 22, "JP", soft);
    AddText(panel, "Story" + std::to_string(row), line.Text(lang), 19, {0, y + 22}, 96, lang, ink);
    // A block uses 22 + 96 = 118 of its 124 step. Three blocks move y from 66 to 438.
    y += 124;
  }
  const NimletParam& kind = data.nimletData.Row(kKind);
  AddText(panel, "KindName", kind.Name(lang), 24, {0, y}, 32, lang, {0.3f, 0.5f, 0.25f, 1});
  AddText(panel, "KindCaption", kind.Caption(lang), 17, {0, y + 34}, 90, lang, ink);
  y += 130;
  // Without a "bed" table the column simply ends after the caption.
  if (const ShopData* bed = data.ShopTable("bed"))
    AddText(panel, "ShopName", bed->Row(kShopRow).Name(lang), 22, {0, y}, 30, lang, {0.25f, 0.4f, 0.65f, 1});
}

void BuildTextPreview() {
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<platform::Camera>();
  camera.clearFlags = platform::CameraClearFlags::SolidColor;
  camera.backgroundColor = {0.93f, 0.84f, 0.68f, 1};
  GameObject& canvas = ui::CreateCanvas("Canvas");
  const MasterData& data = MasterData::Get();
  for (int column = 0; column < 4; ++column) BuildColumn(canvas, column, data);
}

}  // namespace

void RegisterTextPreviewScene() { platform::SceneManager::Register("TextPreview", BuildTextPreview); }

}  // namespace nimlet
