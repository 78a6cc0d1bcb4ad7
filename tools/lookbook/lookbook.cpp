// Lays out every nimlet kind, shop good or food in a grid scene and writes a
// screenshot, for checking the generated looks by eye. Items run in table order, left
// to right, top row first.
//   lookbook --set nimlets|nimlets_back|night|foods|table|chair|bed|other|wall|floor
//            --out FILE.png [--yaw DEGREES] [--frames N]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dressing.h"
#include "platform/assets/assets.h"
#include "platform/backends/sdl_gl/sdl_gl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render.h"

using namespace platform;

namespace {

// Set by --only in main and read by Scene. The names replace the table's list and are not matched
// against it, so an asset that is in no table row can be shown too.
std::string only;  // comma-separated names to show instead of the whole set

// Column `col` of a table under assets/data, from row `skip` on, without empty cells.
std::vector<std::string> Column(const std::string& table, const std::string& col, int skip) {
  std::vector<std::string> out;
  // Dropping empty cells closes the gaps in the grid, but an index in the result no longer equals
  // a table row.
  for (std::string& v : looks::TableColumn(table, col, skip))
    if (!v.empty()) out.push_back(std::move(v));
  return out;
}

// Picks a grid wider than deep: 15 items give ceil(sqrt(24)) = 5 columns and (15 + 4) / 5 = 3
// rows, the last row being filled only as far as the items go. `count` must be at least 1, or the
// division is by zero.
void Grid(int count, float spacing, int& cols, int& rows) {
  cols = static_cast<int>(std::ceil(std::sqrt(count * 1.6)));
  rows = (count + cols - 1) / cols;
  (void)spacing;
}

// Centres the grid on the origin. With 5 columns, 3 rows and spacing 0.6, item 0 lands at x 1.2, z
// -0.6 and item 14 at x -1.2, z 0.6. Row 0 has the lowest z, farthest from the camera on the +z
// side, which puts it at the top of the picture.
glm::vec3 Slot(int i, int cols, int rows, float spacing) {
  int c = i % cols, r = i / cols;
  return {((cols - 1) * 0.5f - c) * spacing, 0, (r - (rows - 1) * 0.5f) * spacing};
}

// Runs as the scene's load callback: it lights the scene, turns the set into a list of names,
// places one object per name and then fits the camera to the grid. `set` must be one of the names
// main accepts, since the last branch builds a table name from it.
void Scene(const std::string& set, float yaw) {
  RenderSettings::SetSkyLook(SkyLook::Noon);
  RenderSettings::SetAmbientLight({0.62f, 0.6f, 0.58f});
  GameObject& sun = GameObject::Create("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  auto& light = sun.AddComponent<Light>();
  light.type = LightType::Directional;
  light.intensity = 0.6f;

  std::vector<std::string> items;
  // Left empty for the nimlet sets; the placing loop takes that as the sign to dress a body
  // instead of loading a prefab by name.
  std::string prefix;
  // `spacing` is the distance between neighbouring slots, `height` the level the camera aims at
  // for sets other than papers.
  float spacing = 1.4f, height = 0.5f;
  bool papers = false;
  if (set == "nimlets" || set == "nimlets_back" || set == "night") {
    items = Column("NimletData", "nameEn", 0);
    if (set == "night") items = {"Butterfly", "Baby", "Angel", "Ghost"};
  } else if (set == "foods") {
    items = Column("FoodData", "model", 0);
    prefix = "Prefab/Food/";
    spacing = 0.6f, height = 0.15f;
  } else if (set == "wall" || set == "floor") {
    items = Column(std::string("ShopData_") + (set == "wall" ? "Wall" : "Floor"), "path", 1);
    prefix = "Prefab/Interior/image/shop/" + set + "/";
    papers = true;
  } else {
    std::string t = set;
    // The table names are capitalised but the asset folders are not: "chair" reads ShopData_Chair,
    // while the prefix keeps "chair".
    t[0] = static_cast<char>(std::toupper(t[0]));
    items = Column("ShopData_" + t, "path", 1);
    prefix = "Prefab/Interior/gameobject/shop/" + set + "/";
    spacing = set == "bed" ? 3.2f : set == "other" ? 2.2f : 2.4f;
    height = 0.8f;
  }
  if (!only.empty()) {
    std::vector<std::string> picked;
    size_t start = 0;
    // Splits at commas and skips empty pieces: "a,,b" gives "a" and "b". The last piece has no
    // comma after it, so `end` becomes the string's size and the next `start` passes it, ending
    // the loop.
    while (start <= only.size()) {
      size_t end = only.find(',', start);
      if (end == std::string::npos) end = only.size();
      if (end > start) picked.push_back(only.substr(start, end - start));
      start = end + 1;
    }
    items = picked;
  }
  // Has to come before Grid, which cannot take a count of zero.
  if (items.empty()) {
    std::fprintf(stderr, "lookbook: the table of --set %s has no names to show\n", set.c_str());
    return;
  }
  int cols = 1, rows = 1;
  Grid(static_cast<int>(items.size()), spacing, cols, rows);
  for (size_t i = 0; i < items.size(); ++i) {
    glm::vec3 at = Slot(static_cast<int>(i), cols, rows, spacing);
    GameObject* obj = nullptr;
    if (papers) {
      obj = &GameObject::Create(items[i]);
      auto& r = obj->AddComponent<MeshRenderer>(Mesh::Quad({1.25f, 1.25f}), Material::Create(glm::vec4(1), LoadTexture(prefix + items[i])));
      // Repeats the image twice each way, so the joins between tiles can be judged. Each quad has
      // its own material, so the scale touches no other item.
      r.sharedMaterial->mainTextureScale = {2, 2};
      obj->transform().SetPosition(at + glm::vec3(0, 0.7f, 0));
      obj->transform().SetEulerAngles({180 + 0.0f, 0, 0});
      continue;
    }
    if (prefix.empty()) {
      obj = Assets::InstantiatePrefab("Prefab/Nimlet/Body");
      if (obj) looks::DressNimlet(*obj, items[i], set == "night");
    } else {
      obj = Assets::InstantiatePrefab(prefix + items[i]);
    }
    // A prefab that fails to load leaves its slot empty; the others keep their places, as a slot
    // depends only on the index.
    if (!obj) continue;
    obj->transform().SetPosition(at);
    obj->transform().SetEulerAngles({0, (set == "nimlets_back" ? 180.0f : 0.0f) + yaw, 0});
  }
  // The larger of the grid's width and depth decides the distance. Foods in 5 by 3 at 0.6 give
  // max(1.68, 1.71) = 1.71, and so a `dist` of about 2.91.
  float extent = std::max(cols * spacing * 0.56f, rows * spacing * 0.95f);
  GameObject& camera = GameObject::Create("Main Camera");
  auto& cam = camera.AddComponent<Camera>();
  cam.fieldOfView = 40;
  cam.nearClipPlane = 0.1f;
  cam.farClipPlane = 200;
  cam.clearFlags = CameraClearFlags::SolidColor;
  cam.backgroundColor = {0.93f, 0.9f, 0.84f, 1};
  // The 20 degrees are half of fieldOfView above; the two must change together.
  float dist = extent / std::tan(glm::radians(20.0f)) * 0.62f;
  if (papers) {
    // Papers are viewed from straight above. The tiny z offset keeps the view direction from being
    // exactly vertical, where LookAt has no clear up direction.
    camera.transform().SetPosition({0, 0.7f + dist, 0.001f});
    camera.transform().LookAt({0, 0.7f, 0});
  } else {
    camera.transform().SetPosition({0, height + dist * 0.55f, dist * 0.85f});
    camera.transform().LookAt({0, height, rows * spacing * 0.04f});
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string set = "nimlets", out = "lookbook.png";
  float yaw = 0;
  long frames = 4;
  // Arguments are read in pairs of flag and value, so a flag at the very end without a value is
  // passed over.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--set") set = argv[i + 1];
    else if (a == "--out") out = argv[i + 1];
    else if (a == "--yaw") yaw = std::strtof(argv[i + 1], nullptr);
    else if (a == "--frames") frames = std::strtol(argv[i + 1], nullptr, 10);
    else if (a == "--only") only = argv[i + 1];
  }
  const std::vector<std::string> sets = {"nimlets", "nimlets_back", "night", "foods", "wall", "floor",
                                         "table", "chair", "bed", "other"};
  if (std::find(sets.begin(), sets.end(), set) == sets.end()) {
    std::fprintf(stderr, "lookbook: no set named '%s' (nimlets, nimlets_back, night, foods, wall, floor, table, chair, bed, other)\n",
                 set.c_str());
    return 2;
  }
  auto backend = CreateSdlGlBackend();
  if (!backend->Init({})) return 1;
  if (!Renderer::Init(false)) return 1;
  // The lambda holds references to main's locals, which outlive the load on the next line. --only
  // must be parsed by now too, because Scene reads it.
  SceneManager::Register("Lookbook", [&] { Scene(set, yaw); });
  if (!SceneManager::LoadSceneNow("Lookbook")) return 2;
  for (long f = 1; f <= frames; ++f) {
    backend->WaitForNextFrame();
    if (!backend->PumpEvents()) break;
    // Asked for before the last frame runs, so that this frame can be the one captured. Closing
    // the window earlier leaves the loop before this point.
    if (f == frames) Renderer::RequestScreenshot(out);
    // A fixed step makes the scene's age in the picture depend on the frame count, not on machine
    // speed: four frames are 4/60 s.
    Engine::RunFrame(1.0 / 60.0);
    backend->Present();
  }
  // Shut down in the reverse of the start order, so the engine's objects go while the renderer and
  // its window still exist.
  Engine::Shutdown();
  Renderer::Shutdown();
  backend->Shutdown();
  std::printf("wrote %s\n", out.c_str());
  return 0;
}
