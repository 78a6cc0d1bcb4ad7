// The frame: cameras in order, each culling, sorting and drawing its layers, then the
// interface quads and the screenshot readback at the end of the frame.
//
// Render order, written once here (all in the end-of-frame hook, when the frame's
// interface quads are all submitted):
//   1 cameras with a target texture (an interface card may show them this frame)
//   2 screen cameras by depth; per camera:
//       clear -> [last camera only, when it fills the screen: the interface's opaque
//       quads front to back, writing depth in the front band] -> opaque meshes by
//       queue, then front to back (early depth rejects hidden pixels, which is most of
//       the cost on a software rasterizer) -> sky dome at the far plane (only where
//       nothing was drawn) -> transparent meshes back to front -> particles back to
//       front -> debug lines
//   3 the other interface quads in submission order, depth tested after a prepass
//   4 screenshot readback, before the backend swaps
//
// [SECTION] index: State, Programs, Lights, Camera pass, Particles, Interface,
//                  Screenshot, Init / Shutdown
#include <SDL.h>
#include <SDL_image.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/script_commands.h"
#include "platform/core/time.h"
#include "platform/render/detail/gl_device.h"
#include "platform/render/detail/render_internal.h"
#include "platform/render/detail/shaders.h"

namespace platform {
namespace {

// ---------------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// CPU time of the calling thread: the renderer's own work, without the time it spends
// waiting for the rasterizer (which a wall clock would count).
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Mirrors the std140 Frame block of the lit shaders.
struct FrameBlock {
  glm::mat4 viewProj;
  glm::vec4 cameraPos;
  glm::vec4 ambient;
  glm::vec4 sunDir;
  glm::vec4 sunColor;
  glm::vec4 pointPos[Light::kMaxPointLights];
  glm::vec4 pointColor[Light::kMaxPointLights];
  glm::ivec4 counts;
};

struct LitProgram {
  GLuint id = 0;
  bool tried = false;
  GLint object = -1, material = -1;
  // The material values last set: alike objects in a row skip setting them again.
  bool valuesKnown = false;
  glm::vec4 lastMaterial[4]{};
};

// The fixed-function state the renderer last set (see the Frame state section).
struct FixedState {
  bool known = false;
  bool blend = false, depthWrite = true, cull = true, scissor = false;
  BlendMode blendMode = BlendMode::Opaque;
  GLuint program = 0;
};

// Lit and unlit share a program (a uniform switches). A main texture and an emission
// map each add to it: most materials are plain colour, and leaving out the texture read
// and the UV varying takes a good part of the rasterizer's work per pixel.
enum LitVariantFlag { kMainTexture = 1, kEmissionMap = 2, kLitVariants = 4 };

// Vertices built on the CPU each frame: particles and lines (locations 0, 2, 3).
struct DynVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

// Interface vertices (locations 0, 1, 2, 4).
struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::u8vec4 color;  // the frame holds 8 bits a channel: a byte each is exact enough
  float depth;        // window depth inside the interface's band (see kUiDepthBand)
};

glm::u8vec4 ColorBytes(const glm::vec4& c) {
  return glm::u8vec4(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// The front slice of the depth range belongs to the interface when its opaque parts are
// drawn first (see DrawOpaqueInterface); the 3D scene of that camera lies behind it.
constexpr float kUiDepthBand = 1.0f / 256;

// Below this alpha a blended surface changes no pixel of an 8-bit frame by a whole step
// (it adds less than half of one): it is skipped, interface quad or mesh.
constexpr float kFaintestAlpha = 0.5f / 255;

// One draw of interface quads: a range of the frame's interface index list.
struct UiRun {
  size_t first = 0, count = 0;  // in quads
  const UiQuad* look = nullptr;  // texture and clip of the run
  // Tested against the prepass's depth: some opaque quad submitted later may cover it.
  bool depthTest = false;
};

struct DrawItem {
  MeshRenderer* renderer;
  Mesh* mesh;
  Material* material;
  float distance;
};

struct FrameLights {
  const Light* sun = nullptr;
  std::vector<const Light*> points;
};

struct State {
  bool initialized = false;
  bool headless = true;
  bool glPrepared = false;  // PrepareGl made the programs and vertex arrays
  int endHook = 0;

  LitProgram lit[kLitVariants];
  GLuint colorProgram = 0, uiProgram = 0, skyProgram = 0;
  GLint colorViewProj = -1, uiScreen = -1, skyViewProj = -1, skyEye = -1;
  // The sky: a dome whose vertex colours hold the gradient (remade when the look or
  // the sun moves), plus the sun and the stars as sprites.
  std::shared_ptr<Mesh> skyDome;
  SkyColors domeColors;
  glm::vec3 domeSun{0};
  bool domeSunVisible = false;
  bool domeValid = false;
  std::shared_ptr<Texture> sunTexture;
  std::vector<glm::vec4> stars;  // direction, brightness
  GLuint emptyVao = 0, dynVao = 0, uiVao = 0;
  FixedState fixed;
  // Buffers written during a frame each get a fresh one from this pool: rewriting a
  // buffer that queued draws still read makes the driver wait for them (llvmpipe
  // finishes the whole pending scene), which would serialise every camera.
  std::vector<GLuint> streamBuffers;
  size_t nextStream = 0;
  GLuint quadIbo = 0;
  size_t quadIboCapacity = 0;  // quads
  std::shared_ptr<Texture> particleDot;
  std::string deviceName;

  std::string screenshotPath;
  int screenshots = 0;
  RenderStats stats;
  Clock::duration wall{};
  double cpuStart = 0, cpu = 0;  // thread CPU seconds

  int64_t frame = 0;  // frames drawn, for render targets' shown/rendered marks
  // Pictures drawn last frame, sampled from the start of this one: by then the swap has
  // finished them, so sampling them never waits for the rasterizer. A card shows its
  // picture one frame late, which no one sees.
  std::vector<std::weak_ptr<Texture>> resolveNextFrame;

  // Scratch lists, kept to avoid allocations each frame.
  std::vector<DrawItem> opaque, transparent;
  std::vector<DynVertex> dyn;
  std::vector<UiVertex> ui;

  // The interface of this frame, uploaded once: its vertices and an index list holding
  // first the opaque quads front to back (drawn before the 3D scene of the prepass
  // camera, writing depth), then the others in submission order.
  int64_t uiFrame = -1;
  std::vector<uint32_t> uiIndices;
  std::vector<UiRun> uiOpaqueRuns, uiBlendedRuns;
  // Screen rectangles (min x, min y, max x, max y) the opaque interface covers whole:
  // meshes of the prepass camera that fall inside one are not drawn at all.
  std::vector<glm::vec4> uiOccluders;
  // The interface quads' screen bounds, and the opaque ones filed by screen cell (see
  // FileOpaqueQuads).
  std::vector<glm::vec4> uiBounds;
  std::vector<uint8_t> uiVisible;  // on screen and not too faint to show
  // The blended quads in drawing batches (BatchBlendedQuads), with each batch's bounds.
  std::vector<std::vector<size_t>> uiBatches;
  std::vector<glm::vec4> uiBatchBoxes;
  glm::ivec2 uiCells{1};
  std::vector<std::vector<int>> uiCellOpaque;
};

State& S() {
  static State s;
  return s;
}

// ---------------------------------------------------------------------------------
// [SECTION] Programs
// ---------------------------------------------------------------------------------

LitProgram* UseLit(int variant) {
  LitProgram& p = S().lit[variant];
  if (!p.tried) {
    // Built on first use: a scene pays only for the variants it draws.
    p.tried = true;
    std::string defines;
    if (variant & kMainTexture) defines += "#define MAIN_TEXTURE 1\n";
    if (variant & kEmissionMap) defines += "#define EMISSION_MAP 1\n";
    p.id = detail::BuildProgram("lit", defines, detail::kLitVertex, detail::kLitFragment);
    if (p.id) {
      GLuint block = glGetUniformBlockIndex(p.id, "Frame");
      if (block != GL_INVALID_INDEX) glUniformBlockBinding(p.id, block, 0);
      p.object = glGetUniformLocation(p.id, "uObject");
      p.material = glGetUniformLocation(p.id, "uMaterial");
      glUseProgram(p.id);
      S().fixed.program = p.id;
      glUniform1i(glGetUniformLocation(p.id, "uMainTex"), 0);
      glUniform1i(glGetUniformLocation(p.id, "uEmissionTex"), 1);
    }
  }
  return p.id ? &p : nullptr;
}

int VariantOf(const Material& m) {
  return (m.mainTexture ? kMainTexture : 0) | (m.emissionMap && m.emissionColor != glm::vec3(0) ? kEmissionMap : 0);
}

// ---------------------------------------------------------------------------------
// [SECTION] Frame state
// ---------------------------------------------------------------------------------
// Every state change reaches the driver as a check of the whole pipeline; the draws of
// a frame mostly repeat the state of the one before, so calls that would set what is
// set already are skipped. The record starts afresh with each frame and with the
// interface pass, since other GL users (the developer panel) may change state between.

void UseProgram(GLuint id) {
  FixedState& f = S().fixed;
  if (f.known && f.program == id) return;
  glUseProgram(id);
  f.program = id;
}

void SetDepthWrite(bool on) {
  FixedState& f = S().fixed;
  if (f.known && f.depthWrite == on) return;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
  f.depthWrite = on;
}

void SetCull(bool on) {
  FixedState& f = S().fixed;
  if (f.known && f.cull == on) return;
  if (on)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
  f.cull = on;
}

void SetScissor(bool on) {
  FixedState& f = S().fixed;
  if (f.known && f.scissor == on) return;
  if (on)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
  f.scissor = on;
}

// Blending only; SetBlend also sets depth writes the way 3D materials want them.
void SetBlendOnly(BlendMode mode) {
  FixedState& f = S().fixed;
  bool on = mode != BlendMode::Opaque;
  if (!f.known || f.blend != on) {
    if (on)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    f.blend = on;
  }
  if (on && (!f.known || f.blendMode != mode)) {
    if (mode == BlendMode::Additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    f.blendMode = mode;
  }
}

void SetBlend(BlendMode mode) {
  SetBlendOnly(mode);
  SetDepthWrite(mode == BlendMode::Opaque);
}

// Starts a pass from a state set in full, so the record above is true from here on.
void ResetFixedState() {
  State& s = S();
  s.fixed = FixedState{};
  for (LitProgram& p : s.lit) p.valuesKnown = false;
  detail::ForgetBindings();
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(0);
  s.fixed.known = true;
}

// Every clear and draw goes through these, so a recorded frame (frame_capture.h) holds
// all of them.
void Clear(GLbitfield mask) {
  detail::RecordClear(mask);
  glClear(mask);
}

void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* offset) {
  detail::RecordDrawElements(mode, count, type, reinterpret_cast<size_t>(offset));
  glDrawElements(mode, count, type, offset);
}

void DrawArrays(GLenum mode, GLint first, GLsizei count) {
  detail::RecordDrawArrays(mode, first, count);
  glDrawArrays(mode, first, count);
}

GLuint StreamBuffer(GLenum target, const void* data, size_t bytes) {
  State& s = S();
  if (s.nextStream == s.streamBuffers.size()) {
    GLuint b = 0;
    glGenBuffers(1, &b);
    s.streamBuffers.push_back(b);
  }
  GLuint b = s.streamBuffers[s.nextStream++];
  glBindBuffer(target, b);
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
  return b;
}

// Points the particle/line vertex array at a freshly written buffer.
void UseDynVertices(const std::vector<DynVertex>& vertices) {
  State& s = S();
  detail::BindVertexArray(s.dynVao);
  StreamBuffer(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(DynVertex));
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynVertex), reinterpret_cast<void*>(offsetof(DynVertex, position)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(DynVertex), reinterpret_cast<void*>(offsetof(DynVertex, uv)));
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(DynVertex), reinterpret_cast<void*>(offsetof(DynVertex, color)));
}

// Enough indices for `quads` quads (0 1 2, 0 2 3 per quad), shared by particles and UI.
void EnsureQuadIndices(size_t quads) {
  State& s = S();
  if (quads <= s.quadIboCapacity) return;
  size_t capacity = std::max<size_t>(1024, s.quadIboCapacity);
  while (capacity < quads) capacity *= 2;
  std::vector<uint32_t> idx(capacity * 6);
  for (size_t q = 0; q < capacity; ++q) {
    uint32_t b = static_cast<uint32_t>(q * 4);
    uint32_t* o = &idx[q * 6];
    o[0] = b; o[1] = b + 1; o[2] = b + 2; o[3] = b; o[4] = b + 2; o[5] = b + 3;
  }
  detail::BindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quadIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  s.quadIboCapacity = capacity;
}

// ---------------------------------------------------------------------------------
// [SECTION] Lights
// ---------------------------------------------------------------------------------

float Brightness(const Light& l) { return l.intensity * std::max({l.color.r, l.color.g, l.color.b}); }

FrameLights CollectLights(const glm::vec3& cameraPos) {
  FrameLights out;
  for (const Light* l : detail::EnabledLights()) {
    if (l->type == LightType::Directional) {
      if (!out.sun || Brightness(*l) > Brightness(*out.sun)) out.sun = l;
    } else if (l->range > 0 && l->intensity > 0) {
      out.points.push_back(l);
    }
  }
  // The brightest near the camera matter most when there are more than the shader takes.
  auto score = [&](const Light* l) {
    glm::vec3 d = l->transform().position() - cameraPos;
    return Brightness(*l) / (1.0f + glm::dot(d, d) / (l->range * l->range));
  };
  if (static_cast<int>(out.points.size()) > Light::kMaxPointLights) {
    std::stable_sort(out.points.begin(), out.points.end(), [&](auto* a, auto* b) { return score(a) > score(b); });
    out.points.resize(Light::kMaxPointLights);
  }
  return out;
}

FrameBlock MakeFrameBlock(const Camera& cam, const FrameLights& lights) {
  FrameBlock f{};
  f.viewProj = cam.viewProjectionMatrix();
  f.cameraPos = glm::vec4(cam.transform().position(), 1);
  f.ambient = glm::vec4(RenderSettings::ambientLight(), 1);
  if (lights.sun) {
    f.sunDir = glm::vec4(glm::normalize(lights.sun->transform().forward()), 1);
    f.sunColor = glm::vec4(lights.sun->color * lights.sun->intensity, 1);
  } else {
    f.sunDir = glm::vec4(0, -1, 0, 0);
  }
  int n = 0;
  for (const Light* l : lights.points) {
    f.pointPos[n] = glm::vec4(l->transform().position(), l->range);
    f.pointColor[n] = glm::vec4(l->color * l->intensity, 1);
    ++n;
  }
  f.counts = glm::ivec4(n, 0, 0, 0);
  return f;
}

// ---------------------------------------------------------------------------------
// [SECTION] Camera pass
// ---------------------------------------------------------------------------------

struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    // Rows of the clip matrix give the six planes (inside: dot >= 0).
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool Sees(const Bounds& b) const {
    for (const glm::vec4& p : planes) {
      glm::vec3 n(p);
      float reach = glm::dot(b.extents, glm::abs(n));
      if (glm::dot(n, b.center) + p.w < -reach) return false;
    }
    return true;
  }
};

