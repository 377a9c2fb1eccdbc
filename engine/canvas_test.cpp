/*
 * Checks the overlay canvas's fit to several screens, the world-space canvas's view through a
 * camera, and the draw order of root canvases. Screen rectangles are read through RectTransform,
 * so the scale, the Transform and the projection are tested together. Two small cameras stand for
 * the two ways a canvas holds one: by raw pointer and by handle.
 */
#include "engine/canvas.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

// Sets the screen for one scope and puts 1080 x 1920 back at its end, because the size is global
// and later tests rely on it.
class ScreenSize {
 public:
  ScreenSize(int w, int h) { Screen::SetSize(w, h); }
  ~ScreenSize() { Screen::SetSize(1080, 1920); }
};

struct Scaling {
  int width, height;
  ScreenMatch match;
  float scale;
  Vector2 canvasUnits;
};

TEST(CanvasTest, OverlayCanvasScalesTheReferenceResolutionToTheScreen) {
  // The scale is the matched side over its reference: 1440 / 1080 = 4/3 by width, but 1920 / 1920
  // = 1 by height. The canvas units are the screen divided by that scale.
  const Scaling cases[] = {
      {1080, 1920, ScreenMatch::Width, 1, {1080, 1920}},
      {540, 960, ScreenMatch::Width, 0.5f, {1080, 1920}},
      {1080, 2400, ScreenMatch::Width, 1, {1080, 2400}},      // a taller phone: more height
      {1440, 1920, ScreenMatch::Width, 4.0f / 3, {1080, 1440}},  // a tablet by width: less height
      {1440, 1920, ScreenMatch::Height, 1, {1440, 1920}},
  };
  for (const Scaling& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // A new harness for each case, so no canvas from the case before is still live.
    TestHarness harness;
    ScreenSize screen(c.width, c.height);
    GameObject* go = GameObject::Create("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetMatch(c.match);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
    const Vector2 size = RectTransform::Of(go)->Size();
    EXPECT_NEAR(size.x, c.canvasUnits.x, 1e-2f);
    EXPECT_NEAR(size.y, c.canvasUnits.y, 1e-2f);

    // A 100-unit square in the upper-right corner lands in the screen's corner, scaled.
    GameObject* corner = GameObject::Create("Corner", go);
    RectTransform* rt = RectTransform::Of(corner);
    rt->SetAnchors({1, 1}, {1, 1});
    // With anchors and pivot both at (1, 1), the square's own upper-right corner sits on the
    // canvas's corner.
    rt->SetPivot({1, 1});
    const Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.XMax(), c.width, 1e-2f);
    EXPECT_NEAR(r.YMax(), c.height, 1e-2f);
    // No size is set, so this also pins the default of 100 units: at scale 0.5 the square is 50
    // pixels wide.
    EXPECT_NEAR(r.width, 100 * c.scale, 1e-2f);
  }
}

// Twice the world units, shifted: a stand-in for an orthographic camera.
class ZoomCamera : public ICameraProjection {
 public:
  Vector2 WorldToScreen(Vector3 world) const override { return {world.x * 2 + 540, world.y * 2 + 960}; }
};

// Being both a component and a projection, it passes the canvas's cast to Object and is held by
// handle, unlike ZoomCamera.
class CameraComponent : public Component, public ICameraProjection {
 public:
  Vector2 WorldToScreen(Vector3 world) const override { return {world.x + 1000, world.y}; }
};

TEST(CanvasTest, WorldSpaceCanvasIsSeenThroughItsCamera) {
  TestHarness harness;
  ZoomCamera camera;
  GameObject* go = GameObject::Create("WorldCanvas");
  go->GetTransform().SetPosition({10, 20, 0});
  auto* canvas = go->AddComponent<Canvas>(RenderMode::WorldSpace);
  RectTransform::Of(go)->SetSizeDelta({100, 50});
  canvas->SetWorldCamera(&camera);

  const Rect r = RectTransform::Of(go)->ScreenRect();
  // The rectangle is centred on (10, 20), so its left edge is at -40 and its bottom at -5; doubled
  // and shifted they become 460 and 950.
  EXPECT_NEAR(r.x, (10 - 50) * 2 + 540, 1e-3f);
  EXPECT_NEAR(r.y, (20 - 25) * 2 + 960, 1e-3f);
  EXPECT_NEAR(r.width, 200, 1e-3f);
  EXPECT_NEAR(r.height, 100, 1e-3f);

  // A camera component is followed by handle: once destroyed, world units show as pixels.
  GameObject* cameraObject = GameObject::Create("Camera");
  // Setting the component also drops the raw pointer to the local ZoomCamera. The left edge is now
  // -40 + 1000 = 960.
  canvas->SetWorldCamera(cameraObject->AddComponent<CameraComponent>());
  EXPECT_NEAR(RectTransform::Of(go)->ScreenRect().x, 960, 1e-3f);
  Object::Destroy(cameraObject);
  // The destruction takes effect in the frame; after it the handle gives null and WorldToScreen
  // falls back to plain x and y.
  harness.Step();
  EXPECT_EQ(canvas->WorldCamera(), nullptr);
  EXPECT_NEAR(RectTransform::Of(go)->ScreenRect().x, -40, 1e-3f);
}

TEST(CanvasTest, RootCanvasesComeInDrawOrder) {
  TestHarness harness;
  auto make = [](const char* name, RenderMode mode, int order) {
    GameObject* go = GameObject::Create(name);
    auto* c = go->AddComponent<Canvas>();
    c->SetRenderMode(mode);
    c->SetSortingOrder(order);
    return c;
  };
  Canvas* popup = make("Popup", RenderMode::ScreenSpaceOverlay, 10);
  Canvas* hud = make("Hud", RenderMode::ScreenSpaceOverlay, 0);
  Canvas* world = make("World", RenderMode::WorldSpace, 50);
  Canvas* hud2 = make("Hud2", RenderMode::ScreenSpaceOverlay, 0);
  GameObject* nested = GameObject::Create("Nested", hud->gameObject());
  // Were it treated as a root, order 100 would put it last in the list.
  nested->AddComponent<Canvas>()->SetSortingOrder(100);  // part of its parent canvas
  Canvas* hidden = make("Hidden", RenderMode::ScreenSpaceOverlay, 5);
  // Its order of 5 would place it between Hud2 and Popup, so its absence shows that inactive
  // canvases are left out.
  hidden->gameObject()->SetActive(false);

  // World comes first in spite of its order of 50; Hud and Hud2 tie at 0 and keep the order they
  // were made in; Popup at 10 ends the list though it was made first.
  EXPECT_EQ(Canvas::RootCanvases(), (std::vector<Canvas*>{world, hud, hud2, popup}));
}

}  // namespace
}  // namespace engine
