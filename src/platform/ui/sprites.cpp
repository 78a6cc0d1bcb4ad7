// Sprites from textures, colour emoji, Material Icons glyphs and generated panels.
// Generated pictures go into the shared atlas, so a panel of buttons with icons and
// labels batches into few draws.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/render.h"
#include "platform/ui/detail/fonts.h"
#include "platform/ui/detail/image_ops.h"
#include "platform/ui/detail/utf8.h"
#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

using detail::AtlasGlyph;
using detail::Fonts;

// True when every texel of [x0, x1) x [y0, y1) is opaque. A texel outside the w x h
// picture is the one the sampler would fetch there: for a whole texture the edge texel
// (clamp) or the one across (repeat), both checked since the wrap can change later; in
// the atlas, the clear pixel kept around every picture.
bool AllOpaque(const uint8_t* rgba, int w, int h, int x0, int y0, int x1, int y1, bool wholeTexture) {
  auto alpha = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
  auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (x >= 0 && y >= 0 && x < w && y < h) {
        if (alpha(x, y) != 255) return false;
        continue;
      }
      if (!wholeTexture) return false;
      if (alpha(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)) != 255 || alpha(wrap(x, w), wrap(y, h)) != 255)
        return false;
    }
  return true;
}

// Measures which parts of a w x h picture sample only opaque texels. A bilinear fetch
// inside a slice reaches one texel past it, so the centre is checked with that margin;
// the whole region can only count when it is a whole texture (in the atlas the margin
// is the clear gap).
void MeasureOpacity(Sprite& s, const uint8_t* rgba, int w, int h, bool wholeTexture) {
  s.opacity = {};
  if (!rgba || w <= 0 || h <= 0) return;
  s.opacity.uv = s.uv;
  s.opacity.size = s.size;
  s.opacity.border = s.border;
  s.opacity.version = wholeTexture ? s.texture->version() : 0;
  s.opacity.region = wholeTexture && AllOpaque(rgba, w, h, 0, 0, w, h, true);
  const glm::vec4& b = s.border;
  bool sane = glm::all(glm::greaterThanEqual(b, glm::vec4(0))) && b.x + b.z < w && b.y + b.w < h;
  if (!sane) return;
  const int left = static_cast<int>(std::floor(b.x)), top = static_cast<int>(std::floor(b.y));
  const int right = static_cast<int>(std::ceil(w - b.z)), bottom = static_cast<int>(std::ceil(h - b.w));
  s.opacity.centre = s.opacity.region || AllOpaque(rgba, w, h, left - 1, top - 1, right + 1, bottom + 1, wholeTexture);
  if (!s.opacity.centre) return;
  // Each edge slice is stretched along its edge only, so one line of texels across the
  // stretch at a time decides it. A band of a low side [at, left) is safe when the lines
  // at - 1 .. left - 1 are opaque (the filter reaches one past its edge); the centre's
  // check already covered left - 1. A high side's band [right, at) needs right .. at.
  auto column = [&](int x) { return AllOpaque(rgba, w, h, x, top - 1, x + 1, bottom + 1, wholeTexture); };
  auto row = [&](int y) { return AllOpaque(rgba, w, h, left - 1, y, right + 1, y + 1, wholeTexture); };
  int l = left, t = top, r = right, btm = bottom;
  while (l > 0 && column(l - 2)) --l;
  while (t > 0 && row(t - 2)) --t;
  while (r < w && column(r + 1)) ++r;
  while (btm < h && row(btm + 1)) ++btm;
  s.opacity.edgeInset = {b.x > 0 && l < left ? l : -1, b.y > 0 && t < top ? t : -1,
                         b.z > 0 && r > right ? w - r : -1, b.w > 0 && btm > bottom ? h - btm : -1};
}

