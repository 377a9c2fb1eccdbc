#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/task.h"
#include "foundation/i_analytics.h"
#include "foundation/i_event_manager.h"
#include "quests/i_quest_manager.h"
#include "quests/i_quest_result_manager.h"
#include "quests/quest_analytics.h"
#include "quests/quest_persistence_manager.h"
#include "quests/quest_type.h"
#include "storage/i_database.h"

namespace Quests {

// The quest service. It hears every QuestActionEvent on the global bus and hands it to each
// current quest (last first), then to each observer quest (last first); each quest decides
// whether it counts. Claimed quests' results go to the game's result manager.
class QuestManager final : public IQuestManager {
  struct PassKey {};

 public:
  // Keeps the event manager, builds the analytics, awaits the persistence manager, loads the
  // observer quests and the current rank's quests, then starts listening. Any failure fails the
  // task. `questTypes` are the quest classes configuration entries may ask for.
  static engine::Task<std::shared_ptr<QuestManager>> Create(std::shared_ptr<KXUnity::Events::IEventManager> eventManager,
                                                           std::shared_ptr<KorvixGames::Database::IDatabase> database,
                                                           std::vector<QuestType> questTypes,
                                                           std::shared_ptr<IQuestResultManager> resultsManager,
                                                           std::shared_ptr<KorvixGames::IAnalytics> analytics);

  explicit QuestManager(PassKey) {}
  ~QuestManager() override;
  QuestManager(const QuestManager&) = delete;
  QuestManager& operator=(const QuestManager&) = delete;

  void Reset() override;
  void ResetQuests(const std::vector<std::shared_ptr<IQuest>>& questsToReset) override;
  bool IsNextRankAvailable() const override;
  const std::vector<std::shared_ptr<IQuest>>& Quests() const override { return *quests; }
  int QuestsRank() const override;
  void ProcessRankResults(std::function<void()> callback) override;

  // The bus listener.
  void ProcessActionEvent(const Events::QuestActionEvent* e);

 private:
  void ActivateQuestResult(const QuestResultList& results);

  std::shared_ptr<KXUnity::Events::IEventManager> eventManager;
  std::shared_ptr<Persistence::QuestPersistenceManager> persistenceManager;
  std::shared_ptr<Persistence::QuestList> quests = std::make_shared<Persistence::QuestList>();
  std::shared_ptr<QuestRank> questsRank = std::make_shared<QuestRank>();
  std::shared_ptr<IQuestResultManager> questResultManager;
  std::shared_ptr<Analytics::QuestAnalytics> questAnalytics;
  std::shared_ptr<QuestMap> observerQuests = std::make_shared<QuestMap>();
  bool listening = false;
};

}  // namespace Quests
