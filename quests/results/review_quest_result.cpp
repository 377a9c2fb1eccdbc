/*
 * Looks up the review service, starts a request and hands the task on, so Activate does not wait
 * for the answer.
 */
#include "quests/results/review_quest_result.h"

#include <utility>

#include "engine/log.h"
#include "engine/spawn.h"
#include "foundation/game_services.h"
#include "services/review_webview/i_native_review_object.h"

namespace Plumvale2::GameQuests::QuestResults {

namespace {
// Taking the task by value lets the coroutine's frame own it; a reference would dangle after the
// Spawn statement.
engine::Task<void> IgnoreOutcome(engine::Task<bool> review) { (void)co_await review; }
}  // namespace

void ReviewQuestResult::Activate(const Quests::QuestResultEntry&) {
  auto review = ServiceLocator::GameServices::GetService<KXNativeReview::INativeReviewObject>();
  if (!review) {
    if (std::exchange(missingLogged, true)) return;
    engine::Log::Warning("[QUEST-RESULTS] INativeReviewObject is not registered; the review is not asked for");
    return;
  }
  engine::Spawn(IgnoreOutcome(review->RequestReview()), "the quest result's review");
}

}  // namespace Plumvale2::GameQuests::QuestResults
