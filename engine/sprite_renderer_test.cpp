/*
 * Checks what SpriteRenderer puts into the draw list: place, rotation, flips, colour, order and
 * the need for a main camera. The fixture sets up the camera, Make adds an object with a renderer,
 * and DrawList::Build gathers the commands, which Find looks up by object name. Corners are
 * compared in screen pixels with y growing upwards, so a world position times 192 plus (540, 960)
 * gives the expected value.
 */
#include "engine/sprite_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

// The default screen (1080 x 1920) through a camera of orthographic size 5: 192 pixels a unit,
// the world's origin at the screen's centre (540, 960).
class SpriteRendererTest : public ::testing::Test {
 protected:
  SpriteRendererTest() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>();
  }

  // The component is added before its sprite and size are set, so renderers are enabled in the
  // order of the Make calls, which the sorting test relies on.
  SpriteRenderer* Make(const std::string& name, Vector3 position, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->SetSprite({"Tree/" + name});
    renderer->SetSize(size);
    return renderer;
  }

  // Gives the first match, or null when there is none. The pointer reaches into `list`, so it is
  // good only while that list lives unchanged.
  static const DrawCommand* Find(const DrawList& list, const std::string& source) {
    for (const DrawCommand& c : list)
      if (c.source == source) return &c;
    return nullptr;
  }

  static void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-2) << "y";
  }

  // A member, so it is constructed before the fixture's constructor body creates the camera.
  TestHarness harness;
};

TEST_F(SpriteRendererTest, PlacedInWorldUnitsAboutItsPivot) {
  SpriteRenderer* trunk = Make("Trunk", {1, 0, 0}, {2, 1});
  trunk->SetPivot({0.5f, 0});  // standing on its base
  const DrawList list = DrawList::Build();
  const DrawCommand* c = Find(list, "Trunk");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, DrawKind::Sprite);
  EXPECT_EQ(c->sprite, "Tree/Trunk");
  ExpectNear(c->corners[0], {540, 960});        // lower-left: one unit right of the centre less half its width
  // The right edge is at world x = 1 + 2 / 2 = 2, which is 384 pixels from the centre; the top is
  // one unit above the base, 960 + 192.
  ExpectNear(c->corners[2], {540 + 384, 1152});  // upper-right
  ASSERT_EQ(c->triangles.size(), 6u);
}

TEST_F(SpriteRendererTest, TurnsAndScalesWithItsObject) {
  SpriteRenderer* branch = Make("Branch", {0, 0, 0}, {1, 1});
  branch->gameObject()->GetTransform().SetLocalRotation(90);
  branch->gameObject()->GetTransform().SetLocalScale({2, 2, 1});
  const DrawList list = DrawList::Build();
  const DrawCommand* c = Find(list, "Branch");
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->rotation, 90, 1e-3);
  // Scaled by 2, the corner (-0.5, -0.5) becomes (-1, -1); a quarter turn counter-clockwise takes
  // it to (1, -1).
  ExpectNear(c->corners[0], {540 + 192, 960 - 192});  // lower-left turned to the lower right
}

TEST_F(SpriteRendererTest, FlipsMirrorThePictureNotThePlace) {
  SpriteRenderer* left = Make("Left", {0, 0, 0}, {1, 1});
  SpriteRenderer* right = Make("Right", {0, 0, 0}, {1, 1});
  right->SetFlipX(true);
  right->SetFlipY(true);
  const DrawList list = DrawList::Build();
  const DrawCommand* a = Find(list, "Left");
  const DrawCommand* b = Find(list, "Right");
  ASSERT_TRUE(a && b);
  for (std::size_t i = 0; i < 6; ++i) {
    ExpectNear(a->triangles[i].position, b->triangles[i].position);
    EXPECT_EQ(b->triangles[i].uv.x, 1 - a->triangles[i].uv.x);
    EXPECT_EQ(b->triangles[i].uv.y, 1 - a->triangles[i].uv.y);
  }
  (void)left;
}

TEST_F(SpriteRendererTest, ColourAndAlphaReachTheCommand) {
  SpriteRenderer* fruit = Make("Fruit", {0, 0, 0}, {1, 1});
  fruit->SetColor({1, 0.5f, 0, 1});
  static_cast<IAlphaTarget*>(fruit)->SetAlpha(0.25f);
  DrawList list = DrawList::Build();
  const DrawCommand* c = Find(list, "Fruit");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->color, (Color{1, 0.5f, 0, 0.25f}));
  fruit->SetAlpha(0);
  // Rebuilding replaces the commands `c` points into, so `c` must not be read from here on.
  list = DrawList::Build();
  EXPECT_EQ(Find(list, "Fruit"), nullptr) << "fully faded is not drawn";
}

TEST_F(SpriteRendererTest, SortingOrderThenEnableOrderAndBeforeEveryCanvas) {
  GameObject* canvasObject = GameObject::Create("WorldCanvas");
  auto* canvas = canvasObject->AddComponent<Canvas>(RenderMode::WorldSpace);
  canvas->SetWorldCamera(Camera::Main());
  GameObject* bar = GameObject::Create("StatusBar", canvasObject);
  RectTransform::Of(bar)->SetSizeDelta({1, 1});
  bar->AddComponent<Image>();

  // Enabled before Root and Trunk, yet expected after them: the sorting order outranks the enable
  // order.
  SpriteRenderer* top = Make("Top", {0, 0, 0}, {1, 1});
  top->SetSortingOrder(2);
  Make("Root", {0, 0, 0}, {1, 1});
  Make("Trunk", {0, 0, 0}, {1, 1});
  SpriteRenderer* hidden = Make("Hidden", {0, 0, 0}, {1, 1});
  hidden->gameObject()->SetActive(false);
  std::vector<std::string> order;
  for (const DrawCommand& c : DrawList::Build()) order.push_back(c.source);
  EXPECT_EQ(order, (std::vector<std::string>{"Root", "Trunk", "Top", "StatusBar"}));
}

TEST_F(SpriteRendererTest, NothingWithoutAMainCamera) {
  Make("Trunk", {0, 0, 0}, {1, 1});
  Object::Destroy(Camera::Main()->gameObject());
  // The step comes between the destroy and the build, so the list is built from what the step
  // leaves.
  harness.Step();
  EXPECT_EQ(Find(DrawList::Build(), "Trunk"), nullptr);
}

}  // namespace
}  // namespace engine
