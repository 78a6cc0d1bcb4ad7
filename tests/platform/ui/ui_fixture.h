// Fixture of the interface tests: a fresh engine with input and UI hooks (no drawing),
// a 1334 x 750 screen, frames of 1/60 s, and pointer helpers in canvas units.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/ui.h"

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Shutdown();
    platform::Input::Reset();
    platform::Gestures::Reset();
    platform::ui::EventSystem::Reset();
    platform::UiBatch::Clear();
    platform::Screen::SetSize(1334, 750);
    platform::Screen::SetDpi(96);
    platform::ui::UiSystem::Install(false);
  }
  void TearDown() override {
    platform::Engine::Shutdown();
    platform::Input::Reset();
    platform::ui::EventSystem::Reset();
    platform::UiBatch::Clear();
    platform::Screen::SetSize(1334, 750);
  }
  static void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) platform::Engine::RunFrame(1.0 / 60);
  }
  static glm::vec2 Px(glm::vec2 canvas) { return platform::Screen::CanvasToScreen(canvas); }
  static void Tap(glm::vec2 canvas) {
    platform::Input::InjectPointerDown(0, Px(canvas));
    Frame();
    platform::Input::InjectPointerUp(0, Px(canvas));
    Frame();
  }
  // Press at from, move in steps frames to to, release there.
  static void Drag(glm::vec2 from, glm::vec2 to, int steps = 6) {
    platform::Input::InjectPointerDown(0, Px(from));
    Frame();
    for (int i = 1; i <= steps; ++i) {
      platform::Input::InjectPointerMove(0, Px(from + (to - from) * (static_cast<float>(i) / steps)));
      Frame();
    }
    platform::Input::InjectPointerUp(0, Px(to));
    Frame();
  }
  // A canvas with a child element placed by anchors, pivot, size and position.
  static platform::ui::RectTransform& Element(platform::Transform& parent, const std::string& name,
                                              glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                                              glm::vec2 size, glm::vec2 position) {
    auto& o = platform::ui::CreateUiObject(name, &parent);
    auto* rt = o.GetComponent<platform::ui::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return *rt;
  }
};

}  // namespace uitest
