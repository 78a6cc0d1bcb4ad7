// Internals shared by the render module's files: the lists of enabled components the
// renderer walks each frame, GPU handle access for textures and meshes, debug lines.
// No stability promise; not for use outside src/platform/render.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/render/render.h"

namespace platform {

// Lets the GL code reach the GPU handles kept inside Texture and Mesh.
struct TextureGpuAccess {
  using Region = Texture::Region;
  static unsigned& texture(Texture& t) { return t.glTexture_; }
  static unsigned& framebuffer(Texture& t) { return t.glFramebuffer_; }
  static unsigned& depth(Texture& t) { return t.glDepth_; }
  static unsigned& color(Texture& t) { return t.glColor_; }
  static int64_t& renderedFrame(Texture& t) { return t.renderedFrame_; }
  static int64_t& shownFrame(Texture& t) { return t.shownFrame_; }
  static uint64_t& uploadedVersion(Texture& t) { return t.uploadedVersion_; }
  static int& uploadedWidth(Texture& t) { return t.uploadedWidth_; }
  static int& uploadedHeight(Texture& t) { return t.uploadedHeight_; }
  static bool& samplerDirty(Texture& t) { return t.samplerDirty_; }
  static bool& attachmentBehind(Texture& t) { return t.attachmentBehind_; }
  static std::vector<uint8_t>& pixels(Texture& t) { return t.pixels_; }
  static std::vector<Region>& pendingRegions(Texture& t) { return t.pendingRegions_; }
};

struct MeshGpuAccess {
  static unsigned& vao(Mesh& m) { return m.glVao_; }
  static unsigned& vbo(Mesh& m) { return m.glVbo_; }
  static unsigned& ibo(Mesh& m) { return m.glIbo_; }
  static uint64_t& uploadedVersion(Mesh& m) { return m.uploadedVersion_; }
};

namespace detail {

// Enabled components in the order they were enabled; OnEnable adds, OnDisable removes.
std::vector<MeshRenderer*>& EnabledRenderers();
std::vector<Camera*>& EnabledCameras();
std::vector<Light*>& EnabledLights();
std::vector<ParticleSystem*>& EnabledParticleSystems();

template <class T>
void AddEnabled(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveEnabled(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// Every live texture and mesh, so Renderer::Shutdown can free their GPU copies while
// the context still exists (and a later context uploads them afresh).
void TrackTexture(Texture* texture, bool live);
void TrackMesh(Mesh* mesh, bool live);
void ReleaseAllGpuObjects();
RenderResources CountResources();

// True while a GL context is current and the renderer owns GPU objects in it.
bool GlAlive();
// Deletes GPU objects of a texture or mesh that is going away (no-op without GL).
void ReleaseTextureObjects(unsigned texture, unsigned framebuffer, unsigned depth, unsigned color);
void ReleaseMeshObjects(unsigned vao, unsigned vbo, unsigned ibo);

struct DebugLine {
  glm::vec3 from, to;
  glm::vec4 color;
  double expires;  // unscaled time; < 0: after the next drawn frame
};
std::vector<DebugLine>& DebugLines();
// Drops lines whose time is over; one-frame lines go after a drawn frame.
void ExpireDebugLines(bool frameDrawn);

// The renderer's frame, split by stage (renderer.cpp).
void RenderCameras();
void RenderInterfaceAndFinish();

}  // namespace detail
}  // namespace platform
