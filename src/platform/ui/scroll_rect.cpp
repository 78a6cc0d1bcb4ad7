// ScrollRect (drag, wheel, inertia, elastic or clamped bounds) and the EndlessList of
// recycled cards. Bounds are compared in the viewport's local space, y down.
#include <algorithm>
#include <cmath>

#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

// How far past the edge a drag of overStretch pulls the content, for a view of viewSize.
float RubberDelta(float overStretch, float viewSize) {
  // The pull grows more slowly the further the drag goes and stays short of viewSize. With a view
  // of 100, a drag of 100 past the edge gives (1 - 1 / 1.55) * 100, about 35.5.
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// Moves current towards target like a damped spring, where decay approximates exp(-x). The caller
// must keep velocity between frames, since it is both read and updated here.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // A step that reaches or passes the target from the side it started on lands exactly on it and
  // stops, so a long frame cannot make the content swing back and forth.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

struct Bounds2 {
  glm::vec2 min{0}, max{0};
  glm::vec2 size() const { return max - min; }
};

// The axis-aligned box around the target's four corners, in the local space of the other
// rectangle. Going through canvas points lets the two sit at different places in the hierarchy.
Bounds2 BoundsIn(const RectTransform& target, const RectTransform& space) {
  Bounds2 b;
  auto corners = target.GetWorldCorners();
  b.min = b.max = space.CanvasToLocal(corners[0]);
  for (const glm::vec2& c : corners) {
    glm::vec2 p = space.CanvasToLocal(c);
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

// C++ % keeps the sign of the dividend, so -1 % 5 is -1. This gives 4, a valid card slot for the
// negative items of an endless list.
int PositiveMod(int i, int n) { return ((i % n) + n) % n; }

}  // namespace

// ---- ScrollRect ----

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::contentPosition() const {
  RectTransform* c = content.Get();
  return c ? c->anchoredPosition() : glm::vec2(0);
}

// An axis that may not scroll keeps its present coordinate, and the setter is skipped when nothing
// changes.
void ScrollRect::SetContentPosition(glm::vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  glm::vec2 current = c->anchoredPosition();
  if (!horizontal) p.x = current.x;
  if (!vertical) p.y = current.y;
  if (p != current) c->SetAnchoredPosition(p);
}

// The correction that brings the content back to the view's edges once it has moved by delta. With
// a view of 0..100 and content at -50..150, a delta of 70 puts the start at 20, so the offset is
// -20.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0);
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (movementType == MovementType::Unrestricted || !c || !v) return offset;
  UiRect vr = v->rect();
  Bounds2 view{vr.min(), vr.max()};
  Bounds2 cb = BoundsIn(*c, *v);
  // Content smaller than the view counts as view-sized, placed by its pivot.
  glm::vec2 excess = view.size() - cb.size();
  for (int i = 0; i < 2; ++i)
    if (excess[i] > 0) {
      // Content of 40 at 0..40 with pivot 0 in a view of 100 has an excess of 60, so centre is 20
      // + 30 = 50 and the box becomes 0..100. It therefore rests at the start edge; with pivot 1
      // it would rest at the end.
      float centre = (cb.min[i] + cb.max[i]) / 2 - excess[i] * (c->pivot[i] - 0.5f);
      cb.min[i] = centre - view.size()[i] / 2;
      cb.max[i] = centre + view.size()[i] / 2;
    }
  glm::vec2 lo = cb.min + delta, hi = cb.max + delta;
  for (int i = 0; i < 2; ++i) {
    if (i == 0 && !horizontal) continue;
    if (i == 1 && !vertical) continue;
    // After the widening above the content is at least as large as the view, so a gap can open at
    // one end at a time and one branch is enough.
    if (lo[i] > view.min[i])
      offset[i] = view.min[i] - lo[i];
    else if (hi[i] < view.max[i])
      offset[i] = view.max[i] - hi[i];
  }
  return offset;
}

// Zero at the left or top and one at the far end, as y runs down. Content of 300 in a view of 100
// with its start at -50 gives 50 / 200 = 0.25. The result is not clamped, so overscroll goes below
// 0 or above 1.
glm::vec2 ScrollRect::normalizedPosition() {
  glm::vec2 n(0);
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return n;
  UiRect vr = v->rect();
  Bounds2 cb = BoundsIn(*c, *v);
  for (int i = 0; i < 2; ++i) {
    float hidden = cb.size()[i] - vr.size()[i];
    n[i] = hidden > 0 ? (vr.min()[i] - cb.min[i]) / hidden : 0;
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 target) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return;
  UiRect vr = v->rect();
  Bounds2 cb = BoundsIn(*c, *v);
  glm::vec2 p = c->anchoredPosition();
  for (int i = 0; i < 2; ++i) {
    float hidden = cb.size()[i] - vr.size()[i];
    if (hidden <= 0) continue;
    float wantMin = vr.min()[i] - std::clamp(target[i], 0.0f, 1.0f) * hidden;
    // Shifts by the difference between the wanted and the measured start, so the content's anchors
    // and pivot need not be known.
    p[i] += wantMin - cb.min[i];
  }
  SetContentPosition(p);
  // Otherwise LateUpdate would carry on an old glide from the new place.
  velocity_ = glm::vec2(0);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = glm::vec2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* v = View();
  if (!v || !content.Get()) return;
  // From where the finger went down, so the content keeps to it past the drag threshold.
  pointerStartLocal_ = v->CanvasToLocal(Screen::ScreenToCanvas(e.pressPosition));
  contentStart_ = content.Get()->anchoredPosition();
  dragging_ = true;
}

// The position is worked out afresh from the start of the drag, not added up event by event, so
// the limits applied on one event do not build up in the next.
void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* v = View();
  RectTransform* c = content.Get();
  if (!dragging_ || !v || !c) return;
  glm::vec2 pointerDelta = v->CanvasToLocal(e.canvasPosition()) - pointerStartLocal_;
  glm::vec2 position = contentStart_ + pointerDelta;
  glm::vec2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  glm::vec2 offset = CalculateOffset(position - current);
  // This puts the content at the edge; the elastic case below then lets part of the overshoot back
  // in. An offset of -100 in a view of 100 leaves the content about 35.5 past the edge.
  position += offset;
  if (movementType == MovementType::Elastic) {
    UiRect vr = v->rect();
    for (int i = 0; i < 2; ++i)
      if (offset[i] != 0) position[i] -= RubberDelta(offset[i], vr.size()[i]);
  }
  SetContentPosition(position);
}

