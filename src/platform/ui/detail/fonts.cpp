// Font faces through SDL_ttf, cached metrics and the glyph atlas.
#include "platform/ui/detail/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/detail/image_ops.h"

namespace platform::ui::detail {
namespace {

// Turns characters into rectangles on shared atlas textures and answers the measurements text
// layout needs, opening SDL_ttf fonts on first use. Glyph opens or resizes a font, renders one
// character, crops it to its ink and hands it to Store, which finds room with Place and records
// page and uv. Metrics, glyph lookups and coverage answers are cached by face, style, size and
// code point, so they outlive the font handles that EndFrame closes after idling. FlushAtlas must
// run after glyphs are stored and before their pages are drawn, because it applies the written
// pages. Close empties the caches, and SetPaths goes through it.
constexpr int kPageSize = 1024;
constexpr int kEmojiBitmapSize = 109;  // the colour emoji font's only strike

// Position k here is the slot FindFaces fills and Open later reads with the Face value cast to
// int, so this order must match the numbering of Face.
const char* kFamilies[3] = {"Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans CJK TC"};


}  // namespace

// Returns tightly packed RGBA bytes and leaves the surface to its caller, freeing just the
// converted copy. If the conversion fails, the result is empty and w and h keep the values they
// came with.
std::vector<uint8_t> SurfacePixels(SDL_Surface* surface, int& w, int& h) {
  std::vector<uint8_t> out;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return out;
  w = rgba->w;
  h = rgba->h;
  out.resize(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(rgba);
  // Rows are copied one by one because a surface's pitch may be larger than w * 4, while the
  // output has no padding.
  for (int y = 0; y < h; ++y)
    std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, w * 4, out.data() + y * w * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

// Leaves the low 21 bits clear so callers can OR in a code point: Unicode ends at 0x10FFFF, which
// fits in 21 bits. The size takes bits 21 to 36, italic 38, bold 39, and the face starts at 40.
// Two keys would collide if a field grew into its neighbour.
uint64_t FontKey::Pack() const {
  return (static_cast<uint64_t>(face) << 40) | (static_cast<uint64_t>(bold) << 39) |
         (static_cast<uint64_t>(italic) << 38) | (static_cast<uint64_t>(pixelSize & 0xFFFF) << 21);
}

Fonts& Fonts::Get() {
  static Fonts fonts;
  return fonts;
}

// Closes first, since open fonts, face indexes and cached glyphs all belong to the old paths.
// Nothing is opened here; the next request does that.
void Fonts::SetPaths(const FontPaths& paths) {
  Close();
  paths_ = paths;
}

// SDL_ttf counts its initialisations, so the early return keeps repeated calls from raising that
// count. A failure is not remembered here; Available and EmojiFont remember it in their own tried
// flags.
bool Fonts::EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    LogError(std::string("Text: SDL_ttf failed to start: ") + TTF_GetError());
    return false;
  }
  return true;
}

// Fills the entries of indexes that are still negative, so the first face of a family wins and the
// caller must pass -1 for what it wants found. Entries stay negative for families the file lacks.
void Fonts::FindFaces(const std::string& path, long indexes[3]) {
  // The collection's order is not promised; ask each face its family.
  for (long i = 0; i < 16; ++i) {
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 16, i);
    // Opening an index past the collection's last face fails, which ends the search before the
    // limit of 16.
    if (!f) break;
    const char* family = TTF_FontFaceFamilyName(f);
    for (int k = 0; k < 3; ++k)
      if (family && indexes[k] < 0 && std::string(family) == kFamilies[k]) indexes[k] = i;
    TTF_CloseFont(f);
    // Stops early once all three are known, because each further step opens the font file again.
    if (indexes[0] >= 0 && indexes[1] >= 0 && indexes[2] >= 0) break;
  }
}

// Does the checks once and remembers the answer, good or bad, until Close resets tried_. A missing
// font is thus logged once, and installing it later has no effect before Close.
bool Fonts::Available() {
  if (tried_) return available_;
  tried_ = true;
  if (!EnsureTtf()) return false;
  std::error_code ec;
  if (!std::filesystem::exists(paths_.regular, ec)) {
    LogError("Text: the font " + paths_.regular +
             " is missing, so no text can be shown; install the Debian package fonts-noto-cjk");
    return false;
  }
  FindFaces(paths_.regular, regularIndex_);
  if (regularIndex_[0] < 0 && regularIndex_[1] < 0 && regularIndex_[2] < 0) {
    LogError("Text: " + paths_.regular +
             " holds none of the Noto Sans CJK JP / SC / TC faces; reinstall the Debian package fonts-noto-cjk");
    return false;
  }
  // A face missing from the collection falls back to one that exists.
  for (int k = 0; k < 3; ++k)
    if (regularIndex_[k] < 0)
      for (int j = 0; j < 3; ++j)
        if (regularIndex_[j] >= 0) {
          // If the collection has just TC at index 2, JP takes 2 first and SC then copies it from
          // JP. At least one index is valid here, so no slot stays negative.
          regularIndex_[k] = regularIndex_[j];
          break;
        }
  available_ = true;
  return true;
}

