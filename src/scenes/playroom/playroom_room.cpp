// The play room's stage: a big cardboard box turned nursery, and the prologue stage.
#include "scenes/playroom/playroom_room.h"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "online/web_image_texture.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"

namespace nimlet {

using platform::GameObject;
using platform::Material;
using platform::Mesh;
using platform::MeshRenderer;
using platform::Transform;

namespace {

// At room scale 1; the default room scale 0.7 makes the inside about 22 m across.
constexpr float kHalf = 16;
// The walls are centred at kHeight / 2 = 6, so they run from 0 to 12. The mobile cuts its strings
// to end at this same height.
constexpr float kHeight = 12;

// Each call creates a new material. Parts that should look alike must share the returned pointer,
// and a later change, such as the glow added to a star, reaches just the parts holding that
// pointer. With no texture given, the colour stands alone.
std::shared_ptr<Material> Paint(glm::vec4 color, const char* texture = nullptr, glm::vec2 tiling = glm::vec2(1)) {
  auto m = Material::Create(color, texture ? platform::LoadTexture(texture) : nullptr);
  m->mainTextureScale = tiling;
  return m;
}

// Reads 0xRRGGBB from the high byte down and scales each byte to 0..1, always opaque. For 0xF6C9A0
// the bytes are 246, 201 and 160, which give about 0.96, 0.79 and 0.63.
glm::vec4 Hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1};
}

// Position, angles and scale are set after the parent, as local values, so the numbers at the call
// sites are read in the parent's frame. No collider comes with a prop; whatever should block or be
// hit goes through Solid as well.
GameObject& Prop(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m,
                 glm::vec3 pos, glm::vec3 euler = glm::vec3(0), glm::vec3 scale = glm::vec3(1)) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetParent(parent, false);
  o.transform().SetLocalPosition(pos);
  o.transform().SetLocalEulerAngles(euler);
  o.transform().SetLocalScale(scale);
  // A null mesh leaves a bare transform, which is how Group makes its nodes.
  if (mesh) o.AddComponent<MeshRenderer>(std::move(mesh), std::move(m));
  return o;
}

// An empty node with a yaw. The parts of a toy are placed relative to it, so the whole toy is
// moved or turned by changing this one pose.
GameObject& Group(const std::string& name, Transform* parent, glm::vec3 pos, float yaw = 0) {
  return Prop(name, parent, nullptr, nullptr, pos, {0, yaw, 0});
}

// The size is not read from the mesh. Where a call repeats the mesh's numbers, a change to one
// must be made in the other, or the visible shape and the collider part ways.
void Solid(GameObject& o, glm::vec3 size, glm::vec3 centre = glm::vec3(0)) {
  auto& c = o.AddComponent<platform::BoxCollider>();
  c.SetSize(size);
  c.SetCenter(centre);
}

// Plane facing `normal`, texture right along `right`.
glm::quat Facing(glm::vec3 normal, glm::vec3 right) {
  // The columns of the matrix say where the plane's own axes go: x to right, y to normal, z to the
  // wall's up. For WallBack, normal (0,0,-1) crossed with right (1,0,0) gives (0,-1,0), so z
  // points to (0,1,0). Both inputs must be unit length and at right angles, or the matrix is no
  // pure rotation and the quaternion is meaningless.
  const glm::vec3 down = glm::cross(normal, right);
  return glm::quat_cast(glm::mat3(right, normal, -down));
}

