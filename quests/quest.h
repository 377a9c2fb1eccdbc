#pragma once

#include <memory>
#include <string>

#include "quests/i_quest.h"
#include "quests/quest_goal_config.h"

namespace Quests {

// The plain quest, base of every quest class: it adds each matching action's amount to its
// progress while it is shown on a card or hidden from the interface, until it is claimed.
// Progress is not capped at the goal.
class Quest : public IQuest {
 public:
  const std::string& QuestId() const override { return questId; }
  const std::shared_ptr<const QuestContext>& Context() const override { return context; }
  const std::shared_ptr<const QuestActType>& ActType() const override { return actType; }
  const std::shared_ptr<const QuestGoal>& Goal() const override { return goal; }
  double GoalAmount() const override { return goalAmount; }
  const QuestResultList& Results() const override { return results; }
  void SetResults(QuestResultList value) override { results = std::move(value); }
  double Progress() const override { return currentProgress; }
  double LastProgress() const override { return lastProgress; }
  bool IsCompleted() const override { return hasActivatedResults; }
  ProgressionEvent& OnQuestProgression() override { return onQuestProgression; }
  CompleteEvent& OnComplete() override { return onComplete; }
  ActivateEvent& OnActivate() override { return onActivate; }
  RestartEvent& OnQuestRestart() override { return onQuestRestart; }
  bool IsHiddenFromUI() const override { return isHiddenFromUI; }
  const std::string& QuestLocalizationTag() const override { return questLocalizationTag; }
  const std::string& QuestAdditionalDescription() const override { return questAdditionalDescription; }
  const std::string& QuestIcon() const override { return questIcon; }

  void InitQuest(const QuestEntry& questEntry, const Persistence::QuestDRM* questDrm) override;
  void ProcessActionEvent(const Events::QuestActionEvent& e) override;
  // Progress back to 0; nothing else changes.
  void Reset() override;
  // Becoming visible for the first time makes the quest active and raises OnActivate(id, true).
  void SetVisibility(bool isVisible) override;
  // The claim: at or above the goal and not yet claimed, marks it claimed and raises OnComplete.
  void TryActivateResults() override;

 protected:
  virtual std::shared_ptr<const QuestGoal> LoadGoals(const QuestGoalConfig* config);

  // The three keys of the event equal the quest's, each by the event key's own test.
  bool KeysMatch(const Events::QuestActionEvent& e) const;
  void SetProgress(double progress);

  std::string questId;
  std::shared_ptr<const QuestContext> context;
  std::shared_ptr<const QuestActType> actType;
  std::shared_ptr<const QuestGoal> goal;
  double goalAmount = 0;
  QuestResultList results;
  ProgressionEvent onQuestProgression;
  CompleteEvent onComplete;
  ActivateEvent onActivate;
  RestartEvent onQuestRestart;
  bool isHiddenFromUI = false;
  std::string questLocalizationTag;
  std::string questAdditionalDescription;
  std::string questIcon;

  bool hasRetroactiveProgress = false;  // the plain quest ignores it
  double currentProgress = 0;
  bool hasActivatedResults = false;  // claimed
  double lastProgress = 0;
  bool isVisible = false;  // shown in this run; never stored
  bool isActive = false;   // shown or advanced at some time; stored
};

}  // namespace Quests
