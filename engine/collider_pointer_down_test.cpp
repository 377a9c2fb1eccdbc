#include "engine/collider_pointer_down.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/box_collider_2d.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

std::vector<std::string> presses;

class PressRecorder final : public Component, public IColliderPointerDownHandler {
 public:
  void OnColliderPointerDown(Vector2) override { presses.push_back(gameObject()->Name()); }
};

GameObject* Touchable(const char* name, Vector3 position) {
  GameObject* go = GameObject::Create(name);
  go->GetTransform().SetPosition(position);
  go->AddComponent<BoxCollider2D>();
  go->AddComponent<PressRecorder>();
  return go;
}

class ColliderPointerDownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    presses.clear();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    harness.Step();
  }
  Vector2 ScreenOf(Vector3 world) const { return camera->WorldToScreenPoint(world).XY(); }
  void Press(Vector2 point, int pointer = 0) {
    Input::InjectPointerDown(pointer, point);
    harness.Step();
    Input::InjectPointerUp(pointer, point);
    harness.Step();
  }

  TestHarness harness;
  Camera* camera = nullptr;
};

// Only the nearest collider along the camera's ray takes the press, only on the way down, and
// only while its object is active; a miss reaches nobody.
TEST_F(ColliderPointerDownTest, ThePressReachesTheNearestColliderUnderIt) {
  Touchable("Far", {0, 0, 0});
  Touchable("Near", {0.3f, 0, -2});
  GameObject* hidden = Touchable("Hidden", {3, 0, -1});
  hidden->SetActive(false);

  Press(ScreenOf({0, 0, 0}));         // both overlap here: the nearer one
  Press(ScreenOf({-0.4f, 0.2f, 0}));  // only the far one
  Press(ScreenOf({3, 0, 0}));         // an inactive one
  Press(ScreenOf({-3, 3, 0}));        // nothing
  EXPECT_EQ(presses, (std::vector<std::string>{"Near", "Far"}));
}

// Two fingers down in one frame on two colliders: each reaches its own, in that frame.
TEST_F(ColliderPointerDownTest, TwoPressesInOneFrameReachTwoColliders) {
  Touchable("Left", {-2, 0, 0});
  Touchable("Right", {2, 0, 0});
  Input::InjectPointerDown(1, ScreenOf({-2, 0, 0}));
  Input::InjectPointerDown(2, ScreenOf({2, 0, 0}));
  harness.Step();
  EXPECT_EQ(presses, (std::vector<std::string>{"Left", "Right"}));
}

}  // namespace
}  // namespace engine
