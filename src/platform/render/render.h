// The 3D renderer: textures, meshes and materials, the components that draw (mesh
// renderers, cameras, lights, particle systems), scene-wide settings (ambient light,
// sky) and debug lines. A forward renderer on OpenGL 3.3 core (GLES 3.0 portable).
//
// Index (search for "[SECTION]"):
//   Textures, Meshes, Materials, MeshRenderer, Camera, Light, RenderSettings,
//   ParticleSystem, DebugDraw, Renderer
//
// Conventions: world units are metres; +y is up and a transform's forward is +z, so a
// camera with no rotation looks along +z with +x to the right of the screen. Screen
// points are pixels from the top left, y down (see core/screen.h for the canvas).
// Colours are 0..1 RGBA, straight alpha, drawn as given (no gamma conversion).
// Light is worked out per vertex (ambient, the sun, up to four point lights): on a
// software rasterizer the per-pixel stage is most of a frame. Subdivide big surfaces
// a point light reaches (Mesh::Box, Mesh::Plane) so its pool shows.
//
// Headless runs (Renderer::Init(true)) never touch OpenGL: nothing is drawn, but
// cameras convert between world, screen and canvas from Screen's size, particle
// systems simulate and textures keep their pixels on the CPU. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/ui_batch.h"

namespace platform {

// ---------------------------------------------------------------------------------
// [SECTION] Textures
// ---------------------------------------------------------------------------------

enum class TextureWrap { Repeat, Clamp };

// Pixels on the CPU plus a GPU copy made when first drawn. Render targets (see
// CreateRenderTexture) have no CPU pixels: the GPU writes them. GPU-only textures (see
// CreateGpuOnlyTexture) keep what they are given only until it is uploaded.
class Texture {
 public:
  Texture(int width, int height, const uint8_t* rgba, bool linearFilter);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool linearFilter() const { return linearFilter_; }
  TextureWrap wrap() const { return wrap_; }
  void SetWrap(TextureWrap wrap);
  // Mip levels for textures seen at a slant (floors, walls). Off by default.
  bool mipmaps() const { return mipmaps_; }
  void SetMipmaps(bool on);
  bool isRenderTarget() const { return renderTarget_; }
  // One coverage byte per texel, drawn as white with that alpha (glyph pages: a quarter
  // of the memory of RGBA, on both sides). See CreateTextureAlpha.
  bool alphaOnly() const { return alphaOnly_; }
  std::string name;

  // Straight RGBA8, rows from the top (one alpha byte per texel when alphaOnly());
  // empty for render targets.
  // A texture from a recipe (LoadTexture) and its copies read the one image the recipe
  // made until something writes to them.
  const std::vector<uint8_t>& pixels() const { return pixels_.empty() && shared_ ? *shared_ : pixels_; }
  void SetPixels(int width, int height, const uint8_t* rgba);
  // One pixel, 0..1; (0, 0) is the top left. Out of range or render target: transparent.
  glm::vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const glm::vec4& color);  // call Apply() when done
  void Apply();  // uploads pixel edits on the next draw
  // The pixels to edit in place, with no copy of their own; call Apply() when done.
  // Null for render targets and GPU-only textures without a CPU copy.
  uint8_t* EditPixels() {
    Own();
    return pixels_.empty() ? nullptr : pixels_.data();
  }
  // Writes w x h texels at (x, y) (rows from the top, 4 bytes a texel, 1 when
  // alphaOnly()); call Apply() when done. With a CPU copy it goes into the pixels; a
  // GPU-only texture without one queues the rectangle, uploaded alone on the next draw
  // and freed then. False (nothing written) when it does not lie inside.
  bool WriteRegion(int x, int y, int w, int h, const uint8_t* texels);
  // Held on the GPU alone: after an upload pixels() is empty and reads give
  // transparent (measure a picture before storing it). Releasing the GPU objects (the
  // renderer shutting down) reads the texels back first, so a later renderer shows them.
  bool gpuOnly() const { return gpuOnly_; }
  // Bytes this texture holds on the CPU: its own pixels and the rectangles waiting for
  // upload (shared pixels count for none of them).
  size_t cpuBytes() const;

  // A new texture with the same pixels and settings (render targets copy their size
  // only: their content lives on the GPU).
  std::shared_ptr<Texture> Clone() const;

