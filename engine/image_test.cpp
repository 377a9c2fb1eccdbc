/*
 * Checks the fill geometry on its own, then the same geometry after it has passed through a canvas
 * into a draw list. The table test calls FillTriangles directly and compares area and bounding
 * box, so it does not depend on how the shape is cut into triangles or in which order they come.
 * The second test covers clamping and the mapping to screen and sprite coordinates.
 */
#include "engine/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/canvas.h"
#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

// Sums half the absolute cross product of each triple, so winding does not matter. Overlapping
// triangles count twice, which lets a comparison with the expected area reveal them.
float Area(const std::vector<Vector2>& triangles) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vector2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

Rect Bounds(const std::vector<Vector2>& points) {
  // Starts inside out, which suits points within the unit square: the first point pulls both
  // corners onto itself. With no points the result has negative sizes, so callers must handle an
  // empty list first.
  float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
  for (const Vector2 p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// One row of the fill table; the expected area and bounds are in unit-square terms.
struct FillCase {
  const char* what;
  FillMethod method;
  float amount;
  int origin;
  bool clockwise;
  float area;
  Rect bounds;
};

TEST(ImageTest, FillShowsThePartTheAmountAsksFor) {
  using H = OriginHorizontal;
  using R = Origin360;
  // Area and bounds are needed together: three quarters of a clock has the same bounds as a full
  // square, and 0.3 from the left has the same area as 0.3 from the right.
  const FillCase cases[] = {
      {"no fill ignores the amount", FillMethod::None, 0.2f, 0, true, 1, {0, 0, 1, 1}},
      {"from the left", FillMethod::Horizontal, 0.3f, int(H::Left), true, 0.3f, {0, 0, 0.3f, 1}},
      {"from the right", FillMethod::Horizontal, 0.3f, int(H::Right), true, 0.3f, {0.7f, 0, 0.3f, 1}},
      {"empty bar", FillMethod::Horizontal, 0, int(H::Left), true, 0, {}},
      {"full bar", FillMethod::Horizontal, 1, int(H::Left), true, 1, {0, 0, 1, 1}},
      {"quarter from the bottom, clockwise: lower-left", FillMethod::Radial360, 0.25f, int(R::Bottom), true, 0.25f,
       {0, 0, 0.5f, 0.5f}},
      {"quarter from the bottom, anticlockwise: lower-right", FillMethod::Radial360, 0.25f, int(R::Bottom), false,
       0.25f, {0.5f, 0, 0.5f, 0.5f}},
      {"half from the top, clockwise: right half", FillMethod::Radial360, 0.5f, int(R::Top), true, 0.5f,
       {0.5f, 0, 0.5f, 1}},
      {"three quarters from the right, anticlockwise", FillMethod::Radial360, 0.75f, int(R::Right), false, 0.75f,
       {0, 0, 1, 1}},
      {"an eighth from the left, clockwise: to the upper-left corner", FillMethod::Radial360, 0.125f, int(R::Left),
       true, 0.125f, {0, 0.5f, 0.5f, 0.5f}},
      {"empty clock", FillMethod::Radial360, 0, int(R::Top), true, 0, {}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto triangles = Image::FillTriangles(c.method, c.amount, c.origin, c.clockwise);
    EXPECT_NEAR(Area(triangles), c.area, 1e-4f);
    // Nothing visible must mean no triangles at all, not triangles of zero area, and there are no
    // bounds to compare.
    if (c.area == 0) {
      EXPECT_TRUE(triangles.empty());
      continue;
    }
    const Rect b = Bounds(triangles);
    EXPECT_NEAR(b.x, c.bounds.x, 1e-4f);
    EXPECT_NEAR(b.y, c.bounds.y, 1e-4f);
    EXPECT_NEAR(b.width, c.bounds.width, 1e-4f);
    EXPECT_NEAR(b.height, c.bounds.height, 1e-4f);
  }
}

TEST(ImageTest, FillAmountIsClampedAndTheDrawnTrianglesCoverTheRect) {
  TestHarness harness;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* go = GameObject::Create("Bar", canvas);
  auto* image = go->AddComponent<Image>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Covers below the range, above it, and NaN, which a plain clamp would not turn into 0.
  for (const auto& [set, read] : {std::pair{-1.0f, 0.0f}, {2.0f, 1.0f}, {nan, 0.0f}}) {
    image->SetFillAmount(set);
    EXPECT_EQ(image->FillAmount(), read);
  }
  RectTransform* rt = RectTransform::Of(go);
  // With anchors and pivot at the bottom-left, the anchored position is the rectangle's own
  // lower-left corner and the size delta its full size, which gives the expected rect of 100, 100,
  // 200, 40.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({200, 40});
  rt->SetAnchoredPosition({100, 100});
  image->SetFillMethod(FillMethod::Horizontal);
  image->SetFillAmount(0.5f);
  image->SetSprite({"bar_fill"});

  const DrawList list = DrawList::Build();
  ASSERT_EQ(list.Size(), 1u);
  const DrawCommand& c = list.Commands()[0];
  EXPECT_EQ(c.kind, DrawKind::Sprite);
  EXPECT_EQ(c.sprite, "bar_fill");
  EXPECT_EQ(c.rect, (Rect{100, 100, 200, 40}));
  // A horizontal fill is one quad, so two triangles of three vertices.
  ASSERT_EQ(c.triangles.size(), 6u);
  // The right edge of the half-filled bar is 100 + 0.5 * 200 = 200 on screen, while its sprite
  // coordinate stays at 0.5.
  float maxX = 0, maxU = 0;
  for (const DrawVertex& v : c.triangles) {
    maxX = std::max(maxX, v.position.x);
    maxU = std::max(maxU, v.uv.x);
  }
  EXPECT_FLOAT_EQ(maxX, 200);  // half of the bar, the left half of the sprite
  EXPECT_FLOAT_EQ(maxU, 0.5f);
}

}  // namespace
}  // namespace engine
