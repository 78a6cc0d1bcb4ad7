// AnalyticsManager: turns each milestone report of the game into one custom event of the
// platform's analytics service, named category + "_" + action, whose one integer
// parameter is named label.
//
// Contract: main thread only; stateless; sending never fails the caller (what the
// service does with an event is its own matter). InstallAnalytics() routes
// nimlet::SendAnalyticsEvent (core/analytics_hook.h) here and puts an AnalyticsManager
// into every scene start.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/singleton_component.h"

namespace nimlet {

class AnalyticsManager : public platform::SingletonComponent<AnalyticsManager> {
 public:
  void SendEvent(const std::string& eventCategory, const std::string& eventLabel, const std::string& eventAction,
                 int32_t value);

  // The same without an instance (the hook of the game state uses it).
  static void Send(const std::string& eventCategory, const std::string& eventLabel, const std::string& eventAction,
                   int32_t value);
  // "Master" + "Achievement" -> "Master_Achievement".
  static std::string EventName(const std::string& eventCategory, const std::string& eventAction);
};

// Idempotent.
void InstallAnalytics();

}  // namespace nimlet
