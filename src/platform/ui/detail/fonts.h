// The open font faces, glyph metrics and the glyph atlas behind Text.
// Faces of the CJK collection are found by family name. One TTF_Font is kept per face
// and style and resized on demand (opening a face costs milliseconds; resizing does
// not), with the metrics cached per size so layout rarely touches FreeType.
// Glyphs are rasterised only when drawn, into 1024 x 1024 atlas pages (a large picture
// that fits none gets a page of its own size): coverage-only
// pages for text and one-colour pictures (icons, plain panels), RGBA pages for the rest
// (emoji, rimmed panels). Main thread only.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/ui.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace platform::ui::detail {

// An SDL surface of any format as straight RGBA8 rows from the top; empty on failure.
std::vector<uint8_t> SurfacePixels(SDL_Surface* surface, int& w, int& h);

// Faces in fallback order after the language's own; Emoji is the colour emoji font,
// scaled from its one bitmap size.
enum class Face : uint8_t { JP = 0, SC = 1, TC = 2, Emoji = 3 };

struct FontKey {
  Face face = Face::JP;
  bool bold = false;
  bool italic = false;
  int pixelSize = 16;
  uint64_t Pack() const;
};

struct LineMetrics {
  int ascent = 0;
  int descent = 0;  // positive, below the baseline
  int lineSkip = 0;
};

struct AtlasGlyph {
  int page = -1;       // -1: nothing to draw (a space, or a failed render)
  glm::vec4 uv{0};
  glm::ivec2 offset{0};  // ink's top left from the pen at the top of the ascent box
  glm::ivec2 size{0};
  bool colour = false;   // keeps its own colours (emoji)
};

class Fonts {
 public:
  static Fonts& Get();

  void SetPaths(const FontPaths& paths);
  const FontPaths& paths() const { return paths_; }
  // Opens the text faces on first use; false when the font file is missing.
  bool Available();
  Face LanguageFace() const;
  // The face of a language code; empty: the language in force.
  Face FaceOf(const std::string& code) const;
  void SetLanguage(const std::string& code);
  const std::string& language() const { return language_; }
  // Bumped whenever fonts or language change: layouts compare it.
  uint64_t generation() const { return generation_; }

  // The face that draws cp, starting from preferred: another CJK face or the emoji
  // font when the preferred one lacks it. Returns preferred when none has it.
  Face FaceFor(Face preferred, char32_t cp);
  int Advance(const FontKey& key, char32_t cp);
  LineMetrics Line(const FontKey& key);
  const AtlasGlyph& Glyph(const FontKey& key, char32_t cp);
  std::shared_ptr<Texture> PageTexture(int page);
  // Marks atlas pages changed since the last call for upload, and empties the glyph
  // caches of the fonts that rendered since.
  void FlushAtlas();
  // Ends a frame of the interface: faces of other languages idle for a while are closed
  // (a CJK face holds megabytes; the settings' language names would keep four open).
  // Their glyphs stay in the atlas and their metrics in the caches, so only a new glyph
  // opens one again.
  void EndFrame();
  // How many text faces are open now (tests).
  int OpenTextFaces() const;
  // Puts a picture (straight RGBA8) into the atlas; generated sprites live there too,
  // so most of the interface draws from one texture. coverage: its alpha alone goes to
  // a text page (a white picture, or one colour the sprite carries as a tint). Measure
  // what the picture needs first: windowed, the page keeps no CPU copy. False when it
  // is too large.
  bool StoreImage(const std::vector<uint8_t>& rgba, int w, int h, AtlasGlyph& out, bool coverage = false);
  // A white patch of the first text page, for plain colour quads that batch with text.
  std::shared_ptr<Texture> WhiteTexture(glm::vec4& uv);

  // The colour emoji font (its only size) and a Material Icons font of pixelSize.
  TTF_Font* EmojiFont();
  TTF_Font* IconFont(int pixelSize);
  // Notes a font that rendered a glyph; FlushAtlas empties its glyph cache.
  void RenderedWith(TTF_Font* font);

  // Closes everything (paths change, tests).
  void Close();

 private:
  Fonts() = default;
  TTF_Font* Open(Face face, bool bold, bool italic, int size);
  bool Provides(Face face, char32_t cp);
  bool EnsureTtf();
  int SizeOf(TTF_Font* font) const;  // the size it is set to; 0: not one of ours
  void FindFaces(const std::string& path, long indexes[3]);
  struct Page;
  Page& NewPage(bool coverage, glm::ivec2 size);
  // Finds room on the newest page of the kind; coverage pages keep the alpha only.
  bool Store(const uint8_t* rgba, int w, int h, bool coverage, AtlasGlyph& out);

  // The page's skyline: the lowest free row over each run of columns, left to right.
  // Pictures go where they sit highest (bottom-left fill), so mixed sizes pack tightly.
  struct Segment {
    int x = 1, y = 1, width = 0;
  };
  struct Page {
    std::shared_ptr<Texture> texture;  // GPU-only in windowed runs
    std::vector<Segment> skyline;
    glm::ivec2 size{0};
    bool dirty = false;
    bool coverage = false;  // one alpha byte a texel (text)
  };
  // Room for w x h with a clear pixel right and below; false when the page is full.
  static bool Place(Page& page, int w, int h, glm::ivec2& at);
  struct OpenFontSlot {
    TTF_Font* font = nullptr;
    int size = 0;
    uint64_t usedFrame = 0;
  };
  // Frames a face of another language stays open after its last use.
  static constexpr uint64_t kIdleFramesBeforeClose = 300;
  uint64_t frame_ = 0;

  FontPaths paths_;
  std::string language_ = "JP";
  uint64_t generation_ = 1;
  bool tried_ = false;
  bool available_ = false;
  long regularIndex_[3] = {-1, -1, -1};
  long boldIndex_[3] = {-1, -1, -1};
  bool boldSearched_ = false;
  OpenFontSlot fonts_[2][2][3];  // [bold][italic][face]
  TTF_Font* emoji_ = nullptr;
  bool emojiTried_ = false;
  std::unordered_map<int, TTF_Font*> icons_;
  bool iconsMissingLogged_ = false;
  std::unordered_map<uint64_t, int> advances_;
  std::unordered_map<uint64_t, LineMetrics> lines_;
  std::unordered_map<uint64_t, bool> provided_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  std::vector<Page> pages_;
  std::vector<TTF_Font*> rendered_;
};

}  // namespace platform::ui::detail
