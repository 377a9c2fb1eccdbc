/*
 * Checks where elements land on the screen for given anchors, pivots, sizes and Transforms. The
 * tests build small object trees under a canvas inside their own TestHarness and read the result
 * through ScreenRect, which syncs the ancestors before measuring. Expected rectangles are the
 * lower-left corner followed by width and height.
 */
#include "engine/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

// The tolerance absorbs float rounding, which exact comparison of coordinates in the hundreds
// would trip over.
void ExpectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct Placement {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // on a 1080 x 1920 screen, inside a parent covering (100, 200, 800, 1000)
};

TEST(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectangle) {
  // Two cases traced: the moved-in corner starts at the parent's upper right (900, 1200), goes to
  // (890, 1180) and loses the size, giving (790, 1130). The uneven stretch is 760 wide about a
  // pivot at 500 + 10, so its left edge is 510 - 380 = 130.
  const Placement cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 675, 100, 50}},
      {"lower-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 220, 100, 50}},
      {"upper-right corner, pivot there, moved in", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50},
       {790, 1130, 100, 50}},
      {"pivot moves the rectangle about the position", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50},
       {500, 650, 100, 50}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {120, 230, 760, 940}},
      {"stretched unevenly: offset moves the pivot", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-40, 0},
       {130, 200, 760, 1000}},
      {"top strip, full width", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {100, 1080, 800, 120}},
      {"right half", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {500, 200, 400, 1000}},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.what);
    TestHarness harness;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* parent = GameObject::Create("Parent", canvas);
    RectTransform* p = RectTransform::Of(parent);
    p->SetAnchors({0, 0}, {0, 0});
    p->SetPivot({0.25f, 0.75f});  // a pivot of the parent's own must not matter
    p->SetSizeDelta({800, 1000});
    // The anchor is the canvas's lower-left corner, so the position is the wanted corner (100,
    // 200) plus the pivot's offset in the parent, 0.25 * 800 = 200 and 0.75 * 1000 = 750.
    p->SetAnchoredPosition({100 + 200, 200 + 750});
    GameObject* child = GameObject::Create("Child", parent);
    RectTransform* rt = RectTransform::Of(child);
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt->ScreenRect(), c.expected);
  }
}

TEST(RectTransformTest, TransformMovesAreTakenOverAndAnchorsFollowTheParent) {
  TestHarness harness;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* badge = GameObject::Create("Badge", canvas);
  RectTransform* rt = RectTransform::Of(badge);
  rt->SetAnchors({1, 1}, {1, 1});
  rt->SetPivot({1, 1});
  rt->SetSizeDelta({100, 100});
  rt->SetAnchoredPosition({-10, -10});
  // The screen corner (1080, 1920) less 10 is the badge's upper right, (1070, 1910); less its size
  // of 100 that gives (970, 1810).
  ExpectRect(rt->ScreenRect(), {970, 1810, 100, 100});

  // A tween moving the Transform by 50 to the left becomes the new anchored position...
  Transform& t = badge->GetTransform();
  t.SetLocalPosition(t.LocalPosition() + Vector3{-50, 0, 0});
  // -10 - 50 = -60. No sync is needed first, because AnchoredPosition itself compares the
  // Transform with the last write.
  EXPECT_NEAR(rt->AnchoredPosition().x, -60, 1e-3f);
  EXPECT_NEAR(rt->AnchoredPosition().y, -10, 1e-3f);

  // ...which stays relative to the top-right corner when the screen grows taller.
  Screen::SetSize(1080, 2400);
  // The two reads above store nothing, so the move is taken over by a later sync and must be
  // measured from the old screen's reference. The upper right is then (1080 - 60, 2400 - 10),
  // which puts the lower left at (920, 2290).
  ExpectRect(rt->ScreenRect(), {920, 2290, 100, 100});
  // The screen size is shared state, so it is put back for the tests that follow.
  Screen::SetSize(1080, 1920);
}

TEST(RectTransformTest, RotationAndScaleOfTheTransformApplyAboutThePivot) {
  TestHarness harness;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* bar = GameObject::Create("Bar", canvas);
  RectTransform* rt = RectTransform::Of(bar);
  rt->SetSizeDelta({200, 20});
  rt->SetPivot({0, 0.5f});
  bar->GetTransform().SetLocalRotation(90);
  bar->GetTransform().SetLocalScale({2, 1, 1});
  // Pivot at the screen centre; the bar now points up, 400 long, 20 wide.
  ExpectRect(rt->ScreenRect(), {530, 960, 20, 400});
  Vector2 local;
  // The point lies 200 above the pivot at (540, 960). Undoing the quarter turn and the scale of 2
  // gives 100 along the bar's local x.
  ASSERT_TRUE(rt->ScreenPointToLocal({540, 1160}, &local));
  EXPECT_NEAR(local.x, 100, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
}

TEST(RectTransformTest, ObjectsWithoutARectanglePassTheirParentsThrough) {
  TestHarness harness;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* group = GameObject::Create("Group", canvas);  // no RectTransform
  GameObject* fill = GameObject::Create("Fill", group);
  RectTransform* rt = RectTransform::Of(fill);
  // Stretched anchors make the size depend on the parent alone. If the group counted as a parent
  // of zero size, the result would be empty.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  ExpectRect(rt->ScreenRect(), {0, 0, 1080, 1920});
}

}  // namespace
}  // namespace engine
