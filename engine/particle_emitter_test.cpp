/*
 * Emits bursts and checks the drawn values, the lifetime, the motion under gravity and the
 * repeatability of a seed. The first test lets harness frames drive Update; the second calls
 * Simulate directly, so its step sizes are exact.
 */
#include "engine/particle_emitter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

TEST(ParticleEmitterTest, BurstLivesItsLifetimeThenDies) {
  TestHarness harness({.frameTime = 0.1});
  GameObject* go = GameObject::Create("Sparks");
  go->GetTransform().SetLocalPosition({5, 5, 0});
  ParticleBurst burst;
  burst.count = 12;
  burst.lifetimeMin = 0.5f;
  burst.lifetimeMax = 1.0f;
  burst.speedMin = 2;
  burst.speedMax = 4;
  burst.startColor = Color::Red();
  burst.startSizeMin = 0.5f;
  burst.startSizeMax = 2;
  auto* emitter = go->AddComponent<ParticleEmitter>(burst);
  EXPECT_FALSE(emitter->IsAlive());
  // No frame passes between emitting and checking, so every particle must still sit at the origin
  // of the burst.
  emitter->Emit();
  ASSERT_EQ(emitter->Particles().size(), 12u);
  for (const Particle& p : emitter->Particles()) {
    EXPECT_EQ(p.position, Vector3(5, 5, 0));
    const float speed = p.velocity.Magnitude();
    // The slack covers float rounding, as the speed is recovered from a vector built with cosine
    // and sine.
    EXPECT_GE(speed, 2 - 1e-4f);
    EXPECT_LE(speed, 4 + 1e-4f);
    EXPECT_GE(p.lifetime, 0.5f);
    EXPECT_LE(p.lifetime, 1.0f);
    EXPECT_GE(p.size, 0.5f);
    EXPECT_LE(p.size, 2.0f);
    EXPECT_EQ(p.color, Color::Red());
  }
  // Four frames of 0.1 s make 0.4 s, short of the minimum lifetime of 0.5 s, so nothing may have
  // died. Seven more make 1.1 s, beyond the maximum of 1 s.
  harness.Step(4);
  EXPECT_TRUE(emitter->IsAlive());
  harness.Step(7);  // past the longest lifetime
  EXPECT_FALSE(emitter->IsAlive());
  EXPECT_TRUE(emitter->Particles().empty());
}

TEST(ParticleEmitterTest, GravityBendsTheFlightAndASeedRepeatsIt) {
  TestHarness harness;
  ParticleBurst burst;
  burst.count = 5;
  burst.lifetimeMin = burst.lifetimeMax = 10;
  burst.speedMin = burst.speedMax = 3;
  burst.angleMin = burst.angleMax = 0;  // along +x
  burst.gravity = {0, -10, 0};
  auto* emitter = GameObject::Create("Fountain")->AddComponent<ParticleEmitter>(burst);
  emitter->Emit();
  emitter->Simulate(0.5);
  const Particle& p = emitter->Particles().front();
  // After 0.5 s the velocity is -10 x 0.5 = -5, and the fall is -5 x 0.5 = -2.5. Moving before
  // accelerating would leave y at 0.
  EXPECT_NEAR(p.velocity.y, -5, 1e-4);
  EXPECT_NEAR(p.position.x, 1.5f, 1e-4);
  EXPECT_NEAR(p.position.y, -2.5f, 1e-4);  // one step of semi-implicit Euler

  // The first emitter holds its own copy of the burst, so this changes only the emitters created
  // below. Speed and lifetime stay fixed, which leaves the angle as the one draw that can make the
  // x positions differ.
  burst.angleMin = 0;
  burst.angleMax = 360;
  auto positionsWithSeed = [&](std::uint32_t seed) {
    Random random(seed);
    auto* e = GameObject::Create("Seeded")->AddComponent<ParticleEmitter>(burst);
    e->SetRandom(random);
    e->Emit();
    e->Simulate(0.1);
    std::vector<float> xs;
    for (const Particle& q : e->Particles()) xs.push_back(q.position.x);
    return xs;
  };
  EXPECT_EQ(positionsWithSeed(7), positionsWithSeed(7));
  EXPECT_NE(positionsWithSeed(7), positionsWithSeed(8));
}

}  // namespace
}  // namespace engine
