// DebugManager: the developer switches, kept across scenes. isDebugMode turns the
// engine's debug log on (off: only errors are written) and makes the options panel
// available; the two advertisement flags are read by the advertising side.
//
// Contract:
// - The first DebugManager created is kept across scene loads; a later one destroys its
//   own object in Awake and does nothing else.
// - The flags are set on the object when it is made (InstallDebugManager); no code
//   changes them afterwards.
// Main thread only.
#pragma once

#include "platform/core/singleton_component.h"

namespace nimlet {

class DebugManager : public platform::SingletonComponent<DebugManager> {
 public:
  bool isDebugMode = false;
  bool isTestAdMode = false;
  bool isNoBanner = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static bool createdOnce() { return created; }

 private:
  static inline bool created = false;
  bool primary_ = false;
};

// The developer build's debug mode (the NIMLET_DEBUG_MODE build option).
inline constexpr bool kDebugModeBuild = NIMLET_DEBUG_MODE;

// Makes every scene start hold a DebugManager (the first one is kept) with these flags.
void InstallDebugManager(bool isDebugMode, bool isTestAdMode, bool isNoBanner);

}  // namespace nimlet