void BuildShell(Transform* box) {
  auto floor = Paint(glm::vec4(1), "Texture/playroom/wood_floor", {6, 6});
  auto wall = Paint(glm::vec4(1), "Texture/playroom/wallpaper", {5, 2});
  auto trim = Paint(Hex(0xF6C9A0));
  auto edge = Paint(Hex(0xD9B07C), "Texture/cardboard_wall", {6, 0.1f});
  GameObject& f = Prop("Floor", box, Mesh::Plane({kHalf * 2, kHalf * 2}, 8), floor, glm::vec3(0));
  f.SetTag("Floor");
  f.SetLayer(platform::Layers::NameToLayer("Floor"));
  // The collider is 0.4 thick and centred 0.2 down, so it fills -0.4 to 0 and its top is level
  // with the drawn floor.
  Solid(f, {kHalf * 2, 0.4f, kHalf * 2}, {0, -0.2f, 0});
  struct Side {
    const char* name;
    glm::vec3 at, normal, right;
  };
  // Each normal points into the room, and each right vector is chosen so that Facing finds up as
  // (0,1,0). Flipping one without the other would turn the wallpaper upside down.
  const Side sides[] = {
      {"WallBack", {0, kHeight / 2, kHalf}, {0, 0, -1}, {1, 0, 0}},
      {"WallFront", {0, kHeight / 2, -kHalf}, {0, 0, 1}, {-1, 0, 0}},
      {"WallLeft", {-kHalf, kHeight / 2, 0}, {1, 0, 0}, {0, 0, 1}},
      {"WallRight", {kHalf, kHeight / 2, 0}, {-1, 0, 0}, {0, 0, -1}},
  };
  for (const Side& s : sides) {
    GameObject& w = Prop(s.name, box, Mesh::Plane({kHalf * 2, kHeight}, 6), wall, s.at);
    w.transform().SetLocalRotation(Facing(s.normal, s.right));
    // Walls keep the camera in but never take a tap.
    w.SetLayer(platform::Layers::NameToLayer("Ignore Raycast"));
    // This box lies in the turned wall's own frame, where y is the normal and z the height. The
    // offset of -0.2 therefore puts the slab behind the wallpaper, with its front level with the
    // visible face.
    Solid(w, {kHalf * 2, 0.4f, kHeight}, {0, -0.2f, 0});
    // A skirting board, and the cut cardboard edge on top.
    GameObject& board = Prop(std::string(s.name) + "Skirting", box, Mesh::Box({kHalf * 2, 0.5f, 0.12f}), trim,
                             s.at - s.normal * -0.06f + glm::vec3(0, 0.25f - kHeight / 2, 0));
    // The board's z, its 0.12 thickness, is turned along the normal. Its centre is 0.06 into the
    // room, so its back touches the wall, and at height 6 + 0.25 - 6 = 0.25, half its own height,
    // so it stands on the floor.
    board.transform().SetLocalRotation(glm::quatLookAtLH(s.normal, glm::vec3(0, 1, 0)));
    // The strip is centred 0.12 outside the wall line at the wall's top. It is 0.5 longer than the
    // wall, 0.25 at each end, so that neighbouring strips meet over the corners instead of leaving
    // a notch.
    GameObject& top = Prop(std::string(s.name) + "Edge", box, Mesh::Box({kHalf * 2 + 0.5f, 0.05f, 0.25f}), edge,
                           s.at + glm::vec3(0, kHeight / 2, 0) - s.normal * 0.12f);
    top.transform().SetLocalRotation(glm::quatLookAtLH(s.normal, glm::vec3(0, 1, 0)));
  }
}

// The set stands 1.6 in from the back wall, unrotated, so its front is the side with negative z,
// towards the middle of the room.
void BuildTelevision(Transform* box, PlayroomRoom& out) {
  GameObject& tv = Group("Television", box, {0, 0, kHalf - 1.6f});
  Transform* t = &tv.transform();
  auto cabinet = Paint(Hex(0xF7B7A3), "Texture/goods/wood", {2, 1});
  auto knob = Paint(Hex(0xFFE08A));
  Solid(Prop("Cabinet", t, Mesh::RoundedBox({6.4f, 1.8f, 2.0f}, 0.2f), cabinet, {0, 0.9f, 0}), {6.4f, 1.8f, 2.0f});
  for (int i = 0; i < 3; ++i)
    Prop("Knob", t, Mesh::Sphere(0.14f, 10, 6), knob, {-2 + i * 2.0f, 0.9f, -1.02f});
  auto body = Paint(Hex(0x9FD8F0));
  Prop("TVBody", t, Mesh::RoundedBox({5.6f, 3.6f, 1.0f}, 0.35f), body, {0, 3.7f, 0});
  // The body is 1.0 deep, so its front is at z = -0.5. The picture sits at -0.51, just ahead of
  // it, or the two surfaces would flicker through each other.
  GameObject& screen = Prop("TVScreen", t, Mesh::Quad({4.8f, 2.8f}), Paint(glm::vec4(1), "Texture/goods/tv_screen"),
                            {0, 3.7f, -0.51f});
  screen.SetTag("TVScreen");
  // The news picture of the day, and its page behind a confirmation when tapped.
  screen.AddComponent<WebImageTexture>();
  // The quad has no thickness and no collider of its own; this thin box gives rays something to
  // hit on the picture.
  Solid(screen, {4.8f, 2.8f, 0.1f});
  auto antenna = Paint(Hex(0x7A6A8A));
  Prop("AntennaL", t, Mesh::Cylinder(0.05f, 1.6f, 8), antenna, {-0.6f, 6.0f, 0}, {0, 0, 25});
  Prop("AntennaR", t, Mesh::Cylinder(0.05f, 1.6f, 8), antenna, {0.6f, 6.0f, 0}, {0, 0, -25});
  // The tips follow from the rods. A rod of 1.6 leaning 25 degrees ends 0.8 * sin 25 = 0.34
  // sideways and 0.8 * cos 25 = 0.73 above its centre, so the left one ends near (-0.94, 6.73).
  // Changing the lean or length means moving the tips.
  Prop("AntennaTipL", t, Mesh::Sphere(0.15f, 10, 6), knob, {-0.95f, 6.75f, 0});
  Prop("AntennaTipR", t, Mesh::Sphere(0.15f, 10, 6), knob, {0.95f, 6.75f, 0});
  out.tvScreen = &screen;
}

