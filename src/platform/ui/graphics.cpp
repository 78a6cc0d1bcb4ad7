// Graphic base, Image (simple, sliced, filled) and RawImage quads.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/core/layers.h"
#include "platform/render/render.h"
#include "platform/ui/detail/fonts.h"
#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

LocalQuad MakeQuad(glm::vec2 tl, glm::vec2 br, glm::vec4 uv, glm::vec4 color, const std::shared_ptr<Texture>& tex,
                   bool opaque = false) {
  LocalQuad q;
  q.opaque = opaque;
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
      // Plain colour only (a white patch): the uv rectangle need not follow the slice.
      glm::vec2 uc = UvAt(r, uv, c);
      q.uv = glm::vec4(uc, uc);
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
  uint64_t signature = detail::ComponentSignature(gameObject());
  if (rect_ && signature == rectSignature_) return *rect_;
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) rt = &gameObject().AddComponent<RectTransform>();
  rect_ = rt;
  rectSignature_ = detail::ComponentSignature(gameObject());
  return *rt;
}

Image::Image(const Image& other)
    : Graphic(other),
      sprite(other.sprite),
      type(other.type),
      fillMethod(other.fillMethod),
      fillAmount(other.fillAmount),
      fillOrigin(other.fillOrigin),
      fillClockwise(other.fillClockwise),
      preserveAspect(other.preserveAspect),
      fillCenter(other.fillCenter) {}

