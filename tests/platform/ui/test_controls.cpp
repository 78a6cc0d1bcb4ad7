// Controls (button tints, slider, toggle, text input with IME), grid layout, the quads
// images, outlines and groups draw, and what scripts read and point at.
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/script_commands.h"
#include "platform/render/render.h"
#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

using platform::ui::Image;  // assets.h has a pixel Image of its own

// Drives interface controls the way a user or a script would and checks what they report and draw.
// A test builds elements under one shared canvas, injects pointer, key or text input, and runs a
// Frame before reading the controls' state. Drawing tests skip input and instead clear the quad
// batch, lay out, draw, and examine the quads in their drawing order. Positions are canvas units
// with y growing downwards from the top left, so expected corners and areas can be worked out from
// the rectangles given.
class ControlTest : public uitest::UiTest {
 protected:
  // The base set-up has to run first; the canvas made after it is the default parent for the
  // elements of every test here.
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = &CreateCanvas("Canvas");
  }
  // With anchors and pivot all zero, pos is the offset of the box's top left corner from its
  // parent's, so {100, 100} with size {200, 80} covers x 100 to 300 and y 100 to 180. The Image
  // gives controls something to tint and to draw.
  RectTransform& Box(const std::string& name, glm::vec2 pos, glm::vec2 size, Transform* parent = nullptr) {
    auto& rt = Element(parent ? *parent : canvas_->transform(), name, {0, 0}, {0, 0}, {0, 0}, size, pos);
    rt.gameObject().AddComponent<Image>();
    return rt;
  }
  GameObject* canvas_ = nullptr;
};

TEST_F(ControlTest, ButtonTintsWhilePressedAndOnlyClicksWhenReleasedOverIt) {
  auto& rt = Box("Btn_Ok", {100, 100}, {200, 80});
  auto& button = rt.gameObject().AddComponent<Button>();
  // Without a fade the tint reaches its full colour within one frame, so it can be compared
  // exactly.
  button.colors.fadeDuration = 0;
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  Image* image = rt.gameObject().GetComponent<Image>();
  Frame();
  EXPECT_EQ(image->tint(), button.colors.normalColor);
  Input::InjectPointerDown(0, Px({150, 120}));
  Frame();
  EXPECT_EQ(image->tint(), button.colors.pressedColor);
  Input::InjectPointerMove(0, Px({600, 500}));  // slid off: looks normal again
  Frame();
  EXPECT_EQ(image->tint(), button.colors.normalColor);
  // Released outside the button, so the press that began on it must not count as a click.
  Input::InjectPointerUp(0, Px({600, 500}));
  Frame();
  EXPECT_EQ(clicks, 0);
  Tap({150, 120});
  EXPECT_EQ(clicks, 1);
  button.interactable = false;
  Frame();
  EXPECT_EQ(image->tint(), button.colors.disabledColor);
  Tap({150, 120});
  EXPECT_EQ(clicks, 1);
}

// The track runs from x = 100 to 500, and the value is the pointer's place along it: (403 - 100) /
// 400 = 0.7575. A drag goes on after the pointer leaves the track, and beyond its end the value
// stops at 1.
TEST_F(ControlTest, SliderFollowsThePressAndDragAlongItsTrack) {
  auto& track = Box("slider", {100, 100}, {400, 40});
  auto& area = Element(track.transform(), "fill area", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Starts with no width. The slider sets how much of the area the fill covers, which is why its
  // width is read back below.
  auto& fill = Element(area.transform(), "fill", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  fill.gameObject().AddComponent<Image>();
  auto& slider = track.gameObject().AddComponent<Slider>();
  slider.fillRect = &fill;
  std::vector<float> values;
  slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });

  Input::InjectPointerDown(0, Px({200, 120}));  // a quarter along
  Frame();
  EXPECT_NEAR(slider.value(), 0.25f, 1e-4f);
  Input::InjectPointerMove(0, Px({403, 150}));  // no threshold for sliders: follows at once
  Frame();
  EXPECT_NEAR(slider.value(), 0.7575f, 1e-4f);
  Input::InjectPointerMove(0, Px({900, 150}));
  Frame();
  EXPECT_FLOAT_EQ(slider.value(), 1);
  Input::InjectPointerUp(0, Px({900, 150}));
  Frame();
  // One report for the press and one for each move; the release changes no value and adds none.
  EXPECT_EQ(values.size(), 3u);
  EXPECT_NEAR(fill.size().x, 400, 1e-3f);

  slider.minValue = 0;
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  // Whole numbers round 3.4 to 3, and 3 of 10 fills 0.3 * 400 = 120 units.
  slider.SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider.value(), 3);
  Frame();
  EXPECT_NEAR(fill.size().x, 120, 1e-3f);
  // NaN compares false with everything, so a plain range clamp could let it through; the slider
  // must come out at a real value, 0.
  slider.SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider.value(), 0);
}

