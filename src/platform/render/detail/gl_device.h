// The OpenGL side of the render module: shader programs, GPU copies of textures and
// meshes, render targets. Only files of src/platform/render include this (and with it
// the GL headers). Everything here needs the context current on the calling thread.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "platform/render/render.h"

namespace platform::detail {

// Marks the context usable (Renderer::Init) or gone (Renderer::Shutdown).
void SetGlAlive(bool alive);

// Version line and precision for the context: "#version 330 core" on desktop GL,
// "#version 300 es" with precisions on GLES, so one shader body serves both.
std::string ShaderPreamble();
// Compiles and links; 0 with a logged error when a stage fails.
GLuint BuildProgram(const char* name, const std::string& defines, const char* vertexBody, const char* fragmentBody);

// Uploads the texture when its pixels or sampling changed, and binds it to the unit.
void BindTexture(Texture& texture, int unit);
// Makes the framebuffer of a render texture; false when the driver refuses it.
bool PrepareRenderTarget(Texture& texture);
// Uploads the mesh when it changed and binds its vertex array.
void BindMesh(Mesh& mesh);

}  // namespace platform::detail