std::shared_ptr<Texture> Image::MaskedRadial(const UiRect& r, float amount) {
  const Texture* source = sprite ? sprite->texture.get() : nullptr;
  if (!source || source->isRenderTarget()) return nullptr;
  detail::Fonts::Get().FlushAtlas();  // atlas pages hold sprites added since the last frame
  int tw = source->width(), th = source->height();
  // The texels come from the texture's CPU copy (four bytes a texel, or one of
  // coverage), else from the sprite drawing its picture again.
  const size_t bytes = source->alphaOnly() ? 1 : 4;
  const bool cpuCopy = source->pixels().size() >= static_cast<size_t>(tw) * th * bytes;
  if (!cpuCopy && !sprite->redraw) return nullptr;
  // A uv outside the texture would read past its pixels.
  glm::ivec4 px(std::clamp(static_cast<int>(std::lround(sprite->uv.x * tw)), 0, tw),
                std::clamp(static_cast<int>(std::lround(sprite->uv.y * th)), 0, th),
                std::clamp(static_cast<int>(std::lround(sprite->uv.z * tw)), 0, tw),
                std::clamp(static_cast<int>(std::lround(sprite->uv.w * th)), 0, th));
  int w = px.z - px.x, h = px.w - px.y;
  if (w <= 0 || h <= 0 || w * h > 1024 * 1024) return nullptr;
  if (!(amount > 0)) amount = 0;  // NaN too
  int step = static_cast<int>(std::lround(std::min(amount, 1.0f) * 1024));
  glm::vec2 aspect(r.width / w, r.height / h);  // angles are measured on screen, not in texels
  int origin = std::clamp(fillOrigin, 0, 3);
  RadialMask& m = mask_;
  size_t n = static_cast<size_t>(w) * h;
  bool samePicture = m.sprite.lock() == sprite && m.source.lock() == sprite->texture && m.region == px &&
                     m.version == source->version() && m.rgba.size() == n;
  // Angles and the soft edge (one texel wide) depend on the shape only, not the size:
  // a ring that pulses keeps them. A shape wobbling by less than a thousandth is the
  // same shape.
  const float shape = aspect.x / aspect.y;
  bool sameGeometry = m.size == glm::ivec2(w, h) && m.origin == origin && m.clockwise == fillClockwise &&
                      m.angle.size() == n && std::abs(m.shape - shape) < 1e-3f * shape;
  if (m.texture && samePicture && sameGeometry && m.amount == step &&
      glm::all(glm::lessThan(glm::abs(m.aspect - aspect), glm::vec2(1e-3f))))
    return m.texture;

  if (!sameGeometry) {
    // The costly part (an arc tangent and a square root per texel), redone only when the
    // shape changes: a ring timer's amount moves every frame, its shape does not.
    static const float kStart[4] = {180, 90, 0, 270};
    float start = kStart[origin];
    float widest = std::max(aspect.x, aspect.y);
    m.angle.resize(n);
    m.scale.resize(n);
    glm::vec2 centre(w / 2.0f, h / 2.0f);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        glm::vec2 d = (glm::vec2(x + 0.5f, y + 0.5f) - centre) * aspect;
        float radius = glm::length(d);
        float theta = glm::degrees(std::atan2(d.x, -d.y));  // clockwise from straight up
        m.angle[i] = fillClockwise ? std::fmod(theta - start + 720.0f, 360.0f)
                                   : std::fmod(start - theta + 720.0f, 360.0f);
        m.scale[i] = glm::radians(1.0f) * radius / widest;
      }
    m.size = {w, h};
    m.shape = shape;
    m.origin = origin;
    m.clockwise = fillClockwise;
    m.aspect = glm::vec2(0);
  }
  if (m.aspect != aspect) {
    // The centre is the texels within half a screen unit of it, which does depend on
    // the size; their radius comes back out of the edge's slope.
    const float unitsPerScale = std::max(aspect.x, aspect.y) / glm::radians(1.0f);
    m.centre.clear();
    for (size_t i = 0; i < n; ++i)
      if (m.scale[i] * unitsPerScale < 0.5f) m.centre.push_back(static_cast<int>(i));
    m.aspect = aspect;
  }
  // Whole texels as they lie in memory (R, G, B, A bytes), so the loop below works in
  // 32-bit lanes beside its floats.
  constexpr int kAlphaShift = std::endian::native == std::endian::little ? 24 : 0;
  constexpr uint32_t kAlphaBits = 0xFFu << kAlphaShift;
  if (!samePicture) {
    std::vector<uint8_t> drawn;
    if (!cpuCopy) {
      drawn = sprite->redraw();
      // Only the picture it was made as: a copy given another region cannot redraw that.
      if (sprite->opacity.uv != sprite->uv || sprite->size != glm::vec2(w, h) || drawn.size() != n * 4) return nullptr;
    }
    m.rgba.resize(n);
    m.alpha.resize(n);
    for (int y = 0; y < h; ++y) {
      uint32_t* out = m.rgba.data() + static_cast<size_t>(y) * w;
      uint8_t* alpha = m.alpha.data() + static_cast<size_t>(y) * w;
      if (!cpuCopy) {
        const uint8_t* row = drawn.data() + static_cast<size_t>(y) * w * 4;
        std::memcpy(out, row, static_cast<size_t>(w) * 4);
        for (int x = 0; x < w; ++x) alpha[x] = row[x * 4 + 3];
      } else if (bytes == 1) {
        // Coverage samples as white at its alpha.
        const uint8_t* row = source->pixels().data() + static_cast<size_t>(px.y + y) * tw + px.x;
        for (int x = 0; x < w; ++x) {
          alpha[x] = row[x];
          out[x] = (~kAlphaBits) | static_cast<uint32_t>(row[x]) << kAlphaShift;
        }
      } else {
        const uint8_t* row = source->pixels().data() + (static_cast<size_t>(px.y + y) * tw + px.x) * 4;
        std::memcpy(out, row, static_cast<size_t>(w) * 4);
        for (int x = 0; x < w; ++x) alpha[x] = row[x * 4 + 3];
      }
    }
    m.sprite = sprite;
    m.source = sprite->texture;
    m.region = px;
    m.version = source->version();
  }

  // Per amount: how far each texel lies inside the wedge, in screen units, makes a soft
  // edge one unit wide. Branch-free, so it runs in vector lanes.
  float sweep = 360.0f * step / 1024;
  const float* angle = m.angle.data();
  const float* scale = m.scale.data();
  const uint8_t* alpha = m.alpha.data();
  uint32_t* texels = m.rgba.data();
  for (size_t i = 0; i < n; ++i) {
    float a = angle[i];
    float inside = std::min(a, sweep - a), outside = std::min(a - sweep, 360 - a);
    float edge = a <= sweep ? inside : -outside;
    float cover = std::clamp(0.5f + edge * scale[i], 0.0f, 1.0f);
    auto value = static_cast<uint32_t>(static_cast<int>(alpha[i] * cover + 0.5f));
    texels[i] = (texels[i] & ~kAlphaBits) | value << kAlphaShift;
  }
  for (int i : m.centre)
    texels[i] = (texels[i] & ~kAlphaBits) | static_cast<uint32_t>(sweep > 0 ? alpha[i] : 0) << kAlphaShift;

  const auto* out = reinterpret_cast<const uint8_t*>(texels);
  if (m.texture && m.texture->width() == w && m.texture->height() == h)
    UpdateTextureRGBA(*m.texture, w, h, out);
  else
    m.texture = CreateTextureRGBA(w, h, out, true);
  m.amount = step;
  return m.texture;
}

