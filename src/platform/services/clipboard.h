// The system clipboard, for text the player copies out of the game (the reference code).
//
// Contract: main thread only. With SDL video running the text goes to the desktop's
// clipboard; otherwise (headless runs, tests) it is only kept here. Text() is the last
// text set either way, so scripts and tests can read what a copy button copied.
#pragma once

#include <string>

namespace platform {

class Clipboard {
 public:
  static void SetText(const std::string& text);
  static const std::string& Text();
};

}  // namespace platform