Face Fonts::LanguageFace() const { return FaceOf(language_); }

// An empty code means the current language. Codes other than TW and CN, an empty language_ among
// them, give JP.
Face Fonts::FaceOf(const std::string& code) const {
  const std::string& c = code.empty() ? language_ : code;
  if (c == "TW") return Face::TC;
  if (c == "CN") return Face::SC;
  return Face::JP;  // JP, and EN in the same face
}

// Changes which face LanguageFace picks, and so which one EndFrame keeps open. Cached glyphs stay
// valid because their keys hold the face itself, not the language.
void Fonts::SetLanguage(const std::string& code) {
  if (code == language_) return;
  language_ = code;
  ++generation_;
}

// Keeps one handle per bold, italic and face combination and resizes it on demand. A returned font
// therefore has the asked size just until the next Open of the same combination, and the handle
// lasts until EndFrame or Close closes it. Returns null for Emoji, for missing fonts and when
// opening fails.
TTF_Font* Fonts::Open(Face face, bool bold, bool italic, int size) {
  if (face == Face::Emoji || !Available()) return nullptr;
  size = std::clamp(size, 1, 2048);
  OpenFontSlot& slot = fonts_[bold][italic][static_cast<int>(face)];
  if (!slot.font) {
    std::string path = paths_.regular;
    long index = regularIndex_[static_cast<int>(face)];
    bool synthBold = false;
    if (bold) {
      std::error_code ec;
      // The bold file is searched the first time a bold font is opened, and once: without the flag
      // a missing file would be looked for at each new bold slot.
      if (!boldSearched_) {
        boldSearched_ = true;
        if (std::filesystem::exists(paths_.bold, ec)) FindFaces(paths_.bold, boldIndex_);
      }
      if (boldIndex_[static_cast<int>(face)] >= 0) {
        path = paths_.bold;
        index = boldIndex_[static_cast<int>(face)];
      } else {
        // Without a real bold face for this language the regular one is opened and SDL_ttf
        // thickens it, which keeps the right regional glyph shapes.
        synthBold = true;
      }
    }
    slot.font = TTF_OpenFontIndex(path.c_str(), size, index);
    if (!slot.font) {
      LogError("Text: could not open " + path + ": " + TTF_GetError());
      return nullptr;
    }
    slot.size = size;
    TTF_SetFontHinting(slot.font, TTF_HINTING_LIGHT);
    int style = (synthBold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    if (style) TTF_SetFontStyle(slot.font, style);
  }
  // Setting the size also empties SDL_ttf's glyph cache, so it is skipped when the size already
  // fits.
  if (slot.size != size) {
    TTF_SetFontSize(slot.font, size);
    slot.size = size;
  }
  // Stamped on every successful call, since EndFrame measures idleness from it.
  slot.usedFrame = frame_;
  return slot.font;
}

// Closes text fonts that no Open has asked for in kIdleFramesBeforeClose frames, apart from the
// current language's face in all its styles. Open loads them again when needed; emoji and icon
// fonts are left alone.
void Fonts::EndFrame() {
  ++frame_;
  const int own = static_cast<int>(LanguageFace());
  for (auto& bold : fonts_)
    for (auto& italic : bold)
      for (int face = 0; face < 3; ++face) {
        OpenFontSlot& slot = italic[face];
        if (!slot.font || face == own || frame_ - slot.usedFrame < kIdleFramesBeforeClose) continue;
        // The handle has to leave rendered_ before it is closed, or FlushAtlas would go on to look
        // up a dead pointer.
        std::erase(rendered_, slot.font);  // its glyph cache goes with it
        TTF_CloseFont(slot.font);
        slot = OpenFontSlot{};
      }
}

// Counts handles, not languages: JP regular and JP bold are two.
int Fonts::OpenTextFaces() const {
  int n = 0;
  for (const auto& bold : fonts_)
    for (const auto& italic : bold)
      for (const OpenFontSlot& slot : italic) n += slot.font != nullptr;
  return n;
}

// Opened at the one bitmap size and kept until Close; callers scale the result by pixelSize / 109.
// The flag is set before the attempt, so a failure is logged once and null is returned from then
// on.
TTF_Font* Fonts::EmojiFont() {
  if (emojiTried_) return emoji_;
  emojiTried_ = true;
  if (!EnsureTtf()) return nullptr;
  std::error_code ec;
  if (!std::filesystem::exists(paths_.emoji, ec)) {
    LogError("Sprites: the emoji font " + paths_.emoji + " is missing; install the Debian package fonts-noto-color-emoji");
    return nullptr;
  }
  emoji_ = TTF_OpenFont(paths_.emoji.c_str(), kEmojiBitmapSize);
  if (!emoji_) LogError("Sprites: could not open " + paths_.emoji + ": " + TTF_GetError());
  return emoji_;
}

// Keeps a separate handle for each pixel size until Close, unlike Open, which resizes a shared
// one.
TTF_Font* Fonts::IconFont(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 1024);
  if (auto it = icons_.find(pixelSize); it != icons_.end()) return it->second;
  if (!EnsureTtf()) return nullptr;
  std::error_code ec;
  if (!std::filesystem::exists(paths_.icons, ec)) {
    if (!iconsMissingLogged_)
      LogError("Sprites: the icon font " + paths_.icons +
               " is missing; install the Debian package fonts-material-design-icons-iconfont");
    // A missing file is not cached, so it is looked for again on each call, but the message
    // appears once until Close.
    iconsMissingLogged_ = true;
    return nullptr;
  }
  TTF_Font* f = TTF_OpenFont(paths_.icons.c_str(), pixelSize);
  if (!f) LogError("Sprites: could not open " + paths_.icons + ": " + TTF_GetError());
  // A null from a failed open is stored too, so that size is not tried or logged again.
  icons_[pixelSize] = f;
  return f;
}

