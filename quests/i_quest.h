#pragma once

#include <memory>
#include <string>

#include "engine/event.h"
#include "foundation/events/quest_action_event.h"
#include "quests/quest_act_type.h"
#include "quests/quest_context.h"
#include "quests/quest_goal.h"
#include "quests/quest_result_entry.h"

namespace Quests {

class QuestEntry;
namespace Persistence {
struct QuestDRM;
}

// One quest: counts one kind of player action towards a goal amount; claimed by the player once
// finished, and then runs its results. Main thread only.
class IQuest {
 public:
  using ProgressionEvent = engine::Event<const std::string&, double>;       // quest id, new progress
  using CompleteEvent = engine::Event<const std::string&, const QuestResultList&>;  // quest id, results
  using ActivateEvent = engine::Event<const std::string&, bool>;           // quest id, was visible
  using RestartEvent = engine::Event<>;

  virtual ~IQuest() = default;

  virtual const std::string& QuestId() const = 0;
  virtual const std::shared_ptr<const QuestContext>& Context() const = 0;
  virtual const std::shared_ptr<const QuestActType>& ActType() const = 0;
  virtual const std::shared_ptr<const QuestGoal>& Goal() const = 0;
  virtual double GoalAmount() const = 0;
  virtual const QuestResultList& Results() const = 0;
  virtual void SetResults(QuestResultList results) = 0;
  virtual double Progress() const = 0;
  virtual double LastProgress() const = 0;
  // True only once the quest has been claimed; a quest at its goal but unclaimed is finished.
  virtual bool IsCompleted() const = 0;
  virtual ProgressionEvent& OnQuestProgression() = 0;
  virtual CompleteEvent& OnComplete() = 0;
  virtual ActivateEvent& OnActivate() = 0;
  virtual RestartEvent& OnQuestRestart() = 0;  // nothing raises it
  virtual bool IsHiddenFromUI() const = 0;
  virtual const std::string& QuestLocalizationTag() const = 0;
  virtual const std::string& QuestAdditionalDescription() const = 0;
  virtual const std::string& QuestIcon() const = 0;

  virtual void ProcessActionEvent(const Events::QuestActionEvent& e) = 0;
  virtual void Reset() = 0;
  // `questDrm` may be null: a quest without a stored row starts from nothing.
  virtual void InitQuest(const QuestEntry& questEntry, const Persistence::QuestDRM* questDrm) = 0;
  virtual void SetVisibility(bool isVisible) = 0;
  virtual void TryActivateResults() = 0;
};

}  // namespace Quests