void BuildBlocks(Transform* box) {
  GameObject& g = Group("ToyBlocks", box, {-10.5f, 0, 9.5f}, 20);
  const unsigned colours[] = {0xFF8FA3, 0x8FD3FF, 0xFFD36E, 0x9EE09E, 0xC8A8FF, 0xFFB07A};
  // Heights come from the block size of 1.4: a block on the floor has its centre at 0.7, one on
  // the second layer at 1.4 + 0.7 = 2.1. The loop's 6 indexes this array and colours, so a new
  // block needs an entry in both.
  const glm::vec3 at[] = {{0, 0.7f, 0}, {1.5f, 0.7f, 0.2f}, {0.75f, 2.1f, 0.1f}, {-1.4f, 0.7f, -0.3f}, {2.6f, 0.7f, -1.6f}, {-0.6f, 2.1f, -0.2f}};
  for (int i = 0; i < 6; ++i) {
    auto m = Paint(Hex(colours[i]), "Texture/sandbox/candy_dots", {1, 1});
    GameObject& b = Prop("Block" + std::to_string(i + 1), &g.transform(), Mesh::RoundedBox(glm::vec3(1.4f), 0.12f), m,
                         at[i], {0, i * 17.0f, 0});
    Solid(b, glm::vec3(1.4f));
  }
  // A triangle roof on the tower.
  Prop("BlockRoof", &g.transform(), Mesh::Cone(0.9f, 1.3f, 4), Paint(Hex(0xFF8FA3)), {0.1f, 3.45f, 0}, {0, 45, 0});
}

// The centre is as high as the radius, so the ball touches the floor. The collider repeats the
// 1.3, and with no Rigidbody the ball stays put when bumped.
void BuildBall(Transform* box) {
  GameObject& ball = Prop("BeachBall", box, Mesh::Sphere(1.3f, 24, 16), Paint(glm::vec4(1), "Texture/sandbox/beach_ball"),
                          {9.5f, 1.3f, -6.5f}, {20, 30, 10});
  auto& c = ball.AddComponent<platform::SphereCollider>();
  c.SetRadius(1.3f);
}

