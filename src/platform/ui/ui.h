// The interface toolkit: a canvas of rect-transform elements drawn above the 3D view,
// text through SDL_ttf with the Noto Sans CJK faces, sprites made from fonts and
// shapes, and an event system that routes the pointer to the element under it.
//
// Index (search for "[SECTION]"):
//   Coordinates, Setup, Language and fonts, Sprites, RectTransform, Canvas, Graphic,
//   Image, RawImage, Text, Outline, Events, Selectable, Button, Toggle, Slider,
//   ScrollRect, EndlessList, CanvasGroup, RectMask, GridLayoutGroup, InputField,
//   EventSystem, Script hooks
//
// [SECTION] Coordinates
// Canvas units: the canvas is 750 units high and as wide as the window's aspect makes
// it (1334 at 16:9); a window narrower than 16:9 gets a canvas 1334 wide and taller
// instead; see core/screen.h. x right, y DOWN, origin at the top left,
// the same space script points use. Every element is a GameObject with a RectTransform;
// its Transform's localPosition is the pivot's position in the parent's local space
// (canvas units, y down, origin at the parent's pivot), so position, scale and rotation
// tweens move elements like any object, and transform().position() of an element is its
// pivot in canvas units. Anchors and pivots are 0..1 with (0, 0) the TOP LEFT corner.
// When a parent's size changes (a window resize), children keep their anchoredPosition.
//
// Drawing order: canvases by sortingOrder, then depth first (a parent under its
// children, later siblings over earlier ones). The topmost element under the pointer
// that takes hits receives the events. Headless runs lay out, hit-test and route events
// exactly as windowed ones; only the drawing is skipped.
//
// Lifetime: components belong to their objects; handlers and callbacks run on the main
// thread during the frame loop (events in the Input stage, after Input::BeginFrame).
//
// Names: the toolkit lives in platform::ui, because platform::Image is the assets
// module's pixel buffer; code using both namespaces writes ui::Image.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace platform {

class Texture;

namespace ui {

// ---------------------------------------------------------------------------------
// [SECTION] Setup
// ---------------------------------------------------------------------------------

class UiSystem {
 public:
  // Adds the frame hooks: input (Input::Install), layout and events in the Input stage,
  // layout and drawing in the Render stage, and installs the script point resolver and
  // text reader. drawing false (headless) skips only the drawing. Call after
  // Renderer::RegisterComponents (or Init) and again after Engine::Shutdown; a second
  // call replaces the hooks.
  static void Install(bool drawing);
  static bool drawing();
  // Brings every canvas's rects up to date (the hooks do it each frame; tests and code
  // that just built elements may call it to read positions at once).
  static void UpdateLayout();
  // Submits the quads of every canvas to the UI batch (the Render hook does it).
  static void Draw();
  // Lays out and fills every canvas once without drawing anything, so the glyphs and
  // pictures the first frame shows are made already: start-up does it while the window
  // opens. Needs no GL.
  static void Prewarm();
};

// Registers the prefab factories of RectTransform, Canvas, Image, RawImage, Text,
// Outline, Button, CanvasGroup, RectMask and GridLayoutGroup (fields: see
// prefab_components.cpp). Install does it; prefab tools and tests may call it alone.
void RegisterUiComponents();

// A new object on the UI layer with a RectTransform, under parent (keeping the parent's
// local values: anchoredPosition 0, the default anchors and size).
GameObject& CreateUiObject(const std::string& name, Transform* parent = nullptr);

// ---------------------------------------------------------------------------------
// [SECTION] Language and fonts
// ---------------------------------------------------------------------------------

// The language whose face texts use: "JP" (Japanese), "EN" (English, in the Japanese
// face), "TW" (traditional Chinese), "CN" (simplified Chinese). Starts from
// Launch().language, or "JP". Changing it lays every text out again.
void SetTextLanguage(const std::string& code);
const std::string& TextLanguage();

struct FontPaths {
  std::string regular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  std::string bold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
  std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  std::string icons = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
};
// Replaces the font files (tests); closes every open face and cached glyph.
void SetFontPaths(const FontPaths& paths);
const FontPaths& GetFontPaths();
// True once the text face opened; false (with one error naming the Debian package
// fonts-noto-cjk) when the file is missing. Texts then lay out as empty.
bool TextFontAvailable();

// ---------------------------------------------------------------------------------
// [SECTION] Sprites
// ---------------------------------------------------------------------------------

// A picture for an Image: a texture region. Sizes are in texture pixels; the element
// draws it at pixels / pixelsPerUnit canvas units when set to its native size, and a
// sliced image keeps border / pixelsPerUnit units of each edge unstretched.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  glm::vec4 uv{0, 0, 1, 1};        // u0, v0, u1, v1 (v0 the top row)
  glm::vec2 size{0};               // pixels of the region
  glm::vec4 border{0};             // left, top, right, bottom, pixels
  float pixelsPerUnit = 1;
  glm::vec2 nativeSize() const { return size / pixelsPerUnit; }
  // Multiplies the image colour. A one-colour picture is stored as coverage (white at
  // its alpha, a quarter of the memory) and carries its colour here.
  glm::vec3 tint{1};
  // Makes the region's pixels again, straight RGBA8 rows of size.x x size.y as they
  // sample (white where stored as coverage), for what must read a picture on a page
  // that keeps no CPU copy (a radial fill's mask). Empty for sprites made by hand.
  std::function<std::vector<uint8_t>()> redraw;

