/*
 * Applies paid levels to the touch collector and works out how much a touch takes. An upgrade
 * changes the level in memory first, then announces a milestone, records statistics, sends the
 * quest action and queues the row with the balances. Capacity is computed on demand from the level
 * and milestone level, so there is no cached value to refresh after an upgrade.
 */
#include "economy/money_collector.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "audio/i_audio_service.h"
#include "economy/economy_statistics.h"
#include "engine/log.h"
#include "engine/spawn.h"
#include "foundation/events/quest_action_event.h"
#include "foundation/game_services.h"
#include "foundation/i_event_manager.h"
#include "quests/quest_act_type.h"
#include "quests/quest_constants.h"
#include "quests/quest_context.h"
#include "quests/quest_goal.h"
#include "storage/i_credits.h"
#include "storage/one_request_scope.h"
#include "storage/i_database.h"

namespace GameEconomy {

// A service that is not found leaves a null pointer, so each use below checks its pointer first.
MoneyCollector::MoneyCollector(const MoneyCollectorDRM& row, Plumvale2::Tree::MoneyCollectorConfig moneyCollectorConfig,
                               std::vector<int> milestones, std::shared_ptr<Analytics::EconomyAnalytics> analytics,
                               std::shared_ptr<Analytics::EconomyStatistics> statistics)
    : UpgradableItem(row.UpgradeLevel, row.MilestoneLevel, std::move(milestones)),
      id(row.Id),
      moneyCollectorConfig(std::move(moneyCollectorConfig)),
      credits(ServiceLocator::GameServices::GetService<KorvixGames::ICredits>()),
      eventManager(ServiceLocator::GameServices::GetService<KXUnity::Events::IEventManager>()),
      analytics(std::move(analytics)),
      statistics(std::move(statistics)),
      audioService(ServiceLocator::GameServices::GetService<KxAudioService::IAudioService>()),
      database(ServiceLocator::GameServices::GetService<KorvixGames::Database::IDatabase>()) {}

void MoneyCollector::UpgradeItem(int n) {
  if (n < 1) return;
  ProcessUpgrade(n);
}

void MoneyCollector::ListenToUpgrades(double) {}

void MoneyCollector::ProcessUpgrade(int levels) {
  // Read before AddLevels changes upgradeLevel, since the statistics take both the old and the new
  // level.
  const int before = upgradeLevel;
  // One call plays the sound and raises the event at most once, however many levels it adds.
  // Handlers already see the new level, but its row has not been queued yet.
  if (AddLevels(levels)) {
    if (audioService) audioService->PlayAudio(SFX_UPGRADE_MILESTONE, false, false);
    onMilestoneGained.Invoke();
  }

  if (statistics)
    statistics->RegisterMoneyCollectorUpgradeAnalytics(id, SCCredit, before, upgradeLevel, currentTreeTier);
  SendQuestAction();
  PersistRow();
}

void MoneyCollector::SendQuestAction() const {
  if (!eventManager) return;
  using Plumvale2::GameQuests::QuestConstants;
  Quests::Events::QuestActionEvent action;
  action.Act = std::make_shared<const Quests::QuestActType>(QuestConstants::ActUpgrade);
  action.Context = std::make_shared<const Quests::QuestContext>(QuestConstants::ContextTouch);
  action.Goal = std::make_shared<const Quests::QuestGoal>(QuestConstants::GoalUpgradeTouch);
  // The amount is the level reached, not the number of levels just bought.
  action.Amount = upgradeLevel;
  eventManager->DispatchEvent(action);
}

void MoneyCollector::PersistRow() const {
  // Returning here also skips SaveCredits; the new level stays in memory only.
  if (!database) {
    engine::Log::Error("MoneyCollector: no database; the touch collector's level " + std::to_string(upgradeLevel) +
                       " is not saved.");
    return;
  }
  // The caller paid for the levels first: the row and the balances go in one request.
  KorvixGames::Database::OneRequestScope together;
  engine::Spawn(database->InsertData(MoneyCollectorDRM{id, upgradeLevel, milestoneLevel}), "MoneyCollector row " + id);
  if (credits) credits->SaveCredits();
}

// With a base value of 5, level 3 and milestone level 2, this gives 5 x 4 x 100 = 2000.
double MoneyCollector::GetCapacityByLevel(int level) const {
  // In double: level + 1 must not overflow at the top level.
  return moneyCollectorConfig.BaseCollectValue * (static_cast<double>(level) + 1) * std::pow(10.0, milestoneLevel);
}

double MoneyCollector::GetHandCapacityWithoutBonus() const { return GetCapacityByLevel(upgradeLevel); }

double MoneyCollector::GetHandCapacity() const { return GetHandCapacityWithoutBonus() * bonus; }

// Both capacities use the current milestone level, so a milestone the purchase would cross is not
// in the preview. With base 5, level 3, milestone level 0 and 10 levels, the result is 70 - 20 =
// 50.
double MoneyCollector::GetCapacityIncrement(UpgradeMultiplierState state) {
  int levels = 0;
  if (state == UpgradeMultiplierState::Max) {
    levels = LevelsBoughtWith(credits ? credits->GetCreditValue(SCCredit) : 0);
  } else {
    // Apart from Max, the enumerator's numeric value is the level count; negatives count as 0.
    levels = std::max(static_cast<int>(state), 0);
  }
  // The sum is taken in 64 bits and capped, as an int could overflow: 2147483640 + 100 becomes
  // 2147483647.
  const int target = static_cast<int>(std::min<std::int64_t>(std::int64_t{upgradeLevel} + levels, INT_MAX));
  return GetCapacityByLevel(target) - GetCapacityByLevel(upgradeLevel);
}

}  // namespace GameEconomy
