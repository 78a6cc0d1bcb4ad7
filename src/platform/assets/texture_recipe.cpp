// Texture recipes: layers of simple procedural patterns painted into RGBA8 pixels.
// Patterns that repeat (stripes, dots, checker, noise, grid) wrap at the image edge
// when their period divides the size, so tiled floors show no seams.
#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

#include "platform/assets/assets.h"

namespace platform {
namespace {

// Bounds the working canvas: 2048 x 2048 pixels at four floats each is 64 MiB before conversion to
// bytes.
constexpr int kMaxSide = 2048;
// Each layer is a pass over the whole canvas, so this limits the work one recipe can ask for.
constexpr size_t kMaxLayers = 64;

// Eases from 0 at e0 to 1 at e1 along 3t^2 - 2t^3. Equal or reversed edges, as with a softness of
// 0, become a hard step instead of a division by zero.
float Smooth(float e0, float e1, float x) {
  if (e1 <= e0) return x < e0 ? 0.0f : 1.0f;
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Uses floor so negative positions wrap too: Wrap(-3, 16) is 13. A tiny negative x can round up to
// exactly period, hence the last test. period must be positive; callers clamp it to at least 1 or
// pass a non-zero count.
float Wrap(float x, float period) {
  float r = x - period * std::floor(x / period);
  return r >= period ? 0.0f : r;
}

// Runs rows [0, h) in a few threads: a layer's pixels only read the recipe, and
// start-up waits for these textures.
void ParallelRows(int w, int h, const std::function<void(int y0, int y1)>& rows) {
  // hardware_concurrency() may answer 0 when the count is unknown.
  unsigned threads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
  // Below 128 x 128 pixels the work stays on the calling thread, where starting others would
  // hardly pay.
  if (static_cast<long>(w) * h < 16384 || threads == 1) {
    rows(0, h);
    return;
  }
  std::vector<std::thread> pool;
  // Rounded up so the blocks cover every row: 100 rows over 8 threads gives blocks of 13, the last
  // holding 9.
  int step = (h + static_cast<int>(threads) - 1) / static_cast<int>(threads);
  for (int y0 = 0; y0 < h; y0 += step) pool.emplace_back(rows, y0, std::min(h, y0 + step));
  // Joining here lets callers pass lambdas that capture locals by reference, and finishes one
  // layer before the next blends over it.
  for (std::thread& t : pool) t.join();
}

// Unsigned arithmetic wraps by definition, so the same coordinates and seed give the same value
// and a recipe repeats its pixels exactly.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Value noise on a lattice of `cells` per side that wraps, so it tiles. The lattice
// values are hashed once into a table: hashing per pixel made a 256 x 256 cardboard
// recipe cost tens of milliseconds at start-up.
struct Lattice {
  int cells = 1;
  std::vector<float> values;
  // n must be at least 1, since At() takes remainders by it. The low 16 bits of each hash become a
  // value in 0..1, stored row by row.
  Lattice(int n, uint32_t seed) : cells(n), values(static_cast<size_t>(n) * static_cast<size_t>(n)) {
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        values[static_cast<size_t>(y * n + x)] =
            static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 0xFFFF) / 65535.0f;
  }
  float At(int x, int y) const {
    // In C++ the remainder keeps the sign of x, so -1 % 8 is -1 and the correction below makes it
    // 7. Negative positions arise from a negative "stretch".
    x %= cells;
    y %= cells;
    if (x < 0) x += cells;
    if (y < 0) y += cells;
    return values[static_cast<size_t>(y * cells + x)];
  }
  // Blends the four surrounding lattice values with eased weights, so no creases show along
  // lattice lines. A step of 1 in u or v crosses the whole lattice: with 8 cells, u = 0.97 gives x
  // = 7.76, between column 7 and column 8, which At() wraps to 0.
  float Sample(float u, float v) const {
    float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    float fx0 = std::floor(x), fy0 = std::floor(y);
    int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    float fx = x - fx0, fy = y - fy0;
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = At(x0, y0), b = At(x0 + 1, y0), c = At(x0, y0 + 1), d = At(x0 + 1, y0 + 1);
    float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
  }
};

// Only Normal changes a pixel's alpha. The other modes recolour what is there, so over a
// transparent canvas they leave it transparent.
enum class Blend { Normal, Multiply, Add, Screen };

// Pixels stay as straight-alpha floats while layers are painted, so rounding to bytes happens
// once, at the end. Paint touches a single pixel, which is what lets threads work on separate
// rows.
struct Canvas {
  int w = 0, h = 0;
  std::vector<glm::vec4> px;
  void Paint(int x, int y, glm::vec3 src, float a, Blend blend) {
    if (a <= 0) return;
    a = std::min(a, 1.0f);
    glm::vec4& d = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    glm::vec3 dst(d);
    switch (blend) {
      case Blend::Normal: {
        // Straight-alpha "over", so transparent images (particle dots) keep clean edges.
        float outA = a + d.a * (1 - a);
        // Dividing by outA keeps the colour straight: white at 0.5 over an empty pixel stays white
        // with alpha 0.5 instead of turning grey.
        glm::vec3 rgb = outA > 0 ? (src * a + dst * d.a * (1 - a)) / outA : src;
        d = glm::vec4(rgb, outA);
        return;
      }
      // a moves the pixel part of the way to the product: 0.8 times 0.5 is 0.4, and with a = 0.5
      // the result is 0.6.
      case Blend::Multiply: dst = glm::mix(dst, dst * src, a); break;
      case Blend::Add: dst = dst + src * a; break;
      case Blend::Screen: dst = glm::mix(dst, glm::vec3(1) - (glm::vec3(1) - dst) * (glm::vec3(1) - src), a); break;
    }
    d = glm::vec4(glm::clamp(dst, 0.0f, 1.0f), d.a);
  }
};

// Reads a layer's fields without stopping at a bad one: the fallback-or-read value is returned, ok
// turns false, and MakeLayer reports that at its end. Holds references, so it must not outlive the
// layer or the error string.
struct LayerReader {
  const nlohmann::json& j;
  std::string& error;
  bool ok = true;
  float Num(const char* key, float fallback) {
    float v = fallback;
    std::string why;
    if (!ReadFloat(j, key, v, &why)) Fail(why);
    return v;
  }
  glm::vec4 Color(const char* key, glm::vec4 fallback) {
    glm::vec4 c = fallback;
    std::string why;
    if (!ReadColor(j, key, c, &why)) Fail(why);
    return c;
  }
  std::string Str(const char* key, std::string fallback) {
    std::string s = std::move(fallback);
    std::string why;
    if (!ReadString(j, key, s, &why)) Fail(why);
    return s;
  }
  // Keeps the first message; later failures do not overwrite it.
  void Fail(const std::string& why) {
    if (ok) error = why;
    ok = false;
  }
};

// Coverage (0..1) and colour of one layer at pixel centre (x, y).
using Shader = std::function<float(float x, float y, glm::vec3& color)>;

// Turns one layer's data into a shader. The shaders capture by value because they run after this
// function's locals are gone, and on several threads at once, so they must not change what they
// capture. When this returns false the shader must not be used, even if it was set. "opacity" and
// "blend" are left to GenerateTexture.
bool MakeLayer(const nlohmann::json& layer, int w, int h, Shader& shader, std::string& error) {
  LayerReader r{layer, error};
  std::string type = r.Str("type", "");
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (type == "solid") {
    glm::vec4 c = r.Color("color", glm::vec4(1));
    shader = [c](float, float, glm::vec3& col) { col = glm::vec3(c); return c.a; };
  } else if (type == "gradient") {
    glm::vec4 from = r.Color("from", glm::vec4(1)), to = r.Color("to", glm::vec4(0, 0, 0, 1));
    std::string dirName = r.Str("direction", "vertical");
    if (dirName != "vertical" && dirName != "horizontal" && dirName != "radial") r.Fail("gradient \"direction\" must be vertical, horizontal or radial");
    // A bad name also ends up as 2, but Fail has already marked the layer as refused.
    const int dir = dirName == "horizontal" ? 0 : dirName == "vertical" ? 1 : 2;
    float radius = r.Num("radius", 0.5f);
    // Radial distance is measured in fractions of the image, so rings become ellipses on a
    // non-square one. With the default radius of 0.5 the "to" colour is reached at the middle of
    // each edge and fills the corners.
    shader = [=](float x, float y, glm::vec3& col) {
      float t;
      if (dir == 0) t = x / fw;
      else if (dir == 1) t = y / fh;
      else t = std::min(1.0f, std::hypot(x / fw - 0.5f, y / fh - 0.5f) / std::max(radius, 1e-4f));
      glm::vec4 c = glm::mix(from, to, t);
      col = glm::vec3(c);
      return c.a;
    };
  } else if (type == "stripes") {
    glm::vec4 c = r.Color("color", glm::vec4(0, 0, 0, 1));
    float width = r.Num("width", 4), period = std::max(1.0f, r.Num("period", 16));
    float soft = std::max(0.0f, r.Num("softness", 0.75f));
    float offset = r.Num("offset", 0);
    std::string dirName = r.Str("direction", "horizontal");
    if (dirName != "horizontal" && dirName != "vertical" && dirName != "diagonal") r.Fail("stripes \"direction\" must be horizontal, vertical or diagonal");
    const int dir = dirName == "horizontal" ? 0 : dirName == "vertical" ? 1 : 2;
    shader = [=](float x, float y, glm::vec3& col) {
      // Diagonal stripes measure along x + y, so they look thinner than width by a factor of about
      // 1.41, and tile when the period divides both sides.
      float s = dir == 0 ? y : dir == 1 ? x : x + y;
      float f = Wrap(s - offset, period);
      // Distance to the stripe's centre, wrapped, so the stripe is soft on both sides.
      float d = std::abs(f - width * 0.5f);
      // With width 4 and period 16, f = 15 is 13 from this stripe's centre but 3 from the next
      // one's.
      d = std::min(d, period - d);
      col = glm::vec3(c);
      // The edge itself is half covered: width 4 and softness 0.75 give full cover up to 1.25 from
      // the centre and none from 2.75.
      return c.a * (1 - Smooth(width * 0.5f - soft, width * 0.5f + soft, d));
    };
  } else if (type == "dots") {
    glm::vec4 c = r.Color("color", glm::vec4(0, 0, 0, 1));
    float radius = r.Num("radius", 3), spacing = std::max(1.0f, r.Num("spacing", 16));
    float soft = std::max(0.0f, r.Num("softness", 1));
    bool stagger = false;
    std::string why;
    if (!ReadBool(layer, "stagger", stagger, &why)) r.Fail(why);
    shader = [=](float x, float y, glm::vec3& col) {
      float row = std::floor(y / spacing);
      // Odd rows shift by half a spacing, so a staggered layer tiles vertically only with an even
      // number of rows.
      float ox = stagger && static_cast<int>(row) % 2 != 0 ? spacing * 0.5f : 0.0f;
      // Only the dot of the pixel's own cell is measured, so a dot reaching past half the spacing
      // is cut off at the cell border.
      float dx = Wrap(x - ox, spacing) - spacing * 0.5f, dy = Wrap(y, spacing) - spacing * 0.5f;
      col = glm::vec3(c);
      return c.a * (1 - Smooth(radius - soft, radius + soft, std::hypot(dx, dy)));
    };
  } else if (type == "checker") {
    glm::vec4 a = r.Color("color", glm::vec4(1)), b = r.Color("color2", glm::vec4(0, 0, 0, 1));
    float cell = std::max(1.0f, r.Num("cell", 16));
    shader = [=](float x, float y, glm::vec3& col) {
      // The colours repeat every two cells, so seamless tiling needs an even number of cells along
      // each side.
      bool odd = (static_cast<int>(std::floor(x / cell)) + static_cast<int>(std::floor(y / cell))) % 2 != 0;
      const glm::vec4& c = odd ? b : a;
      col = glm::vec3(c);
      return c.a;
    };
  } else if (type == "noise") {
    glm::vec4 c = r.Color("color", glm::vec4(0, 0, 0, 1));
    int cells = std::clamp(static_cast<int>(r.Num("scale", 8)), 1, 512);
    int octaves = std::clamp(static_cast<int>(r.Num("octaves", 3)), 1, 8);
    uint32_t seed = static_cast<uint32_t>(r.Num("seed", 1));
    float contrast = r.Num("contrast", 1);
    // Stretch makes fibres: the lattice is finer along x than along y.
    glm::vec2 stretch(1);
    std::string why;
    if (!ReadVec2(layer, "stretch", stretch, &why)) r.Fail(why);
    // A lattice finer than the pixels adds nothing but memory.
    auto lattices = std::make_shared<std::vector<Lattice>>();
    const int finest = std::max(w, h);
    // Each octave doubles the lattice up to the image's longer side and takes its own seed, so
    // octaves do not repeat one another: scale 8 with 3 octaves gives 8, 16 and 32 cells on a
    // large enough image.
    for (int o = 0; o < octaves; ++o)
      lattices->emplace_back(std::min(cells << o, finest), seed + static_cast<uint32_t>(o) * 101u);
    // Copies of the shader, one per thread, share the lattice tables through the pointer and only
    // read them.
    shader = [=](float x, float y, glm::vec3& col) {
      // The noise tiles only when both stretch values are whole numbers; otherwise the image edge
      // falls partway through the lattice.
      float u = x / fw * stretch.x, v = y / fh * stretch.y, sum = 0, amp = 1, norm = 0;
      for (const Lattice& l : *lattices) {
        sum += l.Sample(u, v) * amp;
        norm += amp;
        amp *= 0.5f;
      }
      // Contrast scales the distance from 0.5: a value of 0.7 with contrast 2 becomes 0.9, and
      // contrast 0 gives an even 0.5.
      float n = std::clamp((sum / norm - 0.5f) * contrast + 0.5f, 0.0f, 1.0f);
      col = glm::vec3(c);
      return c.a * n;
    };
  } else if (type == "grid") {
    glm::vec4 c = r.Color("color", glm::vec4(0, 0, 0, 1));
    float cell = std::max(1.0f, r.Num("cell", 32)), line = std::max(0.0f, r.Num("line", 1));
    shader = [=](float x, float y, glm::vec3& col) {
      // Shifting by half a line centres lines on multiples of cell, so the line at the image edge
      // is split between opposite sides and joins up when tiled.
      float fx = Wrap(x + line * 0.5f, cell), fy = Wrap(y + line * 0.5f, cell);
      col = glm::vec3(c);
      return (fx < line || fy < line) ? c.a : 0.0f;
    };
  } else if (type == "ellipse" || type == "rect") {
    // One shape in pixels, for pictures rather than tiles: an ellipse (center, radius)
    // or a rectangle (from, to) with rounded corners (corner); softness feathers the
    // edge and clip ([x0, y0, x1, y1]) keeps only what lies inside a box.
    glm::vec4 c = r.Color("color", glm::vec4(0, 0, 0, 1));
    float soft = std::max(0.0f, r.Num("softness", 0.75f));
    // For an ellipse a is the centre and b the radii; for a rectangle they are two opposite
    // corners.
    glm::vec2 a(fw * 0.5f, fh * 0.5f), b(fw * 0.25f, fh * 0.25f);
    std::string why;
    const bool ellipse = type == "ellipse";
    if (!ReadVec2(layer, ellipse ? "center" : "from", a, &why) || !ReadVec2(layer, ellipse ? "radius" : "to", b, &why))
      r.Fail(why);
    float corner = std::max(0.0f, r.Num("corner", 0));
    // Far beyond the largest canvas, so without "clip" nothing is cut.
    glm::vec4 clip(-1e9f, -1e9f, 1e9f, 1e9f);
    if (auto it = layer.find("clip"); it != layer.end()) {
      // The types are checked first because get<float>() throws on a value that is not a number.
      if (!it->is_array() || it->size() != 4 || !std::all_of(it->begin(), it->end(), [](const auto& v) { return v.is_number(); }))
        r.Fail("\"clip\" must be [x0, y0, x1, y1]");
      else
        clip = glm::vec4((*it)[0].template get<float>(), (*it)[1].template get<float>(), (*it)[2].template get<float>(),
                         (*it)[3].template get<float>());
    }
    shader = [=](float x, float y, glm::vec3& col) {
      if (x < clip.x || y < clip.y || x > clip.z || y > clip.w) return 0.0f;
      float d;  // signed distance in pixels, negative inside
      if (ellipse) {
        const glm::vec2 rad = glm::max(b, glm::vec2(1e-3f));
        const float k = std::hypot((x - a.x) / rad.x, (y - a.y) / rad.y);
        // Exact for circles, an estimate for other ellipses: with radii 20 and 10, a point 2
        // pixels beyond the long end gets d = 1, so the soft edge is wider there.
        d = (k - 1) * std::min(rad.x, rad.y);
      } else {
        const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        const glm::vec2 half = (hi - lo) * 0.5f, centre = (lo + hi) * 0.5f;
        // At most half the shorter side: a 10 x 40 rectangle with corner 8 uses 5 and gets round
        // ends.
        const float rr = std::min(corner, std::min(half.x, half.y));
        // q is measured from the rectangle shrunk by rr. With half = (20, 10) and rr = 4, a point
        // 22 right of the centre gives q = (6, -6), and the next line makes that 6 - 4 = 2 pixels
        // outside.
        const glm::vec2 q = glm::abs(glm::vec2(x, y) - centre) - half + glm::vec2(rr);
        d = glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - rr;
      }
      col = glm::vec3(c);
      return c.a * (1 - Smooth(-soft, soft, d));
    };
  } else if (type == "pattern") {
    auto rows = layer.find("rows");
    auto palette = layer.find("palette");
    if (rows == layer.end() || !rows->is_array() || rows->empty()) {
      error = "pattern needs \"rows\": a list of strings";
      return false;
    }
    std::vector<std::string> lines;
    size_t cols = 0;
    for (const auto& row : *rows) {
      if (!row.is_string()) {
        error = "pattern \"rows\" must all be strings";
        return false;
      }
      lines.push_back(row.get<std::string>());
      cols = std::max(cols, lines.back().size());
    }
    // The shader subtracts 1 from cols and wraps by it, so zero must not get through.
    if (cols == 0) {
      error = "pattern rows are empty";
      return false;
    }
    std::vector<std::pair<char, glm::vec4>> colors;
    if (palette != layer.end()) {
      if (!palette->is_object()) {
        error = "pattern \"palette\" must map characters to colours";
        return false;
      }
      for (auto it = palette->begin(); it != palette->end(); ++it) {
        auto c = ParseColor(it.value());
        // size() counts bytes, so a character outside ASCII, which takes several in UTF-8, is
        // refused.
        if (it.key().size() != 1 || !c) {
          error = "pattern palette entry \"" + it.key() + "\" must be one character with a colour";
          return false;
        }
        colors.emplace_back(it.key()[0], *c);
      }
    }
    // A positive "cell" is the size in pixels of one character, and the pattern then repeats;
    // otherwise it is stretched once over the image.
    float cell = r.Num("cell", 0);
    shader = [=](float x, float y, glm::vec3& col) {
      size_t cx, cy;
      if (cell > 0) {
        cx = static_cast<size_t>(Wrap(std::floor(x / cell), static_cast<float>(cols)));
        cy = static_cast<size_t>(Wrap(std::floor(y / cell), static_cast<float>(lines.size())));
      } else {
        cx = std::min(cols - 1, static_cast<size_t>(x / fw * static_cast<float>(cols)));
        cy = std::min(lines.size() - 1, static_cast<size_t>(y / fh * static_cast<float>(lines.size())));
      }
      // Rows shorter than the longest one are transparent at their right end.
      char ch = cx < lines[cy].size() ? lines[cy][cx] : '.';
      if (ch == '.' || ch == ' ') return 0.0f;
      for (const auto& [key, c] : colors)
        if (key == ch) {
          col = glm::vec3(c);
          return c.a;
        }
      col = glm::vec3(0);  // a character missing from the palette draws black
      return 1.0f;
    };
  } else {
    error = type.empty() ? "a layer needs a \"type\"" : "unknown layer type \"" + type + "\"";
    return false;
  }
  return r.ok;
}

}  // namespace

// Checks the recipe, then for each layer in order builds a shader, runs it over all pixels and
// blends the result into a float canvas that is finally rounded to bytes. The first problem ends
// it with a message and no image. error may be null.
std::optional<Image> GenerateTexture(const nlohmann::json& recipe, std::string* error) {
  std::string scratch;
  std::string& why = error ? *error : scratch;
  if (!recipe.is_object()) {
    why = "a recipe must be a JSON object";
    return std::nullopt;
  }
  glm::vec2 size(64);
  if (!ReadVec2(recipe, "size", size, &why)) return std::nullopt;
  // Checked before the casts and the allocation below; fractions are then dropped, so 100.7
  // becomes 100.
  if (size.x < 1 || size.y < 1 || size.x > kMaxSide || size.y > kMaxSide) {
    why = "\"size\" must be 1.." + std::to_string(kMaxSide) + " pixels per side";
    return std::nullopt;
  }
  Image image;
  image.width = static_cast<int>(size.x);
  image.height = static_cast<int>(size.y);
  std::string filter = "linear", wrap = "repeat";
  if (!ReadString(recipe, "filter", filter, &why) || !ReadString(recipe, "wrap", wrap, &why) ||
      !ReadBool(recipe, "mipmaps", image.mipmaps, &why))
    return std::nullopt;
  if ((filter != "linear" && filter != "nearest") || (wrap != "repeat" && wrap != "clamp")) {
    why = "\"filter\" is linear or nearest, \"wrap\" repeat or clamp";
    return std::nullopt;
  }
  image.linearFilter = filter == "linear";
  image.repeat = wrap == "repeat";

  // Starts fully transparent, which is also the result when "layers" is absent.
  Canvas canvas{image.width, image.height,
                std::vector<glm::vec4>(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), glm::vec4(0))};
  auto layers = recipe.find("layers");
  if (layers != recipe.end()) {
    if (!layers->is_array() || layers->size() > kMaxLayers) {
      why = "\"layers\" must be a list of at most " + std::to_string(kMaxLayers) + " layers";
      return std::nullopt;
    }
    for (size_t i = 0; i < layers->size(); ++i) {
      const auto& layer = (*layers)[i];
      std::string layerError;
      Shader shader;
      if (!layer.is_object() || !MakeLayer(layer, image.width, image.height, shader, layerError)) {
        why = "layers[" + std::to_string(i) + "]: " + (layer.is_object() ? layerError : "must be an object");
        return std::nullopt;
      }
      float opacity = 1;
      std::string blendName = "normal";
      if (!ReadFloat(layer, "opacity", opacity, &layerError) || !ReadString(layer, "blend", blendName, &layerError)) {
        why = "layers[" + std::to_string(i) + "]: " + layerError;
        return std::nullopt;
      }
      Blend blend = blendName == "multiply" ? Blend::Multiply
                    : blendName == "add"    ? Blend::Add
                    : blendName == "screen" ? Blend::Screen
                                            : Blend::Normal;
      // Normal is also what an unknown name maps to above, so the name tells the two apart.
      if (blend == Blend::Normal && blendName != "normal") {
        why = "layers[" + std::to_string(i) + "]: unknown blend \"" + blendName + "\"";
        return std::nullopt;
      }
      opacity = std::clamp(opacity, 0.0f, 1.0f);
      ParallelRows(image.width, image.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
          for (int x = 0; x < image.width; ++x) {
            glm::vec3 color(0);
            // Sampling at pixel centres keeps patterns symmetric: in a 64-pixel row, columns 31
            // and 32 lie equally far from the middle.
            float a = shader(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, color) * opacity;
            canvas.Paint(x, y, color, a, blend);
          }
      });
    }
  }
  image.rgba.resize(canvas.px.size() * 4);
  // Adding 0.5 rounds to nearest: 0.5 becomes 128, and 1.0 gives 255.5, which truncates to 255.
  // The clamp is needed because Normal blending does not limit its colours.
  for (size_t i = 0; i < canvas.px.size(); ++i)
    for (int c = 0; c < 4; ++c)
      image.rgba[i * 4 + static_cast<size_t>(c)] =
          static_cast<uint8_t>(std::clamp(canvas.px[i][c], 0.0f, 1.0f) * 255.0f + 0.5f);
  return image;
}

}  // namespace platform
