#pragma once

#include "engine/task.h"

namespace KXNativeReview {

// The store's in-app review, asked for by the game. Main thread only.
class INativeReviewObject {
 public:
  virtual ~INativeReviewObject() = default;

  // True when the review flow ran to its end, false when it failed. While a flow runs, every
  // request gets that flow's task. The store never says whether the player rated.
  virtual engine::Task<bool> RequestReview() = 0;
};

}  // namespace KXNativeReview