void DrawMesh(const DrawItem& item) {
  State& s = S();
  const Material& m = *item.material;
  int variant = VariantOf(m);
  LitProgram* p = UseLit(variant);
  if (!p) return;
  UseProgram(p->id);
  const glm::mat4& model = item.renderer->transform().localToWorldMatrix();
  glm::mat4 object[2] = {model, glm::mat4(glm::transpose(glm::inverse(glm::mat3(model))))};
  glUniformMatrix4fv(p->object, 2, GL_FALSE, glm::value_ptr(object[0]));
  glm::vec4 uvST(m.mainTextureScale, m.mainTextureOffset);
  if (m.mainTexture && m.mainTexture->isRenderTarget())
    uvST = glm::vec4(uvST.x, -uvST.y, uvST.z, 1 - uvST.w);  // GL rows run bottom up
  const glm::vec4 material[4] = {uvST, m.color, glm::vec4(m.emissionColor, 0),
                                 glm::vec4(m.unlit ? 0.0f : 1.0f, m.twoSided ? 1.0f : 0.0f, 0, 0)};
  if (!p->valuesKnown || !std::equal(material, material + 4, p->lastMaterial)) {
    glUniform4fv(p->material, 4, glm::value_ptr(material[0]));
    std::copy(material, material + 4, p->lastMaterial);
    p->valuesKnown = true;
  }
  if (variant & kMainTexture) detail::BindTexture(*m.mainTexture, 0);
  if (variant & kEmissionMap) detail::BindTexture(*m.emissionMap, 1);
  SetCull(!m.twoSided);
  detail::BindMesh(*item.mesh);
  DrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->indices().size()), GL_UNSIGNED_INT, nullptr);
  ++s.stats.drawCalls;
  s.stats.triangles += static_cast<int>(item.mesh->triangleCount());
}

