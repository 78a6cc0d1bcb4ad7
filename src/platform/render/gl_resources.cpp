// GPU copies of textures and meshes, made lazily on first draw and kept in step with
// their CPU versions; shader compilation.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/core/log.h"
#include "platform/render/detail/gl_device.h"
#include "platform/render/detail/render_internal.h"

namespace platform::detail {
namespace {
bool glAlive = false;
int64_t renderFrame = 0;
int uploadsThisFrame = 0;  // for RenderStats

// The bindings this module last made. A frame binds the same few textures and vertex
// arrays over and over; each call the driver sees costs it a state check.
constexpr GLuint kUnknown = ~0u;
struct Bindings {
  int unit = -1;
  GLuint texture[2] = {kUnknown, kUnknown};
  GLuint vao = kUnknown;
};
Bindings bound;

void UseUnit(int unit) {
  if (bound.unit == unit) return;
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  bound.unit = unit;
}

void BindTextureObject(int unit, GLuint id) {
  UseUnit(unit);
  if (unit < 2 && bound.texture[unit] == id) return;
  glBindTexture(GL_TEXTURE_2D, id);
  if (unit < 2) bound.texture[unit] = id;
}

// Deleting an object unbinds it, and its name may come back from the next glGen call.
void ForgetTexture(GLuint id) {
  for (GLuint& t : bound.texture)
    if (t == id) t = kUnknown;
}

std::unordered_set<Texture*>& Textures() {
  static std::unordered_set<Texture*> set;
  return set;
}
std::unordered_set<Mesh*>& Meshes() {
  static std::unordered_set<Mesh*> set;
  return set;
}
}  // namespace

void TrackTexture(Texture* texture, bool live) {
  if (live)
    Textures().insert(texture);
  else
    Textures().erase(texture);
}

void TrackMesh(Mesh* mesh, bool live) {
  if (live)
    Meshes().insert(mesh);
  else
    Meshes().erase(mesh);
}

bool ContextCurrent();

namespace {
// A GPU-only texture's texels come back to the CPU before its GPU copy goes, with the
// rectangles not yet uploaded written over them, so a later renderer uploads it whole.
void ReadBack(Texture& t) {
  if (!t.pixels().empty()) return;  // not uploaded since it was given: nothing on the GPU is newer
  std::vector<uint8_t>& pixels = TextureGpuAccess::pixels(t);
  const size_t n = t.alphaOnly() ? 1 : 4, texels = static_cast<size_t>(t.width()) * static_cast<size_t>(t.height());
  pixels.assign(texels * n, 0);
  const unsigned id = TextureGpuAccess::texture(t);
  if (id && ContextCurrent() && TextureGpuAccess::uploadedWidth(t) == t.width() && TextureGpuAccess::uploadedHeight(t) == t.height()) {
    // Through a framebuffer, as GLES has no glGetTexImage; RGBA is the one read format
    // every colour attachment allows, so a coverage page comes back in its red bytes.
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
    if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      std::vector<uint8_t> rgba(n == 4 ? 0 : static_cast<size_t>(t.width()) * 4);
      if (n == 4) {
        glReadPixels(0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      } else {
        for (int y = 0; y < t.height(); ++y) {
          glReadPixels(0, y, t.width(), 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
          uint8_t* row = pixels.data() + static_cast<size_t>(y) * t.width();
          for (int x = 0; x < t.width(); ++x) row[x] = rgba[static_cast<size_t>(x) * 4];
        }
      }
    } else {
      LogError("texture " + t.name + ": the driver would not read it back, so it comes back cleared");
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
  }
  std::vector<TextureGpuAccess::Region> regions;
  regions.swap(TextureGpuAccess::pendingRegions(t));
  for (const TextureGpuAccess::Region& r : regions) t.WriteRegion(r.x, r.y, r.w, r.h, r.texels.data());
}
}  // namespace

void ReleaseAllGpuObjects() {
  for (Texture* t : Textures()) {
    if (t->gpuOnly()) ReadBack(*t);
    ReleaseTextureObjects(TextureGpuAccess::texture(*t), TextureGpuAccess::framebuffer(*t), TextureGpuAccess::depth(*t),
                          TextureGpuAccess::color(*t));
    TextureGpuAccess::texture(*t) = TextureGpuAccess::framebuffer(*t) = TextureGpuAccess::depth(*t) = 0;
    TextureGpuAccess::color(*t) = 0;
    TextureGpuAccess::renderedFrame(*t) = TextureGpuAccess::shownFrame(*t) = -1;
    TextureGpuAccess::uploadedVersion(*t) = 0;
    TextureGpuAccess::uploadedWidth(*t) = TextureGpuAccess::uploadedHeight(*t) = 0;
    TextureGpuAccess::samplerDirty(*t) = true;
  }
  for (Mesh* m : Meshes()) {
    ReleaseMeshObjects(MeshGpuAccess::vao(*m), MeshGpuAccess::vbo(*m), MeshGpuAccess::ibo(*m));
    MeshGpuAccess::vao(*m) = MeshGpuAccess::vbo(*m) = MeshGpuAccess::ibo(*m) = 0;
    MeshGpuAccess::uploadedVersion(*m) = 0;
  }
}

RenderResources CountResources() {
  RenderResources r;
  for (Texture* t : Textures()) {
    ++r.textures;
    r.textureCpuBytes += t->cpuBytes();
    const size_t w = static_cast<size_t>(std::max(0, TextureGpuAccess::uploadedWidth(*t)));
    const size_t h = static_cast<size_t>(std::max(0, TextureGpuAccess::uploadedHeight(*t)));
    size_t gpu = w * h * (t->alphaOnly() ? 1 : 4);
    if (t->mipmaps()) gpu += gpu / 3;  // the smaller levels
    if (t->isRenderTarget() && TextureGpuAccess::texture(*t)) {
      // Colour twice (drawn and shown) and a 24-bit depth buffer kept as 32.
      const size_t px = static_cast<size_t>(t->width()) * static_cast<size_t>(t->height());
      gpu = px * 4 * (TextureGpuAccess::color(*t) ? 2 : 1) + (TextureGpuAccess::depth(*t) ? px * 4 : 0);
    }
    r.textureGpuBytes += gpu;
  }
  for (Mesh* m : Meshes()) {
    ++r.meshes;
    const size_t bytes = m->vertices().size() * sizeof(Vertex) + m->indices().size() * sizeof(uint32_t);
    r.meshCpuBytes += bytes;
    if (MeshGpuAccess::vbo(*m)) r.meshGpuBytes += bytes;
  }
  return r;
}

void SetGlAlive(bool alive) {
  glAlive = alive;
  ForgetBindings();
}
void ForgetBindings() { bound = Bindings{}; }

void BindVertexArray(unsigned vao) {
  if (bound.vao == vao) return;
  glBindVertexArray(vao);
  bound.vao = vao;
}
void SetRenderFrame(int64_t frame) {
  renderFrame = frame;
  uploadsThisFrame = 0;
}
int TextureUploadsThisFrame() { return uploadsThisFrame; }
bool GlAlive() { return glAlive; }

// Objects outliving the context (static caches at exit, a backend shut down before the
// renderer) have nothing left to free, and GL calls without a context would abort.
bool ContextCurrent() { return glAlive && SDL_GL_GetCurrentContext() != nullptr; }

void ReleaseTextureObjects(unsigned texture, unsigned framebuffer, unsigned depth, unsigned color) {
  if (!ContextCurrent()) return;
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (depth) glDeleteRenderbuffers(1, &depth);
  if (texture) glDeleteTextures(1, &texture), ForgetTexture(texture);
  if (color) glDeleteTextures(1, &color), ForgetTexture(color);
}

void ReleaseMeshObjects(unsigned vao, unsigned vbo, unsigned ibo) {
  if (!ContextCurrent()) return;
  if (vao) {
    glDeleteVertexArrays(1, &vao);
    if (bound.vao == vao) bound.vao = kUnknown;
  }
  if (vbo) glDeleteBuffers(1, &vbo);
  if (ibo) glDeleteBuffers(1, &ibo);
}

std::string ShaderPreamble() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
}

namespace {
GLuint Compile(GLenum stage, const char* name, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    LogError(std::string("shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
             " does not compile: " + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

GLuint BuildProgram(const char* name, const std::string& defines, const char* vertexBody, const char* fragmentBody) {
  std::string head = ShaderPreamble() + defines;
  GLuint vs = Compile(GL_VERTEX_SHADER, name, head + vertexBody);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, name, head + fragmentBody);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    LogError(std::string("shader ") + name + " does not link: " + log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

namespace {
// The smaller levels, each the 2x2 average of the one above (edges clamp when a size is
// odd), uploaded level by level. Made on the CPU because a software rasterizer makes
// them with its blitter, whose shaders it compiles on first use: a fifth of a second
// of the first frame, and more for each new size.
void UploadMipLevels(const Texture& t) {
  // Level 1 is read from the texture's pixels, not a copy of them; later levels from
  // the one made before.
  const uint8_t* above = t.pixels().data();
  std::vector<uint8_t> made[2];
  const size_t n = t.alphaOnly() ? 1 : 4;  // bytes a texel
  int w = t.width(), h = t.height();
  for (int level = 1; w > 1 || h > 1; ++level) {
    int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<uint8_t>& below = made[level % 2];
    below.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * n);
    for (int y = 0; y < nh; ++y) {
      int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < nw; ++x) {
        int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        const uint8_t* a = &above[(static_cast<size_t>(y0) * w + x0) * n];
        const uint8_t* b = &above[(static_cast<size_t>(y0) * w + x1) * n];
        const uint8_t* c = &above[(static_cast<size_t>(y1) * w + x0) * n];
        const uint8_t* d = &above[(static_cast<size_t>(y1) * w + x1) * n];
        uint8_t* o = &below[(static_cast<size_t>(y) * nw + x) * n];
        for (size_t k = 0; k < n; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
      }
    }
    glTexImage2D(GL_TEXTURE_2D, level, n == 1 ? GL_R8 : GL_RGBA8, nw, nh, 0, n == 1 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                 below.data());
    above = below.data();
    w = nw;
    h = nh;
  }
}

// Zeros in bands of rows, so clearing a page never needs a page of memory.
void ClearLevel(const Texture& t, GLenum format) {
  constexpr int kRows = 64;
  const size_t row = static_cast<size_t>(t.width()) * (t.alphaOnly() ? 1 : 4);
  const std::vector<uint8_t> zeros(row * static_cast<size_t>(std::min(kRows, t.height())), 0);
  for (int y = 0; y < t.height(); y += kRows)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, t.width(), std::min(kRows, t.height() - y), format, GL_UNSIGNED_BYTE,
                    zeros.data());
}
}  // namespace

void BindTexture(Texture& t, int unit) {
  unsigned& id = TextureGpuAccess::texture(t);
  if (!id) glGenTextures(1, &id);
  BindTextureObject(unit, id);
  if (t.isRenderTarget()) TextureGpuAccess::shownFrame(t) = renderFrame;
  if (!t.isRenderTarget() && TextureGpuAccess::uploadedVersion(t) != t.version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int& w = TextureGpuAccess::uploadedWidth(t);
    int& h = TextureGpuAccess::uploadedHeight(t);
    const GLenum format = t.alphaOnly() ? GL_RED : GL_RGBA;
    const std::vector<uint8_t>& pixels = t.pixels();  // its own, or the shared image
    const bool whole = !pixels.empty();
    if (w != t.width() || h != t.height()) {
      glTexImage2D(GL_TEXTURE_2D, 0, t.alphaOnly() ? GL_R8 : GL_RGBA8, t.width(), t.height(), 0, format,
                   GL_UNSIGNED_BYTE, whole ? pixels.data() : nullptr);
      // Coverage reads as white with that alpha, so every shader samples it as RGBA.
      const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      const GLint identity[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, t.alphaOnly() ? swizzle : identity);
      // A new store's texels are undefined: the gaps an atlas keeps clear must read clear.
      if (!whole) ClearLevel(t, format);
    } else if (whole) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), format, GL_UNSIGNED_BYTE, pixels.data());
    }
    w = t.width();
    h = t.height();
    if (whole && t.mipmaps()) UploadMipLevels(t);
    // The rectangles written since: level 0 alone (GPU-only textures have no mip levels).
    std::vector<TextureGpuAccess::Region> regions;
    regions.swap(TextureGpuAccess::pendingRegions(t));
    for (const TextureGpuAccess::Region& r : regions)
      glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, format, GL_UNSIGNED_BYTE, r.texels.data());
    if (t.gpuOnly() && whole) std::vector<uint8_t>().swap(TextureGpuAccess::pixels(t));  // the driver holds them now
    TextureGpuAccess::uploadedVersion(t) = t.version();
    ++uploadsThisFrame;
  }
  if (TextureGpuAccess::samplerDirty(t)) {
    bool mips = t.mipmaps() && !t.isRenderTarget();
    GLint mag = t.linearFilter() ? GL_LINEAR : GL_NEAREST;
    // Bilinear within the nearest level: a software rasterizer pays for the second
    // level of trilinear filtering on every pixel of a floor, for a blend few notice.
    GLint min = mips ? (t.linearFilter() ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST) : mag;
    GLint wrap = t.wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    TextureGpuAccess::samplerDirty(t) = false;
  }
}

bool PrepareRenderTarget(Texture& t) {
  unsigned& fbo = TextureGpuAccess::framebuffer(t);
  if (fbo && TextureGpuAccess::uploadedWidth(t) == t.width() && TextureGpuAccess::uploadedHeight(t) == t.height()) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return true;
  }
  unsigned& tex = TextureGpuAccess::texture(t);
  unsigned& color = TextureGpuAccess::color(t);
  unsigned& depth = TextureGpuAccess::depth(t);
  for (unsigned* id : {&tex, &color}) {
    if (!*id) glGenTextures(1, id);
    BindTextureObject(0, *id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  // One level each; the one sampled gets its filtering when it is first bound.
  TextureGpuAccess::attachmentBehind(t) = false;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  TextureGpuAccess::samplerDirty(t) = true;
  if (!depth) glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width(), t.height());
  if (!fbo) glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  TextureGpuAccess::uploadedWidth(t) = t.width();
  TextureGpuAccess::uploadedHeight(t) = t.height();
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogError("render texture " + std::to_string(t.width()) + "x" + std::to_string(t.height()) +
             ": the driver refused its framebuffer");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  return true;
}

void ResolveRenderTarget(Texture& t) {
  unsigned fbo = TextureGpuAccess::framebuffer(t);
  unsigned& tex = TextureGpuAccess::texture(t);
  unsigned& color = TextureGpuAccess::color(t);
  // Nothing drawn since the last trade (a second camera of the same picture): trading
  // again would bring the older picture back.
  if (!fbo || !tex || !color || TextureGpuAccess::attachmentBehind(t)) return;
  // The new picture becomes the one sampled, and the one shown until now the next to
  // draw into: no copy, and no wait for the rasterizer to finish the picture.
  std::swap(tex, color);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  TextureGpuAccess::samplerDirty(t) = true;  // the attachment was left unfiltered
  TextureGpuAccess::attachmentBehind(t) = true;
}

void RestoreLastPicture(Texture& t) {
  if (!TextureGpuAccess::attachmentBehind(t)) return;
  TextureGpuAccess::attachmentBehind(t) = false;
  unsigned fbo = TextureGpuAccess::framebuffer(t), tex = TextureGpuAccess::texture(t);
  if (!fbo || !tex) return;
  unsigned from = 0;
  glGenFramebuffers(1, &from);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  glBlitFramebuffer(0, 0, t.width(), t.height(), 0, 0, t.width(), t.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &from);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

void BindMesh(Mesh& m) {
  unsigned& vao = MeshGpuAccess::vao(m);
  if (!vao) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &MeshGpuAccess::vbo(m));
    glGenBuffers(1, &MeshGpuAccess::ibo(m));
    BindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, MeshGpuAccess::vbo(m));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, MeshGpuAccess::ibo(m));
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  } else {
    BindVertexArray(vao);
  }
  if (MeshGpuAccess::uploadedVersion(m) != m.version()) {
    glBindBuffer(GL_ARRAY_BUFFER, MeshGpuAccess::vbo(m));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices().size() * sizeof(Vertex)), m.vertices().data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices().size() * sizeof(uint32_t)),
                 m.indices().data(), GL_STATIC_DRAW);
    MeshGpuAccess::uploadedVersion(m) = m.version();
  }
}

}  // namespace platform::detail

namespace platform {
bool GpuTexturesLive() { return detail::GlAlive(); }
}  // namespace platform
