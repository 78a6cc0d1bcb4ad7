// Frame recording: at each clear and draw of the recorded frame, the state GL holds is
// read back and stored as plain data. Reading it from the driver rather than from the
// renderer's own bookkeeping means a replay runs what GL really ran, whatever the
// renderer believed it had set.
#include "platform/render/frame_capture.h"

#include <map>
#include <tuple>

#include "platform/core/screen.h"
#include "platform/render/detail/gl_device.h"

namespace platform {
namespace {

// Turns the clears and draws sent to the default framebuffer during one frame into plain data.
// CaptureNextFrame leaves a request in pending, BeginCaptureFrame makes it active, each Record
// function appends one command with the GL state it reads back, and EndCaptureFrame marks the
// capture done. Commands name programs, textures and buffers by index into the capture's lists;
// the maps here turn GL ids into those indices, so a resource used by many draws is stored once.
struct Recorder {
  FrameCapture* pending = nullptr;  // asked for, starts with the next frame
  FrameCapture* active = nullptr;
  std::map<GLuint, int> programs;
  std::map<GLuint, int> textures;
  // Keyed by id, size and content hash, since a buffer refilled between two draws needs an entry
  // for each content. Programs and textures are keyed by id alone and read at their first use in
  // the frame.
  std::map<std::tuple<GLuint, size_t, uint64_t>, int> buffers;
};

Recorder& R() {
  static Recorder r;
  return r;
}

// Xors in each byte, then multiplies, so the order of the bytes counts too; the unsigned product
// simply wraps at 64 bits.
uint64_t Hash(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Gives the index of the buffer's present content in the capture, or -1 for id 0. The whole buffer
// is read back on every call, because only its bytes tell whether that content is already stored.
int Buffer(GLuint id) {
  if (!id) return -1;
  // The copy-read binding point is used, and put back afterwards, so that the array and element
  // bindings the coming draw depends on stay untouched.
  GLint previous = 0;
  glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &previous);
  glBindBuffer(GL_COPY_READ_BUFFER, id);
  GLint size = 0, usage = 0;
  glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
  glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_USAGE, &usage);
  CapturedBuffer b;
  b.bytes.resize(static_cast<size_t>(std::max(size, 0)));
  if (size > 0) glGetBufferSubData(GL_COPY_READ_BUFFER, 0, size, b.bytes.data());
  glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(previous));
  b.streamed = usage == GL_STREAM_DRAW;
  // The key has to be built before b is moved into the list, as it needs the bytes.
  auto key = std::make_tuple(id, b.bytes.size(), Hash(b.bytes));
  auto it = R().buffers.find(key);
  if (it != R().buffers.end()) return it->second;
  FrameCapture& f = *R().active;
  f.buffers.push_back(std::move(b));
  return R().buffers[key] = static_cast<int>(f.buffers.size() - 1);
}

// The texture bound to the active unit.
int BoundTexture() {
  GLint id = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
  if (!id) return -1;
  // A texture already read in this frame is answered from the map, sparing another slow readback.
  auto it = R().textures.find(static_cast<GLuint>(id));
  if (it != R().textures.end()) return it->second;
  CapturedTexture t;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &t.minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &t.magFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &t.wrapS);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t.wrapT);
  GLint maxLevel = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
  // Any minifying filter besides these two samples mip levels, so only then are levels above 0
  // read.
  const bool mipmapped = t.minFilter != GL_LINEAR && t.minFilter != GL_NEAREST;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The maximum level may be far above what exists, so the loop also stops at the first level
  // without a size: a full 256x256 chain gives levels 0 to 8, and level 9 ends it.
  for (GLint level = 0; level <= (mipmapped ? std::min(maxLevel, 15) : 0); ++level) {
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    if (w <= 0 || h <= 0) break;
    if (level == 0) t.width = w, t.height = h;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // A coverage texture reads back as (c, 0, 0, 1): the replay gets what it samples.
    GLint internal = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    if (internal == GL_R8)
      for (size_t i = 0; i < pixels.size(); i += 4) {
        // Alpha takes the coverage before red is overwritten: (128, 0, 0, 255) becomes (255, 255,
        // 255, 128).
        pixels[i + 3] = pixels[i];
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
      }
    t.levels.push_back(std::move(pixels));
  }
  FrameCapture& f = *R().active;
  f.textures.push_back(std::move(t));
  return R().textures[static_cast<GLuint>(id)] = static_cast<int>(f.textures.size() - 1);
}

std::string ShaderSource(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
  std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetShaderSource(shader, length, nullptr, text.data());
  // GL's length counts the closing zero, so the text is cut there; a shader without source gives
  // an empty string.
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  return text;
}

