// The Sandbox scene's interface: a panel of game-like buttons (rounded, icon and label)
// with a tap counter, a slider and a toggle; a scroll list of food cards, each with a 3D
// preview drawn by a render-to-texture camera; and texts in Japanese, English,
// traditional and simplified Chinese with colour and size tags. The middle of the
// screen is left to the room, so a pointer there is not over the interface.
#include <array>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/time.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "sandbox/sandbox.h"

using namespace platform;
using namespace platform::ui;

namespace {

const glm::vec4 kCream{1.0f, 0.97f, 0.90f, 1.0f};
const glm::vec4 kBrown{0.55f, 0.40f, 0.28f, 1};
const glm::vec4 kInk{0.25f, 0.18f, 0.12f, 1};

// Needs an object that already has a RectTransform, because the pointer is used unchecked. Where
// the two anchors differ on an axis, size is added to the parent's span instead of being a length:
// {-40, 74} with anchors 0 to 1 across gives the parent's width minus 40 and a height of 74.
RectTransform& Place(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 size,
                     glm::vec2 position) {
  auto* rt = o.GetComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(position);
  return *rt;
}

// The sprite is sliced so that the corners keep their radius when the box is stretched. The object
// comes back without a position, so the caller has to call Place on it.
GameObject& Panel(Transform& parent, const std::string& name, glm::vec4 color, float radius = 22, float border = 3,
                  glm::vec4 borderColor = kBrown) {
  GameObject& o = CreateUiObject(name, &parent);
  auto& image = o.AddComponent<Image>(PanelSprite({.radius = radius, .borderWidth = border, .borderColor = borderColor}),
                                      color);
  image.type = ImageType::Sliced;
  return o;
}

// The text box fills its parent at first. Callers that want a smaller box change sizeDelta or call
// Place afterwards, which overwrites the stretch.
Text& Label(Transform& parent, const std::string& name, const std::string& text, float size, glm::vec4 color,
            TextAnchor alignment) {
  GameObject& o = CreateUiObject(name, &parent);
  o.GetComponent<RectTransform>()->Stretch();
  auto& t = o.AddComponent<Text>(text, size, color);
  t.alignment = alignment;
  t.raycastTarget = false;  // the button under it takes the tap
  return t;
}

// A rounded button with an icon in a white circle and a label; counts its taps.
Button& GameButton(Transform& parent, const std::string& name, const std::string& icon, const std::string& label,
                   glm::vec4 color, float y) {
  // The border, icon and outline shades are derived from the one button colour by factors 0.7,
  // 0.75 and 0.5, so a new button needs just one colour. Orange {0.98, 0.60, 0.32} gets an outline
  // of {0.49, 0.30, 0.16}.
  GameObject& o = Panel(parent, name, color, 30, 3, glm::vec4(glm::vec3(color) * 0.7f, 1));
  // y is the distance from the parent's bottom edge to the button's bottom edge. In the 360 wide
  // panel the button comes out 320 wide.
  Place(o, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 74}, {0, y});
  GameObject& disc = CreateUiObject("icon disc", &o.transform());
  Place(disc, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {56, 56}, {10, 0});
  // Disc and glyph ignore the pointer, so a tap on the icon reaches the button's own image.
  disc.AddComponent<Image>(PanelSprite({.radius = 28}), glm::vec4(1, 1, 1, 0.95f)).raycastTarget = false;
  GameObject& glyph = CreateUiObject("icon", &disc.transform());
  Place(glyph, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {38, 38}, {0, 0});
  glyph.AddComponent<Image>(IconSprite(icon, 38), glm::vec4(glm::vec3(color) * 0.75f, 1)).raycastTarget = false;
  Text& text = Label(o.transform(), "label", label, 26, glm::vec4(1), TextAnchor::MiddleLeft);
  // The label gives up 86 units of width and moves right to clear the disc, which covers 10 to 66
  // from the left edge.
  text.rectTransform().sizeDelta = {-86, 0};
  text.rectTransform().SetAnchoredPosition({36, 0});
  text.bestFit = true;
  text.minSize = 14;
  text.maxSize = 26;
  auto& outline = text.gameObject().AddComponent<Outline>();
  outline.effectColor = glm::vec4(glm::vec3(color) * 0.5f, 0.9f);
  outline.effectDistance = {1.5f, 1.5f};
  // The button is returned with no listener. The counting happens once the caller adds one to
  // onClick.
  return o.AddComponent<Button>();
}

