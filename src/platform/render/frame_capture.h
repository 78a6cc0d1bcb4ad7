// One drawn frame recorded as plain data: every clear and draw the renderer sent to the
// screen with the full GL state it ran under (programs as source, buffer and texture
// contents, uniforms, fixed-function state). A benchmark replays it through bare GL to
// learn what the same work costs without the engine, and counts what the frame asks
// of the rasterizer. Values are GL's own enums and numbers, so a replayer needs nothing
// but this header and GL. Main thread; recording reads back from the driver and makes
// that one frame slow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct CapturedBuffer {
  std::vector<uint8_t> bytes;
  bool streamed = false;  // the renderer rewrites it every frame (interface, particles)
};

struct CapturedTexture {
  int width = 0, height = 0;
  std::vector<std::vector<uint8_t>> levels;  // RGBA8, rows as GL keeps them
  int minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
};

struct CapturedProgram {
  std::string vertexSource, fragmentSource;
  struct Block {
    std::string name;
    int binding = 0;
  };
  std::vector<Block> blocks;
};

struct CapturedAttrib {
  bool enabled = false;
  int size = 4;
  unsigned type = 0;
  bool normalized = false;
  int stride = 0;
  size_t offset = 0;
  int buffer = -1;  // index into FrameCapture::buffers
};

struct CapturedUniform {
  std::string name;  // one element of an array: "uObject[1]"
  unsigned type = 0;
  std::vector<float> floats;
  std::vector<int> ints;
};

struct CapturedState {
  int viewport[4]{};
  bool scissorTest = false;
  int scissor[4]{};
  bool depthTest = false;
  unsigned depthFunc = 0;
  bool depthMask = true;
  float depthRange[2]{0, 1};
  bool blend = false;
  unsigned blendFunc[4]{};  // src rgb, dst rgb, src alpha, dst alpha
  bool cullFace = false;
  unsigned cullMode = 0, frontFace = 0;
};

struct CapturedCommand {
  enum class Kind { Clear, DrawElements, DrawArrays } kind = Kind::DrawElements;
  CapturedState state;
  // Clear
  unsigned clearMask = 0;
  float clearColor[4]{};
  float clearDepth = 1;
  // Draws
  int program = -1;  // index into FrameCapture::programs
  std::vector<CapturedAttrib> attribs;  // locations 0..7
  int elementBuffer = -1;
  std::vector<CapturedUniform> uniforms;
  struct BlockBinding {
    int binding = 0, buffer = -1;
    size_t offset = 0, size = 0;
  };
  std::vector<BlockBinding> blocks;
  struct TextureUnit {
    int unit = 0, texture = -1;  // index into FrameCapture::textures
  };
  std::vector<TextureUnit> textures;  // the units the program samples
  unsigned mode = 0, indexType = 0;
  int count = 0, first = 0;
  size_t indexOffset = 0;
};

struct FrameCapture {
  int width = 0, height = 0;
  std::vector<CapturedProgram> programs;
  std::vector<CapturedBuffer> buffers;
  std::vector<CapturedTexture> textures;
  std::vector<CapturedCommand> commands;
  int offscreenCommands = 0;  // drawn into render targets: not recorded
  bool done = false;
};

// Records the next frame the renderer draws into *into (kept by the caller until done
// is set, at the end of that frame). Nothing happens in headless runs.
void CaptureNextFrame(FrameCapture* into);

}  // namespace platform
