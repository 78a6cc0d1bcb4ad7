// Rebuilding the room from saved data: furniture pieces and the two papers.
#include "services/asset_bundle_manager.h"

#include "core/interior_rules.h"
#include "core/prefs_ex.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/services/http_client.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

namespace {

// Rebuilds a room from saved text and puts paper textures on its materials. GetInteriorArray reads
// and parses the stored slots, then hands each filled one to InitialSetInteriorFromResource, which
// loads the prefab, places the piece, records its handle and calls the built handler. That handler
// is one static shared by the whole program, so it has to be set before a room is built or the
// pieces go unannounced. Furniture and paper names both pass PlainName before anything is loaded.
AssetBundleManager::InteriorBuiltHandler& BuiltHandler() {
  static AssetBundleManager::InteriorBuiltHandler handler;
  return handler;
}

// Saved names become parts of an asset path, so separators and ".." are refused; an empty name is
// refused too.
bool PlainName(const std::string& s) {
  return !s.empty() && s.find('/') == std::string::npos && s.find('\\') == std::string::npos &&
         s.find("..") == std::string::npos;
}

}  // namespace

void AssetBundleManager::SetInteriorBuiltHandler(InteriorBuiltHandler handler) { BuiltHandler() = std::move(handler); }

std::string AssetBundleManager::FurniturePath(const std::string& category, const std::string& assetName) {
  return "Prefab/Interior/gameobject/shop/" + category + "/" + assetName;
}
std::string AssetBundleManager::PaperPath(const std::string& category, const std::string& assetName) {
  return "Prefab/Interior/image/shop/" + category + "/" + assetName;
}

std::vector<platform::ObjectHandle> AssetBundleManager::GetInteriorArray(const std::string& key,
                                                                         platform::Transform* parent, int maxSlots) {
  if (!platform::PrefsStore::HasKey(key)) return {};
  // text is a local copy, so cutting it to maxSlots below leaves the stored arrangement as it was.
  std::string text = platform::PrefsStore::GetString(key);
  if (maxSlots > 0)
    if (const int dropped = KeepInteriorSlots(text, maxSlots); dropped > 0)
      platform::LogError(key + ": " + std::to_string(dropped) + " slots past the room's " + std::to_string(maxSlots) +
                         " left out");
  std::vector<std::string> problems;
  const InteriorArray slots = PrefsEx::ParseInteriorArray(text, &problems);
  for (const std::string& p : problems) platform::LogError(p);
  // Sized before the loop because the builder writes by index and skips an index outside the
  // array. Slots that are empty or fail to load keep the empty handle, so positions still match
  // the saved slots: with slot 1 of 3 empty, the result has handles at 0 and 2.
  gameObjectArray.assign(slots.size(), platform::ObjectHandle());
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i]) continue;
    const InteriorSlot& s = *slots[i];
    InitialSetInteriorFromResource(static_cast<int>(i), s.category, s.assetName, parent, glm::vec3(0, s.yaw, 0),
                                   s.position, gameObjectArray);
  }
  return gameObjectArray;
}

void AssetBundleManager::InitialSetInteriorFromResource(int no, const std::string& category,
                                                        const std::string& assetName, platform::Transform* parent,
                                                        const glm::vec3& rotation, const glm::vec3& position,
                                                        std::vector<platform::ObjectHandle>& array) {
  // Built even for a refused name, since the error log below needs it; only the load depends on
  // PlainName.
  const std::string path = FurniturePath(category, assetName);
  platform::AssetResult<platform::Prefab> prefab;
  if (PlainName(category) && PlainName(assetName)) prefab = platform::Assets::LoadPrefab(path);
  if (!prefab) {
    platform::LogError(path + "はありません");
    return;
  }
  // The piece is created under parent first, then turned and moved with the stored world values.
  platform::GameObject& piece = prefab.value->Instantiate(parent);
  piece.transform().SetEulerAngles(rotation);
  piece.transform().SetPosition(position);
  piece.SetTag("Interior");
  piece.SetName(assetName);
  // The handle is stored before the handler runs, so the handler can already find the piece in the
  // array, with its tag, name and position set.
  if (no >= 0 && static_cast<size_t>(no) < array.size()) array[no] = piece.handle();
  if (BuiltHandler()) BuiltHandler()(piece, category, assetName);
  platform::Log("【" + assetName + "】　を生成しました" + path);
}

bool AssetBundleManager::ChangeMaterialFromResource(const std::string& category, const std::string& assetName,
                                                    platform::Material& material) {
  std::shared_ptr<platform::Texture> texture;
  if (PlainName(category) && PlainName(assetName) && platform::Assets::Exists(PaperPath(category, assetName)))
    texture = platform::LoadTexture(PaperPath(category, assetName));
  // Reached with no texture for a refused name, a missing asset or a failed load alike; material
  // has not been touched yet.
  if (!texture) {
    platform::LogError("texがありません: " + PaperPath(category, assetName));
    return false;
  }
  // A clone gives this material its own texture, so later changes to it do not reach the loaded
  // one.
  material.mainTexture = texture->Clone();
  return true;
}

std::string AssetBundleManager::ServerUrl() {
  // Asks HasInstance first, so reading the address gives an empty string when there is no client.
  return platform::HttpClient::HasInstance() ? platform::HttpClient::Instance().ServerBase() : std::string();
}

bool AssetBundleManager::SetServerUrl(const std::string& url) {
  return platform::HttpClient::Instance().SetServerBase(url);
}

}  // namespace nimlet
