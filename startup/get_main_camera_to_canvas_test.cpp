/*
 * Builds a tagged camera and a world-space canvas, then compares the canvas's camera before and
 * after one harness step.
 */
#include "startup/get_main_camera_to_canvas.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/test_harness.h"

namespace Plumvale2 {
namespace {

TEST(GetMainCameraToCanvasTest, TheWorldCanvasIsSeenThroughTheMainCameraOnceItStarts) {
  engine::TestHarness harness;
  auto* mainObject = engine::GameObject::Create("Main Camera");
  mainObject->SetTag("MainCamera");
  auto* main = mainObject->AddComponent<engine::Camera>();
  auto* canvasObject = engine::GameObject::Create("WorldCanvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace);
  canvasObject->AddComponent<GetMainCameraToCanvas>();
  // Still null after the component is added, so the camera seen below must come from its start
  // during the step.
  EXPECT_EQ(canvas->WorldCamera(), nullptr);
  harness.Step();
  EXPECT_EQ(canvas->WorldCamera(), main);
}

}  // namespace
}  // namespace Plumvale2
