// The child's room around the cardboard box (see room_world.h).
#include "scenes/main/room_world.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/render.h"
#include "services/weather_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Material;
using platform::Mesh;
using platform::MeshRenderer;

namespace {

// The box grows to about ten metres from the middle; the room starts well beyond it,
// and its walls stand past the camera's farthest orbit, so the camera stays inside.
constexpr float kRoomHalf = 28;
constexpr float kRoomHeight = 34;
constexpr float kFloorY = -0.25f;

GameObject& Part(const std::string& name, GameObject& parent, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, glm::vec3 position, glm::vec3 euler = glm::vec3(0)) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetParent(&parent.transform(), false);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalEulerAngles(euler);
  o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

std::shared_ptr<Material> Paint(glm::vec4 color) { return Material::Create(color); }

void BuildShell(GameObject& root) {
  auto floor = Material::Create(glm::vec4(1), platform::LoadTexture("Texture/wood_floor"));
  floor->mainTextureScale = {10, 10};
  Part("WorldFloor", root, Mesh::Box({kRoomHalf * 2, 0.3f, kRoomHalf * 2}), floor, {0, kFloorY - 0.15f, 0});

  auto paper = Material::Create(glm::vec4(1), platform::LoadTexture("Texture/room_wallpaper"));
  paper->mainTextureScale = {8, 5};
  auto skirting = Paint({0.96f, 0.93f, 0.88f, 1});
  const float y = kFloorY + kRoomHeight / 2;
  struct Side {
    const char* name;
    glm::vec3 pos, size;
  };
  const Side sides[] = {
      {"WorldWallBack", {0, y, kRoomHalf}, {kRoomHalf * 2, kRoomHeight, 0.4f}},
      {"WorldWallFront", {0, y, -kRoomHalf}, {kRoomHalf * 2, kRoomHeight, 0.4f}},
      {"WorldWallLeft", {-kRoomHalf, y, 0}, {0.4f, kRoomHeight, kRoomHalf * 2}},
      {"WorldWallRight", {kRoomHalf, y, 0}, {0.4f, kRoomHeight, kRoomHalf * 2}},
  };
  for (const Side& s : sides) {
    Part(s.name, root, Mesh::Box(s.size), paper, s.pos);
    glm::vec3 board = s.size;
    board.y = 1.2f;
    glm::vec3 at = s.pos;
    at.y = kFloorY + 0.6f;
    // The board stands a little into the room, so it shows in front of the paper.
    at -= glm::normalize(glm::vec3(s.pos.x, 0, s.pos.z)) * 0.3f;
    Part(std::string(s.name) + "Skirting", root, Mesh::Box(board), skirting, at);
  }
  // A soft round rug under the box, so it stands on something of its own.
  auto rug = Material::Create(glm::vec4(1), platform::LoadTexture("Texture/rug_round"));
  rug->mainTextureScale = {4, 4};
  Part("WorldRug", root, Mesh::Cylinder(11, 0.08f, 48), rug, {0, kFloorY + 0.04f, 0});
}

void BuildWindow(GameObject& root) {
  // On the back wall, high enough to show over the box from the home view.
  const glm::vec3 at{-6, 14, kRoomHalf - 0.3f};
  auto frame = Paint({1, 0.98f, 0.94f, 1});
  Part("WindowFrame", root, Mesh::Box({15, 11, 0.5f}), frame, at);
  auto pane = Material::Create({1, 1, 1, 1});
  pane->unlit = true;
  GameObject& glass = Part("WindowPane", root, Mesh::Box({13.6f, 9.6f, 0.3f}), pane, at - glm::vec3(0, 0, 0.2f));
  glass.AddComponent<RoomWindowLight>();
  Part("WindowBarV", root, Mesh::Box({0.5f, 9.6f, 0.2f}), frame, at - glm::vec3(0, 0, 0.45f));
  Part("WindowBarH", root, Mesh::Box({13.6f, 0.5f, 0.2f}), frame, at - glm::vec3(0, 0, 0.45f));
  Part("WindowSill", root, Mesh::Box({16, 0.6f, 1.6f}), frame, at - glm::vec3(0, 5.8f, 0.6f));
  auto curtain = Paint({0.62f, 0.78f, 0.9f, 1});
  for (int side : {-1, 1}) {
    const float s = static_cast<float>(side);
    GameObject& c = Part(side < 0 ? "CurtainL" : "CurtainR", root, Mesh::Capsule(1.0f, 12.5f, 12, 2), curtain,
                         at + glm::vec3(8.4f * s, -0.6f, -0.9f));
    c.transform().SetLocalScale({1, 1, 0.5f});
  }
  Part("CurtainRod", root, Mesh::Cylinder(0.2f, 20, 8), Paint({0.75f, 0.55f, 0.35f, 1}),
       at + glm::vec3(0, 6.2f, -1.0f), {0, 0, 90});
  // A little picture beside the window.
  Part("PictureFrame", root, Mesh::Box({5, 4, 0.3f}), Paint({0.78f, 0.56f, 0.34f, 1}),
       {12, 15, kRoomHalf - 0.35f});
  Part("Picture", root, Mesh::Box({4.2f, 3.2f, 0.2f}), Paint({0.72f, 0.88f, 0.7f, 1}),
       {12, 15, kRoomHalf - 0.5f});
  Part("PictureSun", root, Mesh::Sphere(0.7f, 12, 8), Paint({1, 0.82f, 0.35f, 1}), {13, 15.6f, kRoomHalf - 0.6f});
}

// Toys and books left on the floor around the box: big, soft, clearly outside it.
void BuildProps(GameObject& root) {
  const float y = kFloorY;
  // A stack of picture books, front left.
  const glm::vec4 covers[] = {{0.9f, 0.45f, 0.42f, 1}, {0.45f, 0.66f, 0.9f, 1}, {0.98f, 0.84f, 0.4f, 1}};
  for (int i = 0; i < 3; ++i) {
    const float fi = static_cast<float>(i);
    Part("Book" + std::to_string(i), root, Mesh::RoundedBox({4.2f - fi * 0.4f, 0.8f, 3.0f - fi * 0.2f}, 0.08f),
         Paint(covers[i]), {-15.5f, y + 0.4f + fi * 0.8f, -6}, {0, 12.0f * fi - 8, 0});
  }
  // A ball and toy blocks on the right.
  Part("ToyBall", root, Mesh::Sphere(1.8f, 20, 14), Paint({1, 0.55f, 0.45f, 1}), {15.5f, y + 1.8f, -3});
  Part("ToyBallBand", root, Mesh::Torus(1.78f, 0.18f, 24, 8), Paint({1, 0.95f, 0.85f, 1}), {15.5f, y + 1.8f, -3},
       {90, 0, 20});
  const glm::vec4 blocks[] = {{0.55f, 0.8f, 0.55f, 1}, {0.98f, 0.8f, 0.35f, 1}, {0.6f, 0.7f, 0.95f, 1}};
  const glm::vec3 blockAt[] = {{13, 0.8f, 6}, {15.2f, 0.8f, 7}, {14, 2.4f, 6.5f}};
  for (int i = 0; i < 3; ++i)
    Part("ToyBlock" + std::to_string(i), root, Mesh::RoundedBox({1.6f, 1.6f, 1.6f}, 0.15f), Paint(blocks[i]),
         blockAt[i] + glm::vec3(0, y, 0), {0, 20.0f * static_cast<float>(i), 0});
  // A floor cushion behind the box on the left.
  Part("FloorCushion", root, Mesh::RoundedBox({6, 1.4f, 6}, 0.6f), Paint({0.98f, 0.72f, 0.6f, 1}),
       {-16, y + 0.7f, 9}, {0, 25, 0});
  // A potted plant in the back right corner.
  Part("PlantPot", root, Mesh::Cylinder(1.6f, 3, 16), Paint({0.85f, 0.5f, 0.35f, 1}), {20, y + 1.5f, 20});
  Part("PlantLeaves", root, Mesh::Sphere(3, 14, 10), Paint({0.45f, 0.72f, 0.42f, 1}), {20, y + 5.2f, 20});
  // Crayons by the books.
  const glm::vec4 crayons[] = {{0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.55f, 0.9f, 1}};
  for (int i = 0; i < 2; ++i)
    Part("Crayon" + std::to_string(i), root, Mesh::Cylinder(0.22f, 3, 10), Paint(crayons[i]),
         {-12.5f + 0.6f * static_cast<float>(i), y + 0.22f, -10.5f}, {90, 30.0f + 15.0f * static_cast<float>(i), 0});
}

}  // namespace

