// Asset root and data dir, resolved once and kept for the run.
#include "platform/core/paths.h"

#include <cstdlib>

#ifndef NIMLET_ASSET_DIR
// Used when the build defines no directory; being relative, it depends on the working directory.
#define NIMLET_ASSET_DIR "assets"
#endif

namespace platform {
namespace {

std::filesystem::path& AssetRootStorage() {
  static std::filesystem::path root = [] {
    // Read once, on first use; an empty variable counts as unset.
    if (const char* env = std::getenv("NIMLET_ASSETS"); env && *env) return std::filesystem::path(env);
    return std::filesystem::path(NIMLET_ASSET_DIR);
  }();
  return root;
}

std::filesystem::path& DataDirStorage() {
  // Until SetDataDir is called, this is the working directory at first use.
  static std::filesystem::path dir = std::filesystem::current_path();
  return dir;
}

}  // namespace

const std::filesystem::path& AssetRoot() { return AssetRootStorage(); }
void SetAssetRoot(std::filesystem::path root) { AssetRootStorage() = std::move(root); }

// An absolute argument replaces the root instead of being appended to it.
std::filesystem::path AssetPath(const std::string& relative) { return AssetRootStorage() / relative; }

const std::filesystem::path& DataDir() { return DataDirStorage(); }
void SetDataDir(std::filesystem::path dir) { DataDirStorage() = std::move(dir); }

}  // namespace platform
