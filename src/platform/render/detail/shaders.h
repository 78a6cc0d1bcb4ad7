// Shader bodies. The version line and precisions come from ShaderPreamble(), so the
// same text builds on GL 3.3 core and GLES 3.0: keep to what both accept (in/out,
// texture(), explicit output, std140 blocks, no fixed-function leftovers).
#pragma once

namespace platform::detail {

// Per-frame values shared by every lit draw (std140; see FrameBlock in renderer.cpp).
#define NIMLET_FRAME_BLOCK                                                         \
  "layout(std140) uniform Frame {\n"                                                \
  "  mat4 uViewProj;\n"                                                             \
  "  vec4 uCameraPos;\n"                                                            \
  "  vec4 uAmbient;\n"                                                              \
  "  vec4 uSunDir;\n" /* xyz: the way the light travels; w: 1 when there is a sun */ \
  "  vec4 uSunColor;\n"                                                             \
  "  vec4 uPointPos[4];\n" /* xyz, w: range */                                      \
  "  vec4 uPointColor[4];\n"                                                        \
  "  ivec4 uCounts;\n" /* x: point lights */                                        \
  "};\n"

// Lighting is worked out per vertex: on a software rasterizer the fragment stage is
// nearly all of a frame's cost, and per-pixel light would more than double it. Big
// surfaces lit by a point light are subdivided (Mesh::Box and Plane take a count) so
// the light's pool still shows; the fragment stage only multiplies.
inline constexpr const char* kLitVertex = NIMLET_FRAME_BLOCK R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per object in one upload each: the model matrix and the normal matrix (upper 3x3);
// the material: uv scale and offset, colour, emission, shading (x: 1 lit, 0 unlit;
// y: 1 two-sided).
uniform mat4 uObject[2];
uniform vec4 uMaterial[4];
// Colour, vertex colour and light folded into one varying: each one interpolated costs
// the rasterizer work at every pixel.
out vec4 vTint;
#if defined(MAIN_TEXTURE) || defined(EMISSION_MAP)
out vec2 vUv;
#endif
void main() {
  vec4 world = uObject[0] * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(uObject[1]) * aNormal);
  // Two-sided surfaces are lit on the side the camera sees.
  if (uMaterial[3].y > 0.5 && dot(n, uCameraPos.xyz - world.xyz) < 0.0) n = -n;
  // Hemisphere ambient: surfaces facing up catch a little more of the room's light.
  vec3 light = uAmbient.rgb * (0.8 + 0.3 * n.y);
  // Wrapped diffuse softens the terminator, as paper and cardboard scatter light.
  light += uSunColor.rgb * (max((dot(n, -uSunDir.xyz) + 0.35) / 1.35, 0.0) * uSunDir.w);
  for (int i = 0; i < uCounts.x; ++i) {
    vec3 d = uPointPos[i].xyz - world.xyz;
    float dist2 = max(dot(d, d), 1e-6);
    float x = clamp(dist2 / (uPointPos[i].w * uPointPos[i].w), 0.0, 1.0);
    float fade = (1.0 - x) * (1.0 - x) / (1.0 + 8.0 * x);
    float lambert = max((dot(n, d * inversesqrt(dist2)) + 0.25) / 1.25, 0.0);
    light += uPointColor[i].rgb * (lambert * fade);
  }
  vec4 tint = uMaterial[1] * aColor;
  vTint = vec4(tint.rgb * mix(vec3(1.0), light, uMaterial[3].x), tint.a);
#if defined(MAIN_TEXTURE) || defined(EMISSION_MAP)
  vUv = aUv * uMaterial[0].xy + uMaterial[0].zw;
#endif
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
uniform sampler2D uMainTex;
uniform sampler2D uEmissionTex;
uniform vec4 uMaterial[4];  // [2].rgb: emission (see the vertex stage)
in vec4 vTint;
#if defined(MAIN_TEXTURE) || defined(EMISSION_MAP)
in vec2 vUv;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef MAIN_TEXTURE
  vec4 albedo = texture(uMainTex, vUv) * vTint;
#else
  vec4 albedo = vTint;
#endif
#ifdef EMISSION_MAP
  vec3 glow = uMaterial[2].rgb * texture(uEmissionTex, vUv).rgb;
#else
  vec3 glow = uMaterial[2].rgb;
#endif
  fragColor = vec4(albedo.rgb + glow, albedo.a);
}
)";

// The sky dome around the camera, pushed to the far plane (z = w) so it only fills
// what nothing else drew; its gradient lives in the vertex colours.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uViewProj;
uniform vec4 uEye;  // xyz: camera position, w: dome radius
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aColor;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = (uViewProj * vec4(uEye.xyz + aPos * uEye.w, 1.0)).xyww;
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// Particles and debug lines: world positions already final, colour per vertex.
inline constexpr const char* kColorVertex = R"(
uniform mat4 uViewProj;
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kColorFragment = R"(
uniform sampler2D uMainTex;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = texture(uMainTex, vUv) * vColor;
}
)";

// Interface quads in screen pixels, top left origin.
inline constexpr const char* kUiVertex = R"(
uniform vec2 uScreen;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 4) in float aDepth;  // window depth, 0 nearest
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, aDepth * 2.0 - 1.0, 1.0);
}
)";

}  // namespace platform::detail
