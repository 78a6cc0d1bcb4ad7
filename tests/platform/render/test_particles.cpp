// Particle systems: emission by rate and bursts, the particle cap, lifetimes, gravity,
// and the "finished" moment with its stop actions.
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "render_fixture.h"

using namespace platform;

namespace {

using Particles = HeadlessRender;

// Makes a system that stays idle until told to play. The object owns it, so the reference is good
// only while the object lives.
ParticleSystem& MakeSystem(bool playOnAwake = false) {
  GameObject& o = GameObject::Create("Fx");
  o.SetActive(false);  // set the fields before Awake, as a prefab does
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.playOnAwake = playOnAwake;
  ps.randomSeed = 42;
  // Equal ends of a range leave nothing to chance, so tests can expect exact counts and times.
  ps.startLifetime = {1, 1};
  ps.startSpeed = {0, 0};
  o.SetActive(true);
  return ps;
}

TEST_F(Particles, RateAndBurstsEmitTheRightCounts) {
  ParticleSystem& ps = MakeSystem();
  ps.rateOverTime = 20;
  // Listed out of time order on purpose of the check: each burst must go off at its own time, not
  // by its place in the list.
  ps.bursts = {{0.5f, 7}, {0.0f, 3}};
  ps.duration = 10;
  // Far longer than the test runs, so no particle dies and the count is the total emitted.
  ps.startLifetime = {100, 100};
  ps.Play();
  ps.Simulate(0.25f);  // 5 by rate + the burst at 0
  EXPECT_EQ(ps.particleCount(), 8);
  ps.Simulate(0.25f);  // 5 more + the burst at 0.5
  EXPECT_EQ(ps.particleCount(), 20);
  ps.maxParticles = 22;
  // The rate alone would add 20 here, but only two places are left under the cap.
  ps.Simulate(1);
  EXPECT_EQ(ps.particleCount(), 22) << "never more than maxParticles";
}

TEST_F(Particles, LoopingRepeatsBurstsEachCycle) {
  ParticleSystem& ps = MakeSystem();
  ps.rateOverTime = 0;
  ps.duration = 1;
  ps.looping = true;
  ps.bursts = {{0.1f, 4}};
  ps.startLifetime = {100, 100};
  ps.Play();
  // Three seconds cover the bursts at 0.1, 1.1 and 2.1, four particles each; the next is not due
  // until 3.1.
  for (int i = 0; i < 30; ++i) ps.Simulate(0.1f);  // three cycles
  EXPECT_EQ(ps.particleCount(), 12);
  EXPECT_FALSE(ps.isFinished());
}

TEST_F(Particles, FinishedOnceWhenEmissionEndsAndLastParticleDies) {
  ParticleSystem& ps = MakeSystem();
  ps.looping = false;
  ps.duration = 0.5f;
  ps.rateOverTime = 10;
  ps.startLifetime = {0.3f, 0.3f};
  int finished = 0;
  ps.onFinished = [&] { ++finished; };
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  // Five steps reach the duration of 0.5, which ends emission, while particles younger than 0.3
  // live on.
  for (int i = 0; i < 5; ++i) ps.Simulate(0.1f);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_GT(ps.particleCount(), 0) << "the last ones still live out their time";
  EXPECT_EQ(finished, 0);
  for (int i = 0; i < 5; ++i) ps.Simulate(0.1f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isFinished());
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(finished, 1);
  // The callback comes once per run, not on each step after the end.
  ps.Simulate(0.1f);
  EXPECT_EQ(finished, 1);
  // Restart plays the whole thing again.
  ps.Restart();
  ps.Simulate(0.1f);
  EXPECT_GT(ps.particleCount(), 0);
  // Two more seconds outlast the 0.5 of emission and the 0.3 of life, so the second run finishes
  // too.
  for (int i = 0; i < 20; ++i) ps.Simulate(0.1f);
  EXPECT_EQ(finished, 2);
}

TEST_F(Particles, StopOfALoopingSystemFinishesAfterTheLastParticle) {
  ParticleSystem& ps = MakeSystem();
  ps.rateOverTime = 50;
  ps.startLifetime = {0.2f, 0.2f};
  int finished = 0;
  ps.onFinished = [&] { ++finished; };
  ps.Play();
  ps.Simulate(0.1f);
  // Without clear, Stop only ends emission; the callback waits for the particles, which the 0.3
  // step outlives.
  ps.Stop();
  EXPECT_EQ(finished, 0);
  ps.Simulate(0.3f);
  EXPECT_EQ(finished, 1);
  // Stop with clear ends at once.
  ps.Play();
  ps.Simulate(0.1f);
  // The particles are only 0.1 old out of 0.2, so it is the clear that removes them, and the
  // callback runs within this call.
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(finished, 2);
}

TEST_F(Particles, GravityAndSpeedMoveParticles) {
  ParticleSystem& ps = MakeSystem();
  ps.gravityModifier = 1;
  ps.startLifetime = {10, 10};
  ps.Emit(1);
  ASSERT_EQ(ps.particleCount(), 1);
  // Moving by the already updated velocity gives 9.81 * 0.01 * (1 + ... + 10) = 5.40 of fall
  // against the exact 4.91, which the 0.6 tolerance allows.
  for (int i = 0; i < 10; ++i) ps.Simulate(0.1f);
  // Semi-implicit Euler: a little more than 0.5 g t^2 after one second.
  EXPECT_NEAR(ps.particles()[0].position.y, -0.5f * 9.81f, 0.6f);
  EXPECT_NEAR(ps.particles()[0].velocity.y, -9.81f, 1e-3f);
}

TEST_F(Particles, SameSeedSameParticles) {
  auto positions = [](uint32_t seed) {
    // Each call builds a new system, so only the seed can make two runs agree. It is set before
    // Play.
    ParticleSystem& ps = MakeSystem();
    ps.randomSeed = seed;
    ps.shape = ParticleShape::Sphere;
    ps.startSpeed = {1, 3};
    ps.Play();
    for (int i = 0; i < 10; ++i) ps.Simulate(0.05f);
    std::vector<glm::vec3> out;
    for (const auto& p : ps.particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(9), positions(9));
  EXPECT_NE(positions(9), positions(10));
}

TEST_F(Particles, StopActionDestroyRemovesTheObjectAtTheEndOfTheFrame) {
  ParticleSystem& ps = MakeSystem();
  ps.looping = false;
  ps.duration = 0.05f;
  ps.bursts = {{0, 3}};
  ps.rateOverTime = 0;
  ps.startLifetime = {0.05f, 0.05f};
  ps.stopAction = ParticleStopAction::Destroy;
  // The object's end takes the system with it, so after Play the test looks only at the handle and
  // no longer touches ps.
  ObjectHandle handle = ps.gameObject().handle();
  ps.Play();
  // Emission and particles last about 0.05 s, some three frames, so ten are ample.
  for (int i = 0; i < 10 && handle; ++i) Engine::RunFrame(1.0 / 60);
  EXPECT_FALSE(handle) << "the object went once the effect had played";
}

TEST_F(Particles, UpdateFollowsScaledTimeUnlessToldOtherwise) {
  ParticleSystem& ps = MakeSystem();
  ps.rateOverTime = 60;
  ps.startLifetime = {100, 100};
  ps.Play();
  Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) Engine::RunFrame(1.0 / 60);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.useUnscaledTime = true;
  for (int i = 0; i < 10; ++i) Engine::RunFrame(1.0 / 60);
  // Ten frames at 60 a second should give ten particles; one fewer is allowed for rounding.
  EXPECT_GE(ps.particleCount(), 9);
  // The scale is global, and left at 0 it would freeze scaled time for later tests.
  Time::SetTimeScale(1);
}

}  // namespace
