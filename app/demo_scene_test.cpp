/*
 * Loads the widgets scene in a headless harness and works it as a player would, by clicks and taps
 * at screen positions. Results are read back from the labels, the audio backend's record of played
 * clips and the images themselves, so the tests depend on the object names the scene gives.
 */
#include "app/demo_scene.h"

#include <gtest/gtest.h>

#include "engine/audio_backend.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene_manager.h"
#include "engine/slider.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"

namespace app {
namespace {

class DemoSceneTest : public ::testing::Test {
 protected:
  DemoSceneTest() {
    DemoScene::Register();
    engine::SceneManager::LoadScene(DemoScene::kName, engine::LoadMode::Single);
    // A step after the load request lets the scene come up before a test looks for its objects.
    harness_.Step();
  }

  engine::Vector2 CenterOf(const char* name) {
    // The name must belong to an object in the loaded scene.
    return engine::RectTransform::Of(engine::GameObject::Find(name))->ScreenCenter();
  }

  engine::TestHarness harness_;
  engine::UiTestDriver ui_{&harness_};
};

TEST_F(DemoSceneTest, EachWidgetReportsWhatThePlayerDid) {
  EXPECT_EQ(ui_.ReadText("Title"), "Plumvale 2");
  EXPECT_EQ(ui_.ReadText("ClickStatus"), "Not clicked yet");
  ASSERT_TRUE(ui_.ClickButton("DemoButton"));
  EXPECT_EQ(ui_.ReadText("ClickStatus"), "Clicked 1 time");
  const auto& played = engine::HeadlessAudioBackend::Installed()->Played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played.back().clip, "sfx_click_generic_1");
  ASSERT_TRUE(ui_.ClickButton("DemoButton"));
  EXPECT_EQ(ui_.ReadText("ClickStatus"), "Clicked 2 times");

  ui_.TapScreen(CenterOf("DemoToggle"));
  EXPECT_EQ(ui_.ReadText("ToggleLabel"), "Toggle: off");
  // Switching the toggle off must also disable the graphic it was given.
  EXPECT_FALSE(engine::GameObject::Find("Checkmark")->GetComponent<engine::Image>()->Enabled());
  ui_.TapScreen(CenterOf("DemoToggle"));
  EXPECT_EQ(ui_.ReadText("ToggleLabel"), "Toggle: on");

  // A quarter of the way along the bar.
  const engine::Rect bar = engine::RectTransform::Of(engine::GameObject::Find("DemoSlider"))->ScreenRect();
  // The tap's position along the bar sets the value directly, so a quarter of the width gives 25%.
  ui_.TapScreen({bar.x + bar.width / 4, bar.Center().y});
  EXPECT_EQ(ui_.ReadText("SliderLabel"), "Slider: 25%");
}

TEST_F(DemoSceneTest, RadialFillSweepsRoundAndStartsAgain) {
  auto* dial = engine::GameObject::Find("RadialFill")->GetComponent<engine::Image>();
  EXPECT_EQ(dial->GetFillMethod(), engine::FillMethod::Radial360);
  harness_.StepSeconds(1.5);
  // Half of the three-second sweep; the tolerance allows for time moving in whole frames.
  EXPECT_NEAR(dial->FillAmount(), 0.5f, 0.05f);
  harness_.StepSeconds(2.0);  // past the end of the first sweep
  // 3.5 seconds in all is 0.5 seconds into the second sweep, or about 0.17 of the circle.
  EXPECT_NEAR(dial->FillAmount(), 0.5f / 3, 0.05f);
}

}  // namespace
}  // namespace app
