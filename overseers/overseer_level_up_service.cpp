#include "overseers/overseer_level_up_service.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/game_services.h"
#include "storage/one_request_scope.h"

namespace Plumvale2::OverseerService {

OverseerLevelUpService::OverseerLevelUpService(std::shared_ptr<IOverseerCollection> collection,
                                               std::shared_ptr<OverseerAnalytics> analytics)
    : collection(std::move(collection)),
      analytics(std::move(analytics)),
      credits(ServiceLocator::GameServices::RequireShared<KorvixGames::ICredits>()) {
  if (!this->collection) throw std::invalid_argument("OverseerLevelUpService: collection can not be null");
}

bool OverseerLevelUpService::CanLevelUp(const std::string& overseerId) const {
  const auto overseer = (*collection)[overseerId];
  if (!overseer || overseer->Level() >= overseer->MaxLevel()) return false;
  const auto* row = overseer->CurrentLevelData();
  if (!row || overseer->TokenCount() < row->TokenCost) return false;

  // Summed per fruit, in first-mention order: checking entries one by one would let a row that
  // names one fruit twice spend more than the wallet holds.
  KorvixGames::CreditAmounts fruit;
  for (const auto& cost : row->FruitCosts) {
    auto it = std::find_if(fruit.begin(), fruit.end(), [&](const auto& entry) { return entry.first == cost.FruitId; });
    if (it == fruit.end()) {
      fruit.emplace_back(cost.FruitId, cost.Quantity);
    } else {
      it->second += cost.Quantity;
    }
  }
  for (const auto& [fruitId, quantity] : fruit)
    if (credits->GetCreditValue(fruitId) < quantity) return false;
  return true;
}

bool OverseerLevelUpService::LevelUp(const std::string& overseerId) {
  if (!CanLevelUp(overseerId)) return false;
  const auto overseer = (*collection)[overseerId];
  // A copy: the row pointer is only valid for the level being left.
  const OverseerInfo::LevelData row = *overseer->CurrentLevelData();

  {
    // The fruit paid and the level bought reach the database in one request: a kill keeps both or
    // neither.
    KorvixGames::Database::OneRequestScope together;
    for (const auto& cost : row.FruitCosts) credits->AddCredits(cost.FruitId, -cost.Quantity, kFruitPlacement);
    auto& dao = overseer->GetDAO();
    dao.TokenCount -= row.TokenCost;
    dao.Level += 1;
    dao.Persist();
    credits->SaveCredits();
  }

  overseer->NotifyValuesUpdated();
  onOverseerLeveledUp.Invoke(overseerId);
  if (analytics) analytics->LogOverseerLevelUp(overseerId, row.Level + 1, row.IsRankUp);
  return true;
}

}  // namespace Plumvale2::OverseerService
