// Opens web pages in the device's browser.
//
// Contract: main thread only. Only http and https addresses with a host are opened;
// anything else is refused and logged. Until SetOpensRealBrowser(true) (windowed runs),
// addresses are only recorded, so headless runs and tests never start a browser;
// Recorded() lists every accepted address in order either way.
#pragma once

#include <string>
#include <vector>

namespace platform {

class Browser {
 public:
  static Browser& Instance();

  // True when the address was accepted (opened or recorded). SDL_OpenURL cannot report
  // a missing browser, so true does not promise a page on screen.
  bool Open(const std::string& url);

  void SetOpensRealBrowser(bool open) { opensReal_ = open; }
  bool OpensRealBrowser() const { return opensReal_; }

  const std::vector<std::string>& Recorded() const { return recorded_; }
  void ClearRecorded() { recorded_.clear(); }

 private:
  bool opensReal_ = false;
  std::vector<std::string> recorded_;
};

}  // namespace platform
