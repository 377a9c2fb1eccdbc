/*
 * Drives one tap through the whole chain, from raw pointer to button click and finger state, using
 * a small interface built in code. A second tap beside the button shows that the first click came
 * from the position.
 */
#include "engine/presentation_wiring.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/finger_test_driver.h"
#include "engine/fingers.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"
#include "engine/text.h"
#include "engine/ui_test_driver.h"

namespace engine {
namespace {

// A tap injected as a raw pointer reaches the interface as a click, and the fingers know it
// started over the interface.
TEST(PresentationWiringTest, TapThroughTheInputFeedClicksAButton) {
  TestHarness harness;
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* go = GameObject::Create("Play", canvas);
  auto* rect = RectTransform::Of(go);
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // A 400 x 200 button at the canvas centre, which the tap at (540, 960) must hit and the one at
  // (50, 50) must miss.
  rect->SetSizeDelta({400, 200});
  go->AddComponent<Image>();
  int clicks = 0;
  go->AddComponent<Button>()->onClick.Add([&clicks] { ++clicks; });
  auto* label = GameObject::Create("Label", go);
  auto* text = label->AddComponent<Text>();
  text->SetText("<color=red>Play</color>");
  // A second listener on the same click, so the label shows that both ran.
  go->GetComponent<Button>()->onClick.Add([text] { text->SetText("Playing"); });
  harness.Step();

  bool startedOverGui = false;
  auto token = Fingers::OnFingerDown.Add([&startedOverGui](const Finger& f) { startedOverGui = f.StartedOverGui; });
  FingerTestDriver::Tap(harness, {540, 960});
  // The handler writes to a local through a reference while the event is static, so it must not
  // stay registered.
  Fingers::OnFingerDown.Remove(token);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(startedOverGui);
  EXPECT_EQ(UiTestDriver(&harness).ReadText("Label"), "Playing");

  FingerTestDriver::Tap(harness, {50, 50});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
