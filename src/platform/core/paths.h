// Where the game's read-only assets and its writable data live.
// The asset root defaults to the source tree's assets/ (the build bakes it in) and can
// be overridden by the NIMLET_ASSETS environment variable. The data dir is set by the
// program at start (SDL_GetPrefPath or --data-dir) before any service opens files.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

const std::filesystem::path& AssetRoot();
void SetAssetRoot(std::filesystem::path root);

// Resolves a path relative to the asset root ("data/NimletData.csv").
std::filesystem::path AssetPath(const std::string& relative);

const std::filesystem::path& DataDir();
void SetDataDir(std::filesystem::path dir);

}  // namespace platform
