// Puts AdManager into every scene start, and the script command that drives it.
#include <string>

#include "online/ad_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/script_commands.h"
#include "services/scene_common.h"

namespace nimlet {

namespace {

// ads video [0..4] | inters | banner | smart-banner | hide: what the buttons of the game
// ask AdManager for, for scripted runs.
platform::ScriptCommandResult AdsCommand(const std::vector<std::string>& args) {
  using platform::ScriptCommandResult;
  const char* usage = "usage: ads video [0..4] | inters | banner | smart-banner | hide";
  if (args.empty() || args.size() > 2) return ScriptCommandResult::Fail(usage);
  AdManager* m = AdManager::InstanceIfAny();
  if (!m) return ScriptCommandResult::Fail("ads: no AdManager in this scene");
  const std::string& what = args[0];
  if (what == "video") {
    if (args.size() == 2) {
      const std::string& t = args[1];
      if (t.size() != 1 || t[0] < '0' || t[0] >= '0' + kRewardTypeCount) return ScriptCommandResult::Fail(usage);
      m->rewardType = static_cast<RewardType>(t[0] - '0');
    }
    m->ShowVideo();
  } else if (args.size() != 1) {
    return ScriptCommandResult::Fail(usage);
  } else if (what == "inters") {
    m->ShowInters();
  } else if (what == "banner") {
    m->ShowBanner();
  } else if (what == "smart-banner") {
    m->ShowSmartBanner();
  } else if (what == "hide") {
    m->HideBanner();
  } else {
    return ScriptCommandResult::Fail(usage);
  }
  return ScriptCommandResult::Ok();
}

}  // namespace

void InstallAdManager() {
  // Every scene builds a copy; the first one is kept, a later one destroys itself.
  AddLongLivedManager("AdManager", [] {
    platform::GameObject& object = platform::GameObject::Create("AdManager");
    object.AddComponent<AdNetwork>();
    object.AddComponent<AdManager>();
  });
  platform::RegisterScriptCommand("ads", AdsCommand);
}

}  // namespace nimlet
