// Meshes and the procedural primitives. Front faces wind so that cross(b - a, c - a)
// points along the outward normal (clockwise as seen from the front); the primitives
// orient every triangle from their normals, so each generator only lists corners.
#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/gtc/constants.hpp>

#include "platform/core/log.h"
#include "platform/render/detail/render_internal.h"

namespace platform {
namespace {

// Builds triangle meshes on the CPU, checks their indices and picks coarser copies of spheres that
// look small on screen. Each generator fills a Builder with vertices and indices, and Finish turns
// the triangles the right way and hands the arrays to a new Mesh, whose constructor passes them
// through SetGeometry. Changes to geometry, normals or colour raise version_, which BindMesh
// compares with the uploaded version to decide whether to send the buffers again. Every Mesh is
// tracked from construction to destruction, so that GPU objects can be released and counted
// centrally.
constexpr float kPi = glm::pi<float>();

// Scratch arrays for one mesh. Finish moves both out, so a Builder makes a single mesh.
struct Builder {
  std::vector<Vertex> v;
  std::vector<uint32_t> i;
  uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    v.push_back({p, n, uv, glm::vec4(1)});
    return static_cast<uint32_t>(v.size() - 1);
  }
  // Two triangles over a grid cell a-b / d-c.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    i.insert(i.end(), {a, b, c, a, c, d});
  }
  // Grid of (cols+1) x (rows+1) vertices starting at index base, row-major.
  void Grid(uint32_t base, int cols, int rows) {
    // A row holds cols + 1 vertices, so the vertex below a is a + cols + 1. With cols = 2 the
    // first cell is 0, 1, 4, 3.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        uint32_t a = base + static_cast<uint32_t>(r * (cols + 1) + c);
        Quad(a, a + 1, a + static_cast<uint32_t>(cols + 2), a + static_cast<uint32_t>(cols + 1));
      }
  }
  // A negative dot product means the triangle winds against its normals, and swapping two corners
  // reverses it. Generators must therefore supply outward normals, while their corner order is
  // free. A triangle with no area gives zero and stays as listed.
  std::shared_ptr<Mesh> Finish(const char* name) {
    // Face every triangle the way its vertex normals point.
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
      const Vertex &a = v[i[t]], &b = v[i[t + 1]], &c = v[i[t + 2]];
      glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(i[t + 1], i[t + 2]);
    }
    auto mesh = std::make_shared<Mesh>(std::move(v), std::move(i));
    // The name is set after construction, so a warning logged by SetGeometry inside the
    // constructor carries an empty name.
    mesh->name = name;
    return mesh;
  }
};

int AtLeast(int value, int minimum) { return value < minimum ? minimum : value; }

}  // namespace

// Points exactly on a face count as inside.
bool Bounds::Contains(const glm::vec3& p) const {
  glm::vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Mesh::Mesh() { detail::TrackMesh(this, true); }

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
  detail::TrackMesh(this, true);
  SetGeometry(std::move(vertices), std::move(indices));
}

// The GL object names and the detail levels are left out. Sharing the names would have both
// destructors delete the same GPU objects. The round values do come along, so a copied sphere can
// build levels of its own.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      roundRadius_(other.roundRadius_),
      roundSegments_(other.roundSegments_),
      roundRings_(other.roundRings_),
      vertices_(other.vertices_),
      indices_(other.indices_),
      bounds_(other.bounds_) {
  detail::TrackMesh(this, true);
}

