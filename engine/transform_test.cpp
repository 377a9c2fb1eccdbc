/*
 * Checks world values against a hand-computed parent and child, the way back from world to local,
 * and the fallback for a scale that cannot be inverted. Positions are compared with a tolerance,
 * because the cosine of 90 degrees is not exactly zero in floating point.
 */
#include "engine/transform.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(TransformTest, WorldValuesComposeParents) {
  TestHarness harness;
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent);
  parent->GetTransform().SetLocalPosition({10, 0, 1});
  parent->GetTransform().SetLocalRotation(90);
  parent->GetTransform().SetLocalScale({2, 2, 1});
  child->GetTransform().SetLocalPosition({1, 0, 0});

  // The child's (1, 0) is doubled to (2, 0), turned to (0, 2) and moved by (10, 0); z is 0 + 1.
  ExpectNear(child->GetTransform().Position(), {10, 2, 1});
  EXPECT_FLOAT_EQ(child->GetTransform().Rotation(), 90);
  ExpectNear(child->GetTransform().LossyScale(), {2, 2, 1});

  child->GetTransform().SetPosition({10, 4, 1});
  // Backwards: (10, 4) less (10, 0) is (0, 4), turned back to (4, 0) and halved to (2, 0).
  ExpectNear(child->GetTransform().LocalPosition(), {2, 0, 0});
  ExpectNear(parent->GetTransform().InverseTransformPoint(parent->GetTransform().TransformPoint({3, -1, 0})), {3, -1, 0});
}

// A zero determinant makes the inverse the identity, so no division by zero reaches the result.
TEST(TransformTest, ZeroScaleStaysFinite) {
  TestHarness harness;
  GameObject* parent = GameObject::Create("Parent");
  parent->GetTransform().SetLocalScale({0, 0, 1});
  const Vector3 local = parent->GetTransform().InverseTransformPoint({5, 5, 0});
  EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y));
}

}  // namespace
}  // namespace engine