// Caches negative answers too, including those given because a font could not be opened; Close
// clears them.
bool Fonts::Provides(Face face, char32_t cp) {
  uint64_t key = (static_cast<uint64_t>(face) << 32) | cp;
  if (auto it = provided_.find(key); it != provided_.end()) return it->second;
  bool has = false;
  if (face == Face::Emoji) {
    if (TTF_Font* f = EmojiFont()) has = TTF_GlyphIsProvided32(f, cp) != 0;
  } else if (TTF_Font* f = Open(face, false, false, 16)) {
    has = TTF_GlyphIsProvided32(f, cp) != 0;
  }
  provided_[key] = has;
  return has;
}

// Tries the preferred face, then the other CJK faces, then emoji, so a character that both text
// and emoji fonts hold is drawn as text. If nobody has it, the preferred face is returned and
// draws its own substitute.
Face Fonts::FaceFor(Face preferred, char32_t cp) {
  if (cp < 0x80 || cp == '\n') return preferred;  // every face has ASCII
  if (Provides(preferred, cp)) return preferred;
  for (Face f : {Face::JP, Face::SC, Face::TC})
    if (f != preferred && Provides(f, cp)) return f;
  if (Provides(Face::Emoji, cp)) return Face::Emoji;
  return preferred;
}

int Fonts::Advance(const FontKey& key, char32_t cp) {
  uint64_t k = key.Pack() | cp;
  if (auto it = advances_.find(k); it != advances_.end()) return it->second;
  int advance = 0;
  if (key.face == Face::Emoji) {
    // Starting at the bitmap size makes the advance equal pixelSize when the emoji font is not
    // available.
    int minx, maxx, miny, maxy, adv = kEmojiBitmapSize;
    if (TTF_Font* f = EmojiFont()) TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv);
    // An advance of 136 at pixel size 32 gives 136 * 32 / 109 = 39.93, rounded to 40.
    advance = static_cast<int>(std::lround(adv * key.pixelSize / static_cast<double>(kEmojiBitmapSize)));
  } else if (TTF_Font* f = Open(key.face, key.bold, key.italic, key.pixelSize)) {
    int minx, maxx, miny, maxy, adv = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) advance = adv;
  }
  advances_[k] = advance;
  return advance;
}

