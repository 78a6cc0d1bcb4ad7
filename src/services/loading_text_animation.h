// LoadingTextAnimation: while the shop is loading, its label steps through "Loading",
// "Loading.", "Loading.." and "Loading..." every 0.5 s and starts over.
// Sits on an object with a platform::ui::Text. Main thread only.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace nimlet {

class LoadingTextAnimation : public platform::Component {
 public:
  std::string loading = "Loading...";
  // Characters of `loading` shown are textLength + 1 after each step; 6 starts the
  // cycle over at "Loading".
  int textLength = 6;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Step();
};

}  // namespace nimlet
