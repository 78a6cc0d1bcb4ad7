// SDL2 + OpenGL backend: window and context, events into Input, frame pacing.
#include "platform/backends/sdl_gl/sdl_gl_backend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/backends/common/process_clock.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/devtools/devtools.h"  // developer panel hooks (DEBUG owns these three lines)
#include "platform/input/input.h"

namespace platform {
namespace {

class SdlGlBackend final : public Backend {
 public:
  ~SdlGlBackend() override { Shutdown(); }

  bool ConnectDisplay() override {
    if (videoUp_) return true;
    // Touch and mouse arrive separately; SDL must not fake one from the other, or each
    // tap would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      LogError(std::string("SDL video: ") + SDL_GetError());
      return false;
    }
    videoUp_ = true;
    return true;
  }

  bool OpenWindow(const BackendConfig& config) override {
    if (!ConnectDisplay()) return false;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A plain window first, to learn which rasterizer we got. A software one resolves
    // every sample on the CPU at each swap, several times a whole frame, so it keeps the
    // plain window; a GPU gets 4x multisampling (falling back to none). Asking in this
    // order keeps the software start-up to a single window.
    if (!CreateWindowAndContext(config, flags, 0)) {
      LogError(std::string("no OpenGL 3.3 window: ") + SDL_GetError());
      Shutdown();
      return false;
    }
    if (IsSoftwareRasterizer()) {
      Log("software rasterizer: multisampling off");
    } else {
      SDL_GL_DeleteContext(context_);
      SDL_DestroyWindow(window_);
      context_ = nullptr;
      window_ = nullptr;
      for (int samples : {4, 0})
        if (CreateWindowAndContext(config, flags, samples)) break;
      if (!window_ || !context_) {
        LogError(std::string("no OpenGL 3.3 window: ") + SDL_GetError());
        Shutdown();
        return false;
      }
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Vsync where it exists; we pace frames ourselves either way.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    foreground_ = true;
    SDL_StopTextInput();
    textInputOn_ = false;
    return true;
  }

  void PublishScreen() override {
    if (!window_) return;
    SDL_ShowWindow(window_);
    MeasureWindow();
    float ddpi = 0;
    const float dpi = SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0
                          ? ddpi
                          : 96 * pixelScale_.x;
    Screen::SetSize(drawable_.x, drawable_.y);
    Screen::SetDpi(dpi);
    last_ = SDL_GetPerformanceCounter();
    paced_ = false;
  }

  void Shutdown() override {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoUp_ = false;
  }

  bool IsHeadless() const override { return false; }

  bool PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Developer panel hook: the panel, when shown, takes the events aimed at it.
      if (DevTools::ConsumeSdlEvent(e)) continue;
      switch (e.type) {
        case SDL_QUIT: open_ = false; break;
        case SDL_WINDOWEVENT: OnWindowEvent(e.window); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: OnMouseButton(e.button); break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          // Hover counts too: the wheel scrolls what lies under the cursor.
          Input::InjectPointerMove(0, Pixels(e.motion.x, e.motion.y));
          if (secondaryDown_) Input::InjectSecondary(true, Pixels(e.motion.x, e.motion.y));
          lastMouse_ = Pixels(e.motion.x, e.motion.y);
          break;
        case SDL_MOUSEWHEEL: {
          float y = e.wheel.preciseY;
          if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
          if (y != 0) Input::InjectWheel(y);
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: OnFinger(e.tfinger); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: OnKey(e.key); break;
        case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
        case SDL_TEXTEDITING: Input::InjectComposition(e.edit.text); break;
        default: break;
      }
    }
    SyncTextInput();
    return open_;
  }

  // Text entry (and the IME window beside the field) only while a field has focus, so
  // letter keys stay keys the rest of the time.
  void SyncTextInput() {
    bool want = Input::textInputActive();
    if (want != textInputOn_) {
      if (want)
        SDL_StartTextInput();
      else
        SDL_StopTextInput();
      textInputOn_ = want;
    }
    if (want) {
      glm::vec4 r = Input::textInputRect();
      SDL_Rect rect{static_cast<int>(r.x / pixelScale_.x), static_cast<int>(r.y / pixelScale_.y),
                    static_cast<int>(r.z / pixelScale_.x), static_cast<int>(r.w / pixelScale_.y)};
      SDL_SetTextInputRect(&rect);
    }
  }

  void Present() override {
    // Developer panel hook: drawn over the finished frame, before the swap.
    if (window_) DevTools::DrawOverlay();
    if (window_) SDL_GL_SwapWindow(window_);
    // NIMLET_STARTUP_TRACE=1: one line when the first frame is on the screen, for the
    // start-up benchmark and for finding where start-up goes.
    if (!firstPresented_ && window_) {
      firstPresented_ = true;
      if (const char* trace = std::getenv("NIMLET_STARTUP_TRACE"); trace && *trace == '1') {
        std::fprintf(stderr, "startup: first frame presented %.3f s after process start\n", SecondsSinceProcessStart());
        std::fflush(stderr);
      }
    }
  }

