// Going to the background (focus lost, minimised, quitting) and returning. The backend
// reports them; the program saves the store and pauses the music; game components
// listen to flush what they hold. Main thread only.
#pragma once

#include <functional>

namespace platform {

enum class AppFocus { Background, Foreground };

class AppEvents {
 public:
  static int AddListener(std::function<void(AppFocus)> listener);
  static void RemoveListener(int id);
  // Tells every listener, in the order they were added.
  static void Broadcast(AppFocus focus);
  static bool inBackground() { return inBackground_; }

 private:
  static inline bool inBackground_ = false;
};

}  // namespace platform
