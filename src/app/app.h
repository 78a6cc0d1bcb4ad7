// Start-up, the frame loop and the end of a run of the nimlet program.
#pragma once

#include <string>
#include <vector>

namespace app {

// Returns the process exit status: 0 fine, 1 the game could not start, 2 a bad
// command line or script.
int Run(const std::vector<std::string>& args);

}  // namespace app
