// The bare-GL playback of a recorded frame. Everything is made up front (programs,
// vertex arrays, textures); per frame only what the game rewrites each frame (its
// streamed buffers) is uploaded again, and states, uniforms and bindings are set only
// when they differ from the draw before: the least a plain GL program could do.
#include "bare_replay.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace bench_room {
namespace {

using platform::CapturedCommand;
using platform::CapturedState;
using platform::FrameCapture;

// A failed compile is only logged, with the message cut to what fits the 1024-byte buffer. The
// shader name comes back either way, and the caller has to delete it.
GLuint Compile(GLenum stage, const std::string& source) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "replay: shader does not compile: %s\n", log);
  }
  return s;
}

bool Enable(GLenum cap, bool on) {
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
  return on;
}

}  // namespace

// GL names are kept at the same index as their entry in the recording: programs[i], buffers[i] and
// textures[i] belong to the frame's i-th program, buffer and texture. The fields after the
// locations mirror what Draw last set in the context, so a GL call that changes such state outside
// Draw has to be followed by Forget.
struct BareReplay::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Borrowed, not copied: Open stores the address, and every replay reads commands and streamed
  // bytes through it, so the capture must outlive the replays.
  const FrameCapture* frame = nullptr;
  std::vector<GLuint> programs, buffers, textures;
  // One vertex array per distinct (attributes, element buffer) of the frame.
  std::vector<GLuint> vaos;
  // Index into vaos for each command. A clear keeps 0 and never uses it, because Draw returns
  // before the lookup.
  std::vector<int> commandVao;
  // Uniform locations per command, resolved up front.
  std::vector<std::vector<GLint>> locations;

  // What was last set, so a draw sets only what changed.
  bool known = false;
  CapturedState state;
  GLuint program = 0, vao = 0;
  // Texture unit to the GL name bound there; 0 is a real entry meaning that nothing is bound.
  std::map<int, GLuint> unitTexture;
  std::map<int, std::tuple<GLuint, size_t, size_t>> blockBuffer;
  // GL stores uniform values in the program object, so the key pairs program and location. A value
  // stays valid while other programs are in use and need not be sent again on the way back.
  std::map<std::pair<GLuint, GLint>, std::vector<float>> floats;
  std::map<std::pair<GLuint, GLint>, std::vector<int>> ints;

  // Zero works as "unknown" for program and vao because GL never hands out 0 as a name, so the
  // next draw's comparison fails and binds both.
  void Forget() {
    known = false;
    program = vao = 0;
    unitTexture.clear();
    blockBuffer.clear();
    floats.clear();
    ints.clear();
  }

  void ApplyState(const CapturedState& s) {
    const CapturedState& o = state;
    if (!known || std::memcmp(o.viewport, s.viewport, sizeof s.viewport) != 0)
      glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    if (!known || o.scissorTest != s.scissorTest) Enable(GL_SCISSOR_TEST, s.scissorTest);
    if (s.scissorTest && (!known || std::memcmp(o.scissor, s.scissor, sizeof s.scissor) != 0))
      glScissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
    if (!known || o.depthTest != s.depthTest) Enable(GL_DEPTH_TEST, s.depthTest);
    if (!known || o.depthFunc != s.depthFunc) glDepthFunc(s.depthFunc);
    if (!known || o.depthMask != s.depthMask) glDepthMask(s.depthMask ? GL_TRUE : GL_FALSE);
    if (!known || o.depthRange[0] != s.depthRange[0] || o.depthRange[1] != s.depthRange[1])
      glDepthRange(s.depthRange[0], s.depthRange[1]);
    if (!known || o.blend != s.blend) Enable(GL_BLEND, s.blend);
    if (s.blend && (!known || std::memcmp(o.blendFunc, s.blendFunc, sizeof s.blendFunc) != 0))
      glBlendFuncSeparate(s.blendFunc[0], s.blendFunc[1], s.blendFunc[2], s.blendFunc[3]);
    if (!known || o.cullFace != s.cullFace) Enable(GL_CULL_FACE, s.cullFace);
    if (!known || o.cullMode != s.cullMode) glCullFace(s.cullMode);
    if (!known || o.frontFace != s.frontFace) glFrontFace(s.frontFace);
    state = s;
    known = true;
  }

  // The index selects the command and its entries in locations and commandVao, which Open filled
  // in the same order. The replay's context must be current.
  void Draw(size_t index) {
    const CapturedCommand& c = frame->commands[index];
    // Clears need this too: glClear obeys the scissor test and the depth mask.
    ApplyState(c.state);
    if (c.kind == CapturedCommand::Kind::Clear) {
      glClearColor(c.clearColor[0], c.clearColor[1], c.clearColor[2], c.clearColor[3]);
      glClearDepth(c.clearDepth);
      glClear(c.clearMask);
      return;
    }
    GLuint p = programs[static_cast<size_t>(c.program)];
    // The assignment updates the cache within the call. It has to come before the uniforms, since
    // glUniform writes to the program in use.
    if (p != program) glUseProgram(program = p);
    for (size_t u = 0; u < c.uniforms.size(); ++u) {
      GLint loc = locations[index][u];
      // -1 means the linked program has no such active uniform. Skipping it also keeps all such
      // uniforms from sharing one cache key.
      if (loc < 0) continue;
      const auto& cu = c.uniforms[u];
      auto key = std::make_pair(p, loc);
      // Filled ints select the integer path without looking at the type; otherwise the value is
      // taken from floats.
      if (!cu.ints.empty()) {
        auto it = ints.find(key);
        if (it != ints.end() && it->second == cu.ints) continue;
        ints[key] = cu.ints;
        if (cu.ints.size() == 1) glUniform1i(loc, cu.ints[0]);
        else if (cu.ints.size() == 4) glUniform4iv(loc, 1, cu.ints.data());
        continue;
      }
      auto it = floats.find(key);
      // For example, two draws with the same program and the same 16 matrix floats send the matrix
      // once: the second finds an equal vector here and moves on.
      if (it != floats.end() && it->second == cu.floats) continue;
      floats[key] = cu.floats;
      switch (cu.type) {
        case GL_FLOAT: glUniform1fv(loc, 1, cu.floats.data()); break;
        case GL_FLOAT_VEC2: glUniform2fv(loc, 1, cu.floats.data()); break;
        case GL_FLOAT_VEC3: glUniform3fv(loc, 1, cu.floats.data()); break;
        case GL_FLOAT_VEC4: glUniform4fv(loc, 1, cu.floats.data()); break;
        case GL_FLOAT_MAT3: glUniformMatrix3fv(loc, 1, GL_FALSE, cu.floats.data()); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(loc, 1, GL_FALSE, cu.floats.data()); break;
        default: break;
      }
    }
    for (const auto& b : c.blocks) {
      if (b.buffer < 0) continue;
      GLuint id = buffers[static_cast<size_t>(b.buffer)];
      // Buffer, offset and size are compared together, so moving from offset 0 to 256 within one
      // buffer counts as a change and binds again.
      auto want = std::make_tuple(id, b.offset, b.size);
      auto it = blockBuffer.find(b.binding);
      if (it != blockBuffer.end() && it->second == want) continue;
      blockBuffer[b.binding] = want;
      // Size 0 stands for the whole buffer and ignores the offset; glBindBufferRange would reject
      // a size of 0.
      if (b.size == 0)
        glBindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(b.binding), id);
      else
        glBindBufferRange(GL_UNIFORM_BUFFER, static_cast<GLuint>(b.binding), id, static_cast<GLintptr>(b.offset),
                          static_cast<GLsizeiptr>(b.size));
    }
    for (const auto& t : c.textures) {
      GLuint id = t.texture >= 0 ? textures[static_cast<size_t>(t.texture)] : 0;
      auto it = unitTexture.find(t.unit);
      if (it != unitTexture.end() && it->second == id) continue;
      unitTexture[t.unit] = id;
      // glBindTexture acts on the active unit, so the unit has to be selected first.
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(t.unit));
      glBindTexture(GL_TEXTURE_2D, id);
    }
    GLuint v = vaos[static_cast<size_t>(commandVao[index])];
    // The vertex array carries the attribute pointers and the element buffer, so an indexed draw
    // needs no further buffer binding.
    if (v != vao) glBindVertexArray(vao = v);
    if (c.kind == CapturedCommand::Kind::DrawElements)
      glDrawElements(c.mode, c.count, c.indexType, reinterpret_cast<const void*>(c.indexOffset));
    else
      glDrawArrays(c.mode, c.first, c.count);
  }

  // Replacing the whole store keeps the buffer's name, so vertex arrays and block bindings that
  // refer to it stay valid. The copy-write target is used because binding to it disturbs neither
  // the vertex array's element buffer nor the uniform bindings.
  void UploadStreamed() {
    for (size_t b = 0; b < frame->buffers.size(); ++b) {
      if (!frame->buffers[b].streamed) continue;
      glBindBuffer(GL_COPY_WRITE_BUFFER, buffers[b]);
      glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(frame->buffers[b].bytes.size()),
                   frame->buffers[b].bytes.data(), GL_STREAM_DRAW);
    }
  }
};