// Modelled looking along negative z, with face, tummy and paws on that side; the yaw of 35 turns
// it from its corner towards the middle.
void BuildTeddy(Transform* box) {
  GameObject& g = Group("Teddy", box, {11.5f, 0, 10.5f}, 35);
  Transform* t = &g.transform();
  auto fur = Paint(Hex(0xE8B98A), "Texture/sandbox/candy_dots");
  auto light = Paint(Hex(0xFBE3C8));
  auto dark = Paint(Hex(0x4A3328));
  auto ribbon = Paint(Hex(0xFF7A9A));
  // One rough box on the body stands in for the whole toy. Head, ears and limbs have no collider,
  // so they can be changed freely without affecting what is blocked.
  Solid(Prop("Body", t, Mesh::Sphere(1.5f, 20, 14), fur, {0, 1.5f, 0}, {}, {1, 1.1f, 0.9f}), glm::vec3(2.8f));
  Prop("Tummy", t, Mesh::Sphere(0.9f, 16, 10), light, {0, 1.4f, -0.85f}, {}, {1, 1.1f, 0.5f});
  Prop("Head", t, Mesh::Sphere(1.1f, 20, 14), fur, {0, 3.5f, 0});
  Prop("Snout", t, Mesh::Sphere(0.45f, 14, 10), light, {0, 3.3f, -0.95f}, {}, {1, 0.8f, 0.7f});
  Prop("Nose", t, Mesh::Sphere(0.14f, 10, 6), dark, {0, 3.45f, -1.27f});
  Prop("EyeL", t, Mesh::Sphere(0.11f, 10, 6), dark, {-0.4f, 3.8f, -0.95f});
  Prop("EyeR", t, Mesh::Sphere(0.11f, 10, 6), dark, {0.4f, 3.8f, -0.95f});
  Prop("EarL", t, Mesh::Sphere(0.45f, 14, 8), fur, {-0.8f, 4.4f, 0}, {}, {1, 1, 0.6f});
  Prop("EarR", t, Mesh::Sphere(0.45f, 14, 8), fur, {0.8f, 4.4f, 0}, {}, {1, 1, 0.6f});
  Prop("ArmL", t, Mesh::Capsule(0.4f, 1.6f, 12, 3), fur, {-1.45f, 1.9f, -0.3f}, {20, 0, -35});
  Prop("ArmR", t, Mesh::Capsule(0.4f, 1.6f, 12, 3), fur, {1.45f, 1.9f, -0.3f}, {20, 0, 35});
  Prop("LegL", t, Mesh::Capsule(0.5f, 1.6f, 12, 3), fur, {-0.8f, 0.5f, -0.7f}, {80, 0, 0});
  Prop("LegR", t, Mesh::Capsule(0.5f, 1.6f, 12, 3), fur, {0.8f, 0.5f, -0.7f}, {80, 0, 0});
  Prop("Bow", t, Mesh::Torus(0.35f, 0.12f, 14, 8), ribbon, {0, 2.7f, -0.75f}, {0, 0, 90});
}

void BuildShelf(Transform* box) {
  GameObject& g = Group("Bookshelf", box, {-kHalf + 1.0f, 0, -3}, 90);
  Transform* t = &g.transform();
  auto wood = Paint(Hex(0xFFF1D6), "Texture/goods/wood");
  Solid(Prop("Back", t, Mesh::Box({5, 5, 0.2f}), wood, {0, 2.5f, 0.9f}), {5, 5, 0.2f});
  // The boards are centred at 0.1, 2.5 and 4.9 and are 0.2 thick, so things stand at 0.2 on the
  // lowest and at 2.6 on the middle one. The globe's centre at 3.4 is that 2.6 plus its radius of
  // 0.8.
  for (int i = 0; i < 3; ++i) Prop("Board", t, Mesh::Box({5, 0.2f, 1.8f}), wood, {0, 0.1f + i * 2.4f, 0});
  Prop("SideL", t, Mesh::Box({0.2f, 5, 1.8f}), wood, {-2.5f, 2.5f, 0});
  Prop("SideR", t, Mesh::Box({0.2f, 5, 1.8f}), wood, {2.5f, 2.5f, 0});
  const char* books[] = {"Texture/goods/book_peach", "Texture/goods/book_sea", "Texture/goods/book_mountain"};
  for (int i = 0; i < 9; ++i) {
    // Heights cycle through 1.3, 1.55 and 1.8, and adding h / 2 to 0.2 puts each book's foot on
    // the lowest board. A step of 0.42 for books 0.35 wide leaves gaps of 0.07; the eighth one
    // leans.
    const float h = 1.3f + 0.25f * (i % 3);
    Prop("Book", t, Mesh::Box({0.35f, h, 1.3f}), Paint(glm::vec4(1), books[i % 3]), {-2.0f + i * 0.42f, 0.2f + h / 2, 0.1f},
         {0, 0, i == 7 ? 12.0f : 0.0f});
  }
  auto globe = Paint(glm::vec4(1), "Texture/goods/globe");
  Prop("Globe", t, Mesh::Sphere(0.8f, 20, 14), globe, {-1.2f, 3.4f, 0}, {0, 0, 23});
  Prop("Duck", t, Mesh::Sphere(0.55f, 16, 10), Paint(Hex(0xFFE066)), {1.3f, 3.05f, 0}, {}, {1.2f, 1, 1});
  Prop("DuckHead", t, Mesh::Sphere(0.35f, 14, 10), Paint(Hex(0xFFE066)), {1.3f, 3.7f, -0.3f});
  Prop("DuckBeak", t, Mesh::Cone(0.14f, 0.3f, 10), Paint(Hex(0xFF9F43)), {1.3f, 3.65f, -0.7f}, {-90, 0, 0});
}

