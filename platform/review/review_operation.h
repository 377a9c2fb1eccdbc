#pragma once

#include "platform/review/review_error_code.h"

namespace platform {

// A step of the store's review flow. It finishes on a later frame; callers poll IsDone once per
// frame. Main thread only.
class ReviewOperation {
 public:
  bool IsDone() const { return done_; }
  // NoError while running and on success.
  ReviewErrorCode Error() const { return error_; }
  // The flow a successful request hands to the launch; 0 otherwise.
  int ReviewInfo() const { return reviewInfo_; }

  // By the service: only the first call counts.
  void Complete(ReviewErrorCode error, int reviewInfo = 0) {
    if (done_) return;
    done_ = true;
    error_ = error;
    reviewInfo_ = error == ReviewErrorCode::NoError ? reviewInfo : 0;
  }

 private:
  bool done_ = false;
  ReviewErrorCode error_ = ReviewErrorCode::NoError;
  int reviewInfo_ = 0;
};

}  // namespace platform
