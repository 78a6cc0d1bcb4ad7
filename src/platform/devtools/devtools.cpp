// The options panel host: option list, F1 toggle, Dear ImGui over the SDL2 + GL window,
// event capture for the backend and screenshots that include the panel.
#include "platform/devtools/devtools.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/script_commands.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

constexpr float kFontPixels = 19.0f;
constexpr const char* kJapaneseFamily = "Noto Sans CJK JP";

struct State {
  std::vector<DevOption> options;
  std::function<std::string()> statusLine;
  bool installed = false;
  bool visible = false;
  bool demo = false;
  int hook = 0;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool imguiReady = false;
  // Latched when the drawing backends fail to start, so EnsureImGui does not retry and log the
  // same error on each frame; Shutdown clears it.
  bool imguiFailed = false;
  // Empty means no shot is waiting. RequestScreenshot fills it and DrawOverlay empties it.
  std::string pendingShot;
  // The "shot" handler that was registered before Install wrapped it; Shutdown registers it again.
  ScriptCommandHandler rendererShot;
  // Options touched in the panel run at the start of the next frame, inside the frame
  // loop, rather than between the frame and the swap.
  std::vector<std::string> queued;
  // Keys whose press reached the game: their release must reach it too.
  std::set<SDL_Keycode> keysToGame;
  // Frame intervals at the swap, for the readout: a ring of the last ones.
  std::chrono::steady_clock::time_point lastSwap{};
  // Milliseconds between swaps. intervalCount stops at 60 while nextInterval keeps wrapping: after
  // 61 intervals the count is 60 and the next slot to overwrite is 1.
  double intervals[60] = {};
  int intervalCount = 0, nextInterval = 0;
};

// Built on first call, so it can be used from any point of the program without depending on the
// order of static initialisation.
State& S() {
  static State s;
  return s;
}

// Face index of the Japanese face in the interface's font collection; the order of
// faces in the collection is not promised, so each face is asked its family.
int JapaneseFaceIndex(const std::string& path) {
  // SDL_ttf is shut down at the end only if this function started it; otherwise fonts that other
  // code holds open would lose their library.
  bool started = false;
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) return 0;
    started = true;
  }
  int found = -1;
  // Opening an index past the last face fails, which ends the search; 16 is only an upper bound.
  for (long i = 0; i < 16 && found < 0; ++i) {
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 12, i);
    if (!f) break;
    const char* family = TTF_FontFaceFamilyName(f);
    if (family && std::string(family) == kJapaneseFamily) found = static_cast<int>(i);
    TTF_CloseFont(f);
  }
  if (started) TTF_Quit();
  // With no matching family the first face is used, so the caller gets a usable index in any case.
  return found < 0 ? 0 : found;
}

// Runs once per ImGui start, so the glyph set comes from the options held at that moment. A
// missing or unreadable font falls back to ImGui's built-in one.
void LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  const std::string path = ui::GetFontPaths().regular;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    LogError("devtools: " + path + " is missing; the panel shows Latin text only (Debian package fonts-noto-cjk)");
    io.Fonts->AddFontDefault();
    return;
  }
  // Japanese ranges plus every character the options use, so no label shows boxes.
  static ImVector<ImWchar> ranges;
  // ImGui keeps a pointer to the ranges instead of copying them, hence the static storage.
  // BuildRanges appends a zero-terminated list, so without this clear a second start after
  // Shutdown would stop reading at the old terminator.
  ranges.clear();
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(io.Fonts->GetGlyphRangesJapanese());
  for (const DevOption& o : S().options) {
    builder.AddText(o.category.c_str());
    builder.AddText(o.label.c_str());
    builder.AddText(o.disabledReason.c_str());
  }
  // Characters of the panel's own title and checkbox, which no option text is sure to contain.
  builder.AddText("デバッグオプション開発デモウィンドウ表示");
  builder.BuildRanges(&ranges);
  ImFontConfig config;
  config.FontNo = JapaneseFaceIndex(path);
  // One sample per pixel keeps the atlas texture small despite the thousands of glyphs in the
  // Japanese ranges.
  config.OversampleH = 1;
  config.OversampleV = 1;
  if (!io.Fonts->AddFontFromFileTTF(path.c_str(), kFontPixels, &config, ranges.Data)) {
    LogError("devtools: cannot read " + path + "; the panel shows Latin text only");
    io.Fonts->AddFontDefault();
  }
}

