// Graphic base, Image (simple, sliced, filled) and RawImage quads.
#include <algorithm>
#include <cmath>

#include "platform/core/layers.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/detail/fonts.h"
#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

LocalQuad MakeQuad(glm::vec2 tl, glm::vec2 br, glm::vec4 uv, glm::vec4 color, const std::shared_ptr<Texture>& tex) {
  LocalQuad q;
  q.texture = tex;
  q.corners[0] = tl;
  q.corners[1] = {br.x, tl.y};
  q.corners[2] = br;
  q.corners[3] = {tl.x, br.y};
  q.uv = uv;
  q.color = color;
  return q;
}

// Texture and uv of a sprite, or the atlas's white patch for a plain colour.
std::shared_ptr<Texture> SpriteTexture(const SpritePtr& sprite, glm::vec4& uv) {
  if (sprite && sprite->texture) {
    uv = sprite->uv;
    return sprite->texture;
  }
  return detail::Fonts::Get().WhiteTexture(uv);
}

UiRect FitAspect(UiRect r, glm::vec2 spriteSize) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float aspect = spriteSize.x / spriteSize.y;
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    r.x += (r.width - w) / 2;
    r.width = w;
  } else {
    float h = r.width / aspect;
    r.y += (r.height - h) / 2;
    r.height = h;
  }
  return r;
}

glm::vec2 UvAt(const UiRect& r, glm::vec4 uv, glm::vec2 p) {
  glm::vec2 t = (p - r.min()) / glm::max(r.size(), glm::vec2(1e-6f));
  return {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
}

void RadialFill(const UiRect& r, glm::vec4 uv, glm::vec4 color, const std::shared_ptr<Texture>& tex, float amount,
                int origin, bool clockwise, std::vector<LocalQuad>& out) {
  // Angles in degrees, clockwise on screen from straight up.
  static const float kStart[4] = {180, 90, 0, 270};  // bottom, right, top, left
  glm::vec2 c = r.center();
  float hx = r.width / 2, hy = r.height / 2;
  if (hx <= 0 || hy <= 0) return;
  float corner = glm::degrees(std::atan2(hx, hy));
  const float bounds[9] = {0, corner, 90, 180 - corner, 180, 180 + corner, 270, 360 - corner, 360};
  float start = kStart[std::clamp(origin, 0, 3)];
  float sweep = 360 * amount;
  float f0 = clockwise ? start : start - sweep;
  float f1 = f0 + sweep;
  auto edgePoint = [&](float deg) {
    float a = glm::radians(deg);
    glm::vec2 d(std::sin(a), -std::cos(a));
    float tx = std::abs(d.x) > 1e-6f ? hx / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? hy / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  for (int k = 0; k < 8; ++k)
    for (float shift : {-360.0f, 0.0f, 360.0f}) {
      float lo = std::max(bounds[k], f0 + shift), hi = std::min(bounds[k + 1], f1 + shift);
      if (hi - lo <= 1e-4f) continue;
      // A triangle: both edge points lie on the same side of the rect within one octant.
      glm::vec2 a = edgePoint(lo), b = edgePoint(hi);
      LocalQuad q;
      q.texture = tex;
      q.corners[0] = c;
      q.corners[1] = a;
      q.corners[2] = b;
      q.corners[3] = b;
      glm::vec2 uc = UvAt(r, uv, c), ua = UvAt(r, uv, a), ub = UvAt(r, uv, b);
      // UiQuad takes one uv rectangle; the batch maps corners to its corners, so the
      // triangle's texture is only exact for plain colours and uniform sprites.
      q.uv = glm::vec4(std::min({uc.x, ua.x, ub.x}), std::min({uc.y, ua.y, ub.y}), std::max({uc.x, ua.x, ub.x}),
                       std::max({uc.y, ua.y, ub.y}));
      q.color = color;
      out.push_back(std::move(q));
    }
}

}  // namespace

void Graphic::Awake() {
  GameObject& o = gameObject();
  if (!o.GetComponent<RectTransform>()) o.AddComponent<RectTransform>();
  if (o.layer() == kLayerDefault) o.SetLayer(kLayerUI);
}

RectTransform& Graphic::rectTransform() const {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) rt = &gameObject().AddComponent<RectTransform>();
  return *rt;
}