  // Bumped on every pixel change; the GPU copy follows it.
  uint64_t version() const { return version_; }

 private:
  friend std::shared_ptr<Texture> CreateRenderTexture(int width, int height);
  friend std::shared_ptr<Texture> CreateTextureAlpha(int width, int height, bool linearFilter);
  friend std::shared_ptr<Texture> CreateGpuOnlyTexture(int width, int height, bool alphaOnly, bool linearFilter);
  friend std::shared_ptr<Texture> LoadTexture(const std::string& path);
  friend struct TextureGpuAccess;
  void Own();  // a private copy of shared pixels, before a write
  // A texture of that size (clamped to 1..8192) holding no pixels yet, for the kinds
  // that fill them otherwise (render targets, GPU-only, shared).
  static std::shared_ptr<Texture> WithoutPixels(int width, int height, bool linearFilter);
  struct Region {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<uint8_t> texels;
  };
  int width_ = 0;
  int height_ = 0;
  bool linearFilter_ = true;
  bool mipmaps_ = false;
  bool renderTarget_ = false;
  bool alphaOnly_ = false;
  bool gpuOnly_ = false;
  TextureWrap wrap_ = TextureWrap::Clamp;
  std::vector<uint8_t> pixels_;
  std::shared_ptr<const std::vector<uint8_t>> shared_;  // read while pixels_ is empty
  std::vector<Region> pendingRegions_;  // GPU-only: written since the last upload
  uint64_t version_ = 1;
  // GPU objects (0 until first use; never made in headless runs). A render target
  // draws into glColor_ and is sampled from glTexture_; after its camera the two trade
  // places.
  unsigned glTexture_ = 0;
  unsigned glFramebuffer_ = 0;
  unsigned glDepth_ = 0;
  unsigned glColor_ = 0;
  int64_t renderedFrame_ = -1;  // renderer frame its camera last drew it
  int64_t shownFrame_ = -1;     // renderer frame something last sampled it
  uint64_t uploadedVersion_ = 0;
  int uploadedWidth_ = 0;
  int uploadedHeight_ = 0;
  bool samplerDirty_ = true;
  bool attachmentBehind_ = false;  // traded and not drawn since: glColor_ is the older picture
};

// A colour render target of width x height with its own depth buffer, for a camera's
// targetTexture. Show it with a UiQuad (the batch flips it the right way up).
std::shared_ptr<Texture> CreateRenderTexture(int width, int height);
// A cleared texture of coverage bytes that samples as (1, 1, 1, coverage).
std::shared_ptr<Texture> CreateTextureAlpha(int width, int height, bool linearFilter);
// A cleared texture with no CPU copy, filled through WriteRegion (atlas pages of a
// windowed run: the driver's copy is the only one). Only where GPU textures are made
// (GpuTexturesLive): a headless run would never upload, so it would keep every rectangle.
std::shared_ptr<Texture> CreateGpuOnlyTexture(int width, int height, bool alphaOnly, bool linearFilter);
// True while a renderer with a GL context runs: textures drawn now get a GPU copy.
bool GpuTexturesLive();

// A texture made from the recipe at an asset path ("Texture/cardboard"); generated on
// first load and cached, so later loads share it. Null when the recipe is missing or
// malformed (logged once per path).
std::shared_ptr<Texture> LoadTexture(const std::string& path);
// 1 x 1 white, shared.
std::shared_ptr<Texture> WhiteTexture();
// What the picture download service hands back for a picture it could not get or read:
// a shared 8 x 8 magenta and black check, as an engine's texture download shows a
// broken picture. Callers tell it apart by its pixels (never by pointer: a copy counts).
std::shared_ptr<Texture> DownloadErrorTexture();
// The texture of a downloaded picture: its decoded bytes when ok and readable, else
// DownloadErrorTexture(). Main thread only.
std::shared_ptr<Texture> TextureFromDownload(bool ok, std::string_view bytes);

// ---------------------------------------------------------------------------------
// [SECTION] Meshes
// ---------------------------------------------------------------------------------

struct Vertex {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};
  glm::vec2 uv{0};
  glm::vec4 color{1};
};

// Axis-aligned box.
struct Bounds {
  glm::vec3 center{0};
  glm::vec3 extents{0};  // half size
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  bool Contains(const glm::vec3& p) const;
};

