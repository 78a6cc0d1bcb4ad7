// The event system: one pointer routed to the topmost element under it.
// A press goes to the nearest pointer-down handler at or above the hit element, which
// then receives the release and, when released over it, the click. The nearest drag
// handler receives the drag once the pointer moved past the threshold; a drag taken by
// another element (a scroll view holding buttons) sends the press target its release
// and cancels the click, so scrolling a list never presses its buttons.
#include "platform/core/screen.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/ui/detail/ui_frame.h"
#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

struct State {
  PointerEventData data;
  bool pressActive = false;
  ObjectHandle selected;
  ObjectHandle hovered;
  bool pressOverUI = false;
  float threshold = 10;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

glm::vec2 PointerEventData::canvasPosition() const { return Screen::ScreenToCanvas(position); }
glm::vec2 PointerEventData::canvasDelta() const { return Screen::ScreenToCanvas(delta); }

bool EventSystem::IsPointerOverUI() { return IsPointerOverUI(Input::pointerPosition()); }

bool EventSystem::IsPointerOverUI(glm::vec2 screenPixels) { return RaycastTop(screenPixels) != nullptr; }

GameObject* EventSystem::RaycastTop(glm::vec2 screenPixels) {
  return detail::Frame().Raycast(Screen::ScreenToCanvas(screenPixels));
}

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 screenPixels) {
  std::vector<GameObject*> hits;
  detail::Frame().Raycast(Screen::ScreenToCanvas(screenPixels), &hits);
  return hits;
}

bool EventSystem::pressStartedOverUI() { return S().pressOverUI; }

bool EventSystem::IsPointerOver(const GameObject& object) {
  GameObject* hit = S().hovered.Get();
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &object) return true;
  return false;
}

float EventSystem::dragThreshold() { return S().threshold; }
void EventSystem::SetDragThreshold(float referencePixels) { S().threshold = referencePixels < 0 ? 0 : referencePixels; }

GameObject* EventSystem::selectedObject() { return S().selected.Get(); }
void EventSystem::SetSelectedObject(GameObject* object) { S().selected = object ? ObjectHandle(object) : ObjectHandle(); }
const PointerEventData& EventSystem::pointer() { return S().data; }

void EventSystem::Reset() {
  float threshold = S().threshold;
  S() = State{};
  S().threshold = threshold;
}

void EventSystem::Process() {
  State& s = S();
  PointerEventData& e = s.data;
  glm::vec2 pos = Input::pointerPosition();
  GameObject* hit = RaycastTop(pos);
  s.hovered = hit ? ObjectHandle(hit) : ObjectHandle();
  e.pointerEnter = s.hovered;

  if (float wheel = Input::wheelDelta(); wheel != 0 && hit) {
    PointerEventData scroll = e;
    scroll.position = pos;
    scroll.scrollDelta = wheel;
    ExecuteHierarchy<IScrollHandler>(*hit, scroll, &IScrollHandler::OnScroll);
  }

  if (!s.pressActive && !Input::pointerUp()) s.pressOverUI = false;
  if (Input::pointerDown()) {
    s.pressOverUI = hit != nullptr;
    e = PointerEventData{};
    e.position = e.pressPosition = pos;
    e.pointerEnter = s.hovered;
    e.eligibleForClick = true;
    GameObject* press = nullptr;
    if (hit) {
      press = ExecuteHierarchy<IPointerDownHandler>(*hit, e, &IPointerDownHandler::OnPointerDown);
      if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    }
    e.pointerPress = press ? ObjectHandle(press) : ObjectHandle();
    e.rawPointerPress = s.hovered;
    // Pressing anything else (or nothing) ends the selection, as a text field expects.
    s.selected = e.pointerPress;
    GameObject* drag = hit ? GetEventHandler<IDragHandler>(hit) : nullptr;
    e.pointerDrag = drag ? ObjectHandle(drag) : ObjectHandle();
    if (drag) Execute<IInitializePotentialDragHandler>(*drag, e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    s.pressActive = true;
    return;
  }
  if (!s.pressActive) return;

  e.delta = pos - e.position;
  e.position = pos;
  e.pointerEnter = s.hovered;
  if (GameObject* drag = e.pointerDrag.Get()) {
    float threshold = e.useDragThreshold ? s.threshold * Gestures::dpiFactor() : 0;
    if (!e.dragging && glm::length(pos - e.pressPosition) >= threshold && (e.delta != glm::vec2(0) || !e.useDragThreshold)) {
      Execute<IBeginDragHandler>(*drag, e, &IBeginDragHandler::OnBeginDrag);
      e.dragging = true;
      GameObject* press = e.pointerPress.Get();
      if (press && press != drag) {
        Execute<IPointerUpHandler>(*press, e, &IPointerUpHandler::OnPointerUp);
        e.eligibleForClick = false;
        e.pointerPress = ObjectHandle();
        e.rawPointerPress = ObjectHandle();
      }
    }
    if (e.dragging && e.delta != glm::vec2(0)) {
      if (GameObject* d = e.pointerDrag.Get()) Execute<IDragHandler>(*d, e, &IDragHandler::OnDrag);
    }
  }

  if (Input::pointerUp()) {
    if (GameObject* press = e.pointerPress.Get()) {
      Execute<IPointerUpHandler>(*press, e, &IPointerUpHandler::OnPointerUp);
      GameObject* clickHandler = hit ? GetEventHandler<IPointerClickHandler>(hit) : nullptr;
      if (e.eligibleForClick && clickHandler == press)
        Execute<IPointerClickHandler>(*press, e, &IPointerClickHandler::OnPointerClick);
    }
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
      Execute<IEndDragHandler>(*drag, e, &IEndDragHandler::OnEndDrag);
    e.pointerPress = e.rawPointerPress = e.pointerDrag = ObjectHandle();
    e.dragging = false;
    e.eligibleForClick = false;
    s.pressActive = false;
  } else if (!Input::pointerHeld()) {
    // The press vanished without a release (input reset): end quietly.
    s.pressActive = false;
    e.pointerPress = e.rawPointerPress = e.pointerDrag = ObjectHandle();
    e.dragging = false;
  }
}

}  // namespace platform::ui
