#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "platform/call_log.h"
#include "platform/review/i_store_review.h"

namespace platform {

// The store-review stand-in. A request is answered on the next frame; the first launch shows the
// rating dialog (RatingDialog) and ends when the player answers it; later launches end on the
// next frame without it, as stores throttle the dialog. Whether it was shown, and the stars given,
// are kept atomically in <persistent data>/platform/review/state.json. Faults ("review_fault"):
// "request_error" and "launch_error", optionally with a code name after a colon
// ("launch_error:NetworkError"; InternalError without one). Main thread only.
class LocalStoreReview final : public IStoreReview, public std::enable_shared_from_this<LocalStoreReview> {
 public:
  LocalStoreReview();

  std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(int reviewInfo) override;

  bool DialogShown() const { return dialogShown_; }
  // The stars of the last answer; none when dismissed or never asked.
  std::optional<int> Rating() const { return rating_; }
  const CallLog& Calls() const { return calls_; }

  // The dialog of flow `reviewInfo` was answered: `stars` 1 to 5, or none when dismissed.
  void Answer(int reviewInfo, std::optional<int> stars);

 private:
  void Load();
  void Save() const;
  // The fault's code when it names `step` ("request_error", "launch_error").
  std::optional<ReviewErrorCode> Fault(const char* step) const;

  CallLog calls_;
  const std::filesystem::path file_;
  bool dialogShown_ = false;
  std::optional<int> rating_;
  int nextInfo_ = 1;
  // Review information handed out and not launched yet.
  std::map<int, bool> issued_;
  // Launches waiting for the dialog.
  std::map<int, std::shared_ptr<ReviewOperation>> showing_;
};

}  // namespace platform