// Triangle list. Primitives are centred on the origin, sizes in metres, with UVs that
// run 0..1 over each face (box) or around (round shapes).
class Mesh {
 public:
  Mesh();
  Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
  ~Mesh();
  // Copies the geometry, not the GPU buffers.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  // Replaces the geometry; indices must name existing vertices (bad ones are dropped
  // with a warning, three at a time).
  void SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
  // Smooth normals from the triangles.
  void RecalculateNormals();
  void SetColor(const glm::vec4& color);  // every vertex colour
  const Bounds& bounds() const { return bounds_; }
  size_t triangleCount() const { return indices_.size() / 3; }
  uint64_t version() const { return version_; }

  // Level of detail of a sphere made by Sphere(): the coarsest version whose outline
  // stays within about a pixel of this one's when it shows radiusPixels wide on screen
  // (this mesh itself when nothing coarser will do, and for every other mesh). Coarser
  // versions are made on first use and take this mesh's colour; SetGeometry ends them.
  Mesh& DetailFor(float radiusPixels);
  bool hasDetailLevels() const { return roundSegments_ > 0; }

  // Each call gives a new mesh, so editing one never changes another. Lighting is
  // per vertex: give big surfaces that a point light reaches some subdivisions. Keep
  // counts low: every triangle on screen costs set-up time on the render thread.
  // Subdivisions split each face into n x n cells.
  static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1), int subdivisions = 1);
  // A box whose edges are rounded with radius (clamped to half the smallest side).
  static std::shared_ptr<Mesh> RoundedBox(glm::vec3 size = glm::vec3(1), float radius = 0.1f, int segments = 4);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
  // Along y; height is the total height including both caps (at least 2 * radius).
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 16, int rings = 4);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 16);
  // Base at y = -height/2, tip at +height/2.
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1, int segments = 16);
  // Lies in the xz plane around the y axis.
  static std::shared_ptr<Mesh> Torus(float majorRadius = 0.4f, float minorRadius = 0.1f, int majorSegments = 20,
                                     int minorSegments = 8);
  // In the xz plane, facing +y; subdivisions per side.
  static std::shared_ptr<Mesh> Plane(glm::vec2 size = glm::vec2(10), int subdivisions = 1);
  // In the xy plane, facing -z (towards a camera that looks along +z).
  static std::shared_ptr<Mesh> Quad(glm::vec2 size = glm::vec2(1));

 private:
  friend struct MeshGpuAccess;
  void RecalculateBounds();
  // Sphere() notes its shape here, so coarser levels can be made (0: not a sphere).
  float roundRadius_ = 0;
  int roundSegments_ = 0, roundRings_ = 0;
  std::vector<std::shared_ptr<Mesh>> detailLevels_;  // by level; null until first used
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  Bounds bounds_;
  uint64_t version_ = 1;
  unsigned glVao_ = 0;
  unsigned glVbo_ = 0;
  unsigned glIbo_ = 0;
  uint64_t uploadedVersion_ = 0;
};

// ---------------------------------------------------------------------------------
// [SECTION] Materials
// ---------------------------------------------------------------------------------

enum class BlendMode {
  Opaque,      // writes depth, drawn first, front to back
  AlphaBlend,  // colour.a and texture alpha blend; drawn after the sky, back to front
  Additive,    // glows and sparks
};

// How a surface looks. Shared between renderers through shared_ptr; see
// MeshRenderer::material() for a per-object copy.
struct Material {
  std::string name;
  glm::vec4 color{1};
  std::shared_ptr<Texture> mainTexture;  // null: white
  glm::vec2 mainTextureOffset{0};
  glm::vec2 mainTextureScale{1};  // tiling
  glm::vec3 emissionColor{0};     // added after lighting; multiplies the emission map
  std::shared_ptr<Texture> emissionMap;  // null: white (when emissionColor is not black)
  BlendMode blend = BlendMode::Opaque;
  bool twoSided = false;
  bool unlit = false;  // ignores lights: colour * texture + emission
  // Draw order within the same blend mode; lower first (decals over floors: 1).
  int renderQueue = 0;

  static std::shared_ptr<Material> Create(const glm::vec4& color = glm::vec4(1),
                                          std::shared_ptr<Texture> mainTexture = nullptr);
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
};