glm::vec3 SkyColorAt(const SkyColors& sky, const glm::vec3& d, const glm::vec3& sunToward, bool sun) {
  float y = d.y;
  glm::vec3 c = y > 0 ? glm::mix(sky.horizon, sky.zenith, std::pow(y, 0.55f))
                      : glm::mix(sky.horizon, sky.ground, std::sqrt(std::min(-y * 2.5f, 1.0f)));
  if (sun) {
    float ca = std::max(glm::dot(d, sunToward), 0.0f);
    float above = std::clamp((y + 0.08f) / 0.1f, 0.0f, 1.0f);
    c += sky.sun * (std::pow(ca, 6.0f) * 0.16f + std::pow(ca, 24.0f) * 0.22f) * above;
  }
  return c;
}

// The upper sky down to a little below the horizon, where the gradient has reached the
// ground colour; the camera's clear colour (the ground colour) fills the rest. On a
// software rasterizer every pixel a triangle covers costs, even when the depth test
// rejects it, so the sky must not cover the whole screen behind the room.
constexpr float kDomeBottom = -0.4f;

std::shared_ptr<Mesh> MakeDome() {
  const int segments = 16, rings = 7;
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  for (int r = 0; r <= rings; ++r) {
    // Rings crowd the horizon, where the gradient changes fastest.
    float t = static_cast<float>(r) / rings;
    float y = 1 - (1 - kDomeBottom) * (1 - (1 - t) * (1 - t));
    float ring = std::sqrt(std::max(0.0f, 1 - y * y));
    for (int k = 0; k <= segments; ++k) {
      float a = static_cast<float>(k) / segments * 6.2831853f;
      Vertex x;
      x.position = {ring * std::sin(a), y, ring * std::cos(a)};
      x.normal = -x.position;
      v.push_back(x);
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < segments; ++k) {
      uint32_t a = static_cast<uint32_t>(r * (segments + 1) + k), b = a + static_cast<uint32_t>(segments + 1);
      idx.insert(idx.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  auto dome = std::make_shared<Mesh>(std::move(v), std::move(idx));
  dome->name = "sky dome";
  return dome;
}

// Recolours the dome when the look or the sun changed since the last frame.
void UpdateDome(const glm::vec3& sunToward, bool sun) {
  State& s = S();
  const SkyColors& sky = RenderSettings::sky();
  auto same = [](const SkyColors& a, const SkyColors& b) {
    return a.zenith == b.zenith && a.horizon == b.horizon && a.ground == b.ground && a.sun == b.sun;
  };
  if (s.domeValid && same(sky, s.domeColors) && s.domeSunVisible == sun &&
      glm::dot(s.domeSun, sunToward) > 0.99999f)
    return;
  if (!s.skyDome) s.skyDome = MakeDome();
  std::vector<Vertex> v = s.skyDome->vertices();
  for (Vertex& x : v) x.color = glm::vec4(SkyColorAt(sky, glm::normalize(x.position), sunToward, sun), 1);
  s.skyDome->SetGeometry(std::move(v), std::vector<uint32_t>(s.skyDome->indices()));
  s.domeColors = sky;
  s.domeSun = sunToward;
  s.domeSunVisible = sun;
  s.domeValid = true;
}

void DrawSky(const Camera& cam, const FrameLights& lights) {
  State& s = S();
  const SkyColors& sky = RenderSettings::sky();
  glm::vec3 toward = lights.sun ? -glm::normalize(lights.sun->transform().forward()) : glm::vec3(0, 1, 0);
  bool sun = lights.sun != nullptr;
  UpdateDome(toward, sun);
  const glm::vec3 eye = cam.transform().position();
  const float radius = (std::max(cam.nearClipPlane, 1e-3f) + cam.farClipPlane) * 0.5f;
  glDepthFunc(GL_LEQUAL);
  SetDepthWrite(false);
  SetCull(false);
  SetBlendOnly(BlendMode::Opaque);
  UseProgram(s.skyProgram);
  glUniformMatrix4fv(s.skyViewProj, 1, GL_FALSE, glm::value_ptr(cam.viewProjectionMatrix()));
  glUniform4f(s.skyEye, eye.x, eye.y, eye.z, radius);
  detail::BindMesh(*s.skyDome);
  DrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.skyDome->indices().size()), GL_UNSIGNED_INT, nullptr);
  ++s.stats.drawCalls;

  // Sun (or moon) and stars: camera-facing sprites on the dome, added over it.
  s.dyn.clear();
  const Transform& ct = cam.transform();
  glm::vec3 right = ct.right(), up = ct.up();
  auto sprite = [&](glm::vec3 dir, float half, glm::vec4 color) {
    glm::vec3 c = eye + dir * radius * 0.95f, r = right * half, u = up * half;
    s.dyn.push_back({c - r + u, {0, 0}, color});
    s.dyn.push_back({c + r + u, {1, 0}, color});
    s.dyn.push_back({c + r - u, {1, 1}, color});
    s.dyn.push_back({c - r - u, {0, 1}, color});
  };
  bool drawSun = sun && toward.y > -0.1f;
  // The sprite's picture is a core a third of its width inside a glow.
  if (drawSun) sprite(toward, radius * std::tan(sky.sunSize) * 3.0f, glm::vec4(sky.sun, 1));
  size_t starsFirst = s.dyn.size() / 4;
  if (sky.stars > 0) {
    if (s.stars.empty()) {
      uint32_t seed = 12345;
      auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
      };
      while (s.stars.size() < 420) {
        glm::vec3 d(rnd() * 2 - 1, rnd(), rnd() * 2 - 1);
        float len = glm::length(d);
        if (len < 0.2f || len > 1) continue;
        d /= len;
        if (d.y < 0.03f) continue;
        s.stars.push_back(glm::vec4(d, 0.35f + 0.65f * rnd() * rnd()));
      }
    }
    for (const glm::vec4& st : s.stars) {
      glm::vec3 d(st);
      float fade = std::clamp((d.y - 0.03f) / 0.25f, 0.0f, 1.0f) * sky.stars * st.w;
      sprite(d, radius * 0.0045f * (0.6f + st.w), glm::vec4(1, 1, 0.95f, fade));
    }
  }
  if (!s.dyn.empty()) {
    EnsureQuadIndices(s.dyn.size() / 4);
    UseDynVertices(s.dyn);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quadIbo);
    UseProgram(s.colorProgram);
      glUniformMatrix4fv(s.colorViewProj, 1, GL_FALSE, glm::value_ptr(cam.viewProjectionMatrix()));
    SetBlend(BlendMode::Additive);
    if (drawSun) {
      detail::BindTexture(*s.sunTexture, 0);
      DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
      ++s.stats.drawCalls;
    }
    size_t starCount = s.dyn.size() / 4 - starsFirst;
    if (starCount > 0) {
      detail::BindTexture(*s.particleDot, 0);
      DrawElements(GL_TRIANGLES, static_cast<GLsizei>(starCount * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(starsFirst * 6 * sizeof(uint32_t)));
      ++s.stats.drawCalls;
    }
    SetBlend(BlendMode::Opaque);
  }
  glDepthFunc(GL_LESS);
  SetDepthWrite(true);
}

glm::vec4 EvaluateGradient(const std::vector<ParticleColorKey>& keys, float t) {
  if (keys.empty()) return glm::vec4(1);
  if (t <= keys.front().time) return keys.front().color;
  for (size_t k = 1; k < keys.size(); ++k)
    if (t <= keys[k].time) {
      float span = keys[k].time - keys[k - 1].time;
      float f = span > 1e-6f ? (t - keys[k - 1].time) / span : 1.0f;
      return glm::mix(keys[k - 1].color, keys[k].color, f);
    }
  return keys.back().color;
}

// ---------------------------------------------------------------------------------
// [SECTION] Particles
// ---------------------------------------------------------------------------------

