/*
 * Places box and circle colliders in a harness scene and checks point and ray queries against them
 * by object name. The tests cover world transforms and enabling, the order among overlapping
 * colliders with layer masks, and the whole way from a screen tap through the camera to a hit.
 * Expected hits follow from the default sizes: a unit box and a circle of radius 0.5.
 */
#include "engine/physics_2d.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/box_collider_2d.h"
#include "engine/camera.h"
#include "engine/circle_collider_2d.h"
#include "engine/finger_test_driver.h"
#include "engine/fingers.h"
#include "engine/game_object.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

// A miss becomes "none", so hits and misses can share one table of strings.
std::string NameOf(const Collider2D* c) { return c ? c->gameObject()->Name() : "none"; }

// The position is local to the parent when one is given, so the parent's scale applies to it as
// well.
template <typename T>
T* Place(const char* name, Vector3 position, GameObject* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->GetTransform().SetLocalPosition(position);
  return go->AddComponent<T>();
}

TEST(Physics2DTest, PointQueriesFollowTheWorldTransform) {
  TestHarness harness;
  // 2 x 1, turned a quarter: covers x in [-0.5, 0.5], y in [-1, 1].
  auto* turned = Place<BoxCollider2D>("Turned", {0, 0, 0});
  turned->SetSize({2, 1});
  turned->gameObject()->GetTransform().SetLocalRotation(90);
  // A unit box stretched 3 x along x under a parent: x in [8.5, 11.5], y in [-0.5, 0.5].
  GameObject* parent = GameObject::Create("Parent");
  parent->GetTransform().SetLocalScale({3, 1, 1});
  // The parent's scale of 3 turns the local 10/3 into a world centre of 10 and the half width of
  // 0.5 into 1.5.
  Place<BoxCollider2D>("Stretched", {10.0f / 3, 0, 0}, parent);
  // Offset box: centre (0, 10.5).
  auto* offset = Place<BoxCollider2D>("Offset", {0, 10, 0});
  offset->SetOffset({0, 0.5f});
  // Radius 0.5 at offset (1, 0), scaled 2 (and 0.5 in y): a circle of radius 1 around (2, 5).
  auto* circle = Place<CircleCollider2D>("Circle", {0, 5, 0});
  // The offset is scaled too: 1 x 2 puts the centre at x = 2. The radius takes the larger scale,
  // 0.5 x 2 = 1, which is why (2, 5.95) hits despite the y scale of 0.5.
  circle->SetOffset({1, 0});
  circle->gameObject()->GetTransform().SetLocalScale({2, 0.5f, 1});
  auto* disabled = Place<BoxCollider2D>("Disabled", {20, 0, 0});
  disabled->SetEnabled(false);
  auto* inactive = Place<CircleCollider2D>("Inactive", {30, 0, 0});
  inactive->gameObject()->SetActive(false);

  struct Case {
    Vector2 point;
    const char* hit;
  };
  // The points lie just inside or outside an edge. (0.95, 0) would hit the turned box if its
  // rotation were ignored, (-0.5, -1) is its exact corner and counts as inside, and (0, 9.95) is
  // just below the offset box, which starts at y = 10.
  const Case cases[] = {
      {{0, 0.95f}, "Turned"},     {{0.95f, 0}, "none"},        {{-0.5f, -1}, "Turned"},
      {{11.4f, 0.4f}, "Stretched"}, {{11.6f, 0}, "none"},      {{8.45f, 0}, "none"},
      {{0, 10.95f}, "Offset"},    {{0, 9.95f}, "none"},
      {{2.9f, 5}, "Circle"},      {{2, 5.95f}, "Circle"},      {{3.1f, 5}, "none"},
      {{20, 0}, "none"},          {{30, 0}, "none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint(c.point)), c.hit) << c.point.x << ", " << c.point.y;

  // Switching both back on shows that the earlier misses came from their state and not from their
  // placement.
  disabled->SetEnabled(true);
  inactive->gameObject()->SetActive(true);
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({20, 0})), "Disabled");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({30, 0})), "Inactive");
  Object::Destroy(inactive->gameObject());
  // Destruction waits for the end of the frame, so the collider is gone only after a step.
  harness.Step();
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({30, 0})), "none");
}