// True when every texel that shows has one colour, given in rgb (white when none shows).
bool OneColour(const std::vector<uint8_t>& rgba, int w, int h, glm::vec3& rgb) {
  const uint8_t* first = nullptr;
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
    const uint8_t* p = &rgba[i * 4];
    if (p[3] == 0) continue;
    if (!first)
      first = p;
    else if (p[0] != first[0] || p[1] != first[1] || p[2] != first[2])
      return false;
  }
  rgb = first ? glm::vec3(first[0], first[1], first[2]) / 255.0f : glm::vec3(1);
  return true;
}

// A generated picture into the atlas. redraw makes its pixels again on demand, as the
// page holds no CPU copy in a windowed run.
SpritePtr FromAtlas(std::string name, const std::vector<uint8_t>& rgba, int w, int h, glm::vec4 border,
                    float pixelsPerUnit, std::function<std::vector<uint8_t>()> redraw) {
  AtlasGlyph region;
  Sprite s;
  s.name = std::move(name);
  s.size = {w, h};
  s.border = border;
  s.pixelsPerUnit = pixelsPerUnit;
  if (rgba.size() < static_cast<size_t>(w) * h * 4) return nullptr;
  glm::vec3 tint;
  const bool coverage = OneColour(rgba, w, h, tint);
  bool inAtlas = Fonts::Get().StoreImage(rgba, w, h, region, coverage);
  if (inAtlas) {
    s.texture = Fonts::Get().PageTexture(region.page);
    s.uv = region.uv;
    if (coverage) {
      s.tint = tint;
      // As it samples: white at the picture's alpha.
      s.redraw = [redraw = std::move(redraw)] {
        std::vector<uint8_t> px = redraw();
        for (size_t i = 0; i + 3 < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
        return px;
      };
    } else {
      s.redraw = std::move(redraw);
    }
  } else {
    s.texture = CreateTextureRGBA(w, h, rgba.data(), true);  // too large for the atlas
  }
  // Measured from the picture itself: the page may keep no copy of it.
  MeasureOpacity(s, rgba.data(), w, h, !inAtlas);
  return std::make_shared<const Sprite>(std::move(s));
}

// Centres a picture in a size x size square, scaled to fit.
std::vector<uint8_t> FitSquare(const std::vector<uint8_t>& rgba, int w, int h, int size) {
  std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4, 0);
  double scale = std::min(static_cast<double>(size) / w, static_cast<double>(size) / h);
  int dw = std::max(1, static_cast<int>(std::lround(w * scale)));
  int dh = std::max(1, static_cast<int>(std::lround(h * scale)));
  std::vector<uint8_t> scaled = detail::ResizeArea(rgba.data(), w, h, dw, dh);
  int ox = (size - dw) / 2, oy = (size - dh) / 2;
  for (int y = 0; y < dh; ++y)
    std::copy_n(scaled.data() + static_cast<size_t>(y) * dw * 4, dw * 4,
                out.data() + (static_cast<size_t>(oy + y) * size + ox) * 4);
  return out;
}

struct IconName {
  const char* name;
  char32_t codepoint;
};

