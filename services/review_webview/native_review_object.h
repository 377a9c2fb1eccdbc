#pragma once

#include <memory>
#include <optional>
#include <stop_token>

#include "engine/completion_source.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/task.h"
#include "services/review_webview/i_native_review_object.h"

namespace platform {
class IStoreReview;
}

namespace KXNativeReview {

// Runs the store's review flow as a routine of its own object: request the review information,
// then launch the flow with it, each polled once per frame; an error is logged with its code's
// name and ends the flow with false. At most one flow runs at a time. Main thread only.
class NativeReviewObject final : public engine::Component, public INativeReviewObject {
 public:
  static constexpr const char* kObjectName = "NativeReviewObject";

  // The kept object "NativeReviewObject" with this component, and the interface to register: it
  // reaches the component while it lives and answers false after.
  static std::shared_ptr<INativeReviewObject> Create(std::shared_ptr<platform::IStoreReview> reviewManager);

  explicit NativeReviewObject(std::shared_ptr<platform::IStoreReview> reviewManager);

  engine::Task<bool> RequestReview() override;
  bool IsReviewing() const { return reviewFlow.has_value(); }

 protected:
  // A flow cut short by the object going ends with false.
  void OnDestroy() override;

 private:
  static engine::Task<void> ReviewFlow(engine::Handle<NativeReviewObject> self,
                                       std::shared_ptr<platform::IStoreReview> review, std::stop_token token);
  static void Finish(engine::Handle<NativeReviewObject> self, bool ranToEnd);

  std::shared_ptr<platform::IStoreReview> reviewManager;
  std::optional<engine::CompletionSource<bool>> reviewFlow;
};

}  // namespace KXNativeReview