// Starts ImGui on the first frame that has to draw the panel, and is a cheap check after that.
// Without a window it returns false but does not latch the failure, so a later Install(true) can
// still succeed.
bool EnsureImGui() {
  State& s = S();
  if (s.imguiReady) return true;
  if (s.imguiFailed || !s.window) return false;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini in the working folder
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 6;
  ImGui::GetStyle().FrameRounding = 4;
  ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 0.97f;  // the game's interface must not show through
  if (!ImGui_ImplSDL2_InitForOpenGL(s.window, s.context) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    LogError("devtools: the panel can not start its drawing");
    ImGui::DestroyContext();
    s.imguiFailed = true;
    return false;
  }
  LoadFonts();
  if (!io.Fonts->Build()) {
    LogError("devtools: the panel's font atlas can not be built");
    io.Fonts->Clear();
    io.Fonts->AddFontDefault();
    io.Fonts->Build();
  }
  // Must follow Build, which rasterises the glyphs from this file data.
  io.Fonts->ClearInputData();  // the collection file is large; the atlas is all we need
  s.imguiReady = true;
  return true;
}

// The backends go before the ImGui context they keep their data in, and the GL context must still
// be current because the renderer backend deletes its GL objects. Does nothing if the panel was
// never drawn.
void ShutdownImGui() {
  State& s = S();
  if (!s.imguiReady) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  s.imguiReady = false;
}

// Buttons flow left to right and wrap at the window's edge.
void DrawCategory(const std::string& category) {
  State& s = S();
  const ImGuiStyle& style = ImGui::GetStyle();
  // The content region is relative to the window, while item rectangles are in screen coordinates,
  // so the window position is added to compare them.
  const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  bool first = true;
  for (const DevOption& o : s.options) {
    if (o.category != category) continue;
    // Predicts the button's width before it is placed, since SameLine has to be called ahead of
    // the item. With the last button ending at 400, spacing 8 and a width of 108, the new edge is
    // 516: it stays on the line if right is 600 and wraps if right is 500.
    const float width = ImGui::CalcTextSize(o.label.c_str()).x + style.FramePadding.x * 2;
    if (!first) {
      const float next = ImGui::GetItemRectMax().x + style.ItemSpacing.x + width;
      if (next < right) ImGui::SameLine();
    }
    first = false;
    const bool disabled = !o.disabledReason.empty();
    // The method name keeps the ImGui ids of two options with the same label apart.
    ImGui::PushID(o.method.c_str());
    if (disabled) ImGui::BeginDisabled();
    if (ImGui::Button(o.label.c_str()) && !disabled) s.queued.push_back(o.method);
    if (disabled) ImGui::EndDisabled();
    // Without the flag a disabled button never counts as hovered, and its reason could not be
    // read.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
      ImGui::SetTooltip("%s", disabled ? o.disabledReason.c_str() : o.method.c_str());
    ImGui::PopID();
  }
}

// Resident and peak resident memory of the process in MiB, from /proc (Linux); -1 where
// it cannot be read.
void ProcessMemory(double& residentMiB, double& peakMiB) {
  residentMiB = peakMiB = -1;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    double kib = 0;
    // A space in the pattern matches any run of blanks, including the tab after the colon. The
    // value is in kB, so 204800 gives 200 MiB.
    if (std::sscanf(line.c_str(), "VmRSS: %lf kB", &kib) == 1) residentMiB = kib / 1024;
    if (std::sscanf(line.c_str(), "VmHWM: %lf kB", &kib) == 1) peakMiB = kib / 1024;
  }
}

