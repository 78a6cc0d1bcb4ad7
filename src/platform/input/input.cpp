// Input: a queue of injected events applied once per frame, and the state read back.
// A finger or key may change state only once per frame; the first event that would
// change it a second time stops the queue there, and the rest waits for the next frame.
// That keeps "down" and "up" visible for a frame each, and the order of events intact.
#include "platform/input/input.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/input/gestures.h"

namespace platform {
namespace {

// Buffers injected pointer, key, wheel and text events and turns them into per-frame state that
// the getters read. Injecting only appends to a queue; nothing changes until BeginFrame clears the
// previous frame's edges, applies events in order and rebuilds the touch list. An event that would
// change the same finger, key or right button twice stays at the front of the queue for the next
// frame. Install registers the hook that runs BeginFrame and then the gesture update.
enum class EventType { Down, Move, Up, Secondary, Key, Wheel, Text, Composition };

// One record for all event types: down serves Secondary and Key, amount the wheel, and text holds
// a key name or UTF-8 text.
struct Event {
  EventType type = EventType::Move;
  int finger = 0;
  glm::vec2 position{0};
  bool down = false;
  float amount = 0;
  std::string text;
};

struct Finger {
  bool held = false;
  bool wentDown = false;  // this frame
  bool wentUp = false;    // this frame
  glm::vec2 position{0};
  // Position at the start of the frame, or at the press; the touch delta is measured from it.
  glm::vec2 frameStart{0};
  uint64_t order = 0;  // when it went down, for touch order
};

// held lasts from press to release; down and up are edges that BeginFrame clears.
struct KeyState {
  bool held = false;
  bool down = false;
  bool up = false;
};

struct State {
  std::deque<Event> queue;
  // Finger 0 also serves as the pointer and stays here once seen; the others leave the frame after
  // they lift.
  std::map<int, Finger> fingers;
  uint64_t nextOrder = 1;
  glm::vec2 pointerPosition{0};
  std::vector<Touch> touches;
  bool secondaryHeld = false;
  glm::vec2 secondaryPosition{0};
  std::unordered_map<std::string, KeyState> keys;
  float wheel = 0;
  std::string typed;
  std::string composition;
  bool textInputActive = false;
  glm::vec4 textInputRect{0};
  // 0 until Install has added the hook.
  int hookId = 0;
};

State& S() {
  static State state;
  return state;
}

// Looks up without creating an entry, so asking about an unknown finger leaves no trace in the
// map.
const Finger* FindFinger(int id) {
  auto it = S().fingers.find(id);
  return it == S().fingers.end() ? nullptr : &it->second;
}

void Push(Event e) { S().queue.push_back(std::move(e)); }

Event Make(EventType type, int finger = 0, glm::vec2 position = glm::vec2(0)) {
  Event e;
  e.type = type;
  e.finger = finger;
  e.position = position;
  return e;
}

// Lists held fingers and those lifted this frame; hovering ones are left out. From frameStart
// (10,10) to position (14,10) a held finger reads as Moved with delta (4,0).
void RebuildTouches() {
  State& s = S();
  std::vector<std::pair<uint64_t, Touch>> list;
  for (auto& [id, f] : s.fingers) {
    if (!f.held && !f.wentUp) continue;
    Touch t;
    t.fingerId = id;
    t.position = f.position;
    t.deltaPosition = f.wentDown ? glm::vec2(0) : f.position - f.frameStart;
    if (f.wentUp)
      t.phase = TouchPhase::Ended;
    else if (f.wentDown)
      t.phase = TouchPhase::Began;
    else if (t.deltaPosition != glm::vec2(0))
      t.phase = TouchPhase::Moved;
    else
      t.phase = TouchPhase::Stationary;
    list.push_back({f.order, t});
  }
  // The map iterates by finger id, but touch order is press order: finger 5 pressed before finger
  // 2 comes first.
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  s.touches.clear();
  for (auto& [order, t] : list) s.touches.push_back(t);
}

}  // namespace

bool Input::pointerDown() {
  const Finger* f = FindFinger(0);
  return f && f->wentDown;
}
bool Input::pointerHeld() {
  const Finger* f = FindFinger(0);
  return f && f->held;
}
bool Input::pointerUp() {
  const Finger* f = FindFinger(0);
  return f && f->wentUp;
}
glm::vec2 Input::pointerPosition() { return S().pointerPosition; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// An index out of range gives a default Touch, so callers need no check of their own.
Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) return Touch{};
  return S().touches[index];
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::secondaryHeld() { return S().secondaryHeld; }
glm::vec2 Input::secondaryPosition() { return S().secondaryPosition; }

// Names are matched exactly, so "f1" and "F1" are different keys. An unknown name reads as not
// pressed.
bool Input::GetKeyDown(const std::string& name) {
  auto it = S().keys.find(name);
  return it != S().keys.end() && it->second.down;
}
bool Input::GetKey(const std::string& name) {
  auto it = S().keys.find(name);
  return it != S().keys.end() && it->second.held;
}
bool Input::GetKeyUp(const std::string& name) {
  auto it = S().keys.find(name);
  return it != S().keys.end() && it->second.up;
}

float Input::wheelDelta() { return S().wheel; }
const std::string& Input::textTyped() { return S().typed; }
const std::string& Input::composition() { return S().composition; }

void Input::SetTextInputActive(bool active, glm::vec4 rect) {
  S().textInputActive = active;
  // The rectangle is dropped when text input goes off, so no stale one can be read.
  S().textInputRect = active ? rect : glm::vec4(0);
}
bool Input::textInputActive() { return S().textInputActive; }
glm::vec4 Input::textInputRect() { return S().textInputRect; }

void Input::InjectPointerDown(int finger, glm::vec2 position) { Push(Make(EventType::Down, finger, position)); }
void Input::InjectPointerMove(int finger, glm::vec2 position) { Push(Make(EventType::Move, finger, position)); }
void Input::InjectPointerUp(int finger, glm::vec2 position) { Push(Make(EventType::Up, finger, position)); }
void Input::InjectSecondary(bool held, glm::vec2 position) {
  Event e = Make(EventType::Secondary);
  e.down = held;
  e.position = position;
  Push(e);
}
void Input::InjectKey(const std::string& name, bool down) {
  Event e = Make(EventType::Key);
  e.text = name;
  e.down = down;
  Push(e);
}
void Input::InjectWheel(float delta) {
  Event e = Make(EventType::Wheel);
  e.amount = delta;
  Push(e);
}
void Input::InjectText(const std::string& utf8) {
  Event e = Make(EventType::Text);
  e.text = utf8;
  Push(e);
}
void Input::InjectComposition(const std::string& utf8) {
  Event e = Make(EventType::Composition);
  e.text = utf8;
  Push(e);
}

// Works in three steps: clear last frame's edges, apply queued events until one has to wait, then
// publish the pointer position and touches.
void Input::BeginFrame() {
  State& s = S();
  // Forget last frame's edges; fingers lifted last frame leave the list now.
  for (auto it = s.fingers.begin(); it != s.fingers.end();) {
    Finger& f = it->second;
    // Finger 0 is kept after lifting so that the pointer still has a position to hover from.
    if (f.wentUp && !f.held && it->first != 0) {
      it = s.fingers.erase(it);
      continue;
    }
    f.wentDown = f.wentUp = false;
    f.frameStart = f.position;
    ++it;
  }
  for (auto& [name, k] : s.keys) k.down = k.up = false;
  s.wheel = 0;
  s.typed.clear();

  std::unordered_set<int> fingersChanged;
  std::unordered_set<std::string> keysChanged;
  bool secondaryChanged = false;
  while (!s.queue.empty()) {
    // A reference into the queue, valid until pop_front at the end of the loop.
    Event& e = s.queue.front();
    switch (e.type) {
      case EventType::Down:
      case EventType::Up: {
        bool down = e.type == EventType::Down;
        Finger& f = s.fingers[e.finger];
        if (f.held == down) {  // no change of state: a repeated press or release moves only
          f.position = e.position;
          break;
        }
        // Down, Up, Down injected together takes three frames, one change in each, so a quick tap
        // is never lost.
        if (fingersChanged.count(e.finger)) goto deferred;
        fingersChanged.insert(e.finger);
        if (down) {
          f.held = true;
          f.wentDown = true;
          f.order = s.nextOrder++;
          // Measuring starts at the press, not at the place where the finger last hovered.
          f.frameStart = e.position;
        } else {
          f.held = false;
          f.wentUp = true;
        }
        f.position = e.position;
        break;
      }
      case EventType::Move: {
        Finger& f = s.fingers[e.finger];
        if (!f.held && !f.wentUp) f.frameStart = e.position;  // hovering is not movement
        f.position = e.position;
        break;
      }
      case EventType::Secondary:
        if (e.down != s.secondaryHeld) {
          // Leaves before the position is stored, so a deferred click does not move the right
          // button's position early.
          if (secondaryChanged) goto deferred;
          secondaryChanged = true;
          s.secondaryHeld = e.down;
        }
        s.secondaryPosition = e.position;
        break;
      case EventType::Key: {
        KeyState& k = s.keys[e.text];
        // Also drops the release of a key that is not held, so no up edge appears without a press.
        if (k.held == e.down) break;  // key repeat
        if (keysChanged.count(e.text)) goto deferred;
        keysChanged.insert(e.text);
        k.held = e.down;
        (e.down ? k.down : k.up) = true;
        break;
      }
      case EventType::Wheel:
        // Steps add up within a frame: three events of 1 read as 3. Steps queued behind a deferred
        // event count in the next frame.
        s.wheel += e.amount;
        break;
      case EventType::Text:
        s.typed += e.text;
        break;
      case EventType::Composition:
        // Each event replaces the whole composition, and it stays until the next one; typed text
        // is collected and cleared per frame.
        s.composition = e.text;
        break;
    }
    s.queue.pop_front();
  }
// Jumping here skips pop_front, so the event that has to wait is the first one applied next frame.
deferred:
  if (const Finger* f0 = FindFinger(0)) s.pointerPosition = f0->position;
  RebuildTouches();
}

// Clears everything, including events still queued, but keeps the hook id. Without it Install
// could not remove the old hook, and BeginFrame would run twice per frame.
void Input::Reset() {
  int hook = S().hookId;
  S() = State{};
  S().hookId = hook;
}

void Input::Install() {
  State& s = S();
  if (s.hookId) Engine::RemoveHook(s.hookId);
  // One callback does both steps, which fixes their order: gestures read the touches that
  // BeginFrame has just rebuilt.
  s.hookId = Engine::AddHook(FrameStage::Input, "input", [](float) {
    Input::BeginFrame();
    Gestures::Update();
  });
}

}  // namespace platform
