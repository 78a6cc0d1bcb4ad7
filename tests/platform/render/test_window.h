// Shared by the windowed render tests: a real 1334 x 750 window with the renderer on it,
// frames stepped as the program steps them, and everything closed again.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl_gl/sdl_gl_backend.h"
#include "platform/core/engine.h"
#include "platform/render/render.h"

class TestWindow {
 public:
  // False when no window or GL context could be made. Without the renderer, the caller
  // starts it.
  bool Open(bool withRenderer = true) {
    platform::Engine::Shutdown();
    backend_ = platform::CreateSdlGlBackend();
    platform::BackendConfig config;  // 1334 x 750
    return backend_->Init(config) && (!withRenderer || platform::Renderer::Init(false));
  }
  void Frame() {
    backend_->PumpEvents();
    platform::Engine::RunFrame(1.0 / 60);
    backend_->Present();
  }
  // Steps a frame and returns what it put on the screen (straight RGBA rows from the
  // top, 1334 wide); empty when the screenshot failed.
  std::vector<uint8_t> FrameWithScreenshot(int& width) {
    const auto path = std::filesystem::temp_directory_path() / ("nimlet_frame_" + std::to_string(getpid()) + ".png");
    std::vector<uint8_t> rgba;
    width = 0;
    if (!platform::Renderer::RequestScreenshot(path.string())) return rgba;
    Frame();
    int height = 0;
    if (!platform::Renderer::ReadPng(path.string(), width, height, rgba)) rgba.clear();
    std::filesystem::remove(path);
    return rgba;
  }
  void Close() {
    if (!backend_) return;
    platform::Engine::Shutdown();
    platform::Renderer::Shutdown();
    backend_->Shutdown();
    backend_.reset();
  }
  ~TestWindow() { Close(); }

 private:
  std::unique_ptr<platform::Backend> backend_;
};
