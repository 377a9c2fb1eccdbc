/*
 * Checks, in a running engine scene, that an overlay camera carrying the component sits on the
 * main camera's stack exactly while its object is active. The helpers build the cameras; the tests
 * then switch objects on and off and read the stack or the captured log. The harness has to be the
 * first object in each test, as the cameras are created inside it.
 */
#include "startup/stack_camera_to_main_camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"

namespace Plumvale2 {
namespace {

engine::Camera* MakeCamera(const char* name, engine::CameraRenderType type) {
  auto* go = engine::GameObject::Create(name);
  auto* camera = go->AddComponent<engine::Camera>();
  camera->SetRenderType(type);
  return camera;
}

engine::Camera* StackedCamera(const char* name) {
  engine::Camera* camera = MakeCamera(name, engine::CameraRenderType::Overlay);
  // The component goes on last: the tests read the stack without a Step in between, so stacking
  // happens while it is added and needs the overlay camera in place.
  camera->gameObject()->AddComponent<StackCameraToMainCamera>();
  return camera;
}

TEST(StackCameraToMainCameraTest, StacksWhileEnabled) {
  engine::TestHarness harness;
  engine::Camera* main = MakeCamera("Main Camera", engine::CameraRenderType::Base);
  main->gameObject()->SetTag("MainCamera");
  engine::Camera* news = StackedCamera("NewsCamera");
  engine::Camera* ui = StackedCamera("UiCamera");
  EXPECT_EQ(main->Stack(), (std::vector<engine::Camera*>{news, ui}));

  news->gameObject()->SetActive(false);
  EXPECT_EQ(main->Stack(), (std::vector<engine::Camera*>{ui}));
  // Enabling again appends, so the order follows the latest enabling and not creation: {news, ui}
  // becomes {ui}, then {ui, news}.
  news->gameObject()->SetActive(true);
  EXPECT_EQ(main->Stack(), (std::vector<engine::Camera*>{ui, news}));
}

TEST(StackCameraToMainCameraTest, DisablingAfterTheMainCameraIsGoneDoesNothing) {
  engine::TestHarness harness;
  engine::LogCapture log;
  engine::Camera* main = MakeCamera("Main Camera", engine::CameraRenderType::Base);
  engine::Camera* news = StackedCamera("NewsCamera");
  ASSERT_EQ(main->Stack().size(), 1u);

  engine::Object::Destroy(main->gameObject());
  // The step lets the destruction take effect before the overlay camera is switched off.
  harness.Step();
  news->gameObject()->SetActive(false);
  news->gameObject()->SetActive(true);  // no main camera now: only a warning
  news->gameObject()->SetActive(false);
  harness.Step();
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "NewsCamera finds no main camera"));
}

}  // namespace
}  // namespace Plumvale2
