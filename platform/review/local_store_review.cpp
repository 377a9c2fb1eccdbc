/*
 * Plays the store's review flow locally: a request hands out a number, and a launch uses that
 * number up and either answers on the next frame or opens the rating dialog. Operations answered
 * at once go through a spawned coroutine, while a launch with a dialog stays in a map until Answer
 * completes it. Each path records its call in the call log, and the shown flag and rating are
 * written to the state file as they change.
 */
#include "platform/review/local_store_review.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/spawn.h"
#include "platform/review/rating_dialog.h"
#include "platform/service_fault.h"
#include "platform/state_file.h"

namespace platform {

namespace {

// Used both for the call log and as the fault key, so the setting read is "review_fault".
constexpr const char* kService = "review";

// The store answers on a later frame, never within the call.
engine::Task<void> CompleteNextFrame(std::shared_ptr<ReviewOperation> operation, ReviewErrorCode error,
                                     int reviewInfo) {
  co_await engine::NextFrame();
  operation->Complete(error, reviewInfo);
}

std::shared_ptr<ReviewOperation> Answered(ReviewErrorCode error, int reviewInfo = 0) {
  auto operation = std::make_shared<ReviewOperation>();
  // The coroutine holds its own reference, so the operation is completed even if the caller drops
  // the returned pointer.
  engine::Spawn(CompleteNextFrame(operation, error, reviewInfo), "store review answer");
  return operation;
}

}  // namespace

// The path is built from calls_, so calls_ must stay declared before file_ in the class.
LocalStoreReview::LocalStoreReview() : calls_(kService), file_(calls_.Folder() / "state.json") { Load(); }

void LocalStoreReview::Load() {
  const auto bytes = StateFile(file_).Read();
  if (!bytes) return;
  try {
    const auto stored = nlohmann::json::parse(*bytes);
    // Both values are read and checked before either member is set, so a file with a good flag and
    // a bad rating leaves the defaults untouched.
    const bool shown = stored.at("dialog_shown").get<bool>();
    std::optional<int> rating;
    if (!stored.at("rating").is_null()) rating = stored.at("rating").get<int>();
    if (rating && (*rating < 1 || *rating > 5)) throw std::invalid_argument("the rating is not 1 to 5");
    dialogShown_ = shown;
    rating_ = rating;
  } catch (const std::exception& e) {
    StateFile(file_).MoveAside(e.what());
  }
}

void LocalStoreReview::Save() const {
  const nlohmann::json stored = {{"dialog_shown", dialogShown_},
                                 {"rating", rating_ ? nlohmann::json(*rating_) : nlohmann::json()}};
  StateFile(file_).Write(stored.dump(2));
}

std::optional<ReviewErrorCode> LocalStoreReview::Fault(const char* step) const {
  const std::string fault = ServiceFault::Get(kService);
  // With step "launch_error", the fault "launch_error:NetworkError" has a colon right after the
  // prefix and gives NetworkError. "launch_errors" has another character there and is no match.
  const std::string prefix = step;
  if (fault.rfind(prefix, 0) != 0) return std::nullopt;
  if (fault.size() == prefix.size()) return ReviewErrorCode::InternalError;
  if (fault[prefix.size()] != ':') return std::nullopt;
  const auto code = ReviewErrorCodeFromName(std::string_view(fault).substr(prefix.size() + 1));
  // An unknown name, or NoError itself, becomes InternalError, so a matching fault cannot end as a
  // success.
  return code && *code != ReviewErrorCode::NoError ? *code : ReviewErrorCode::InternalError;
}

std::shared_ptr<ReviewOperation> LocalStoreReview::RequestReviewFlow() {
  if (const auto error = Fault("request_error")) {
    calls_.Record("RequestReviewFlow", {{"error", ReviewErrorCodeName(*error)}});
    return Answered(*error);
  }
  const int info = nextInfo_++;
  issued_[info] = true;
  calls_.Record("RequestReviewFlow", {{"review_info", info}});
  return Answered(ReviewErrorCode::NoError, info);
}

std::shared_ptr<ReviewOperation> LocalStoreReview::LaunchReviewFlow(int reviewInfo) {
  // Erasing comes first, so a number is spent even when a fault ends the launch, and a second
  // launch with it is an InvalidRequest.
  if (issued_.erase(reviewInfo) == 0) {
    calls_.Record("LaunchReviewFlow", {{"review_info", reviewInfo}, {"error", "InvalidRequest"}});
    return Answered(ReviewErrorCode::InvalidRequest);
  }
  if (const auto error = Fault("launch_error")) {
    calls_.Record("LaunchReviewFlow", {{"review_info", reviewInfo}, {"error", ReviewErrorCodeName(*error)}});
    return Answered(*error);
  }
  // Without a runtime no dialog could be built and nobody would answer, so the flow has to end
  // here.
  if (dialogShown_ || engine::Runtime::Current() == nullptr) {
    calls_.Record("LaunchReviewFlow", {{"review_info", reviewInfo}, {"dialog", false}});
    return Answered(ReviewErrorCode::NoError);
  }
  calls_.Record("LaunchReviewFlow", {{"review_info", reviewInfo}, {"dialog", true}});
  // Saved before the dialog opens, so quitting while it is on screen still counts as shown in the
  // next run.
  dialogShown_ = true;
  Save();
  auto operation = std::make_shared<ReviewOperation>();
  showing_[reviewInfo] = operation;
  // Needs this object to be owned by a shared_ptr, or the dialog gets an empty weak pointer and
  // its answer is lost.
  RatingDialog::Show(weak_from_this(), reviewInfo);
  return operation;
}

void LocalStoreReview::Answer(int reviewInfo, std::optional<int> stars) {
  const auto found = showing_.find(reviewInfo);
  if (found == showing_.end()) return;
  // Keeps the operation alive once its map entry is erased. With the entry gone, a repeated answer
  // for the same flow returns early.
  auto operation = found->second;
  showing_.erase(found);
  calls_.Record("RatingAnswered", {{"review_info", reviewInfo}, {"stars", stars ? nlohmann::json(*stars) : nlohmann::json()}});
  if (stars) {
    rating_ = stars;
    Save();
  }
  // The flow ends whatever the player chose: the store says nothing about it.
  operation->Complete(ReviewErrorCode::NoError);
}

}  // namespace platform
