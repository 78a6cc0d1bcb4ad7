// How much of a control a covering layer (the dialogue box, a banner, a pop-up) hides:
// the boxes of named interface objects in canvas units and their overlap, for the
// tests that check the controls a player needs stay free.
//
// Contract: names are found among active objects (the first of that name); a box is the
// bounds of the object's final corners after layout. Main thread, inside a scene test.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace nimlet_test {

struct CanvasBox {
  glm::vec2 lo, hi;
};

// The box of the first active interface object of that name, if it is on screen.
inline std::optional<CanvasBox> BoxOnScreen(const std::string& name) {
  platform::ui::UiSystem::UpdateLayout();
  platform::GameObject* o = platform::GameObject::Find(name);
  auto* rect = o && o->activeInHierarchy() ? o->GetComponent<platform::ui::RectTransform>() : nullptr;
  if (!rect) return std::nullopt;
  CanvasBox b{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const glm::vec2& c : rect->GetWorldCorners()) {
    b.lo = glm::min(b.lo, c);
    b.hi = glm::max(b.hi, c);
  }
  return b;
}

// Canvas units² shared by two boxes.
inline float OverlapArea(const CanvasBox& a, const CanvasBox& b) {
  const glm::vec2 lo = glm::max(a.lo, b.lo), hi = glm::min(a.hi, b.hi);
  return std::max(0.0f, hi.x - lo.x) * std::max(0.0f, hi.y - lo.y);
}

// The draw key of an object: its canvas's sorting order, then its sibling indexes from
// the canvas down (later siblings draw over earlier ones and their children).
inline std::vector<int> DrawKey(platform::GameObject& o) {
  std::vector<int> path;
  platform::Transform* t = &o.transform();
  int order = 0;
  for (; t; t = t->parent()) {
    if (auto* canvas = t->gameObject().GetComponent<platform::ui::Canvas>(); canvas && !t->parent()) {
      order = canvas->sortingOrder;
      break;
    }
    path.insert(path.begin(), t->GetSiblingIndex());
  }
  path.insert(path.begin(), order);
  return path;
}

// True when layer draws over control (a control inside the layer is part of it).
inline bool DrawsOver(const std::string& layer, const std::string& control) {
  platform::GameObject* l = platform::GameObject::Find(layer);
  platform::GameObject* c = platform::GameObject::Find(control);
  if (!l || !c) return false;
  const std::vector<int> lk = DrawKey(*l), ck = DrawKey(*c);
  if (std::equal(lk.begin(), lk.end(), ck.begin(), ck.begin() + std::min(lk.size(), ck.size()))) return false;
  return lk > ck;
}

// Every control must be on screen, and no covering layer that is on screen and drawn
// over it may hide any part of one. Layers in `required` must be on screen too (the moment shows them).
inline void ExpectControlsClear(const std::string& moment, std::initializer_list<const char*> required,
                                std::initializer_list<const char*> optional,
                                std::initializer_list<const char*> controls) {
  SCOPED_TRACE(moment);
  for (const char* layer : required) EXPECT_TRUE(BoxOnScreen(layer)) << layer << " is not on screen";
  for (const char* control : controls) {
    const auto c = BoxOnScreen(control);
    if (!c) {
      ADD_FAILURE() << control << " is not on screen";
      continue;
    }
    for (auto list : {required, optional})
      for (const char* layer : list)
        if (const auto l = BoxOnScreen(layer); l && DrawsOver(layer, control))
          EXPECT_EQ(OverlapArea(*l, *c), 0.0f) << layer << " covers part of " << control;
  }
}

}  // namespace nimlet_test