void DrawParticles(const Camera& cam) {
  State& s = S();
  struct Run {
    ParticleSystem* system;
    size_t first, count;
    float distance;
  };
  std::vector<Run> runs;
  s.dyn.clear();
  const Transform& ct = cam.transform();
  glm::vec3 right = ct.right(), up = ct.up(), camPos = ct.position();
  for (ParticleSystem* ps : detail::EnabledParticleSystems()) {
    if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
    if (!(cam.cullingMask & (1u << static_cast<unsigned>(ps->gameObject().layer())))) continue;
    const glm::mat4* local = ps->worldSpace ? nullptr : &ps->transform().localToWorldMatrix();
    size_t first = s.dyn.size();
    for (const auto& p : ps->particles()) {
      float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      glm::vec4 color = p.color * EvaluateGradient(ps->colorOverLifetime, t);
      float half = 0.5f * p.size * glm::mix(ps->sizeOverLifetime.x, ps->sizeOverLifetime.y, t);
      if (color.a <= 0.002f || half <= 0) continue;
      glm::vec3 c = local ? glm::vec3(*local * glm::vec4(p.position, 1)) : p.position;
      glm::vec3 r = right * half, u = up * half;
      s.dyn.push_back({c - r + u, {0, 0}, color});
      s.dyn.push_back({c + r + u, {1, 0}, color});
      s.dyn.push_back({c + r - u, {1, 1}, color});
      s.dyn.push_back({c - r - u, {0, 1}, color});
    }
    size_t count = (s.dyn.size() - first) / 4;
    if (count == 0) continue;
    runs.push_back({ps, first / 4, count, glm::distance(ps->transform().position(), camPos)});
    s.stats.particles += static_cast<int>(count);
  }
  if (runs.empty()) return;
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.distance > b.distance; });
  EnsureQuadIndices(s.dyn.size() / 4);
  UseDynVertices(s.dyn);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quadIbo);
  UseProgram(s.colorProgram);
  glUniformMatrix4fv(s.colorViewProj, 1, GL_FALSE, glm::value_ptr(cam.viewProjectionMatrix()));
  SetCull(false);
  for (const Run& run : runs) {
    SetBlend(run.system->blend == BlendMode::Opaque ? BlendMode::AlphaBlend : run.system->blend);
    detail::BindTexture(run.system->texture ? *run.system->texture : *s.particleDot, 0);
    DrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(run.first * 6 * sizeof(uint32_t)));
    ++s.stats.drawCalls;
  }
}

void DrawDebugLines(const Camera& cam) {
  State& s = S();
  const auto& lines = detail::DebugLines();
  if (lines.empty()) return;
  s.dyn.clear();
  for (const auto& l : lines) {
    s.dyn.push_back({l.from, {0.5f, 0.5f}, l.color});
    s.dyn.push_back({l.to, {0.5f, 0.5f}, l.color});
  }
  UseDynVertices(s.dyn);
  UseProgram(s.colorProgram);
  glUniformMatrix4fv(s.colorViewProj, 1, GL_FALSE, glm::value_ptr(cam.viewProjectionMatrix()));
  SetBlend(BlendMode::AlphaBlend);
  detail::BindTexture(*WhiteTexture(), 0);
  glDepthFunc(GL_LEQUAL);
  DrawArrays(GL_LINES, 0, static_cast<GLsizei>(s.dyn.size()));
  glDepthFunc(GL_LESS);
  ++s.stats.drawCalls;
}

void DrawOpaqueInterface();

// True when the bounds, seen by a camera filling a w x h screen, lie wholly inside one
// rectangle of the opaque interface.
bool HiddenByInterface(const Bounds& b, const glm::mat4& viewProj, float w, float h) {
  const auto& occluders = S().uiOccluders;
  if (occluders.empty()) return false;
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (int k = 0; k < 8; ++k) {
    glm::vec3 corner = b.center + b.extents * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
    glm::vec4 clip = viewProj * glm::vec4(corner, 1);
    if (clip.w <= 1e-4f) return false;  // reaches behind the camera: no flat outline
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    glm::vec2 px((ndc.x * 0.5f + 0.5f) * w, (0.5f - ndc.y * 0.5f) * h);
    lo = glm::min(lo, px);
    hi = glm::max(hi, px);
  }
  for (const glm::vec4& r : occluders)
    if (lo.x >= r.x && lo.y >= r.y && hi.x <= r.z && hi.y <= r.w) return true;
  return false;
}

// prepass: this camera's pass draws the frame's opaque interface first (see
// DrawOpaqueInterface), and its 3D scene behind it.
void RenderCamera(Camera& cam, const FrameLights& lights, bool prepass = false) {
  State& s = S();
  glm::ivec2 target = cam.targetSize();
  if (cam.targetTexture) {
    if (!detail::PrepareRenderTarget(*cam.targetTexture)) return;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glm::vec4 r = cam.pixelRect();
  GLint vx = static_cast<GLint>(r.x), vw = static_cast<GLint>(r.z), vh = static_cast<GLint>(r.w);
  GLint vy = target.y - static_cast<GLint>(r.y) - vh;  // GL counts from the bottom
  glViewport(vx, vy, vw, vh);

  // Clear only the camera's rectangle.
  GLbitfield clear = 0;
  if (cam.clearFlags == CameraClearFlags::Skybox) {
    // Below the dome's rim the sky has reached the ground colour.
    glm::vec3 g = RenderSettings::sky().ground;
    glClearColor(g.r, g.g, g.b, 1);
    clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  } else if (cam.clearFlags == CameraClearFlags::SolidColor) {
    glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
    clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  } else if (cam.clearFlags == CameraClearFlags::DepthOnly) {
    clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  const bool whole = vx == 0 && vy == 0 && vw == target.x && vh == target.y;
  // A picture not wholly cleared is drawn over: it must start from the last one.
  if (cam.targetTexture) {
    if (!(clear & GL_COLOR_BUFFER_BIT) || !whole) {
      SetScissor(false);  // the copy back is clipped like a draw
      detail::RestoreLastPicture(*cam.targetTexture);
    }
    // From here the texture drawn into holds the newest picture.
    TextureGpuAccess::attachmentBehind(*cam.targetTexture) = false;
  }
  if (clear) {
    if (!whole) {
      SetScissor(true);
      glScissor(vx, vy, vw, vh);
    }
    SetDepthWrite(true);
    Clear(clear);
    SetScissor(false);
  }

  // Cull and sort.
  const double cullBegin = ThreadSeconds();
  const glm::mat4 viewProj = cam.viewProjectionMatrix();
  const Frustum frustum(viewProj);
  const glm::vec3 eye = cam.transform().position();
  // Pixels a unit spans at distance 1 (perspective) or anywhere (orthographic).
  const float pixelsPerUnit =
      0.5f * static_cast<float>(vh) /
      (cam.orthographic ? std::max(cam.orthographicSize, 1e-4f)
                        : std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) * 0.5f));
  s.opaque.clear();
  s.transparent.clear();
  for (MeshRenderer* mr : detail::EnabledRenderers()) {
    if (!mr->mesh || mr->mesh->indices().empty()) continue;
    unsigned layer = static_cast<unsigned>(mr->gameObject().layer());
    if (!(cam.cullingMask & (1u << layer))) {
      ++s.stats.culled;
      continue;
    }
    Bounds b = mr->worldBounds();
    if (!frustum.Sees(b) || (prepass && HiddenByInterface(b, viewProj, static_cast<float>(target.x),
                                                          static_cast<float>(target.y)))) {
      ++s.stats.culled;
      continue;
    }
    Material* m = mr->sharedMaterial ? mr->sharedMaterial.get() : nullptr;
    if (!m) m = &mr->material();
    // A faded surface (a wall fading out as the camera nears) would still be shaded in
    // full: skip it once it no longer shows.
    if (m->blend != BlendMode::Opaque && m->color.a < kFaintestAlpha) {
      ++s.stats.culled;
      continue;
    }
    glm::vec3 d = b.center - eye;
    Mesh* mesh = mr->mesh.get();
    // Small round things (bubbles, food) take a coarser sphere the smaller they show;
    // the bounds' largest half size stands for the radius (never too small a guess).
    if (mesh->hasDetailLevels()) {
      const float radius = std::max({b.extents.x, b.extents.y, b.extents.z});
      const float along = cam.orthographic ? 1.0f : std::max(glm::length(d) - radius, 1e-3f);
      mesh = &mesh->DetailFor(radius * pixelsPerUnit / along);
    }
    DrawItem item{mr, mesh, m, glm::dot(d, d)};
    (m->blend == BlendMode::Opaque ? s.opaque : s.transparent).push_back(item);
  }
  // Opaque: by program, then front to back. Each program change makes the driver check
  // the whole pipeline again; plain-colour props go first, and the textured floors and
  // walls behind them after, which the depth test then mostly rejects.
  std::sort(s.opaque.begin(), s.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
    const int va = VariantOf(*a.material), vb = VariantOf(*b.material);
    if (va != vb) return va < vb;
    return a.distance < b.distance;
  });
  std::sort(s.transparent.begin(), s.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
    return a.distance > b.distance;
  });

  s.stats.cullMilliseconds += (ThreadSeconds() - cullBegin) * 1000;

  FrameBlock block = MakeFrameBlock(cam, lights);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, StreamBuffer(GL_UNIFORM_BUFFER, &block, sizeof block));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  if (prepass) {
    DrawOpaqueInterface();
    glDepthRange(kUiDepthBand, 1);
  }
  SetBlend(BlendMode::Opaque);
  for (const DrawItem& item : s.opaque) DrawMesh(item);
  if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(cam, lights);
  BlendMode blend = BlendMode::Opaque;
  for (const DrawItem& item : s.transparent) {
    if (item.material->blend != blend) SetBlend(blend = item.material->blend);
    DrawMesh(item);
  }
  DrawParticles(cam);
  if (!cam.targetTexture) DrawDebugLines(cam);
  SetBlend(BlendMode::Opaque);
  if (prepass) glDepthRange(0, 1);
  ++s.stats.cameras;
}

