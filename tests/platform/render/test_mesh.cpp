// Primitives: closed, facing outwards (the winding the renderer culls by), inside
// their bounds, with UVs in range; geometry edits and static batching.
#include "platform/core/game_object.h"
#include "render_fixture.h"

using namespace platform;

namespace {

// One row of the table the first test walks. halfSize is checked against the bounds' extents to
// within 1e-4, so it is half the full size along each axis.
struct Primitive {
  const char* name;
  // A plain function pointer, so only lambdas without captures fit. The mesh is built when the
  // test calls it, not while the table is set up.
  std::shared_ptr<Mesh> (*make)();
  glm::vec3 halfSize;
  // False for the torus, whose inner side faces its centre, and for the flat shapes: the quad lies
  // in the plane z = 0, so the dot product below would be 0 and count as wrong.
  bool convex;  // every face normal points away from the centre
};

// The half sizes follow from the arguments: the capsule's 1.5 is its height with both caps, giving
// 0.75, and the torus reaches 0.4 + 0.1 = 0.5 sideways but only 0.1 up. Keep the counts around a
// round shape multiples of four, so that vertices can land on both axes: ten segments starting on
// x would reach only 0.476 of 0.5 along z and fail the bounds check.
const Primitive kPrimitives[] = {
    {"box", [] { return Mesh::Box({1, 2, 3}); }, {0.5f, 1, 1.5f}, true},
    {"box subdivided", [] { return Mesh::Box({2, 2, 2}, 4); }, {1, 1, 1}, true},
    {"rounded box", [] { return Mesh::RoundedBox({1, 1, 2}, 0.2f, 3); }, {0.5f, 0.5f, 1}, true},
    {"sphere", [] { return Mesh::Sphere(0.5f, 16, 10); }, {0.5f, 0.5f, 0.5f}, true},
    {"capsule", [] { return Mesh::Capsule(0.25f, 1.5f, 12, 4); }, {0.25f, 0.75f, 0.25f}, true},
    {"cylinder", [] { return Mesh::Cylinder(0.5f, 2, 12); }, {0.5f, 1, 0.5f}, true},
    {"cone", [] { return Mesh::Cone(0.5f, 1, 12); }, {0.5f, 0.5f, 0.5f}, true},
    {"torus", [] { return Mesh::Torus(0.4f, 0.1f, 24, 8); }, {0.5f, 0.1f, 0.5f}, false},
    {"plane", [] { return Mesh::Plane({4, 2}, 3); }, {2, 0, 1}, false},
    {"quad", [] { return Mesh::Quad({2, 1}); }, {1, 0.5f, 0}, false},
};

TEST(MeshPrimitives, AreWellFormedAndFaceOutwards) {
  for (const Primitive& p : kPrimitives) {
    SCOPED_TRACE(p.name);
    auto mesh = p.make();
    // An empty mesh would pass every loop below without checking anything.
    ASSERT_FALSE(mesh->indices().empty());
    ASSERT_EQ(mesh->indices().size() % 3, 0u);
    // Fatal, because the winding check further down uses these indices to read the vertex array.
    for (uint32_t i : mesh->indices()) ASSERT_LT(i, mesh->vertices().size());
    const Bounds& b = mesh->bounds();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.extents[k], p.halfSize[k], 1e-4f);
    for (const Vertex& v : mesh->vertices()) {
      EXPECT_TRUE(b.Contains(v.position));
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-3f);
      EXPECT_GE(v.uv.x, -1e-5f);
      EXPECT_LE(v.uv.x, 1 + 1e-5f);
      EXPECT_GE(v.uv.y, -1e-5f);
      EXPECT_LE(v.uv.y, 1 + 1e-5f);
    }
    // Every triangle with area winds so cross(b - a, c - a) follows its normals; for
    // convex shapes that also points away from the centre.
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    int wrong = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
      glm::vec3 a = v[idx[t]].position, bb = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
      glm::vec3 face = glm::cross(bb - a, c - a);
      // The cross product's length is twice the triangle's area. With two corners at one point it
      // has no usable direction, so such a triangle is passed over.
      if (glm::length(face) < 1e-7f) continue;
      // The sum is left unnormalised, since only the sign of the dot product counts.
      glm::vec3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
      if (glm::dot(face, n) <= 0) ++wrong;
      // The centroid serves as the direction away from the centre, which holds only for shapes
      // built around the origin. A triangle can fail both checks and count twice.
      if (p.convex && glm::dot(face, (a + bb + c) / 3.0f) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(MeshPrimitives, QuadFacesACameraLookingAlongZ) {
  auto q = Mesh::Quad();
  // A camera looking along +z sees the faces whose normals point back at it, along -z.
  for (const Vertex& v : q->vertices()) EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
  // Top left of the picture is the top left corner as that camera sees it.
  EXPECT_EQ(q->vertices()[0].position, glm::vec3(-0.5f, 0.5f, 0));
  // UV (0, 0) belongs to the top left corner, so v grows downwards.
  EXPECT_EQ(q->vertices()[0].uv, glm::vec2(0, 0));
}

TEST(MeshEdits, BadIndicesAreDroppedAndBoundsFollow) {
  Mesh m;
  std::vector<Vertex> v(3);
  v[0].position = {0, 0, 0};
  v[1].position = {2, 0, 0};
  v[2].position = {0, 4, 0};
  m.SetGeometry(v, {0, 1, 2, 0, 1, 9, 2, 1});  // one good triangle, one bad, one partial
  EXPECT_EQ(m.indices().size(), 3u);
  // The corners span 0 to 2 in x and 0 to 4 in y, so the centre is (1, 2, 0).
  EXPECT_EQ(m.bounds().center, glm::vec3(1, 2, 0));
  // New normals alone, with positions and indices untouched, must still raise the version.
  uint64_t version = m.version();
  m.RecalculateNormals();
  EXPECT_GT(m.version(), version);
  // The triangle lies in the plane z = 0, so its normal is along z; either sign is accepted.
  for (const Vertex& x : m.vertices()) EXPECT_NEAR(std::abs(x.normal.z), 1, 1e-5f);
  Mesh copy(m);
  EXPECT_EQ(copy.indices(), m.indices());
}

using StaticBatching = HeadlessRender;

TEST_F(StaticBatching, MergesAlikeLooksAndKeepsTheWorldPlace) {
  GameObject& root = GameObject::Create("Root");
  root.transform().SetPosition({10, 0, 0});
  auto red = Material::Create({1, 0, 0, 1});
  auto blue = Material::Create({0, 0, 1, 1});
  auto glowing = Material::Create({1, 1, 1, 1});
  glowing->emissionColor = {1, 1, 0};
  auto glass = Material::Create({1, 1, 1, 0.5f});
  glass->blend = BlendMode::AlphaBlend;
  // Parents first, without keeping the world place, then sets the position, so `at` is relative to
  // the root at x = 10.
  auto add = [&](const char* name, glm::vec3 at, std::shared_ptr<Material> m) -> MeshRenderer& {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&root.transform(), false);
    o.transform().SetLocalPosition(at);
    return o.AddComponent<MeshRenderer>(Mesh::Box(), m);
  };
  MeshRenderer& a = add("A", {1, 0, 0}, red);
  MeshRenderer& b = add("B", {0, 2, 0}, blue);  // another colour, same look: merges
  MeshRenderer& c = add("C", {0, 0, 3}, glowing);  // its own emission: stays
  MeshRenderer& d = add("D", {0, 0, 0}, glass);    // transparent: stays
  d.gameObject().transform().SetLocalScale({-1, 1, 1});

  // The result counts the renderers merged, not the meshes made.
  EXPECT_EQ(CombineStaticMeshes(root), 2);
  // The originals are switched off, or they would be drawn a second time on top of the merged
  // mesh.
  EXPECT_FALSE(a.enabled());
  EXPECT_FALSE(b.enabled());
  EXPECT_TRUE(c.enabled());
  EXPECT_TRUE(d.enabled());
  Transform* combined = root.transform().Find("Combined Mesh");
  ASSERT_NE(combined, nullptr);
  auto* r = combined->gameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  // Two boxes of 12 triangles each.
  EXPECT_EQ(r->mesh->triangleCount(), 24u);
  // The colours went into the vertices; in the world the merged boxes sit where the
  // originals did.
  Bounds world = r->worldBounds();
  // A's centre is at x = 10 + 1 and B's at x = 10, each box reaching 0.5 either way: 9.5 to 11.5.
  // B at y = 2 sets the top at 2.5.
  EXPECT_NEAR(world.min().x, 10 - 0.5f, 1e-4f);
  EXPECT_NEAR(world.max().x, 11 + 0.5f, 1e-4f);
  EXPECT_NEAR(world.max().y, 2.5f, 1e-4f);
  bool sawRed = false, sawBlue = false;
  for (const Vertex& v : r->mesh->vertices()) {
    sawRed |= v.color == glm::vec4(1, 0, 0, 1);
    sawBlue |= v.color == glm::vec4(0, 0, 1, 1);
  }
  EXPECT_TRUE(sawRed && sawBlue);
  // White, so the material does not tint the vertex colours again.
  EXPECT_EQ(r->sharedMaterial->color, glm::vec4(1));
}

TEST_F(StaticBatching, MaterialCopiesAreOwnedPerRenderer) {
  auto shared = Material::Create({0.5f, 0.5f, 0.5f, 1});
  GameObject& one = GameObject::Create("One");
  GameObject& two = GameObject::Create("Two");
  auto& r1 = one.AddComponent<MeshRenderer>(Mesh::Box(), shared);
  auto& r2 = two.AddComponent<MeshRenderer>(Mesh::Box(), shared);
  // Asking for material() gives this renderer a copy of its own, and sharedMaterial then points at
  // that copy, as the last check relies on.
  r1.material().color = {1, 0, 0, 1};
  EXPECT_EQ(shared->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(r2.sharedMaterial, shared);
  GameObject& copy = GameObject::Instantiate(one);
  auto* rc = copy.GetComponent<MeshRenderer>();
  ASSERT_NE(rc, nullptr);
  rc->material().color = {0, 1, 0, 1};
  EXPECT_EQ(r1.sharedMaterial->color, glm::vec4(1, 0, 0, 1)) << "a copy's material is its own";
}

}  // namespace

// A sphere drawn small takes a coarser sphere whose outline stays within about a pixel
// of its own; drawn large, and for any other mesh, it stays itself.
TEST(MeshDetail, SpheresCoarsenWithTheirScreenSizeAndOthersNever) {
  // The number passed to DetailFor acts as the radius on screen in pixels: the outline check below
  // takes it as the circle's radius.
  auto sphere = Mesh::Sphere(0.5f, 16, 10);
  ASSERT_TRUE(sphere->hasDetailLevels());
  // Works only because the sizes below are listed in rising order.
  size_t last = 0;
  for (float pixels : {0.5f, 2.0f, 5.0f, 8.0f, 12.0f, 20.0f, 40.0f, 400.0f}) {
    SCOPED_TRACE(pixels);
    const Mesh& level = sphere->DetailFor(pixels);
    EXPECT_NEAR(level.bounds().extents.y, 0.5f, 1e-4f) << "pole to pole, as the sphere itself";
    EXPECT_GE(level.triangleCount(), last) << "a larger sphere never gets fewer triangles";
    last = level.triangleCount();
    // The full sphere is exempt from the outline limit, having nothing finer to turn to: at 400
    // pixels its 16 sides miss the circle by about 7.7 pixels.
    if (&level == sphere.get()) continue;
    // Segments around: every row of the grid holds one vertex more (the seam).
    int row = 0;
    // Counts the vertices of the one row where v is exactly 1.
    for (const Vertex& v : level.vertices()) row += v.uv.y == 1.0f;
    const int sides = row - 1;
    // The gap between a circle and the middle of a polygon's side is r * (1 - cos(pi / sides)). At
    // 8 pixels six sides would miss by 1.07 and fail, while eight miss by 0.61 and pass.
    EXPECT_LE(pixels * (1 - std::cos(3.14159265f / static_cast<float>(sides))), 1.0f);
  }
  EXPECT_LE(sphere->DetailFor(2).triangleCount(), 40u) << "a far bubble is a few dozen triangles";
  EXPECT_EQ(&sphere->DetailFor(400), sphere.get());
  EXPECT_EQ(&sphere->DetailFor(2), &sphere->DetailFor(2)) << "made once, then shared";

  auto box = Mesh::Box();
  EXPECT_EQ(&box->DetailFor(1), box.get());
  auto coarse = Mesh::Sphere(0.5f, 6, 4);
  EXPECT_EQ(&coarse->DetailFor(1), coarse.get()) << "nothing coarser than the coarsest level";
}

TEST(MeshDetail, LevelsFollowTheColourAndEndWithNewGeometry) {
  auto sphere = Mesh::Sphere(0.3f);
  // Taken before the colour changes and read after it, so the level must be recoloured in place
  // and the reference must stay good.
  const Mesh& before = sphere->DetailFor(3);
  sphere->SetColor({1, 0, 0, 1});
  EXPECT_EQ(before.vertices().front().color, glm::vec4(1, 0, 0, 1));
  auto fresh = Mesh::Sphere(0.3f);
  fresh->SetColor({0, 1, 0, 1});
  EXPECT_EQ(fresh->DetailFor(3).vertices().back().color, glm::vec4(0, 1, 0, 1)) << "made after the colour";
  Mesh copy(*fresh);
  EXPECT_NE(&copy.DetailFor(3), &copy) << "a copy is still a sphere";
  // The vertices are still the sphere's, but a single triangle is no sphere, so the coarser levels
  // must go with the old indices.
  fresh->SetGeometry(std::vector<Vertex>(fresh->vertices()), {0, 1, 2});
  EXPECT_FALSE(fresh->hasDetailLevels());
  EXPECT_EQ(&fresh->DetailFor(3), fresh.get());
}

// The readout's count of what the renderer holds follows textures and meshes made and
// let go (headless: CPU copies only).
TEST(RenderResources, CountLiveTexturesAndMeshes) {
  // Every check is relative to this reading, so resources that are already alive do not upset the
  // counts.
  const RenderResources before = Renderer::resources();
  {
    std::vector<uint8_t> px(16 * 8 * 4, 255);
    auto texture = CreateTextureRGBA(16, 8, px.data());
    auto mesh = Mesh::Quad();
    const RenderResources during = Renderer::resources();
    EXPECT_EQ(during.textures, before.textures + 1);
    EXPECT_EQ(during.textureCpuBytes, before.textureCpuBytes + 16 * 8 * 4);
    EXPECT_EQ(during.meshes, before.meshes + 1);
    // A quad is four vertices and two triangles, hence six indices.
    EXPECT_EQ(during.meshCpuBytes, before.meshCpuBytes + 4 * sizeof(Vertex) + 6 * sizeof(uint32_t));
    EXPECT_EQ(during.textureGpuBytes, before.textureGpuBytes) << "nothing uploaded without GL";
  }
  // The block's end released the only handles to the texture and the mesh, so both counts must be
  // back where they began.
  const RenderResources after = Renderer::resources();
  EXPECT_EQ(after.textures, before.textures);
  EXPECT_EQ(after.meshes, before.meshes);
}