// The velocity is kept, and LateUpdate goes on with it as the glide or the spring back.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* c = content.Get();
  if (!c) return;
  // Wheel away from the user shows what lies before: the content moves down (or right).
  glm::vec2 delta(0);
  if (vertical)
    delta.y = e.scrollDelta * scrollSensitivity;
  else if (horizontal)
    delta.x = e.scrollDelta * scrollSensitivity;
  glm::vec2 position = c->anchoredPosition() + delta;
  // Elastic content may overshoot here, and LateUpdate springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
  SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  // Unscaled time keeps the list gliding when game time is slowed or paused.
  float dt = Time::unscaledDeltaTime();
  glm::vec2 before = c->anchoredPosition();
  if (dt > 0) {
    glm::vec2 offset = CalculateOffset(glm::vec2(0));
    if (!dragging_ && (offset != glm::vec2(0) || velocity_ != glm::vec2(0))) {
      glm::vec2 position = before;
      for (int i = 0; i < 2; ++i) {
        // Each axis is handled by itself: one out of bounds springs back while the other may still
        // glide.
        if (movementType == MovementType::Elastic && offset[i] != 0) {
          float speed = velocity_[i];
          position[i] = SmoothDamp(position[i], position[i] + offset[i], speed, elasticity, dt);
          if (std::abs(speed) < 1) speed = 0;
          velocity_[i] = speed;
        } else if (inertia) {
          // decelerationRate is the share of speed left after one second, and the power makes it
          // independent of frame rate. At 0.1, a speed of 1000 falls to about 316 after half a
          // second.
          velocity_[i] *= std::pow(decelerationRate, dt);
          if (std::abs(velocity_[i]) < 1) velocity_[i] = 0;
          position[i] += velocity_[i] * dt;
        } else {
          velocity_[i] = 0;
        }
      }
      if (movementType == MovementType::Clamped) position += CalculateOffset(position - before);
      SetContentPosition(position);
    }
    if (dragging_ && inertia && havePrev_) {
      glm::vec2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
      // Blends the measured speed in over several frames, about a sixth of the difference at 60
      // frames a second, so one uneven last move does not decide the glide after release.
      velocity_ += (fresh - velocity_) * std::min(1.0f, dt * 10);
    }
  }
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
  glm::vec2 after = c->anchoredPosition();
  // Comparing with the previous frame catches moves from any source, such as EndlessList setting
  // the content directly, and reports them once. The first frame has nothing to compare with.
  if (havePrev_ && after != prevPosition_) onValueChanged.Invoke(normalizedPosition());
  prevPosition_ = after;
  havePrev_ = true;
}

// ---- EndlessList ----

void EndlessList::SetTemplate(GameObject& cardTemplate, int cardCount) {
  // Without a ScrollRect and its content nothing is made and the template stays as it was. Cards
  // are added to those already in the list.
  auto* scroll = gameObject().GetComponent<ScrollRect>();
  RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  if (!content) return;
  for (int i = 0; i < cardCount; ++i) {
    GameObject& card = GameObject::Instantiate(cardTemplate, &content->transform());
    card.SetName(cardTemplate.name() + std::to_string(i));  // "FoodCard3", as scripts name it
    card.SetActive(true);
    AddCard(card);
  }
  cardTemplate.SetActive(false);
}

void EndlessList::AddCard(GameObject& card) {
  Card c;
  c.object = card.handle();
  c.itemIndex = INT32_MIN;  // shows nothing yet
  cards_.push_back(c);
  // Makes the next Refresh report the cards even if the content has not moved.
  started_ = false;
}