// True when an enabled mesh renderer's material samples the render target: it may come
// into view this frame, and a camera pass can not stop to draw the target.
bool MeshesSample(const Texture& t) {
  for (MeshRenderer* mr : detail::EnabledRenderers()) {
    const Material* m = mr->sharedMaterial.get();
    if (m && (m->mainTexture.get() == &t || m->emissionMap.get() == &t)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------
// [SECTION] Interface
// ---------------------------------------------------------------------------------

// Draws the targets this frame's quads show whose cameras skipped them (not shown last
// frame), so a card opened again never shows an old picture.
void CatchUpRenderTargets(const std::vector<UiQuad>& quads) {
  State& s = S();
  bool any = false;
  for (Camera* c : Camera::allCameras()) {
    // Fresh enough: drawn within its interval (this frame, for most).
    if (!c->targetTexture ||
        s.frame - TextureGpuAccess::renderedFrame(*c->targetTexture) < std::max(1, c->targetInterval))
      continue;
    Texture* t = c->targetTexture.get();
    if (std::none_of(quads.begin(), quads.end(), [t](const UiQuad& q) { return q.texture.get() == t; })) continue;
    RenderCamera(*c, CollectLights(c->transform().position()));
    if (!TextureGpuAccess::framebuffer(*t)) continue;
    TextureGpuAccess::renderedFrame(*t) = s.frame;
    detail::ResolveRenderTarget(*t);
    any = true;
  }
  if (any) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A quad's screen bounds, trimmed by its clip (empty when clipped away).
glm::vec4 BoundsOf(const UiQuad& q) {
  glm::vec2 lo = glm::min(glm::min(q.corners[0], q.corners[1]), glm::min(q.corners[2], q.corners[3]));
  glm::vec2 hi = glm::max(glm::max(q.corners[0], q.corners[1]), glm::max(q.corners[2], q.corners[3]));
  if (q.clip.z >= 0) {
    lo = glm::max(lo, glm::vec2(q.clip.x, q.clip.y));
    hi = glm::min(hi, glm::vec2(q.clip.x + q.clip.z, q.clip.y + q.clip.w));
  }
  return {lo, hi};
}

// Notes an opaque quad as an occluder when it is an upright rectangle big enough to
// hide a mesh; r is its bounds, trimmed by its clip (BoundsOf).
void AddOccluder(const UiQuad& q, const glm::vec4& r) {
  const glm::vec2* c = q.corners;
  if (c[0].y != c[1].y || c[1].x != c[2].x || c[2].y != c[3].y || c[3].x != c[0].x) return;
  constexpr float kSmallest = 48;  // pixels a side: smaller quads rarely hide a whole mesh
  if (r.z - r.x >= kSmallest && r.w - r.y >= kSmallest) S().uiOccluders.push_back(r);
}

// Which blended quads an opaque quad submitted after them overlaps: only those need the
// depth test in the blended pass, and the depth test is a good part of what a software
// rasterizer spends on blending text. Opaque quads are filed by the screen cells their
// bounds touch, so each blended quad is checked against the few near it.
constexpr int kCellPixels = 64;

// Clamped while still floats: a quad far off screen (or with NaN corners from a broken
// layout) must not overflow the conversion.
glm::ivec4 CellsOf(const glm::vec4& b, glm::ivec2 cells) {
  const glm::vec2 last(cells - 1);
  auto cell = [&](glm::vec2 p) {
    glm::vec2 c = glm::floor(p / static_cast<float>(kCellPixels));
    c = glm::vec2(std::isnan(c.x) ? 0.0f : c.x, std::isnan(c.y) ? 0.0f : c.y);
    return glm::ivec2(glm::clamp(c, glm::vec2(0), last));
  };
  return {cell(glm::vec2(b.x, b.y)), cell(glm::vec2(b.z, b.w))};
}

void FileOpaqueQuads(const std::vector<UiQuad>& quads) {
  State& s = S();
  s.uiCells = glm::max(glm::ivec2((Screen::width() + kCellPixels - 1) / kCellPixels,
                                  (Screen::height() + kCellPixels - 1) / kCellPixels),
                       glm::ivec2(1));
  s.uiCellOpaque.resize(static_cast<size_t>(s.uiCells.x) * static_cast<size_t>(s.uiCells.y));
  for (auto& cell : s.uiCellOpaque) cell.clear();
  for (size_t i = 0; i < quads.size(); ++i) {
    if (!quads[i].opaque || !s.uiVisible[i]) continue;
    glm::ivec4 c = CellsOf(s.uiBounds[i], s.uiCells);
    for (int y = c.y; y <= c.w; ++y)
      for (int x = c.x; x <= c.z; ++x) s.uiCellOpaque[static_cast<size_t>(y) * s.uiCells.x + x].push_back(static_cast<int>(i));
  }
}

bool UnderLaterOpaque(size_t index) {
  const State& s = S();
  const glm::vec4& b = s.uiBounds[index];
  if (b.z <= b.x || b.w <= b.y) return false;  // clipped away
  glm::ivec4 c = CellsOf(b, s.uiCells);
  for (int y = c.y; y <= c.w; ++y)
    for (int x = c.x; x <= c.z; ++x) {
      // Filed in submission order: walk back from the latest to the first one before it.
      const std::vector<int>& cell = s.uiCellOpaque[static_cast<size_t>(y) * s.uiCells.x + x];
      for (auto j = cell.rbegin(); j != cell.rend() && *j > static_cast<int>(index); ++j) {
        const glm::vec4& o = s.uiBounds[static_cast<size_t>(*j)];
        if (o.x < b.z && b.x < o.z && o.y < b.w && b.y < o.w) return true;
      }
    }
  return false;
}

// The blended quads in batches of one look each, in drawing order. A quad joins the
// latest batch of its look when nothing drawn after that batch overlaps it: blending
// order only matters where quads overlap, so the picture stays the same while the
// interface's alternating textures (font atlas, sprites, white) need far fewer draws.
// A big batch is judged by its bounding box alone, which keeps the work per quad small.
template <class SameLook>
void BatchBlendedQuads(bool prepass, SameLook sameLook) {
  State& s = S();
  const auto& quads = UiBatch::quads();
  constexpr size_t kLookBack = 12;     // batches searched back for one of the same look
  constexpr size_t kExactMembers = 24;  // larger batches: box test only
  auto overlap = [](const glm::vec4& a, const glm::vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; };
  size_t used = 0;
  s.uiBatchBoxes.clear();
  for (size_t i = 0; i < quads.size(); ++i) {
    if ((prepass && quads[i].opaque) || !s.uiVisible[i]) continue;
    const glm::vec4& b = s.uiBounds[i];
    size_t target = used;
    for (size_t k = used, looked = 0; k-- > 0 && looked < kLookBack; ++looked) {
      if (sameLook(quads[s.uiBatches[k].front()], quads[i])) {
        target = k;
        break;
      }
      if (!overlap(s.uiBatchBoxes[k], b)) continue;
      const std::vector<size_t>& members = s.uiBatches[k];
      if (members.size() > kExactMembers ||
          std::any_of(members.begin(), members.end(), [&](size_t m) { return overlap(s.uiBounds[m], b); }))
        break;
    }
    if (target == used) {
      if (s.uiBatches.size() == used) s.uiBatches.emplace_back();
      s.uiBatches[used].clear();
      s.uiBatchBoxes.push_back(b);
      ++used;
    }
    s.uiBatches[target].push_back(i);
    glm::vec4& box = s.uiBatchBoxes[target];
    box = {glm::min(glm::vec2(box), glm::vec2(b)), glm::max(glm::vec2(box.z, box.w), glm::vec2(b.z, b.w))};
  }
  s.uiBatches.resize(used);
}

// Uploads this frame's interface once: vertices with their depth by submission order
// (later quads nearer), and the index list of the passes. With a prepass the opaque
// quads come first, last submitted first, so each covers what is drawn after it; the
// others follow in submission order. Without one every quad is drawn in order with
// blending (an opaque quad blends to itself).
void BuildInterface(bool prepass) {
  State& s = S();
  const auto& quads = UiBatch::quads();
  s.uiFrame = s.frame;
  s.uiOpaqueRuns.clear();
  s.uiOccluders.clear();
  s.uiBlendedRuns.clear();
  if (quads.empty() || !s.uiProgram) return;
  const size_t n = quads.size();
  s.ui.resize(n * 4);
  UiVertex* v = s.ui.data();
  const float depthStep = kUiDepthBand / static_cast<float>(n + 1);
  for (size_t i = 0; i < n; ++i, v += 4) {
    const UiQuad& q = quads[i];
    glm::vec4 uv = q.uv;
    if (q.texture && q.texture->isRenderTarget()) uv = {uv.x, 1 - uv.y, uv.z, 1 - uv.w};
    const float depth = depthStep * static_cast<float>(n - i);
    const glm::u8vec4 color = ColorBytes(q.color);
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    for (int k = 0; k < 4; ++k) {
      v[k].position = q.corners[k];
      v[k].uv = uvs[k];
      v[k].color = color;
      v[k].depth = depth;
    }
  }
  s.uiIndices.clear();
  s.uiIndices.reserve(n * 6);
  auto sameLook = [](const UiQuad& a, const UiQuad& b) {
    bool sameClip = (a.clip.z < 0 && b.clip.z < 0) || a.clip == b.clip;
    return a.texture == b.texture && sameClip;
  };
  // Appends quad i to the list and to the current run of `runs`, or starts a new run.
  auto add = [&](size_t i, std::vector<UiRun>& runs, bool depthTest) {
    uint32_t b = static_cast<uint32_t>(i * 4);
    s.uiIndices.insert(s.uiIndices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    size_t at = s.uiIndices.size() / 6 - 1;
    if (!runs.empty() && runs.back().first + runs.back().count == at && sameLook(*runs.back().look, quads[i])) {
      // A run is depth tested when any of its quads must be: testing the others too is
      // always right (nothing opaque before them is nearer) and costs the rasterizer's
      // threads less than another draw costs this one.
      ++runs.back().count;
      runs.back().depthTest = runs.back().depthTest || depthTest;
    } else {
      runs.push_back({at, 1, &quads[i], depthTest});
    }
  };
  // Quads wholly off the screen (or clipped away) or too faint to change a pixel are
  // left out: hidden panels and spent effects still submit theirs.
  s.uiBounds.resize(n);
  s.uiVisible.resize(n);
  const glm::vec2 screen(Screen::width(), Screen::height());
  for (size_t i = 0; i < n; ++i) {
    const glm::vec4 b = s.uiBounds[i] = BoundsOf(quads[i]);
    s.uiVisible[i] = b.z > b.x && b.w > b.y && b.z > 0 && b.w > 0 && b.x < screen.x && b.y < screen.y &&
                     quads[i].color.a >= kFaintestAlpha;
  }
  if (prepass) {
    FileOpaqueQuads(quads);
    for (size_t i = n; i-- > 0;)
      if (quads[i].opaque && s.uiVisible[i]) {
        add(i, s.uiOpaqueRuns, true);
        AddOccluder(quads[i], s.uiBounds[i]);
      }
  }
  BatchBlendedQuads(prepass, sameLook);
  for (const std::vector<size_t>& batch : s.uiBatches)
    for (size_t i : batch) add(i, s.uiBlendedRuns, prepass && UnderLaterOpaque(i));

  detail::BindVertexArray(s.uiVao);
  StreamBuffer(GL_ARRAY_BUFFER, s.ui.data(), s.ui.size() * sizeof(UiVertex));
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, depth)));
  // The element binding belongs to the vertex array, which keeps it for both passes.
  StreamBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIndices.data(), s.uiIndices.size() * sizeof(uint32_t));
}

// Draws runs of the interface list with the interface program; blending as given.
void DrawUiRuns(const std::vector<UiRun>& runs, BlendMode blend) {
  State& s = S();
  if (runs.empty()) return;
  const int W = Screen::width(), H = Screen::height();
  glViewport(0, 0, W, H);
  detail::BindVertexArray(s.uiVao);
  UseProgram(s.uiProgram);
  glUniform2f(s.uiScreen, static_cast<float>(W), static_cast<float>(H));
  SetCull(false);
  // Straight alpha in, and the frame's alpha kept meaningful for readback.
  SetBlendOnly(blend);
  glm::ivec4 scissor(-1);
  int depthTest = -1;  // unknown
  for (const UiRun& run : runs) {
    const UiQuad& q = *run.look;
    if (depthTest != run.depthTest) {
      if (run.depthTest) glEnable(GL_DEPTH_TEST);
      else glDisable(GL_DEPTH_TEST);
      depthTest = run.depthTest;
    }
    detail::BindTexture(q.texture ? *q.texture : *WhiteTexture(), 0);
    SetScissor(q.clip.z >= 0);
    if (q.clip.z >= 0) {
      glm::ivec4 box(q.clip.x, H - q.clip.y - q.clip.w, std::max(0, q.clip.z), std::max(0, q.clip.w));
      if (box != scissor) glScissor(box.x, box.y, box.z, box.w);
      scissor = box;
    }
    DrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(run.first * 6 * sizeof(uint32_t)));
    ++s.stats.drawCalls;
  }
  SetScissor(false);
}

