// The OpenGL side of the render module: shader programs, GPU copies of textures and
// meshes, render targets. Only files of src/platform/render include this (and with it
// the GL headers). Everything here needs the context current on the calling thread.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/render.h"

namespace platform::detail {

// Marks the context usable (Renderer::Init) or gone (Renderer::Shutdown).
void SetGlAlive(bool alive);
// Texture and vertex-array bindings go through these, which skip what is bound already.
// Call ForgetBindings when GL calls elsewhere (another library) may have changed them.
void ForgetBindings();
void BindVertexArray(unsigned vao);

// Version line and precision for the context: "#version 330 core" on desktop GL,
// "#version 300 es" with precisions on GLES, so one shader body serves both.
std::string ShaderPreamble();
// Compiles and links; 0 with a logged error when a stage fails.
GLuint BuildProgram(const char* name, const std::string& defines, const char* vertexBody, const char* fragmentBody);

// The renderer's frame number, for BindTexture to note when a render target was shown.
void SetRenderFrame(int64_t frame);
// Textures uploaded since the frame began (SetRenderFrame).
int TextureUploadsThisFrame();
// Uploads the texture when its pixels or sampling changed, and binds it to the unit.
void BindTexture(Texture& texture, int unit);
// Makes the framebuffer of a render texture; false when the driver refuses it.
bool PrepareRenderTarget(Texture& texture);
// Makes what the target's camera drew the texture that draws sample. A software
// rasterizer splits the frame's work wherever a texture it is still rendering into is
// sampled (each split costs about half a millisecond of the render thread); sampling
// only pictures of an earlier frame keeps the frame one piece. The drawn texture and
// the sampled one trade places.
void ResolveRenderTarget(Texture& texture);
// Before a camera draws over its last picture: brings that picture into the texture it
// draws into, which holds an older one after a trade. Leaves the target bound.
void RestoreLastPicture(Texture& texture);
// Uploads the mesh when it changed and binds its vertex array.
void BindMesh(Mesh& mesh);

// Frame recording (frame_capture.cpp): the renderer reports every clear and draw it
// sends, just before sending it; recorded only in the frame CaptureNextFrame asked for.
void BeginCaptureFrame();
void EndCaptureFrame();
void RecordClear(unsigned mask);
void RecordDrawElements(unsigned mode, int count, unsigned type, size_t offset);
void RecordDrawArrays(unsigned mode, int first, int count);

}  // namespace platform::detail