void Image::SetNativeSize() {
  if (sprite) rectTransform().SetSize(sprite->nativeSize());
}

void Image::Populate(std::vector<LocalQuad>& out) {
  UiRect r = rectTransform().rect();
  if (r.width <= 0 || r.height <= 0) return;
  glm::vec4 uv;
  std::shared_ptr<Texture> tex = SpriteTexture(sprite, uv);
  // A one-colour picture stored as coverage carries its colour.
  const glm::vec4 shade = sprite ? color * glm::vec4(sprite->tint, 1) : color;
  glm::vec2 spriteSize = sprite ? sprite->size : glm::vec2(0);
  bool sliced = type == ImageType::Sliced && sprite && sprite->border != glm::vec4(0);
  // A plain colour samples inside the white patch only; a picture says what it knows.
  bool plain = !sprite || !sprite->texture;
  bool opaqueRegion = plain || sprite->OpaqueRegion();

  if (type == ImageType::Simple || (type == ImageType::Sliced && !sliced)) {
    if (preserveAspect && sprite) r = FitAspect(r, spriteSize);
    out.push_back(MakeQuad(r.min(), r.max(), uv, shade, tex, opaqueRegion));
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
    // Borders larger than a plain sprite's size would cut past the white patch.
    bool inPatch = std::clamp(us[1], uv.x, uv.z) == us[1] && std::clamp(us[2], uv.x, uv.z) == us[2] &&
                   std::clamp(vs[1], uv.y, uv.w) == vs[1] && std::clamp(vs[2], uv.y, uv.w) == vs[2];
    bool opaqueBorders = plain ? inPatch : opaqueRegion;
    bool opaqueCentre = opaqueBorders || (!plain && sprite->OpaqueCentre());
    // An edge slice opaque from an inset inwards goes in two parts: the rim blended,
    // the rest not (see Sprite::Opacity::edgeInset).
    const glm::vec4 inset = plain || opaqueBorders || !opaqueCentre ? glm::vec4(-1) : sprite->OpaqueEdgeInsets();
    auto piece = [&](int x, int y) {
      if (x == 1 && y == 1 && !fillCenter) return;
      if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) return;
      bool opaque = x == 1 && y == 1 ? opaqueCentre : opaqueBorders;
      glm::vec2 p0(xs[x], ys[y]), p1(xs[x + 1], ys[y + 1]);
      glm::vec4 t(us[x], vs[y], us[x + 1], vs[y + 1]);
      // Which side this slice lies on (0 left, 1 top, 2 right, 3 bottom), if an edge.
      int side = x == 0 && y == 1 ? 0 : x == 1 && y == 0 ? 1 : x == 2 && y == 1 ? 2 : x == 1 && y == 2 ? 3 : -1;
      if (opaque || side < 0 || inset[side] < 0) {
        out.push_back(MakeQuad(p0, p1, t, shade, tex, opaque));
        return;
      }
      // Cut across the slice where the rim ends: a fraction of it from the outer edge,
      // which is the low end for the left and top slices.
      const int axis = side % 2;
      const bool fromLow = side < 2;
      float f = std::clamp(inset[side] / bp[side], 0.0f, 1.0f);
      if (!fromLow) f = 1 - f;
      const float cut = glm::mix(p0[axis], p1[axis], f), tcut = glm::mix(t[axis], t[axis + 2], f);
      // [p0, cut] and [cut, p1] along the axis, with their uvs.
      glm::vec2 lowEnd = p1, highStart = p0;
      glm::vec4 lowUv = t, highUv = t;
      lowEnd[axis] = highStart[axis] = cut;
      lowUv[axis + 2] = highUv[axis] = tcut;
      if (cut > p0[axis]) out.push_back(MakeQuad(p0, lowEnd, lowUv, shade, tex, !fromLow));
      if (p1[axis] > cut) out.push_back(MakeQuad(highStart, p1, highUv, shade, tex, fromLow));
    };
    // The pieces never overlap, so an opaque middle can go first: the renderer then
    // draws it in one unblended run and merges the borders with what follows.
    if (opaqueCentre) piece(1, 1);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x)
        if (!(opaqueCentre && x == 1 && y == 1)) piece(x, y);
    return;
  }

  // Filled.
  float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (preserveAspect && sprite) r = FitAspect(r, spriteSize);
  // A straight cut samples a part of the region; a radial one has soft or slanted edges.
  if (amount >= 1) {
    out.push_back(MakeQuad(r.min(), r.max(), uv, shade, tex, opaqueRegion));
    return;
  }
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      float w = r.width * amount, du = (uv.z - uv.x) * amount;
      if (fillOrigin == 1)
        out.push_back(
            MakeQuad({r.x + r.width - w, r.y}, r.max(), {uv.z - du, uv.y, uv.z, uv.w}, shade, tex, opaqueRegion));
      else
        out.push_back(
            MakeQuad(r.min(), {r.x + w, r.y + r.height}, {uv.x, uv.y, uv.x + du, uv.w}, shade, tex, opaqueRegion));
      break;
    }
    case FillMethod::Vertical: {
      float h = r.height * amount, dv = (uv.w - uv.y) * amount;
      if (fillOrigin == 1)  // from the top
        out.push_back(
            MakeQuad(r.min(), {r.x + r.width, r.y + h}, {uv.x, uv.y, uv.z, uv.y + dv}, shade, tex, opaqueRegion));
      else
        out.push_back(
            MakeQuad({r.x, r.y + r.height - h}, r.max(), {uv.x, uv.w - dv, uv.z, uv.w}, shade, tex, opaqueRegion));
      break;
    }
    case FillMethod::Radial360:
      // Plain colours are cut as exact pie slices; pictures are drawn through a mask.
      if (sprite && sprite->texture) {
        if (std::shared_ptr<Texture> masked = MaskedRadial(r, amount)) {
          out.push_back(MakeQuad(r.min(), r.max(), glm::vec4(0, 0, 1, 1), shade, masked));
          break;
        }
      }
      RadialFill(r, uv, shade, tex, amount, fillOrigin, fillClockwise, out);
      break;
  }
}

void RawImage::Populate(std::vector<LocalQuad>& out) {
  UiRect r = rectTransform().rect();
  if (r.width <= 0 || r.height <= 0) return;
  glm::vec4 uv(uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w);
  std::shared_ptr<Texture> tex = texture;
  if (!tex) tex = detail::Fonts::Get().WhiteTexture(uv);
  // Only a plain colour is known opaque: a texture here is often a camera's target.
  out.push_back(MakeQuad(r.min(), r.max(), uv, color, tex, !texture));
}

}  // namespace platform::ui
