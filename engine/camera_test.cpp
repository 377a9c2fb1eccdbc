/*
 * Checks the camera's projection both ways, its choice of a main camera, the overlay stack, the
 * layer mask and the screen size source. The tests make cameras on fresh objects and mostly ask
 * them directly; a frame is stepped just where a destroyed camera has to disappear. The screen
 * size source is static, shared by the whole process, so the fixture resets it after each test.
 */
#include "engine/camera.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

// Compares per component, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  // Without this a size set by one test would leak into the next, and the tests that count on 1080
  // x 1920 would depend on the order they run in.
  void TearDown() override { Camera::SetScreenSizeSource(nullptr); }
  TestHarness harness;
};

TEST_F(CameraTest, WorldAndScreenRoundTrip) {
  struct Case {
    Vector2 screen;
    float size;
    Vector3 position;
    float rotation;
  };
  // The cases vary screen shape, view size, place and rotation. For the third, half the height is
  // 2 and half the width 2 * 1920 / 1080 = 3.56, so the top-right corner is near (103.56, 9).
  const Case cases[] = {
      {{1080, 1920}, 5, {0, 0, -10}, 0},
      {{1080, 1920}, 12.5f, {3, -40, -10}, 0},
      {{1920, 1080}, 2, {100, 7, -5}, 0},
      {{450, 800}, 8, {-2, 6, -10}, 30},
  };
  Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " size " << c.size);
    // The size is copied into the lambda, so the source holds its own value and doesn't refer to
    // the loop's case.
    Camera::SetScreenSizeSource([s = c.screen] { return s; });
    camera->SetOrthographicSize(c.size);
    camera->gameObject()->GetTransform().SetPosition(c.position);
    camera->gameObject()->GetTransform().SetLocalRotation(c.rotation);
    EXPECT_FLOAT_EQ(camera->Aspect(), c.screen.x / c.screen.y);

    // The screen's centre is the camera's axis, 10 units ahead.
    ExpectNear(camera->ScreenToWorldPoint({c.screen.x / 2, c.screen.y / 2, 10}),
               {c.position.x, c.position.y, c.position.z + 10}, 1e-3f);
    // Two points at different depths, off the axis to either side. The second lies 3.5 units left,
    // outside a narrow view such as the first case's half-width of 2.81: projection doesn't clip.
    for (Vector3 world : {Vector3{c.position.x + 1, c.position.y - 2, 0}, Vector3{c.position.x - 3.5f, c.position.y + c.size, 4}}) {
      const Vector3 screen = camera->WorldToScreenPoint(world);
      // Depth is measured from the camera, not from the near plane: a point at z = 0 seen from z =
      // -10 is at 10.
      EXPECT_NEAR(screen.z, world.z - c.position.z, 1e-4f);
      ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
    }
    // The expected corner is worked out along the world axes, which holds just for an unturned
    // camera.
    if (c.rotation == 0) {
      // The top-right corner is half a view up and half a view (times the aspect) across.
      ExpectNear(camera->ScreenToWorldPoint({c.screen.x, c.screen.y, 0}),
                 {c.position.x + c.size * c.screen.x / c.screen.y, c.position.y + c.size, c.position.z}, 1e-3f);
    }
  }
}

TEST_F(CameraTest, RotatedCameraTurnsTheView) {
  Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  camera->gameObject()->GetTransform().SetLocalRotation(90);
  // Turned a quarter counter-clockwise, the screen's right points to world +y.
  const Vector3 world = camera->ScreenToWorldPoint({1080, 960, 0});
  // The point is half a width right of the centre, 5 * 0.5625 = 2.8125 units; the quarter turn
  // carries that offset from +x to +y.
  ExpectNear(world, {0, 5 * 1080.0f / 1920.0f, 0}, 1e-3f);
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAndLooksAhead) {
  Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  camera->gameObject()->GetTransform().SetPosition({2, 3, -10});
  const Ray ray = camera->ScreenPointToRay(Vector2{540, 960});
  // The pixel is the centre of the default screen, so x and y are the camera's own and z is -10 +
  // 0.3 = -9.7.
  ExpectNear(ray.origin, {2, 3, -10 + camera->NearClipPlane()}, 1e-4f);
  ExpectNear(ray.direction, {0, 0, 1}, 0);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* first = GameObject::Create("First")->AddComponent<Camera>();
  Camera* tagged = GameObject::Create("Tagged")->AddComponent<Camera>();
  // Neither camera is tagged yet, so the one enabled first is chosen.
  EXPECT_EQ(Camera::Main(), first);
  tagged->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), first);
  // Switching off the object counts like disabling the component: with the tagged camera disabled
  // too, there is nothing left to choose.
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  tagged->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), tagged);
}

