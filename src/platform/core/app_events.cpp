// Listener list of AppEvents.
#include "platform/core/app_events.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Keeps the focus listeners in one list and hands out rising ids, so RemoveListener drops exactly
// the entry its id was returned for.
struct Entry {
  int id;
  std::function<void(AppFocus)> fn;
};

std::vector<Entry>& Listeners() {
  static std::vector<Entry> listeners;
  return listeners;
}

int nextId = 1;

}  // namespace

int AppEvents::AddListener(std::function<void(AppFocus)> listener) {
  Listeners().push_back({nextId, std::move(listener)});
  return nextId++;
}

void AppEvents::RemoveListener(int id) {
  auto& l = Listeners();
  l.erase(std::remove_if(l.begin(), l.end(), [&](const Entry& e) { return e.id == id; }), l.end());
}

void AppEvents::Broadcast(AppFocus focus) {
  inBackground_ = focus == AppFocus::Background;
  // Loops over a copy, since a listener may add or remove entries; one removed midway still gets
  // this call.
  auto listeners = Listeners();
  for (const Entry& e : listeners) e.fn(focus);
}

}  // namespace platform
