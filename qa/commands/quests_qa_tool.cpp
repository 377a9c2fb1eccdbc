/*
 * Finishes quests for a tester by sending the same kind of action event that play would, so
 * progress runs through the event bus instead of being written into the quests. Claiming first
 * completes everything, then asks each quest for its results. Both commands stop with a logged
 * error when a service they need is not registered.
 */
#include "qa/commands/quests_qa_tool.h"

#include <memory>
#include <vector>

#include "foundation/events/quest_action_event.h"
#include "foundation/i_event_manager.h"
#include "qa/commands/qa_command_needs.h"
#include "qa/qa_tools_registry.h"
#include "quests/i_quest.h"
#include "quests/i_quest_manager.h"

namespace Plumvale2::QATool {

namespace {

// Every current quest's own action with its goal amount, in list order; false when a service
// is missing.
bool CompleteAll(const char* command) {
  const auto quests = Need<Quests::IQuestManager>(command, "the quest manager (IQuestManager)");
  // Both services are looked up before either is tested, so one run reports both if both are
  // missing.
  const auto events = Need<KXUnity::Events::IEventManager>(command, "the event bus (IEventManager)");
  if (!quests || !events) return false;
  // A copy: a completed quest may change the list.
  const std::vector<std::shared_ptr<Quests::IQuest>> current = quests->Quests();
  for (const auto& quest : current) {
    Quests::Events::QuestActionEvent action;
    action.Act = quest->ActType();
    action.Context = quest->Context();
    action.Goal = quest->Goal();
    // One event carries the whole goal: a quest that asks for 20 gets a single action with an
    // amount of 20, whatever its progress so far.
    action.Amount = quest->GoalAmount();
    events->DispatchEvent(action);
  }
  return true;
}

}  // namespace

void QuestsQATool::PassAllCurrentLevelQuests() { CompleteAll("PassAllCurrentLevelQuests"); }

void QuestsQATool::ClaimAllQuests() {
  if (!CompleteAll("ClaimAllQuests")) return;
  // The list is read again because completing may have changed it. The manager needs no null
  // check, since CompleteAll returned true only after finding it.
  const std::vector<std::shared_ptr<Quests::IQuest>> current =
      ServiceLocator::GameServices::GetService<Quests::IQuestManager>()->Quests();
  // Runs from the last quest to the first over a copy, so a claim that alters the manager's list
  // can't upset the loop.
  for (auto it = current.rbegin(); it != current.rend(); ++it) (*it)->TryActivateResults();
}

void QuestsQATool::Register(QAToolsPanel::QAToolsRegistry& registry) {
  registry.Add("PassAllCurrentLevelQuests", &PassAllCurrentLevelQuests,
               {QAToolsPanel::Button(kCategory, "Complete All Quests")});
  registry.Add("ClaimAllQuests", &ClaimAllQuests, {QAToolsPanel::Button(kCategory, "Claim All Quests")});
}

}  // namespace Plumvale2::QATool