// The first tap lands on the box while the checkmark is hidden. By the second tap the checkmark is
// showing at that point, so the press has to work through the child as well.
TEST_F(ControlTest, ToggleFlipsAndShowsItsCheckmark) {
  auto& box = Box("toggle", {100, 100}, {50, 50});
  auto& check = Box("check", {5, 5}, {40, 40}, &box.transform());
  auto& toggle = box.gameObject().AddComponent<Toggle>();
  toggle.graphic = check.gameObject().GetComponent<Image>();
  std::vector<bool> changes;
  toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  Frame();
  EXPECT_FALSE(check.gameObject().GetComponent<Image>()->enabled());
  Tap({120, 120});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.gameObject().GetComponent<Image>()->enabled());
  Tap({120, 120});
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ControlTest, InputFieldTakesTypedTextAndImeComposition) {
  auto& rt = Box("nimletNameInput", {100, 100}, {400, 60});
  auto& textRt = Element(rt.transform(), "text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& label = textRt.gameObject().AddComponent<Text>("", 30);
  auto& field = rt.gameObject().AddComponent<InputField>();
  field.textComponent = &label;
  // The limit counts code points, not bytes: after two kana, four more are offered and only three
  // fit.
  field.characterLimit = 5;
  std::vector<std::string> ended;
  field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

  Tap({200, 130});
  EXPECT_TRUE(field.isFocused());
  EXPECT_TRUE(Input::textInputActive());
  Input::InjectText("ねこ");
  Input::InjectComposition("にゃ");
  Frame();
  EXPECT_EQ(field.text(), "ねこ");
  // The label shows the text still being composed, while text() holds only what was committed.
  // Only the beginning is compared, so the field may show something after it.
  EXPECT_EQ(label.text.substr(0, std::string("ねこにゃ").size()), "ねこにゃ");
  // Clears the composition before the final text arrives, as otherwise the label would keep the
  // unfinished part.
  Input::InjectComposition("");
  Input::InjectText("にゃんこ");  // over the limit of five code points
  Frame();
  EXPECT_EQ(field.text(), "ねこにゃん");
  Input::InjectKey("backspace", true);
  Frame();
  Input::InjectKey("backspace", false);
  // Return ends the edit and reports the text once, after backspace has taken off one whole kana.
  Input::InjectKey("return", true);
  Frame();
  EXPECT_EQ(ended, (std::vector<std::string>{"ねこにゃ"}));
  EXPECT_FALSE(field.isFocused());
  EXPECT_FALSE(Input::textInputActive());
  Input::InjectKey("return", false);

  // Escape restores; a press elsewhere ends the edit too.
  Tap({200, 130});
  // The x fits within the limit, so it is Escape that removes it, going back to the text as it was
  // when the edit began.
  Input::InjectText("x");
  Input::InjectKey("escape", true);
  Frame();
  EXPECT_EQ(field.text(), "ねこにゃ");
  Input::InjectKey("escape", false);
  Tap({200, 130});
  Tap({900, 600});
  EXPECT_FALSE(field.isFocused());

  field.contentType = ContentType::IntegerNumber;
  // An integer field drops the letter and any minus sign that is not at the front.
  field.SetText("-12a3-");
  EXPECT_EQ(field.text(), "-123");
}

// Cells advance by cell size plus spacing, 110 across and 70 down, from a start shifted by the
// padding to (105, 106). Cell 4 takes the fourth place, (215, 176), because cell 3 is inactive.
TEST_F(ControlTest, GridPlacesChildrenInCells) {
  auto& grid = Element(canvas_->transform(), "grid", {0, 0}, {0, 0}, {0, 0}, {400, 300}, {100, 100});
  auto& layout = grid.gameObject().AddComponent<GridLayoutGroup>();
  layout.cellSize = {100, 50};
  layout.spacing = {10, 20};
  layout.padding = {5, 6, 0, 0};
  layout.constraint = GridConstraint::FixedColumnCount;
  layout.constraintCount = 2;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&Box("cell" + std::to_string(i), {0, 0}, {1, 1}, &grid.transform()));
  cells[3]->gameObject().SetActive(false);  // inactive children take no cell
  Frame();
  auto topLeft = [&](int i) { return cells[i]->GetWorldCorners()[0]; };
  EXPECT_EQ(topLeft(0), glm::vec2(105, 106));
  EXPECT_EQ(topLeft(1), glm::vec2(215, 106));
  EXPECT_EQ(topLeft(2), glm::vec2(105, 176));
  EXPECT_EQ(topLeft(4), glm::vec2(215, 176));
  EXPECT_EQ(cells[0]->size(), glm::vec2(100, 50));
  EXPECT_EQ(layout.GridSize(), glm::ivec2(2, 2));

  layout.startCorner = GridCorner::UpperRight;
  // Three columns need 3 * 100 + 2 * 10 = 320 of the 400 units, and four would need 430. Starting
  // at the upper right puts cell 0 in the third column, at 100 + 2 * 110; the block of cells
  // itself stays at the left of the grid.
  layout.constraint = GridConstraint::Flexible;  // as many columns as fit: 3
  layout.padding = glm::vec4(0);
  Frame();
  EXPECT_EQ(layout.GridSize(), glm::ivec2(3, 2));
  EXPECT_EQ(topLeft(0), glm::vec2(100 + 220, 100));
}