Mesh::~Mesh() {
  // Leaves the tracked set first, so ReleaseAllGpuObjects can't reach a destroyed mesh. The
  // release that follows does nothing without a current GL context.
  detail::TrackMesh(this, false);
  detail::ReleaseMeshObjects(glVao_, glVbo_, glIbo_);
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
  // New geometry need not be a sphere, so the mesh stops offering coarser versions until someone
  // sets the round values again. Clearing the levels also drops this mesh's hold on any that
  // DetailFor returned by reference.
  roundSegments_ = roundRings_ = 0;
  detailLevels_.clear();
  vertices_ = std::move(vertices);
  size_t bad = 0;
  std::vector<uint32_t> kept;
  kept.reserve(indices.size());
  // Only whole triangles with all three indices in range are kept, so later loops can index
  // vertices_ unchecked. Of 7 indices, two triangles are examined and the seventh is dropped with
  // a warning.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    if (indices[t] >= vertices_.size() || indices[t + 1] >= vertices_.size() || indices[t + 2] >= vertices_.size()) {
      ++bad;
      continue;
    }
    kept.insert(kept.end(), {indices[t], indices[t + 1], indices[t + 2]});
  }
  if (bad > 0 || indices.size() % 3 != 0)
    LogWarning("mesh " + name + ": dropped " + std::to_string(bad) + " triangles with bad indices" +
               (indices.size() % 3 != 0 ? " and a partial triangle" : ""));
  indices_ = std::move(kept);
  RecalculateBounds();
  ++version_;
}

// Sums the face normals at each vertex, then normalizes. Triangles sharing an index blend
// smoothly, while vertices duplicated at a seam or hard edge keep separate sums.
void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> sum(vertices_.size(), glm::vec3(0));
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const glm::vec3 &a = vertices_[indices_[t]].position, &b = vertices_[indices_[t + 1]].position,
                    &c = vertices_[indices_[t + 2]].position;
    glm::vec3 n = glm::cross(b - a, c - a);  // area weighted
    for (int k = 0; k < 3; ++k) sum[indices_[t + static_cast<size_t>(k)]] += n;
  }
  for (size_t k = 0; k < vertices_.size(); ++k) {
    float len = glm::length(sum[k]);
    // A vertex used by no triangle, or only by ones without area, has no direction to normalize
    // and gets straight up instead of a division by zero.
    vertices_[k].normal = len > 1e-12f ? sum[k] / len : glm::vec3(0, 1, 0);
  }
  ++version_;
}

void Mesh::SetColor(const glm::vec4& color) {
  for (Vertex& v : vertices_) v.color = color;
  // Levels already built must follow the new colour. Slots can be null, because DetailFor grows
  // the list up to the level it needs and leaves skipped ones empty.
  for (const auto& level : detailLevels_)
    if (level) level->SetColor(color);
  ++version_;
}

namespace {
// The coarser spheres, by segments around (rings: half as many, so both directions
// keep the same angle step): 36, 64, 100 and 144 triangles.
constexpr int kDetailSegments[] = {6, 8, 10, 12};
// How far (pixels) a coarse outline may fall inside the true one.
constexpr float kOutlinePixels = 1.0f;
}  // namespace

// Returns the coarsest sphere whose outline stays within kOutlinePixels of the true circle, or
// this mesh if none will do. At 10 pixels, pi / acos(0.9) is about 6.97, so 8 segments are chosen;
// at 30 pixels about 12.1 are needed, more than the largest level has. The reference belongs to
// this mesh and lasts only while its level does.
Mesh& Mesh::DetailFor(float radiusPixels) {
  // Written as a negation so that NaN is turned away along with zero and negative radii.
  if (roundSegments_ <= 0 || !(radiusPixels > 0)) return *this;
  // A polygon of n sides inside a circle of r pixels misses it by r (1 - cos(pi / n)).
  float needed = radiusPixels <= kOutlinePixels
                     ? 3.0f
                     : kPi / std::acos(std::clamp(1 - kOutlinePixels / radiusPixels, -1.0f, 1.0f));
  // Levels have half as many rings as segments, so the weaker direction counts. A sphere of 24
  // segments and 5 rings counts as 10, and only the levels of 6 and 8 are coarser than that.
  const int own = std::min(roundSegments_, roundRings_ * 2);
  for (size_t level = 0; level < std::size(kDetailSegments); ++level) {
    const int segments = kDetailSegments[level];
    if (segments >= own) break;
    if (static_cast<float>(segments) < needed) continue;
    if (detailLevels_.size() <= level) detailLevels_.resize(level + 1);
    std::shared_ptr<Mesh>& coarse = detailLevels_[level];
    if (!coarse) {
      // Built on first need and kept for later calls. It takes its colour from the first vertex
      // alone, so differing vertex colours don't carry over.
      coarse = Sphere(roundRadius_, segments, segments / 2);
      coarse->roundSegments_ = 0;  // a level has no levels of its own
      if (!vertices_.empty()) coarse->SetColor(vertices_.front().color);
      coarse->name = name;
    }
    return *coarse;
  }
  return *this;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from the first vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  glm::vec3 lo(vertices_[0].position), hi(lo);
  for (const Vertex& v : vertices_) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
}

