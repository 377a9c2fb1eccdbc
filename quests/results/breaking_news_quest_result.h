#pragma once

#include <memory>

#include "quests/i_quest_result.h"

namespace Plumvale2::GameQuests::QuestResults {

class BreakingNewsQuestResultEntry;

// Tells the entry's cut-scene through the breaking-news service, which queues it behind a
// news already on. The entry must be a BreakingNewsQuestResultEntry whose timeline loads;
// anything else is logged and skipped.
class BreakingNewsQuestResult : public Quests::IQuestResult {
 public:
  static constexpr const char* SCENE_NAME = "BreakingNews";

  void Activate(const Quests::QuestResultEntry& entry) override;

  // The entry last run.
  std::shared_ptr<const BreakingNewsQuestResultEntry> resultConfig;

 private:
  bool missingLogged = false;  // a missing service is said once
};

}  // namespace Plumvale2::GameQuests::QuestResults
