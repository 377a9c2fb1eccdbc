/*
 * Checks where layout groups put their children by comparing whole screen rectangles with
 * hand-computed ones. Each test builds a canvas and group, adds children, lets a canvas update
 * apply the layout, then reads the rectangles back. The fixture remembers the current group, so
 * the group must be made before children are added or read. Screen y grows upwards, so later
 * children in a vertical run have smaller y values.
 */
#include "engine/layout_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/horizontal_layout_group.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"
#include "engine/text.h"
#include "engine/vertical_layout_group.h"

namespace engine {
namespace {

// A group covering (0, 0, 400, 1000) of the screen, its children 100 x 50 unless controlled.
class LayoutGroupTest : public ::testing::Test {
 protected:
  // Zero anchors and pivot put the group's bottom-left corner at the canvas's, so expected
  // rectangles can be worked out from the group's size alone. It also sets group_, which AddChild
  // and ChildRects dereference without a check.
  template <typename Group>
  Group* MakeGroup(Vector2 size = {400, 1000}) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    group_ = GameObject::Create("Group", canvas);
    RectTransform* rt = RectTransform::Of(group_);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    return group_->AddComponent<Group>();
  }
  RectTransform* AddChild() {
    GameObject* go = GameObject::Create("Child" + std::to_string(group_->ChildCount()), group_);
    RectTransform* rt = RectTransform::Of(go);
    rt->SetSizeDelta({100, 50});
    return rt;
  }
  // Forces a canvas update first, so callers see the layout for the current children and settings
  // without stepping a frame. Inactive children are left out of the result, which shifts the
  // indices of those after them.
  std::vector<Rect> ChildRects() {
    Canvas::ForceUpdateCanvases();
    std::vector<Rect> rects;
    for (GameObject* child : group_->Children())
      if (child->ActiveSelf()) rects.push_back(RectTransform::Of(child)->ScreenRect());
    return rects;
  }

  TestHarness harness_;
  GameObject* group_ = nullptr;
};

void ExpectRects(const std::vector<Rect>& actual, const std::vector<Rect>& expected) {
  // A size mismatch returns from this helper before the loop could index past the shorter list;
  // the calling test carries on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    // The tolerance is needed because expected values such as 313.333 are rounded thirds.
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f);
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f);
    EXPECT_NEAR(actual[i].width, expected[i].width, 1e-3f);
    EXPECT_NEAR(actual[i].height, expected[i].height, 1e-3f);
  }
}

struct VerticalCase {
  const char* what;
  bool controlWidth, controlHeight, expandWidth, expandHeight;
  Alignment alignment;
  std::vector<Rect> expected;  // three children, padding 10 all round, spacing 20
};

// With own sizes the run is 3 * 50 + 2 * 20 = 190 high. At the upper left the first child has y =
// 1000 - 10 - 50 = 940, and each next one is 70 lower. Centred, the run leaves (980 - 190) / 2 =
// 395 above it, so the first y is 1000 - 10 - 395 - 50 = 545. In the last case a child sits
// (313.333 - 50) / 2 = 131.667 above its slot's bottom: 676.667 + 131.667 = 808.333, to rounding.
TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenTopDown) {
  const VerticalCase cases[] = {
      {"own sizes, upper left", false, false, false, false, Alignment::UpperLeft,
       {{10, 940, 100, 50}, {10, 870, 100, 50}, {10, 800, 100, 50}}},
      {"own sizes, lower right", false, false, false, false, Alignment::LowerRight,
       {{290, 150, 100, 50}, {290, 80, 100, 50}, {290, 10, 100, 50}}},
      {"own sizes, centred", false, false, false, false, Alignment::MiddleCenter,
       {{150, 545, 100, 50}, {150, 475, 100, 50}, {150, 405, 100, 50}}},
      {"width controlled and expanded", true, false, true, false, Alignment::UpperLeft,
       {{10, 940, 380, 50}, {10, 870, 380, 50}, {10, 800, 380, 50}}},
      // 980 of height less 40 of spacing shared by three.
      {"everything controlled and expanded", true, true, true, true, Alignment::UpperLeft,
       {{10, 676.667f, 380, 313.333f}, {10, 343.333f, 380, 313.333f}, {10, 10, 380, 313.333f}}},
      // Slots of 313.33 (as above), each child in the middle of its own.
      {"slots expanded, own sizes kept, centred in them", false, false, false, true, Alignment::MiddleCenter,
       {{150, 808.333f, 100, 50}, {150, 475, 100, 50}, {150, 141.667f, 100, 50}}},
  };
  for (const VerticalCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto* group = MakeGroup<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    group->SetSpacing(20);
    group->SetChildAlignment(c.alignment);
    group->SetChildControlWidth(c.controlWidth);
    group->SetChildControlHeight(c.controlHeight);
    group->SetChildForceExpandWidth(c.expandWidth);
    group->SetChildForceExpandHeight(c.expandHeight);
    for (int i = 0; i < 3; ++i) AddChild();
    ExpectRects(ChildRects(), c.expected);
    // Each case makes its own canvas, so the previous one is destroyed and a frame stepped before
    // the next begins.
    Object::Destroy(group_->Parent());
    harness_.Step();
  }
}

TEST_F(LayoutGroupTest, HorizontalGroupFollowsChildrenComingAndGoing) {
  auto* group = MakeGroup<HorizontalLayoutGroup>({1000, 100});
  group->SetChildControlWidth(false);
  group->SetChildControlHeight(false);
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(false);
  group->SetPadding({5, 0, 0, 0});
  group->SetSpacing(10);
  AddChild();
  RectTransform* second = AddChild();
  harness_.Step();
  ExpectRects(ChildRects(), {{5, 50, 100, 50}, {115, 50, 100, 50}});
  AddChild();
  harness_.Step();  // the frame's canvas update places the newcomer
  // Read directly, since ChildRects would force an update itself and hide whether the frame placed
  // the child. The expected x is 5 + 2 * (100 + 10) = 225.
  EXPECT_NEAR(RectTransform::Of(group_->GetChild(2))->ScreenRect().x, 225, 1e-3f);
  // With the second child inactive, the third closes the gap and moves from x 225 to 115, so the
  // same two rectangles are expected again.
  second->gameObject()->SetActive(false);
  ExpectRects(ChildRects(), {{5, 50, 100, 50}, {115, 50, 100, 50}});
}

TEST_F(LayoutGroupTest, ControlledTextsTakeTheirPreferredHeight) {
  auto* group = MakeGroup<VerticalLayoutGroup>({100, 1000});
  group->SetChildForceExpandHeight(false);
  for (const char* s : {"one line", "two lines here", "x"}) {
    RectTransform* rt = AddChild();
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetFontSize(20);  // 10 a code point, 24 a line
    text->SetText(s);
  }
  // Widths first (100 each), so "two lines here" wraps to two lines.
  ExpectRects(ChildRects(), {{0, 976, 100, 24}, {0, 928, 100, 48}, {0, 904, 100, 24}});
  // The heights add up to 24 + 48 + 24 = 96, which counts the wrapped text at the width it was
  // given. The preferred width ignores wrapping: the longest text has 14 characters, so 14 * 10 =
  // 140, although the group is only 100 wide.
  EXPECT_FLOAT_EQ(group->PreferredHeight(), 96);
  EXPECT_FLOAT_EQ(group->PreferredWidth(), 140);
}

}  // namespace
}  // namespace engine
