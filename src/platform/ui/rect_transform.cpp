// RectTransform: anchors, pivot and size over the object's Transform, and canvases.
#include <algorithm>

#include "platform/core/layers.h"
#include "platform/core/screen.h"
#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

// Computes where interface rects lie, from anchors, pivot and size relative to the parent, and
// keeps the list of enabled canvases. Sizes are resolved by walking up the parents to the screen's
// canvas size, while positions are stored in the ordinary Transform. SetAnchoredPosition() and
// SyncToParent() record the local position they wrote, so that a later difference reveals a move
// made from outside. Component lookups are cached against a signature of the object's component
// list.
std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

}  // namespace

namespace detail {

// Mixes the component serials in order with their count, so parts() and parentRect() can notice a
// changed component list by comparing one number.
uint64_t ComponentSignature(const GameObject& object) {
  uint64_t h = 1469598103934665603ull;
  for (const auto& c : object.components()) h = (h ^ c->serial()) * 1099511628211ull;
  return h ^ object.components().size();
}

}  // namespace detail

// A root object is laid out against the whole canvas; a parent without a RectTransform offers only
// a default rect.
UiRect ParentRect(const Transform& t) {
  if (Transform* parent = t.parent()) {
    if (auto* rt = parent->gameObject().GetComponent<RectTransform>()) return rt->rect();
    return UiRect{};
  }
  glm::vec2 size = Screen::canvasSize();
  return UiRect{0, 0, size.x, size.y};
}

namespace {

UiRect ParentRectOf(const RectTransform& rt) {
  if (!rt.transform().parent()) {
    glm::vec2 size = Screen::canvasSize();
    return UiRect{0, 0, size.x, size.y};
  }
  RectTransform* parent = rt.parentRect();
  return parent ? parent->rect() : UiRect{};
}

}  // namespace

// Keeps the first component of each kind. The raw pointers are reused only while the signature
// matches, so they are looked up again after a component is added or removed.
const RectTransform::Parts& RectTransform::parts() const {
  uint64_t signature = detail::ComponentSignature(gameObject());
  if (signature == partsSignature_) return parts_;
  partsSignature_ = signature;
  parts_ = Parts{};
  for (const auto& c : gameObject().components()) {
    Component* p = c.get();
    if (auto* g = dynamic_cast<Graphic*>(p)) {
      if (!parts_.graphic) parts_.graphic = g;
    } else if (auto* cg = dynamic_cast<CanvasGroup*>(p)) {
      if (!parts_.group) parts_.group = cg;
    } else if (auto* m = dynamic_cast<RectMask*>(p)) {
      if (!parts_.mask) parts_.mask = m;
    } else if (auto* gl = dynamic_cast<GridLayoutGroup*>(p)) {
      if (!parts_.grid) parts_.grid = gl;
    } else if (auto* ol = dynamic_cast<Outline*>(p)) {
      if (!parts_.outline) parts_.outline = ol;
    }
  }
  return parts_;
}

RectTransform* RectTransform::parentRect() const {
  Transform* parent = transform().parent();
  if (!parent) return nullptr;
  uint64_t signature = detail::ComponentSignature(parent->gameObject());
  // The pointer comparison catches reparenting; the signature catches a RectTransform added to or
  // removed from the same parent.
  if (parent != parentTransform_ || signature != parentSignature_) {
    parentTransform_ = parent;
    parentSignature_ = signature;
    parentRect_ = parent->gameObject().GetComponent<RectTransform>();
  }
  return parentRect_;
}