void Image::SetNativeSize() {
  if (sprite) rectTransform().SetSize(sprite->nativeSize());
}

void Image::Populate(std::vector<LocalQuad>& out) {
  UiRect r = rectTransform().rect();
  if (r.width <= 0 || r.height <= 0) return;
  glm::vec4 uv;
  std::shared_ptr<Texture> tex = SpriteTexture(sprite, uv);
  glm::vec2 spriteSize = sprite ? sprite->size : glm::vec2(0);
  bool sliced = type == ImageType::Sliced && sprite && sprite->border != glm::vec4(0);

  if (type == ImageType::Simple || (type == ImageType::Sliced && !sliced)) {
    if (preserveAspect && sprite) r = FitAspect(r, spriteSize);
    out.push_back(MakeQuad(r.min(), r.max(), uv, color, tex));
    return;
  }

  if (type == ImageType::Sliced) {
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1;
    glm::vec4 b = sprite->border / ppu;  // left, top, right, bottom in canvas units
    // Borders wider than the element shrink in proportion so the corners stay whole.
    if (b.x + b.z > r.width && b.x + b.z > 0) {
      float k = r.width / (b.x + b.z);
      b.x *= k;
      b.z *= k;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0) {
      float k = r.height / (b.y + b.w);
      b.y *= k;
      b.w *= k;
    }
    float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    glm::vec2 du((uv.z - uv.x) / std::max(spriteSize.x, 1.0f), (uv.w - uv.y) / std::max(spriteSize.y, 1.0f));
    const glm::vec4& bp = sprite->border;
    float us[4] = {uv.x, uv.x + bp.x * du.x, uv.z - bp.z * du.x, uv.z};
    float vs[4] = {uv.y, uv.y + bp.y * du.y, uv.w - bp.w * du.y, uv.w};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        if (x == 1 && y == 1 && !fillCenter) continue;
        if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
        out.push_back(MakeQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y], us[x + 1], vs[y + 1]}, color, tex));
      }
    return;
  }

  // Filled.
  float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (preserveAspect && sprite) r = FitAspect(r, spriteSize);
  if (amount >= 1) {
    out.push_back(MakeQuad(r.min(), r.max(), uv, color, tex));
    return;
  }
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      float w = r.width * amount, du = (uv.z - uv.x) * amount;
      if (fillOrigin == 1)
        out.push_back(MakeQuad({r.x + r.width - w, r.y}, r.max(), {uv.z - du, uv.y, uv.z, uv.w}, color, tex));
      else
        out.push_back(MakeQuad(r.min(), {r.x + w, r.y + r.height}, {uv.x, uv.y, uv.x + du, uv.w}, color, tex));
      break;
    }
    case FillMethod::Vertical: {
      float h = r.height * amount, dv = (uv.w - uv.y) * amount;
      if (fillOrigin == 1)  // from the top
        out.push_back(MakeQuad(r.min(), {r.x + r.width, r.y + h}, {uv.x, uv.y, uv.z, uv.y + dv}, color, tex));
      else
        out.push_back(MakeQuad({r.x, r.y + r.height - h}, r.max(), {uv.x, uv.w - dv, uv.z, uv.w}, color, tex));
      break;
    }
    case FillMethod::Radial360:
      RadialFill(r, uv, color, tex, amount, fillOrigin, fillClockwise, out);
      break;
  }
}

void RawImage::Populate(std::vector<LocalQuad>& out) {
  UiRect r = rectTransform().rect();
  if (r.width <= 0 || r.height <= 0) return;
  glm::vec4 uv(uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w);
  std::shared_ptr<Texture> tex = texture;
  if (!tex) tex = detail::Fonts::Get().WhiteTexture(uv);
  out.push_back(MakeQuad(r.min(), r.max(), uv, color, tex));
}

}  // namespace platform::ui