  // Which parts sample only texels of alpha 255, what bilinear filtering reaches past
  // their edges included, so they can be drawn without blending. The factories below
  // measure it from the pixels when they make the sprite; a sprite built by hand, a
  // render target and anything unsure stay blended.
  struct Opacity {
    bool region = false;  // the whole region
    bool centre = false;  // the middle slice inside border
    // For each edge slice (left, top, right, bottom): texels from the outer edge after
    // which the slice is opaque across the stretch, up to the centre; -1 when none of
    // it is. Rounded panels are opaque but for a rim, so most of their edges can go
    // without blending too.
    glm::vec4 edgeInset{-1};
    // What it was measured for. A copy whose uv, size or border was changed, or a
    // texture whose pixels changed since (its version), is drawn blended again.
    // version 0: an atlas page, which only ever gains pictures beside this one.
    glm::vec4 uv{0};
    glm::vec2 size{0};
    glm::vec4 border{0};
    uint64_t version = 0;
  } opacity;
  // The measured answers when they still hold, else false.
  bool OpaqueRegion() const;
  bool OpaqueCentre() const;
  // opacity.edgeInset while OpaqueCentre() holds, else all -1.
  glm::vec4 OpaqueEdgeInsets() const;
};
using SpritePtr = std::shared_ptr<const Sprite>;

// A whole texture (a recipe from LoadTexture, a render texture) as a sprite.
SpritePtr SpriteFromTexture(std::shared_ptr<Texture> texture, glm::vec4 border = glm::vec4(0),
                            float pixelsPerUnit = 1);
// A colour emoji ("🍰", or one code point), rendered once from Noto Color Emoji and
// scaled to a square of pixelSize. Cached by emoji and size; null (logged once) when
// the emoji font is missing or has no such glyph.
SpritePtr EmojiSprite(std::string_view emoji, int pixelSize);
// A Material Icons glyph by name ("home", "settings", ...; see IconCodepoint) or by code
// point in hex ("e88a"), white (tint it with the image colour), pixelSize square.
SpritePtr IconSprite(std::string_view icon, int pixelSize);
// The code point of a Material Icons name, 0 when unknown.
char32_t IconCodepoint(std::string_view name);