void EndlessList::ScrollToItem(int index) {
  auto* scroll = gameObject().GetComponent<ScrollRect>();
  RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  if (!content) return;
  RectTransform* view = scroll->viewport.Get() ? scroll->viewport.Get() : gameObject().GetComponent<RectTransform>();
  int a = axis == Axis::Horizontal ? 0 : 1;
  float contentStart = BoundsIn(*content, *view).min[a];
  float scrolled = view->rect().min()[a] - contentStart;
  // The item's start edge measured from the content's start. With padding 10, size 90 and spacing
  // 10, item 3 is at 310; if 110 is already scrolled, the content moves back by 200.
  float wanted = padding + index * (itemSize + spacing);
  glm::vec2 p = content->anchoredPosition();
  p[a] -= wanted - scrolled;
  content->SetAnchoredPosition(p);
  scroll->StopMovement();
  // Places and fills the cards at once instead of waiting for LateUpdate.
  Refresh();
}

void EndlessList::Refresh() {
  auto* scroll = gameObject().GetComponent<ScrollRect>();
  RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  if (!content || cards_.empty()) return;
  RectTransform* view = scroll->viewport.Get() ? scroll->viewport.Get() : gameObject().GetComponent<RectTransform>();
  if (!view) return;
  int a = axis == Axis::Horizontal ? 0 : 1;
  // At least 1, because the stride is divided by below.
  float stride = std::max(1.0f, itemSize + spacing);
  int cardCount = static_cast<int>(cards_.size());

  if (itemCount < 0) {
    scroll->movementType = MovementType::Unrestricted;  // nothing to bounce against
  } else {
    // The last item has no spacing after it: padding 10 and five items of 90 with spacing 10 give
    // 20 + 500 - 10 = 510.
    float length = padding * 2 + std::max(0, itemCount) * stride - (itemCount > 0 ? spacing : 0);
    content->SetSizeWithCurrentAnchors(a == 0 ? Axis::Horizontal : Axis::Vertical, length);
  }

  UiRect vr = view->rect();
  glm::vec2 contentPos = content->anchoredPosition();
  // Measured after the length is set, as resizing can move the content's start edge.
  float contentStart = BoundsIn(*content, *view).min[a];
  float scrolled = vr.min()[a] - contentStart;
  // Floor, not a plain cast: scrolled 30 before the first item with stride 100 must give -1, where
  // a cast gives 0.
  int first = static_cast<int>(std::floor((scrolled - padding) / stride));
  // One more than fits, since cards can be cut at both ends: a view of 250 with stride 100 needs
  // 4.
  int needed = static_cast<int>(std::ceil(vr.size()[a] / stride)) + 1;
  // Spare cards are shared between both sides; with 8 cards and 4 needed, two wait before the
  // first visible one.
  int start = first - std::max(0, (cardCount - needed) / 2);
  // Keeps the run of cards inside the list: 20 items and 8 cards start at 12 at the latest. With
  // fewer items than cards it starts at 0 and the surplus cards are switched off.
  if (itemCount >= 0) start = std::clamp(start, 0, std::max(0, itemCount - cardCount));

  bool moved = !started_ || contentPos != lastContent_;
  for (int item = start; item < start + cardCount; ++item) {
    // An item keeps its slot while the number of cards stays the same, so scrolling refills few
    // cards. With 5 cards, going from items 3..7 to 4..8 changes slot 3 alone.
    Card& card = cards_[PositiveMod(item, cardCount)];
    GameObject* o = card.object.Get();
    if (!o) continue;
    bool exists = itemCount < 0 || item < itemCount;
    if (o->activeSelf() != exists) o->SetActive(exists);
    if (!exists) {
      card.itemIndex = item;
      continue;
    }
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) continue;
    // Cards hang from the content's start edge along the axis.
    rt->anchorMin[a] = rt->anchorMax[a] = 0;
    rt->pivot[a] = 0;
    rt->sizeDelta[a] = itemSize;
    glm::vec2 p = rt->anchoredPosition();
    p[a] = padding + item * stride;
    rt->SetAnchoredPosition(p);
    // The callback runs when a card takes on another item, not each frame, so a change in the data
    // of an item already shown does not trigger it.
    if (card.itemIndex != item) {
      card.itemIndex = item;
      moved = true;
      if (onItemShown) onItemShown(*o, item);
    }
    float centre = contentStart + padding + item * stride + itemSize / 2;
    float viewCentre = vr.min()[a] + vr.size()[a] / 2;
    card.offset = centre - viewCentre;
    // Zero at the middle of the view, -1 and 1 at its edges; cards waiting outside go beyond that.
    card.normalizedOffset = vr.size()[a] > 0 ? card.offset / (vr.size()[a] / 2) : 0;
  }
  started_ = true;
  lastContent_ = contentPos;
  // Called after the loop, so the listener sees the new offsets of the whole row.
  if (moved && onCardsMoved) onCardsMoved(cards_);
}

void EndlessList::LateUpdate() { Refresh(); }

}  // namespace platform::ui
