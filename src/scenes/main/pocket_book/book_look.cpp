// Buttons, labels and model views of the pocket book.
#include "scenes/main/pocket_book/book_look.h"

#include "services/widgets.h"

namespace nimlet::BookLook {

namespace ui = platform::ui;
using platform::GameObject;

ui::Text& Label(const std::string& name, platform::Transform* parent, glm::vec2 pos, glm::vec2 size, float fontSize,
                ui::TextAnchor align, const std::string& text) {
  ui::Text& t = AddFitLabel(CentredBox(name, parent, pos, size), fontSize, kUiInk, align, 12);
  t.text = text;
  return t;
}

// The panel of the full size takes the presses; the picture sits at its left end and the label
// fills the rest. At 200 by 40 the picture is 24 wide and centred at x -78, so it ends at -66.
GameObject& Pill(const std::string& name, platform::Transform* parent, glm::vec2 pos, glm::vec2 size, const char* icon,
                 const std::string& label, glm::vec4 color, std::function<void()> onClick) {
  GameObject& b = CentredBox(name, parent, pos, size);
  RoundedPanel(b, color, size.y / 2, 3);
  b.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
  const float glyph = size.y * 0.6f;
  GameObject& g = CentredBox("Image", &b.transform(), {-size.x / 2 + size.y * 0.55f, 0}, {glyph, glyph});
  // Kept out of hit tests, so a press on the picture lands on the button behind it.
  g.AddComponent<ui::Image>(ui::IconSprite(icon, 96)).raycastTarget = false;
  const float textLeft = size.y * 0.95f;
  // At 200 by 40 the box is 152 wide and centred at x 13. It starts at -63, just right of the
  // picture, and ends 11 short of the button's right edge.
  GameObject& l = CentredBox("Label", &b.transform(), {textLeft / 2 - 6, 0}, {size.x - textLeft - 10, size.y - 8});
  ui::Text& t = AddFitLabel(l, size.y * 0.42f, glm::vec4(1), ui::TextAnchor::MiddleCenter, 11);
  t.text = label;
  t.fontStyle = ui::FontStyle::Bold;
  l.AddComponent<ui::Outline>().effectColor = {0.25f, 0.15f, 0.1f, 0.6f};
  return b;
}

GameObject& RoundButton(const std::string& name, platform::Transform* parent, glm::vec2 pos, float size,
                        const char* icon, glm::vec4 color, std::function<void()> onClick) {
  GameObject& b = CentredBox(name, parent, pos, {size, size});
  RoundedPanel(b, color, size / 2, 4);
  // SetButton in the book fades a button through this group, which dims panel and picture
  // together; without the group the button would lock but keep its full opacity.
  b.AddComponent<ui::CanvasGroup>();
  b.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
  GameObject& g = CentredBox("Image", &b.transform(), {0, 0}, {size * 0.62f, size * 0.62f});
  g.AddComponent<ui::Image>(ui::IconSprite(icon, 96)).raycastTarget = false;
  return b;
}

ui::Image& Icon(const std::string& name, platform::Transform* parent, glm::vec2 pos, float size, const char* icon,
                glm::vec4 color) {
  GameObject& o = CentredBox(name, parent, pos, {size, size});
  ui::Image& image = o.AddComponent<ui::Image>(ui::IconSprite(icon, 96), color);
  image.raycastTarget = false;
  return image;
}

GameObject& ModelView(const std::string& name, platform::Transform* parent, glm::vec2 pos, float size) {
  GameObject& o = CentredBox(name, parent, pos, {size, size});
  // Blank until ModelStage::Setup finds this RawImage on the same object and gives it a texture.
  o.AddComponent<ui::RawImage>().raycastTarget = false;
  return o;
}

}  // namespace nimlet::BookLook
