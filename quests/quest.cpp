/*
 * Carries one quest from its configuration through progress to the claim. InitQuest comes first,
 * since it supplies the keys, the goal amount and any stored state. Showing the quest then opens
 * it to actions, unless it is hidden from the interface and so open already, and the claim closes
 * it again.
 */
#include "quests/quest.h"

#include "quests/quest_drm.h"
#include "quests/quest_entry.h"

namespace Quests {

void Quest::InitQuest(const QuestEntry& questEntry, const Persistence::QuestDRM* questDrm) {
  actType = questEntry.ActType;
  questId = questEntry.QuestId;
  context = questEntry.Context;
  goalAmount = questEntry.Amount;
  results = questEntry.QuestResults;
  currentProgress = questDrm ? questDrm->Progress : 0;
  hasActivatedResults = questDrm ? questDrm->HasActivatedResult : false;
  isActive = questDrm ? questDrm->IsActive : false;
  isHiddenFromUI = questEntry.IsHiddenFromUI;
  questLocalizationTag = questEntry.QuestLocalizationTag;
  questAdditionalDescription = questEntry.QuestAdditionalDescription;
  questIcon = questEntry.QuestIcon;
  hasRetroactiveProgress = questEntry.HasRetroactiveProgress;
  isVisible = false;
  // A virtual call, so a derived quest can build its own goal class from the same config.
  goal = LoadGoals(questEntry.GoalConfig.get());
}

std::shared_ptr<const QuestGoal> Quest::LoadGoals(const QuestGoalConfig* config) {
  return std::make_shared<const QuestGoal>(config ? config->Goal : std::string());
}

bool Quest::KeysMatch(const Events::QuestActionEvent& e) const {
  // An event that lacks a key never matches. The event's goal runs the comparison, so its class
  // decides whether a branch counts.
  return e.Context && e.Context->Equals(context.get()) && e.Act && e.Act->Equals(actType.get()) && e.Goal &&
         e.Goal->Equals(goal.get());
}

void Quest::SetProgress(double progress) {
  // Kept before the overwrite so that listeners can see the change: at 3, an action of 2 gives
  // LastProgress 3 and Progress 5.
  lastProgress = currentProgress;
  currentProgress = progress;
  onQuestProgression.Invoke(questId, currentProgress);
}

void Quest::ProcessActionEvent(const Events::QuestActionEvent& e) {
  if ((!isHiddenFromUI && !isVisible) || hasActivatedResults) return;
  if (!KeysMatch(e)) return;
  SetProgress(currentProgress + e.Amount);
}

void Quest::Reset() { currentProgress = 0; }

void Quest::SetVisibility(bool visible) {
  isVisible = visible;
  if (!isVisible || isActive) return;
  isActive = true;
  onActivate.Invoke(questId, true);
}

void Quest::TryActivateResults() {
  if (currentProgress < goalAmount || hasActivatedResults) return;
  // Set before the event is raised, so a handler that calls back into this method returns at once
  // and the results do not run twice.
  hasActivatedResults = true;
  // A handler may drop the last owner of this quest (the claim removes it from its list), so the
  // later handlers get copies.
  const std::string id = questId;
  const QuestResultList claimed = results;
  onComplete.Invoke(id, claimed);
}

}  // namespace Quests