TEST(Physics2DTest, RayHitsTheNearestOfOverlappingColliders) {
  TestHarness harness;
  auto* back = Place<BoxCollider2D>("Back", {0, 0, 1});
  auto* front = Place<BoxCollider2D>("Front", {0, 0, -1});
  back->SetSize({4, 4});
  front->SetSize({2, 2});
  // Same depth as Front: a later sibling, and a child drawn over its parent.
  auto* sibling = Place<CircleCollider2D>("LaterSibling", {3, 0, -1});
  auto* earlier = Place<CircleCollider2D>("EarlierParent", {3, 0, -1});
  // Created last of the two but moved in front, so hierarchy order and creation order disagree,
  // and only the hierarchy gives the expected hits.
  earlier->gameObject()->SetSiblingIndex(sibling->gameObject()->GetSiblingIndex());
  // Local zero puts the child exactly on its parent, at the same depth.
  auto* child = Place<CircleCollider2D>("Child", {0, 0, 0}, earlier->gameObject());
  sibling->SetLayer(2);
  child->SetLayer(3);
  const float far = std::numeric_limits<float>::infinity();
  const Ray atCircles{{3, 0, -10}, {0, 0, 1}};

  const Ray down{{0, 0, -10}, {0, 0, 1}};
  struct Case {
    const char* name;
    Ray ray;
    float distance;
    std::uint32_t mask;
    const char* hit;
  };
  // The front box is 9 units from the origin of the ray, so a limit of 8.5 misses it. Starting at
  // z = 0 puts it at t = -1, behind the ray, and the back box at t = 1. At x = 1.5 only the back
  // box, which reaches to 2, is in the way. The last row misses because the one collider on layer
  // 3 sits at x = 3.
  const Case cases[] = {
      {"front box first", down, far, Physics2D::AllLayers, "Front"},
      {"outside the front box", {{1.5f, 0, -10}, {0, 0, 1}}, far, Physics2D::AllLayers, "Back"},
      {"too short to reach", down, 8.5f, Physics2D::AllLayers, "none"},
      {"starts past the front", {{0, 0, 0}, {0, 0, 1}}, far, Physics2D::AllLayers, "Back"},
      {"later sibling over the earlier one and its child", atCircles, far, Physics2D::AllLayers, "LaterSibling"},
      {"child over its parent", atCircles, far, ~(1u << 2), "Child"},
      {"parent once the rest is masked out", atCircles, far, ~((1u << 2) | (1u << 3)), "EarlierParent"},
      {"only layer 3", down, far, 1u << 3, "none"},
  };
  for (const Case& c : cases) {
    const RaycastHit2D hit = Physics2D::GetRayIntersection(c.ray, c.distance, c.mask);
    EXPECT_EQ(NameOf(hit.collider), c.hit) << c.name;
  }
  const RaycastHit2D hit = Physics2D::GetRayIntersection(down);
  EXPECT_FLOAT_EQ(hit.distance, 9);
  EXPECT_EQ(hit.point, (Vector2{0, 0}));

  // The back box ends at x = 2, so only the three circles contain this point. They share one z,
  // which leaves the order to the hierarchy alone.
  const auto all = Physics2D::OverlapPointAll({3, 0});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(NameOf(all[0]), "LaterSibling");
  EXPECT_EQ(NameOf(all[1]), "Child");
  EXPECT_EQ(NameOf(all[2]), "EarlierParent");
}

TEST(Physics2DTest, RayUnderAFingerHitsTheColliderThere) {
  TestHarness harness;
  Camera* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
  // Ten units in front of the z = 0 plane, which is why the handler asks for the world position at
  // distance 10.
  camera->gameObject()->GetTransform().SetPosition({0, 0, -10});
  auto* branch = Place<BoxCollider2D>("Branch", {1, 2, 0});
  Place<BoxCollider2D>("Elsewhere", {-3, -3, 0});

  std::string hitName;
  Vector3 world;
  const auto token = Fingers::OnFingerTap.Add([&](const Finger& f) {
    hitName = NameOf(Physics2D::GetRayIntersection(f.GetRay()).collider);
    world = f.GetWorldPosition(10);
  });
  // Aims off centre at (1.3, 1.8, 0), still within the half size of 0.5, so the world position
  // read back can't pass by merely returning the box's centre.
  const Vector3 screen = camera->WorldToScreenPoint(branch->gameObject()->GetTransform().Position() + Vector3{0.3f, -0.2f, 0});
  FingerTestDriver::Tap(harness, screen.XY());
  // The event outlives this test while the handler refers to its locals, so it has to be removed
  // before they go.
  Fingers::OnFingerTap.Remove(token);

  EXPECT_EQ(hitName, "Branch");
  EXPECT_NEAR(world.x, 1.3f, 1e-3f);
  EXPECT_NEAR(world.y, 1.8f, 1e-3f);
  EXPECT_NEAR(world.z, 0, 1e-4f);
}

}  // namespace
}  // namespace engine