// A rounded, optionally bordered panel, white by default so the image colour tints it.
// Generated at pixelsPerUnit and sliced: it stretches to any size and keeps its corners
// round. radius >= the half height gives a pill or a circle.
struct PanelStyle {
  float radius = 16;       // canvas units
  float borderWidth = 0;   // canvas units, inside the edge
  glm::vec4 fill{1};
  glm::vec4 borderColor{0, 0, 0, 1};
  // Texels a canvas unit; 0: as many as the screen has pixels a unit (at least one, in
  // half steps), so the edge is drawn a texel a pixel. More only costs atlas room: at
  // two, a panel takes four times the texels it shows.
  float pixelsPerUnit = 0;
};
SpritePtr PanelSprite(const PanelStyle& style = {});

// ---------------------------------------------------------------------------------
// [SECTION] RectTransform
// ---------------------------------------------------------------------------------

// A rectangle in local space: x, y is the top-left corner, relative to the pivot.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
  glm::vec2 size() const { return {width, height}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

enum class Axis { Horizontal, Vertical };

class Graphic;
class CanvasGroup;
class RectMask;
class GridLayoutGroup;
class Outline;
namespace detail {
// Changes whenever a component is added to or removed from the object.
uint64_t ComponentSignature(const GameObject& object);
}  // namespace detail

// Position and size of an element relative to its parent's rectangle. Fields may be set
// freely; the anchored position is kept when anchors or the parent change.
//   size = (anchorMax - anchorMin) * parentSize + sizeDelta
//   pivot point = anchor reference point + anchoredPosition, where the reference point
//   is the anchor rectangle's point at the pivot's fraction.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100, 100};

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 position);
  // The local rectangle (origin at the pivot) and its size, from the parent's size now.
  UiRect rect() const;
  glm::vec2 size() const { return rect().size(); }
  // Sets sizeDelta so the size along axis becomes value with the current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float value);
  void SetSize(glm::vec2 size);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  // Anchors (0,0)-(1,1), sizeDelta 0, anchoredPosition 0: fills the parent.
  void Stretch();

  // Canvas-unit corners TL, TR, BR, BL through the object's transform (scale and
  // rotation included); call UiSystem::UpdateLayout first after moving parents.
  std::array<glm::vec2, 4> GetWorldCorners() const;
  glm::vec2 WorldCenter() const;
  // A canvas point in this element's local space (origin at the pivot).
  glm::vec2 CanvasToLocal(glm::vec2 canvasPoint) const;
  bool ContainsCanvasPoint(glm::vec2 canvasPoint) const;

  // Moves localPosition to follow the parent's rectangle (the layout pass calls it).
  void SyncToParent();

  // For the toolkit: the interface components on this object and the parent's
  // RectTransform (null at a root or under a non-interface parent). Looked up again
  // only when the components change, since type lookups are the walk's main cost.
  struct Parts {
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    GridLayoutGroup* grid = nullptr;
    Outline* outline = nullptr;
  };
  const Parts& parts() const;
  RectTransform* parentRect() const;

 private:
  glm::vec2 ParentReferencePoint() const;
  mutable uint64_t partsSignature_ = 0;
  mutable Parts parts_;
  mutable const Transform* parentTransform_ = nullptr;
  mutable uint64_t parentSignature_ = 0;
  mutable RectTransform* parentRect_ = nullptr;
  glm::vec2 anchored_{0};
  glm::vec2 written_{0};  // the localPosition last written here; anything else was moved by others
};

// The rectangle of the parent of t, in t's parent's local space; the canvas's when t
// is a root. Used by layout code.
UiRect ParentRect(const Transform& t);

// ---------------------------------------------------------------------------------
// [SECTION] Canvas
// ---------------------------------------------------------------------------------

// A root object whose children are the interface. Its rect is the whole canvas
// (Screen::canvasSize()), at the origin; it follows window resizes.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<Canvas*>& all();  // enabled canvases, sorted for drawing
};

// A root canvas object ready for elements.
GameObject& CreateCanvas(const std::string& name, int sortingOrder = 0);

// ---------------------------------------------------------------------------------
// [SECTION] Graphic
// ---------------------------------------------------------------------------------

