/*
 * Turns the store's two polled operations into one task that callers can await. RequestReview
 * creates a completion source and starts ReviewFlow as a routine, which ends in Finish. A filled
 * reviewFlow means that a flow is running, and requests made meanwhile share its task. Finish and
 * OnDestroy both empty it before they set the result, so whichever comes first answers and the
 * other finds nothing to do.
 */
#include "services/review_webview/native_review_object.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "platform/review/i_store_review.h"

namespace KXNativeReview {

namespace {

// What start-up registers: the component belongs to its object, not to the locator.
class KeptReviewObject final : public INativeReviewObject {
 public:
  explicit KeptReviewObject(engine::Handle<NativeReviewObject> component) : component(component) {}
  engine::Task<bool> RequestReview() override {
    if (NativeReviewObject* review = component.Get()) return review->RequestReview();
    engine::Log::Error("[NativeReviewObject] the review object is gone; no review flow runs");
    return engine::Task<bool>::FromResult(false);
  }

 private:
  engine::Handle<NativeReviewObject> component;
};

}  // namespace

std::shared_ptr<INativeReviewObject> NativeReviewObject::Create(std::shared_ptr<platform::IStoreReview> reviewManager) {
  engine::GameObject* holder = engine::GameObject::Create(kObjectName);
  if (holder == nullptr) throw std::logic_error("NativeReviewObject: no runtime to create its object in");
  // The object must outlive scene changes: the returned interface holds only a handle and would
  // answer false once the object was gone.
  engine::Object::DontDestroyOnLoad(holder);
  auto* component = holder->AddComponent<NativeReviewObject>(std::move(reviewManager));
  return std::make_shared<KeptReviewObject>(engine::Handle<NativeReviewObject>(component));
}

NativeReviewObject::NativeReviewObject(std::shared_ptr<platform::IStoreReview> reviewManager)
    : reviewManager(std::move(reviewManager)) {
  // The parameter has the member's name and has been moved from by now, so the check needs this->
  // to see the stored pointer.
  if (!this->reviewManager) throw std::invalid_argument("NativeReviewObject: no store review service");
}

engine::Task<bool> NativeReviewObject::RequestReview() {
  if (reviewFlow) return reviewFlow->Task();
  reviewFlow.emplace();
  // Taken before the routine starts, because a flow that ended inside Start would already have
  // emptied reviewFlow.
  auto task = reviewFlow->Task();
  // The routine gets a handle instead of a bare pointer, and its own share of the store service,
  // so it does not depend on the component's members between frames.
  Routines().Start([self = engine::Handle<NativeReviewObject>(this), review = reviewManager](std::stop_token token) {
    return ReviewFlow(self, review, token);
  });
  return task;
}

// Static with parameters by value: the coroutine frame keeps its own copies across each wait,
// whatever happens to the lambda that called it.
engine::Task<void> NativeReviewObject::ReviewFlow(engine::Handle<NativeReviewObject> self,
                                                  std::shared_ptr<platform::IStoreReview> review,
                                                  std::stop_token token) {
  const auto request = review->RequestReviewFlow();
  while (!request->IsDone()) co_await engine::NextFrame(token);
  if (request->Error() != platform::ReviewErrorCode::NoError) {
    engine::Log::Error("[NativeReviewObject] RequestReviewFlow failed: " +
                       std::string(platform::ReviewErrorCodeName(request->Error())));
    Finish(self, false);
    co_return;
  }
  // Launching needs the information the first step yielded, so it can only follow a request that
  // ended without error.
  const auto launch = review->LaunchReviewFlow(request->ReviewInfo());
  while (!launch->IsDone()) co_await engine::NextFrame(token);
  if (launch->Error() != platform::ReviewErrorCode::NoError) {
    engine::Log::Error("[NativeReviewObject] LaunchReviewFlow failed: " +
                       std::string(platform::ReviewErrorCodeName(launch->Error())));
    Finish(self, false);
    co_return;
  }
  Finish(self, true);
}

void NativeReviewObject::Finish(engine::Handle<NativeReviewObject> self, bool ranToEnd) {
  NativeReviewObject* review = self.Get();
  // The component may have gone during the last wait, or OnDestroy may have answered already.
  if (review == nullptr || !review->reviewFlow) return;
  // Idle before anyone hears of the end, so a request made on hearing it starts a new flow.
  auto flow = std::move(*review->reviewFlow);
  review->reviewFlow.reset();
  flow.SetResult(ranToEnd);
}

void NativeReviewObject::OnDestroy() {
  if (!reviewFlow) return;
  auto flow = std::move(*reviewFlow);
  reviewFlow.reset();
  // Callers still waiting get an answer here, since Finish can no longer reach the component.
  flow.SetResult(false);
}

}  // namespace KXNativeReview
