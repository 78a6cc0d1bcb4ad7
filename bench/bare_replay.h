// A recorded frame (platform/render/frame_capture.h) played back through bare GL in a
// context of its own on the game's window: the same programs, buffers, textures,
// uniforms and states, set only when they change, and nothing of the game or the
// engine. What the game's frame costs over this is what the engine adds.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/render/frame_capture.h"

namespace bench_room {

// What a frame asks of the rasterizer, counted from its recording.
struct FrameCounts {
  int draws = 0;
  long triangles = 0;
  int textureBinds = 0;  // a sampled unit showing another texture than the draw before
  double shadedScreens = 0;   // pixels passing the depth test, in screens
  double blendedScreens = 0;  // the part drawn with blending
};

class BareReplay {
 public:
  BareReplay();
  ~BareReplay();
  // Makes a context on window, uploads everything the frame uses and goes back to the
  // context current before. False (logged to stderr) when GL refuses something.
  bool Open(SDL_Window* window, const platform::FrameCapture& frame);
  // One replayed frame and the swap, in the replay's context; the caller's context is
  // current again afterwards.
  void DrawFrame();
  // Waits until every frame sent is drawn: a swap returns before the rasterizer is done.
  void Finish();
  // Replays once with occlusion queries around every draw (not timed).
  FrameCounts Count();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Draws, triangles and texture binds of the recording alone (no GL needed).
FrameCounts CountRecorded(const platform::FrameCapture& frame);

}  // namespace bench_room