// Area of a quad whichever way its corners wind, since the sign is dropped at the end. The radial
// fill test adds up the pieces, so pieces that overlapped would show as too large a sum.
float Area(const UiQuad& q) {
  // Shoelace over the four corners (degenerate corners add nothing).
  float a = 0;
  for (int i = 0; i < 4; ++i) {
    glm::vec2 p = q.corners[i], n = q.corners[(i + 1) % 4];
    a += p.x * n.y - n.x * p.y;
  }
  return std::abs(a) / 2;
}

TEST_F(ControlTest, ImagesDrawSlicedFilledOutlinedAndFaded) {
  // Returns a copy of the batch, so quads kept from one call stay valid after the next call clears
  // it. Layout must come before drawing, because sizes are changed between calls.
  auto Draw = [] {
    UiBatch::Clear();
    UiSystem::UpdateLayout();
    UiSystem::Draw();
    return UiBatch::quads();
  };
  auto& rt = Box("panel", {100, 100}, {200, 100});
  Image& image = *rt.gameObject().GetComponent<Image>();
  image.color = {1, 0, 0, 1};
  image.sprite = PanelSprite({.radius = 20});
  image.type = ImageType::Sliced;
  auto quads = Draw();
  // The opaque middle first, then the border from the top left (each edge as its rim
  // and its opaque rest).
  ASSERT_EQ(quads.size(), 13u);
  EXPECT_EQ(quads[1].corners[0], glm::vec2(100, 100));
  // The border is stored in texels; dividing by the sprite's density gives the corner's size in
  // canvas units.
  EXPECT_NEAR(quads[1].corners[2].x - quads[1].corners[0].x, image.sprite->border.x / image.sprite->pixelsPerUnit, 1e-3f);
  EXPECT_EQ(quads[12].corners[2], glm::vec2(300, 200));

  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Horizontal;
  image.fillAmount = 0.5f;
  quads = Draw();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].corners[2], glm::vec2(200, 200));
  // The texture range is halved along with the shape, so the picture is cut off rather than
  // squeezed.
  EXPECT_NEAR(quads[0].uv.z - quads[0].uv.x, (image.sprite->uv.z - image.sprite->uv.x) / 2, 1e-6f);

  // Radial fills sweep an angle; on a square, octant boundaries cut exact areas.
  image.fillMethod = FillMethod::Radial360;
  image.sprite = nullptr;
  // The shape has to be square for area to follow the angle. An eighth of a turn from the middle
  // of an edge reaches a corner and covers 50 * 50 / 2 = 1250 of 10000, exactly 0.125; on the 200
  // by 100 box it would not.
  rt.sizeDelta = {100, 100};
  for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 0.75f}) {
    image.fillAmount = amount;
    float area = 0;
    for (const UiQuad& q : Draw()) area += Area(q);
    EXPECT_NEAR(area / (100 * 100), amount, 1e-3f) << amount;
  }
  // From the bottom, clockwise on screen: a quarter is the lower left.
  image.fillAmount = 0.25f;
  // The centre is (150, 150) and y grows downwards, so the lower left quarter has x up to 150 and
  // y from 150.
  for (const UiQuad& q : Draw())
    for (glm::vec2 c : q.corners) {
      EXPECT_LE(c.x, 150 + 1e-3f);
      EXPECT_GE(c.y, 150 - 1e-3f);
    }
  // A picture's radial fill goes through a mask: the same quarter, soft-edged.
  image.sprite = PanelSprite({.radius = 4});
  quads = Draw();
  ASSERT_EQ(quads.size(), 1u);
  const Texture& mask = *quads[0].texture;
  // Pixels at a quarter and three quarters of the mask lie in the middle of its quadrants, well
  // away from the soft edges.
  glm::ivec2 size(mask.width(), mask.height());
  EXPECT_GT(mask.GetPixel(size.x / 4, size.y * 3 / 4).a, 0.99f);  // lower left: filled
  EXPECT_LT(mask.GetPixel(size.x * 3 / 4, size.y / 4).a, 0.01f);  // upper right: empty
  EXPECT_LT(mask.GetPixel(size.x * 3 / 4, size.y * 3 / 4).a, 0.01f);
  image.fillAmount = 0.75f;
  // Going clockwise from the bottom, the upper right is the third quarter, so it is empty at 0.25
  // and filled at 0.75.
  EXPECT_GT(Draw()[0].texture->GetPixel(size.x * 3 / 4, size.y / 4).a, 0.99f);
  image.sprite = nullptr;
  rt.sizeDelta = {200, 100};

  image.type = ImageType::Simple;
  rt.gameObject().AddComponent<Outline>().effectDistance = {2, 2};
  auto& group = rt.gameObject().AddComponent<CanvasGroup>();
  group.alpha = 0.5f;
  quads = Draw();
  ASSERT_EQ(quads.size(), 9u);  // eight shifted copies under the image
  EXPECT_EQ(quads[0].corners[0], glm::vec2(102, 102));
  // The image itself comes last, above its outline. The group's alpha multiplies only the alpha;
  // red stays 1.
  EXPECT_FLOAT_EQ(quads[8].color.a, 0.5f);
  EXPECT_FLOAT_EQ(quads[8].color.r, 1);
}