  double WaitForNextFrame() override {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    int fps = Time::targetFrameRate();
    // The first frame goes at once, counted as one frame: there is nothing before it to
    // keep pace with, and start-up is not game time.
    if (!paced_) {
      paced_ = true;
      last_ = SDL_GetPerformanceCounter();
      return 1.0 / (fps > 0 ? fps : 60);
    }
    if (fps > 0) {
      const Uint64 due = last_ + static_cast<Uint64>(freq / fps);
      // Sleep most of the wait, then yield-spin the last stretch: SDL_Delay may
      // oversleep by a millisecond or more.
      for (;;) {
        Uint64 now = SDL_GetPerformanceCounter();
        if (now >= due) break;
        double left = static_cast<double>(due - now) / freq;
        if (left > 0.002)
          SDL_Delay(static_cast<Uint32>((left - 0.0015) * 1000));
        else
          SDL_Delay(0);
      }
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - last_) / freq;
    last_ = now;
    return elapsed;
  }

 private:
  bool CreateWindowAndContext(const BackendConfig& config, Uint32 flags, int samples) {
    SetContextAttributes(samples);
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, config.width), std::max(1, config.height), flags);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      return false;
    }
    samples_ = samples;
    return true;
  }

  static bool IsSoftwareRasterizer() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    std::string name(renderer);
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
      if (name.find(soft) != std::string::npos) return true;
    return false;
  }

  static void SetContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  }

  // The drawable's size in pixels and its ratio to the window's size (SDL only).
  void MeasureWindow() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    drawable_ = {dw, dh};
    pixelScale_ = {ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f,
                   wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f};
  }

  void UpdateScreenSize() {
    MeasureWindow();
    Screen::SetSize(drawable_.x, drawable_.y);
  }

  // Window coordinates to drawable pixels.
  glm::vec2 Pixels(float x, float y) const { return {x * pixelScale_.x, y * pixelScale_.y}; }
  glm::vec2 Pixels(int x, int y) const { return Pixels(static_cast<float>(x), static_cast<float>(y)); }

  void SetForeground(bool foreground) {
    if (foreground == foreground_) return;
    foreground_ = foreground;
    if (onFocusChanged) onFocusChanged(foreground ? AppFocus::Foreground : AppFocus::Background);
  }

  void OnWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        // A held button would stay held forever once its release goes to another window.
        if (mouseDown_) Input::InjectPointerUp(0, lastMouse_);
        if (secondaryDown_) Input::InjectSecondary(false, lastMouse_);
        mouseDown_ = secondaryDown_ = false;
        if (w.event == SDL_WINDOWEVENT_MINIMIZED) minimized_ = true;
        SetForeground(false);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!minimized_) SetForeground(true);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
        minimized_ = false;
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) SetForeground(true);
        break;
      default: break;
    }
  }

  void OnMouseButton(const SDL_MouseButtonEvent& b) {
    if (b.which == SDL_TOUCH_MOUSEID) return;
    glm::vec2 p = Pixels(b.x, b.y);
    bool down = b.type == SDL_MOUSEBUTTONDOWN;
    if (b.button == SDL_BUTTON_LEFT) {
      if (down == mouseDown_) return;
      mouseDown_ = down;
      down ? Input::InjectPointerDown(0, p) : Input::InjectPointerUp(0, p);
    } else if (b.button == SDL_BUTTON_RIGHT) {
      secondaryDown_ = down;
      Input::InjectSecondary(down, p);
    }
  }

  void OnFinger(const SDL_TouchFingerEvent& f) {
    int w = Screen::width(), h = Screen::height();
    glm::vec2 p(f.x * static_cast<float>(w), f.y * static_cast<float>(h));  // normalised to the window
    auto it = fingers_.find(f.fingerId);
    if (f.type == SDL_FINGERDOWN) {
      if (it != fingers_.end()) return;
      // Lowest free id, with 0 kept for the mouse while its button is down.
      int id = mouseDown_ ? 1 : 0;
      auto taken = [&](int n) {
        return std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& kv) { return kv.second == n; });
      };
      while (taken(id)) ++id;
      fingers_[f.fingerId] = id;
      Input::InjectPointerDown(id, p);
    } else if (it != fingers_.end()) {
      if (f.type == SDL_FINGERMOTION) {
        Input::InjectPointerMove(it->second, p);
      } else {
        Input::InjectPointerUp(it->second, p);
        fingers_.erase(it);
      }
    }
  }

  void OnKey(const SDL_KeyboardEvent& k) {
    if (k.repeat) return;
    std::string name = KeyName(k.keysym.sym);
    if (name.empty()) return;
    bool down = k.type == SDL_KEYDOWN;
    if (down && name == "f11") ToggleFullscreen();
    Input::InjectKey(name, down);
  }

  // Lower-case names: "escape", "left", "f11", "a", "1", "space", "return".
  static std::string KeyName(SDL_Keycode key) {
    const char* raw = SDL_GetKeyName(key);
    if (!raw || !*raw) return {};
    std::string name(raw);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
  }

  void ToggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      LogWarning(std::string("fullscreen: ") + SDL_GetError());
    UpdateScreenSize();
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoUp_ = false;
  int samples_ = 0;
  bool open_ = true;
  bool foreground_ = true;
  bool minimized_ = false;
  bool mouseDown_ = false;
  bool textInputOn_ = false;
  bool firstPresented_ = false;
  bool secondaryDown_ = false;
  glm::vec2 lastMouse_{0};
  glm::vec2 pixelScale_{1};
  glm::ivec2 drawable_{0};
  std::map<SDL_FingerID, int> fingers_;
  Uint64 last_ = 0;
  bool paced_ = false;  // a frame has been paced since the screen was published
};

}  // namespace

std::unique_ptr<Backend> CreateSdlGlBackend() { return std::make_unique<SdlGlBackend>(); }

}  // namespace platform