// The icons the game's buttons use; any other is reachable by its hex code point.
constexpr IconName kIcons[] = {
    {"add", 0xe145},          {"arrow_back", 0xe5c4},   {"arrow_forward", 0xe5c8}, {"brush", 0xe3ae},
    {"camera_alt", 0xe3b0},   {"card_giftcard", 0xe8f6}, {"check", 0xe5ca},       {"check_circle", 0xe86c},
    {"chevron_left", 0xe5cb}, {"chevron_right", 0xe5cc}, {"close", 0xe5cd},       {"delete", 0xe872},
    {"edit", 0xe3c9},         {"event", 0xe878},        {"favorite", 0xe87d},     {"favorite_border", 0xe87e},
    {"help", 0xe887},         {"home", 0xe88a},         {"info", 0xe88e},         {"language", 0xe894},
    {"local_florist", 0xe545}, {"lock", 0xe897},        {"mail", 0xe158},         {"menu", 0xe5d2},
    {"music_note", 0xe405},   {"notifications", 0xe7f4}, {"pause", 0xe034},       {"person", 0xe7fd},
    {"pets", 0xe91d},         {"photo", 0xe410},        {"play_arrow", 0xe037},   {"redeem", 0xe8b1},
    {"refresh", 0xe5d5},      {"remove", 0xe15b},       {"restaurant", 0xe56c},   {"search", 0xe8b6},
    {"settings", 0xe8b8},     {"share", 0xe80d},        {"shopping_cart", 0xe8cc}, {"sports_esports", 0xea28},
    {"star", 0xe838},         {"star_border", 0xe83a},  {"store", 0xe8d1},        {"videocam", 0xe04b},
    {"volume_off", 0xe04f},   {"volume_up", 0xe050},    {"wb_sunny", 0xe430},     {"nights_stay", 0xea46},
};

}  // namespace

SpritePtr SpriteFromTexture(std::shared_ptr<Texture> texture, glm::vec4 border, float pixelsPerUnit) {
  if (!texture) return nullptr;
  Sprite s;
  s.name = texture->name;
  s.size = {TextureWidth(*texture), TextureHeight(*texture)};
  s.border = border;
  s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  s.texture = std::move(texture);
  // A render target's pixels live on the GPU, cleared to whatever its camera says.
  const std::vector<uint8_t>& px = s.texture->pixels();
  int w = TextureWidth(*s.texture), h = TextureHeight(*s.texture);
  if (!s.texture->isRenderTarget() && px.size() >= static_cast<size_t>(w) * h * 4)
    MeasureOpacity(s, px.data(), w, h, true);
  return std::make_shared<const Sprite>(std::move(s));
}

bool Sprite::OpaqueRegion() const {
  return opacity.region && texture && !texture->isRenderTarget() && opacity.uv == uv && opacity.size == size &&
         opacity.border == border && opacity.version != 0 && opacity.version == texture->version();
}

glm::vec4 Sprite::OpaqueEdgeInsets() const { return OpaqueCentre() ? opacity.edgeInset : glm::vec4(-1); }

bool Sprite::OpaqueCentre() const {
  if (!opacity.centre || !texture || texture->isRenderTarget() || texture->mipmaps() || opacity.uv != uv ||
      opacity.size != size || opacity.border != border)
    return false;
  if (opacity.version != 0) return opacity.version == texture->version();
  // An atlas picture. A live page gets it on the flush that ends the interface's draw,
  // before anything renders; a page dropped with the fonts holds it only if it was
  // flushed first.
  for (int page = 0; std::shared_ptr<Texture> live = Fonts::Get().PageTexture(page); ++page)
    if (live == texture) return true;
  int tw = texture->width(), th = texture->height();
  const std::vector<uint8_t>& px = texture->pixels();
  if (px.size() < static_cast<size_t>(tw) * th * 4) return false;
  int x = static_cast<int>(uv.x * tw + (border.x + size.x - border.z) / 2);
  int y = static_cast<int>(uv.y * th + (border.y + size.y - border.w) / 2);
  return x >= 0 && y >= 0 && x < tw && y < th && px[(static_cast<size_t>(y) * tw + x) * 4 + 3] == 255;
}

char32_t IconCodepoint(std::string_view name) {
  for (const IconName& i : kIcons)
    if (name == i.name) return i.codepoint;
  return 0;
}