TEST_F(ControlTest, TextDrawsCrispGlyphsFromTheAtlas) {
  // The position is fractional on purpose: the glyph corners must still come out on whole pixels.
  // The colour tags change the tint and produce no quads, leaving one quad for each of the two
  // characters.
  auto& rt = Element(canvas_->transform(), "label", {0, 0}, {0, 0}, {0, 0}, {300, 60}, {10.3f, 20.6f});
  rt.gameObject().AddComponent<Text>("<color=red>赤</color>黒", 24);
  UiBatch::Clear();
  UiSystem::UpdateLayout();
  UiSystem::Draw();
  const auto& quads = UiBatch::quads();
  ASSERT_EQ(quads.size(), 2u);
  for (const UiQuad& q : quads) {
    EXPECT_EQ(q.corners[0], glm::round(q.corners[0]));  // whole pixels
    EXPECT_EQ(q.texture, quads[0].texture);             // one atlas page
  }
  EXPECT_EQ(quads[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(quads[1].color, glm::vec4(0, 0, 0, 1));
}

// A name resolves to the centre of its element: the button's lower right corner is 20 units in
// from the canvas corner, and half its size is taken off again. Text is read from the child label
// with its markup removed.
TEST_F(ControlTest, ScriptsFindElementsByNameAndReadTheirText) {
  auto& rt = Element(canvas_->transform(), "Btn_Menu", {1, 1}, {1, 1}, {1, 1}, {100, 80}, {-20, -20});
  rt.gameObject().AddComponent<Image>();
  auto& label = Element(rt.transform(), "label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  label.gameObject().AddComponent<Text>("<b>メニュー</b> <color=yellow>3</color>");
  auto point = ResolveScriptPoint("Btn_Menu");  // through the resolver Install set
  ASSERT_TRUE(point);
  EXPECT_EQ(*point, glm::vec2(1334 - 20 - 50, 750 - 20 - 40));
  EXPECT_EQ(ReadScriptText(rt.gameObject()), "メニュー 3");
  EXPECT_FALSE(ResolveScriptPoint("nothing"));
  rt.gameObject().SetActive(false);
  EXPECT_FALSE(ResolveScriptPoint("Btn_Menu"));

  // A 3D object: where the main camera sees it.
  auto& cam = GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  auto& ball = GameObject::Create("ball");
  ball.transform().SetPosition({0, 0, 5});
  auto seen = FindObjectCanvasPoint("ball");
  ASSERT_TRUE(seen);
  EXPECT_NEAR(seen->x, 667, 0.5f);
  EXPECT_NEAR(seen->y, 375, 0.5f);
  // Behind the camera there must be no point at all; projecting it anyway could give a place on
  // screen where nothing is seen.
  ball.transform().SetPosition({0, 0, -5});
  EXPECT_FALSE(FindObjectCanvasPoint("ball"));
}

TEST_F(ControlTest, PrefabDataBuildsInterfaceElements) {
  auto data = nlohmann::json::parse(R"({
    "name": "Btn_Menu", "layer": "UI",
    "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
       "sizeDelta": [120, 60], "anchoredPosition": [-10, -10]},
      {"type": "Image", "sprite": {"panel": {"radius": 12}}, "imageType": "sliced", "color": "#ffa500"},
      {"type": "Button"}
    ],
    "children": [
      {"name": "label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "<b>Menu</b>", "fontSize": 24, "alignment": "middleCenter", "raycastTarget": false},
        {"type": "Outline", "effectDistance": [2, 2]}
      ]}
    ]})");
  auto prefab = Prefab::FromJson("Prefab/test/menu", data);
  ASSERT_TRUE(prefab) << prefab.message;
  GameObject& menu = prefab.value->Instantiate(&canvas_->transform());
  Frame();
  auto* rt = menu.GetComponent<RectTransform>();
  ASSERT_TRUE(rt);
  EXPECT_EQ(rt->GetWorldCorners()[2], glm::vec2(1324, 740));
  EXPECT_EQ(menu.GetComponent<Image>()->type, ImageType::Sliced);
  EXPECT_EQ(FindTextOf(menu), "Menu");
  int clicks = 0;
  menu.GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // The button covers x 1204 to 1324 and y 680 to 740. The label stretches over all of it, but
  // with raycastTarget off it lets the press reach the button.
  Tap({1300, 700});
  EXPECT_EQ(clicks, 1);

  // A malformed field adds nothing and says which component.
  std::vector<std::string> errors;
  SetLogSink([&](LogLevel level, const std::string& m) {
    if (level == LogLevel::Error) errors.push_back(m);
  });
  auto bad = Prefab::FromJson("Prefab/test/bad", nlohmann::json::parse(
      R"({"name": "bad", "components": [{"type": "Text", "alignment": "sideways"}]})"));
  // Refusing the prefab and building it without the component are both accepted; either way an
  // error naming Text must have been logged.
  if (bad) {
    GameObject& o = bad.value->Instantiate(&canvas_->transform());
    EXPECT_FALSE(o.GetComponent<Text>());
  }
  // The sink refers to the local errors list, so it has to be removed before the test returns.
  SetLogSink(nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("Text"), std::string::npos);
}

}  // namespace

namespace {

// A point a script gives the interface commands is checked like every script number:
// NaN, infinity and points far past any screen are refused, not pressed.
using ScriptPointTest = uitest::UiTest;

// The four refused pairs are not a number, infinite, too large for a float (1e39), and finite but
// far off any screen. The ordinary point at the end shows that the command does not simply refuse
// everything.
TEST_F(ScriptPointTest, OutOfRangeIsRefused) {
  const platform::ScriptCommandHandler* over = platform::FindScriptCommand("ui-over");
  ASSERT_NE(over, nullptr);
  for (std::vector<std::string> args : {std::vector<std::string>{"nan", "5"}, {"5", "inf"}, {"1e39", "5"}, {"0", "-2e6"}})
    EXPECT_TRUE((*over)(args).error.has_value()) << args[0] << " " << args[1];
  EXPECT_FALSE((*over)({"10", "20"}).error.has_value());
}

}  // namespace
