// Cameras: projection and the conversions between world, screen, viewport and canvas.
// Pure math on Screen's size, so headless runs convert exactly like windowed ones.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/render/detail/render_internal.h"

namespace platform {

Camera* Camera::main() {
  for (Camera* c : detail::EnabledCameras())
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> cameras = detail::EnabledCameras();
  // Texture cameras first (their pictures are shown by later ones), then by depth;
  // stable, so equal depths keep the order they were enabled in.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  return cameras;
}

void Camera::OnEnable() { detail::AddEnabled(detail::EnabledCameras(), this); }
void Camera::OnDisable() { detail::RemoveEnabled(detail::EnabledCameras(), this); }

glm::ivec2 Camera::targetSize() const {
  if (targetTexture) return {targetTexture->width(), targetTexture->height()};
  return {Screen::width(), Screen::height()};
}

glm::vec4 Camera::pixelRect() const {
  glm::vec2 size(targetSize());
  glm::vec4 r = glm::clamp(rect, glm::vec4(0), glm::vec4(1));
  return {r.x * size.x, r.y * size.y, std::max(1.0f, r.z * size.x), std::max(1.0f, r.w * size.y)};
}

float Camera::aspect() const {
  glm::vec4 r = pixelRect();
  return r.z / r.w;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // Inverse of the camera's pose without scale: a scaled camera object still sees the
  // world at its true size.
  const Transform& t = transform();
  glm::mat4 pose = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
  // Camera space looks along +z; OpenGL's clip space along -z, hence the flip.
  const glm::mat4 flipZ = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
  glm::mat4 p;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    p = glm::ortho(-w, w, -h, h, n, f);
  } else {
    p = glm::perspective(glm::radians(std::clamp(fieldOfView, 0.1f, 179.0f)), aspect(), n, f);
  }
  return p * flipZ;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1);
  glm::vec4 clip = projectionMatrix() * view;
  float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  glm::vec2 ndc = glm::vec2(clip) / w;
  return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  glm::vec2 ndc(viewport.x * 2 - 1, 1 - viewport.y * 2);
  float z = viewport.z;
  glm::vec3 local;
  if (orthographic) {
    local = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, z};
  } else {
    float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.1f, 179.0f)) * 0.5f);
    local = {ndc.x * tanHalf * aspect() * z, ndc.y * tanHalf * z, z};
  }
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 vp = WorldToViewportPoint(world);
  glm::vec4 r = pixelRect();
  return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  glm::vec4 r = pixelRect();
  return ViewportToWorldPoint({(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z});
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  Ray ray;
  ray.origin = ScreenToWorldPoint({screen, std::max(nearClipPlane, 1e-4f)});
  if (orthographic) {
    ray.direction = transform().forward();
  } else {
    glm::vec3 d = ray.origin - transform().position();
    ray.direction = glm::length(d) > 1e-12f ? glm::normalize(d) : transform().forward();
  }
  return ray;
}

glm::vec3 Camera::WorldToCanvasPoint(const glm::vec3& world) const {
  glm::vec3 s = WorldToScreenPoint(world);
  return {Screen::ScreenToCanvas(glm::vec2(s)), s.z};
}

glm::vec3 Camera::CanvasToWorldPoint(const glm::vec3& canvas) const {
  return ScreenToWorldPoint({Screen::CanvasToScreen(glm::vec2(canvas)), canvas.z});
}

Ray Camera::CanvasPointToRay(glm::vec2 canvas) const { return ScreenPointToRay(Screen::CanvasToScreen(canvas)); }

}  // namespace platform
