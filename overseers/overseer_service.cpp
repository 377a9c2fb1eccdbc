/*
 * Loads the overseer collection asynchronously, wires the parts that work on it into one service,
 * and changes token counts directly on the overseers' rows. The two creation paths differ only in
 * where the configurations come from and meet in Assemble. The allocation and the level-up service
 * share the service's collection and analytics sender, so they work on the same overseers. A token
 * change is made on the row, then persisted, then announced, so handlers read the new values.
 */
#include "overseers/overseer_service.h"

#include <algorithm>

#include "engine/log.h"
#include "overseers/overseer_collection.h"
#include "overseers/overseer_level_up_service.h"
#include "overseers/overseer_tree_allocation.h"

namespace Plumvale2::OverseerService {

// Inside the class the part names are its methods, so the types are named from here.
using CollectionType = ::Plumvale2::OverseerService::OverseerCollection;
using TreeAllocationType = ::Plumvale2::OverseerService::OverseerTreeAllocation;
using LevelUpServiceType = ::Plumvale2::OverseerService::OverseerLevelUpService;
using AnalyticsType = ::Plumvale2::OverseerService::OverseerAnalytics;

engine::Task<std::shared_ptr<OverseerService>> OverseerService::Create(
    std::shared_ptr<KorvixGames::Database::IDatabaseProvider> databaseProvider,
    std::shared_ptr<KorvixGames::IAnalytics> analytics) {
  std::shared_ptr<IOverseerCollection> collection = co_await CollectionType::Create(std::move(databaseProvider));
  co_return Assemble(std::move(collection), std::move(analytics));
}

engine::Task<std::shared_ptr<OverseerService>> OverseerService::Create(
    std::shared_ptr<KorvixGames::Database::IDatabaseProvider> databaseProvider,
    std::shared_ptr<KorvixGames::IAnalytics> analytics, std::vector<OverseerConfig> configs) {
  std::shared_ptr<IOverseerCollection> collection =
      co_await CollectionType::Create(std::move(databaseProvider), std::move(configs));
  co_return Assemble(std::move(collection), std::move(analytics));
}

std::shared_ptr<OverseerService> OverseerService::Assemble(std::shared_ptr<IOverseerCollection> collection,
                                                           std::shared_ptr<KorvixGames::IAnalytics> analytics) {
  auto sender = std::make_shared<AnalyticsType>(std::move(analytics));
  // The collection must be loaded by now, because the allocation checks its stored entries against
  // the unlocked overseers. Both pointers are copied here and moved only into the last call.
  auto allocation = TreeAllocationType::Create(collection, sender);
  auto levelUp = std::make_shared<LevelUpServiceType>(collection, sender);
  return std::make_shared<OverseerService>(std::move(collection), std::move(allocation), std::move(levelUp),
                                           std::move(sender));
}

OverseerService::OverseerService(std::shared_ptr<IOverseerCollection> collection,
                                 std::shared_ptr<IOverseerTreeAllocation> treeAllocation,
                                 std::shared_ptr<IOverseerLevelUpService> levelUpService,
                                 std::shared_ptr<AnalyticsType> analytics)
    : collection(std::move(collection)),
      treeAllocation(std::move(treeAllocation)),
      levelUpService(std::move(levelUpService)),
      analytics(std::move(analytics)) {}

void OverseerService::AddOverseerToken(const std::string& overseerId, int quantity) {
  if (quantity < 0) {
    engine::Log::Error("OverseerService: refused to add " + std::to_string(quantity) + " tokens to " + overseerId);
    return;
  }
  const auto overseer = (*collection)[overseerId];
  // Zero has to stop here, since further down it would unlock a locked overseer without giving it
  // a token.
  if (!overseer || quantity == 0) return;
  auto& row = overseer->GetDAO();
  row.TokenCount += quantity;
  if (row.Unlocked) {
    row.Persist();
  } else {
    // The first tokens unlock: a locked overseer with 0 tokens that gets 2 ends with 2 tokens at
    // level 1. The unlock event is raised before the values update.
    row.Unlocked = true;
    row.Level = 1;
    row.Persist();
    onOverseerUnlocked.Invoke(overseerId);
  }
  overseer->NotifyValuesUpdated();
}

void OverseerService::RemoveOverseerToken(const std::string& overseerId, int quantity) {
  if (quantity < 0) {
    engine::Log::Error("OverseerService: refused to remove " + std::to_string(quantity) + " tokens from " + overseerId);
    return;
  }
  const auto overseer = (*collection)[overseerId];
  if (!overseer) return;
  auto& row = overseer->GetDAO();
  const int before = row.TokenCount;
  // With 3 held and 5 removed, max(-2, 0) leaves 0. The overseer stays unlocked at its level.
  row.TokenCount = std::max(row.TokenCount - quantity, 0);
  row.Persist();
  // Removing from an empty count still persists the row but notifies nobody.
  if (row.TokenCount != before) overseer->NotifyValuesUpdated();
}

}  // namespace Plumvale2::OverseerService