// One quad of an element, in the element's local space (canvas units), TL TR BR BL.
struct LocalQuad {
  std::shared_ptr<Texture> texture;
  glm::vec2 corners[4]{};
  glm::vec4 uv{0, 0, 1, 1};
  glm::vec4 color{1};
  bool pixelSnap = false;  // text glyphs: align to whole pixels when unrotated
  bool opaque = false;     // the texture region is fully opaque (see UiQuad::opaque)
};

// Base of the elements that draw. raycastTarget false lets hits pass through.
class Graphic : public Component {
 public:
  glm::vec4 color{1};
  bool raycastTarget = true;

  // Colour the owning Selectable applies on top of color (pressed, disabled).
  glm::vec4 tint() const { return tint_; }
  void SetTint(glm::vec4 tint) { tint_ = tint; }

  void Awake() override;
  // Appends this element's quads for the current layout.
  virtual void Populate(std::vector<LocalQuad>& out) = 0;
  RectTransform& rectTransform() const;

 private:
  glm::vec4 tint_{1};
  mutable RectTransform* rect_ = nullptr;
  mutable uint64_t rectSignature_ = 0;
};

// ---------------------------------------------------------------------------------
// [SECTION] Image
// ---------------------------------------------------------------------------------

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fill grows from the left (0) or right (1); vertical from the bottom (0) or
// top (1); radial from the bottom (0), right (1), top (2) or left (3).
class Image : public Graphic {
 public:
  SpritePtr sprite;  // null draws plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool fillCenter = true;  // sliced: draw the middle

  Image() = default;
  explicit Image(SpritePtr s, glm::vec4 c = glm::vec4(1)) : sprite(std::move(s)) { color = c; }
  Image(const Image& other);
  void SetNativeSize();
  void Populate(std::vector<LocalQuad>& out) override;

 private:
  // A radial fill of a sprite draws the sprite through a mask made on the CPU (a quad
  // carries one uv rectangle, so pie slices of a picture cannot be mapped exactly).
  // What does not depend on the amount is kept, so an animated amount only rewrites
  // the alpha channel. Main thread only, like the rest of the element.
  struct RadialMask {
    // Per texel, row-major: degrees from the fill's start in its direction (0..360)
    // and screen units per degree at the texel's radius (the soft edge's slope).
    // Made for size, shape, origin and direction; the few texels at the very
    // centre are filled whenever anything is.
    std::vector<float> angle;
    std::vector<float> scale;
    std::vector<int> centre;
    glm::ivec2 size{0};
    float shape = 0;       // width over height of a texel on screen
    glm::vec2 aspect{0};   // screen units per texel on each axis (for the centre)
    int origin = -1;
    bool clockwise = true;
    // The sprite's texels, each one's RGBA bytes in memory order (alpha rewritten per
    // amount), and their own alpha.
    std::vector<uint32_t> rgba;
    std::vector<uint8_t> alpha;
    // Weak, so a new sprite or texture at a freed one's address is never taken for it.
    std::weak_ptr<const Sprite> sprite;
    std::weak_ptr<Texture> source;
    glm::ivec4 region{0};   // texels x0, y0, x1, y1 in source
    uint64_t version = 0;   // source's pixel version copied
    int amount = -1;        // fillAmount in 1/1024 steps the texture shows
    std::shared_ptr<Texture> texture;
  };
  std::shared_ptr<Texture> MaskedRadial(const UiRect& r, float amount);
  RadialMask mask_;
};

// ---------------------------------------------------------------------------------
// [SECTION] RawImage
// ---------------------------------------------------------------------------------

// A texture shown whole or through uvRect (x, y, width, height in 0..1, y down); the
// way to show a camera's render texture.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  glm::vec4 uvRect{0, 0, 1, 1};
  RawImage() = default;
  explicit RawImage(std::shared_ptr<Texture> t) : texture(std::move(t)) {}
  void Populate(std::vector<LocalQuad>& out) override;
};

