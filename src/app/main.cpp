// The nimlet program.
#include <string>
#include <vector>

#include "app/app.h"

// Hands the arguments after the program name to app::Run.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::Run(args);
}
