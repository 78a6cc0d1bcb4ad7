// The frame's walk over every canvas: layout (rects follow their parents, grids place
// their children), the list of drawable elements in drawing order with their fade,
// clip and hit flags, drawing through the UI batch and hit tests on the same list.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/launch_settings.h"
#include "platform/core/screen.h"
#include "platform/core/script_commands.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/detail/fonts.h"
#include "platform/ui/detail/ui_frame.h"
#include "platform/ui/ui.h"

namespace platform::ui {
namespace detail {

UiFrame& Frame() {
  static UiFrame frame;
  return frame;
}

namespace {

struct Walk {
  float alpha = 1;
  bool blocks = true;
  bool interactable = true;
  bool clipped = false;
  glm::vec4 clip{0};  // min x, min y, max x, max y in canvas units
};

void Visit(GameObject& o, Walk w, std::vector<UiNode>& nodes) {
  if (!o.activeSelf()) return;
  auto* rt = o.GetComponent<RectTransform>();
  if (!rt) return;  // not an interface object (a 3D preview under a card): skip its subtree
  rt->SyncToParent();
  const RectTransform::Parts& parts = rt->parts();
  if (CanvasGroup* cg = parts.group; cg && cg->enabled()) {
    if (cg->ignoreParentGroups) w.alpha = 1, w.blocks = true, w.interactable = true;
    w.alpha *= std::clamp(cg->alpha, 0.0f, 1.0f);
    w.blocks = w.blocks && cg->blocksRaycasts;
    w.interactable = w.interactable && cg->interactable;
  }
  Graphic* graphic = parts.graphic && parts.graphic->enabled() ? parts.graphic : nullptr;
  Outline* outline = parts.outline && parts.outline->enabled() ? parts.outline : nullptr;
  if (graphic) nodes.push_back({graphic, rt, outline, w.alpha, w.blocks, w.clipped, w.clip});
  if (parts.mask && parts.mask->enabled()) {
    auto corners = rt->GetWorldCorners();
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    if (w.clipped) {
      lo = glm::max(lo, glm::vec2(w.clip.x, w.clip.y));
      hi = glm::min(hi, glm::vec2(w.clip.z, w.clip.w));
    }
    w.clipped = true;
    w.clip = glm::vec4(lo, glm::max(lo, hi));
  }
  if (parts.grid && parts.grid->enabled()) parts.grid->Arrange();
  for (Transform* child : o.transform().children()) Visit(child->gameObject(), w, nodes);
}

bool InsideClip(const UiNode& n, glm::vec2 p) {
  return !n.clipped || (p.x >= n.clip.x && p.y >= n.clip.y && p.x <= n.clip.z && p.y <= n.clip.w);
}

// True when the transform maps local axes to canvas axes one to one (no rotation or
// scale), so glyphs can sit on whole pixels.
bool AxisAligned(const glm::mat4& m) {
  return std::abs(m[0][0] - 1) < 1e-4f && std::abs(m[1][1] - 1) < 1e-4f && std::abs(m[0][1]) < 1e-4f &&
         std::abs(m[1][0]) < 1e-4f;
}

}  // namespace

void UiFrame::Build() {
  nodes.clear();
  for (Canvas* canvas : Canvas::all()) {
    if (!canvas->isActiveAndEnabled()) continue;
    Visit(canvas->gameObject(), Walk{}, nodes);
  }
  frame = Time::frameCount();
  valid = true;
}

void UiFrame::EnsureCurrent() {
  // Within a frame the hooks' list stands (elements hidden in Update still take hits
  // until the next frame); between frames every question sees the objects as they are.
  if (!valid || frame != Time::frameCount()) {
    Build();
    valid = false;
  }
}

GameObject* UiFrame::Raycast(glm::vec2 canvasPoint, std::vector<GameObject*>* all) {
  EnsureCurrent();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const UiNode& n = *it;
    if (!n.graphic->raycastTarget || !n.blocks || !InsideClip(n, canvasPoint)) continue;
    if (!n.rect->ContainsCanvasPoint(canvasPoint)) continue;
    if (!all) return &n.graphic->gameObject();
    all->push_back(&n.graphic->gameObject());
  }
  return all && !all->empty() ? all->front() : nullptr;
}

void UiFrame::Draw() {
  EnsureCurrent();
  const float scale = Screen::canvasScale();
  std::vector<LocalQuad> quads;
  UiQuad out;
  for (const UiNode& n : nodes) {
    quads.clear();
    n.graphic->Populate(quads);
    if (quads.empty()) continue;
    glm::vec4 tint = n.graphic->tint();
    tint.a *= n.alpha;
    if (tint.a <= 0) continue;
    const glm::mat4& m = n.rect->transform().localToWorldMatrix();
    bool aligned = AxisAligned(m);
    glm::ivec4 clip(0, 0, -1, -1);
    glm::vec2 clipLo(0), clipHi(0);
    if (n.clipped) {
      clipLo = glm::floor(glm::vec2(n.clip.x, n.clip.y) * scale);
      clipHi = glm::ceil(glm::vec2(n.clip.z, n.clip.w) * scale);
      clip = glm::ivec4(clipLo.x, clipLo.y, clipHi.x - clipLo.x, clipHi.y - clipLo.y);
      if (clip.z <= 0 || clip.w <= 0) continue;
    }
    auto emit = [&](const LocalQuad& q, glm::vec2 offset, const glm::vec4* overrideColor) {
      glm::vec4 color = overrideColor ? *overrideColor : q.color;
      color *= tint;
      if (color.a <= 0) return;
      for (int k = 0; k < 4; ++k) {
        glm::vec4 p = m * glm::vec4(q.corners[k] + offset, 0, 1);
        out.corners[k] = glm::vec2(p) * scale;
      }
      if (q.pixelSnap && aligned) {
        // Whole pixels keep glyphs as sharp as they were rasterised.
        glm::vec2 size = out.corners[2] - out.corners[0];
        glm::vec2 tl = glm::round(out.corners[0]);
        glm::vec2 br = tl + glm::round(size);
        out.corners[0] = tl;
        out.corners[1] = {br.x, tl.y};
        out.corners[2] = br;
        out.corners[3] = {tl.x, br.y};
      }
      if (n.clipped) {
        glm::vec2 lo = out.corners[0], hi = out.corners[0];
        for (const glm::vec2& c : out.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
        if (hi.x <= clipLo.x || hi.y <= clipLo.y || lo.x >= clipHi.x || lo.y >= clipHi.y) return;  // hidden
      }
      out.texture = q.texture;
      out.uv = q.uv;
      out.color = color;
      out.clip = clip;
      // Unblended only when nothing on the way made it see-through: the group fades, a
      // button's tint and the colour multiply into this alpha. Outline copies never are.
      out.opaque = q.opaque && !overrideColor && color.a == 1.0f;
      UiBatch::Submit(out);
    };
    if (n.outline) {
      glm::vec2 d = n.outline->effectDistance;
      const glm::vec2 offsets[8] = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y},
                                    {d.x, 0},   {-d.x, 0},   {0, d.y},    {0, -d.y}};
      for (const glm::vec2& off : offsets)
        for (const LocalQuad& q : quads) {
          glm::vec4 c = n.outline->effectColor;
          if (n.outline->useGraphicAlpha) c.a *= q.color.a;
          emit(q, off, &c);
        }
    }
    for (const LocalQuad& q : quads) emit(q, glm::vec2(0), nullptr);
  }
  Fonts::Get().FlushAtlas();
  Fonts::Get().EndFrame();
}

}  // namespace detail

