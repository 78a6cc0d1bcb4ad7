// SDL_GetPrefPath needs no SDL_Init and creates the folder.
#include "platform/backends/common/data_dir.h"

#include <SDL.h>

namespace platform {

std::filesystem::path DefaultDataDir() {
  char* path = SDL_GetPrefPath("Nimlet", "Nimlet");
  if (!path) return {};
  std::filesystem::path dir(path);
  SDL_free(path);
  return dir;
}

}  // namespace platform
