/*
 * Tests the driver against a small scene: a canvas, a "Buy" button that counts its clicks and a
 * "Price" label with colour markup under it. The refusal cases change that scene step by step and
 * check the logged reason, with the click count proving that no refused click got through.
 */
#include "engine/ui_test_driver.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log_capture.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"
#include "engine/text.h"

namespace engine {
namespace {

class UiTestDriverTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the harness already exists when the first
  // object is created.
  UiTestDriverTest() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Buy", canvas);
    go->AddComponent<Image>();
    button_ = go->AddComponent<Button>();
    button_->onClick.Add([this] { ++clicks_; });
    auto* label = GameObject::Create("Price", go)->AddComponent<Text>();
    label->SetText("<color=#FFD700>150</color> SC");
  }

  int clicks_ = 0;
  TestHarness harness_;
  UiTestDriver driver_{&harness_};
  Button* button_ = nullptr;
};

TEST_F(UiTestDriverTest, ClicksAButtonByNameAndReadsPlainText) {
  EXPECT_TRUE(driver_.ClickButton("Buy"));
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(driver_.ReadText("Price"), "150 SC");
  EXPECT_EQ(driver_.ReadText("Nothing"), std::nullopt);
}

TEST_F(UiTestDriverTest, RefusesButtonsAPlayerCouldNotClick) {
  LogCapture log;
  EXPECT_FALSE(driver_.ClickButton("Missing"));
  button_->SetInteractable(false);
  EXPECT_FALSE(driver_.ClickButton("Buy"));
  button_->SetInteractable(true);

  // A popup over it takes the click.
  GameObject* popupCanvas = GameObject::Create("PopupCanvas");
  // The button's canvas keeps its default order, so 10 puts this one in front of it.
  popupCanvas->AddComponent<Canvas>()->SetSortingOrder(10);
  GameObject* popup = GameObject::Create("Popup", popupCanvas);
  // The image is what the raycast hits. Nothing on the popup or its canvas handles clicks, so the
  // search for a click target ends at null and the click is refused.
  popup->AddComponent<Image>();
  RectTransform::Of(popup)->SetSizeDelta({1080, 1920});
  EXPECT_FALSE(driver_.ClickButton("Buy"));
  EXPECT_TRUE(log.Contains(LogType::Error, "would go to 'Popup'"));
  popup->SetActive(false);

  // Moves the centre off the screen, which is refused before any raycast is made.
  RectTransform::Of(button_->gameObject())->SetAnchoredPosition({0, 2000});
  EXPECT_FALSE(driver_.ClickButton("Buy"));
  EXPECT_TRUE(log.Contains(LogType::Error, "off the screen"));
  EXPECT_EQ(clicks_, 0);
}

TEST_F(UiTestDriverTest, WithoutAHarnessOnlyTheEventSystemRuns) {
  UiTestDriver bare;
  // A tap looks nothing up by name. The counted click shows that the button, never moved from its
  // default place, lies under this point.
  bare.TapScreen({540, 960});
  EXPECT_EQ(clicks_, 1);
}

}  // namespace
}  // namespace engine