int Program(GLuint id) {
  auto it = R().programs.find(id);
  if (it != R().programs.end()) return it->second;
  CapturedProgram p;
  GLuint shaders[4] = {};
  GLsizei n = 0;
  glGetAttachedShaders(id, 4, &n, shaders);
  for (GLsizei i = 0; i < n; ++i) {
    GLint type = 0;
    glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
    (type == GL_VERTEX_SHADER ? p.vertexSource : p.fragmentSource) = ShaderSource(shaders[i]);
  }
  GLint blocks = 0;
  // Block bindings are kept with the program, because ReadDrawInputs goes through them to find the
  // uniform buffers of each draw.
  glGetProgramiv(id, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
  for (GLint b = 0; b < blocks; ++b) {
    char name[128] = {};
    glGetActiveUniformBlockName(id, static_cast<GLuint>(b), sizeof name, nullptr, name);
    GLint binding = 0;
    glGetActiveUniformBlockiv(id, static_cast<GLuint>(b), GL_UNIFORM_BLOCK_BINDING, &binding);
    p.blocks.push_back({name, binding});
  }
  FrameCapture& f = *R().active;
  f.programs.push_back(std::move(p));
  return R().programs[id] = static_cast<int>(f.programs.size() - 1);
}

bool IsSampler(GLenum type) { return type == GL_SAMPLER_2D; }
// A sampler uniform holds the number of its texture unit, so it is read as an integer.
bool IsInteger(GLenum type) { return type == GL_INT || type == GL_BOOL || IsSampler(type); }
int Components(GLenum type) {
  switch (type) {
    case GL_FLOAT_VEC2: return 2;
    case GL_FLOAT_VEC3: return 3;
    case GL_FLOAT_VEC4: return 4;
    case GL_FLOAT_MAT3: return 9;
    case GL_FLOAT_MAT4: return 16;
    case GL_INT_VEC2: return 2;
    case GL_INT_VEC3: return 3;
    case GL_INT_VEC4: return 4;
    default: return 1;
  }
}

CapturedState ReadState() {
  CapturedState s;
  glGetIntegerv(GL_VIEWPORT, s.viewport);
  s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
  glGetIntegerv(GL_SCISSOR_BOX, s.scissor);
  s.depthTest = glIsEnabled(GL_DEPTH_TEST);
  GLint v = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &v);
  s.depthFunc = static_cast<unsigned>(v);
  GLboolean mask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  s.depthMask = mask;
  glGetFloatv(GL_DEPTH_RANGE, s.depthRange);
  s.blend = glIsEnabled(GL_BLEND);
  // Same order as the arguments of glBlendFuncSeparate.
  const GLenum funcs[4] = {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA};
  for (int i = 0; i < 4; ++i) {
    glGetIntegerv(funcs[i], &v);
    s.blendFunc[i] = static_cast<unsigned>(v);
  }
  s.cullFace = glIsEnabled(GL_CULL_FACE);
  glGetIntegerv(GL_CULL_FACE_MODE, &v);
  s.cullMode = static_cast<unsigned>(v);
  glGetIntegerv(GL_FRONT_FACE, &v);
  s.frontFace = static_cast<unsigned>(v);
  return s;
}

// Also counts the commands it turns away, so it may run only while a capture is active; callers
// test CaptureActive first and rely on && stopping there.
bool OnScreen() {
  GLint fb = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
  if (fb == 0) return true;
  ++R().active->offscreenCommands;
  return false;
}

