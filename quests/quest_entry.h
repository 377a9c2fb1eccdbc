#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "quests/quest_act_type.h"
#include "quests/quest_context.h"
#include "quests/quest_goal_config.h"
#include "quests/quest_result_entry.h"

namespace Quests {

// One configured quest. The entry's class says which quest class is created for it.
class QuestEntry {
 public:
  virtual ~QuestEntry() = default;

  // The quest class to create: Quest here; derived entries name their own.
  virtual std::type_index GetQuestInstanceType() const;
  std::type_index QuestInstanceType() const { return GetQuestInstanceType(); }

  std::string QuestId;  // unique over all ranks
  std::shared_ptr<const QuestActType> ActType;
  double Amount = 0;  // the goal amount
  std::shared_ptr<const QuestContext> Context;
  std::shared_ptr<const QuestGoalConfig> GoalConfig;
  bool IsHiddenFromUI = false;
  std::string QuestLocalizationTag;
  std::string QuestAdditionalDescription;
  std::string QuestIcon;  // sprite name
  bool HasRetroactiveProgress = false;
  QuestResultList QuestResults;
};

}  // namespace Quests
