/*
 * Runs the review service and its dialog through whole flows inside the test harness, clicking the
 * dialog's buttons by object name. The tests cover a rating that survives a restart, a dismissal,
 * faults with their codes, and a state file that is refused. Operations are polled frame by frame,
 * and the number of frames is itself checked, since answers must not arrive within the call.
 */
#include "platform/review/local_store_review.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/service_fault.h"

namespace platform {
namespace {

class LocalStoreReviewTest : public ::testing::Test {
 protected:
  LocalStoreReviewTest() { engine::Log::SetStderrEnabled(false); }
  ~LocalStoreReviewTest() override {
    // Fault overrides are shared by the whole process, so one left behind would reach later tests.
    ServiceFault::ResetForTests();
    engine::Log::SetStderrEnabled(true);
  }

  // Frames until the operation is done, as the game polls it; the frames it took.
  int StepUntilDone(const ReviewOperation& operation, int limit = 600) {
    // An operation that never finishes gives back the limit instead of hanging the test.
    int frames = 0;
    while (!operation.IsDone() && frames < limit) {
      harness.Step();
      ++frames;
    }
    return frames;
  }

  engine::TestHarness harness;
  engine::UiTestDriver ui{&harness};
};

TEST_F(LocalStoreReviewTest, TheFirstFlowShowsTheDialogAndLaterOnesEndWithoutIt) {
  {
    auto review = std::make_shared<LocalStoreReview>();
    const auto request = review->RequestReviewFlow();
    EXPECT_FALSE(request->IsDone()) << "the store answers on a later frame";
    EXPECT_EQ(StepUntilDone(*request), 1);
    ASSERT_EQ(request->Error(), ReviewErrorCode::NoError);

    const auto launch = review->LaunchReviewFlow(request->ReviewInfo());
    harness.Step(3);
    EXPECT_FALSE(launch->IsDone()) << "the dialog waits for the player";
    EXPECT_EQ(ui.ReadText("RatingTitle"), "Rate this app");
    // Submit stays disabled until a star is chosen, so this click has to fail.
    EXPECT_FALSE(ui.ClickButton("RatingSubmitButton")) << "no star chosen yet";
    ASSERT_TRUE(ui.ClickButton("RatingStar4"));
    ASSERT_TRUE(ui.ClickButton("RatingSubmitButton"));
    // No frame is needed here: the click handler calls Answer, which completes the operation
    // before the click returns.
    EXPECT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    harness.Step();
    EXPECT_FALSE(ui.ReadText("RatingTitle")) << "the dialog closed";
    EXPECT_EQ(review->Rating(), 4);
  }
  // The first service went out of scope above, so the flag and the rating read below can come only
  // from the state file.
  harness.Restart();
  auto nextRun = std::make_shared<LocalStoreReview>();
  EXPECT_TRUE(nextRun->DialogShown());
  EXPECT_EQ(nextRun->Rating(), 4);
  const auto request = nextRun->RequestReviewFlow();
  StepUntilDone(*request);
  const auto launch = nextRun->LaunchReviewFlow(request->ReviewInfo());
  // One frame is the path without a dialog. If the dialog had opened, nobody would answer it and
  // the count would reach the limit.
  EXPECT_EQ(StepUntilDone(*launch), 1) << "throttled: no dialog";
  EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
  EXPECT_FALSE(ui.ReadText("RatingTitle"));
}

TEST_F(LocalStoreReviewTest, NotNowEndsTheFlowWithoutARating) {
  auto review = std::make_shared<LocalStoreReview>();
  const auto request = review->RequestReviewFlow();
  StepUntilDone(*request);
  const auto launch = review->LaunchReviewFlow(request->ReviewInfo());
  harness.Step();
  // A star is chosen before the dismissal to show that a mere choice is not stored; only Submit
  // passes it on.
  ASSERT_TRUE(ui.ClickButton("RatingStar2"));
  ASSERT_TRUE(ui.ClickButton("RatingNotNowButton"));
  EXPECT_TRUE(launch->IsDone());
  EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
  EXPECT_FALSE(review->Rating());
  EXPECT_TRUE(review->DialogShown());
}

TEST_F(LocalStoreReviewTest, FaultsAndBadRequestsEndWithTheirCodes) {
  // One fault and the codes expected from both steps. A failed request leaves ReviewInfo at 0, and
  // numbers start at 1, so the launch after it is an InvalidRequest whatever the fault says.
  struct Case {
    std::string fault;
    ReviewErrorCode request;
    ReviewErrorCode launch;
  };
  const std::vector<Case> cases{
      {"request_error", ReviewErrorCode::InternalError, ReviewErrorCode::InvalidRequest},
      {"request_error:NetworkError", ReviewErrorCode::NetworkError, ReviewErrorCode::InvalidRequest},
      {"launch_error:StoreNotFound", ReviewErrorCode::NoError, ReviewErrorCode::StoreNotFound},
      {"launch_error:NoSuchCode", ReviewErrorCode::NoError, ReviewErrorCode::InternalError},
      {"launch_error", ReviewErrorCode::NoError, ReviewErrorCode::InternalError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    ServiceFault::SetForTests("review", c.fault);
    auto review = std::make_shared<LocalStoreReview>();
    const auto request = review->RequestReviewFlow();
    StepUntilDone(*request);
    EXPECT_EQ(request->Error(), c.request);
    // A failed request hands out no review information; launching with none is refused.
    const auto launch = review->LaunchReviewFlow(request->ReviewInfo());
    StepUntilDone(*launch);
    EXPECT_EQ(launch->Error(), c.launch);
    // Both faults return before the flag is set and saved, so no case leaves state behind for the
    // next one.
    EXPECT_FALSE(review->DialogShown());
  }
}

TEST_F(LocalStoreReviewTest, UnreadableStateIsMovedAside) {
  const auto file = harness.PersistentDataPath() / "platform/review/state.json";
  std::filesystem::create_directories(file.parent_path());
  // Valid JSON with a rating outside 1 to 5. The flag is true so that the test would notice a
  // half-applied file.
  std::ofstream(file) << R"({"dialog_shown": true, "rating": 9})";
  engine::LogCapture log;
  LocalStoreReview review;
  EXPECT_FALSE(review.DialogShown());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "moved aside"));
  EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
}

}  // namespace
}  // namespace platform
