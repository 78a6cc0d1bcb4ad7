// The game's writable data folder of this user (saves, analytics), as the OS wants it:
// ~/.local/share/Nimlet/Nimlet/ on Linux. Created if missing. Empty path when the
// platform offers none.
#pragma once

#include <filesystem>

namespace platform {

std::filesystem::path DefaultDataDir();

}  // namespace platform