// Keeps a preview model turning on its stand.
class Turntable : public Component {
 public:
  // At 45 degrees a second a full turn takes 8 seconds.
  float degreesPerSecond = 45;
  // Scaling by the frame time keeps the speed the same at any frame rate: at 60 frames a second
  // one step is 0.75 degrees.
  void Update() override { transform().Rotate({0, degreesPerSecond * Time::deltaTime(), 0}, true); }
};

// A stand far below the room with a camera that draws only the UI layer into a texture.
std::shared_ptr<Texture> PreviewStage(const std::string& name, glm::vec3 stage, std::shared_ptr<Mesh> mesh,
                                      std::shared_ptr<Material> material, glm::vec4 background) {
  // The texture is shared between the camera that draws into it and the card image that shows it,
  // so it is made first and returned at the end.
  auto texture = CreateRenderTexture(128, 128);
  texture->name = name + " preview";
  GameObject& cam = GameObject::Create(name + "PreviewCamera");
  cam.SetLayer(kLayerUI);
  // The camera stands 1.5 in front of the model and 0.35 above its centre, about 1.54 away. At
  // that distance a 35 degree view covers about 0.97 units, so the ball with its diameter of 0.6
  // fits with some room around it.
  cam.transform().SetPosition(stage + glm::vec3(0, 0.5f, -1.5f));
  cam.transform().LookAt(stage + glm::vec3(0, 0.15f, 0));
  auto& c = cam.AddComponent<Camera>();
  c.fieldOfView = 35;
  c.nearClipPlane = 0.1f;
  c.farClipPlane = 10;
  c.clearFlags = CameraClearFlags::SolidColor;
  c.backgroundColor = background;
  // The mask has one bit per layer. The model below must be on the same layer, or the preview
  // shows nothing but the background colour.
  c.cullingMask = 1u << kLayerUI;
  c.targetTexture = texture;
  c.targetInterval = 2;  // a turning preview reads fine at half the frame rate
  GameObject& model = GameObject::Create(name + "PreviewModel");
  model.SetLayer(kLayerUI);
  model.transform().SetPosition(stage + glm::vec3(0, 0.15f, 0));
  model.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  model.AddComponent<Turntable>();
  return texture;
}

struct Food {
  const char* emoji;
  const char* japanese;
  const char* english;
};

// Item numbers wrap around this table, so its order is the order of the cards. Adding a food also
// means raising the array size, which the wrapping reads through size().
constexpr std::array<Food, 8> kFoods{{
    {"🍰", "ケーキ", "Cake"},
    {"🍎", "りんご", "Apple"},
    {"🍙", "おにぎり", "Rice ball"},
    {"🍩", "ドーナツ", "Donut"},
    {"🍓", "いちご", "Strawberry"},
    {"🍪", "クッキー", "Cookie"},
    {"🍌", "バナナ", "Banana"},
    {"🍮", "プリン", "Pudding"},
}};

// The tap counter and the last button's name, shared by the panel's buttons.
class TapCounter : public Component {
 public:
  // Set by BuildButtonPanel after the counter itself exists, since the text is built later. If the
  // text is gone, Count still adds up but displays nothing.
  Ref<Text> countText;
  int count = 0;
  // Rebuilds the whole line, so its tags should stay in step with the starting text of
  // tapCountText, or the look changes at the first tap. The name is put into tagged text as it is,
  // so it should hold no tags of its own.
  void Count(const std::string& what) {
    ++count;
    if (Text* t = countText.Get())
      t->text = "タップ <color=#E0565B><size=30>" + std::to_string(count) + "</size></color> 回  <size=18>(" + what + ")</size>";
  }
};

// The ring next to the title fills and empties, to show radial fills.
class RingTimer : public Component {
 public:
  void Update() override {
    // The sine is moved from -1..1 to 0..1, the range of a fill. One cycle takes 2π / 1.3, about
    // 4.8 seconds, and time zero gives a half-full ring. The image has to be of the Filled type
    // for this to show, which BuildButtonPanel sets up.
    if (auto* image = gameObject().GetComponent<Image>())
      image->fillAmount = static_cast<float>(0.5 + 0.5 * std::sin(Time::time() * 1.3));
  }
};

