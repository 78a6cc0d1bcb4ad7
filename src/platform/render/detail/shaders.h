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

inline constexpr const char* kLitVertex = NIMLET_FRAME_BLOCK R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvST.xy + uUvST.zw;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = NIMLET_FRAME_BLOCK R"(
uniform sampler2D uMainTex;
uniform sampler2D uEmissionTex;
uniform vec4 uColor;
uniform vec3 uEmission;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 albedo = texture(uMainTex, vUv) * uColor * vColor;
#ifdef UNLIT
  vec3 rgb = albedo.rgb;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  // Hemisphere ambient: surfaces facing up catch a little more of the room's light.
  vec3 light = uAmbient.rgb * (0.8 + 0.3 * n.y);
  // Wrapped diffuse softens the terminator, as paper and cardboard scatter light.
  float sun = max((dot(n, -uSunDir.xyz) + 0.35) / 1.35, 0.0);
  light += uSunColor.rgb * sun * uSunDir.w;
  for (int i = 0; i < uCounts.x; ++i) {
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist2 = max(dot(d, d), 1e-6);
    float x = clamp(dist2 / (uPointPos[i].w * uPointPos[i].w), 0.0, 1.0);
    float fade = (1.0 - x) * (1.0 - x) / (1.0 + 8.0 * x);
    float lambert = max((dot(n, d * inversesqrt(dist2)) + 0.25) / 1.25, 0.0);
    light += uPointColor[i].rgb * lambert * fade;
  }
  vec3 rgb = albedo.rgb * light;
#endif
#ifdef EMISSION_MAP
  rgb += uEmission * texture(uEmissionTex, vUv).rgb;
#else
  rgb += uEmission;
#endif
  fragColor = vec4(rgb, albedo.a);
}
)";

// A triangle that covers the screen at the far plane; vDir is the view ray, which is
// linear across the screen, so it interpolates exactly.
inline constexpr const char* kSkyVertex = R"(
uniform vec3 uRayRight;
uniform vec3 uRayUp;
uniform vec3 uRayForward;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vDir = uRayForward + p.x * uRayRight + p.y * uRayUp;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform vec3 uSunToward;  // unit vector towards the sun
uniform vec3 uSunShape;   // x: cos(disc edge), y: cos(disc core), z: 1 when visible
uniform float uStars;
in vec3 vDir;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 d = normalize(vDir);
  float y = d.y;
  vec3 c = y > 0.0 ? mix(uHorizon, uZenith, pow(y, 0.55))
                   : mix(uHorizon, uGround, sqrt(min(-y * 4.0, 1.0)));
  float cosA = dot(d, uSunToward);
  float disc = smoothstep(uSunShape.x, uSunShape.y, cosA);
  float glow = pow(max(cosA, 0.0), 64.0) * 0.5 + pow(max(cosA, 0.0), 8.0) * 0.15;
  c += uSunColor * (disc + glow) * uSunShape.z * smoothstep(-0.08, 0.02, y);
  if (uStars > 0.0) {
    vec3 cell = floor(d * 160.0);
    float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 45.164))) * 43758.5453);
    c += vec3(step(0.996, h) * uStars * smoothstep(0.02, 0.25, y) * (0.5 + 0.5 * fract(h * 97.0)));
  }
  fragColor = vec4(c, 1.0);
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
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

}  // namespace platform::detail
