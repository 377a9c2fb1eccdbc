#pragma once

#include "quests/i_quest_result.h"

namespace Plumvale2::GameQuests::QuestResults {

// Asks the store's in-app review for a review; the outcome is not awaited.
class ReviewQuestResult : public Quests::IQuestResult {
 public:
  void Activate(const Quests::QuestResultEntry& entry) override;

 private:
  bool missingLogged = false;  // a missing service is said once
};

}  // namespace Plumvale2::GameQuests::QuestResults