void BuildRockingHorse(Transform* box) {
  GameObject& g = Group("RockingHorse", box, {-9, 0, -9}, 45);
  Transform* t = &g.transform();
  auto body = Paint(Hex(0xFFFFFF), "Texture/sandbox/candy_dots");
  auto mane = Paint(Hex(0xFF9FB8));
  auto rocker = Paint(Hex(0xB98BE8));
  // A capsule's length runs along y, so the turn of 90 about z lays it along x, the horse's
  // length. The height 0.18 is its radius, so the rocker rests on the floor.
  Prop("RockerL", t, Mesh::Capsule(0.18f, 5.2f, 10, 3), rocker, {0, 0.18f, 0.6f}, {0, 0, 90});
  Prop("RockerR", t, Mesh::Capsule(0.18f, 5.2f, 10, 3), rocker, {0, 0.18f, -0.6f}, {0, 0, 90});
  GameObject& horse = Group("Horse", t, {0, 0, 0});
  Solid(Prop("Body", &horse.transform(), Mesh::Capsule(0.8f, 3.2f, 16, 4), body, {0, 2.0f, 0}, {0, 0, 90}),
        {3.2f, 1.6f, 1.6f});
  Prop("Neck", &horse.transform(), Mesh::Capsule(0.5f, 1.8f, 14, 3), body, {1.4f, 2.9f, 0}, {0, 0, -35});
  Prop("Head", &horse.transform(), Mesh::Capsule(0.5f, 1.5f, 14, 3), body, {2.1f, 3.6f, 0}, {0, 0, 70});
  Prop("Mane", &horse.transform(), Mesh::Capsule(0.25f, 1.8f, 10, 3), mane, {1.2f, 3.3f, 0}, {0, 0, -35});
  Prop("Saddle", &horse.transform(), Mesh::RoundedBox({1.1f, 0.25f, 1.7f}, 0.1f), Paint(Hex(0x8FD3FF)), {-0.1f, 2.85f, 0});
  // The index covers the four corners: i < 2 picks the end and i % 2 the side. So 0 and 1 stand at
  // x = 1, 2 and 3 at x = -1, and the two ends lean opposite ways.
  for (int i = 0; i < 4; ++i)
    Prop("Leg", &horse.transform(), Mesh::Cylinder(0.22f, 1.6f, 10), body,
         {i < 2 ? 1.0f : -1.0f, 1.0f, i % 2 ? 0.55f : -0.55f}, {0, 0, i < 2 ? -12.0f : 12.0f});
}

void BuildCushions(Transform* box) {
  auto pink = Paint(Hex(0xFFC6D3), "Texture/sandbox/pillow");
  auto mint = Paint(Hex(0xC6F0DC), "Texture/sandbox/pillow");
  Solid(Prop("CushionPink", box, Mesh::RoundedBox({3, 0.9f, 3}, 0.4f), pink, {7.5f, 0.45f, 11.5f}, {0, 15, 0}), {3, 0.9f, 3});
  Solid(Prop("CushionMint", box, Mesh::RoundedBox({3, 0.9f, 3}, 0.4f), mint, {-6.5f, 0.45f, 12}, {0, -10, 0}), {3, 0.9f, 3});
  // A xylophone lying on the mat's edge.
  GameObject& x = Group("Xylophone", box, {5.5f, 0, -11}, -20);
  const unsigned bars[] = {0xFF6F7D, 0xFFA35C, 0xFFD84D, 0x7EDB7E, 0x5CC2FF, 0xA98BFF};
  // The bars shrink by 0.22 each, from 2.2 down to 2.2 - 5 * 0.22 = 1.1, and step 0.64 for a width
  // of 0.5, which leaves gaps of 0.14.
  for (int i = 0; i < 6; ++i)
    Prop("Bar", &x.transform(), Mesh::RoundedBox({0.5f, 0.18f, 2.2f - i * 0.22f}, 0.06f), Paint(Hex(bars[i])),
         {-1.6f + i * 0.64f, 0.35f, 0});
  Prop("Frame", &x.transform(), Mesh::Box({4.4f, 0.2f, 0.25f}), Paint(Hex(0xD9A066)), {0, 0.15f, 0.9f});
  Prop("Frame", &x.transform(), Mesh::Box({4.4f, 0.2f, 0.25f}), Paint(Hex(0xD9A066)), {0, 0.15f, -0.9f});
}

