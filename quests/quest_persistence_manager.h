#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/owned_event.h"
#include "engine/task.h"
#include "quests/i_quest.h"
#include "quests/quest_analytics.h"
#include "quests/quest_drm.h"
#include "quests/quest_map.h"
#include "quests/quest_rank.h"
#include "quests/quest_rank_config.h"
#include "quests/quest_type.h"
#include "quests/quests_rank_drm.h"
#include "quests/quests_rank_scriptable_object.h"
#include "storage/i_database.h"
#include "storage/latest_row_writer.h"

namespace Quests::Persistence {

using QuestList = std::vector<std::shared_ptr<IQuest>>;

// The storage and bookkeeping half of the quest library: the rank configuration, both quest
// tables in memory, the quest objects of the current rank and the observer (retroactive)
// quests, write-through of every progress change and claim, rank advance, and the analytics of
// all of it. Main thread only; writes are queued without waiting, the memory is the truth.
class QuestPersistenceManager : public std::enable_shared_from_this<QuestPersistenceManager> {
  struct PassKey {};

 public:
  static constexpr const char* QuestsRankConfigPath = "QuestRankConfig";
  static constexpr const char* QuestsRankSOPath = "QuestsRankScriptableObject";
  static constexpr const char* QuestCouldNotBeCreatedErrorMsg = "QuestPersistenceManager: Quest could not be created.";
  static constexpr const char* QuestIsNotListedMsgError = "QuestPersistenceManager: Quest is not listed";

  // Loads the configuration "QuestRankConfig" (read with QuestConfigKinds::Registered()) and
  // both tables; stores the first rank row on a first run. Fails when the configuration is
  // missing or malformed or a database request fails.
  static engine::Task<std::shared_ptr<QuestPersistenceManager>> Create(
      std::shared_ptr<KorvixGames::Database::IDatabase> database, std::vector<QuestType> questTypes,
      std::shared_ptr<Analytics::QuestAnalytics> analytics);

  QuestPersistenceManager(PassKey, std::shared_ptr<KorvixGames::Database::IDatabase> database,
                          std::vector<QuestType> questTypes, std::shared_ptr<Analytics::QuestAnalytics> analytics);

  // Raised with a quest's results when it is claimed.
  engine::OwnedEvent<QuestPersistenceManager, const QuestResultList&> OnActivateQuestResult;

  // Creates the retroactive quests of every rank, once, before LoadQuests. The same map object
  // is returned every time; a quest leaves it when its rank becomes current.
  std::shared_ptr<QuestMap> LoadObserverQuests();
  // Empties the current list (the same object every time), then fills it with the current
  // rank's quests, claimed ones included, and makes a new rank record.
  std::shared_ptr<QuestList> LoadQuests();
  // Claims the current rank and starts the next. A rank past the last configured one is the
  // maximum: nothing changes and false is returned.
  bool UpdateAndPersistRank();
  bool HasQuestsInNextRank() const;
  // Progress 0 in memory and in the rows; claimed and active flags in memory stay.
  void ResetQuests(const QuestList& questsToReset);

  const std::shared_ptr<QuestRank>& QuestsRank() const { return questsRank; }
  void SetQuestsRank(std::shared_ptr<QuestRank> rank) { questsRank = std::move(rank); }
  void Dispose() { OnActivateQuestResult.Clear(); }

  const std::map<std::string, QuestDRM>& QuestDrmCache() const { return questDrmCache; }
  const std::map<int, QuestsRankDRM>& QuestRankDrmCache() const { return questRankDrmCache; }
  const QuestRankConfig& Config() const { return questsRankConfig; }

 private:
  std::shared_ptr<IQuest> CreateQuest(const QuestEntry& entry);
  void UpdateQuestProgress(const std::string& questId, double progress);
  void UpdateQuestResults(const std::string& questId, const QuestResultList& results);
  void OnActivateQuest(const std::string& questId, bool wasVisible);

  // The stored row of the quest, made (and written) when there is none.
  QuestDRM& RowOf(const std::string& questId);
  // The first rank row that is not completed, in ascending rank; null when there is none.
  const QuestsRankDRM* CurrentRankRow() const;
  std::shared_ptr<IQuest> FindCurrent(const std::string& questId) const;
  template <typename Row>
  void Write(const Row& row);
  void Write(const QuestDRM& row);

  std::shared_ptr<QuestRank> questsRank = std::make_shared<QuestRank>();
  std::shared_ptr<QuestMap> retroactiveProgressQuests = std::make_shared<QuestMap>();
  std::shared_ptr<KorvixGames::Database::IDatabase> gameDatabase;
  std::optional<KorvixGames::Database::LatestRowWriter<QuestDRM>> questRowWriter;
  std::shared_ptr<QuestList> quests = std::make_shared<QuestList>();
  int playerRank = 0;
  std::vector<QuestType> questTypes;
  QuestRankConfig questsRankConfig;
  std::shared_ptr<QuestsRankScriptableObject> questRankSO;
  std::shared_ptr<Analytics::QuestAnalytics> analytics;
  std::map<std::string, QuestDRM> questDrmCache;
  std::map<int, QuestsRankDRM> questRankDrmCache;
};

}  // namespace Quests::Persistence