void NoteFrame() {
  State& s = S();
  const auto now = std::chrono::steady_clock::now();
  // The first call has no earlier swap to measure from and only stores the time.
  if (s.lastSwap != std::chrono::steady_clock::time_point{}) {
    s.intervals[s.nextInterval] = std::chrono::duration<double, std::milli>(now - s.lastSwap).count();
    s.nextInterval = (s.nextInterval + 1) % static_cast<int>(std::size(s.intervals));
    s.intervalCount = std::min(s.intervalCount + 1, static_cast<int>(std::size(s.intervals)));
  }
  s.lastSwap = now;
}

// Frame time and rate over the last second or so, what the last frame drew, and what
// the renderer and the process hold.
void DrawReadout() {
  State& s = S();
  double total = 0, worst = 0;
  for (int i = 0; i < s.intervalCount; ++i) {
    total += s.intervals[i];
    worst = std::max(worst, s.intervals[i]);
  }
  // Until the second swap there are no intervals, so mean and rate both show 0. A mean of 16.7 ms
  // shows as 60 fps.
  const double mean = s.intervalCount ? total / s.intervalCount : 0;
  const RenderStats& r = Renderer::stats();
  const RenderResources res = Renderer::resources();
  double rss = 0, peak = 0;
  ProcessMemory(rss, peak);
  constexpr double kMiB = 1024.0 * 1024.0;
  ImGui::Text("frame %.1f ms (worst %.1f)  %.0f fps  render CPU %.2f ms", mean, worst, mean > 0 ? 1000 / mean : 0,
              r.cpuMilliseconds);
  ImGui::Text("draws %d  triangles %d  interface quads %d  particles %d", r.drawCalls, r.triangles, r.uiQuads,
              r.particles);
  ImGui::Text("textures %d (%.1f MB GPU, %.1f MB CPU)  meshes %d (%.1f MB)", res.textures,
              static_cast<double>(res.textureGpuBytes) / kMiB, static_cast<double>(res.textureCpuBytes) / kMiB,
              res.meshes, static_cast<double>(res.meshCpuBytes) / kMiB);
  ImGui::Text("memory %.0f MB (peak %.0f MB)", rss, peak);
}

void DrawPanel() {
  State& s = S();
  // With no ini file, this position and size apply the first time the window appears after each
  // ImGui start; later the user's own placement holds. A height of 0 fits the content.
  ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(600, 0), ImGuiCond_FirstUseEver);
  bool open = true;
  if (ImGui::Begin("デバッグオプション (F1)", &open, ImGuiWindowFlags_None)) {
    if (s.statusLine) ImGui::TextUnformatted(s.statusLine().c_str());
    DrawReadout();
    ImGui::Separator();
    // Rebuilt each frame in order of first appearance: options in categories A, B, A give the
    // headings A, B.
    std::vector<std::string> categories;
    for (const DevOption& o : s.options)
      if (std::find(categories.begin(), categories.end(), o.category) == categories.end())
        categories.push_back(o.category);
    for (const std::string& c : categories)
      if (ImGui::CollapsingHeader(c.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) DrawCategory(c);
    ImGui::Separator();
    ImGui::Checkbox("ImGui デモウィンドウ表示", &s.demo);
  }
  // End is required even when Begin returned false for a collapsed window.
  ImGui::End();
  if (!open) s.visible = false;
  if (s.demo) ImGui::ShowDemoWindow(&s.demo);
}