// The key carries no code point, so one entry serves a whole face, style and size. If the font
// cannot be opened, the default metrics are cached and returned.
LineMetrics Fonts::Line(const FontKey& key) {
  uint64_t k = key.Pack();
  if (auto it = lines_.find(k); it != lines_.end()) return it->second;
  LineMetrics m;
  if (key.face == Face::Emoji) {
    if (TTF_Font* f = EmojiFont()) {
      double s = key.pixelSize / static_cast<double>(kEmojiBitmapSize);
      m.ascent = static_cast<int>(std::lround(TTF_FontAscent(f) * s));
      m.descent = static_cast<int>(std::lround(-TTF_FontDescent(f) * s));
      m.lineSkip = m.ascent + m.descent;
    }
  } else if (TTF_Font* f = Open(key.face, key.bold, key.italic, key.pixelSize)) {
    m.ascent = TTF_FontAscent(f);
    // SDL_ttf reports the descent as a negative number below the baseline; it is kept here as a
    // positive distance.
    m.descent = -TTF_FontDescent(f);
    m.lineSkip = TTF_FontLineSkip(f);
  }
  lines_[k] = m;
  return m;
}

Fonts::Page& Fonts::NewPage(bool coverage, glm::ivec2 size) {
  // Must be worked out before the new page joins pages_, or the page would count itself.
  const bool firstText = coverage && std::none_of(pages_.begin(), pages_.end(), [](const Page& p) { return p.coverage; });
  Page& page = pages_.emplace_back();
  page.coverage = coverage;
  page.size = size;
  // The free area starts at (1, 1), leaving a clear border at the top and left. The width is
  // size.x - 2 so that a clear column remains at the right as well.
  page.skyline = {{1, 1, size.x - 2}};
  // Text and one-colour pictures are white times a colour, so their pages keep the
  // coverage alone. Where textures reach the GPU, the driver's copy is the only one:
  // each picture goes up as its own rectangle and its rows are freed then.
  if (GpuTexturesLive())
    page.texture = CreateGpuOnlyTexture(size.x, size.y, coverage, true);
  else
    page.texture = coverage ? CreateTextureAlpha(size.x, size.y, true) : CreateTextureRGBA(size.x, size.y, nullptr, true);
  page.texture->name = coverage ? "atlas coverage page" : "atlas colour page";
  if (firstText) {
    // The white patch plain colour quads sample (see WhiteTexture).
    const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glm::ivec2 at;
    Place(page, 4, 4, at);  // the empty page's top left, (1, 1)
    page.texture->WriteRegion(at.x, at.y, 4, 4, white);
    page.dirty = true;
  }
  return page;
}

// Gives a texture and the uv of solid white in it, making the first coverage page if there is
// none. The division by kPageSize holds because the first coverage page is made here at full size;
// Store calls this before it could make a smaller one.
std::shared_ptr<Texture> Fonts::WhiteTexture(glm::vec4& uv) {
  auto first = std::find_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.coverage; });
  Page& page = first != pages_.end() ? *first : NewPage(true, glm::ivec2(kPageSize));
  // The patch covers pixels 1 to 4 each way. Coordinates 2.5 to 3.5 run between the centres of
  // pixels 2 and 3, so linear filtering reads nothing outside it.
  uv = glm::vec4(2.5f, 2.5f, 3.5f, 3.5f) / static_cast<float>(kPageSize);
  return page.texture;
}

// Skyline packing: the segments run left to right without gaps, and each y is the first free row
// below what is placed there. The lowest y wins, the leftmost on a tie. On a fresh 1024 page a 10
// x 20 picture lands at (1, 1) and leaves {1, 22, 11} and {12, 1, 1011}; the next one goes to (12,
// 1). Returns false and changes nothing when there is no room.
bool Fonts::Place(Page& page, int w, int h, glm::ivec2& at) {
  // One clear pixel between pictures so filtering never bleeds.
  const int cw = w + 1, ch = h + 1;
  std::vector<Segment>& sky = page.skyline;
  int best = -1, bestY = page.size.y;
  for (size_t i = 0; i < sky.size(); ++i) {
    if (sky[i].x + cw > page.size.x) break;
    int y = 0, covered = 0;
    for (size_t j = i; j < sky.size() && covered < cw; ++j) {
      // The picture rests on the tallest segment under its span; gaps below it over shorter
      // segments are given up.
      y = std::max(y, sky[j].y);
      covered += sky[j].width;
    }
    if (covered < cw || y + ch > page.size.y) continue;
    if (y < bestY) best = static_cast<int>(i), bestY = y;
  }
  if (best < 0) return false;
  at = {sky[best].x, bestY};
  // The new top over [x, x + cw); segments it covers shrink or go.
  const int x0 = at.x, x1 = at.x + cw;
  std::vector<Segment> next;
  next.reserve(sky.size() + 2);
  const Segment top{x0, bestY + ch, cw};
  bool placed = false;
  for (const Segment& s : sky) {
    const int s1 = s.x + s.width;
    if (s1 <= x0 || s.x >= x1) {
      // The new top goes in before the first segment to its right, keeping the list sorted by x,
      // which the search and the merging rely on.
      if (s.x >= x1 && !placed) next.push_back(top), placed = true;
      next.push_back(s);
      continue;
    }
    if (s.x < x0) next.push_back({s.x, s.y, x0 - s.x});
    if (!placed) next.push_back(top), placed = true;
    if (s1 > x1) next.push_back({x1, s.y, s1 - x1});
  }
  if (!placed) next.push_back(top);
  // Neighbours at one height become one.
  sky.clear();
  // Without merging, the list would grow with each picture and the search would slow down. In the
  // example above the second picture leaves {1, 22, 11} and {12, 22, 11}, which become {1, 22,
  // 22}.
  for (const Segment& s : next)
    if (!sky.empty() && sky.back().y == s.y && sky.back().x + sky.back().width == s.x)
      sky.back().width += s.width;
    else
      sky.push_back(s);
  return true;
}