// ---------------------------------------------------------------------------------
// [SECTION] Text
// ---------------------------------------------------------------------------------

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A run of text with one look, from rich-text parsing.
struct TextRun {
  std::string text;
  std::optional<glm::vec4> color;  // from a <color> tag; none: the element's colour
  float size = 0;                  // canvas units
  bool bold = false;
  bool italic = false;
};
// Splits rich text into runs. Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>
// (aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, gray, lightblue,
// lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal, white, yellow),
// </color>, <size=N>, </size>, <b>, </b>, <i>, </i>; they nest. Anything else,
// including a malformed or unmatched tag, stays as literal text.
std::vector<TextRun> ParseRichText(std::string_view text, float baseSize, bool baseBold = false,
                                   bool baseItalic = false);
// The text without its tags (what a reader sees).
std::string StripRichText(std::string_view text);
// Named or #hex colour as a <color> tag reads it.
std::optional<glm::vec4> ParseColor(std::string_view value);

// One laid-out glyph, in the element's local space (canvas units).
struct TextGlyph {
  char32_t codepoint = 0;
  glm::vec2 position{0};  // pen position at the top of its line
  float advance = 0;
  int pixelSize = 0;      // size it is rasterised at
  int line = 0;
  glm::vec4 color{1};
  bool tagged = false;    // colour from a tag (keeps it; alpha follows the element)
  bool bold = false, italic = false;
  uint8_t face = 0;       // font face it is drawn from (fallback for missing glyphs)
};
struct TextLayout {
  std::vector<TextGlyph> glyphs;
  std::vector<float> lineWidths;  // canvas units
  float height = 0;               // of all lines shown, canvas units
  float fontSize = 0;             // after best fit
  float preferredWidth = 0;       // unwrapped width of the widest line
  bool truncated = false;         // lines were dropped (vertical truncate)
};

// Text in the face of the current language. Rasterised at the pixel size of the current
// canvas scale, so it stays crisp at any window size; glyphs are rendered once into an
// atlas. The layout is redone only when something it depends on changed.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 28;       // canvas units (an em)
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;     // multiplies the line height
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool bestFit = false;      // largest size in [minSize, maxSize] that fits the rect
  float minSize = 10;
  float maxSize = 40;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // Face of this text only ("JP", "EN", "TW", "CN"); empty follows TextLanguage(). For
  // text that is always in one language, such as each language's name in a picker.
  std::string language;

  Text() = default;
  explicit Text(std::string t, float size = 28, glm::vec4 c = glm::vec4(0, 0, 0, 1))
      : text(std::move(t)), fontSize(size) {
    color = c;
  }
  // The layout for the current rect and settings (computed on demand; works headless).
  const TextLayout& layout();
  // Width of the widest line unwrapped, and the height wrapped at the current width,
  // both at fontSize (no best fit, no truncation).
  float preferredWidth();
  float preferredHeight();
  void Populate(std::vector<LocalQuad>& out) override;

 private:
  struct LayoutKey {
    std::string text;
    float fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = false, bestFit = false;
    float minSize = 0, maxSize = 0;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    std::string language;
    glm::vec2 rectSize{0};
    float canvasScale = 0;
    uint64_t generation = 0;
    bool operator==(const LayoutKey&) const = default;
  };
  bool Matches(const LayoutKey& key, glm::vec2 rectSize) const;
  LayoutKey MakeKey(glm::vec2 rectSize) const;
  std::optional<LayoutKey> key_;
  TextLayout layout_;
  std::optional<LayoutKey> preferredKey_;
  float preferredWidth_ = 0;
  float preferredHeight_ = 0;
  void UpdatePreferred();
};

// ---------------------------------------------------------------------------------
// [SECTION] Outline
// ---------------------------------------------------------------------------------