// ---- primitives ----

namespace {
// The three axes are perpendicular unit vectors, which lets the box generators pick out a half
// size with a dot product.
struct Face {
  glm::vec3 n, u, vDown;  // outward normal, texture right, texture down
};
// Seen from outside each face: u to the right, v down the picture.
const Face kFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
};
}  // namespace

std::shared_ptr<Mesh> Mesh::Box(glm::vec3 size, int subdivisions) {
  Builder b;
  glm::vec3 h = glm::abs(size) * 0.5f;
  int n = std::clamp(subdivisions, 1, 64);
  for (const Face& f : kFaces) {
    // The absolute axis selects one component of h. For size (2, 4, 6), the +x face gets hu = 3,
    // hv = 2 and hn = 1.
    float hu = glm::dot(glm::abs(f.u), h), hv = glm::dot(glm::abs(f.vDown), h), hn = glm::dot(glm::abs(f.n), h);
    // Faces share no vertices, so edges stay hard and each face spans the whole texture. One
    // subdivision gives 24 vertices.
    uint32_t base = static_cast<uint32_t>(b.v.size());
    for (int r = 0; r <= n; ++r)
      for (int c = 0; c <= n; ++c) {
        float u = static_cast<float>(c) / static_cast<float>(n), v = static_cast<float>(r) / static_cast<float>(n);
        b.Add(f.n * hn + f.u * ((u * 2 - 1) * hu) + f.vDown * ((v * 2 - 1) * hv), f.n, {u, v});
      }
    b.Grid(base, n, n);
  }
  return b.Finish("Box");
}

