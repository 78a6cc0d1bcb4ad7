// The main-scene fixture with the local advertising network and AdManager installed, for
// the tests that watch a rewarded advertisement to its end (the present, the farm's
// flower video, the pocket book's hints). rewardedSeconds is how long one lasts.
#pragma once

#include <memory>

#include "common/main_scene_fixture.h"
#include "online/ad_manager.h"
#include "platform/services/ads.h"

namespace nimlet_test {

class AdSceneTest : public MainSceneTest {
 protected:
  explicit AdSceneTest(double rewardedSeconds = 2) : rewardedSeconds_(rewardedSeconds) {}
  void SetUp() override {
    MainSceneTest::SetUp();
    platform::LocalAdSettings settings;
    settings.loadSeconds = 0.1;
    settings.rewardedSeconds = rewardedSeconds_;
    auto net = std::make_unique<platform::LocalAdNetwork>(settings);
    network = net.get();
    platform::SetAdService(std::move(net));
    nimlet::InstallAdManager();
  }
  void TearDown() override {
    MainSceneTest::TearDown();
    platform::SetAdService(nullptr);
  }

  platform::LocalAdNetwork* network = nullptr;

 private:
  double rewardedSeconds_;
};

}  // namespace nimlet_test
