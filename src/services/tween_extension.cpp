// Serial tweens: each link starts the next from its completion callback.
#include "services/tween_extension.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace nimlet {

void TweenExtension::SerialPlay(platform::GameObject& target, std::vector<TweenStep> param) {
  if (param.empty()) return;
  for (const TweenStep& step : param) {
    if (!step.operation) {
      platform::LogError("TweenExtension: a step without a tween operation; nothing played");
      return;
    }
  }
  TweenExtension* extension = target.GetComponent<TweenExtension>();
  if (!extension) extension = &target.AddComponent<TweenExtension>();

  const platform::ObjectHandle handle = target.handle();
  // Built from the last link backwards, so each completion starts a step whose own
  // completion is already wired.
  for (size_t k = param.size() - 1; k >= 1; --k) {
    TweenStep next = param[k];
    std::function<void()> startNext = [handle, next] {
      if (platform::GameObject* o = handle.Get()) next.operation(*o, next.args);
    };
    std::function<void()> own = std::move(param[k - 1].args.onComplete);
    param[k - 1].args.onComplete = [handle, own, startNext] {
      if (own) own();
      platform::GameObject* o = handle.Get();
      if (!o) return;
      if (TweenExtension* ext = o->GetComponent<TweenExtension>()) ext->HandleTweenComplete(startNext);
      else startNext();  // the counter is gone (removed by hand): the chain still goes on
    };
    ++extension->waitCount;
  }
  param[0].operation(target, param[0].args);
}

void TweenExtension::HandleTweenComplete(const std::function<void()>& callback) {
  if (callback) callback();
  const int before = waitCount--;
  if (before == 1) platform::GameObject::Destroy(*this);
}

}  // namespace nimlet