// Rows are placed by hand, measured upwards from the panel's bottom edge: title 18, buttons 96,
// 184 and 272, count box 366, volume text 440, slider 484, toggle 530. The buttons are 74 high and
// 88 apart, which leaves gaps of 14. A taller row means moving those above it.
void BuildButtonPanel(Transform& canvas) {
  GameObject& panel = Panel(canvas, "Panel_Buttons", kCream);
  // A column 360 wide at the left edge, as high as the canvas less 48, which leaves 24 free above
  // and below. BuildLanguagePanel repeats this width in its own sums.
  Place(panel, {0, 0}, {0, 1}, {0, 0}, {360, -48}, {24, 24});

  GameObject& title = CreateUiObject("titleRow", &panel.transform());
  Place(title, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 60}, {0, 18});
  GameObject& paw = CreateUiObject("titleIcon", &title.transform());
  Place(paw, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {52, 52}, {0, 0});
  paw.AddComponent<Image>(EmojiSprite("🐾", 52));
  GameObject& ring = CreateUiObject("Ring_Timer", &title.transform());
  Place(ring, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {44, 44}, {0, 0});
  GameObject& ringBack = CreateUiObject("ringBack", &ring.transform());
  ringBack.GetComponent<RectTransform>()->Stretch();
  // A radius of 22 in a 44 unit box makes a circle, and the clear fill leaves just its 7 unit
  // border, a ring.
  ringBack.AddComponent<Image>(PanelSprite({.radius = 22, .borderWidth = 7, .fill = glm::vec4(0), .borderColor = glm::vec4(1)}),
                               glm::vec4(0.90f, 0.84f, 0.74f, 1));
  GameObject& ringFill = CreateUiObject("ringFill", &ring.transform());
  ringFill.GetComponent<RectTransform>()->Stretch();
  // Same shape as ringBack, so the growing arc lies exactly over the pale ring.
  auto& ringImage = ringFill.AddComponent<Image>(
      PanelSprite({.radius = 22, .borderWidth = 7, .fill = glm::vec4(0), .borderColor = glm::vec4(1)}),
      glm::vec4(0.98f, 0.62f, 0.33f, 1));
  ringImage.type = ImageType::Filled;
  ringImage.fillMethod = FillMethod::Radial360;
  ringImage.fillOrigin = 2;
  ringFill.AddComponent<RingTimer>();
  Text& heading = Label(title.transform(), "titleText", "ニムレット <size=22>Sandbox</size>", 32, kInk,
                        TextAnchor::MiddleLeft);
  // The paw takes 52 and the ring 44 of the row, so taking off 116 leaves 20 for the gaps. The
  // shift of 4 is half the difference between the two icons.
  heading.rectTransform().sizeDelta = {-116, 0};
  heading.rectTransform().SetAnchoredPosition({4, 0});
  heading.bestFit = true;
  heading.minSize = 16;
  heading.maxSize = 32;

  auto& counter = panel.AddComponent<TapCounter>();
  Button& feed = GameButton(panel.transform(), "Btn_Feed", "restaurant", "ごはん Feed", {0.98f, 0.60f, 0.32f, 1}, 96);
  Button& play = GameButton(panel.transform(), "Btn_Play", "sports_esports", "あそぶ Play", {0.43f, 0.74f, 0.45f, 1}, 184);
  Button& shop = GameButton(panel.transform(), "Btn_Shop", "shopping_cart", "おみせ Shop", {0.40f, 0.64f, 0.90f, 1}, 272);
  // The listeners copy this Ref instead of holding a plain reference, so a tap that comes after
  // the counter is destroyed does nothing.
  Ref<TapCounter> counterRef(counter);
  feed.onClick.AddListener([counterRef] { if (auto* c = counterRef.Get()) c->Count("Feed"); });
  play.onClick.AddListener([counterRef] { if (auto* c = counterRef.Get()) c->Count("Play"); });
  shop.onClick.AddListener([counterRef] { if (auto* c = counterRef.Get()) c->Count("Shop"); });

  GameObject& countBox = Panel(panel.transform(), "countBox", {1, 1, 1, 0.9f}, 16, 2);
  Place(countBox, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 56}, {0, 366});
  Text& count = Label(countBox.transform(), "tapCountText", "タップ <color=#E0565B><size=30>0</size></color> 回", 24, kInk,
                      TextAnchor::MiddleCenter);
  counter.countText = count;

  // Volume slider: track, fill and a round handle.
  Text& volume = Label(panel.transform(), "volumeText", "音量 Volume <color=#3A8FD8>60%</color>", 22, kInk,
                       TextAnchor::MiddleLeft);
  Place(volume.gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-48, 34}, {0, 440});
  GameObject& track = Panel(panel.transform(), "Slider_Volume", {0.90f, 0.85f, 0.78f, 1}, 12, 0);
  Place(track, {0, 0}, {1, 0}, {0.5f, 0}, {-60, 24}, {0, 484});
  GameObject& fillArea = CreateUiObject("fillArea", &track.transform());
  fillArea.GetComponent<RectTransform>()->Stretch();
  GameObject& fill = Panel(fillArea.transform(), "fill", {0.40f, 0.64f, 0.90f, 1}, 12, 0);
  // The right anchor is the slider's value as a fraction, 60 / 100 = 0.6, and with no extra size
  // the fill ends exactly there. The handle's anchors use the same number.
  Place(fill, {0, 0}, {0.6f, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  fill.GetComponent<Image>()->raycastTarget = false;
  GameObject& handleArea = CreateUiObject("handleArea", &track.transform());
  handleArea.GetComponent<RectTransform>()->Stretch();
  GameObject& handle = Panel(handleArea.transform(), "handle", glm::vec4(1), 20, 3, {0.30f, 0.50f, 0.75f, 1});
  Place(handle, {0.6f, 0.5f}, {0.6f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {0, 0});
  auto& slider = track.AddComponent<Slider>();
  slider.fillRect = fill.GetComponent<RectTransform>();
  slider.handleRect = handle.GetComponent<RectTransform>();
  slider.minValue = 0;
  slider.maxValue = 100;
  slider.wholeNumbers = true;
  // The start value stands in four places that must agree: here, in the text of volumeText, and in
  // the anchors of the fill and the handle. No change event corrects the text at the start.
  slider.SetValueWithoutNotify(60);
  Ref<Text> volumeRef(volume);
  // The slider gives whole numbers, so the cast to int loses nothing.
  slider.onValueChanged.AddListener([volumeRef](float v) {
    if (Text* t = volumeRef.Get())
      t->text = "音量 Volume <color=#3A8FD8>" + std::to_string(static_cast<int>(v)) + "%</color>";
  });

  // A toggle with a check icon.
  GameObject& toggleBox = Panel(panel.transform(), "Toggle_Sound", glm::vec4(1), 10, 3);
  Place(toggleBox, {0, 0}, {0, 0}, {0, 0}, {40, 40}, {24, 530});
  GameObject& check = CreateUiObject("check", &toggleBox.transform());
  Place(check, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {34, 34}, {0, 0});
  auto& checkImage = check.AddComponent<Image>(IconSprite("check", 34), glm::vec4(0.43f, 0.74f, 0.45f, 1));
  // The check mark lies over the box and must let the tap through to it.
  checkImage.raycastTarget = false;
  auto& toggle = toggleBox.AddComponent<Toggle>();
  toggle.graphic = checkImage;
  toggle.SetIsOnWithoutNotify(true);
  Text& toggleLabel = Label(panel.transform(), "toggleText", "おと Sound", 22, kInk, TextAnchor::MiddleLeft);
  // Starts at 76, which is 12 past the right edge of the toggle box (24 + 40).
  Place(toggleLabel.gameObject(), {0, 0}, {1, 0}, {0, 0}, {-90, 40}, {76, 530});
}

void BuildCardList(Transform& canvas) {
  std::array<std::shared_ptr<Texture>, 3> previews;
  previews[0] = SandboxPreviewTexture();
  // The stages stand 12 units apart. Both models are on the layer that both cameras draw, so it is
  // this distance that keeps each model out of the other's picture.
  previews[1] = PreviewStage("Ball", {12, -40, 0}, Mesh::Sphere(0.3f),
                             Material::Create(glm::vec4(1), LoadTexture("Texture/sandbox/beach_ball")),
                             {0.85f, 0.93f, 0.99f, 1});
  previews[2] = PreviewStage("Mug", {24, -40, 0}, Mesh::Cylinder(0.22f, 0.4f),
                             Material::Create({0.42f, 0.66f, 0.72f, 1}), {0.92f, 0.98f, 0.88f, 1});
  // The room's own preview may not exist, in which case its cards show the ball. This has to come
  // after previews[1] is made.
  if (!previews[0]) previews[0] = previews[1];

  GameObject& frame = Panel(canvas, "Panel_Cards", kCream);
  Place(frame, {1, 0}, {1, 1}, {1, 0}, {350, -48}, {-24, 24});
  Text& heading = Label(frame.transform(), "cardsTitle", "たべもの <size=20>Foods</size>", 28, kInk,
                        TextAnchor::MiddleCenter);
  Place(heading.gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 12});

  GameObject& view = CreateUiObject("List_Cards", &frame.transform());
  // The well is 326 wide. It starts at 66, above the title that covers 12 to 62, and ends 14 below
  // the top of the frame (80 - 66).
  Place(view, {0, 0}, {1, 1}, {0.5f, 0}, {-24, -80}, {0, 66});
  // A darker cream well for the cards. Opaque, so the room behind it is never drawn.
  view.AddComponent<Image>(nullptr, glm::vec4(0.94f, 0.89f, 0.80f, 1));
  // Cuts off the cards that scroll past the edges of the well.
  view.AddComponent<RectMask>();
  GameObject& content = CreateUiObject("content", &view.transform());
  Place(content, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 0});
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.content = content.GetComponent<RectTransform>();
  scroll.horizontal = false;
  auto& list = view.AddComponent<EndlessList>();
  // Must equal the card's height set below. With the spacing, cards follow one another every 138
  // units.
  list.itemSize = 128;
  list.spacing = 10;
  list.padding = 8;

  // One card, copied six times by the list.
  GameObject& card = Panel(content.transform(), "FoodCard", glm::vec4(1), 18, 2);
  Place(card, {0, 0}, {1, 0}, {0.5f, 0}, {-16, 128}, {0, 0});
  card.AddComponent<Button>();
  GameObject& preview = CreateUiObject("preview", &card.transform());
  // A 108 square in a card 128 high leaves 10 all round, so the texts beside it start at 10 + 108
  // + 10 = 128.
  Place(preview, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {108, 108}, {10, 0});
  preview.AddComponent<RawImage>(previews[0]).raycastTarget = false;
  GameObject& emoji = CreateUiObject("emoji", &card.transform());
  Place(emoji, {1, 1}, {1, 1}, {1, 1}, {56, 56}, {-10, -10});
  emoji.AddComponent<Image>(EmojiSprite(kFoods[0].emoji, 56)).raycastTarget = false;
  Text& name = Label(card.transform(), "nameText", "", 26, kInk, TextAnchor::MiddleLeft);
  Place(name.gameObject(), {0, 0}, {1, 0}, {0, 0}, {-138, 50}, {128, 12});
  name.bestFit = true;
  name.minSize = 14;
  name.maxSize = 26;
  Text& index = Label(card.transform(), "indexText", "", 18, {0.55f, 0.45f, 0.35f, 1}, TextAnchor::LowerLeft);
  // Narrower than the name, because it shares its height with the emoji: on a card 310 wide it
  // ends at 240 and the emoji starts at 244.
  Place(index.gameObject(), {0, 0}, {1, 0}, {0, 0}, {-198, 36}, {128, 80});

  // Fills a card for an item number. The handler holds its own copy of the previews, which keeps
  // the textures alive after this function returns. Children are found by name, so renaming one
  // above without changing it here leaves it with the template's content.
  list.onItemShown = [previews](GameObject& c, int item) {
    const int n = static_cast<int>(kFoods.size());
    // The double remainder keeps the index in range for negative items too: -1 gives (-1 + 8) % 8
    // = 7, Pudding, and 9 gives 1, Apple. The previews wrap by 3 in the same way, while the number
    // shown is the unwrapped item plus one.
    const Food& food = kFoods[static_cast<size_t>(((item % n) + n) % n)];
    if (Transform* t = c.transform().Find("nameText"))
      t->gameObject().GetComponent<Text>()->text = std::string(food.japanese) + " <color=#8A6A4A><size=20>" + food.english + "</size></color>";
    if (Transform* t = c.transform().Find("indexText"))
      t->gameObject().GetComponent<Text>()->text = "No. <color=orange>" + std::to_string(item + 1) + "</color>";
    if (Transform* t = c.transform().Find("emoji")) t->gameObject().GetComponent<Image>()->sprite = EmojiSprite(food.emoji, 56);
    if (Transform* t = c.transform().Find("preview"))
      t->gameObject().GetComponent<RawImage>()->texture = previews[static_cast<size_t>(((item % 3) + 3) % 3)];
  };
  // Cards near the middle of the list stand out a little.
  list.onCardsMoved = [](const std::vector<EndlessList::Card>& cards) {
    for (const auto& c : cards)
      if (GameObject* o = c.object.Get()) {
        // Full size at offset 0, 0.97 at half way, and 0.94 from an offset of 1 outwards in either
        // direction, where min stops the shrinking.
        float s = 1 - 0.06f * std::min(1.0f, std::abs(c.normalizedOffset));
        o->transform().SetLocalScale(glm::vec3(s, s, 1));
      }
  };
  // Done last, so that the card handed over has all its children and both handlers are in place.
  list.SetTemplate(card, 6);
}

