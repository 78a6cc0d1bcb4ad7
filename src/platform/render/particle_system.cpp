// Particle simulation. Each system has its own random stream (seeded by creation order
// unless randomSeed is set), so particles never disturb the game's random numbers and
// a scripted run shows the same sparks every time.
#include <glm/gtc/constants.hpp>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/detail/render_internal.h"

namespace platform {
namespace {
// Spawns, moves and retires particles on the CPU. Update feeds Simulate, which emits bursts and a
// steady rate through Spawn, ages and moves what is alive, and calls Finish once emission is over
// and the last particle is gone. Two flags carry the state: emitting_ means new particles still
// come, playing_ lasts until the old ones have died.
uint64_t nextSeed = 0x9E3779B97F4A7C15ull;
constexpr float kGravity = 9.81f;
}  // namespace

float ParticleSystem::Random01() {
  // xorshift64*
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  uint64_t r = rng_ * 2685821657736338717ull;
  // The top 24 bits fit a float exactly, so the result reaches 0 but never 1.
  return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Awake() {
  if (rng_ == 0) {
    rng_ = randomSeed != 0 ? randomSeed * 0x2545F4914F6CDD1Dull : (nextSeed += 0x9E3779B97F4A7C15ull);
    // A zero state would stay zero for ever under xorshift.
    if (rng_ == 0) rng_ = 1;
  }
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { detail::AddEnabled(detail::EnabledParticleSystems(), this); }
void ParticleSystem::OnDisable() { detail::RemoveEnabled(detail::EnabledParticleSystems(), this); }

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Play() {
  if (playing_ && emitting_) return;
  // A set seed replays the same particles on every fresh start.
  if (!playing_ && randomSeed != 0) rng_ = randomSeed * 0x2545F4914F6CDD1Dull;
  if (rng_ == 0) rng_ = nextSeed += 0x9E3779B97F4A7C15ull;
  // A finished cycle starts over; one stopped midway resumes where it was.
  if (!emitting_ && cycleTime_ >= duration) {
    cycleTime_ = 0;
    nextBurst_ = 0;
  }
  // Simulate walks the bursts with a single index, so they must be in time order.
  std::stable_sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  playing_ = true;
  emitting_ = true;
  finishedReported_ = false;
}

// Without clear, living particles play out and Simulate reports the end later.
void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
  if (particles_.empty() && playing_) {
    playing_ = false;
    Finish();
  }
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Restart() {
  Clear();
  cycleTime_ = 0;
  nextBurst_ = 0;
  emitAccumulator_ = 0;
  // Both flags must be down, or Play would return early or skip reseeding.
  playing_ = false;
  emitting_ = false;
  Play();
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Spawn(int count) {
  // Anything above the cap is dropped, not queued: 95 alive of 100 leaves room for 5.
  count = std::min(count, std::max(0, maxParticles) - static_cast<int>(particles_.size()));
  if (count <= 0) return;
  constexpr float kTau = glm::two_pi<float>();
  for (int k = 0; k < count; ++k) {
    glm::vec3 pos(0), dir(0, 1, 0);
    switch (shape) {
      case ParticleShape::Sphere: {
        float z = Random01() * 2 - 1, t = Random01() * kTau, s = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {s * std::cos(t), z, s * std::sin(t)};
        // The cube root fills the volume evenly; without it particles would crowd the centre.
        pos = dir * shapeRadius * std::cbrt(Random01());
        break;
      }
      case ParticleShape::Cone: {
        float f = std::sqrt(Random01()), t = Random01() * kTau;
        glm::vec2 disc = glm::vec2(std::cos(t), std::sin(t)) * f;
        pos = glm::vec3(disc.x, 0, disc.y) * shapeRadius;
        // Farther out on the disc leans farther out, as a nozzle sprays.
        float tilt = glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f)) * f;
        dir = {std::sin(tilt) * std::cos(t), std::cos(tilt), std::sin(tilt) * std::sin(t)};
        break;
      }
      case ParticleShape::Box:
        pos = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * shapeBox;
        break;
    }
    Particle p;
    // World-space particles are placed once at birth and no longer follow the object.
    if (worldSpace) {
      p.position = transform().TransformPoint(pos);
      dir = transform().TransformDirection(dir);
    } else {
      p.position = pos;
    }
    float speed = glm::mix(startSpeed.x, startSpeed.y, Random01());
    p.velocity = dir * speed;
    p.lifetime = std::max(1e-3f, glm::mix(startLifetime.x, startLifetime.y, Random01()));
    p.size = glm::mix(startSize.x, startSize.y, Random01());
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  if (playing_ && emitting_) {
    cycleTime_ += dt;
    // Loops so that a long step can cross the cycle's end: at 0.9 of a 1 second loop, a step of
    // 0.3 wraps to 0.2 and fires the early bursts again. A duration of 0 must break out, since
    // subtracting it would never end.
    for (;;) {
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_) Spawn(bursts[nextBurst_++].count);
      if (cycleTime_ < duration || duration <= 0) break;
      if (!looping) {
        emitting_ = false;
        cycleTime_ = duration;
        break;
      }
      cycleTime_ -= duration;
      nextBurst_ = 0;
    }
    // Fractions carry over: 25 per second at 0.016 s adds 0.4 a step, so the third step spawns one
    // and keeps 0.2.
    emitAccumulator_ += std::max(0.0f, rateOverTime) * dt;
    int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    Spawn(n);
  }
  const glm::vec3 gravity(0, -kGravity * gravityModifier, 0);
  glm::vec3 g = worldSpace ? gravity : transform().InverseTransformDirection(gravity);
  size_t kept = 0;
  for (size_t k = 0; k < particles_.size(); ++k) {
    Particle& p = particles_[k];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    // Survivors slide down over the dead in order; kept never passes k, so nothing unread is
    // overwritten.
    particles_[kept++] = p;
  }
  particles_.resize(kept);
  if (playing_ && !emitting_ && particles_.empty()) {
    playing_ = false;
    Finish();
  }
}

void ParticleSystem::Finish() {
  if (finishedReported_) return;
  // Set before the callback, so a Play inside it can arm the next report.
  finishedReported_ = true;
  if (onFinished) onFinished();
  switch (stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: gameObject().SetActive(false); break;
    case ParticleStopAction::Destroy: GameObject::Destroy(gameObject()); break;
  }
}

}  // namespace platform
