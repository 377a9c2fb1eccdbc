#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/task.h"
#include "foundation/i_analytics.h"
#include "overseers/i_overseer_service.h"
#include "overseers/overseer_analytics.h"
#include "overseers/overseer_config.h"
#include "storage/i_database_provider.h"

namespace Plumvale2::OverseerService {

// The class shares its namespace's name; outside the namespace write
// Plumvale2::OverseerService::OverseerService.
class OverseerService final : public IOverseerService {
 public:
  // Builds the collection (configurations from the resources), the analytics sender, the tier
  // allocation and the level-up service, in this order. Needs the key-value store and the credits
  // wallet in the service locator; fails when any part fails.
  static engine::Task<std::shared_ptr<OverseerService>> Create(
      std::shared_ptr<KorvixGames::Database::IDatabaseProvider> databaseProvider,
      std::shared_ptr<KorvixGames::IAnalytics> analytics);
  // The same over the given configurations instead of the resources.
  static engine::Task<std::shared_ptr<OverseerService>> Create(
      std::shared_ptr<KorvixGames::Database::IDatabaseProvider> databaseProvider,
      std::shared_ptr<KorvixGames::IAnalytics> analytics, std::vector<OverseerConfig> configs);

  OverseerService(std::shared_ptr<IOverseerCollection> collection,
                  std::shared_ptr<IOverseerTreeAllocation> treeAllocation,
                  std::shared_ptr<IOverseerLevelUpService> levelUpService,
                  std::shared_ptr<::Plumvale2::OverseerService::OverseerAnalytics> analytics);

  UnlockedEvent::View& OnOverseerUnlocked() override { return onOverseerUnlocked; }
  std::shared_ptr<IOverseerCollection> OverseerCollection() const override { return collection; }
  std::shared_ptr<IOverseerTreeAllocation> OverseerTreeAllocation() const override { return treeAllocation; }
  std::shared_ptr<IOverseerLevelUpService> OverseerLevelUpService() const override { return levelUpService; }
  std::shared_ptr<::Plumvale2::OverseerService::OverseerAnalytics> OverseerAnalytics() const override {
    return analytics;
  }
  // A negative quantity is refused with an error logged; 0 changes nothing.
  void AddOverseerToken(const std::string& overseerId, int quantity) override;
  void RemoveOverseerToken(const std::string& overseerId, int quantity) override;

 private:
  // Steps 2 to 5 of the creation, over a loaded collection.
  static std::shared_ptr<OverseerService> Assemble(std::shared_ptr<IOverseerCollection> collection,
                                                   std::shared_ptr<KorvixGames::IAnalytics> analytics);

  std::shared_ptr<IOverseerCollection> collection;
  std::shared_ptr<IOverseerTreeAllocation> treeAllocation;
  std::shared_ptr<IOverseerLevelUpService> levelUpService;
  std::shared_ptr<::Plumvale2::OverseerService::OverseerAnalytics> analytics;
  UnlockedEvent onOverseerUnlocked;
};

}  // namespace Plumvale2::OverseerService