namespace {

// The emoji centred in a pixelSize square; empty (logged) when it cannot be drawn.
std::vector<uint8_t> DrawEmoji(const std::string& emoji, int pixelSize) {
  TTF_Font* font = Fonts::Get().EmojiFont();
  if (!font) return {};
  std::vector<char32_t> cps = detail::DecodeUtf8(emoji);
  std::erase(cps, char32_t{0xFE0F});
  if (cps.empty()) return {};
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (cps.size() == 1) {
    if (!TTF_GlyphIsProvided32(font, cps[0])) {
      LogError("Sprites: the emoji font has no picture for \"" + emoji + "\"");
      return {};
    }
    surface = TTF_RenderGlyph32_Blended(font, cps[0], white);
  } else {
    surface = TTF_RenderUTF8_Blended(font, emoji.c_str(), white);  // sequences shape as one
  }
  Fonts::Get().RenderedWith(font);
  if (!surface) {
    LogError("Sprites: could not render the emoji \"" + emoji + "\": " + TTF_GetError());
    return {};
  }
  int w = 0, h = 0;
  std::vector<uint8_t> px = detail::SurfacePixels(surface, w, h);
  SDL_FreeSurface(surface);
  glm::ivec4 box = detail::OpaqueBounds(px.data(), w, h);
  if (box.z == 0) return {};
  return FitSquare(detail::Crop(px.data(), w, h, box), box.z, box.w, pixelSize);
}

// The icon in its pixelSize em square; empty (logged) when it cannot be drawn.
std::vector<uint8_t> DrawIcon(const std::string& icon, char32_t cp, int pixelSize) {
  TTF_Font* font = Fonts::Get().IconFont(pixelSize);
  if (!font) return {};
  if (!TTF_GlyphIsProvided32(font, cp)) {
    LogError("Sprites: Material Icons has no glyph for \"" + icon + "\"");
    return {};
  }
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
  Fonts::Get().RenderedWith(font);
  if (!surface) {
    LogError("Sprites: could not render the icon \"" + icon + "\": " + TTF_GetError());
    return {};
  }
  int w = 0, h = 0;
  std::vector<uint8_t> px = detail::SurfacePixels(surface, w, h);
  SDL_FreeSurface(surface);
  // The icon font draws each glyph in a size x size em box; keep that box so icons of
  // one size line up, padding or cropping the rows the font's line height adds.
  std::vector<uint8_t> square(static_cast<size_t>(pixelSize) * pixelSize * 4, 0);
  int top = std::max(0, (h - pixelSize) / 2);
  for (int y = 0; y < pixelSize && top + y < h; ++y)
    std::copy_n(px.data() + (static_cast<size_t>(top + y) * w) * 4, std::min(w, pixelSize) * 4,
                square.data() + static_cast<size_t>(y) * pixelSize * 4);
  return square;
}

// A panel's picture: its square of texels, the texels a unit and the unstretched edge.
struct PanelPicture {
  std::vector<uint8_t> rgba;
  int size = 0;
  float ppu = 1;
  int edge = 0;
};

PanelPicture DrawPanel(const PanelStyle& style) {
  PanelPicture out;
  float ppu = std::clamp(style.pixelsPerUnit, 0.25f, 8.0f);
  // A big round panel (a circle hundreds of units across) is kept to about 512 texels:
  // a smooth edge at a texel a pixel looks the same, and it no longer takes a page.
  constexpr float kMaxCorner = 254;
  float corner = std::max(std::clamp(style.radius, 0.0f, 256.0f), std::clamp(style.borderWidth, 0.0f, 128.0f));
  if (corner * ppu > kMaxCorner) ppu = std::max(1.0f, kMaxCorner / corner);
  float radius = std::clamp(style.radius, 0.0f, 256.0f) * ppu;
  float border = std::clamp(style.borderWidth, 0.0f, 128.0f) * ppu;
  // Corners plus a two-pixel middle to stretch; at least the border fits.
  int edge = static_cast<int>(std::ceil(std::max(radius, border))) + 1;
  int size = edge * 2 + 2;
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 0);
  float half = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Signed distance to the rounded rectangle (negative inside), sampled at the centre.
      glm::vec2 p(x + 0.5f - half, y + 0.5f - half);
      glm::vec2 q = glm::abs(p) - glm::vec2(half - radius);
      float d = glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
      float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cover <= 0) continue;
      float inner = border > 0 ? std::clamp(0.5f - (d + border), 0.0f, 1.0f) : 1;
      glm::vec4 c = style.borderColor * (1 - inner) + style.fill * inner;
      if (border > 0) {
        // Blend straight colours by their coverage so the seam has no dark fringe.
        float a = style.borderColor.a * (1 - inner) + style.fill.a * inner;
        glm::vec3 rgb = a > 0 ? (glm::vec3(style.borderColor) * style.borderColor.a * (1 - inner) +
                                 glm::vec3(style.fill) * style.fill.a * inner) / a
                              : glm::vec3(0);
        c = glm::vec4(rgb, a);
      }
      uint8_t* o = px.data() + (static_cast<size_t>(y) * size + x) * 4;
      o[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
      o[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
      o[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
      o[3] = static_cast<uint8_t>(std::clamp(c.a * cover, 0.0f, 1.0f) * 255 + 0.5f);
    }
  out.rgba = std::move(px);
  out.size = size;
  out.ppu = ppu;
  out.edge = edge;
  return out;
}

}  // namespace

