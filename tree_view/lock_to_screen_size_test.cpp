/*
 * Checks the screen-size lock by projecting a label's unit height back to pixels through a real
 * camera, after zooming, re-enabling and losing the screen size. Frames advance only through the
 * harness, so each Step marks where Start and Update may run. A last test covers the debug
 * console, which switches its object off.
 */
#include "tree_view/lock_to_screen_size.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/test_harness.h"
#include "tree_view/debug_console.h"

namespace Plumvale2 {
namespace {

class LockToScreenSizeTest : public ::testing::Test {
 protected:
  LockToScreenSizeTest() {
    auto* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition({0, 0, -10});
    camera = go->AddComponent<engine::Camera>();
  }
  // The size source is static and would otherwise carry over into the next test.
  ~LockToScreenSizeTest() override { engine::Camera::SetScreenSizeSource(nullptr); }

  // Screen pixels covered by the object's unit height.
  float PixelsHigh(const engine::GameObject& go) const {
    const engine::Transform& t = go.GetTransform();
    // Goes through the object's own transform, so the scale set by the lock is part of the
    // measurement.
    const engine::Vector3 bottom = camera->WorldToScreenPoint(t.TransformPoint({0, 0, 0}));
    const engine::Vector3 top = camera->WorldToScreenPoint(t.TransformPoint({0, 1, 0}));
    return top.y - bottom.y;
  }

  // A member, so it exists before the constructor body creates the camera object.
  engine::TestHarness harness;
  engine::Camera* camera = nullptr;
};

TEST_F(LockToScreenSizeTest, KeepsAHundredPixelsWhenTheCameraZoomsOut) {
  auto* label = engine::GameObject::Create("Label");
  label->GetTransform().SetPosition({2, 3, 0});
  auto* lock = label->AddComponent<LockToScreenSize>();
  lock->SetSizeOnScreen(100);
  lock->SetRunOnUpdate(true);
  harness.Step();
  EXPECT_NEAR(PixelsHigh(*label), 100, 0.01f);

  camera->SetOrthographicSize(20);  // four times as far out
  harness.Step();
  EXPECT_NEAR(PixelsHigh(*label), 100, 0.01f);
  // An orthographic size of 20 shows 40 units over 1920 pixels, so 100 pixels are 100 * 40 / 1920,
  // about 2.083 units.
  EXPECT_NEAR(label->GetTransform().LocalScale().x, 100 * 40.0f / 1920.0f, 1e-4f);
}

TEST_F(LockToScreenSizeTest, WithoutRunOnUpdateItAppliesOnStartAndOnEachEnable) {
  auto* label = engine::GameObject::Create("Label");
  auto* lock = label->AddComponent<LockToScreenSize>();
  harness.Step();
  camera->SetOrthographicSize(10);
  harness.Step();
  // The size went from 5 to 10, so the unchanged scale now covers half of the default 100 pixels.
  EXPECT_NEAR(PixelsHigh(*label), 50, 0.01f) << "not applied again by itself";
  lock->SetEnabled(false);
  // No Step follows, so the next check passes only if enabling applies the scale at once.
  lock->SetEnabled(true);
  EXPECT_NEAR(PixelsHigh(*label), 100, 0.01f);
}

TEST_F(LockToScreenSizeTest, AZeroSizeScreenKeepsTheScale) {
  auto* label = engine::GameObject::Create("Label");
  auto* lock = label->AddComponent<LockToScreenSize>();
  // Makes Apply run in the frame with the empty screen; without it the scale would stay the same
  // for the wrong reason.
  lock->SetRunOnUpdate(true);
  harness.Step();
  const engine::Vector3 before = label->GetTransform().LocalScale();
  engine::Camera::SetScreenSizeSource([] { return engine::Vector2{0, 0}; });
  harness.Step();
  const engine::Vector3 after = label->GetTransform().LocalScale();
  EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
}

TEST(DebugConsoleTest, SwitchesItsObjectOffWhenItStarts) {
  engine::TestHarness harness;
  auto* console = engine::GameObject::Create("DebugConsole");
  console->AddComponent<DebugConsole>();
  // Adding the component alone must not switch the object off; that waits for the first Step.
  EXPECT_TRUE(console->ActiveSelf());
  harness.Step();
  EXPECT_FALSE(console->ActiveSelf());
}

}  // namespace
}  // namespace Plumvale2
