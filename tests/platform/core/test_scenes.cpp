// Scene replacement, objects kept across loads, deferred loads and unknown names.
#include "core_fixture.h"
#include "platform/core/game_object.h"

using namespace platform;

namespace {

// Loads scenes, each registered as a name with a function that builds its objects, and checks what
// survives the switch. LoadSceneNow switches within the call, while LoadScene only queues the
// switch for the end of the frame. Handles and lookups by name then show which objects are left.
class ScenesTest : public coretest::EngineTest {};

TEST_F(ScenesTest, LoadingReplacesTheSceneButKeepsDontDestroyOnLoadObjects) {
  SceneManager::Register("A", [] { GameObject::Create("FromA"); });
  SceneManager::Register("B", [] { GameObject::Create("FromB"); });
  ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
  GameObject& kept = GameObject::Create("Kept");
  GameObject::DontDestroyOnLoad(kept);
  ObjectHandle fromA = GameObject::Find("FromA");
  ASSERT_TRUE(fromA);

  ASSERT_TRUE(SceneManager::LoadScene("B"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "A") << "a load waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
  EXPECT_FALSE(fromA);
  EXPECT_NE(GameObject::Find("FromB"), nullptr);
  EXPECT_EQ(GameObject::Find("Kept"), &kept);
  // A kept object belongs to no loaded scene, which its scene id reports as -1.
  EXPECT_EQ(kept.sceneId(), -1);
}

TEST_F(ScenesTest, ListenersSeeTheOldAndNewNames) {
  std::vector<std::string> seen;
  SceneManager::Register("A", [] {});
  SceneManager::Register("B", [] {});
  SceneManager::AddUnloadingListener([&](const std::string& n) { seen.push_back("unload " + n); });
  SceneManager::AddLoadedListener([&](const std::string& n) { seen.push_back("loaded " + n); });
  SceneManager::LoadSceneNow("A");
  SceneManager::LoadSceneNow("B");
  // Each load reports the old scene before the new one. The first entry carries no name, as no
  // scene was active yet.
  EXPECT_EQ(seen, (std::vector<std::string>{"unload ", "loaded A", "unload A", "loaded B"}));
}

TEST_F(ScenesTest, UnknownSceneIsRefusedAndNothingChanges) {
  SceneManager::Register("A", [] { GameObject::Create("FromA"); });
  SceneManager::LoadSceneNow("A");
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  // The frame gives a wrongly queued load the chance to happen; the refusal must leave nothing
  // pending.
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
  EXPECT_NE(GameObject::Find("FromA"), nullptr);
}

struct Looper : Component {
  int ticks = 0;
  // Never finishes by itself: it counts, then suspends until the next frame. Only the end of its
  // owner stops it.
  Task Loop() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  void Start() override { StartCoroutine(Loop()); }
};

TEST_F(ScenesTest, SequencesEndWithTheirScene) {
  SceneManager::Register("A", [] { GameObject::Create("L").AddComponent<Looper>(); });
  SceneManager::Register("B", [] {});
  SceneManager::LoadSceneNow("A");
  Frames(3);
  SceneManager::LoadSceneNow("B");
  Frames(3);  // a resumed sequence of a dead owner would touch freed memory under ASan
  EXPECT_EQ(GameObject::Find("L"), nullptr);
}

}  // namespace