// The prepass: the interface's opaque quads, front to back, writing depth in the front
// band before the camera draws its scene behind them. A software rasterizer then skips
// shading every pixel of the room a panel hides, and the panels need no blending.
void DrawOpaqueInterface() {
  State& s = S();
  glDepthRange(0, 1);
  SetDepthWrite(true);
  DrawUiRuns(s.uiOpaqueRuns, BlendMode::Opaque);
}

// The rest of the interface, after every camera, in submission order. After a prepass
// it is depth tested, so what a later opaque quad covers stays hidden.
void DrawInterface() {
  State& s = S();
  const auto& quads = UiBatch::quads();
  s.stats.uiQuads = static_cast<int>(quads.size());
  if (quads.empty() || !s.uiProgram) return;
  CatchUpRenderTargets(quads);
  ResetFixedState();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (s.uiFrame != s.frame) BuildInterface(false);
  // Each run says whether it is depth tested (only after a prepass, see BuildInterface).
  glDepthFunc(GL_LEQUAL);
  SetDepthWrite(false);
  DrawUiRuns(s.uiBlendedRuns, BlendMode::AlphaBlend);
  glDepthFunc(GL_LESS);
  SetBlendOnly(BlendMode::Opaque);
  SetDepthWrite(true);
  glEnable(GL_DEPTH_TEST);
}

// ---------------------------------------------------------------------------------
// [SECTION] Screenshot
// ---------------------------------------------------------------------------------