glm::vec3 RoomWindowLight::PaneColorAt(int now, bool sleeping) {
  if (sleeping) return {0.16f, 0.2f, 0.42f};
  const float h = static_cast<float>(now) / 60.0f;
  if (now >= WeatherManager::morning && now < WeatherManager::sunset) {
    // Pale morning blue towards a clear midday sky.
    const float t = std::clamp((h - 6) / 4, 0.0f, 1.0f);
    return glm::mix(glm::vec3(0.8f, 0.9f, 1.0f), glm::vec3(0.62f, 0.84f, 1.0f), t);
  }
  if (now >= WeatherManager::sunset && now < WeatherManager::night) {
    const float t = std::clamp((h - 15) / 4, 0.0f, 1.0f);
    return glm::mix(glm::vec3(0.98f, 0.82f, 0.6f), glm::vec3(0.95f, 0.55f, 0.42f), t);
  }
  return {0.22f, 0.27f, 0.5f};
}

void RoomWindowLight::Update() {
  WeatherManager* w = WeatherManager::InstanceIfAny();
  DataManager* dm = DataManager::InstanceIfAny();
  const int now = w ? w->now : 600;
  const bool sleeping = dm && dm->isSleeping;
  if (now == lastNow_ && sleeping == lastSleeping_) return;
  lastNow_ = now;
  lastSleeping_ = sleeping;
  if (auto* r = gameObject().GetComponent<MeshRenderer>()) r->material().color = glm::vec4(PaneColorAt(now, sleeping), 1);
}