// ---------------------------------------------------------------------------------
// [SECTION] MeshRenderer
// ---------------------------------------------------------------------------------

// Draws a mesh with a material at its object's transform, on cameras whose culling
// mask has the object's layer.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
  // Copies (Instantiate) share the mesh and the material; material() then copies again.
  MeshRenderer(const MeshRenderer& other);

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> sharedMaterial;
  // This renderer's own material: copied from sharedMaterial on the first call, so
  // changes touch only this object. Makes a default material when there is none.
  Material& material();

  // The mesh's bounds moved into the world (cached until the transform moves).
  Bounds worldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ownsMaterial_ = false;
  mutable uint64_t boundsTransformVersion_ = 0;
  mutable uint64_t boundsMeshVersion_ = 0;
  mutable const Mesh* boundsMesh_ = nullptr;
  mutable Bounds worldBounds_;
};

// Merges the enabled mesh renderers under root (root included) that differ only in
// colour and texture placement into one mesh per look, parented to root, and disables
// the originals (their objects stay, with their other components). Colour and tiling
// move into the vertices, so many plain props become a single draw: each draw costs a
// fixed set-up time, high on a software rasterizer. Only for objects that no longer
// move relative to root; layers are kept apart and render textures left alone.
// Transparent surfaces are merged only when asked: within one merged mesh they are no
// longer sorted, which suits flat decals that never overlap (shadow blobs on a floor).
// Returns how many renderers were merged.
int CombineStaticMeshes(GameObject& root, bool includeTransparent = false);

// ---------------------------------------------------------------------------------
// [SECTION] Camera
// ---------------------------------------------------------------------------------

enum class CameraClearFlags {
  Skybox,      // the sky of RenderSettings behind everything
  SolidColor,  // backgroundColor
  DepthOnly,   // keeps what cameras of lower depth drew
  Nothing,
};

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Draws the objects of the layers in cullingMask, seen from its transform. Cameras draw
// in order of depth (lowest first); those with a targetTexture draw before all others,
// so an interface showing their texture sees this frame's picture.
class Camera : public Component {
 public:
  float fieldOfView = 60;        // vertical, degrees (perspective)
  bool orthographic = false;
  float orthographicSize = 5;    // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws layer n
  float depth = 0;
  // Normalised x, y, width, height of the target, from the top left.
  glm::vec4 rect{0, 0, 1, 1};
  // Draw into this texture (from CreateRenderTexture) instead of the screen; show it in
  // the interface as a raw image. Screen conversions then use the texture's pixels.
  std::shared_ptr<Texture> targetTexture;
  // With a target: draw it every Nth frame only (a turning preview on a card needs no
  // more than half the screen's rate). Cameras with the same interval take turns.
  int targetInterval = 1;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras on active objects, in drawing order.
  static std::vector<Camera*> allCameras();

  // Size of what the camera draws to (texture or screen) and its viewport in pixels.
  glm::ivec2 targetSize() const;
  glm::vec4 pixelRect() const;  // x, y (top left), width, height
  float aspect() const;

  // World -> camera space (x right, y up, z forward, metres).
  glm::mat4 worldToCameraMatrix() const;
  // Camera space -> OpenGL clip space.
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // Pixels from the top left of the target; z is the distance in front of the camera
  // along its forward axis (negative: behind it, where x and y mean nothing).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The world point at screen (x, y) lying z in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // From the near plane through the screen point (parallel rays when orthographic).
  Ray ScreenPointToRay(glm::vec2 screen) const;
  // 0..1 over the camera's rect, top left; z as for screen points.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  // Canvas units (1334 x 750 reference, top left) for cameras that draw to the screen.
  glm::vec3 WorldToCanvasPoint(const glm::vec3& world) const;
  glm::vec3 CanvasToWorldPoint(const glm::vec3& canvas) const;
  Ray CanvasPointToRay(glm::vec2 canvas) const;

  void OnEnable() override;
  void OnDisable() override;
};

// ---------------------------------------------------------------------------------
// [SECTION] Light
// ---------------------------------------------------------------------------------

enum class LightType { Directional, Point };

