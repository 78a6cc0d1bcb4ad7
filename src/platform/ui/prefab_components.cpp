// Prefab factories for the interface components, so menus can be written as layout
// data. Controls that point at other elements (Slider, ScrollRect, Toggle's check
// mark, InputField) are wired in code; the elements they point at can come from data.
//
//   { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
//     "sizeDelta": [-40, 80], "anchoredPosition": [0, 20] }     (canvas units, y down)
//   { "type": "Canvas", "sortingOrder": 0 }
//   { "type": "Image", "color": "#fff", "raycastTarget": true,
//     "sprite": "Texture/x" | { "emoji": "🍰", "size": 64 } | { "icon": "home", "size": 48 }
//             | { "panel": { "radius": 16, "borderWidth": 2, "fill": "#fff", "borderColor": "#000" } },
//     "border": [l, t, r, b] (texture sprites), "imageType": "simple"|"sliced"|"filled",
//     "fillMethod": "horizontal"|"vertical"|"radial", "fillAmount": 1, "fillOrigin": 0,
//     "fillClockwise": true, "preserveAspect": false, "nativeSize": false }
//   { "type": "RawImage", "texture": "Texture/x", "uvRect": [0, 0, 1, 1], "color": "#fff" }
//   { "type": "Text", "text": "...", "fontSize": 28, "color": "#000", "alignment": "middleCenter",
//     "fontStyle": "normal"|"bold"|"italic"|"boldAndItalic", "richText": true, "bestFit": false,
//     "minSize": 10, "maxSize": 40, "lineSpacing": 1, "horizontalOverflow": "wrap"|"overflow",
//     "verticalOverflow": "truncate"|"overflow", "language": "", "raycastTarget": true }
//   { "type": "Outline", "effectColor": "#00000080", "effectDistance": [1, 1], "useGraphicAlpha": true }
//   { "type": "Button", "interactable": true, "normalColor": ..., "pressedColor": ..., "disabledColor": ... }
//   { "type": "CanvasGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true, "ignoreParentGroups": false }
//   { "type": "RectMask" }
//   { "type": "GridLayoutGroup", "cellSize": [100, 100], "spacing": [0, 0], "padding": [l, t, r, b],
//     "startCorner": "upperLeft", "startAxis": "horizontal", "childAlignment": "upperLeft",
//     "constraint": "flexible"|"fixedColumnCount"|"fixedRowCount", "constraintCount": 2 }
#include <map>

#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

using json = nlohmann::json;

// Turns JSON component entries into live interface components by registering one factory per type
// name. The custom factories read fields into a scratch value or locals first and touch the
// GameObject only once everything has parsed, so a bad entry leaves no half-configured component
// behind. The Read helpers return true for a missing key and leave the default alone; on a bad
// value they fill an error string, which Bad() logs before the factory returns false. Canvas,
// Outline and CanvasGroup need no special steps, so they are described by member pointers through
// FieldFactory.
template <class E>
bool ReadEnum(const json& fields, const char* key, const std::map<std::string, E>& names, E& out, std::string* error) {
  auto it = fields.find(key);
  // An absent key counts as success and leaves out as the caller set it, which is how defaults
  // survive.
  if (it == fields.end()) return true;
  // A value of the wrong JSON type falls through to the same message as an unknown name.
  if (it->is_string()) {
    if (auto n = names.find(it->get<std::string>()); n != names.end()) {
      out = n->second;
      return true;
    }
  }
  std::string choices;
  // The map is sorted, so the choices are listed alphabetically: a bad "imageType" reports
  // "filled, simple, sliced" whatever order the caller wrote them in.
  for (const auto& [name, value] : names) choices += (choices.empty() ? "" : ", ") + name;
  *error = std::string("\"") + key + "\" must be one of " + choices;
  return false;
}

// Follows the same contract as ReadEnum(): a missing key succeeds without touching out.
bool ReadVec4(const json& fields, const char* key, glm::vec4& out, std::string* error) {
  auto it = fields.find(key);
  if (it == fields.end()) return true;
  if (!it->is_array() || it->size() != 4) {
    *error = std::string("\"") + key + "\" must be four numbers";
    return false;
  }
  // Collects into a local so that a bad third element, for example, cannot leave out with two new
  // numbers and two old ones.
  glm::vec4 v;
  for (int i = 0; i < 4; ++i) {
    if (!(*it)[i].is_number()) {
      *error = std::string("\"") + key + "\" must be four numbers";
      return false;
    }
    v[i] = (*it)[i].get<float>();
  }
  out = v;
  return true;
}