bool WriteScreenshot(const std::string& path) {
  const int W = Screen::width(), H = Screen::height();
  std::vector<uint8_t> pixels(static_cast<size_t>(W) * static_cast<size_t>(H) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Row 0 of GL is the bottom row; PNG starts at the top. The frame is opaque.
  const size_t pitch = static_cast<size_t>(W) * 4;
  std::vector<uint8_t> flipped(pixels.size());
  for (int y = 0; y < H; ++y)
    std::memcpy(&flipped[static_cast<size_t>(y) * pitch], &pixels[static_cast<size_t>(H - 1 - y) * pitch], pitch);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), W, H, 32, static_cast<int>(pitch),
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    LogError(std::string("screenshot: cannot wrap the frame: ") + SDL_GetError());
    return false;
  }
  int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) {
    LogError("screenshot: cannot write " + path + ": " + IMG_GetError());
    return false;
  }
  Log("screenshot written: " + path + " (" + std::to_string(W) + "x" + std::to_string(H) + ")");
  return true;
}

// ---------------------------------------------------------------------------------
// [SECTION] Init / Shutdown
// ---------------------------------------------------------------------------------

// The programs, vertex arrays and fixed state: GL and this file's state only.
bool PrepareGlObjects() {
  State& s = S();
  int version = epoxy_gl_version();
  bool desktop = epoxy_is_desktop_gl();
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    LogError("OpenGL " + std::string(desktop ? "3.3" : "ES 3.0") + " is needed; the context offers " +
             std::to_string(version / 10) + "." + std::to_string(version % 10));
    return false;
  }
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  s.deviceName = std::string(renderer ? renderer : "?") + " / " + (ver ? ver : "?");

  s.colorProgram = detail::BuildProgram("particles", "", detail::kColorVertex, detail::kColorFragment);
  s.uiProgram = detail::BuildProgram("interface", "", detail::kUiVertex, detail::kColorFragment);
  s.skyProgram = detail::BuildProgram("sky", "", detail::kSkyVertex, detail::kSkyFragment);
  if (!s.colorProgram || !s.uiProgram || !s.skyProgram) return false;
  auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  s.colorViewProj = loc(s.colorProgram, "uViewProj");
  s.skyViewProj = loc(s.skyProgram, "uViewProj");
  s.skyEye = loc(s.skyProgram, "uEye");
  s.uiScreen = loc(s.uiProgram, "uScreen");
  glUseProgram(s.colorProgram);
  glUniform1i(loc(s.colorProgram, "uMainTex"), 0);
  glUseProgram(s.uiProgram);
  glUniform1i(loc(s.uiProgram, "uMainTex"), 0);

  glGenVertexArrays(1, &s.emptyVao);
  glGenBuffers(1, &s.quadIbo);
  s.quadIboCapacity = 0;
  // The vertex arrays of per-frame geometry; their buffers change with every upload.
  glGenVertexArrays(1, &s.dynVao);
  glBindVertexArray(s.dynVao);
  for (GLuint a : {0u, 2u, 3u}) glEnableVertexAttribArray(a);
  glGenVertexArrays(1, &s.uiVao);
  glBindVertexArray(s.uiVao);
  for (GLuint a : {0u, 1u, 2u, 4u}) glEnableVertexAttribArray(a);
  glBindVertexArray(0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Front faces are clockwise on screen (see mesh.cpp).
  glFrontFace(GL_CW);
  if (desktop) glEnable(GL_MULTISAMPLE);
  s.glPrepared = true;
  return true;
}

// The renderer's own pictures. Textures join the registry of GPU objects, so these are
// made on the engine's thread.
bool InitGl() {
  State& s = S();
  if (!s.glPrepared && !PrepareGlObjects()) return false;
  // The default particle: a soft round dot, white, alpha falling off to the rim.
  const int n = 64;
  std::vector<uint8_t> dot(static_cast<size_t>(n * n * 4));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      uint8_t* p = &dot[static_cast<size_t>((y * n + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * a * (3 - 2 * a) * 255);
    }
  s.particleDot = CreateTextureRGBA(n, n, dot.data(), true);
  s.particleDot->name = "particle dot";
  // The sun: a bright core a third of the sprite wide, in a glow that fades out.
  std::vector<uint8_t> sun(static_cast<size_t>(n * n * 4));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy) * 3;  // 1 at the core's rim
      float core = std::clamp((1.1f - r) / 0.2f, 0.0f, 1.0f);
      float glow = std::exp(-r * r * 0.35f) * 0.45f * std::clamp(3 - r, 0.0f, 1.0f);
      uint8_t* p = &sun[static_cast<size_t>((y * n + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::clamp(core + glow, 0.0f, 1.0f) * 255);
    }
  s.sunTexture = CreateTextureRGBA(n, n, sun.data(), true);
  s.sunTexture->name = "sun";
  return true;
}

// The programs and vertex arrays: deleted while their context lives, else only forgotten.
void ReleaseGlObjects(bool contextAlive) {
  State& s = S();
  for (LitProgram& p : s.lit) {
    if (p.id && contextAlive) glDeleteProgram(p.id);
    p = LitProgram{};
  }
  for (GLuint p : {s.colorProgram, s.uiProgram, s.skyProgram})
    if (p && contextAlive) glDeleteProgram(p);
  s.colorProgram = s.uiProgram = s.skyProgram = 0;
  if (!s.streamBuffers.empty() && contextAlive)
    glDeleteBuffers(static_cast<GLsizei>(s.streamBuffers.size()), s.streamBuffers.data());
  s.streamBuffers.clear();
  s.nextStream = 0;
  if (s.quadIbo && contextAlive) glDeleteBuffers(1, &s.quadIbo);
  for (GLuint v : {s.emptyVao, s.dynVao, s.uiVao})
    if (v && contextAlive) glDeleteVertexArrays(1, &v);
  s.quadIbo = s.emptyVao = s.dynVao = s.uiVao = 0;
  s.quadIboCapacity = 0;
  s.glPrepared = false;
}

ScriptCommandResult ShotCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return ScriptCommandResult::Fail("usage: shot FILE.png");
  if (S().headless) {
    LogWarning("shot " + args[0] + ": nothing is drawn in a headless run; no file written");
    return ScriptCommandResult::Ok();
  }
  if (!Renderer::RequestScreenshot(args[0])) return ScriptCommandResult::Fail("shot: cannot write " + args[0]);
  return ScriptCommandResult::Ok();
}

}  // namespace

// ---- frame stages ----