SpritePtr EmojiSprite(std::string_view emoji, int pixelSize) {
  static std::map<std::pair<std::string, int>, SpritePtr> cache;
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(std::string(emoji), pixelSize);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  SpritePtr& slot = cache[key];
  std::vector<uint8_t> square = DrawEmoji(key.first, pixelSize);
  if (square.empty()) return nullptr;
  slot = FromAtlas("emoji " + key.first, square, pixelSize, pixelSize, glm::vec4(0), 1,
                   [key] { return DrawEmoji(key.first, key.second); });
  return slot;
}

SpritePtr IconSprite(std::string_view icon, int pixelSize) {
  static std::map<std::pair<std::string, int>, SpritePtr> cache;
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(std::string(icon), pixelSize);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  SpritePtr& slot = cache[key];
  char32_t cp = IconCodepoint(icon);
  if (!cp && !icon.empty() && icon.size() <= 6) {
    uint32_t value = 0;
    bool hex = true;
    for (char c : icon) {
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) {
        hex = false;
        break;
      }
      value = value * 16 + d;
    }
    if (hex) cp = value;
  }
  if (!cp) {
    LogError("Sprites: unknown icon \"" + std::string(icon) + "\" (a name from the icon table or a hex code point)");
    return nullptr;
  }
  std::string name(icon);
  std::vector<uint8_t> square = DrawIcon(name, cp, pixelSize);
  if (square.empty()) return nullptr;
  slot = FromAtlas("icon " + name, square, pixelSize, pixelSize, glm::vec4(0), 1,
                   [name, cp, pixelSize] { return DrawIcon(name, cp, pixelSize); });
  return slot;
}

SpritePtr PanelSprite(const PanelStyle& asked) {
  PanelStyle style = asked;
  if (!(style.pixelsPerUnit > 0)) style.pixelsPerUnit = std::max(1.0f, std::ceil(Screen::canvasScale() * 2) / 2);
  using Key = std::tuple<float, float, float, float, float, float, float, float, float, float, float, float>;
  static std::map<Key, SpritePtr> cache;
  Key key{style.radius,        style.borderWidth,   style.fill.r,        style.fill.g,
          style.fill.b,        style.fill.a,        style.borderColor.r, style.borderColor.g,
          style.borderColor.b, style.borderColor.a, style.pixelsPerUnit, 0};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  PanelPicture picture = DrawPanel(style);
  const float b = static_cast<float>(picture.edge);
  SpritePtr sprite = FromAtlas("panel", picture.rgba, picture.size, picture.size, glm::vec4(b), picture.ppu,
                               [style] { return DrawPanel(style).rgba; });
  cache[key] = sprite;
  return sprite;
}

}  // namespace platform::ui
