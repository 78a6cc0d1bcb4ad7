// Where the game state sends its analytics events. The online module installs its
// AnalyticsManager.SendEvent here; until then events go straight to the platform's
// analytics service as one event named category + "_" + action whose one parameter is
// named label.
//
// Contract: main thread only; sending never fails the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nimlet {

using AnalyticsSender = std::function<void(const std::string& category, const std::string& label,
                                           const std::string& action, int32_t value)>;

// An empty function puts back the direct route to the platform service.
void SetAnalyticsSender(AnalyticsSender sender);
void SendAnalyticsEvent(const std::string& category, const std::string& label, const std::string& action,
                        int32_t value);

}  // namespace nimlet