std::shared_ptr<Mesh> Mesh::RoundedBox(glm::vec3 size, float radius, int segments) {
  Builder b;
  glm::vec3 h = glm::abs(size) * 0.5f;
  // A radius beyond the smallest half size would turn the inner box inside out. Zero radius sets
  // segments to 0 and yields a plain box.
  float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  segments = r > 0 ? std::clamp(segments, 1, 16) : 0;
  glm::vec3 inner = h - glm::vec3(r);
  // Coordinates along one face axis: the rounded band near each edge gets `segments`
  // steps, the flat middle one.
  auto steps = [&](float half, float in) {
    // With half = 1, in = 0.5 and 2 segments this gives -1, -0.75, -0.5, 0.5, 0.75, 1. When in is
    // about zero the middle step is skipped, as it would repeat the same position; with no
    // segments only -half and half remain.
    std::vector<float> s;
    for (int k = 0; k <= segments; ++k) s.push_back(-half + (half - in) * static_cast<float>(k) / static_cast<float>(std::max(segments, 1)));
    if (segments == 0) s = {-half};
    if (in > 1e-6f || segments == 0) s.push_back(in > 1e-6f ? in : half);
    for (int k = 1; k <= segments; ++k) s.push_back(in + (half - in) * static_cast<float>(k) / static_cast<float>(segments));
    return s;
  };
  for (const Face& f : kFaces) {
    float hu = glm::dot(glm::abs(f.u), h), hv = glm::dot(glm::abs(f.vDown), h), hn = glm::dot(glm::abs(f.n), h);
    float iu = glm::dot(glm::abs(f.u), inner), iv = glm::dot(glm::abs(f.vDown), inner);
    std::vector<float> su = steps(hu, iu), sv = steps(hv, iv);
    uint32_t base = static_cast<uint32_t>(b.v.size());
    for (float v : sv)
      for (float u : su) {
        glm::vec3 p = f.n * hn + f.u * u + f.vDown * v;
        // The nearest point of the inner box is the centre of the rounding, and the vertex is
        // pushed out from it by r. In the flat middle this changes nothing; on edges and corners,
        // neighbouring faces arrive at the same positions, so no gap opens.
        glm::vec3 core = glm::clamp(p, -inner, inner);
        glm::vec3 out = p - core;
        glm::vec3 n = f.n;
        if (r > 0 && glm::length(out) > 1e-6f) {
          n = glm::normalize(out);
          p = core + n * r;
        }
        // Texture coordinates come from the flat position before rounding, so they still run from
        // 0 to 1 across the face.
        b.Add(p, n, {(u + hu) / (2 * hu), (v + hv) / (2 * hv)});
      }
    b.Grid(base, static_cast<int>(su.size()) - 1, static_cast<int>(sv.size()) - 1);
  }
  return b.Finish(r > 0 ? "RoundedBox" : "Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  Builder b;
  segments = AtLeast(segments, 3);
  rings = AtLeast(rings, 2);
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float phi = v * kPi;  // 0 at the top
    // The last column repeats the first position with u = 1 instead of 0, so the texture doesn't
    // run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float theta = u * 2 * kPi;
      glm::vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
      b.Add(n * radius, n, {u, v});
    }
  }
  b.Grid(0, segments, rings);
  std::shared_ptr<Mesh> mesh = b.Finish("Sphere");
  // Set after Finish, since SetGeometry zeroes the segment and ring counts during construction.
  // These values are what let DetailFor treat the mesh as a sphere.
  mesh->roundRadius_ = radius;
  mesh->roundSegments_ = segments;
  mesh->roundRings_ = rings;
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
  Builder b;
  segments = AtLeast(segments, 3);
  rings = AtLeast(rings, 1);
  // A capsule can't be shorter than its two caps. At exactly 2 * radius, half is 0 and the two
  // equator rows coincide, leaving a sphere.
  height = std::max(height, 2 * radius);
  float half = height * 0.5f - radius;
  // Two hemispheres of `rings` rings each, joined by the straight part between the
  // two equator rows.
  int rows = 2 * rings + 1;
  for (int r = 0; r <= rows; ++r) {
    bool top = r <= rings;
    // With 4 rings, rows 0 to 4 run from the top to the equator and rows 5 to 9 from the equator
    // down. Rows 4 and 5 share the same angle and differ only in offset.
    float phi = top ? static_cast<float>(r) / static_cast<float>(rings) * kPi * 0.5f
                    : kPi * 0.5f + static_cast<float>(r - rings - 1) / static_cast<float>(rings) * kPi * 0.5f;
    float offset = top ? half : -half;
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float theta = u * 2 * kPi;
      glm::vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
      glm::vec3 p = n * radius + glm::vec3(0, offset, 0);
      // v follows height rather than angle: 0 at the top, where p.y is height / 2, and 1 at the
      // bottom.
      b.Add(p, n, {u, 0.5f - p.y / height});
    }
  }
  b.Grid(0, segments, rows);
  return b.Finish("Capsule");
}