// A directional light shines along its transform's forward; the brightest one is the
// sun (it also places the sun in the sky). Point lights fade to nothing at range.
// Up to kMaxPointLights point lights light a frame (the brightest, nearest to the
// camera, win).
class Light : public Component {
 public:
  static constexpr int kMaxPointLights = 4;
  LightType type = LightType::Directional;
  glm::vec3 color{1};
  float intensity = 1;
  float range = 10;  // point lights, metres

  static std::vector<Light*> allLights();
  void OnEnable() override;
  void OnDisable() override;
};

// ---------------------------------------------------------------------------------
// [SECTION] RenderSettings
// ---------------------------------------------------------------------------------

enum class SkyLook { Morning, Noon, Sunset, Night };

struct SkyColors {
  glm::vec3 zenith{0.3f, 0.5f, 0.9f};
  glm::vec3 horizon{0.8f, 0.85f, 0.9f};
  glm::vec3 ground{0.4f, 0.38f, 0.35f};
  glm::vec3 sun{1, 0.95f, 0.8f};  // disc and glow colour
  float sunSize = 0.04f;          // disc radius, radians
  float stars = 0;                // 0..1 how many stars show
};

// Scene-wide look. Kept across scene loads; Reset() goes back to the defaults.
class RenderSettings {
 public:
  static const glm::vec3& ambientLight();
  static void SetAmbientLight(const glm::vec3& color);
  static SkyLook skyLook();
  // Swaps the sky colours for one of the four looks.
  static void SetSkyLook(SkyLook look);
  static const SkyColors& sky();
  static void SetSky(const SkyColors& colors);  // a custom look
  static SkyColors SkyPreset(SkyLook look);
  // "morning", "noon", "sunset", "night"; empty for other names.
  static std::optional<SkyLook> SkyLookFromName(const std::string& name);
  static void Reset();
};

// ---------------------------------------------------------------------------------
// [SECTION] ParticleSystem
// ---------------------------------------------------------------------------------

struct ParticleColorKey {
  float time = 0;  // 0..1 of the particle's life
  glm::vec4 color{1};
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 10;
};

enum class ParticleShape {
  Sphere,  // from the centre in every direction, born within shapeRadius
  Cone,    // up the transform's +y, spreading by shapeAngle, born on a disc of shapeRadius
  Box,     // within shapeBox, moving up +y
};

enum class ParticleStopAction { None, Disable, Destroy };

// Camera-facing billboards. Simulates in Update with scaled time (also when headless).
// A cycle lasts duration seconds; looping systems start the next cycle at once.
class ParticleSystem : public Component {
 public:
  struct Particle {
    glm::vec3 position{0};  // world (or local, when !worldSpace)
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    glm::vec4 color{1};
  };

  // Main
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  glm::vec2 startLifetime{5, 5};  // min, max seconds
  glm::vec2 startSpeed{5, 5};     // min, max m/s
  glm::vec2 startSize{1, 1};      // min, max metres
  glm::vec4 startColor{1};
  float gravityModifier = 0;      // times 9.81 m/s^2 downwards
  int maxParticles = 1000;
  bool worldSpace = true;         // particles stay where they were born when the object moves
  bool useUnscaledTime = false;
  ParticleStopAction stopAction = ParticleStopAction::None;
  // Emission
  float rateOverTime = 10;  // per second
  std::vector<ParticleBurst> bursts;
  // Shape
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;  // degrees
  float shapeRadius = 1;
  glm::vec3 shapeBox{1};
  // Over the lifetime
  std::vector<ParticleColorKey> colorOverLifetime;  // multiplies startColor; empty: none
  glm::vec2 sizeOverLifetime{1, 1};                 // multiplier at birth, at death
  // Look
  std::shared_ptr<Texture> texture;  // null: a soft round dot
  BlendMode blend = BlendMode::AlphaBlend;
  uint32_t randomSeed = 0;  // 0: a different seed per system; else each Play from rest replays

  // Called once when a non-looping system finished: emission over and every particle
  // gone (also after Stop() once the last particle died).
  std::function<void()> onFinished;