bool Fonts::StoreImage(const std::vector<uint8_t>& rgba, int w, int h, AtlasGlyph& out, bool coverage) {
  // Checks that the buffer really holds w * h pixels. The max keeps a negative size from turning
  // into a huge unsigned one; Store then refuses it.
  if (rgba.size() < static_cast<size_t>(std::max(0, w)) * std::max(0, h) * 4) return false;
  return Store(rgba.data(), w, h, coverage, out);
}

// Puts the picture on the first page of its kind with room, or on a new one. On failure it returns
// false and leaves out as it was.
bool Fonts::Store(const uint8_t* rgba, int w, int h, bool coverage, AtlasGlyph& out) {
  if (w <= 0 || h <= 0 || w + 2 > kPageSize || h + 2 > kPageSize) return false;
  glm::vec4 white;
  if (coverage) WhiteTexture(white);  // the first text page is a whole one, with the white patch
  Page* page = nullptr;
  int index = -1;
  glm::ivec2 at;
  for (int i = 0; i < static_cast<int>(pages_.size()) && !page; ++i)
    if (pages_[i].coverage == coverage && Place(pages_[i], w, h, at)) page = &pages_[i], index = i;
  if (!page) {
    // A large picture that fits no open page gets a page of its own size: one such
    // (a big round panel) would otherwise hold a whole page for a quarter of it.
    const bool large = w > kPageSize / 4 || h > kPageSize / 4;
    // The 3 extra pixels are the border at both sides plus the gap Place adds: 300 x 40 gets a 303
    // x 43 page, whose skyline of 301 is exactly 300 + 1.
    page = &NewPage(coverage, large ? glm::ivec2(w + 3, h + 3) : glm::ivec2(kPageSize));
    index = static_cast<int>(pages_.size()) - 1;
    if (!Place(*page, w, h, at)) return false;
  }
  if (coverage) {
    std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
    page->texture->WriteRegion(at.x, at.y, w, h, alpha.data());
  } else {
    page->texture->WriteRegion(at.x, at.y, w, h, rgba);
  }
  out.page = index;
  // Divides by the page's own size, since large pictures live on pages that are not kPageSize.
  out.uv = glm::vec4(at.x, at.y, at.x + w, at.y + h) / glm::vec4(page->size, page->size);
  out.size = {w, h};
  page->dirty = true;
  return true;
}

