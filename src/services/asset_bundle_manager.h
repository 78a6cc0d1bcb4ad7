// AssetBundleManager: turns saved room data into scene content. It rebuilds the stored
// furniture arrangement from the furniture prefabs and puts the chosen wallpaper and
// floor covering on the room's materials. It also names the game's web server.
//
// Contract:
// - One in the main scene; lives with it. Main thread only.
// - Furniture prefab: "Prefab/Interior/gameobject/shop/<category>/<asset name>"; paper
//   texture: "Prefab/Interior/image/shop/<category>/<asset name>" (a texture recipe).
//   A category or asset name that is not a plain name (a "/", "\" or "..") is refused
//   like a missing asset, so saved text never reaches other files.
// - A missing asset never stops the room: the piece is left out (its slot stays empty)
//   or the paper stays cardboard, with an error log.
// - Built pieces: tag "Interior", object name = asset name, world rotation (0, yaw, 0)
//   and world position as stored. The furniture module writes the piece's own
//   component (category and asset name) and the main scene counts it as placed through
//   SetInteriorBuiltHandler.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"

namespace platform {
struct Material;
class Transform;
}  // namespace platform

namespace nimlet {

class AssetBundleManager : public platform::SingletonComponent<AssetBundleManager> {
 public:
  // The furniture built by the last GetInteriorArray, slot by slot (empty handles for
  // empty slots).
  std::vector<platform::ObjectHandle> gameObjectArray;

  // Called for every piece built, with its category and asset name.
  using InteriorBuiltHandler =
      std::function<void(platform::GameObject& piece, const std::string& category, const std::string& assetName)>;
  static void SetInteriorBuiltHandler(InteriorBuiltHandler handler);

  static std::string FurniturePath(const std::string& category, const std::string& assetName);
  static std::string PaperPath(const std::string& category, const std::string& assetName);

  // The arrangement stored under key, built under parent; one element per stored slot.
  // A missing key gives an empty array. With maxSlots > 0 only the first maxSlots slots
  // are built and returned; one log line says how many were left out.
  std::vector<platform::ObjectHandle> GetInteriorArray(const std::string& key, platform::Transform* parent,
                                                       int maxSlots = 0);
  // Puts the paper texture of category ("wall" or "floor") and name on material as its
  // main texture (a copy); false, material unchanged, when there is none.
  bool ChangeMaterialFromResource(const std::string& category, const std::string& assetName,
                                  platform::Material& material);

  // Base address of the game's web server ("" while the embedded content provider
  // answers). Request paths ("CSV/Version_Android.csv") are given to platform::HttpClient
  // relative to it.
  static std::string ServerUrl();
  static bool SetServerUrl(const std::string& url);

 private:
  void InitialSetInteriorFromResource(int no, const std::string& category, const std::string& assetName,
                                      platform::Transform* parent, const glm::vec3& rotation,
                                      const glm::vec3& position, std::vector<platform::ObjectHandle>& array);
};

}  // namespace nimlet