void BuildLanguagePanel(Transform& canvas) {
  GameObject& panel = Panel(canvas, "Panel_Languages", kCream);
  // Fills the gap between the two columns: 408 is the left column with its margins, 398 the right
  // one. The shift of 5 makes up for their difference. On a canvas 1920 wide the panel is 1114
  // wide and runs from 408 to 1522. A change to either column's width has to be repeated here.
  Place(panel, {0, 1}, {1, 1}, {0.5f, 1}, {-(24 + 360 + 24) - (24 + 350 + 24), 212}, {(408 - 398) / 2.0f, -24});
  // The code serves as badge text, as part of the object names and as the text's language.
  struct Line {
    const char* code;
    const char* text;
    glm::vec4 badge;
  };
  const Line lines[] = {
      {"JP", "こんにちは、<color=#E0565B>ニムレット</color>！<size=20>段ボールのお部屋でひなたぼっこ。</size>",
       {0.88f, 0.34f, 0.36f, 1}},
      {"EN", "Hello, <color=orange>Nimlet</color>! <size=20>A sunny nap in the cardboard room.</size>",
       {0.40f, 0.64f, 0.90f, 1}},
      {"TW", "你好，<color=#3A8FD8>小寵物</color>！<size=20>今天在紙箱房間裡曬太陽。</size>", {0.43f, 0.74f, 0.45f, 1}},
      {"CN", "你好，<color=#2E9E5B>小宠物</color>！<size=20>今天在纸箱房间里晒太阳。</size>", {0.98f, 0.62f, 0.33f, 1}},
  };
  // The count matches the table above. Rows go upwards from the bottom, so JP is lowest at 14 and
  // CN highest at 158, ending at 202 of the panel's 212. Another language needs a higher count and
  // 48 more panel height.
  for (int i = 0; i < 4; ++i) {
    float y = 14 + i * 48.0f;
    GameObject& badge = Panel(panel.transform(), std::string("badge") + lines[i].code, lines[i].badge, 14, 0);
    // Raised by 4 so that the 36 high badge is centred on its 44 high line of text.
    Place(badge, {0, 0}, {0, 0}, {0, 0}, {52, 36}, {14, y + 4});
    Label(badge.transform(), "code", lines[i].code, 18, glm::vec4(1), TextAnchor::MiddleCenter);
    Text& t = Label(panel.transform(), std::string("greeting") + lines[i].code, lines[i].text, 26, kInk,
                    TextAnchor::MiddleLeft);
    Place(t.gameObject(), {0, 0}, {1, 0}, {0, 0}, {-86, 44}, {76, y});
    t.language = lines[i].code;  // each line in its own face
    t.bestFit = true;
    t.minSize = 12;
    t.maxSize = 26;
  }
}

}  // namespace

// The room's preview texture is fetched while the card list is built, so it has to exist before
// this call to appear on the cards.
void BuildSandboxUi() {
  GameObject& canvas = CreateCanvas("Canvas");
  BuildButtonPanel(canvas.transform());
  BuildCardList(canvas.transform());
  BuildLanguagePanel(canvas.transform());
}