const AtlasGlyph& Fonts::Glyph(const FontKey& key, char32_t cp) {
  uint64_t k = key.Pack() | cp;
  if (auto it = glyphs_.find(k); it != glyphs_.end()) return it->second;
  // The entry is made before rendering, so blanks and glyphs that fail keep a default entry and
  // are not tried again until Close.
  AtlasGlyph& g = glyphs_[k];
  if (cp == ' ' || cp == '\n' || cp == 0x3000 || cp == '\t') return g;
  SDL_Color white{255, 255, 255, 255};
  if (key.face == Face::Emoji) {
    TTF_Font* f = EmojiFont();
    if (!f) return g;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, white);
    RenderedWith(f);
    if (!s) return g;
    int w = 0, h = 0;
    std::vector<uint8_t> px = SurfacePixels(s, w, h);
    SDL_FreeSurface(s);
    glm::ivec4 box = OpaqueBounds(px.data(), w, h);
    if (box.z == 0) return g;
    double scale = key.pixelSize / static_cast<double>(kEmojiBitmapSize);
    // A box 128 wide at pixel size 32 becomes 128 * 32 / 109 = 37.58, so 38. The minimum of 1
    // keeps tiny sizes from vanishing.
    int dw = std::max(1, static_cast<int>(std::lround(box.z * scale)));
    int dh = std::max(1, static_cast<int>(std::lround(box.w * scale)));
    std::vector<uint8_t> cropped = Crop(px.data(), w, h, box);
    std::vector<uint8_t> small = ResizeArea(cropped.data(), box.z, box.w, dw, dh);
    if (StoreImage(small, dw, dh, g)) {
      g.offset = {static_cast<int>(std::lround(box.x * scale)), static_cast<int>(std::lround(box.y * scale))};
      g.colour = true;
    }
    return g;
  }
  TTF_Font* f = Open(key.face, key.bold, key.italic, key.pixelSize);
  if (!f) return g;
  int minx = 0, maxx, miny, maxy, adv;
  TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv);
  SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, white);
  RenderedWith(f);
  if (!s) return g;
  int w = 0, h = 0;
  std::vector<uint8_t> px = SurfacePixels(s, w, h);
  SDL_FreeSurface(s);
  glm::ivec4 box = OpaqueBounds(px.data(), w, h);
  if (box.z == 0) return g;
  // The surface starts at the pen (or further left for a negative bearing), at the top
  // of the ascent box.
  // Blended glyphs are white: their alpha is all a text page keeps.
  std::vector<uint8_t> ink = Crop(px.data(), w, h, box);
  // With a left bearing of -2 and ink at column 0 the offset is -2. A bearing of 3 is already
  // blank space in the surface, so box.x is 3 and nothing is added.
  if (Store(ink.data(), box.z, box.w, true, g)) g.offset = {std::min(0, minx) + box.x, box.y};
  return g;
}

std::shared_ptr<Texture> Fonts::PageTexture(int page) {
  if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
  return pages_[page].texture;
}

// Lists each font once, so FlushAtlas empties its cache once however many glyphs it drew.
void Fonts::RenderedWith(TTF_Font* font) {
  if (font && std::find(rendered_.begin(), rendered_.end(), font) == rendered_.end()) rendered_.push_back(font);
}

// The size a handle has now, or 0 for one not held here, which FlushAtlas skips.
int Fonts::SizeOf(TTF_Font* font) const {
  if (font == emoji_) return kEmojiBitmapSize;
  for (const auto& b : fonts_)
    for (const auto& i : b)
      for (const OpenFontSlot& f : i)
        if (f.font == font) return f.size;
  for (const auto& [size, f] : icons_)
    if (f == font) return size;
  return 0;
}

void Fonts::FlushAtlas() {
  for (Page& p : pages_)
    if (p.dirty && p.texture) {
      p.texture->Apply();
      p.dirty = false;
    }
  // SDL_ttf keeps every glyph it rendered, bitmap and all, though the atlas has a copy:
  // setting a font's size, even the one it has, empties that cache.
  for (TTF_Font* font : rendered_)
    if (int size = SizeOf(font)) TTF_SetFontSize(font, size);
  rendered_.clear();
}

// Returns to the state before first use, except for the paths and the language. SDL_ttf itself
// stays started. Textures already handed out live on while someone holds them, but page numbers
// and glyph entries from before no longer apply.
void Fonts::Close() {
  for (auto& b : fonts_)
    for (auto& i : b)
      for (OpenFontSlot& f : i) {
        if (f.font) TTF_CloseFont(f.font);
        f = OpenFontSlot{};
      }
  rendered_.clear();
  if (emoji_) TTF_CloseFont(emoji_);
  emoji_ = nullptr;
  emojiTried_ = false;
  for (auto& [size, f] : icons_)
    if (f) TTF_CloseFont(f);
  icons_.clear();
  iconsMissingLogged_ = false;
  // FindFaces fills just negative entries, so old indexes left here would be used with the next
  // font file.
  for (long* idx : {regularIndex_, boldIndex_}) std::fill(idx, idx + 3, -1);
  boldSearched_ = false;
  tried_ = available_ = false;
  advances_.clear();
  lines_.clear();
  provided_.clear();
  glyphs_.clear();
  pages_.clear();
  ++generation_;
}

}  // namespace platform::ui::detail
