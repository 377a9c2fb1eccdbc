#pragma once

#include "quests/i_quest_result.h"

namespace Plumvale2::GameQuests::QuestResults {

// Pays fame points and lets the quest feedback show them. The entry must be a
// FamePointsQuestResultEntry with an amount of 0 or more; anything else is logged and skipped.
class FamePointsQuestResult : public Quests::IQuestResult {
 public:
  static constexpr const char* fameCurrencyName = "FameCurrency";
  static constexpr const char* placement = "FamePointsQuestResult";
  static constexpr const char* kFeedbackEffect = "QuestsCurrencyFeedback";
  static constexpr const char* kFeedbackValue = "FamePoints";

  void Activate(const Quests::QuestResultEntry& entry) override;

 private:
  // A missing service is said once.
  bool creditsMissingLogged = false;
  bool feedbackMissingLogged = false;
};

}  // namespace Plumvale2::GameQuests::QuestResults
