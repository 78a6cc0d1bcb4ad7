// Routes the game state's analytics events.
#include "core/analytics_hook.h"

#include "platform/services/analytics.h"

namespace nimlet {

namespace {
// A function-local static is built on first use, so a sender can be set whatever the order in
// which other files' globals start up.
AnalyticsSender& Sender() {
  static AnalyticsSender sender;
  return sender;
}
}  // namespace

void SetAnalyticsSender(AnalyticsSender sender) { Sender() = std::move(sender); }

void SendAnalyticsEvent(const std::string& category, const std::string& label, const std::string& action,
                        int32_t value) {
  // Calling an empty std::function would throw, hence the test. On the direct route category
  // "Master" and action "Achievement" become the event "Master_Achievement".
  if (Sender()) {
    Sender()(category, label, action, value);
    return;
  }
  platform::Analytics().SendEvent(category + "_" + action, label, value);
}

}  // namespace nimlet