void ReadDrawInputs(CapturedCommand& c) {
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  const GLuint pid = static_cast<GLuint>(program);
  c.program = Program(pid);
  // This reference stays valid through the function: the calls below add to the buffer and texture
  // lists, never to programs.
  const CapturedProgram& p = R().active->programs[static_cast<size_t>(c.program)];
  for (const CapturedProgram::Block& b : p.blocks) {
    GLint buffer = 0;
    GLint64 start = 0, size = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, static_cast<GLuint>(b.binding), &buffer);
    // A buffer bound whole with glBindBufferBase reports 0 for both start and size.
    glGetInteger64i_v(GL_UNIFORM_BUFFER_START, static_cast<GLuint>(b.binding), &start);
    glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, static_cast<GLuint>(b.binding), &size);
    c.blocks.push_back({b.binding, Buffer(static_cast<GLuint>(buffer)), static_cast<size_t>(start),
                        static_cast<size_t>(size)});
  }
  // BoundTexture looks at the active unit, so the loop below switches units; the old one is
  // restored afterwards for the draw that follows.
  GLint activeUnit = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
  GLint uniforms = 0;
  glGetProgramiv(pid, GL_ACTIVE_UNIFORMS, &uniforms);
  for (GLuint u = 0; u < static_cast<GLuint>(uniforms); ++u) {
    GLint blockIndex = -1;
    glGetActiveUniformsiv(pid, 1, &u, GL_UNIFORM_BLOCK_INDEX, &blockIndex);
    // Members of a uniform block have no location of their own; their values are in the buffers
    // stored above.
    if (blockIndex != -1) continue;
    char raw[128] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(pid, u, sizeof raw, nullptr, &size, &type, raw);
    std::string base(raw);
    // GL reports an array once, under its first element's name. For uMaterial[4] the suffix is cut
    // and the loop stores uMaterial[0] to uMaterial[3], four floats each.
    if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0) base.resize(base.size() - 3);
    for (GLint e = 0; e < size; ++e) {
      CapturedUniform cu;
      cu.name = size > 1 ? base + "[" + std::to_string(e) + "]" : base;
      cu.type = type;
      GLint loc = glGetUniformLocation(pid, cu.name.c_str());
      if (loc < 0) continue;
      if (IsInteger(type)) {
        cu.ints.resize(static_cast<size_t>(Components(type)));
        glGetUniformiv(pid, loc, cu.ints.data());
      } else {
        cu.floats.resize(static_cast<size_t>(Components(type)));
        glGetUniformfv(pid, loc, cu.floats.data());
      }
      if (IsSampler(type)) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(cu.ints[0]));
        // Pairs the unit with the texture's index, -1 when nothing is bound there.
        c.textures.push_back({cu.ints[0], BoundTexture()});
      }
      c.uniforms.push_back(std::move(cu));
    }
  }
  glActiveTexture(static_cast<GLenum>(activeUnit));
  // The position in this list is the attribute location, so disabled ones keep their place.
  c.attribs.resize(8);
  for (GLuint a = 0; a < 8; ++a) {
    CapturedAttrib& at = c.attribs[a];
    GLint v = 0;
    glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &v);
    at.enabled = v != 0;
    if (!at.enabled) continue;
    glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_SIZE, &at.size);
    glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_TYPE, &v);
    at.type = static_cast<unsigned>(v);
    glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &v);
    at.normalized = v != 0;
    glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &at.stride);
    void* pointer = nullptr;
    glGetVertexAttribPointerv(a, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    // With a vertex buffer bound, GL's attribute pointer is really a byte offset into it.
    at.offset = reinterpret_cast<size_t>(pointer);
    glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &v);
    at.buffer = Buffer(static_cast<GLuint>(v));
  }
}

}  // namespace

// Empties the capture at once and keeps the pointer, so the object must live until done is set. A
// second call before the frame begins replaces the first, and null withdraws it.
void CaptureNextFrame(FrameCapture* into) {
  if (into) *into = FrameCapture{};
  R().pending = into;
}

namespace detail {

bool CaptureActive() { return R().active != nullptr; }

void BeginCaptureFrame() {
  Recorder& r = R();
  // Taking the request over and clearing it limits a capture to one frame; without a request
  // active becomes null and the Record functions return at once.
  r.active = r.pending;
  r.pending = nullptr;
  // The indices belong to the previous capture's lists and would point at wrong entries in a new
  // one.
  r.programs.clear();
  r.textures.clear();
  r.buffers.clear();
  if (r.active) {
    r.active->width = Screen::width();
    r.active->height = Screen::height();
  }
}

void EndCaptureFrame() {
  Recorder& r = R();
  if (r.active) r.active->done = true;
  r.active = nullptr;
}

void RecordClear(unsigned mask) {
  if (!CaptureActive() || !OnScreen()) return;
  CapturedCommand c;
  c.kind = CapturedCommand::Kind::Clear;
  // A clear obeys the scissor box and the depth write mask, so it needs the state as much as a
  // draw does.
  c.state = ReadState();
  c.clearMask = mask;
  glGetFloatv(GL_COLOR_CLEAR_VALUE, c.clearColor);
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &c.clearDepth);
  R().active->commands.push_back(std::move(c));
}

void RecordDrawElements(unsigned mode, int count, unsigned type, size_t offset) {
  if (!CaptureActive() || !OnScreen()) return;
  CapturedCommand c;
  c.kind = CapturedCommand::Kind::DrawElements;
  c.state = ReadState();
  ReadDrawInputs(c);
  GLint elements = 0;
  // The element buffer binding is part of the vertex array, so the mesh's array must already be
  // bound here.
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elements);
  c.elementBuffer = Buffer(static_cast<GLuint>(elements));
  c.mode = mode;
  c.count = count;
  c.indexType = type;
  c.indexOffset = offset;
  R().active->commands.push_back(std::move(c));
}

// Works like RecordDrawElements but without indices, so the element buffer and index fields keep
// their defaults.
void RecordDrawArrays(unsigned mode, int first, int count) {
  if (!CaptureActive() || !OnScreen()) return;
  CapturedCommand c;
  c.kind = CapturedCommand::Kind::DrawArrays;
  c.state = ReadState();
  ReadDrawInputs(c);
  c.mode = mode;
  c.first = first;
  c.count = count;
  R().active->commands.push_back(std::move(c));
}

}  // namespace detail
}  // namespace platform