  void Play();
  // Stops emitting; the particles alive play out unless clear.
  void Stop(bool clear = false);
  void Clear();
  // Clear, back to time 0 and Play.
  void Restart();
  void Emit(int count);
  // Advances by dt seconds (Update does this each frame).
  void Simulate(float dt);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Nothing left to show or to emit.
  bool isFinished() const { return !emitting_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return cycleTime_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Random01();
  void Spawn(int count);
  void Finish();
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool finishedReported_ = true;
  float cycleTime_ = 0;
  float emitAccumulator_ = 0;
  size_t nextBurst_ = 0;
  uint64_t rng_ = 0;
};

// ---------------------------------------------------------------------------------
// [SECTION] DebugDraw
// ---------------------------------------------------------------------------------

// World-space lines drawn by every camera that draws to the screen, over the scene.
// duration 0 lasts one drawn frame; otherwise seconds of unscaled time.
class DebugDraw {
 public:
  static void Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color = glm::vec4(1),
                   float duration = 0);
  static void Ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec4& color = glm::vec4(1),
                  float duration = 0);
  static void WireBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color = glm::vec4(1),
                      float duration = 0);
  static size_t lineCount();
  static void Clear();
};

// ---------------------------------------------------------------------------------
// [SECTION] Renderer
// ---------------------------------------------------------------------------------

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int culled = 0;  // renderers a camera skipped (mask or outside the view)
  int triangles = 0;
  int particles = 0;
  int uiQuads = 0;
  int textureUploads = 0;  // textures whose pixels went to the GPU this frame
  // CPU time of the render thread in the last frame's culling, sorting, state changes
  // and draw submission, including what the GL driver does in that thread (a software
  // rasterizer shades vertices there). The readback of a screenshot is not counted.
  double cpuMilliseconds = 0;
  // The same span by the wall clock: adds any time spent waiting for the GPU.
  double wallMilliseconds = 0;
  // The part of cpuMilliseconds that is our own culling and sorting (no GL calls).
  double cullMilliseconds = 0;
};

// What the renderer holds at a moment: live textures and meshes, and their bytes in
// CPU copies (kept pixels, vertices and indices) and in the GPU copies made so far.
struct RenderResources {
  int textures = 0;
  size_t textureCpuBytes = 0, textureGpuBytes = 0;
  int meshes = 0;
  size_t meshCpuBytes = 0, meshGpuBytes = 0;
};

class Renderer {
 public:
  // Call once after the backend's Init (which made the GL context current), before
  // the first frame. Adds the Render-stage hook (3D cameras) and an end-of-frame hook
  // (interface quads, screenshots), registers the `shot FILE` script command and the
  // render components for prefabs. Headless: no GL at all. Calling it again (say,
  // after Engine::Shutdown) re-adds the hooks. False when GL lacks what we need.
  static bool Init(bool headless);
  // The part of Init that needs only the current context: the shader programs and
  // vertex arrays. It touches no engine state and makes no texture or mesh, so it may
  // run while another thread builds the first scene; Init then skips it. False when GL
  // lacks what we need (Init says so again). Shutdown releases it too.
  static bool PrepareGl();
  // The part of Init that needs no context: the render components and `shot`. Lets a
  // scene be built before the window is open.
  static void RegisterComponents();
  // Frees the GPU objects while the context is still alive; before the backend's
  // Shutdown.
  static void Shutdown();
  static bool initialized();
  static bool headless();

  // Writes the next drawn frame (after the interface) to a PNG at path. False when
  // nothing can be drawn (headless) or the path is unusable; a write failure is
  // logged when it happens.
  static bool RequestScreenshot(const std::string& path);
  // Number of screenshots written since Init (tests and tools).
  static int screenshotsWritten();
  // Reads a PNG (a screenshot, a picture) as straight RGBA8, rows from the top. False
  // with a logged reason when the file is missing or not an image.
  static bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
  // The same for the bytes of a PNG or JPEG file in memory (a download). False, logged,
  // for anything else.
  static bool DecodePicture(std::string_view bytes, int& width, int& height, std::vector<uint8_t>& rgba);
  // The PNG encoding of straight RGBA8 pixels; empty when it cannot be made.
  static std::string EncodePng(int width, int height, const uint8_t* rgba);

  static const RenderStats& stats();
  // Walks every live texture and mesh: for a readout, not for every frame's work.
  static RenderResources resources();
  // "renderer / version" as GL reports it; empty when headless.
  static std::string deviceName();
};

// Registers MeshRenderer, Camera, Light and ParticleSystem with the prefab component
// registry. Renderer::Init does this; prefab tools and tests may call it alone.
void RegisterRenderComponents();

}  // namespace platform