namespace detail {

void RenderCameras() {
  State& s = S();
  auto begin = Clock::now();
  double cpuBegin = ThreadSeconds();
  s.stats = RenderStats{};
  if (s.headless) return;
  detail::BeginCaptureFrame();
  s.nextStream = 0;
  detail::SetRenderFrame(++s.frame);
  ResetFixedState();
  std::vector<Camera*> cameras = Camera::allCameras();
  // Clear the screen when no camera covers it with a clear of its own.
  bool covered = false;
  for (Camera* c : cameras)
    if (!c->targetTexture && c->clearFlags != CameraClearFlags::DepthOnly &&
        c->clearFlags != CameraClearFlags::Nothing && c->rect == glm::vec4(0, 0, 1, 1))
      covered = true;
  if (!covered) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  // The opaque interface goes in before the 3D scene of the last screen camera, when
  // that camera fills the screen and clears depth (so nothing later draws over it).
  Camera* prepass = nullptr;
  for (Camera* c : cameras)
    if (!c->targetTexture) prepass = c;
  if (prepass && (prepass->clearFlags == CameraClearFlags::Nothing || prepass->rect != glm::vec4(0, 0, 1, 1)))
    prepass = nullptr;
  BuildInterface(prepass != nullptr);
  for (const std::weak_ptr<Texture>& w : s.resolveNextFrame)
    if (std::shared_ptr<Texture> t = w.lock(); t && TextureGpuAccess::framebuffer(*t))
      detail::ResolveRenderTarget(*t);
  s.resolveNextFrame.clear();
  // Pictures drawn for the first time are sampled at once: there is no older one to show.
  std::vector<Texture*> rendered;
  int targetTurn = 0;
  for (Camera* c : cameras) {
    if (c->targetTexture) {
      // Every Nth frame, cameras of the same interval taking turns; a picture not drawn
      // yet is drawn at once.
      const int interval = std::max(1, c->targetInterval);
      const int turn = targetTurn++;
      if (interval > 1 && TextureGpuAccess::renderedFrame(*c->targetTexture) >= 0 &&
          (s.frame + turn) % interval != 0)
        continue;
      // A picture nothing showed last frame (a card scrolled away or closed) is not
      // drawn; a card shown again catches up before the interface draws (see
      // DrawInterface).
      Texture& t = *c->targetTexture;
      if (TextureGpuAccess::renderedFrame(t) >= 0 && TextureGpuAccess::shownFrame(t) < s.frame - 1 &&
          !MeshesSample(t))
        continue;
      const bool first = TextureGpuAccess::renderedFrame(t) < 0;
      RenderCamera(*c, CollectLights(c->transform().position()));
      if (TextureGpuAccess::framebuffer(t)) {
        TextureGpuAccess::renderedFrame(t) = s.frame;
        if (first)
          rendered.push_back(&t);
        else
          s.resolveNextFrame.push_back(c->targetTexture);
      }
      continue;
    }
    // First pictures are final before any camera on the screen samples them.
    for (Texture* t : rendered) detail::ResolveRenderTarget(*t);
    rendered.clear();
    RenderCamera(*c, CollectLights(c->transform().position()), c == prepass);
  }
  for (Texture* t : rendered) detail::ResolveRenderTarget(*t);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // No flush here before the interface: a software rasterizer draws each flushed part
  // as a pass of its own, storing and reloading every tile of the frame between them.
  // Handing the 3D scene over early cost the busy room 8 ms a frame on two rasterizer
  // threads (1 ms on fifteen) against one pass at the swap.
  s.wall = Clock::now() - begin;
  s.cpu = ThreadSeconds() - cpuBegin;
}

void RenderInterfaceAndFinish() {
  State& s = S();
  if (s.headless) {
    s.stats.uiQuads = static_cast<int>(UiBatch::submittedThisFrame());
    UiBatch::Clear();
    ExpireDebugLines(true);
    return;
  }
  auto begin = Clock::now();
  double cpuBegin = ThreadSeconds();
  DrawInterface();
  UiBatch::Clear();
  s.wall += Clock::now() - begin;
  s.cpu += ThreadSeconds() - cpuBegin;
  s.stats.cpuMilliseconds = s.cpu * 1000;
  s.stats.textureUploads = detail::TextureUploadsThisFrame();
  s.stats.wallMilliseconds = std::chrono::duration<double, std::milli>(s.wall).count();
  detail::EndCaptureFrame();
  if (!s.screenshotPath.empty()) {
    std::string path = std::move(s.screenshotPath);
    s.screenshotPath.clear();
    if (WriteScreenshot(path)) ++s.screenshots;
  }
  ExpireDebugLines(true);
}

}  // namespace detail

void Renderer::RegisterComponents() {
  RegisterRenderComponents();
  RegisterScriptCommand("shot", ShotCommand);
}

bool Renderer::PrepareGl() {
  State& s = S();
  if (s.initialized || s.glPrepared) return true;
  return PrepareGlObjects();
}

bool Renderer::Init(bool headless) {
  State& s = S();
  RegisterComponents();
  if (s.initialized && s.headless != headless) Shutdown();
  if (!s.initialized) {
    s.headless = headless;
    if (!headless) {
      if (!InitGl()) return false;
      detail::SetGlAlive(true);
    }
    s.initialized = true;
  }
  // Engine::Shutdown forgets hooks; removing stale ids is harmless.
  Engine::RemoveHook(s.endHook);
  // The cameras draw at the end of the frame, once the interface of the frame is known:
  // its opaque parts go in before the 3D scene.
  s.endHook = Engine::AddHook(FrameStage::EndOfFrame, "render: cameras, interface, screenshot", [](float) {
    detail::RenderCameras();
    detail::RenderInterfaceAndFinish();
  });
  return true;
}

void Renderer::Shutdown() {
  State& s = S();
  Engine::RemoveHook(s.endHook);
  s.endHook = 0;
  if (s.initialized && !s.headless && detail::GlAlive()) {
    s.particleDot.reset();
    s.sunTexture.reset();
    s.skyDome.reset();
    s.domeValid = false;
    detail::ReleaseAllGpuObjects();
    ReleaseGlObjects(true);
    detail::SetGlAlive(false);
  } else if (s.glPrepared && !s.initialized) {
    ReleaseGlObjects(true);  // prepared for a start that stopped before Init
  }
  // With the context gone first, the ids are only forgotten, so Init makes new ones.
  if (s.glPrepared) ReleaseGlObjects(false);
  s.initialized = false;
  s.headless = true;
  s.screenshotPath.clear();
  s.resolveNextFrame.clear();
}

bool Renderer::initialized() { return S().initialized; }
bool Renderer::headless() { return S().headless; }

bool Renderer::RequestScreenshot(const std::string& path) {
  State& s = S();
  if (!s.initialized || s.headless) {
    LogWarning("screenshot " + path + ": nothing is drawn in a headless run");
    return false;
  }
  std::filesystem::path p(path);
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (path.empty() || ext != ".png") {
    LogError("screenshot: \"" + path + "\" must name a .png file");
    return false;
  }
  std::error_code ec;
  if (p.has_parent_path() && !std::filesystem::is_directory(p.parent_path(), ec)) {
    LogError("screenshot: folder " + p.parent_path().string() + " does not exist");
    return false;
  }
  s.screenshotPath = path;
  return true;
}

int Renderer::screenshotsWritten() { return S().screenshots; }

namespace {

// Straight RGBA8 of a loaded surface, rows from the top; frees the surface.
bool TakePixels(SDL_Surface* loaded, const std::string& what, int& width, int& height, std::vector<uint8_t>& rgba) {
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!converted) {
    LogWarning("cannot convert picture " + what + ": " + SDL_GetError());
    return false;
  }
  width = converted->w;
  height = converted->h;
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  SDL_LockSurface(converted);
  for (int y = 0; y < height; ++y)
    std::memcpy(&rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4],
                static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * static_cast<size_t>(converted->pitch),
                static_cast<size_t>(width) * 4);
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return true;
}

}  // namespace

bool Renderer::ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    LogWarning("cannot read picture " + path + ": " + IMG_GetError());
    return false;
  }
  return TakePixels(loaded, path, width, height, rgba);
}

namespace {

bool IsPngOrJpeg(std::string_view b) {
  static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return true;
  return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xff && static_cast<unsigned char>(b[1]) == 0xd8 &&
         static_cast<unsigned char>(b[2]) == 0xff;
}

}  // namespace

bool Renderer::DecodePicture(std::string_view bytes, int& width, int& height, std::vector<uint8_t>& rgba) {
  // SDL_image would also read BMP, TGA, XPM...: a download is only ever PNG or JPEG.
  if (!IsPngOrJpeg(bytes)) {
    LogWarning("cannot read downloaded picture: not a PNG or JPEG");
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!loaded) {
    LogWarning(std::string("cannot read downloaded picture: ") + IMG_GetError());
    return false;
  }
  if (loaded->w <= 0 || loaded->h <= 0) {
    SDL_FreeSurface(loaded);
    return false;
  }
  return TakePixels(loaded, "(download)", width, height, rgba);
}

std::string Renderer::EncodePng(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return {};
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return {};
  std::string out;
  SDL_RWops* rw = SDL_AllocRW();
  // A growing memory sink: SDL has none of its own.
  if (rw) {
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t num) -> size_t {
      static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(data), size * num);
      return num;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
      SDL_FreeRW(ctx);
      return 0;
    };
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) out.clear();
  }
  SDL_FreeSurface(surface);
  return out;
}

std::shared_ptr<Texture> DownloadErrorTexture() {
  static std::shared_ptr<Texture> texture = [] {
    std::vector<uint8_t> rgba(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint8_t* p = &rgba[static_cast<size_t>(y * 8 + x) * 4];
        const bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
        p[0] = magenta ? 255 : 0;
        p[1] = 0;
        p[2] = magenta ? 255 : 0;
        p[3] = 255;
      }
    auto t = std::make_shared<Texture>(8, 8, rgba.data(), false);
    t->name = "download-error";
    return t;
  }();
  return texture;
}

std::shared_ptr<Texture> TextureFromDownload(bool ok, std::string_view bytes) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  if (!ok || !Renderer::DecodePicture(bytes, w, h, rgba)) return DownloadErrorTexture();
  return std::make_shared<Texture>(w, h, rgba.data(), true);
}

const RenderStats& Renderer::stats() { return S().stats; }
RenderResources Renderer::resources() { return detail::CountResources(); }
std::string Renderer::deviceName() { return S().deviceName; }

}  // namespace platform