namespace {
// Appends a fan around a centre vertex. Its rim vertices are its own, so a cap's normals don't mix
// with those of the side. The same corner order serves both caps, as Finish flips it to suit n.
void Disc(Builder& b, float radius, float y, glm::vec3 n, int segments) {
  uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(b.v.size());
  for (int s = 0; s <= segments; ++s) {
    float theta = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
    b.Add({std::sin(theta) * radius, y, std::cos(theta) * radius}, n,
          {0.5f + 0.5f * std::sin(theta), 0.5f - 0.5f * std::cos(theta)});
  }
  for (int s = 0; s < segments; ++s)
    b.i.insert(b.i.end(), {centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1});
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  Builder b;
  segments = AtLeast(segments, 3);
  float h = height * 0.5f;
  for (int row = 0; row < 2; ++row)
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float theta = u * 2 * kPi;
      glm::vec3 n(std::sin(theta), 0, std::cos(theta));
      b.Add(n * radius + glm::vec3(0, row == 0 ? h : -h, 0), n, {u, static_cast<float>(row)});
    }
  b.Grid(0, segments, 1);
  Disc(b, radius, h, {0, 1, 0}, segments);
  Disc(b, radius, -h, {0, -1, 0}, segments);
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
  Builder b;
  segments = AtLeast(segments, 3);
  float h = height * 0.5f;
  // The side normal rises by radius / height for each unit outward. For radius 1 and height 2 that
  // is (1, 0.5), perpendicular to the side's direction (1, -2). The minimum avoids dividing by a
  // zero height.
  float slope = radius / std::max(height, 1e-6f);
  for (int s = 0; s < segments; ++s) {
    // Each side triangle has its own tip vertex, so the tip's normal fits its face.
    float u0 = static_cast<float>(s) / static_cast<float>(segments), u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
    float t0 = u0 * 2 * kPi, t1 = u1 * 2 * kPi, tm = (t0 + t1) * 0.5f;
    auto normal = [&](float t) { return glm::normalize(glm::vec3(std::sin(t), slope, std::cos(t))); };
    uint32_t tip = b.Add({0, h, 0}, normal(tm), {(u0 + u1) * 0.5f, 0});
    uint32_t a = b.Add({std::sin(t0) * radius, -h, std::cos(t0) * radius}, normal(t0), {u0, 1});
    uint32_t c = b.Add({std::sin(t1) * radius, -h, std::cos(t1) * radius}, normal(t1), {u1, 1});
    b.i.insert(b.i.end(), {tip, a, c});
  }
  Disc(b, radius, -h, {0, -1, 0}, segments);
  return b.Finish("Cone");
}

std::shared_ptr<Mesh> Mesh::Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
  Builder b;
  majorSegments = AtLeast(majorSegments, 3);
  minorSegments = AtLeast(minorSegments, 3);
  // Both directions close on themselves, so the last row and the last column repeat the first with
  // their texture coordinate at 1. phi = 0 is the outer edge and a quarter turn is the top.
  for (int j = 0; j <= minorSegments; ++j) {
    float v = static_cast<float>(j) / static_cast<float>(minorSegments);
    float phi = v * 2 * kPi;
    for (int k = 0; k <= majorSegments; ++k) {
      float u = static_cast<float>(k) / static_cast<float>(majorSegments);
      float theta = u * 2 * kPi;
      glm::vec3 ring(std::sin(theta), 0, std::cos(theta));
      glm::vec3 n = ring * std::cos(phi) + glm::vec3(0, std::sin(phi), 0);
      b.Add(ring * majorRadius + n * minorRadius, n, {u, v});
    }
  }
  b.Grid(0, majorSegments, minorSegments);
  return b.Finish("Torus");
}

std::shared_ptr<Mesh> Mesh::Plane(glm::vec2 size, int subdivisions) {
  Builder b;
  // At the limit of 256 the grid has 257 x 257 = 66049 vertices, more than 16-bit indices could
  // address.
  int n = std::clamp(subdivisions, 1, 256);
  for (int r = 0; r <= n; ++r)
    for (int c = 0; c <= n; ++c) {
      float u = static_cast<float>(c) / static_cast<float>(n), v = static_cast<float>(r) / static_cast<float>(n);
      b.Add({(u - 0.5f) * size.x, 0, (0.5f - v) * size.y}, {0, 1, 0}, {u, v});
    }
  b.Grid(0, n, n);
  return b.Finish("Plane");
}

// A single-sided rectangle facing -z, with the top left of the texture at (-x, +y).
std::shared_ptr<Mesh> Mesh::Quad(glm::vec2 size) {
  Builder b;
  glm::vec2 h = size * 0.5f;
  b.Add({-h.x, h.y, 0}, {0, 0, -1}, {0, 0});
  b.Add({h.x, h.y, 0}, {0, 0, -1}, {1, 0});
  b.Add({h.x, -h.y, 0}, {0, 0, -1}, {1, 1});
  b.Add({-h.x, -h.y, 0}, {0, 0, -1}, {0, 1});
  b.Quad(0, 1, 2, 3);
  return b.Finish("Quad");
}

}  // namespace platform