// Draws the graphic on the same object again in effectColor, shifted by effectDistance
// in eight directions, under it.
class Outline : public Component {
 public:
  glm::vec4 effectColor{0, 0, 0, 0.5f};
  glm::vec2 effectDistance{1, 1};  // canvas units
  bool useGraphicAlpha = true;
};

// ---------------------------------------------------------------------------------
// [SECTION] Events
// ---------------------------------------------------------------------------------

// Listeners of an interface event; called in the order they were added.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) {
    auto copy = listeners_;  // a listener may add or remove listeners
    for (auto& l : copy) l.second(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

// The pointer as events see it. Positions in screen pixels (top left).
struct PointerEventData {
  glm::vec2 position{0};
  glm::vec2 delta{0};          // since the last event of this press
  glm::vec2 pressPosition{0};
  ObjectHandle pointerEnter;   // topmost element under the pointer
  ObjectHandle pointerPress;   // receives up and click
  ObjectHandle rawPointerPress;
  ObjectHandle pointerDrag;    // receives the drag events
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // a potential-drag handler may clear it to drag at once
  float scrollDelta = 0;       // wheel steps (scroll events)
  bool used = false;
  void Use() { used = true; }
  glm::vec2 canvasPosition() const;
  glm::vec2 canvasDelta() const;
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };

// ---------------------------------------------------------------------------------
// [SECTION] Selectable
// ---------------------------------------------------------------------------------

struct ColorBlock {
  glm::vec4 normalColor{1};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds, unscaled
};

// An element that reacts to the pointer: it tints targetGraphic (default: the Graphic
// on its object) normal, pressed or disabled.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  // interactable, and no CanvasGroup above says otherwise.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  Graphic* ResolvedTarget() const;
  bool pressed_ = false;
  glm::vec4 currentTint_{1};
  bool tintKnown_ = false;
};

// ---------------------------------------------------------------------------------
// [SECTION] Button
// ---------------------------------------------------------------------------------

// Fires onClick when pressed and released over it while interactable. A drag that a
// parent takes (a scroll view) cancels the click.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  // As a tap would, for code and scripts (only when interactable).
  void Press();
};

// ---------------------------------------------------------------------------------
// [SECTION] Toggle
// ---------------------------------------------------------------------------------

// A click flips isOn; graphic (the check mark) is shown while on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(PointerEventData& e) override;
  void LateUpdate() override;

 private:
  bool isOn_ = false;
};

// ---------------------------------------------------------------------------------
// [SECTION] Slider
// ---------------------------------------------------------------------------------

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue set by pressing or dragging along the slider.
// fillRect (anchored to stretch from the start to the value) and handleRect (anchored
// at the value) are children laid out each frame.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void LateUpdate() override;

 private:
  void SetFromPointer(const PointerEventData& e);
  void Set(float v, bool notify);
  void UpdateVisuals();
  float value_ = 0;
};

// ---------------------------------------------------------------------------------
// [SECTION] ScrollRect
// ---------------------------------------------------------------------------------

enum class MovementType { Unrestricted, Elastic, Clamped };

// Moves content inside viewport (default: its own rect) by drag, wheel and inertia.
// content should be a child of viewport; its position is its anchoredPosition.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;        // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity left after one second
  float scrollSensitivity = 30;   // canvas units per wheel step
  UiEvent<glm::vec2> onValueChanged;  // normalizedPosition

  glm::vec2 velocity() const { return velocity_; }
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = glm::vec2(0); }
  bool dragging() const { return dragging_; }
  // 0..1 per axis: 0 shows the start (left / top) of the content, 1 its end.
  glm::vec2 normalizedPosition();
  void SetNormalizedPosition(glm::vec2 p);
  // The content's anchoredPosition; moving it is how code scrolls.
  glm::vec2 contentPosition() const;
  void SetContentPosition(glm::vec2 p);

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;

 private:
  RectTransform* View() const;
  // How far content must move to sit within the viewport, in content-parent units.
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  glm::vec2 velocity_{0};
  bool dragging_ = false;
  glm::vec2 pointerStartLocal_{0};
  glm::vec2 contentStart_{0};
  glm::vec2 prevPosition_{0};
  bool havePrev_ = false;
};

