/*
 * Opens the rating dialog through the real request and launch calls, chooses four stars and saves
 * the frame as a picture. It then checks the texts, how much of the panel was drawn, and that the
 * flow is still open.
 */
#ifdef PLUM_HAS_SDL

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/review/local_store_review.h"
#include "platform/stand_in/overlay_picture.h"

namespace platform {
namespace {

class RatingDialogPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OverlayPicture::UseOffscreenDriver(); }
  RatingDialogPictureTest() { engine::Log::SetStderrEnabled(false); }
  ~RatingDialogPictureTest() override { engine::Log::SetStderrEnabled(true); }

  engine::TestHarness harness;
};

TEST_F(RatingDialogPictureTest, TheRatingDialogWithFourStarsChosen) {
  auto review = std::make_shared<LocalStoreReview>();
  const auto request = review->RequestReviewFlow();
  // The request is answered one frame later, and its number is needed for the launch.
  harness.Step();
  ASSERT_TRUE(request->IsDone());
  const auto launch = review->LaunchReviewFlow(request->ReviewInfo());
  OverlayPicture picture(harness);
  engine::UiTestDriver ui(&harness);
  ASSERT_TRUE(ui.ClickButton("RatingStar4"));
  // Save steps one more frame first, so the star colours set by the click are in the picture.
  const auto file = picture.Save("rating_dialog");
  ASSERT_FALSE(file.empty());

  EXPECT_EQ(ui.ReadText("RatingTitle"), "Rate this app");
  EXPECT_EQ(ui.ReadText("RatingPrompt"), "Enjoying it? Tap a star to rate it on the store.");
  const auto panel = engine::RectTransform::Of(engine::GameObject::Find("RatingPanel"))->ScreenRect();
  EXPECT_GT(picture.DrawnPixels(panel), static_cast<int>(panel.width * panel.height * 0.9f));
  // Choosing a star only marks it; the flow waits for Submit or Not now.
  EXPECT_FALSE(launch->IsDone());
}

}  // namespace
}  // namespace platform

#endif