// Reads the back buffer, so it has to run before the swap; afterwards the buffer's contents are
// undefined.
bool WritePng(const std::string& path) {
  State& s = S();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(s.window, &w, &h);
  if (w <= 0 || h <= 0) return false;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's row 0 is the bottom one; the frame is opaque.
  const size_t pitch = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> flipped(pixels.size());
  // In a frame 1080 rows high, output row 0 comes from GL row 1079.
  for (int y = 0; y < h; ++y)
    std::memcpy(&flipped[static_cast<size_t>(y) * pitch], &pixels[static_cast<size_t>(h - 1 - y) * pitch], pitch);
  // Blending leaves arbitrary alpha in the frame, which would make parts of the PNG transparent.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  // The surface borrows the memory of flipped, which must outlive it; SDL_FreeSurface does not
  // release those pixels.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), w, h, 32, static_cast<int>(pitch), SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    LogError(std::string("screenshot: cannot wrap the frame: ") + SDL_GetError());
    return false;
  }
  const int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) {
    LogError("screenshot: cannot write " + path + ": " + IMG_GetError());
    return false;
  }
  Log("screenshot written: " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ", with the panel)");
  return true;
}

void FrameStart() {
  State& s = S();
  if (Input::GetKeyDown("f1") || Input::GetKeyDown("F1")) DevTools::SetPanelVisible(!s.visible);
  // The queue is emptied before anything runs, so an option queued meanwhile waits for the next
  // frame and the loop's list does not change under it.
  std::vector<std::string> run;
  run.swap(s.queued);
  // Only names are queued, so the option is looked up again here; one that has left the list since
  // the click is skipped.
  for (const std::string& method : run)
    if (const DevOption* o = DevTools::Find(method); o && o->run) o->run();
}

// Valid for key events only, as it reads the key member of the union.
bool IsF1(const SDL_Event& e) { return e.key.keysym.sym == SDLK_F1; }

}  // namespace

void DevTools::SetOptions(std::vector<DevOption> options) { S().options = std::move(options); }
const std::vector<DevOption>& DevTools::Options() { return S().options; }

// The first match wins when names repeat. The pointer refers into the stored list and is dead
// after the next SetOptions.
const DevOption* DevTools::Find(const std::string& method) {
  for (const DevOption& o : S().options)
    if (o.method == method) return &o;
  return nullptr;
}

void DevTools::SetStatusLine(std::function<std::string()> line) { S().statusLine = std::move(line); }

bool DevTools::Install(bool withWindow) {
  State& s = S();
  // Engine::Shutdown forgets hooks; a stale id is harmless to remove.
  Engine::RemoveHook(s.hook);
  s.hook = Engine::AddHook(FrameStage::Input, "devtools: F1, options", [](float) { FrameStart(); });
  s.installed = true;
  // Headless use ends here, with the hook in place and the "shot" command untouched.
  if (!withWindow) return true;
  s.window = SDL_GL_GetCurrentWindow();
  s.context = SDL_GL_GetCurrentContext();
  if (!s.window || !s.context) {
    LogError("devtools: no window with a current OpenGL context; the panel is not drawn");
    s.window = nullptr;
    s.context = nullptr;
    return false;
  }
  // Shots go through the panel while it is on screen, so they show it.
  if (const ScriptCommandHandler* shot = FindScriptCommand("shot"); shot && !s.rendererShot) s.rendererShot = *shot;
  // The earlier handler is saved only once. On a repeated Install the registered "shot" is already
  // this wrapper, and saving it would make it call itself without end.
  RegisterScriptCommand("shot", [](const std::vector<std::string>& args) -> ScriptCommandResult {
    State& st = S();
    if (!(st.visible && st.window) && st.rendererShot) return st.rendererShot(args);
    if (args.size() != 1) return ScriptCommandResult::Fail("expects one file name");
    if (!DevTools::RequestScreenshot(args[0])) return ScriptCommandResult::Fail("cannot write " + args[0]);
    return ScriptCommandResult::Ok();
  });
  return true;
}

// ImGui goes first, while the window and context are still there. The option list and the status
// line are kept, so Install can follow without setting them again.
void DevTools::Shutdown() {
  State& s = S();
  ShutdownImGui();
  Engine::RemoveHook(s.hook);
  s.hook = 0;
  if (s.rendererShot) RegisterScriptCommand("shot", s.rendererShot);
  s.rendererShot = nullptr;
  s.window = nullptr;
  s.context = nullptr;
  s.installed = false;
  s.visible = false;
  s.demo = false;
  s.imguiFailed = false;
  s.pendingShot.clear();
  s.queued.clear();
  s.keysToGame.clear();
}

