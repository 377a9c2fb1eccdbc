/*
 * Draws bursts of particles at random and moves them frame by frame, and keeps a process-wide list
 * of the enabled emitters. Emit appends particles, Update picks the clock and passes its step to
 * Simulate, which ages them and drops the expired ones. OnEnable and OnDisable alone decide who is
 * listed, with the destructor as a last removal.
 */
#include "engine/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/time.h"

namespace engine {
namespace {

// Left alive on purpose: components may still unregister during static destruction.
std::vector<ParticleEmitter*>& Live() {
  static auto* live = new std::vector<ParticleEmitter*>();
  return *live;
}

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleBurst burst) : burst_(burst) {}

ParticleEmitter::~ParticleEmitter() { std::erase(Live(), this); }

// Returns a copy, so a caller can loop over it while emitters are enabled or disabled.
std::vector<ParticleEmitter*> ParticleEmitter::LiveEmitters() { return Live(); }

void ParticleEmitter::OnEnable() {
  // Removing first keeps the emitter from being listed twice and moves it to the end.
  std::erase(Live(), this);
  Live().push_back(this);
}

void ParticleEmitter::OnDisable() { std::erase(Live(), this); }

void ParticleEmitter::Emit() {
  Random& random = random_ ? *random_ : Random::Default();
  const Vector3 origin = gameObject()->GetTransform().Position();
  // A negative count emits nothing; cast to size_t unclamped, it would ask for an enormous
  // reserve.
  const int count = std::max(0, burst_.count);
  particles_.reserve(particles_.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    const float angle = random.Range(burst_.angleMin, burst_.angleMax) * std::numbers::pi_v<float> / 180.0f;
    const float speed = random.Range(burst_.speedMin, burst_.speedMax);
    p.velocity = Vector3{std::cos(angle), std::sin(angle), 0} * speed;
    p.color = burst_.startColor;
    p.size = random.Range(burst_.startSizeMin, burst_.startSizeMax);
    p.lifetime = random.Range(burst_.lifetimeMin, burst_.lifetimeMax);
    particles_.push_back(p);
  }
}

void ParticleEmitter::Simulate(double seconds) {
  // With time standing still nothing moves, ages or is removed.
  if (seconds <= 0) return;
  const auto dt = static_cast<float>(seconds);
  for (Particle& p : particles_) {
    // Velocity is updated before position, so gravity already acts on the position within the same
    // step.
    p.velocity += burst_.gravity * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEmitter::Update() { Simulate(burst_.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

}  // namespace engine