BareReplay::BareReplay() : impl_(std::make_unique<Impl>()) {}

// GL names belong to a context, so the replay's own must be current while they are deleted. The
// caller's is put back before the replay's context goes. Without a context there is nothing to
// release.
BareReplay::~BareReplay() {
  if (!impl_->context) return;
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  glDeleteVertexArrays(static_cast<GLsizei>(impl_->vaos.size()), impl_->vaos.data());
  glDeleteBuffers(static_cast<GLsizei>(impl_->buffers.size()), impl_->buffers.data());
  glDeleteTextures(static_cast<GLsizei>(impl_->textures.size()), impl_->textures.data());
  for (GLuint p : impl_->programs) glDeleteProgram(p);
  SDL_GL_MakeCurrent(w, previous);
  SDL_GL_DeleteContext(impl_->context);
}

// Call it once per object, before any replay: programs and uniform locations are appended, so
// after a second call the old entries would still be found first.
bool BareReplay::Open(SDL_Window* window, const FrameCapture& frame) {
  Impl& m = *impl_;
  // Read before the new context is created, because SDL makes a new context current at once.
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  m.window = window;
  m.frame = &frame;
  m.context = SDL_GL_CreateContext(window);  // same attributes as the game's, still set
  if (!m.context) {
    std::fprintf(stderr, "replay: no context: %s\n", SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window, m.context);
  // Swaps then do not wait for the display's refresh, which would otherwise hide the frame's real
  // cost. The setting applies to the current context, hence after the switch.
  SDL_GL_SetSwapInterval(0);
  for (const auto& p : frame.programs) {
    GLuint id = glCreateProgram();
    GLuint vs = Compile(GL_VERTEX_SHADER, p.vertexSource), fs = Compile(GL_FRAGMENT_SHADER, p.fragmentSource);
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // An attached shader is only marked here and lives until its program is deleted, so the
    // programs are all the destructor has to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    for (const auto& b : p.blocks) {
      // The binding point is stored in the program, so it is set once here and Draw only has to
      // bind buffers to the points.
      GLuint index = glGetUniformBlockIndex(id, b.name.c_str());
      if (index != GL_INVALID_INDEX) glUniformBlockBinding(id, index, static_cast<GLuint>(b.binding));
    }
    m.programs.push_back(id);
  }
  m.buffers.resize(frame.buffers.size());
  glGenBuffers(static_cast<GLsizei>(m.buffers.size()), m.buffers.data());
  for (size_t b = 0; b < frame.buffers.size(); ++b) {
    glBindBuffer(GL_COPY_WRITE_BUFFER, m.buffers[b]);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(frame.buffers[b].bytes.size()),
                 frame.buffers[b].bytes.data(), frame.buffers[b].streamed ? GL_STREAM_DRAW : GL_STATIC_DRAW);
  }
  m.textures.resize(frame.textures.size());
  glGenTextures(static_cast<GLsizei>(m.textures.size()), m.textures.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (size_t t = 0; t < frame.textures.size(); ++t) {
    const auto& ct = frame.textures[t];
    glBindTexture(GL_TEXTURE_2D, m.textures[t]);
    int w = ct.width, h = ct.height;
    for (size_t level = 0; level < ct.levels.size(); ++level) {
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   ct.levels[level].data());
      // Each level halves, rounding down, but never below 1: a 5x3 texture goes 5x3, 2x1, 1x1. The
      // sizes must follow this chain for the texture to be complete.
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
    }
    // Levels count from 0, so a single level gives 0. With GL's default limit, a mipmapping filter
    // would find a chain that stops early incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(ct.levels.size()) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, ct.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, ct.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ct.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, ct.wrapT);
  }
  // Vertex arrays by their inputs; uniform locations by name.
  std::map<std::string, int> vaoByKey;
  m.commandVao.assign(frame.commands.size(), 0);
  m.locations.resize(frame.commands.size());
  for (size_t i = 0; i < frame.commands.size(); ++i) {
    const CapturedCommand& c = frame.commands[i];
    if (c.kind == CapturedCommand::Kind::Clear) continue;
    // The key spells out every input of the vertex array. Element buffer 3 with attribute 0 from
    // buffer 2 (3 floats, stride 32, offset 12) and attribute 1 disabled gives
    // "3|2,3,5126,0,32,12|-". The separators keep neighbouring numbers apart, and "|-" holds a
    // disabled attribute's place.
    std::string key = std::to_string(c.elementBuffer);
    for (const auto& a : c.attribs)
      key += a.enabled ? "|" + std::to_string(a.buffer) + "," + std::to_string(a.size) + "," + std::to_string(a.type) +
                             "," + std::to_string(a.normalized) + "," + std::to_string(a.stride) + "," +
                             std::to_string(a.offset)
                       : "|-";
    auto it = vaoByKey.find(key);
    if (it == vaoByKey.end()) {
      GLuint vao = 0;
      glGenVertexArrays(1, &vao);
      glBindVertexArray(vao);
      for (GLuint a = 0; a < c.attribs.size(); ++a) {
        const auto& at = c.attribs[a];
        if (!at.enabled || at.buffer < 0) continue;
        glEnableVertexAttribArray(a);
        // glVertexAttribPointer records whichever buffer is bound here at the time of the call, so
        // the bind must come first.
        glBindBuffer(GL_ARRAY_BUFFER, m.buffers[static_cast<size_t>(at.buffer)]);
        glVertexAttribPointer(a, at.size, at.type, at.normalized, at.stride, reinterpret_cast<const void*>(at.offset));
      }
      // This binding is stored in the vertex array, so it must happen before the array is unbound.
      if (c.elementBuffer >= 0) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.buffers[static_cast<size_t>(c.elementBuffer)]);
      glBindVertexArray(0);
      m.vaos.push_back(vao);
      it = vaoByKey.emplace(key, static_cast<int>(m.vaos.size() - 1)).first;
    }
    m.commandVao[i] = it->second;
    GLuint p = m.programs[static_cast<size_t>(c.program)];
    // Missing names are stored as -1 rather than dropped, so that the position still matches the
    // command's uniform list.
    for (const auto& u : c.uniforms) m.locations[i].push_back(glGetUniformLocation(p, u.name.c_str()));
  }
  // GL keeps an error until it is asked for, so one check covers all the calls above, though it
  // cannot tell which one failed.
  bool ok = glGetError() == GL_NO_ERROR;
  if (!ok) std::fprintf(stderr, "replay: GL error while uploading the frame\n");
  SDL_GL_MakeCurrent(previousWindow, previous);
  return ok;
}

