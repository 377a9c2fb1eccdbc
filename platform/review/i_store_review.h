#pragma once

#include <memory>

#include "platform/review/review_operation.h"

namespace platform {

// The store's in-app review: request the review information, then launch the flow with it.
// The store never tells whether the player rated. Main thread only.
class IStoreReview {
 public:
  virtual ~IStoreReview() = default;

  // Done with the review information (ReviewInfo()), or with an error code.
  virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
  // Done when the flow has ended, or with an error code.
  virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(int reviewInfo) = 0;
};

}  // namespace platform