TEST_F(CameraTest, MainIsNeverAnOverlayCamera) {
  Camera* overlay = GameObject::Create("Overlay")->AddComponent<Camera>();
  overlay->SetRenderType(CameraRenderType::Overlay);
  overlay->gameObject()->SetTag("MainCamera");
  // The tag doesn't help an overlay camera, even when it is the sole camera there is.
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* base = GameObject::Create("Base")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), base);
}

TEST_F(CameraTest, StackKeepsOverlayCamerasInOrderOnceEachUntilTheyGo) {
  LogCapture log;
  Camera* main = GameObject::Create("Main")->AddComponent<Camera>();
  auto overlay = [](const char* name) {
    Camera* c = GameObject::Create(name)->AddComponent<Camera>();
    c->SetRenderType(CameraRenderType::Overlay);
    return c;
  };
  Camera* ui = overlay("Ui");
  Camera* news = overlay("News");
  main->AddToStack(news);
  main->AddToStack(ui);
  // A repeat leaves the order alone and logs nothing, which the zero error count below confirms.
  main->AddToStack(news);
  EXPECT_EQ(main->Stack(), (std::vector<Camera*>{news, ui}));
  EXPECT_EQ(log.Count(LogType::Error), 0u);

  // Refusals: each an error, the stack unchanged.
  Camera* other = GameObject::Create("OtherBase")->AddComponent<Camera>();
  // In turn: a base camera, the camera itself, a null, and an overlay camera used as the owner of
  // a stack.
  main->AddToStack(other);
  main->AddToStack(main);
  main->AddToStack(nullptr);
  ui->AddToStack(news);
  EXPECT_EQ(log.Count(LogType::Error), 4u);
  EXPECT_EQ(main->Stack(), (std::vector<Camera*>{news, ui}));
  EXPECT_TRUE(ui->Stack().empty());

  EXPECT_TRUE(main->RemoveFromStack(news));
  EXPECT_FALSE(main->RemoveFromStack(news));
  EXPECT_FALSE(main->RemoveFromStack(nullptr));
  // Added again, News goes behind Ui, so when Ui is destroyed the stack must close up over its
  // first place.
  main->AddToStack(news);
  Object::Destroy(ui->gameObject());
  // The destruction is carried out in the frame, so the stack is read after it.
  harness.Step();
  EXPECT_EQ(main->Stack(), (std::vector<Camera*>{news})) << "a destroyed camera drops out";
}

TEST_F(CameraTest, CullingMaskChoosesObjectLayers) {
  LogCapture log;
  Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  GameObject* tree = GameObject::Create("Tree");
  GameObject* news = GameObject::Create("News");
  news->SetLayer(8);
  GameObject* child = GameObject::Create("Child", news);
  EXPECT_EQ(child->Layer(), 0) << "a child keeps a layer of its own";
  EXPECT_TRUE(camera->Draws(*tree));
  EXPECT_TRUE(camera->Draws(*news));
  // Clears bit 8 alone, leaving 0xFFFFFEFF: Tree on layer 0 stays visible and News on layer 8 does
  // not.
  camera->SetCullingMask(Camera::kEverything & ~(1u << 8));
  EXPECT_TRUE(camera->Draws(*tree));
  EXPECT_FALSE(camera->Draws(*news));
  camera->SetCullingMask(1u << 8);
  EXPECT_FALSE(camera->Draws(*tree));
  EXPECT_TRUE(camera->Draws(*news));
  EXPECT_TRUE(camera->DrawsLayer(8));
  // The mask has bits 0 to 31. Shifting a 32-bit value by 32 is undefined in C++, so an
  // out-of-range layer needs an answer of its own: false.
  EXPECT_FALSE(camera->DrawsLayer(32));

  // The numbers just outside either end of the range are refused, with one error each, and the
  // layer stays 8.
  news->SetLayer(32);
  news->SetLayer(-1);
  EXPECT_EQ(news->Layer(), 8);
  EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(CameraTest, ScreenIsEmptyOnlyWhenTheSourceSaysASideOfZero) {
  EXPECT_FALSE(Camera::ScreenIsEmpty());
  Camera::SetScreenSizeSource([] { return Vector2{1080, 0}; });
  EXPECT_TRUE(Camera::ScreenIsEmpty());
  // Just the side of 0 is raised to 1 pixel; the other keeps its 1080. ScreenIsEmpty still tells
  // such a screen from a real one.
  EXPECT_EQ(Camera::ScreenSize(), (Vector2{1080, 1}));
  Camera::SetScreenSizeSource([] { return Vector2{450, 800}; });
  EXPECT_FALSE(Camera::ScreenIsEmpty());
}

}  // namespace
}  // namespace engine