// Needs a successful Open. Forgetting first means each frame sets its state from scratch, so a
// frame does not come out cheaper because the one before ended in a matching state.
void BareReplay::DrawFrame() {
  Impl& m = *impl_;
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_GL_MakeCurrent(m.window, m.context);
  m.Forget();
  m.UploadStreamed();
  for (size_t i = 0; i < m.frame->commands.size(); ++i) m.Draw(i);
  SDL_GL_SwapWindow(m.window);
  SDL_GL_MakeCurrent(previousWindow, previous);
}

// glFinish waits only for the current context's commands, so the replay's has to be made current
// first.
void BareReplay::Finish() {
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  glFinish();
  SDL_GL_MakeCurrent(previousWindow, previous);
}

// Draws, triangles and binds come from the recording; only the pixel figures need GL. Clears run
// outside the queries and add nothing to them.
FrameCounts BareReplay::Count() {
  Impl& m = *impl_;
  FrameCounts counts = CountRecorded(*m.frame);
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_GL_MakeCurrent(m.window, m.context);
  m.Forget();
  m.UploadStreamed();
  GLuint query = 0;
  glGenQueries(1, &query);
  double shaded = 0, blended = 0;
  for (size_t i = 0; i < m.frame->commands.size(); ++i) {
    const CapturedCommand& c = m.frame->commands[i];
    if (c.kind == CapturedCommand::Kind::Clear) {
      m.Draw(i);
      continue;
    }
    glBeginQuery(GL_SAMPLES_PASSED, query);
    m.Draw(i);
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint64 samples = 0;
    // Asking for the result blocks until the draw is finished. That lets one query object serve
    // every draw, and makes this pass useless for timing.
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &samples);
    shaded += static_cast<double>(samples);
    if (c.state.blend) blended += static_cast<double>(samples);
    // NIMLET_REPLAY_LIST=1: one line a draw, to see where a frame's pixels go.
    if (const char* list = std::getenv("NIMLET_REPLAY_LIST"); list && *list == '1')
      std::fprintf(stderr, "draw %3zu program %d triangles %6d blend %d cull %d depth %d texture %3d pixels %8llu\n", i,
                   c.program, c.mode == GL_TRIANGLES ? c.count / 3 : 0, c.state.blend, c.state.cullFace,
                   c.state.depthTest, c.textures.empty() ? -1 : c.textures[0].texture,
                   static_cast<unsigned long long>(samples));
  }
  glDeleteQueries(1, &query);
  SDL_GL_SwapWindow(m.window);
  SDL_GL_MakeCurrent(previousWindow, previous);
  const double screen = static_cast<double>(m.frame->width) * static_cast<double>(m.frame->height);
  // At 1280x720 a screen is 921,600 pixels, so 1,843,200 passed samples give 2.0. A frame without
  // area gives 0 instead of a division by zero.
  counts.shadedScreens = screen > 0 ? shaded / screen : 0;
  counts.blendedScreens = screen > 0 ? blended / screen : 0;
  return counts;
}

// A unit's texture is remembered across draws that do not use it, and a unit's first use counts as
// a bind. Textures 4, 4, 7, 4 on one unit make 3 binds.
FrameCounts CountRecorded(const FrameCapture& frame) {
  FrameCounts counts;
  std::map<int, int> unitTexture;
  for (const CapturedCommand& c : frame.commands) {
    if (c.kind == CapturedCommand::Kind::Clear) continue;
    ++counts.draws;
    // 36 vertices or indices make 12 triangles. Other modes count as draws but add no triangles.
    if (c.mode == GL_TRIANGLES) counts.triangles += c.count / 3;
    for (const auto& t : c.textures) {
      auto it = unitTexture.find(t.unit);
      if (it == unitTexture.end() || it->second != t.texture) ++counts.textureBinds;
      unitTexture[t.unit] = t.texture;
    }
  }
  return counts;
}

}  // namespace bench_room