GameObject& BuildRoomWorld() {
  GameObject& root = GameObject::Create("RoomWorld");
  BuildShell(root);
  BuildWindow(root);
  BuildProps(root);
  return root;
}

void DressCardboardBox(GameObject& roomBox, float halfExtent, float wallHeight) {
  auto tape = Material::Create({0.8f, 0.64f, 0.42f, 1});
  tape->emissionColor = {0.08f, 0.06f, 0.03f};  // the faint sheen of tape on board
  const float w = 0.25f, rimY = wallHeight + 0.02f, span = halfExtent * 2 + 2 * w + 0.04f;
  const float out = halfExtent + w / 2;
  Part("TapeRimBack", roomBox, Mesh::Box({span, 0.05f, w + 0.1f}), tape, {0, rimY, out});
  Part("TapeRimFront", roomBox, Mesh::Box({span, 0.05f, w + 0.1f}), tape, {0, rimY, -out});
  Part("TapeRimLeft", roomBox, Mesh::Box({w + 0.1f, 0.05f, span}), tape, {-out, rimY, 0});
  Part("TapeRimRight", roomBox, Mesh::Box({w + 0.1f, 0.05f, span}), tape, {out, rimY, 0});
  // Strips down the outside of the front and back, as a box is taped shut.
  for (float z : {-(halfExtent + w + 0.02f), halfExtent + w + 0.02f})
    Part("TapeSide", roomBox, Mesh::Box({1.0f, wallHeight, 0.03f}), tape, {0, wallHeight / 2, z});
}

}  // namespace nimlet