// The result is in local space with the pivot at the origin. With a parent 1080 wide, anchors 0 to
// 1, sizeDelta -40 and pivot 0.5, the width is 1040 and x is -520.
UiRect RectTransform::rect() const {
  UiRect p = ParentRectOf(*this);
  glm::vec2 size = (anchorMax - anchorMin) * p.size() + sizeDelta;
  return UiRect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The point in the parent's space that anchored positions count from: the pivot's place within the
// anchor box. It does not depend on sizeDelta.
glm::vec2 RectTransform::ParentReferencePoint() const {
  UiRect p = ParentRectOf(*this);
  glm::vec2 anchorMinPoint = p.min() + anchorMin * p.size();
  glm::vec2 anchorSize = (anchorMax - anchorMin) * p.size();
  return anchorMinPoint + pivot * anchorSize;
}

glm::vec2 RectTransform::anchoredPosition() const {
  glm::vec2 local(transform().localPosition());
  if (local != written_) return local - ParentReferencePoint();  // moved by a tween or by code
  // If the parent has resized but SyncToParent() has not run yet, recomputing would give a wrong
  // offset, so the stored one is returned.
  return anchored_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  anchored_ = position;
  glm::vec2 local = ParentReferencePoint() + position;
  const glm::vec3& current = transform().localPosition();
  if (glm::vec2(current) != local) transform().SetLocalPosition(glm::vec3(local, current.z));
  written_ = local;
}

void RectTransform::SyncToParent() {
  glm::vec2 local(transform().localPosition());
  glm::vec2 ref = ParentReferencePoint();
  // An outside move is adopted as the new offset before the target is computed; otherwise the next
  // line would undo it.
  if (local != written_) anchored_ = local - ref;
  // With an offset of -50 from a right edge that goes from 1000 to 1200, the object moves from 950
  // to 1150.
  glm::vec2 target = ref + anchored_;
  if (target != local) transform().SetLocalPosition(glm::vec3(target, transform().localPosition().z));
  written_ = target;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
  int i = axis == Axis::Horizontal ? 0 : 1;
  UiRect p = ParentRectOf(*this);
  // Solves rect() for sizeDelta: a width of 300 under a parent 1080 wide with anchors 0 to 1 needs
  // -780.
  sizeDelta[i] = value - (anchorMax[i] - anchorMin[i]) * p.size()[i];
}

void RectTransform::SetSize(glm::vec2 size) {
  SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
  SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  // Must be read before the anchors change, since the reference point moves with them. The offset
  // is kept, so the object itself may move.
  glm::vec2 keep = anchoredPosition();
  anchorMin = min;
  anchorMax = max;
  SetAnchoredPosition(keep);
}

void RectTransform::Stretch() {
  anchorMin = glm::vec2(0);
  anchorMax = glm::vec2(1);
  sizeDelta = glm::vec2(0);
  SetAnchoredPosition(glm::vec2(0));
}

// Order is upper left, upper right, lower right, lower left, with y down; InputField relies on
// indices 0 and 2 being opposite.
std::array<glm::vec2, 4> RectTransform::GetWorldCorners() const {
  UiRect r = rect();
  const Transform& t = transform();
  return {glm::vec2(t.TransformPoint(glm::vec3(r.x, r.y, 0))),
          glm::vec2(t.TransformPoint(glm::vec3(r.x + r.width, r.y, 0))),
          glm::vec2(t.TransformPoint(glm::vec3(r.x + r.width, r.y + r.height, 0))),
          glm::vec2(t.TransformPoint(glm::vec3(r.x, r.y + r.height, 0)))};
}

glm::vec2 RectTransform::WorldCenter() const {
  return glm::vec2(transform().TransformPoint(glm::vec3(rect().center(), 0)));
}

glm::vec2 RectTransform::CanvasToLocal(glm::vec2 canvasPoint) const {
  return glm::vec2(transform().InverseTransformPoint(glm::vec3(canvasPoint, 0)));
}

bool RectTransform::ContainsCanvasPoint(glm::vec2 canvasPoint) const {
  // Testing in local space lets the hit area follow the object's rotation and scale.
  return rect().Contains(CanvasToLocal(canvasPoint));
}

// ---- Canvas ----

void Canvas::Awake() {
  GameObject& o = gameObject();
  o.SetLayer(kLayerUI);
  auto* rt = o.GetComponent<RectTransform>();
  if (!rt) rt = &o.AddComponent<RectTransform>();
  rt->anchorMin = glm::vec2(0);
  rt->anchorMax = glm::vec2(1);
  // A zero pivot puts the local origin at the canvas's top left corner.
  rt->pivot = glm::vec2(0);
  rt->sizeDelta = glm::vec2(0);
  rt->SetAnchoredPosition(glm::vec2(0));
}

void Canvas::OnEnable() { Canvases().push_back(this); }

void Canvas::OnDisable() { std::erase(Canvases(), this); }

const std::vector<Canvas*>& Canvas::all() {
  auto& list = Canvases();
  // Sorted on each call, so a changed sortingOrder takes effect at the next one, and ties keep
  // their relative order. The result is the live list: enabling or disabling a canvas while
  // looping over it invalidates the loop.
  std::stable_sort(list.begin(), list.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return list;
}

GameObject& CreateCanvas(const std::string& name, int sortingOrder) {
  GameObject& o = GameObject::Create(name);
  o.SetLayer(kLayerUI);
  o.AddComponent<RectTransform>();
  o.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return o;
}

GameObject& CreateUiObject(const std::string& name, Transform* parent) {
  GameObject& o = GameObject::Create(name);
  o.SetLayer(kLayerUI);
  // Parenting comes first because the position set below is measured from the parent.
  if (parent) o.transform().SetParent(parent, false);
  o.AddComponent<RectTransform>().SetAnchoredPosition(glm::vec2(0));
  return o;
}

}  // namespace platform::ui
