#pragma once

#include <memory>
#include <string>

#include "overseers/i_overseer_collection.h"
#include "overseers/i_overseer_level_up_service.h"
#include "overseers/overseer_analytics.h"
#include "storage/i_credits.h"

namespace Plumvale2::OverseerService {

class OverseerLevelUpService final : public IOverseerLevelUpService {
 public:
  // Fruit debits of a level-up are reported under this placement.
  static constexpr const char* kFruitPlacement = "manager_level_up_fruit";

  // Takes the credits wallet from the service locator; std::logic_error when none is registered.
  OverseerLevelUpService(std::shared_ptr<IOverseerCollection> collection, std::shared_ptr<OverseerAnalytics> analytics);

  LeveledUpEvent::View& OnOverseerLeveledUp() override { return onOverseerLeveledUp; }
  // Also false for an id the collection does not hold. A fruit named by several cost entries of
  // one row must be covered by their sum.
  bool CanLevelUp(const std::string& overseerId) const override;
  bool LevelUp(const std::string& overseerId) override;

 private:
  std::shared_ptr<IOverseerCollection> collection;
  std::shared_ptr<OverseerAnalytics> analytics;
  std::shared_ptr<KorvixGames::ICredits> credits;
  LeveledUpEvent onOverseerLeveledUp;
};

}  // namespace Plumvale2::OverseerService