// ---------------------------------------------------------------------------------
// [SECTION] EndlessList
// ---------------------------------------------------------------------------------

// A list of any length shown with a fixed number of cards that are moved and reused as
// the ScrollRect on the same object scrolls. Add it after the ScrollRect and give it
// the cards (children of the content), or a template to copy cardCount times.
// Item i sits at i * (itemSize + spacing) along the axis from the content's start.
// itemCount < 0 makes the list endless in both directions (the content moves freely);
// otherwise the content is sized to fit the items and the ScrollRect's bounds apply.
class EndlessList : public Component {
 public:
  struct Card {
    ObjectHandle object;
    int itemIndex = 0;
    // Centre of the card relative to the viewport centre along the axis, canvas units,
    // and the same divided by half the viewport length (-1 at the start edge, 1 at the end).
    float offset = 0;
    float normalizedOffset = 0;
  };

  Axis axis = Axis::Vertical;
  float itemSize = 100;  // canvas units along the axis
  float spacing = 10;
  float padding = 0;     // before the first item
  int itemCount = -1;

  // Called when a card starts showing another item (and once per card at start).
  std::function<void(GameObject& card, int itemIndex)> onItemShown;
  // Called every frame the cards moved, with every card.
  std::function<void(const std::vector<Card>& cards)> onCardsMoved;

  // Copies card cardCount times under the content, named after it with the card number
  // ("FoodCard0", "FoodCard1", ...); the original is deactivated.
  void SetTemplate(GameObject& cardTemplate, int cardCount);
  void AddCard(GameObject& card);
  const std::vector<Card>& cards() const { return cards_; }
  // Scrolls so item index is at the start of the viewport.
  void ScrollToItem(int index);
  // Recomputes which card shows which item now (LateUpdate does it each frame).
  void Refresh();
  void LateUpdate() override;

 private:
  std::vector<Card> cards_;
  bool started_ = false;
  glm::vec2 lastContent_{1e30f};
};

// ---------------------------------------------------------------------------------
// [SECTION] CanvasGroup
// ---------------------------------------------------------------------------------

// Fades and disables a subtree: alpha multiplies every graphic below, interactable false
// disables every Selectable below, blocksRaycasts false lets hits pass through them.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// ---------------------------------------------------------------------------------
// [SECTION] RectMask
// ---------------------------------------------------------------------------------

// Clips the drawing and the hits of everything below to this element's rectangle (its
// axis-aligned bounds on the canvas).
class RectMask : public Component {};

// ---------------------------------------------------------------------------------
// [SECTION] GridLayoutGroup
// ---------------------------------------------------------------------------------

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Places the active children in a grid of equal cells (sets their anchors, pivot, size
// and position each layout pass).
class GridLayoutGroup : public Component {
 public:
  glm::vec4 padding{0};  // left, top, right, bottom
  glm::vec2 cellSize{100, 100};
  glm::vec2 spacing{0};
  GridCorner startCorner = GridCorner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
  // Lays the children out now (the layout pass calls it).
  void Arrange();
  // Columns and rows the children need with the current settings and size.
  glm::ivec2 GridSize();
};

// ---------------------------------------------------------------------------------
// [SECTION] InputField
// ---------------------------------------------------------------------------------

enum class ContentType { Standard, IntegerNumber, Alphanumeric };

// Editable single-line text. A click focuses it (and asks the platform for text input,
// IME included); typed text, backspace and the composition in progress show in
// textComponent; return or a press elsewhere ends the edit, escape restores the text
// it had when focused.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  int characterLimit = 0;  // code points; 0: none
  ContentType contentType = ContentType::Standard;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  void OnPointerClick(PointerEventData& e) override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool Accepts(char32_t c, bool atStart) const;
  std::string text_;
  std::string original_;
  bool focused_ = false;
};