// Shared by Text's "alignment" and GridLayoutGroup's "childAlignment", so both accept the same
// nine names. The names are case-sensitive.
const std::map<std::string, TextAnchor> kAnchors = {
    {"upperLeft", TextAnchor::UpperLeft},     {"upperCenter", TextAnchor::UpperCenter},
    {"upperRight", TextAnchor::UpperRight},   {"middleLeft", TextAnchor::MiddleLeft},
    {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
    {"lowerLeft", TextAnchor::LowerLeft},     {"lowerCenter", TextAnchor::LowerCenter},
    {"lowerRight", TextAnchor::LowerRight},
};

// Every factory reports through one place, so a bad field names the component.
bool Bad(const char* type, const std::string& error) {
  // The false result lets a factory log and fail in one return statement.
  LogError(std::string("prefab component ") + type + ": " + error);
  return false;
}

// Reads the fields that Image, RawImage and Text share. The && stops at the first failure, so the
// error describes the first bad field and is not overwritten by a later one.
bool ReadGraphic(const json& f, Graphic& g, std::string* e) {
  return ReadColor(f, "color", g.color, e) && ReadBool(f, "raycastTarget", g.raycastTarget, e);
}

// A null result has two meanings: with error still empty the entry simply has no "sprite",
// otherwise reading failed. The caller must therefore test the error string, not the pointer.
SpritePtr ReadSprite(const json& f, std::string* error) {
  auto it = f.find("sprite");
  if (it == f.end()) return nullptr;
  if (it->is_string()) {
    std::shared_ptr<Texture> texture = LoadTexture(it->get<std::string>());
    if (!texture) {
      *error = "no texture " + it->get<std::string>();
      return nullptr;
    }
    // "border" sits beside "sprite" in the component entry, not inside it, and is read only for a
    // texture path. For emoji, icon and panel sprites it is ignored.
    glm::vec4 border(0);
    if (!ReadVec4(f, "border", border, error)) return nullptr;
    return SpriteFromTexture(texture, border);
  }
  if (!it->is_object()) {
    *error = "\"sprite\" must be a texture path or an object with emoji, icon or panel";
    return nullptr;
  }
  const json& s = *it;
  // Used when an emoji or icon gives no size; a panel takes no size from here, though a malformed
  // "size" still fails the entry.
  int size = 64;
  if (!ReadInt(s, "size", size, error)) return nullptr;
  std::string name;
  // The kinds are tried in the order emoji, icon, panel, and the first key present decides. An
  // object with both "emoji" and "icon" gives the emoji, and a bad "emoji" value fails rather than
  // trying the icon.
  if (s.contains("emoji")) {
    if (!ReadString(s, "emoji", name, error)) return nullptr;
    return EmojiSprite(name, size);
  }
  if (s.contains("icon")) {
    if (!ReadString(s, "icon", name, error)) return nullptr;
    return IconSprite(name, size);
  }
  // A "panel" that is not an object is not accepted here and ends in the error below.
  if (auto p = s.find("panel"); p != s.end() && p->is_object()) {
    PanelStyle style;
    // Fields left out keep PanelStyle's own defaults; "pixelsPerUnit" is accepted here too.
    if (!ReadFloat(*p, "radius", style.radius, error) || !ReadFloat(*p, "borderWidth", style.borderWidth, error) ||
        !ReadColor(*p, "fill", style.fill, error) || !ReadColor(*p, "borderColor", style.borderColor, error) ||
        !ReadFloat(*p, "pixelsPerUnit", style.pixelsPerUnit, error))
      return nullptr;
    return PanelSprite(style);
  }
  *error = "\"sprite\" object needs \"emoji\", \"icon\" or \"panel\"";
  return nullptr;
}

}  // namespace

