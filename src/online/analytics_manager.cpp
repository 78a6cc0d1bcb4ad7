// AnalyticsManager and its place behind the game state's analytics hook.
#include "online/analytics_manager.h"

#include "core/analytics_hook.h"
#include "platform/core/game_object.h"
#include "platform/services/analytics.h"
#include "services/scene_common.h"

namespace nimlet {

// Joins the game state's analytics hook to the platform's analytics service. A report goes through
// the current AnalyticsManager if there is one, else straight to the static Send; both ways end in
// the same service call.
std::string AnalyticsManager::EventName(const std::string& eventCategory, const std::string& eventAction) {
  return eventCategory + "_" + eventAction;
}

void AnalyticsManager::Send(const std::string& eventCategory, const std::string& eventLabel,
                            const std::string& eventAction, int32_t value) {
  // The label stands between category and action in the parameter lists. All three are strings, so
  // a swapped pair would compile and send a wrong name.
  platform::Analytics().SendEvent(EventName(eventCategory, eventAction), eventLabel, value);
}

void AnalyticsManager::SendEvent(const std::string& eventCategory, const std::string& eventLabel,
                                 const std::string& eventAction, int32_t value) {
  Send(eventCategory, eventLabel, eventAction, value);
}

void InstallAnalytics() {
  SetAnalyticsSender([](const std::string& category, const std::string& label, const std::string& action,
                        int32_t value) {
    // Looked up for each report, because every scene start makes a new manager.
    if (AnalyticsManager* m = AnalyticsManager::InstanceIfAny()) {
      m->SendEvent(category, label, action, value);
    } else {
      AnalyticsManager::Send(category, label, action, value);
    }
  });
  // A scene object like the other controllers: each scene start makes its own.
  AddLongLivedManager("AnalyticsManager", [] {
    platform::GameObject::Create("AnalyticsManager").AddComponent<AnalyticsManager>();
  });
}

}  // namespace nimlet
