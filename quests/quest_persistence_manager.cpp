/*
 * Keeps quest and rank progress in two in-memory caches and writes changes through to the
 * database. Create loads the configuration and both tables; LoadObserverQuests then builds the
 * retroactive quests of all ranks, and LoadQuests fills the current list, taking over observers
 * whose rank has come. Quests report back through events that CreateQuest subscribes to, which end
 * in UpdateQuestProgress, UpdateQuestResults and OnActivateQuest. UpdateAndPersistRank moves the
 * rank on but leaves the quest list alone, so LoadQuests has to run after it to get the new rank's
 * quests and results.
 */
#include "quests/quest_persistence_manager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/log.h"
#include "storage/one_request_scope.h"

namespace Quests::Persistence {

QuestPersistenceManager::QuestPersistenceManager(PassKey, std::shared_ptr<KorvixGames::Database::IDatabase> database,
                                                 std::vector<QuestType> questTypes,
                                                 std::shared_ptr<Analytics::QuestAnalytics> analytics)
    : gameDatabase(std::move(database)), questTypes(std::move(questTypes)), analytics(std::move(analytics)) {
  if (!gameDatabase) throw std::invalid_argument("QuestPersistenceManager: database can not be null");
  // The writer is an optional so that it is built only after the null check on the database.
  questRowWriter.emplace(gameDatabase);
  // The this-> is needed: the plain name is the constructor parameter, which has been moved from
  // and is null by now.
  if (!this->analytics) throw std::invalid_argument("QuestPersistenceManager: analytics can not be null");
}

engine::Task<std::shared_ptr<QuestPersistenceManager>> QuestPersistenceManager::Create(
    std::shared_ptr<KorvixGames::Database::IDatabase> database, std::vector<QuestType> questTypes,
    std::shared_ptr<Analytics::QuestAnalytics> analytics) {
  // PassKey marks the constructor as meant for Create, although make_shared needs it to be public.
  // Shared ownership is what lets weak_from_this work in CreateQuest.
  auto self = std::make_shared<QuestPersistenceManager>(PassKey{}, std::move(database), std::move(questTypes),
                                                        std::move(analytics));
  self->questsRankConfig = QuestRankConfig::Load(QuestsRankConfigPath, QuestConfigKinds::Registered());
  // Problems found here are only logged and loading goes on, unlike a missing or malformed
  // configuration, for which Load throws.
  for (const auto& problem : self->questsRankConfig.Validate())
    engine::Log::Error("QuestPersistenceManager: " + problem);
  self->questRankSO = QuestsRankScriptableObject::Shared();

  const std::vector<QuestDRM> questRows = co_await self->gameDatabase->GetTable<QuestDRM>();
  for (const auto& row : questRows) self->questDrmCache[row.QuestId] = row;
  const std::vector<QuestsRankDRM> rankRows = co_await self->gameDatabase->GetTable<QuestsRankDRM>();
  if (!rankRows.empty()) {
    for (const auto& row : rankRows) self->questRankDrmCache[row.Rank] = row;
  } else {
    const QuestsRankDRM first{};
    self->questRankDrmCache[first.Rank] = first;
    // Unlike the later writes this one is awaited, so its failure reaches the caller of Create.
    co_await self->gameDatabase->InsertData(first);
  }
  co_return self;
}

template <typename Row>
void QuestPersistenceManager::Write(const Row& row) {
  // Not awaited: the database logs a failed write, and the cached row keeps the new values.
  static_cast<void>(gameDatabase->InsertData(row));
}

// Overload resolution prefers this non-template function for a QuestDRM, so quest rows go through
// questRowWriter while rank rows take the template above.
void QuestPersistenceManager::Write(const QuestDRM& row) {
  // Collections move some quests' progress every frame; their rows take one request at a time.
  questRowWriter->Write(row.QuestId, row);
}

// The reference points into a std::map, so it stays valid while other rows are added. Callers
// change the row in place and then call Write themselves.
QuestDRM& QuestPersistenceManager::RowOf(const std::string& questId) {
  auto it = questDrmCache.find(questId);
  if (it == questDrmCache.end()) {
    it = questDrmCache.emplace(questId, QuestDRM{questId, 0, false, false}).first;
    Write(it->second);
  }
  return it->second;
}

// Returns null when no registered type matches the entry or the type makes no instance; both
// callers skip null. RowOf runs first, so even a quest seen for the first time gets a stored row.
std::shared_ptr<IQuest> QuestPersistenceManager::CreateQuest(const QuestEntry& entry) {
  const QuestDRM row = RowOf(entry.QuestId);
  // Returning the observer early also skips the subscriptions below; a second set would run each
  // handler twice for one event.
  if (auto observer = retroactiveProgressQuests->Find(entry.QuestId)) {
    // The observer becomes a current quest with its progress and subscriptions.
    retroactiveProgressQuests->Remove(entry.QuestId);
    return observer;
  }
  const std::type_index wanted = entry.GetQuestInstanceType();
  const auto type = std::find_if(questTypes.begin(), questTypes.end(),
                                 [&](const QuestType& candidate) { return candidate.Type() == wanted; });
  std::shared_ptr<IQuest> quest = type == questTypes.end() ? nullptr : type->CreateInstance();
  if (!quest) {
    engine::Log::Error(QuestCouldNotBeCreatedErrorMsg);
    return nullptr;
  }
  // The pointer is to the local copy of the row and ends with this method. The handlers are added
  // only afterwards, so events the quest raises during InitQuest don't reach this manager.
  quest->InitQuest(entry, &row);
  // A quest can outlive this manager (a card may hold it), so the callbacks hold it weakly.
  const std::weak_ptr<QuestPersistenceManager> weak = weak_from_this();
  quest->OnQuestProgression().Add([weak](const std::string& questId, double progress) {
    if (const auto self = weak.lock()) self->UpdateQuestProgress(questId, progress);
  });
  quest->OnComplete().Add([weak](const std::string& questId, const QuestResultList& results) {
    if (const auto self = weak.lock()) self->UpdateQuestResults(questId, results);
  });
  quest->OnActivate().Add([weak](const std::string& questId, bool wasVisible) {
    if (const auto self = weak.lock()) self->OnActivateQuest(questId, wasVisible);
  });
  return quest;
}

// Calling this after LoadQuests would build second objects for the current rank's retroactive
// quests, which have left the map by then, and both objects would report into one row.
std::shared_ptr<QuestMap> QuestPersistenceManager::LoadObserverQuests() {
  for (const auto& rank : questsRankConfig.Ranks) {
    for (const auto& entry : rank.Quests.QuestEntries) {
      if (!entry || !entry->HasRetroactiveProgress) continue;
      if (auto quest = CreateQuest(*entry)) retroactiveProgressQuests->Add(entry->QuestId, std::move(quest));
    }
  }
  return retroactiveProgressQuests;
}

// The map is ordered by rank, so with rows 0 and 1 completed and row 2 open this returns row 2.
const QuestsRankDRM* QuestPersistenceManager::CurrentRankRow() const {
  for (const auto& [rank, row] : questRankDrmCache)
    if (!row.IsCompleted) return &row;
  return nullptr;
}

std::shared_ptr<QuestList> QuestPersistenceManager::LoadQuests() {
  // A list left from an earlier load (a rank-up) must not mix into the new rank.
  quests->clear();
  const QuestsRankDRM* current = CurrentRankRow();
  playerRank = current ? current->Rank : 0;
  // For rank 3 this looks up row 2. For rank 0 the key is -1, and without such a row no previous
  // results are pending.
  const auto previous = questRankDrmCache.find(playerRank - 1);

  auto rank = std::make_shared<QuestRank>();
  rank->PlayerRank = playerRank;
  rank->IsCompleted = current && current->IsCompleted;
  rank->HasClaimedResults = current && current->HasClaimedResult;
  rank->HasPendingPreviousResults = previous != questRankDrmCache.end() && !previous->second.HasClaimedResult;
  questsRank = rank;

  questRankSO->RankLevel = playerRank;
  analytics->SetRankUserProperty(playerRank);
  analytics->LogRankStart(playerRank);

  // Once the last configured rank is claimed, playerRank equals Ranks.size(); the list then stays
  // empty and the rank has no results.
  if (playerRank >= 0 && static_cast<std::size_t>(playerRank) < questsRankConfig.Ranks.size()) {
    const RankEntry& config = questsRankConfig.Ranks[static_cast<std::size_t>(playerRank)];
    rank->Results = config.QuestResults;
    for (const auto& entry : config.Quests.QuestEntries) {
      if (!entry) continue;
      auto quest = CreateQuest(*entry);
      if (!quest) continue;
      // Listed before OnActivate is raised, so that a handler which reports progress at once finds
      // the quest through FindCurrent.
      quests->push_back(quest);
      const std::string questId = quest->QuestId();
      quest->OnActivate().Invoke(questId, false);
    }
  }
  return quests;
}

std::shared_ptr<IQuest> QuestPersistenceManager::FindCurrent(const std::string& questId) const {
  const auto it = std::find_if(quests->begin(), quests->end(),
                               [&](const std::shared_ptr<IQuest>& quest) { return quest->QuestId() == questId; });
  return it == quests->end() ? nullptr : *it;
}

// The old progress is read before the row changes, so completion is logged only on the step that
// crosses the goal: with a goal of 5, going from 4 to 5 logs it and from 5 to 6 does not. An
// unchanged value is written only when the row was not active yet.
void QuestPersistenceManager::UpdateQuestProgress(const std::string& questId, double progress) {
  QuestDRM& row = RowOf(questId);
  const double oldProgress = row.Progress;
  if (progress != oldProgress || !row.IsActive) {
    row.Progress = progress;
    row.IsActive = true;
    Write(row);
  }

  auto quest = FindCurrent(questId);
  if (!quest) quest = retroactiveProgressQuests->Find(questId);
  if (!quest) return;
  if (oldProgress < quest->GoalAmount() && progress >= quest->GoalAmount()) analytics->LogQuestCompleted(questId);
}

void QuestPersistenceManager::UpdateQuestResults(const std::string& questId, const QuestResultList& results) {
  {
    // The claim and what its results pay and write reach the database in one request: a kill
    // keeps the claim with its reward or neither.
    KorvixGames::Database::OneRequestScope together;
    QuestDRM& row = RowOf(questId);
    row.IsActive = false;
    row.HasActivatedResult = true;
    Write(row);

    OnActivateQuestResult.Invoke(results);
  }

  // This pointer keeps the quest alive past the erase, as IsHiddenFromUI is still asked below. For
  // a claimed observer it is null, so that quest leaves its map without any analytics.
  const std::shared_ptr<IQuest> quest = FindCurrent(questId);
  if (quest) {
    quests->erase(std::find(quests->begin(), quests->end(), quest));
  } else if (!retroactiveProgressQuests->Remove(questId)) {
    engine::Log::Error(QuestIsNotListedMsgError);
  }
  if (!quest || quest->IsHiddenFromUI()) return;

  analytics->SetQuestCompletedUserProperty(questId);
  analytics->LogQuestClaimed(questId);
  // Claimed quests loaded after a restart stay in the list, and hidden ones are never claimed by
  // the player, so the rank is done when no shown quest is left open.
  const bool openQuestLeft = std::any_of(quests->begin(), quests->end(), [](const std::shared_ptr<IQuest>& other) {
    return !other->IsHiddenFromUI() && !other->IsCompleted();
  });
  if (!openQuestLeft) analytics->LogRankCompleted(playerRank);
}

void QuestPersistenceManager::OnActivateQuest(const std::string& questId, bool wasVisible) {
  analytics->LogQuestStarted(questId, wasVisible);
}

// With 6 ranks (0 to 5), a claim at rank 5 still moves the player to rank 6, which has no entry;
// the next call returns false. The rank record is changed in place, so holders of that object see
// the new rank at once.
bool QuestPersistenceManager::UpdateAndPersistRank() {
  // Past the last configured rank the player is at the maximum; advancing again would add an
  // empty rank at every claim of the max-rank popup.
  if (playerRank < 0 || static_cast<std::size_t>(playerRank) >= questsRankConfig.Ranks.size()) return false;

  const QuestsRankDRM* current = CurrentRankRow();
  // This is a copy, so the cache changes only when both rows are ready. With no open row, one is
  // made for playerRank.
  QuestsRankDRM oldRow = current ? *current : QuestsRankDRM{playerRank, false, false, false};
  oldRow.IsCompleted = true;
  oldRow.HasClaimedResult = true;
  analytics->LogRankClaimed(playerRank);

  playerRank += 1;
  questRankSO->RankLevel = playerRank;
  analytics->SetRankUserProperty(playerRank);
  analytics->LogRankStart(playerRank);

  const QuestsRankDRM newRow{playerRank, false, false, !oldRow.HasClaimedResult};
  questsRank->PlayerRank = newRow.Rank;
  questsRank->IsCompleted = newRow.IsCompleted;
  questsRank->HasClaimedResults = newRow.HasClaimedResult;
  questsRank->HasPendingPreviousResults = newRow.HasPendingPreviousResults;
  questsRank->Results.clear();

  questRankDrmCache[oldRow.Rank] = oldRow;
  questRankDrmCache[newRow.Rank] = newRow;
  Write(oldRow);
  Write(newRow);
  return true;
}

// With 6 ranks and playerRank 5, next is 6 and the bounds test fails before the index is used.
bool QuestPersistenceManager::HasQuestsInNextRank() const {
  const int next = playerRank + 1;
  return next >= 0 && static_cast<std::size_t>(next) < questsRankConfig.Ranks.size() &&
         !questsRankConfig.Ranks[static_cast<std::size_t>(next)].Quests.QuestEntries.empty();
}

void QuestPersistenceManager::ResetQuests(const QuestList& questsToReset) {
  for (const auto& quest : questsToReset) {
    if (!quest) continue;
    // Reset comes before the row is cleared, so progress it might report through the events can't
    // overwrite the zeros.
    quest->Reset();
    QuestDRM& row = RowOf(quest->QuestId());
    row.Progress = 0;
    row.IsActive = false;
    row.HasActivatedResult = false;
    Write(row);
  }
}

}  // namespace Quests::Persistence
