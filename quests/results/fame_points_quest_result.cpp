/*
 * Adds an entry's fame points to the credits, saves them, then passes the same amount to the
 * feedback. A wrong entry class or amount is refused before a service is looked up. Feedback comes
 * last and is optional, so the payment stands without it.
 */
#include "quests/results/fame_points_quest_result.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/log.h"
#include "foundation/game_services.h"
#include "hud/i_feedback_trigger.h"
#include "quests/fame_points_quest_result_entry.h"
#include "storage/i_credits.h"

namespace Plumvale2::GameQuests::QuestResults {

void FamePointsQuestResult::Activate(const Quests::QuestResultEntry& entry) {
  const auto* fame = dynamic_cast<const FamePointsQuestResultEntry*>(&entry);
  if (fame == nullptr) {
    engine::Log::Error("[QUEST-RESULTS] A FamePoints result is not a FamePointsQuestResultEntry; skipped");
    return;
  }
  // NaN compares false with 0, so the sign test alone would let it through. An amount of 0 passes.
  if (!std::isfinite(fame->FamePointsAmount) || fame->FamePointsAmount < 0) {
    engine::Log::Error("[QUEST-RESULTS] A FamePoints result of " + std::to_string(fame->FamePointsAmount) +
                       " fame points; skipped");
    return;
  }
  auto credits = ServiceLocator::GameServices::GetService<KorvixGames::ICredits>();
  if (!credits) {
    // exchange returns the old flag while setting it, so the first miss logs and later ones leave
    // silently.
    if (std::exchange(creditsMissingLogged, true)) return;
    engine::Log::Error("[QUEST-RESULTS] ICredits is not registered; the fame points are not paid");
    return;
  }
  credits->AddCredits(fameCurrencyName, fame->FamePointsAmount, placement);
  // Inside the claim's request: the claim and the points reach the file together.
  credits->SaveCredits();
  if (auto feedback = ServiceLocator::GameServices::GetService<FeedbackValueEffect::IFeedbackTrigger>())
    feedback->NotifyFeedback(kFeedbackEffect, kFeedbackValue, fame->FamePointsAmount, [] {});
  else if (!std::exchange(feedbackMissingLogged, true))
    engine::Log::Warning("[QUEST-RESULTS] IFeedbackTrigger is not registered; the fame points show no effect");
}

}  // namespace Plumvale2::GameQuests::QuestResults
