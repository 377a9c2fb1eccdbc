/*
 * Steps a harness through 60 frames and compares four bodies, dynamic and kinematic, with
 * positions, speeds and angles worked out beforehand. Two of the bodies are then reused to check
 * that a change of type and disabling the component take effect on the next frame.
 */
#include "engine/rigidbody_2d.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

TEST(Rigidbody2DTest, DynamicBodiesFallKinematicOnesKeepTheirVelocity) {
  TestHarness harness;
  const float dt = static_cast<float>(harness.FrameTime());
  const int n = 60;
  // Semi-implicit Euler: after n steps the fall is g dt² n(n+1)/2.
  const float fall = 9.81f * dt * dt * n * (n + 1) / 2;
  struct Case {
    const char* name;
    RigidbodyType2D type;
    float gravityScale;
    Vector2 velocity;
    float angularVelocity;
    Vector2 moved;
    Vector2 velocityAfter;
    float turned;
  };
  // The expected values assume that 60 frames make one second, so dt is 1/60: the full fall is
  // 9.81 * 60 * 61 / 2 / 3600, about 4.99, and the speed reached is 9.81.
  const Case cases[] = {
      {"dynamic", RigidbodyType2D::Dynamic, 1, {}, 0, {0, -fall}, {0, -9.81f}, 0},
      {"dynamic, half gravity, thrown sideways", RigidbodyType2D::Dynamic, 0.5f, {2, 0}, 0, {2, -fall / 2}, {2, -9.81f / 2}, 0},
      {"kinematic at rest", RigidbodyType2D::Kinematic, 1, {}, 0, {0, 0}, {0, 0}, 0},
      {"kinematic, moving and turning", RigidbodyType2D::Kinematic, 1, {1, -3}, 90, {1, -3}, {1, -3}, 90},
  };
  // Same order as cases, so that one index serves both below.
  std::vector<Rigidbody2D*> bodies;
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create(c.name);
    // A z other than 0 shows that the body leaves depth alone.
    go->GetTransform().SetPosition({0, 0, 2});
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetBodyType(c.type);
    body->SetGravityScale(c.gravityScale);
    body->SetVelocity(c.velocity);
    body->SetAngularVelocity(c.angularVelocity);
    bodies.push_back(body);
  }
  harness.Step(n);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const Case& c = cases[i];
    const Transform& t = bodies[i]->gameObject()->GetTransform();
    EXPECT_NEAR(t.Position().x, c.moved.x, 1e-3f) << c.name;
    EXPECT_NEAR(t.Position().y, c.moved.y, 1e-3f) << c.name;
    EXPECT_FLOAT_EQ(t.Position().z, 2) << c.name;
    EXPECT_NEAR(bodies[i]->Velocity().y, c.velocityAfter.y, 1e-3f) << c.name;
    EXPECT_NEAR(t.Rotation(), c.turned, 1e-3f) << c.name;
  }

  // Switched to dynamic, a resting body starts to fall, as a dropped fruit does.
  bodies[2]->SetBodyType(RigidbodyType2D::Dynamic);
  // One frame is enough to fall, because velocity is updated before position.
  harness.Step();
  EXPECT_LT(bodies[2]->gameObject()->GetTransform().Position().y, 0);
  // This body still has velocity {1, -3}, so it would move if Update ran.
  bodies[3]->SetEnabled(false);
  const Vector3 before = bodies[3]->gameObject()->GetTransform().Position();
  harness.Step();
  EXPECT_EQ(bodies[3]->gameObject()->GetTransform().Position(), before);
}

}  // namespace
}  // namespace engine
