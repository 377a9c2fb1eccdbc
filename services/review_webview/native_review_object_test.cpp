/*
 * Drives the review object against a local store whose dialog is an ordinary UI the tests can
 * click. Frames advance only through the harness, so a test decides when the polling routine goes
 * on. The tests cover requests that share a flow, errors in either step, and the object being
 * destroyed in the middle of a flow.
 */
#include "services/review_webview/native_review_object.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/log_capture.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/review/local_store_review.h"
#include "platform/service_fault.h"

namespace KXNativeReview {
namespace {

class NativeReviewObjectTest : public ::testing::Test {
 protected:
  NativeReviewObjectTest() { engine::Log::SetStderrEnabled(false); }
  ~NativeReviewObjectTest() override {
    // Faults are set through static calls, so one left over would reach the next test.
    platform::ServiceFault::ResetForTests();
    engine::Log::SetStderrEnabled(true);
  }

  int Requests() const {
    int count = 0;
    // The comparison adds 1 for a matching call and 0 for any other.
    for (const auto& call : store->Calls().Calls()) count += call.at("call") == "RequestReviewFlow";
    return count;
  }

  engine::TestHarness harness;
  engine::UiTestDriver ui{&harness};
  std::shared_ptr<platform::LocalStoreReview> store = std::make_shared<platform::LocalStoreReview>();
  // Declared after the harness and the store: creating the object needs a running runtime, and the
  // component takes the store.
  std::shared_ptr<INativeReviewObject> review = NativeReviewObject::Create(store);
};

TEST_F(NativeReviewObjectTest, RequestsInTheSameFrameShareOneFlowThatEndsWhenThePlayerAnswers) {
  // Start-up makes it before the game scene replaces the first one.
  engine::SceneManager::Register("GameScene", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("GameScene", engine::LoadMode::Single);
  harness.Step();
  auto first = review->RequestReview();
  auto second = review->RequestReview();
  // Counted before any frame has passed: the first request reaches the store inside RequestReview,
  // and the second adds no call.
  EXPECT_EQ(Requests(), 1);
  harness.Step(3);
  EXPECT_FALSE(first.IsCompleted()) << "the dialog is up";
  ASSERT_TRUE(ui.ClickButton("RatingStar5"));
  ASSERT_TRUE(ui.ClickButton("RatingSubmitButton"));
  // The routine polls once per frame, so it needs frames after the click to notice that the launch
  // is done.
  harness.Step(2);
  ASSERT_TRUE(first.IsCompleted());
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_TRUE(first.Result());
  EXPECT_TRUE(second.Result());
  EXPECT_EQ(store->Rating(), 5);

  // The store throttles the dialog now; the flow still runs to its end.
  EXPECT_TRUE(harness.Await(review->RequestReview()));
  EXPECT_EQ(Requests(), 2);
}

TEST_F(NativeReviewObjectTest, AFailedStepLogsItsCodeAndYieldsFalseAndALaterRequestStartsAgain) {
  struct Case {
    std::string fault;
    std::string logged;
  };
  // One fault for each step of the flow, so both error branches are taken. Each round also shows
  // that the failure before it left no flow behind.
  for (const Case& c : {Case{"request_error:NetworkError", "RequestReviewFlow failed: NetworkError"},
                        Case{"launch_error:StoreNotFound", "LaunchReviewFlow failed: StoreNotFound"}}) {
    SCOPED_TRACE(c.fault);
    platform::ServiceFault::SetForTests("review", c.fault);
    engine::LogCapture log;
    EXPECT_FALSE(harness.Await(review->RequestReview()));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.logged));
  }
  platform::ServiceFault::ResetForTests();
  auto again = review->RequestReview();
  harness.Step(3);
  ASSERT_TRUE(ui.ClickButton("RatingNotNowButton"));
  // Declining still yields true, as the result tells only that the flow ran to its end.
  EXPECT_TRUE(harness.Await(std::move(again)));
  // Two failed requests and this one: each reached the store as a flow of its own.
  EXPECT_EQ(Requests(), 3);
}

TEST_F(NativeReviewObjectTest, AFlowCutShortByTheObjectGoingYieldsFalse) {
  auto pending = review->RequestReview();
  harness.Step(3);
  engine::Object::Destroy(engine::GameObject::Find(NativeReviewObject::kObjectName));
  // Destruction takes effect with the frame, and OnDestroy then answers the pending task.
  harness.Step();
  ASSERT_TRUE(pending.IsCompleted());
  EXPECT_FALSE(pending.Result());
  engine::LogCapture log;
  // The interface outlives the component, so a late request is answered with false and an error in
  // the log.
  EXPECT_FALSE(harness.Await(review->RequestReview()));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "the review object is gone"));
}

}  // namespace
}  // namespace KXNativeReview