bool DevTools::installed() { return S().installed; }
bool DevTools::panelVisible() { return S().visible; }

// Showing is refused before Install, hiding is always accepted. This only sets the flag;
// DrawOverlay starts ImGui when it next draws.
void DevTools::SetPanelVisible(bool visible) {
  State& s = S();
  if (visible && !s.installed) return;
  s.visible = visible;
  Log(visible ? "debug panel shown" : "debug panel hidden");
}

bool DevTools::demoWindowVisible() { return S().demo; }
void DevTools::SetDemoWindowVisible(bool visible) { S().demo = visible; }

bool DevTools::RequestScreenshot(const std::string& path) {
  State& s = S();
  if (!(s.visible && s.window)) return Renderer::RequestScreenshot(path);
  std::filesystem::path p(path);
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::error_code ec;
  if (path.empty() || ext != ".png") {
    LogError("screenshot: \"" + path + "\" must name a .png file");
    return false;
  }
  // A bare file name has no parent folder and is accepted as it is.
  if (p.has_parent_path() && !std::filesystem::is_directory(p.parent_path(), ec)) {
    LogError("screenshot: folder " + p.parent_path().string() + " does not exist");
    return false;
  }
  // True means accepted, not written: the file is made in DrawOverlay, where a failure is only
  // logged. A second request before then replaces the first.
  s.pendingShot = path;
  return true;
}

bool DevTools::ConsumeSdlEvent(const SDL_Event& e) {
  State& s = S();
  // While the panel is not up, presses are still recorded, so that a key held as it opens gets its
  // release through to the game.
  if (!s.visible || !s.imguiReady) {
    if (e.type == SDL_KEYDOWN) s.keysToGame.insert(e.key.keysym.sym);
    if (e.type == SDL_KEYUP) s.keysToGame.erase(e.key.keysym.sym);
    return false;
  }
  // ImGui is given the event before the decision, so it also sees those that go on to the game.
  ImGui_ImplSDL2_ProcessEvent(&e);
  const ImGuiIO& io = ImGui::GetIO();
  // Non-null when an ImGui window has focus, which keeps keys from the game even if no widget asks
  // for the keyboard.
  const bool focused = GImGui && GImGui->NavWindow != nullptr;
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
      if (IsF1(e)) return false;
      if (io.WantCaptureKeyboard || focused) return true;
      s.keysToGame.insert(e.key.keysym.sym);
      return false;
    case SDL_KEYUP:
      // erase returns 1 if the press went to the game. Hold W, click into the panel, let go: the
      // release still passes, or the game would see W held for good.
      if (IsF1(e) || s.keysToGame.erase(e.key.keysym.sym)) return false;
      return io.WantCaptureKeyboard || focused;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING: return io.WantTextInput;
    default: return false;
  }
}

void DevTools::DrawOverlay() {
  State& s = S();
  // Runs even with the panel hidden, so the readout has figures as soon as it opens.
  NoteFrame();
  const bool draw = s.installed && s.visible && s.window && EnsureImGui();
  if (draw) {
    GLint framebuffer = 0;
    // The panel goes to the window's own framebuffer; the caller's draw binding is remembered and
    // put back after drawing.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Both backends come before ImGui::NewFrame, which uses the display size and input they
    // supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DrawPanel();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  }
  // Comes after the panel so the shot includes it. Panel visibility is not tested, so a shot
  // accepted before the panel was hidden is still written.
  if (!s.pendingShot.empty() && s.window) {
    std::string path = std::move(s.pendingShot);
    // A moved-from string has no guaranteed content; clearing it ensures the shot is taken once.
    s.pendingShot.clear();
    WritePng(path);
  }
}

}  // namespace platform
