/*
 * Connects the event bus, the stored quests and the game's result handler. Create loads the quest
 * lists first and registers the bus listener last, so no event meets a half-built manager. Events
 * then flow out to the quests, claimed results come back through ActivateQuestResult, and
 * ProcessRankResults moves to the next rank and loads its quests. Reset undoes the wiring and can
 * run again from the destructor.
 */
#include "quests/quest_manager.h"

#include <stdexcept>
#include <utility>

#include "engine/log.h"
#include "storage/one_request_scope.h"

namespace Quests {

engine::Task<std::shared_ptr<QuestManager>> QuestManager::Create(
    std::shared_ptr<KXUnity::Events::IEventManager> eventManager, std::shared_ptr<KorvixGames::Database::IDatabase> database,
    std::vector<QuestType> questTypes, std::shared_ptr<IQuestResultManager> resultsManager,
    std::shared_ptr<KorvixGames::IAnalytics> analytics) {
  // This is a coroutine, so the exception ends up in the returned task and not at the call.
  if (!eventManager) throw std::invalid_argument("QuestManager: event manager can not be null");
  if (!resultsManager) throw std::invalid_argument("QuestManager: results manager can not be null");
  auto manager = std::make_shared<QuestManager>(PassKey{});
  manager->eventManager = std::move(eventManager);
  manager->questAnalytics = std::make_shared<Analytics::QuestAnalytics>(std::move(analytics));

  manager->persistenceManager = co_await Persistence::QuestPersistenceManager::Create(
      std::move(database), std::move(questTypes), manager->questAnalytics);

  manager->questResultManager = std::move(resultsManager);
  // The persistence manager is owned by the manager, which clears this on Reset.
  manager->persistenceManager->OnActivateQuestResult.Add(manager.get(), &QuestManager::ActivateQuestResult);

  manager->observerQuests = manager->persistenceManager->LoadObserverQuests();
  manager->quests = manager->persistenceManager->LoadQuests();
  manager->questsRank = manager->persistenceManager->QuestsRank();

  manager->eventManager->AddEventListener(manager.get(), &QuestManager::ProcessActionEvent);
  // Set only once registered: if loading throws, the destructor's Reset finds false and does not
  // remove a listener that was not added.
  manager->listening = true;
  co_return manager;
}

QuestManager::~QuestManager() { Reset(); }

// The quest lists and the last loaded rank are kept, so Quests and QuestsRank still answer
// afterwards.
void QuestManager::Reset() {
  if (persistenceManager) {
    persistenceManager->Dispose();
    persistenceManager.reset();
  }
  if (listening) {
    eventManager->RemoveEventListener(this, &QuestManager::ProcessActionEvent);
    listening = false;
  }
}

void QuestManager::ProcessActionEvent(const Events::QuestActionEvent* e) {
  if (e == nullptr) return;
  if (!e->Act || !e->Context || !e->Goal) {
    engine::Log::Error("QuestManager: a quest action event without act, context or goal was ignored.");
    return;
  }
  // Indices are read again at every step: a quest's handlers may change the lists. Each quest
  // is held while it runs, so leaving its list cannot destroy it mid-call.
  for (std::size_t i = quests->size(); i-- > 0;) {
    // Say three quests are listed and the one at index 2 cuts the list to one: index 1 is now out
    // of range and skipped, and index 0 still runs.
    if (i >= quests->size()) continue;
    const std::shared_ptr<IQuest> quest = (*quests)[i];
    quest->ProcessActionEvent(*e);
  }
  for (std::size_t i = observerQuests->Size(); i-- > 0;) {
    if (i >= observerQuests->Size()) continue;
    const std::shared_ptr<IQuest> quest = observerQuests->At(i);
    quest->ProcessActionEvent(*e);
  }
}

void QuestManager::ActivateQuestResult(const QuestResultList& results) {
  questResultManager->ProcessQuestResults(results);
}

void QuestManager::ProcessRankResults(std::function<void()> callback) {
  {
    // The rank claimed and what its results pay and write go in one request.
    KorvixGames::Database::OneRequestScope together;
    // The results run first, so they see the rank being claimed.
    const QuestResultList rankResults = questsRank->Results;
    questResultManager->ProcessRankResults(rankResults);
    // Tested again here because the results that just ran may have called Reset.
    if (persistenceManager && persistenceManager->UpdateAndPersistRank()) {
      quests = persistenceManager->LoadQuests();
      questsRank = persistenceManager->QuestsRank();
    }
  }
  // Runs after the request scope has closed, and also when the rank did not advance.
  if (callback) callback();
}

int QuestManager::QuestsRank() const {
  return persistenceManager ? persistenceManager->QuestsRank()->PlayerRank : questsRank->PlayerRank;
}

bool QuestManager::IsNextRankAvailable() const {
  return persistenceManager && persistenceManager->HasQuestsInNextRank();
}

void QuestManager::ResetQuests(const std::vector<std::shared_ptr<IQuest>>& questsToReset) {
  if (persistenceManager) persistenceManager->ResetQuests(questsToReset);
}

}  // namespace Quests