// Call this before building any prefab that names these types. Each factory receives the object to
// extend and the JSON fields of its entry, and returns whether the component was set up.
void RegisterUiComponents() {
  ComponentRegistry::Register("RectTransform", [](GameObject& o, const json& f) {
    std::string e;
    // The object may already have a RectTransform, for instance from CreateUiObject() or
    // Canvas::Awake(). That one is updated in place instead of adding a second.
    auto* existing = o.GetComponent<RectTransform>();
    // Starting from a copy means anchors, pivot and size missing from the data keep their present
    // values.
    RectTransform scratch = existing ? *existing : RectTransform();
    // Position is the exception: without "anchoredPosition" it becomes zero, even on a
    // RectTransform that was placed before.
    glm::vec2 position(0);
    if (!ReadVec2(f, "anchorMin", scratch.anchorMin, &e) || !ReadVec2(f, "anchorMax", scratch.anchorMax, &e) ||
        !ReadVec2(f, "pivot", scratch.pivot, &e) || !ReadVec2(f, "sizeDelta", scratch.sizeDelta, &e) ||
        !ReadVec2(f, "anchoredPosition", position, &e))
      return Bad("RectTransform", e);
    RectTransform& rt = existing ? *existing : o.AddComponent<RectTransform>();
    // Only the four layout fields are copied back, so the existing component's caches and position
    // bookkeeping are left alone.
    rt.anchorMin = scratch.anchorMin;
    rt.anchorMax = scratch.anchorMax;
    rt.pivot = scratch.pivot;
    rt.sizeDelta = scratch.sizeDelta;
    // Must come last, because the position is measured from a point worked out from the anchors
    // and pivot just assigned.
    rt.SetAnchoredPosition(position);
    return true;
  });
  // Canvas::Awake() stretches the object's RectTransform and zeroes its position, so rect values
  // set before it runs are overwritten.
  ComponentRegistry::Register("Canvas", FieldFactory<Canvas>().Int("sortingOrder", &Canvas::sortingOrder));
  ComponentRegistry::Register("Image", [](GameObject& o, const json& f) {
    std::string e;
    Image scratch;
    // Not a field of Image but a request for one call after the component exists, hence a separate
    // local.
    bool nativeSize = false;
    if (!ReadGraphic(f, scratch, &e) ||
        !ReadEnum<ImageType>(f, "imageType", {{"simple", ImageType::Simple}, {"sliced", ImageType::Sliced}, {"filled", ImageType::Filled}},
                             scratch.type, &e) ||
        !ReadEnum<FillMethod>(f, "fillMethod",
                              {{"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}, {"radial", FillMethod::Radial360}},
                              scratch.fillMethod, &e) ||
        !ReadFloat(f, "fillAmount", scratch.fillAmount, &e) || !ReadInt(f, "fillOrigin", scratch.fillOrigin, &e) ||
        !ReadBool(f, "fillClockwise", scratch.fillClockwise, &e) ||
        !ReadBool(f, "preserveAspect", scratch.preserveAspect, &e) || !ReadBool(f, "fillCenter", scratch.fillCenter, &e) ||
        !ReadBool(f, "nativeSize", nativeSize, &e))
      return Bad("Image", e);
    // Read after the plain fields, so a bad enum or number is reported before any texture is
    // loaded or sprite made.
    scratch.sprite = ReadSprite(f, &e);
    // An Image without a sprite is valid, so failure is recognised by the message rather than by a
    // null sprite.
    if (!e.empty()) return Bad("Image", e);
    Image& image = o.AddComponent<Image>(scratch);
    // Called on the component attached to the object, since scratch belongs to no object.
    if (nativeSize) image.SetNativeSize();
    return true;
  });
  ComponentRegistry::Register("RawImage", [](GameObject& o, const json& f) {
    std::string e, path;
    RawImage scratch;
    if (!ReadGraphic(f, scratch, &e) || !ReadString(f, "texture", path, &e) || !ReadVec4(f, "uvRect", scratch.uvRect, &e))
      return Bad("RawImage", e);
    // The assignment inside the condition is deliberate: it stores the texture and tests it at
    // once. An empty or missing path is allowed and leaves the texture unset, while a path that
    // does not load fails the entry before anything is added.
    if (!path.empty() && !(scratch.texture = LoadTexture(path))) return Bad("RawImage", "no texture " + path);
    o.AddComponent<RawImage>(scratch);
    return true;
  });
  ComponentRegistry::Register("Text", [](GameObject& o, const json& f) {
    std::string e;
    Text scratch;
    // Numbers are checked for type and not for range here, so values such as a "minSize" above
    // "maxSize" pass through to Text unchanged.
    if (!ReadGraphic(f, scratch, &e) || !ReadString(f, "text", scratch.text, &e) ||
        !ReadFloat(f, "fontSize", scratch.fontSize, &e) || !ReadEnum(f, "alignment", kAnchors, scratch.alignment, &e) ||
        !ReadEnum<FontStyle>(f, "fontStyle",
                             {{"normal", FontStyle::Normal}, {"bold", FontStyle::Bold}, {"italic", FontStyle::Italic},
                              {"boldAndItalic", FontStyle::BoldAndItalic}},
                             scratch.fontStyle, &e) ||
        !ReadBool(f, "richText", scratch.richText, &e) || !ReadBool(f, "bestFit", scratch.bestFit, &e) ||
        !ReadFloat(f, "minSize", scratch.minSize, &e) || !ReadFloat(f, "maxSize", scratch.maxSize, &e) ||
        !ReadFloat(f, "lineSpacing", scratch.lineSpacing, &e) ||
        !ReadEnum<HorizontalWrapMode>(f, "horizontalOverflow",
                                      {{"wrap", HorizontalWrapMode::Wrap}, {"overflow", HorizontalWrapMode::Overflow}},
                                      scratch.horizontalOverflow, &e) ||
        !ReadEnum<VerticalWrapMode>(f, "verticalOverflow",
                                    {{"truncate", VerticalWrapMode::Truncate}, {"overflow", VerticalWrapMode::Overflow}},
                                    scratch.verticalOverflow, &e) ||
        !ReadString(f, "language", scratch.language, &e))
      return Bad("Text", e);
    o.AddComponent<Text>(scratch);
    return true;
  });
  // The member pointers tie each JSON key to the field it fills, so adding a plain field takes one
  // more call in the chain.
  ComponentRegistry::Register("Outline", FieldFactory<Outline>()
                                             .Color("effectColor", &Outline::effectColor)
                                             .Vec2("effectDistance", &Outline::effectDistance)
                                             .Bool("useGraphicAlpha", &Outline::useGraphicAlpha));
  ComponentRegistry::Register("Button", [](GameObject& o, const json& f) {
    std::string e;
    bool interactable = true;
    // Colours missing from the data keep ColorBlock's defaults, so an entry can override just one
    // state.
    ColorBlock colors;
    if (!ReadBool(f, "interactable", interactable, &e) || !ReadColor(f, "normalColor", colors.normalColor, &e) ||
        !ReadColor(f, "pressedColor", colors.pressedColor, &e) || !ReadColor(f, "disabledColor", colors.disabledColor, &e) ||
        !ReadFloat(f, "fadeDuration", colors.fadeDuration, &e))
      return Bad("Button", e);
    // Button is added with its defaults and then given the parsed values; by this point nothing
    // can fail any more.
    Button& b = o.AddComponent<Button>();
    b.interactable = interactable;
    b.colors = colors;
    return true;
  });
  ComponentRegistry::Register("CanvasGroup", FieldFactory<CanvasGroup>()
                                                 .Float("alpha", &CanvasGroup::alpha)
                                                 .Bool("interactable", &CanvasGroup::interactable)
                                                 .Bool("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                                                 .Bool("ignoreParentGroups", &CanvasGroup::ignoreParentGroups));
  // Takes no settings, so the JSON is not looked at and the factory cannot reject an entry.
  ComponentRegistry::Register("RectMask", [](GameObject& o, const json&) {
    o.AddComponent<RectMask>();
    return true;
  });
  ComponentRegistry::Register("GridLayoutGroup", [](GameObject& o, const json& f) {
    std::string e;
    GridLayoutGroup scratch;
    // "padding" is left, top, right, bottom, matching GridLayoutGroup::Arrange(), where x and y
    // offset the start and z and w only reduce the space available.
    if (!ReadVec2(f, "cellSize", scratch.cellSize, &e) || !ReadVec2(f, "spacing", scratch.spacing, &e) ||
        !ReadVec4(f, "padding", scratch.padding, &e) ||
        !ReadEnum<GridCorner>(f, "startCorner",
                              {{"upperLeft", GridCorner::UpperLeft}, {"upperRight", GridCorner::UpperRight},
                               {"lowerLeft", GridCorner::LowerLeft}, {"lowerRight", GridCorner::LowerRight}},
                              scratch.startCorner, &e) ||
        !ReadEnum<Axis>(f, "startAxis", {{"horizontal", Axis::Horizontal}, {"vertical", Axis::Vertical}},
                        scratch.startAxis, &e) ||
        !ReadEnum(f, "childAlignment", kAnchors, scratch.childAlignment, &e) ||
        !ReadEnum<GridConstraint>(f, "constraint",
                                  {{"flexible", GridConstraint::Flexible},
                                   {"fixedColumnCount", GridConstraint::FixedColumnCount},
                                   {"fixedRowCount", GridConstraint::FixedRowCount}},
                                  scratch.constraint, &e) ||
        !ReadInt(f, "constraintCount", scratch.constraintCount, &e))
      return Bad("GridLayoutGroup", e);
    // "constraintCount" is stored as given; GridSize() raises values below 1 to 1 and ignores it
    // when the constraint is flexible.
    o.AddComponent<GridLayoutGroup>(scratch);
    return true;
  });
}

}  // namespace platform::ui
