#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/vector.h"

namespace engine {

class Random;

// What one burst emits. Directions lie in the xy plane, between the two angles (degrees,
// counter-clockwise from +x); every range is drawn uniformly, both ends included.
struct ParticleBurst {
  int count = 10;
  float lifetimeMin = 1;
  float lifetimeMax = 1;
  float speedMin = 1;
  float speedMax = 1;
  float angleMin = 0;
  float angleMax = 360;
  Vector3 gravity{};  // acceleration, units per second squared
  Color startColor = Color::White();
  float startSizeMin = 1;
  float startSizeMax = 1;
  bool unscaledTime = false;
};

struct Particle {
  Vector3 position;  // world space
  Vector3 velocity;
  Color color;
  float size = 1;
  float age = 0;
  float lifetime = 1;
  float NormalizedAge() const { return lifetime > 0 ? age / lifetime : 1; }
};

// Emits bursts of particles from its object's world position and moves them every frame (in
// Update, on scaled time unless the burst says otherwise). Positions, speeds, gravity and sizes
// are all in world units (under an overlay canvas those are screen pixels). While the emitter is
// enabled on an active object, DrawList draws its particles (see there).
class ParticleEmitter : public Component {
 public:
  explicit ParticleEmitter(ParticleBurst burst = {});
  ~ParticleEmitter() override;

  const ParticleBurst& Burst() const { return burst_; }
  void SetBurst(const ParticleBurst& burst) { burst_ = burst; }
  // The source of the random draws (Random::Default() unless set); must outlive the emitter.
  void SetRandom(Random& random) { random_ = &random; }

  // Adds one burst; earlier particles live on.
  void Emit();
  void Clear() { particles_.clear(); }
  // Moves the particles `seconds` on and drops those whose lifetime is over.
  void Simulate(double seconds);

  bool IsAlive() const { return !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }

  // Emitters enabled on active objects, in the order they were enabled.
  static std::vector<ParticleEmitter*> LiveEmitters();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  ParticleBurst burst_;
  Random* random_ = nullptr;
  std::vector<Particle> particles_;
};

}  // namespace engine