namespace {

// "X Y" in canvas units or "@NAME", from args[at].
std::optional<glm::vec2> ScriptPoint(const std::vector<std::string>& args, size_t& at, std::string& why) {
  if (at < args.size() && !args[at].empty() && args[at][0] == '@') {
    auto p = ResolveScriptPoint(args[at].substr(1));
    if (!p) why = "no active object named " + args[at].substr(1);
    ++at;
    return p;
  }
  if (at + 1 >= args.size()) {
    why = "expected a point: X Y or @NAME";
    return std::nullopt;
  }
  try {
    size_t used1 = 0, used2 = 0;
    float x = std::stof(args[at], &used1), y = std::stof(args[at + 1], &used2);
    if (used1 != args[at].size() || used2 != args[at + 1].size()) throw std::invalid_argument("point");
    // Far past any screen, or not a number at all: the same limit as the script runner's.
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e6f || std::abs(y) > 1e6f)
      throw std::out_of_range("point");
    at += 2;
    return glm::vec2(x, y);
  } catch (const std::exception&) {
    why = "not a point: " + args[at] + " " + args[at + 1];
    return std::nullopt;
  }
}

// ui-over POINT                  prints whether the point is over an element that takes hits
// ui-expect-over POINT yes|no    ends the run when it is not as expected
// ui-expect-text NAME TEXT       ends the run unless the element's text contains TEXT
void RegisterUiScriptCommands() {
  RegisterScriptCommand("ui-expect-text", [](const std::vector<std::string>& args) {
    if (args.size() != 2) return ScriptCommandResult::Fail("expects NAME and \"TEXT\"");
    GameObject* o = GameObject::Find(args[0]);
    if (!o) return ScriptCommandResult::Fail("no active object named " + args[0]);
    std::optional<std::string> text = FindTextOf(*o);
    if (!text) return ScriptCommandResult::Fail(args[0] + " shows no text");
    if (text->find(args[1]) == std::string::npos)
      return ScriptCommandResult::Fail(args[0] + " shows \"" + *text + "\", not \"" + args[1] + "\"");
    return ScriptCommandResult::Ok();
  });
  RegisterScriptCommand("ui-over", [](const std::vector<std::string>& args) {
    size_t at = 0;
    std::string why;
    auto p = ScriptPoint(args, at, why);
    if (!p) return ScriptCommandResult::Fail(why);
    GameObject* hit = EventSystem::RaycastTop(Screen::CanvasToScreen(*p));
    std::printf("ui-over %.1f %.1f: %s%s\n", p->x, p->y, hit ? "yes " : "no", hit ? hit->name().c_str() : "");
    std::fflush(stdout);
    return ScriptCommandResult::Ok();
  });
  RegisterScriptCommand("ui-expect-over", [](const std::vector<std::string>& args) {
    size_t at = 0;
    std::string why;
    auto p = ScriptPoint(args, at, why);
    if (!p) return ScriptCommandResult::Fail(why);
    if (at >= args.size() || (args[at] != "yes" && args[at] != "no"))
      return ScriptCommandResult::Fail("end with yes or no");
    bool want = args[at] == "yes";
    bool over = EventSystem::IsPointerOverUI(Screen::CanvasToScreen(*p));
    if (over != want)
      return ScriptCommandResult::Fail("the point " + std::to_string(p->x) + " " +
                                       std::to_string(p->y) + (over ? " is" : " is not") + " over the interface");
    return ScriptCommandResult::Ok();
  });
}