void BuildMobile(Transform* box) {
  // Paper stars hanging from the ceiling edge: colour high up where the camera looks.
  const unsigned colours[] = {0xFFD36E, 0xFF9FB8, 0x9FD8F0, 0xB7E59C, 0xC8A8FF};
  for (int i = 0; i < 10; ++i) {
    const float a = i * glm::two_pi<float>() / 10;
    // Ten stars stand 36 degrees apart on a circle of radius 9. i % 3 staggers them at heights
    // 9.5, 8.7 and 7.9.
    const glm::vec3 at(std::cos(a) * 9, kHeight - 2.5f - (i % 3) * 0.8f, std::sin(a) * 9);
    // A string is as long as the drop from the ceiling height to its star and is centred halfway.
    // A star at 9.5 gets 2.5 of string centred at 10.75, which ends at 12.
    Prop("String", box, Mesh::Cylinder(0.02f, kHeight - at.y, 4), Paint(Hex(0xFFFFFF)), {at.x, (kHeight + at.y) / 2, at.z});
    auto m = Paint(Hex(colours[i % 5]));
    // Lit by 15 percent of its own colour, so a star keeps its hue on the side turned from the
    // light.
    m->emissionColor = glm::vec3(m->color) * 0.15f;
    // Few segments make the sphere angular, and the z scale of 0.35 flattens it into a paper-like
    // shape.
    Prop("Star", box, Mesh::Sphere(0.45f, 5, 3), m, at, {0, i * 36.0f, 90}, {1, 1, 0.35f});
  }
}

// The stage hangs at the scene root and not under the box, so the room scale does not touch it and
// its numbers are world positions. The story paths depend on that: they end at the pot in the same
// coordinates.
void BuildPrologueStage(PlayroomRoom& out) {
  // Shown alone in the prologue (no room yet) and beside the room for the birth.
  GameObject& stage = GameObject::Create("prologueBox");
  Transform* s = &stage.transform();
  auto cloud = Paint(Hex(0xFFFFFF));
  cloud->emissionColor = {0.12f, 0.12f, 0.16f};
  // The cloud the god stands on in the prologue; the room's floor takes its place later.
  GameObject& cloudGroup = Group("Cloud", s, glm::vec3(0));
  // The top of the disc is at -0.21 + 0.2 = -0.01, a hair under the room's floor level, so the two
  // do not fight when both are shown. The group above must keep the name Cloud, because the
  // CamToBox command finds it by name to sink it.
  GameObject& disc = Prop("StageFloor", &cloudGroup.transform(), Mesh::Cylinder(7.5f, 0.4f, 40), cloud, {6, -0.21f, 3});
  Solid(disc, {15, 0.4f, 15});
  for (int i = 0; i < 14; ++i) {
    const float a = i * glm::two_pi<float>() / 14;
    // Centred at 7.4 from the middle of a disc of radius 7.5, the puffs hide its hard rim.
    Prop("Puff", &cloudGroup.transform(), Mesh::Sphere(1.3f, 14, 10), cloud,
         {6 + std::cos(a) * 7.4f, 0, 3 + std::sin(a) * 7.4f}, {}, {1, 0.55f, 1});
  }
  // The stand with the flower pot, in front of the birth camera.
  auto wood = Paint(Hex(0xF3D2A2), "Texture/goods/wood");
  // The heights stack up: the stand ends at 2.6, its top runs from 2.6 to 2.72, and the pot starts
  // there. Changing one means shifting those above it, and also the path nodes near (10.3, 9).
  Prop("PotStand", s, Mesh::Cylinder(0.55f, 2.6f, 20), wood, {10.3f, 1.3f, 9});
  Prop("PotStandTop", s, Mesh::Cylinder(0.75f, 0.12f, 24), wood, {10.3f, 2.66f, 9});
  GameObject& pot = Group("flowerPot", s, {10.3f, 2.72f, 9});
  auto clay = Paint(Hex(0xF08A6C), "Texture/sandbox/candy_dots");
  Prop("Pot", &pot.transform(), Mesh::Cylinder(0.26f, 0.36f, 20), clay, {0, 0.18f, 0});
  Prop("PotRim", &pot.transform(), Mesh::Torus(0.27f, 0.05f, 20, 6), clay, {0, 0.36f, 0});
  // Used for the soil alone and handed out with the room, so recolouring it later changes nothing
  // else.
  out.mudMat = Paint(glm::vec4(1));
  Prop("Soil", &pot.transform(), Mesh::Cylinder(0.235f, 0.02f, 20), out.mudMat, {0, 0.372f, 0});
  // The soil's surface is at 0.372 + 0.01 = 0.382, so a stem set in the socket starts just inside
  // the earth.
  GameObject& socket = Group("FlowerSocket", &pot.transform(), {0, 0.38f, 0});
  out.prologueBox = &stage;
  out.flowerPot = &pot;
  out.flowerSocket = &socket.transform();
}

}  // namespace