// ---------------------------------------------------------------------------------
// [SECTION] EventSystem
// ---------------------------------------------------------------------------------

class EventSystem {
 public:
  // True when the pointer (or the given screen point) is over an element that takes
  // hits. Uses this frame's layout (rebuilt on demand).
  static bool IsPointerOverUI();
  static bool IsPointerOverUI(glm::vec2 screenPixels);
  // The topmost element that takes hits at a screen point, or null.
  static GameObject* RaycastTop(glm::vec2 screenPixels);
  static std::vector<GameObject*> RaycastAll(glm::vec2 screenPixels);
  // True when the pointer is over object or one of its descendants.
  static bool IsPointerOver(const GameObject& object);
  // True while the pointer is held after a press that began over the interface (and on
  // the frame it is released): the room's camera drag and taps check it, so dragging
  // a list never also turns the camera.
  static bool pressStartedOverUI();

  // Movement (pixels at 96 dpi, times the DPI factor) before a press becomes a drag.
  static float dragThreshold();
  static void SetDragThreshold(float referencePixels);

  // The element an input field or code marked as selected (null when none).
  static GameObject* selectedObject();
  static void SetSelectedObject(GameObject* object);
  static const PointerEventData& pointer();

  // The first object from start upwards with an enabled component implementing H.
  template <class H>
  static GameObject* GetEventHandler(GameObject* start);
  // Calls fn on every enabled component of target implementing H; false when none.
  template <class H>
  static bool Execute(GameObject& target, PointerEventData& data, void (H::*fn)(PointerEventData&));
  // Execute on the first object from start upwards that handles H; that object, or null.
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject& start, PointerEventData& data, void (H::*fn)(PointerEventData&));
  // Passes an event a handler received on to the handlers of its ancestors (starting at
  // the parent), as a card inside a list hands its drag to the list.
  template <class H>
  static GameObject* PassToAncestors(Component& self, PointerEventData& data, void (H::*fn)(PointerEventData&));

  // Routes this frame's pointer (the Input hook calls it after the layout pass).
  static void Process();
  static void Reset();
};

// ---------------------------------------------------------------------------------
// [SECTION] Script hooks
// ---------------------------------------------------------------------------------
}  // namespace ui

// The canvas point (top left, y down) a script's `@NAME` means: the centre of the
// visible part of the first drawn interface element of that name (its final rectangle
// after layout and scrolling, cut by the masks above it), else the centre of the first
// active interface element of that name, else the point where Camera::main() sees the
// first active object of that name. Empty when there is none, when the element is
// masked out of sight, or when it is behind the camera.
std::optional<glm::vec2> FindObjectCanvasPoint(const std::string& name);
// The text an element shows (tags removed): its Text, an InputField's text, or the
// first Text below it. Empty when it has none.
std::optional<std::string> FindTextOf(GameObject& object);

// ---- implementation of the templates ----

template <class H>
GameObject* ui::EventSystem::GetEventHandler(GameObject* start) {
  for (GameObject* o = start; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
    for (const auto& c : o->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return o;
  }
  return nullptr;
}

template <class H>
bool ui::EventSystem::Execute(GameObject& target, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target.components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
  for (auto& ref : handlers)
    if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) (dynamic_cast<H*>(c)->*fn)(data);
  return !handlers.empty();
}

template <class H>
GameObject* ui::EventSystem::ExecuteHierarchy(GameObject& start, PointerEventData& data,
                                              void (H::*fn)(PointerEventData&)) {
  GameObject* handler = GetEventHandler<H>(&start);
  if (handler) Execute<H>(*handler, data, fn);
  return handler;
}

template <class H>
GameObject* ui::EventSystem::PassToAncestors(Component& self, PointerEventData& data,
                                             void (H::*fn)(PointerEventData&)) {
  Transform* parent = self.transform().parent();
  if (!parent) return nullptr;
  return ExecuteHierarchy<H>(parent->gameObject(), data, fn);
}

}  // namespace platform