// Scripts are checked when loaded, before the program installs the modules: the
// commands exist from start-up.
const bool kCommandsRegistered = (RegisterUiScriptCommands(), true);

struct Hooks {
  int input = 0, render = 0, end = 0;
  bool drawing = true;
};

Hooks& H() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void UiSystem::Install(bool drawing) {
  Hooks& h = H();
  for (int id : {h.input, h.render, h.end})
    if (id) Engine::RemoveHook(id);
  h.drawing = drawing;
  if (const std::string& lang = Launch().language; !lang.empty()) SetTextLanguage(lang);
  Input::Install();
  h.input = Engine::AddHook(FrameStage::Input, "ui events", [](float) {
    detail::Frame().Build();
    EventSystem::Process();
  });
  h.render = Engine::AddHook(FrameStage::Render, "ui", [](float) {
    detail::Frame().Build();
    if (H().drawing) detail::Frame().Draw();
  });
  // Objects die at the end of the frame: forget the list that points at them.
  h.end = Engine::AddHook(FrameStage::EndOfFrame, "ui forget", [](float) { detail::Frame().valid = false; });
  SetScriptPointResolver([](const std::string& name) { return FindObjectCanvasPoint(name); });
  SetScriptTextReader([](GameObject& object) { return FindTextOf(object); });
  RegisterUiScriptCommands();
  RegisterUiComponents();
}

bool UiSystem::drawing() { return H().drawing; }
void UiSystem::UpdateLayout() { detail::Frame().Build(); }
void UiSystem::Draw() { detail::Frame().Draw(); }

void UiSystem::Prewarm() {
  detail::Frame().Build();
  detail::Frame().Draw();
  UiBatch::Clear();
  detail::Frame().valid = false;
}

}  // namespace platform::ui