std::vector<glm::vec3> PlayroomDropSpots() {
  // Spread over the open floor between the toys, clear of the walls at any room scale.
  return {{-4.5f, 0, -3.5f}, {-2.0f, 0, 1.5f}, {0.5f, 0, -2.5f}, {3.0f, 0, 2.0f}, {4.5f, 0, -4.0f},
          {-5.0f, 0, 3.5f},  {1.5f, 0, 4.5f},  {-1.0f, 0, -5.5f}, {5.5f, 0, 0.5f}, {-3.0f, 0, -0.5f},
          {2.5f, 0, -0.5f},  {-0.5f, 0, 3.0f}};
}

// Each camera path starts at the node where the one before it ends, for example (3.4, 2.2, -0.6)
// for CamToGod and CamToFlower. Move such a node in both places, or the camera jumps between two
// story steps.
void BuildStoryPaths() {
  struct Path {
    const char* name;
    std::vector<glm::vec3> nodes;
  };
  // From the prologue's corner to the god (stopping a good five metres from him, so he
  // is met whole), on to the flower pot, up along the flower,
  // and into the room, ending close enough that the newborn is seen while it is named;
  // the baby hops from the bud down onto the floor.
  const Path paths[] = {
      {"CamToGod", {{10, 6, -10}, {7.5f, 4.6f, -6}, {5, 3, -2.6f}, {3.4f, 2.2f, -0.6f}}},
      {"CamToFlower", {{3.4f, 2.2f, -0.6f}, {5.8f, 3.0f, 4.2f}, {8.2f, 3.8f, 8.3f}, {9.2f, 3.98f, 9}}},
      {"CamToFlowerTop", {{9.2f, 3.98f, 9}, {9.3f, 4.1f, 9}, {9.45f, 4.25f, 9}}},
      {"CamToBox", {{9.45f, 4.25f, 9}, {7, 3.4f, 6}, {4.5f, 2.0f, 3.2f}, {2.0f, 0.6f, 0.3f}}},
      {"BabyToBox", {{10.3f, 3.2f, 9}, {9.2f, 3.8f, 8}, {6.5f, 2.2f, 5}, {3, 0.05f, 2}}},
  };
  for (const Path& p : paths) {
    GameObject& o = GameObject::Create(p.name);
    auto& path = o.AddComponent<platform::TweenPath>();
    // The story commands look a path up by this string. A name that matches none makes the move
    // drop out silently.
    path.pathName = p.name;
    path.nodes = p.nodes;
  }
}

// The toys are children of the box, so scaling or hiding it takes the whole nursery along. The
// prologue stage and the paths stay outside and can be shown or used while the box is off.
PlayroomRoom BuildPlayroomRoom() {
  PlayroomRoom out;
  GameObject& box = GameObject::Create("box");
  out.box = &box;
  Transform* b = &box.transform();
  BuildShell(b);
  // The mat is 0.04 thick and centred at 0.02, so it lies on the floor plane. It has no collider;
  // the floor's carries whatever stands on it.
  out.boxCloth = &Prop("box_cloth", b, Mesh::Cylinder(9, 0.04f, 48), Paint(glm::vec4(1), "Texture/playroom/play_mat", {3, 3}),
                       {0, 0.02f, 0});
  BuildTelevision(b, out);
  BuildBlocks(b);
  BuildBall(b);
  BuildTeddy(b);
  BuildShelf(b);
  BuildRockingHorse(b);
  BuildCushions(b);
  BuildMobile(b);
  BuildPrologueStage(out);
  BuildStoryPaths();
  return out;
}

}  // namespace nimlet
